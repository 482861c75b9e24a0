// Printing a card on both sides, through real print dialogs into PDF files: one two-page
// job, outside then inside, for a printer that takes both sides at once; else the outside,
// the feed assistant's picture and the inside, sent as the printer's learned feed needs it.
// The offset learned for the printer moves the printed inside sheet, and the dialog says so.

#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

#include "app/card/card_formats.h"
#include "app/card/card_settings.h"
#include "app/card/print_sheets.h"
#include "app/card/printer_setup.h"
#include "app/ui/language.h"
#include "app/ui/print/feed_assistant.h"
#include "app/ui/print/feed_picture.h"
#include "app/ui/print/print_preview_dialog.h"
#include "app/ui/print/printer_setup_dialog.h"
#include "app/ui/print/qt_printer.h"
#include "app/ui/print/two_sided_printing.h"
#include "app/ui/settings_store.h"
#include "engine/engine_classes.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "pdf_support.h"
#include "two_sided_support.h"
#include "ui_support.h"

using dtp::card::ssInside;
using dtp::card::ssOutside;
using dtp::card::TSheetSide;
using kartolino::FeedWay;
using kartolino::PrintPreviewDialog;
using namespace kartolino::test;

Q_DECLARE_METATYPE(QPrinter::DuplexMode)

class TwoSidedPrintingTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void feedPictureShowsEachWay_data();
  void feedPictureShowsEachWay();
  void answersDecideHowTheInsideIsSent_data();
  void answersDecideHowTheInsideIsSent();
  void bothSidesGoAsOneDuplexJob_data();
  void bothSidesGoAsOneDuplexJob();
  void unlearnedPrinterIsSetUpFirst_data();
  void unlearnedPrinterIsSetUpFirst();
  void turnedSheetLandsTurnedOnThePaper_data();
  void turnedSheetLandsTurnedOnThePaper();
  void storedOffsetMovesTheInside_data();
  void storedOffsetMovesTheInside();
  void offsetShowsInThePreview_data();
  void offsetShowsInThePreview();

private:
  // A preview of a decorated card of `format` printing into PDF files in the test folder.
  std::unique_ptr<PrintPreviewDialog>
  Preview(dtp::TdtpDocument& card, dtp::card::TCardFormatId format, int dpi, const QString& name);

  dtp::TEngineScope m_Engine;
  QTemporaryDir m_Dir;
};

void TwoSidedPrintingTest::initTestCase() {
  QVERIFY(m_Dir.isValid());
  m_Dir.setAutoRemove(qEnvironmentVariableIsEmpty("KARTOLINO_KEEP_TEST_FILES"));
  if (!m_Dir.autoRemove()) qInfo("test files in %s", qPrintable(m_Dir.path()));
  // Numbers in the German form, as the window shows them.
  kartolino::InstallLanguage(QStringLiteral("de"));
}

void TwoSidedPrintingTest::init() {
  ForgetPrinters();
}

std::unique_ptr<PrintPreviewDialog> TwoSidedPrintingTest::Preview(dtp::TdtpDocument& card,
                                                                  dtp::card::TCardFormatId format,
                                                                  int dpi, const QString& name) {
  dtp::card::BuildNewCard(card, format);
  DecorateCard(card);
  auto dialog = std::make_unique<PrintPreviewDialog>();
  dialog->Prepare(card, format, DeviceQuality(), m_Dir.filePath(name + ".wqx"));
  dtp::card::TSheetSize size = dtp::card::SheetSize(format, ssInside);
  kartolino::SetUpPdfPrinter(dialog->Printer(), m_Dir.filePath("before.pdf"), size.Width,
                             size.Height, dpi);
  return dialog;
}

void TwoSidedPrintingTest::feedPictureShowsEachWay_data() {
  QTest::addColumn<bool>("onMarkedFace");
  QTest::addColumn<bool>("towardsMark");
  QTest::addColumn<bool>("faceUp");
  QTest::addColumn<bool>("turned");
  QTest::newRow("arrow on the cross, at it") << true << true << false << false;
  QTest::newRow("arrow on the cross, away") << true << false << false << true;
  QTest::newRow("arrow behind the cross, at it") << false << true << true << false;
  QTest::newRow("arrow behind the cross, away") << false << false << true << true;
}

