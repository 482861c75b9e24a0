#pragma once
// "Rahmen": the frame behind a text or picture (its effect slots TFrameSlot: the frame, its
// shadow, the gradient and the texture that fill it), changed while the user moves the
// controls. The dialog is modeless and the document stays usable meanwhile: every control
// acts on the frame target, the shape the dialog was last opened for, whatever is selected
// later, and never on a shape that has left the page.
//
// Loading sets the controls as a user would with the host's update guard set: the guarded
// actions stay quiet, the four unguarded ones (frame "Ein", "Nebeneinander anordnen",
// "Deckung der Füllung:" and the "Textur" button) run. So unticking frame "Ein" while
// loading switches the new target's frame shadow off; "Abbrechen" gives it back.

#include <QDialog>

#include "app/ui/dialog_host.h"
#include "app/ui/widgets/fill_controls.h"
#include "platform/core/color.h"

namespace dtp {
class TdtpFrameEffect;
class TdtpGradientEffect;
class TdtpShadowEffect;
class TdtpTextureEffect;
} // namespace dtp

namespace kartolino {

class FrameDialog : public QDialog {
  Q_OBJECT
public:
  FrameDialog(DialogHost& host, QWidget* parent = nullptr);

  // The opener: nothing while the update guard is set or the dialog is visible; otherwise,
  // with the guard held, loads the first selected shape when it is a picture (a clip-art
  // too) or a text and
  // shows the dialog in any case. Opened for any other shape the dialog has no target and
  // changes nothing.
  void Open();

  // The shape the controls act on; unset when the dialog was opened for no fitting shape.
  const ShapeRef& Target() const { return m_Target; }

  // The fill and shadow controls, as the tests drive them.
  const FillControls& Fill() const { return m_Fill; }
  const ShadowControls& Shadow() const { return m_Shadow; }

  // Escape ends the dialog like "Abbrechen"; the title bar's close button like "OK".
  void reject() override;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  // The target's frame, its shadow, gradient and texture; all null when the target has
  // left the page or lacks one of them.
  struct Parts {
    dtp::TdtpFrameEffect* F = nullptr;
    dtp::TdtpShadowEffect* H = nullptr;
    dtp::TdtpGradientEffect* G = nullptr;
    dtp::TdtpTextureEffect* X = nullptr;
  };
  static Parts PartsOf(dtp::TdtpShape* shape);
  Parts TargetParts() const;
  // Runs `change` on the target's parts as one undo step; what it raises goes to the
  // error box. Nothing without a target.
  template <class F> void Change(F&& change);

  void Load(dtp::TdtpShape* shape);
  void Restore();

  // The control actions.
  void FrameOnChanged(bool on);
  void ShadowOnChanged(bool on);
  void ColorKindChosen();
  void TextureKindChosen();
  void GradientKindChosen();
  // The part of the frame's gradient a control sets.
  enum class GradientPart { Color1, Color2, Method, Direction };
  void GradientPartChanged(GradientPart which);
  void Browse();

  DialogHost& m_Host;
  ShapeRef m_Target;

  QCheckBox* m_FrameOn;
  ColorBox* m_FrameColor;
  ColorPicker* m_FrameColorPicker;
  SpinBox* m_Spacing;
  SpinBox* m_Width;
  SpinBox* m_Radius;
  FillControls m_Fill;
  SpinBox* m_FillAlpha;
  ShadowControls m_Shadow;
  QPushButton* m_Ok;
  QPushButton* m_Cancel;

  // What "Abbrechen" gives the target back, taken before loading set the controls.
  struct Saved {
    dtp::TColor FrameColor = 0, FillColor = 0;
    int32_t FillAlpha = 255;
    float FrameSpacing = 0, FrameWidth = 0, FrameRadius = 0;
    bool FrameEnabled = false;
    bool ShadowEnabled = false;
    float DeltaX = 0, DeltaY = 0, Blur = 0, Intensity = 0;
    dtp::TColor Color1 = 0, Color2 = 0;
    bool GradientEnabled = false;
    bool Tiled = false, TextureEnabled = false;
  } m_Saved;
};

} // namespace kartolino
