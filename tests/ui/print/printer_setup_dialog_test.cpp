// "Drucker einrichten …": the feed test page and the calibration sheets printed through the
// real print path into PDF files and found on the raster; the answers and the typed offset
// kept per printer and per way the inside reaches the paper.

#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <utility>

#include "app/card/printer_setup.h"
#include "app/ui/language.h"
#include "app/ui/print/printer_setup_dialog.h"
#include "app/ui/print/qt_printer.h"
#include "app/ui/settings_store.h"
#include "app/ui/widgets/spin_box.h"
#include "engine/engine_classes.h"
#include "pdf_support.h"
#include "two_sided_support.h"

using kartolino::FeedWay;
using namespace kartolino::test;

class PrinterSetupTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void calibrationSheetsPrintCrossesAndScales();
  void feedTestPagePrintsItsArrow();
  void printerSetupKeepsAnswersPerPrinter();

private:
  dtp::TEngineScope m_Engine;
  QTemporaryDir m_Dir;
};

void PrinterSetupTest::initTestCase() {
  QVERIFY(m_Dir.isValid());
  m_Dir.setAutoRemove(qEnvironmentVariableIsEmpty("KARTOLINO_KEEP_TEST_FILES"));
  if (!m_Dir.autoRemove()) qInfo("test files in %s", qPrintable(m_Dir.path()));
  // Numbers in the German form, as the window shows them.
  kartolino::InstallLanguage(QStringLiteral("de"));
}

void PrinterSetupTest::init() {
  ForgetPrinters();
}

// The calibration sheets through the real print path: the outside has its crosses, the
// inside its two scales behind each cross (the paper turned over its long edge), a tick
// every 0.5 mm and paper between the ticks.
void PrinterSetupTest::calibrationSheetsPrintCrossesAndScales() {
  if (!HavePoppler()) QSKIP("pdftoppm and pdfinfo (poppler-utils) are needed");
  QPrinter printer(QPrinter::HighResolution);
  kartolino::SetUpPdfPrinter(printer, m_Dir.filePath("vorher.pdf"), 210, 297, kFineDpi);
  kartolino::PrinterSetupDialog setup(printer);
  AcceptPrintDialog();
  QVERIFY(setup.PrintCalibration());
  // Into a file, as for a printer that turns the paper itself: one job of two pages.
  QCOMPARE(setup.Way(), FeedWay::Duplex);
  const QString pdf = m_Dir.filePath("Kalibrierung-beidseitig.pdf");
  const TPdfInfo info = ReadPdfInfo(pdf);
  QCOMPARE(info.Pages, 2);
  QCOMPARE(info.Title, QStringLiteral("Kartolino - Kalibrierung"));
  const QImage outside = Rasterize(pdf, m_Dir.filePath("Kalibrierung-1"), kFineDpi, 1);
  const QImage inside = Rasterize(pdf, m_Dir.filePath("Kalibrierung-2"), kFineDpi, 2);
  QVERIFY(!outside.isNull() && !inside.isNull());
  using dtp::card::kCalibrationStep;
  using dtp::card::kScaleOffset;
  for (const dtp::card::TCalibrationPoint& c : dtp::card::kCalibrationCrosses) {
    const QString at = QStringLiteral("cross at %1, %2 mm").arg(c.X).arg(c.Y);
    for (const QPointF arm :
         {QPointF(0, 0), QPointF(-8, 0), QPointF(8, 0), QPointF(0, -8), QPointF(0, 8)})
      QVERIFY2(DarkAt(outside, c.X + arm.x(), c.Y + arm.y(), kFineDpi), qPrintable(at));
    QVERIFY2(WhiteAt(outside, c.X + 4, c.Y + 4, kFineDpi), qPrintable(at));
    QVERIFY2(WhiteAt(inside, 210 - c.X, c.Y, kFineDpi), qPrintable(at));
    const double x = 210 - c.X, y = c.Y;
    for (int i = -10; i <= 10; ++i) {
      const double tick = i * kCalibrationStep, gap = (i + 0.5) * kCalibrationStep;
      const QString where = at + QStringLiteral(", tick %1").arg(i);
      QVERIFY2(DarkAt(inside, x + tick, y + kScaleOffset + 0.7, kFineDpi), qPrintable(where));
      QVERIFY2(DarkAt(inside, x + kScaleOffset + 0.7, y + tick, kFineDpi), qPrintable(where));
      // Whole millimetres have the long ticks: the scale's zero is where it belongs, not a
      // step beside it.
      QCOMPARE(DarkAt(inside, x + tick, y + kScaleOffset + 2.4, kFineDpi), i % 2 == 0);
      QCOMPARE(DarkAt(inside, x + kScaleOffset + 2.4, y + tick, kFineDpi), i % 2 == 0);
      if (i == 10) continue;
      QVERIFY2(WhiteAt(inside, x + gap, y + kScaleOffset + 0.7, kFineDpi), qPrintable(where));
      QVERIFY2(WhiteAt(inside, x + kScaleOffset + 0.7, y + gap, kFineDpi), qPrintable(where));
    }
    // Nothing beyond the scales' ends.
    for (const double beyond : {-5.5, 5.5}) {
      QVERIFY2(WhiteAt(inside, x + beyond, y + kScaleOffset + 0.7, kFineDpi), qPrintable(at));
      QVERIFY2(WhiteAt(inside, x + kScaleOffset + 0.7, y + beyond, kFineDpi), qPrintable(at));
    }
  }
}

