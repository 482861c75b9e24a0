/*
 * Lets the user teach the program how a printer feeds paper and how far the second side lands from
 * the first, and stores both under the printer's key. The feed is learned from a test page: the
 * user marks the top sheet, prints, and answers where the arrow is and where it points, and the
 * radio answers drive the FeedTestPicture. The offset is read off calibration sheets, printed as
 * one duplex job or by hand with the FeedAssistantDialog, and is kept per feed way, which WayOf
 * derives from the printer. Both printing paths first run AskForPrinter, which may change the
 * printer and so refreshes m_Way.
 */
#include "app/ui/print/printer_setup_dialog.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>

#include "app/card/print_sheets.h"
#include "app/ui/error_messages.h"
#include "app/ui/print/feed_assistant.h"
#include "app/ui/print/feed_test_picture.h"
#include "app/ui/print/two_sided_printing.h"
#include "app/ui/widgets/dialog_helpers.h"
#include "app/ui/widgets/spin_box.h"
#include "engine/model/document.h"

namespace kartolino {

namespace {

// Sheet size in millimetres for the feed test page, which is built as A4 whatever paper the
// printer holds.
constexpr double kA4Width = 210, kA4Height = 297;

// The group is exclusive by default, so only one answer per question stays checked.
QRadioButton* Choice(const QString& text, const char* name, QButtonGroup* group, QWidget* parent) {
  auto* button = new QRadioButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  group->addButton(button);
  return button;
}

} // namespace

// The dialog edits `printer` in place (AskForPrinter hands it to QPrintDialog), so the caller sees
// any printer change made here.
PrinterSetupDialog::PrinterSetupDialog(QPrinter& printer, QWidget* parent)
    : QDialog(parent), m_Printer(printer) {
  setObjectName(QStringLiteral("PrinterSetupDialog"));
  setWindowTitle(tr("Drucker einrichten"));
  // Wide enough for the help texts to wrap into a few lines (a wrapped label asks for its
  // height only once it knows its width).
  setMinimumWidth(560);
  m_PrinterName = new QLabel(this);
  m_PrinterName->setObjectName(QStringLiteral("printerName"));

  // Step 1: the feed.
  auto* feed = new QGroupBox(tr("1. Wie zieht der Drucker das Papier ein?"), this);
  auto* feedHelp = new QLabel(tr("Malen Sie auf das oberste Blatt im Papierfach ein Kreuz, an "
                                 "die Kante, die zuerst in den Drucker geht. Drucken Sie dann "
                                 "die Testseite und sehen Sie sich das Blatt an."),
                              feed);
  feedHelp->setWordWrap(true);
  m_PrintTest = new QPushButton(tr("Testseite drucken …"), feed);
  m_PrintTest->setObjectName(QStringLiteral("printTestButton"));
  auto* faces = new QButtonGroup(this);
  auto* directions = new QButtonGroup(this);
  m_OnMarkedFace = Choice(tr("auf der Seite mit dem Kreuz"), "onMarkedFace", faces, feed);
  m_OnOtherFace = Choice(tr("auf der anderen Seite"), "onOtherFace", faces, feed);
  m_TowardsMark = Choice(tr("zum Kreuz hin"), "towardsMark", directions, feed);
  m_AwayFromMark = Choice(tr("vom Kreuz weg"), "awayFromMark", directions, feed);
  m_Picture = new FeedTestPicture(feed);
  auto* questions = new QVBoxLayout;
  questions->addWidget(new QLabel(tr("Wo ist der Pfeil?"), feed));
  questions->addWidget(m_OnMarkedFace);
  questions->addWidget(m_OnOtherFace);
  questions->addWidget(new QLabel(tr("Wohin zeigt der Pfeil?"), feed));
  questions->addWidget(m_TowardsMark);
  questions->addWidget(m_AwayFromMark);
  questions->addStretch(1);
  // The help across the whole width, so that its lines never run short of room.
  auto* feedRow = new QHBoxLayout;
  feedRow->addLayout(questions, 1);
  feedRow->addWidget(m_Picture, 0, Qt::AlignTop);
  auto* feedColumn = new QVBoxLayout(feed);
  feedColumn->addWidget(feedHelp);
  feedColumn->addWidget(m_PrintTest, 0, Qt::AlignLeft);
  feedColumn->addLayout(feedRow);

  // Step 2: the offset of the second side.
  auto* offset = new QGroupBox(tr("2. Vorder- und Rückseite genau übereinander"), this);
  auto* offsetHelp =
      new QLabel(tr("Drucken Sie die Kalibrierblätter. Halten Sie das Blatt gegen das Licht "
                    "und lesen Sie unter einem Kreuz ab, bei welcher Zahl jeder Skala die "
                    "Linie des Kreuzes durchscheint."),
                 offset);
  offsetHelp->setWordWrap(true);
  m_PrintCalibration = new QPushButton(tr("Kalibrierblätter drucken …"), offset);
  m_PrintCalibration->setObjectName(QStringLiteral("printCalibrationButton"));
  // Both axes range from -kCalibrationReach to +kCalibrationReach in steps of kCalibrationStep,
  // the span of the scales on the calibration sheets.
  m_X = new SpinBox(-dtp::card::kCalibrationReach, dtp::card::kCalibrationReach,
                    dtp::card::kCalibrationStep, 1, 0, offset);
  m_Y = new SpinBox(-dtp::card::kCalibrationReach, dtp::card::kCalibrationReach,
                    dtp::card::kCalibrationStep, 1, 0, offset);
  m_X->setObjectName(QStringLiteral("offsetX"));
  m_Y->setObjectName(QStringLiteral("offsetY"));
  for (SpinBox* box : {m_X, m_Y}) box->setSuffix(tr(" mm"));
  m_WayText = new QLabel(offset);
  m_WayText->setObjectName(QStringLiteral("wayText"));
  auto* numbers = new QGridLayout;
  numbers->addWidget(new QLabel(tr("Waagerechte Skala:"), offset), 0, 0);
  numbers->addWidget(m_X, 0, 1);
  numbers->addWidget(new QLabel(tr("Senkrechte Skala:"), offset), 1, 0);
  numbers->addWidget(m_Y, 1, 1);
  numbers->setColumnStretch(2, 1);
  auto* offsetColumn = new QVBoxLayout(offset);
  offsetColumn->addWidget(offsetHelp);
  offsetColumn->addWidget(m_PrintCalibration, 0, Qt::AlignLeft);
  offsetColumn->addLayout(numbers);
  offsetColumn->addWidget(m_WayText);

  QPushButton* cancel = nullptr;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_PrinterName);
  layout->addWidget(feed);
  layout->addWidget(offset);
  // FootButtons fills m_Save and hands the cancel button back through `cancel`; both are connected
  // below, so this must come first.
  layout->addLayout(FootButtons(this, QT_TRANSLATE_NOOP("Dialogs", "Speichern"), m_Save, &cancel));