// The picture for each answer: the printed face shaded up, or blank up with the print under
// a lifted corner; the turn mark exactly when the inside goes turned. The pictures are kept
// under the build folder for a look.
void TwoSidedPrintingTest::feedPictureShowsEachWay() {
  QFETCH(bool, onMarkedFace);
  QFETCH(bool, towardsMark);
  QFETCH(bool, faceUp);
  QFETCH(bool, turned);
  const dtp::card::TFeedPlan plan = dtp::card::PlanSecondSide({onMarkedFace, towardsMark});
  kartolino::FeedAssistantDialog dialog(plan);
  QCOMPARE(Child<QPushButton>(&dialog, "continueButton")->text(), QStringLiteral("Weiter drucken"));
  QCOMPARE(Child<QPushButton>(&dialog, "cancelButton")->text(), QStringLiteral("Abbrechen"));
  QVERIFY(Child<QLabel>(&dialog, "instruction")
              ->text()
              .contains(faceUp ? QStringLiteral("nach oben") : QStringLiteral("nach unten")));
  QCOMPARE(Child<QLabel>(&dialog, "instruction")->text().contains(QStringLiteral("auf dem Kopf")),
           turned);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  const QImage picture = Child<kartolino::FeedPicture>(&dialog, "feedPicture")
                             ->grab()
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
  const QString name = QStringLiteral("feed-%1%2").arg(int(onMarkedFace)).arg(int(towardsMark));
  QVERIFY(picture.save(ShotFolder() + "/" + name + ".png"));
  QVERIFY(dialog.grab().save(ShotFolder() + "/" + name + "-dialog.png"));

  // The sheet's face away from the print, the arrow and the edge's word.
  const QRectF sheet = kartolino::FeedPicture::SheetRect();
  const QPoint face(int(sheet.left() + sheet.width() * 0.15),
                    int(sheet.top() + sheet.height() * 0.35));
  const QRgb expected =
      faceUp ? kartolino::FeedPicture::PrintedFaceColor().rgb() : qRgb(255, 255, 255);
  QCOMPARE(picture.pixel(face), expected);
  // The lifted corner shows the printed face either way.
  QCOMPARE(picture.pixel(int(sheet.right()) - 38, int(sheet.bottom()) - 38),
           kartolino::FeedPicture::PrintedFaceColor().rgb());
  int mark = 0;
  const QRect markRect = kartolino::FeedPicture::TurnMarkRect().toRect();
  for (int y = markRect.top(); y <= markRect.bottom(); ++y)
    for (int x = markRect.left(); x <= markRect.right(); ++x)
      mark += picture.pixel(x, y) == kartolino::FeedPicture::TurnMarkColor().rgb();
  QCOMPARE(mark > 50, turned);
}

void TwoSidedPrintingTest::answersDecideHowTheInsideIsSent_data() {
  feedPictureShowsEachWay_data();
}

// By hand: the outside goes into its own file, the assistant shows the plan of the stored
// answers, and the inside goes into a file of its own, turned by 180° exactly when the plan
// says so.
void TwoSidedPrintingTest::answersDecideHowTheInsideIsSent() {
  if (!HavePoppler()) QSKIP("pdftoppm and pdfinfo (poppler-utils) are needed");
  QFETCH(bool, onMarkedFace);
  QFETCH(bool, towardsMark);
  QFETCH(bool, faceUp);
  QFETCH(bool, turned);
  kartolino::StoreFeedAnswers(kPdfPrinter, {onMarkedFace, towardsMark});
  dtp::TdtpDocument card;
  const QString name = QStringLiteral("hand-%1%2").arg(int(onMarkedFace)).arg(int(towardsMark));
  auto dialog = Preview(card, kA5Format, kDpi, name);
  dialog->Printer().setOutputFileName(m_Dir.filePath(name + "-beidseitig.pdf"));
  dtp::card::TFeedPlan shown{!faceUp, !turned};
  ContinueFeedAssistant(&shown);
  QVERIFY(dialog->PrintBothSidesByHand());
  QCOMPARE(shown.PrintedFaceUp, faceUp);
  QCOMPARE(shown.TurnInside, turned);

  const QString base = m_Dir.filePath(name);
  QVERIFY(!QFile::exists(base + "-beidseitig.pdf"));
  QCOMPARE(ReadPdfInfo(base + "-aussen.pdf").Pages, 1);
  QCOMPARE(ReadPdfInfo(base + "-innen.pdf").Pages, 1);
  const QImage outside = Rasterize(base + "-aussen.pdf", base + "-aussen", kDpi);
  QVERIFY(DifferingShare(outside, Expected(card, kA5Format, ssOutside, kDpi)) < 0.02);
  const QImage inside = Rasterize(base + "-innen.pdf", base + "-innen", kDpi);
  const QImage upright = Expected(card, kA5Format, ssInside, kDpi);
  const QImage upsideDown = upright.mirrored(true, true);
  QVERIFY(DifferingShare(inside, turned ? upsideDown : upright) < 0.02);
  QVERIFY(DifferingShare(inside, turned ? upright : upsideDown) > 0.05);
}