// The feed test page: one A4 page with the arrow across its middle, its head towards the
// page's top, and the word under it.
void PrinterSetupTest::feedTestPagePrintsItsArrow() {
  if (!HavePoppler()) QSKIP("pdftoppm and pdfinfo (poppler-utils) are needed");
  QPrinter printer(QPrinter::HighResolution);
  kartolino::SetUpPdfPrinter(printer, m_Dir.filePath("vorher.pdf"), 210, 297, kDpi);
  kartolino::PrinterSetupDialog setup(printer);
  AcceptPrintDialog();
  QVERIFY(setup.PrintFeedTest());
  const QString pdf = m_Dir.filePath("Drucker-Testseite.pdf");
  const TPdfInfo info = ReadPdfInfo(pdf);
  QCOMPARE(info.Pages, 1);
  QCOMPARE(info.Title, QStringLiteral("Kartolino - Testseite"));
  const QImage page = Rasterize(pdf, m_Dir.filePath("Drucker-Testseite"), kDpi);
  QVERIFY(!page.isNull());
  // The head is wide near the top and narrow at its tip; the shaft runs down the middle.
  QVERIFY(DarkAt(page, 105, 30, kDpi));
  QVERIFY(DarkAt(page, 60, 90, kDpi) && DarkAt(page, 150, 90, kDpi));
  QVERIFY(WhiteAt(page, 60, 40, kDpi) && WhiteAt(page, 150, 40, kDpi));
  QVERIFY(DarkAt(page, 105, 180, kDpi) && WhiteAt(page, 60, 180, kDpi));
  // The word below the arrow.
  int ink = 0;
  for (int y = int(220 / 25.4 * kDpi); y < int(260 / 25.4 * kDpi); ++y)
    for (int x = 0; x < page.width(); ++x) ink += qGray(page.pixel(x, y)) < 128;
  QVERIFY(ink > 50);
}

// "Drucker einrichten …" keeps the answers and the typed offset (German decimal comma) under
// the printer's name; another printer, even one whose name holds a slash, has its own; a
// changed feed drops the offset measured by hand on the old one.
void PrinterSetupTest::printerSetupKeepsAnswersPerPrinter() {
  QPrinter printer(QPrinter::HighResolution);
  kartolino::SetUpPdfPrinter(printer, m_Dir.filePath("setup.pdf"), 210, 297, kDpi);
  {
    kartolino::PrinterSetupDialog setup(printer);
    QVERIFY(!setup.Answers());
    QCOMPARE(setup.Offset(), QPointF(0, 0));
    QCOMPARE(setup.Way(), FeedWay::Duplex);
    setup.SetAnswers({true, false});
    auto* x = setup.findChild<kartolino::SpinBox*>("offsetX");
    auto* y = setup.findChild<kartolino::SpinBox*>("offsetY");
    QVERIFY(x && y);
    setup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&setup));
    for (const auto& [box, typed] : {std::pair{x, QStringLiteral("1,5")}, {y, "-2"}}) {
      box->selectAll();
      QTest::keyClicks(box, typed);
    }
    QCOMPARE(setup.Offset(), QPointF(1.5, -2.0));
    QVERIFY(setup.grab().save(ShotFolder() + "/printer-setup-filled.png"));
    Child<QPushButton>(&setup, "okButton")->click();
    QCOMPARE(setup.result(), int(QDialog::Accepted));
  }
  const auto stored = kartolino::LoadFeedAnswers(kPdfPrinter);
  QVERIFY(stored && stored->ArrowOnMarkedFace && !stored->ArrowTowardsMark);
  QCOMPARE(kartolino::LoadInsideOffset(kPdfPrinter, FeedWay::Duplex), QPointF(1.5, -2.0));
  QCOMPARE(kartolino::LoadInsideOffset(kPdfPrinter, FeedWay::Manual), QPointF(0, 0));
  {
    kartolino::PrinterSetupDialog again(printer);
    QVERIFY(again.Answers() && again.Answers()->ArrowOnMarkedFace &&
            !again.Answers()->ArrowTowardsMark);
    QCOMPARE(again.Offset(), QPointF(1.5, -2.0));
  }
  for (const QString& other : {QStringLiteral("Büro/Laser"), QStringLiteral("Büro")})
    QVERIFY(!kartolino::LoadFeedAnswers(other));
  kartolino::StoreFeedAnswers(QStringLiteral("Büro/Laser"), {false, false});
  QVERIFY(!kartolino::LoadFeedAnswers(QStringLiteral("Büro")));
  QVERIFY(kartolino::LoadFeedAnswers(QStringLiteral("Büro/Laser")));

  kartolino::StoreInsideOffset(kPdfPrinter, FeedWay::Manual, {0.5, 0.5});
  // The same feed again keeps the offset; a different one drops the manual way's only.
  kartolino::StoreFeedAnswers(kPdfPrinter, {true, false});
  QCOMPARE(kartolino::LoadInsideOffset(kPdfPrinter, FeedWay::Manual), QPointF(0.5, 0.5));
  kartolino::StoreFeedAnswers(kPdfPrinter, {true, true});
  QCOMPARE(kartolino::LoadInsideOffset(kPdfPrinter, FeedWay::Manual), QPointF(0, 0));
  QCOMPARE(kartolino::LoadInsideOffset(kPdfPrinter, FeedWay::Duplex), QPointF(1.5, -2.0));
}

QTEST_MAIN(PrinterSetupTest)
#include "printer_setup_dialog_test.moc"
