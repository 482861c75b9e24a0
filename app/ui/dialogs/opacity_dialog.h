#pragma once
// "Deckkraft", the modeless property dialog of the opacity of any shape.
//
// Created once and reused; Open() is its opener (RunOpener): nothing while the host's update
// guard is set or while the dialog is visible; otherwise, with the guard held, it loads the
// first selected shape when its class fits and then shows the dialog without waiting. What
// loading raises is shown in the host's error box and the dialog then stays hidden.
// Its spin box ignores the guard; it sets MasterAlpha of the selection of the moment (one
// undo step).

#include <QDialog>

#include "app/ui/dialog_host.h"

class QPushButton;

namespace kartolino {

class SpinBox;

// "Alpha": the MasterAlpha of every selected shape. Opening it disables the document
// control; closing it by any means enables it again.
class OpacityDialog : public QDialog {
  Q_OBJECT
public:
  OpacityDialog(DialogHost& host, QWidget* parent = nullptr);
  void Open();

  void done(int result) override;

private:
  // Sets the box from S.MasterAlpha; when that changes the box, its action gives every
  // selected shape the value (what that raises is raised).
  bool Load(dtp::TdtpShape* shape);
  void Apply();

  DialogHost& m_Host;
  SpinBox* m_Alpha;
  QPushButton* m_Ok;
};

} // namespace kartolino