void TwoSidedPrintingTest::bothSidesGoAsOneDuplexJob_data() {
  QTest::addColumn<int>("formatNumber");
  QTest::addColumn<QPrinter::DuplexMode>("mode");
  // Every folded format lays its inside out for a turn over the long edge; the post card
  // has one sheet and offers no two-sided job.
  const QPrinter::DuplexMode modes[dtp::card::kCardFormatCount] = {
      QPrinter::DuplexLongSide, QPrinter::DuplexLongSide, QPrinter::DuplexLongSide,
      QPrinter::DuplexLongSide, QPrinter::DuplexLongSide, QPrinter::DuplexLongSide,
      QPrinter::DuplexLongSide, QPrinter::DuplexLongSide, QPrinter::DuplexNone};
  for (int f = 0; f < dtp::card::kCardFormatCount; ++f)
    QTest::newRow(qPrintable(QStringLiteral("format %1").arg(f))) << f << modes[f];
}

// Into a PDF file both sides go as one two-page job, the outside sheet, then the inside
// sheet, as a duplex printer gets them (with the turn the format needs).
void TwoSidedPrintingTest::bothSidesGoAsOneDuplexJob() {
  if (!HavePoppler()) QSKIP("pdftoppm and pdfinfo (poppler-utils) are needed");
  QFETCH(int, formatNumber);
  QFETCH(QPrinter::DuplexMode, mode);
  const dtp::card::TCardFormatId format = dtp::card::CardFormatFromNumber(formatNumber).value();
  QCOMPARE(kartolino::DuplexModeFor(format), mode);
  dtp::TdtpDocument card;
  const QString name = QStringLiteral("duplex-%1").arg(formatNumber);
  auto dialog = Preview(card, format, kDpi, name);
  if (mode == QPrinter::DuplexNone) {
    QVERIFY(!Child<QPushButton>(dialog.get(), "printBothButton")->isVisibleTo(dialog.get()));
    QVERIFY(!dialog->PrintBothSides());
    return;
  }
  QVERIFY(Child<QPushButton>(dialog.get(), "printBothButton")->isVisibleTo(dialog.get()));
  QVERIFY(Child<QPushButton>(dialog.get(), "printBothButton")->isEnabled());
  AcceptPrintDialog();
  QVERIFY(dialog->PrintBothSides());
  const QString pdf = m_Dir.filePath(name + "-beidseitig.pdf");
  const TPdfInfo info = ReadPdfInfo(pdf);
  QCOMPARE(info.Pages, 2);
  QCOMPARE(info.Title, QStringLiteral("Kartolino - beide Seiten"));
  QVERIFY(!QFile::exists(m_Dir.filePath(name + "-innen.pdf")));
  const QImage outside = Expected(card, format, ssOutside, kDpi);
  const QImage inside = Expected(card, format, ssInside, kDpi);
  const QImage page1 = Rasterize(pdf, m_Dir.filePath(name + "-1"), kDpi, 1);
  const QImage page2 = Rasterize(pdf, m_Dir.filePath(name + "-2"), kDpi, 2);
  QVERIFY(DifferingShare(page1, outside) < 0.02);
  QVERIFY(DifferingShare(page2, inside) < 0.02);
  QVERIFY(DifferingShare(page1, inside) > 0.05);
  // The buttons are usable again.
  QVERIFY(Child<QPushButton>(dialog.get(), "printBothButton")->isEnabled());
  QVERIFY(!dialog->IsPrinting());
}

void TwoSidedPrintingTest::unlearnedPrinterIsSetUpFirst_data() {
  QTest::addColumn<bool>("setUp");
  QTest::newRow("Drucker einrichten") << true;
  QTest::newRow("Abbrechen") << false;
}

