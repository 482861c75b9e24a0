#pragma once
// Between the two passes of a card printed on both sides by hand: a picture of how the
// printed sheet goes back into the tray, "Weiter drucken" to print its second side and
// "Abbrechen" to stop after the first.

#include <QDialog>

#include "app/card/printer_setup.h"

class QLabel;
class QPushButton;

namespace kartolino {

class FeedPicture;

class FeedAssistantDialog : public QDialog {
  Q_OBJECT
public:
  explicit FeedAssistantDialog(const dtp::card::TFeedPlan& plan, QWidget* parent = nullptr);

private:
  FeedPicture* m_Picture = nullptr;
  QLabel* m_Instruction = nullptr;
  QPushButton* m_Continue = nullptr;
  QPushButton* m_Cancel = nullptr;
};

} // namespace kartolino
