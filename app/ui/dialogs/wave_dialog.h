#pragma once
// "Wellenförmiger Text", the modeless property dialog of the waves of wavy texts.
//
// Created once and reused; Open() is its opener (RunOpener): nothing while the host's update
// guard is set or while the dialog is visible; otherwise, with the guard held, it loads the
// first selected shape when its class fits and then shows the dialog without waiting. What
// loading raises is shown in the host's error box and the dialog then stays hidden.
// Its spin boxes do nothing while the guard is set and hold it while they run; they change
// the waves of the selection of the moment (which record no undo).

#include <QDialog>
#include <array>

#include "app/ui/dialog_host.h"

class QPushButton;

namespace kartolino {

class SpinBox;

// "wellenförmiger Text": X and Y wave, each an amplitude and a length, of every selected
// wavy text. "Abbrechen" (also Escape) gives the wave target, the wavy text it was opened
// for, back the four values it had when the dialog was shown, unless that text has left
// the page.
class WaveDialog : public QDialog {
  Q_OBJECT
public:
  WaveDialog(DialogHost& host, QWidget* parent = nullptr);
  void Open();

  const ShapeRef& Target() const { return m_Target; }

  // Escape and the window manager's close end the dialog like "Abbrechen".
  void reject() override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  // Loads S into the boxes and makes it the wave target when it is a wavy text.
  bool Load(dtp::TdtpShape* shape);
  void Apply();
  void Restore();

  DialogHost& m_Host;
  SpinBox* m_XAmplitude;
  SpinBox* m_XLength;
  SpinBox* m_YAmplitude;
  SpinBox* m_YLength;
  QPushButton* m_Ok;
  QPushButton* m_Cancel;
  ShapeRef m_Target;
  // X amplitude, X length, Y amplitude, Y length of the target when shown.
  std::array<float, 4> m_Saved{};
  bool m_HasSaved = false;
};

} // namespace kartolino