// A printer whose feed is not learned: the dialog offers "Drucker einrichten …" first; its
// answers are stored and the job goes on with them; cancelling prints nothing.
void TwoSidedPrintingTest::unlearnedPrinterIsSetUpFirst() {
  QFETCH(bool, setUp);
  dtp::TdtpDocument card;
  const QString name = QStringLiteral("unlearned-%1").arg(int(setUp));
  auto dialog = Preview(card, kA5Format, kDpi, name);
  dialog->Printer().setOutputFileName(m_Dir.filePath(name + "-beidseitig.pdf"));
  QString question;
  WhenModal<QMessageBox>([&](QMessageBox* box) {
    question = box->text();
    for (QAbstractButton* b : box->buttons())
      if (b->text() ==
          (setUp ? QStringLiteral("Drucker einrichten …") : QStringLiteral("Abbrechen")))
        b->click();
  });
  dtp::card::TFeedPlan shown{};
  if (setUp) {
    WhenModal<kartolino::PrinterSetupDialog>([](kartolino::PrinterSetupDialog* d) {
      d->grab().save(ShotFolder() + "/printer-setup.png");
      d->SetAnswers({true, false});
      Child<QPushButton>(d, "okButton")->click();
    });
    ContinueFeedAssistant(&shown);
  }
  QCOMPARE(dialog->PrintBothSidesByHand(), setUp);
  QVERIFY(question.contains(QStringLiteral("einzieht")));
  QCOMPARE(QFile::exists(m_Dir.filePath(name + "-aussen.pdf")), setUp);
  QCOMPARE(QFile::exists(m_Dir.filePath(name + "-innen.pdf")), setUp);
  QCOMPARE(kartolino::LoadFeedAnswers(kPdfPrinter).has_value(), setUp);
  if (setUp) QVERIFY(!shown.PrintedFaceUp && shown.TurnInside);
}

void TwoSidedPrintingTest::turnedSheetLandsTurnedOnThePaper_data() {
  QTest::addColumn<bool>("margins");
  QTest::newRow("whole page printable") << false;
  QTest::newRow("printer with margins") << true;
}

// A sheet sent turned lands on the paper as the sheet turned by 180° about the paper's
// centre, also where the printable area does not start at the paper's corner.
void TwoSidedPrintingTest::turnedSheetLandsTurnedOnThePaper() {
  if (!HavePoppler()) QSKIP("pdftoppm and pdfinfo (poppler-utils) are needed");
  QFETCH(bool, margins);
  dtp::TdtpDocument card;
  dtp::card::BuildNewCard(card, kA5Format);
  DecorateCard(card);
  dtp::TdtpDocument sheet;
  dtp::card::PrepareSheetDocument(sheet);
  dtp::card::ApplyPrintSettings(sheet, DeviceQuality());
  QVERIFY(dtp::card::BuildSheet(card, kA5Format, ssInside, sheet));
  const QString pdf = m_Dir.filePath(QStringLiteral("turned-%1.pdf").arg(int(margins)));
  QPrinter printer(QPrinter::HighResolution);
  kartolino::SetUpPdfPrinter(printer, pdf, 148, 210, kDpi);
  if (margins) {
    printer.setFullPage(false);
    QVERIFY(printer.setPageMargins(QMarginsF(10, 12, 8, 6), QPageLayout::Millimeter));
  }
  kartolino::PrintSheetJob(printer, sheet, true, QStringLiteral("gedreht"));
  const QImage printed = Rasterize(pdf, pdf.chopped(4), kDpi);
  const QImage upright = Expected(card, kA5Format, ssInside, kDpi);
  QVERIFY(DifferingShare(printed, upright.mirrored(true, true)) < 0.02);
}

void TwoSidedPrintingTest::storedOffsetMovesTheInside_data() {
  QTest::addColumn<int>("job"); // 0 the inside alone, 1 both sides by the printer, 2 by hand
  QTest::addColumn<int>("wayValue");
  QTest::newRow("Innenseite allein") << 0 << int(FeedWay::Manual);
  QTest::newRow("beide Seiten in einem Auftrag") << 1 << int(FeedWay::Duplex);
  QTest::newRow("beide Seiten, von Hand") << 2 << int(FeedWay::Manual);
}

