#pragma once
// "Runder Text", the modeless property dialog of the bend of curved texts, and the
// "Rundung" button that opens it or the wave dialog.
//
// Created once and reused; Open() is its opener (RunOpener): nothing while the host's update
// guard is set or while the dialog is visible; otherwise, with the guard held, it loads the
// first selected shape when its class fits and then shows the dialog without waiting. What
// loading raises is shown in the host's error box and the dialog then stays hidden.
// Its spin box does nothing while the guard is set and holds it while it runs; it sets
// CurveAngle of the selection of the moment (one undo step).

#include <QDialog>

#include "app/ui/dialog_host.h"

class QPushButton;

namespace kartolino {

class SpinBox;
class WaveDialog;

// "Drehwinkel Text": the CurveAngle of every selected curved text.
class AngleDialog : public QDialog {
  Q_OBJECT
public:
  AngleDialog(DialogHost& host, QWidget* parent = nullptr);
  void Open();

private:
  bool Load(dtp::TdtpShape* shape);
  void Apply();

  DialogHost& m_Host;
  SpinBox* m_Angle;
  QPushButton* m_Ok;
};

// The "Rundung" button: the wave dialog for a wavy text, the angle dialog for a curved
// text, nothing for any other first selected shape.
void OpenRounding(DialogHost& host, WaveDialog& wave, AngleDialog& angle);

} // namespace kartolino
