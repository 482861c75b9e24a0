#pragma once
// "Füllung und Schatten": the fill of the letters or of a vector shape's area (a colour, a texture
// or a gradient: TTextSlot::Gradient and Texture, with the shape's own colour) and the
// shadow (TTextSlot::Shadow) of every selected text and vector shape. The dialog is modeless but
// switches the document's mouse and keyboard input off while it is open, so the selection it acts
// on stays; closing it by any button switches the input on again.
//
// Every action does nothing while the host's update guard is set and holds the guard while
// it runs, so loading the dialog changes nothing. Each action is one undo step.
// "Abbrechen" gives the fill target, the shape the dialog was opened for, back what it had;
// the other selected shapes keep their changes.

#include <QDialog>
#include <optional>

#include "app/ui/dialog_host.h"
#include "app/ui/widgets/fill_controls.h"
#include "platform/core/color.h"

namespace kartolino {

class FillDialog : public QDialog {
  Q_OBJECT
public:
  FillDialog(DialogHost& host, QWidget* parent = nullptr);

  // The opener: nothing while the update guard is set or the dialog is visible; otherwise,
  // with the guard held, loads the first selected shape when it is a text or a vector
  // shape, switches the document's input off and shows the dialog in any case. Opened for
  // any other shape the dialog has no fill target ("Abbrechen" restores nothing).
  void Open();

  const ShapeRef& Target() const { return m_Target; }

  // The fill and shadow controls, as the tests drive them.
  const FillControls& Fill() const { return m_Fill; }
  const ShadowControls& Shadow() const { return m_Shadow; }

  // Escape (and the window manager's close) ends the dialog like "Abbrechen".
  void reject() override;
  // However the dialog ends, the document's input is switched on again.
  void done(int result) override;

private:
  // Runs `action` on every selected text and vector shape in the order of the selection,
  // with the guard held, as one undo step; nothing while the guard is set. What it raises
  // stops it and goes to the error box after the guard is cleared. False when it did not
  // run to its end.
  template <class F> bool ForEachFilled(F&& action);

  void Load(dtp::TdtpShape* shape);
  void Restore();
  // Where the card's undo list stood when the dialog opened on a single shape; with several
  // selected, "Abbrechen" gives back the fill target only and the others keep the changes.
  std::optional<int64_t> m_OpenedAt;

  // The control actions.
  void ApplyColor();
  void ApplyTexture();
  void ApplyGradient();
  void ApplyShadow();
  void Browse();

  DialogHost& m_Host;
  ShapeRef m_Target;

  FillControls m_Fill;
  ShadowControls m_Shadow;
  QPushButton* m_Ok;
  QPushButton* m_Cancel;

  // What "Abbrechen" gives the fill target back, taken before loading set the controls.
  struct Saved {
    float DeltaX = 0, DeltaY = 0, Blur = 0, Intensity = 0;
    bool ShadowEnabled = false, GradientEnabled = false, TextureEnabled = false;
    bool Tiled = false;
    dtp::TColor Color = 0;
    dtp::TColor Color1 = 0, Color2 = 0;
    int32_t Direction = 0, FillMethod = 0;
  } m_Saved;
};

} // namespace kartolino