// An offset of (1.5, -2.0) mm learned for the way the inside reaches the paper moves the
// printed inside by exactly that (an offset learned for the other way does not count), and
// the preview shows the card again afterwards.
void TwoSidedPrintingTest::storedOffsetMovesTheInside() {
  if (!HavePoppler()) QSKIP("pdftoppm and pdfinfo (poppler-utils) are needed");
  QFETCH(int, job);
  QFETCH(int, wayValue);
  const auto way = FeedWay(wayValue);
  const FeedWay other = way == FeedWay::Duplex ? FeedWay::Manual : FeedWay::Duplex;
  kartolino::StoreFeedAnswers(kPdfPrinter, {false, true}); // nothing turned
  QPointF centres[2];
  for (int shifted = 0; shifted < 2; ++shifted) {
    if (shifted) kartolino::StoreInsideOffset(kPdfPrinter, way, {1.5, -2.0});
    kartolino::StoreInsideOffset(kPdfPrinter, other, {-4.0, 4.5});
    dtp::TdtpDocument card;
    const QString name = QStringLiteral("offset-%1-%2").arg(job).arg(shifted);
    auto dialog = Preview(card, kA5Format, kFineDpi, name);
    if (job < 2) AcceptPrintDialog();
    if (job == 2) {
      dialog->Printer().setOutputFileName(m_Dir.filePath(name + "-beidseitig.pdf"));
      ContinueFeedAssistant();
    }
    QVERIFY(job == 0   ? dialog->PrintSheet(ssInside)
            : job == 1 ? dialog->PrintBothSides()
                       : dialog->PrintBothSidesByHand());
    const QString base = m_Dir.filePath(name);
    const QImage inside = job == 1 ? Rasterize(base + "-beidseitig.pdf", base + "-2", kFineDpi, 2)
                                   : Rasterize(base + "-innen.pdf", base + "-innen", kFineDpi);
    QVERIFY(!inside.isNull());
    centres[shifted] = DarkCentre(inside);
    // The preview's inside sheet holds the card's pages where they belong.
    const auto& places = dtp::card::SheetPlacements(kA5Format, ssInside);
    const dtp::TdtpPage& sheet = *dialog->Sheet(ssInside).Pages(0);
    QCOMPARE(sheet.ShapeCount(), int(places.size()));
    for (int i = 0; i < sheet.ShapeCount(); ++i) {
      QCOMPARE(sheet.Shapes(i)->DocLeft(), places[size_t(i)].X);
      QCOMPARE(sheet.Shapes(i)->DocTop(), places[size_t(i)].Y);
    }
  }
  const double pxPerMm = kFineDpi / 25.4;
  const QPointF moved = (centres[1] - centres[0]) / pxPerMm;
  qInfo("moved by %.3f, %.3f mm", moved.x(), moved.y());
  QVERIFY2(std::abs(moved.x() - 1.5) * pxPerMm <= 1 && std::abs(moved.y() + 2.0) * pxPerMm <= 1,
           qPrintable(QStringLiteral("%1, %2 mm").arg(moved.x()).arg(moved.y())));
}

void TwoSidedPrintingTest::offsetShowsInThePreview_data() {
  QTest::addColumn<QPointF>("offset");
  QTest::addColumn<QString>("text");
  QTest::newRow("none") << QPointF(0, 0) << QString();
  QTest::newRow("right and up") << QPointF(1.5, -2.0)
                                << "Versatz der Innenseite: 1,5 mm nach rechts, 2,0 mm nach oben";
  QTest::newRow("left and down") << QPointF(-0.5, 3)
                                 << "Versatz der Innenseite: 0,5 mm nach "
                                    "links, 3,0 mm nach unten";
  QTest::newRow("up only") << QPointF(0, -5) << "Versatz der Innenseite: 5,0 mm nach oben";
}

// The preview states the offset the printer's inside sheets are printed with, for the way
// they reach the paper on the chosen printer; none is no text at all.
void TwoSidedPrintingTest::offsetShowsInThePreview() {
  QFETCH(QPointF, offset);
  QFETCH(QString, text);
  // A PDF file takes both sides in one job.
  kartolino::StoreInsideOffset(kPdfPrinter, FeedWay::Duplex, offset);
  kartolino::StoreInsideOffset(kPdfPrinter, FeedWay::Manual, {2.5, 2.5});
  dtp::TdtpDocument card;
  auto dialog = Preview(card, kA5Format, kDpi, "label");
  dialog->Prepare(card, kA5Format, DeviceQuality()); // takes the printer's way again
  dialog->show();
  QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
  QCOMPARE(Child<QLabel>(dialog.get(), "offsetLabel")->text(), text);
  if (!text.isEmpty() && offset == QPointF(1.5, -2.0))
    QVERIFY(dialog->grab().save(ShotFolder() + "/preview-offset.png"));
}

QTEST_MAIN(TwoSidedPrintingTest)
#include "two_sided_printing_test.moc"
