#pragma once
// "Drucker einrichten": teaches the program a home printer in two steps. First a test page
// shows how the printer feeds paper (two questions about where the arrow came out); then
// two calibration sheets printed back to back show how far the second side lands from the
// first (two numbers read off the scales). "Speichern" keeps both for the printer's name.

#include <QDialog>
#include <QPrinter>
#include <optional>

#include "app/card/printer_setup.h"
#include "app/ui/settings_store.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace kartolino {

class FeedTestPicture;
class SpinBox;

class PrinterSetupDialog : public QDialog {
  Q_OBJECT
public:
  // Shows what is stored for `printer` (which must outlive the dialog); the pages are
  // printed on it after the print dialog.
  explicit PrinterSetupDialog(QPrinter& printer, QWidget* parent = nullptr);

  // Asks for the printer and prints the feed test page; whether it was printed.
  bool PrintFeedTest();
  // Asks for the printer and prints the calibration sheets: as one two-sided job on a
  // printer that turns the paper itself, else the outside, the feed assistant and the inside
  // as the answers given say. Whether both were printed (not without the answers).
  bool PrintCalibration();
  // Stores the answers (when both are given) and the offset for the printer; "Speichern".
  void Store();

  // The answers given so far.
  std::optional<dtp::card::TFeedAnswers> Answers() const;
  void SetAnswers(const dtp::card::TFeedAnswers& answers);
  // The offset typed in (mm) and the way it is stored for.
  QPointF Offset() const;
  void SetOffset(QPointF offsetMm);
  FeedWay Way() const { return m_Way; }

private:
  bool AskForPrinter(const QString& pdfFile);
  void ShowPrinter();
  void AnswersChanged();
  void Report(const std::exception& e);

  QPrinter& m_Printer;
  FeedWay m_Way = FeedWay::Manual;
  QLabel* m_PrinterName = nullptr;
  QLabel* m_WayText = nullptr;
  QPushButton* m_PrintTest = nullptr;
  QPushButton* m_PrintCalibration = nullptr;
  QPushButton* m_Save = nullptr;
  QRadioButton* m_OnMarkedFace = nullptr;
  QRadioButton* m_OnOtherFace = nullptr;
  QRadioButton* m_TowardsMark = nullptr;
  QRadioButton* m_AwayFromMark = nullptr;
  FeedTestPicture* m_Picture = nullptr;
  SpinBox* m_X = nullptr;
  SpinBox* m_Y = nullptr;
};

} // namespace kartolino