  connect(m_PrintTest, &QPushButton::clicked, this, [this] { PrintFeedTest(); });
  connect(m_PrintCalibration, &QPushButton::clicked, this, [this] { PrintCalibration(); });
  // Every toggle redraws the picture, including the unchecking half of an exclusive swap and the
  // toggles SetAnswers causes while loading.
  for (QRadioButton* b : {m_OnMarkedFace, m_OnOtherFace, m_TowardsMark, m_AwayFromMark})
    connect(b, &QRadioButton::toggled, this, [this] { AnswersChanged(); });
  connect(m_Save, &QPushButton::clicked, this, [this] {
    Store();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Must run before the offset is loaded: it sets m_Way, which picks the stored offset (duplex or
  // manual); it also writes m_WayText, created above.
  ShowPrinter();
  if (const auto answers = LoadFeedAnswers(PrinterKey(m_Printer))) SetAnswers(*answers);
  SetOffset(LoadInsideOffset(PrinterKey(m_Printer), m_Way));
  // Called explicitly because without stored answers no button toggled, and the picture still
  // needs its unanswered state.
  AnswersChanged();
}

// Gives answers only when both questions are answered; a face with no direction yields nullopt,
// which Store skips and PrintCalibration refuses for manual feed.
std::optional<dtp::card::TFeedAnswers> PrinterSetupDialog::Answers() const {
  if ((!m_OnMarkedFace->isChecked() && !m_OnOtherFace->isChecked()) ||
      (!m_TowardsMark->isChecked() && !m_AwayFromMark->isChecked()))
    return std::nullopt;
  return dtp::card::TFeedAnswers{m_OnMarkedFace->isChecked(), m_TowardsMark->isChecked()};
}

void PrinterSetupDialog::SetAnswers(const dtp::card::TFeedAnswers& answers) {
  (answers.ArrowOnMarkedFace ? m_OnMarkedFace : m_OnOtherFace)->setChecked(true);
  (answers.ArrowTowardsMark ? m_TowardsMark : m_AwayFromMark)->setChecked(true);
}

QPointF PrinterSetupDialog::Offset() const {
  return {m_X->value(), m_Y->value()};
}

void PrinterSetupDialog::SetOffset(QPointF offsetMm) {
  m_X->setValue(offsetMm.x());
  m_Y->setValue(offsetMm.y());
}

// Maps each question to true, false or unknown, so the picture can show a partial answer such as a
// known face with no direction yet.
void PrinterSetupDialog::AnswersChanged() {
  const auto given = [](QRadioButton* yes, QRadioButton* no) -> std::optional<bool> {
    if (yes->isChecked()) return true;
    if (no->isChecked()) return false;
    return std::nullopt;
  };
  m_Picture->SetAnswers(given(m_OnMarkedFace, m_OnOtherFace), given(m_TowardsMark, m_AwayFromMark));
}

// A PDF printer is shown as a file rather than by printer name.
void PrinterSetupDialog::ShowPrinter() {
  const QString name =
      m_Printer.outputFormat() == QPrinter::PdfFormat ? tr("PDF-Datei") : m_Printer.printerName();
  m_PrinterName->setText(tr("Drucker: %1").arg(name));
  m_Way = WayOf(m_Printer);
  m_WayText->setText(m_Way == FeedWay::Duplex
                         ? tr("Die Zahlen gelten, wenn der Drucker beide Seiten selbst druckt.")
                         : tr("Die Zahlen gelten, wenn Sie das Blatt von Hand wieder einlegen."));
}

// Returns whether the user confirmed; page range is switched off because each job is a fixed set
// of sheets. For a PDF printer the suggested file is `pdfFile` in the last output folder: last
// "/tmp/a/card.pdf" gives "/tmp/a/Drucker-Testseite.pdf".
bool PrinterSetupDialog::AskForPrinter(const QString& pdfFile) {
  // Into a file: the folder the printer last wrote to, else the home folder.
  if (m_Printer.outputFormat() == QPrinter::PdfFormat) {
    const QString last = m_Printer.outputFileName();
    const QDir folder = last.isEmpty() ? QDir::home() : QFileInfo(last).absoluteDir();
    m_Printer.setOutputFileName(folder.filePath(pdfFile));
  }
  QPrintDialog dialog(&m_Printer, this);
  dialog.setWindowTitle(tr("Drucken"));
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  const bool ok = dialog.exec() == QDialog::Accepted;
  // Runs whatever the outcome, since the dialog may have switched printer or output format, and
  // with it the feed way.
  ShowPrinter();
  return ok;
}

// Returns false on a cancelled printer dialog or on any std::exception, which is reported in a
// message rather than propagated.
bool PrinterSetupDialog::PrintFeedTest() {
  if (!AskForPrinter(QStringLiteral("Drucker-Testseite.pdf"))) return false;
  try {
    dtp::TdtpDocument page;
    dtp::card::PrepareSheetDocument(page);
    dtp::card::BuildFeedTestPage(
        page, kA4Width, kA4Height,
        QCoreApplication::translate("PrinterSetup", dtp::card::kFeedTestWord).toStdString());
    // false sits in the slot that later takes plan.TurnInside: the test page is printed unturned.
    PrintSheetJob(m_Printer, page, false, tr("Kartolino - Testseite"));
  } catch (const std::exception& e) {
    Report(e);
    return false;
  }
  return true;
}

// Returns false when the printer dialog or the feed assistant is cancelled, when manual feed lacks
// answers, or on a reported exception.
bool PrinterSetupDialog::PrintCalibration() {
  if (!AskForPrinter(QStringLiteral("Kalibrierung-beidseitig.pdf"))) return false;
  const std::optional<dtp::card::TFeedAnswers> answers = Answers();
  // Checked after AskForPrinter because the chosen printer decides the way; only manual feed needs
  // the answers, as PlanSecondSide derives the reinsertion from them.
  if (m_Way == FeedWay::Manual && !answers) {
    QMessageBox::information(this, windowTitle(),
                             tr("Bitte beantworten Sie zuerst die beiden Fragen zur Testseite: "
                                "davon hängt ab, wie das Blatt wieder eingelegt wird."));
    return false;
  }
  try {
    dtp::TdtpDocument outside, inside;
    // The ticks stand half a millimetre apart: rendered finer than a card's default.
    for (dtp::TdtpDocument* doc : {&outside, &inside}) {
      dtp::card::PrepareSheetDocument(*doc);
      doc->SetPrintQuality(dtp::pqHigh);
    }
    dtp::card::BuildCalibrationOutside(outside);
    dtp::card::BuildCalibrationInside(inside);
    const QString title = tr("Kartolino - Kalibrierung");
    // The scales stand behind the crosses for a turn over the long edge.
    if (m_Way == FeedWay::Duplex) {
      // One two-sided job flipped over the long edge; no feed answers or assistant are involved.
      PrintDuplexJob(m_Printer, QPrinter::DuplexLongSide, outside, inside, title);
      return true;
    }
    // The user's chosen name is kept so both side files derive from it, not from each other.
    const QString chosen = m_Printer.outputFileName();
    const bool file = m_Printer.outputFormat() == QPrinter::PdfFormat;
    // Into a file, the sides become two files via SideFileName, false for the outside and true for
    // the inside.
    if (file) m_Printer.setOutputFileName(SideFileName(chosen, false));
    PrintSheetJob(m_Printer, outside, false, title);
    const dtp::card::TFeedPlan plan = dtp::card::PlanSecondSide(*answers);
    FeedAssistantDialog assistant(plan, this);
    // Cancelling the assistant stops after the outside sheet has already been printed.
    if (assistant.exec() != QDialog::Accepted) return false;
    if (file) m_Printer.setOutputFileName(SideFileName(chosen, true));
    // The inside sheet is turned when the feed plan says so.
    PrintSheetJob(m_Printer, inside, plan.TurnInside, title);
  } catch (const std::exception& e) {
    Report(e);
    return false;
  }
  return true;
}

// The answers are stored only when both are given; the offset always, filed under the current feed
// way so duplex and manual offsets stay apart.
void PrinterSetupDialog::Store() {
  const QString printer = PrinterKey(m_Printer);
  if (const auto answers = Answers()) StoreFeedAnswers(printer, *answers);
  StoreInsideOffset(printer, m_Way, Offset());
}

void PrinterSetupDialog::Report(const std::exception& e) {
  ShowErrorReport(this, DescribeError(e, {ErrorAction::Print}));
}

} // namespace kartolino
