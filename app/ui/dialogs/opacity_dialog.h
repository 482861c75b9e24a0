#pragma once
// "Deckkraft", the modeless property dialog of the opacity of any shape.
//
// Created once and reused; Open() is its opener (RunOpener): nothing while the host's update
// guard is set or while the dialog is visible; otherwise, with the guard held, it loads the
// first selected shape when its class fits and then shows the dialog without waiting. What
// loading raises is shown in the host's error box and the dialog then stays hidden.
// Its slider and field (0 … 100 %) ignore the guard; they set MasterAlpha of the selection of
// the moment, so the card shows the change while the slider is dragged. The changes made
// while the dialog is open are one undo step; "Abbrechen" (Escape, the close button) takes
// them back.

#include <QDialog>

#include "app/ui/dialog_host.h"
#include "app/ui/widgets/dialog_helpers.h"

class QPushButton;

namespace kartolino {

class SliderField;

// "Alpha": the MasterAlpha of every selected shape. Opening it disables the document
// control; closing it by any means enables it again.
class OpacityDialog : public QDialog {
  Q_OBJECT
public:
  OpacityDialog(DialogHost& host, QWidget* parent = nullptr);
  void Open();

  void accept() override;
  void reject() override;
  void done(int result) override;

private:
  // Sets the field from S.MasterAlpha; when that changes the field, its action gives every
  // selected shape the value (what that raises is raised).
  bool Load(dtp::TdtpShape* shape);
  void Apply();

  DialogHost& m_Host;
  SliderField* m_Alpha;
  // The MasterAlpha the dialog stands for: the loaded shape's own (so a shape whose value
  // lies between two percents keeps it) or the one the percent shown gives; none (−1)
  // before the first loading, so that one always gives the selection the value.
  int m_Current = -1;
  QPushButton* m_Ok;
  QPushButton* m_Cancel;
  DialogSteps m_Steps;
};

} // namespace kartolino
