// Printing a card's sheets through Qt: each sheet written to a PDF file must come out as one
// page of the sheet's size that looks like the sheet `kartolino-cli sheets` renders, and
// the print dialog builds, shows, prints and empties its two sheets.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>
#include <sstream>

#include "app/card/card_formats.h"
#include "app/card/card_settings.h"
#include "app/card/print_sheets.h"
#include "app/ui/print/print_preview_dialog.h"
#include "app/ui/print/qt_printer.h"
#include "app/ui/view/document_view.h"
#include "engine/engine_classes.h"
#include "engine/kinds/vector/box_shapes.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "pdf_support.h"
#include "platform/core/errors.h"
#include "tools/cli/card_cli.h"
#include "ui_support.h"

using dtp::card::ssInside;
using dtp::card::ssOutside;
using dtp::card::TSheetSide;
using enum dtp::card::TCardFormatId;
using kartolino::PrintPreviewDialog;
using namespace kartolino::test;

namespace {

// Low enough to keep every sheet small, and a whole number of pixels per point at 72.
constexpr int kDpi = 72;
// Sheets are compared channel by channel (see Compare for the edges).
constexpr int kChannelTolerance = 24;
// JPEG colour subsampling may push an edge pixel a little outside its neighbourhood's range.
constexpr int kNeighbourhoodTolerance = 48;
constexpr double kMaxDifferingShare = 0.02;
constexpr double kMaxUnexplainedShare = 0.0005;

// Each card page gets its own page colour, a large rectangle and a dark marker square near
// its top-left corner, so a turned, mirrored or misplaced panel shows.
void DecorateCard(dtp::TdtpDocument& card) {
  static const dtp::TColor kPageColors[] = {0xE0F0FF, 0xFFF0E0, 0xE0FFE0, 0xF0E0FF};
  static const dtp::TColor kFills[] = {0x2040E0, 0xE04020, 0x20A040, 0xA020C0};
  for (int i = 0; i < card.PageCount(); ++i) {
    dtp::TdtpPage& page = *card.Pages(i);
    page.SetPageColor(kPageColors[i % 4]);
    const float w = page.DocWidth(), h = page.DocHeight();
    auto fill = std::make_unique<dtp::TdtpRectangleShape>();
    fill->SetBounds(w * 0.3f, h * 0.25f, w * 0.5f, h * 0.5f);
    fill->SetFillColor(kFills[i % 4]);
    fill->SetUseOutline(false);
    page.AddShape(std::move(fill));
    auto marker = std::make_unique<dtp::TdtpRectangleShape>();
    marker->SetBounds(6, 6, 14, 9);
    marker->SetFillColor(0x202020);
    marker->SetUseOutline(false);
    page.AddShape(std::move(marker));
  }
}

// Print settings that render at the printer's own resolution (no resampling by the device).
dtp::card::TCardSettings DeviceQuality() {
  dtp::card::TCardSettings s;
  s.PrintQualityLevel = dtp::pqDevice;
  return s;
}

struct TComparison {
  int Differing = 0;   // pixels with a channel beyond the tolerance
  int Unexplained = 0; // of those, pixels not within their neighbourhood's range either
  int MaxChannel = 0;
  qsizetype Pixels = 0;
};

// Compares the area both pictures cover. Qt's PDF writer may store a band as JPEG, whose
// colour subsampling blends a pixel or two across sharp edges: a differing pixel is
// explained when each channel lies within the range of its 3 × 3 neighbourhood in the
// expected picture (widened by a tolerance). The device also stretches a band by a pixel
// where the sheet's size in pixels rounds differently from the rendered size. A missing,
// turned or displaced panel leaves whole areas unexplained.
TComparison Compare(const QImage& printed, const QImage& expected) {
  TComparison r;
  const int w = std::min(printed.width(), expected.width());
  const int h = std::min(printed.height(), expected.height());
  r.Pixels = qsizetype(w) * h;
  const auto at = [&](int x, int y) {
    return reinterpret_cast<const QRgb*>(expected.constScanLine(y))[x];
  };
  for (int y = 0; y < h; ++y) {
    const auto* pp = reinterpret_cast<const QRgb*>(printed.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const QRgb p = pp[x], e = at(x, y);
      const int d = std::max({std::abs(qRed(p) - qRed(e)), std::abs(qGreen(p) - qGreen(e)),
                              std::abs(qBlue(p) - qBlue(e))});
      r.MaxChannel = std::max(r.MaxChannel, d);
      if (d <= kChannelTolerance) continue;
      ++r.Differing;
      int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
      for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
          const QRgb n = at(nx, ny);
          const int c[3] = {qRed(n), qGreen(n), qBlue(n)};
          for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], c[k]);
            hi[k] = std::max(hi[k], c[k]);
          }
        }
      const int c[3] = {qRed(p), qGreen(p), qBlue(p)};
      for (int k = 0; k < 3; ++k)
        if (c[k] < lo[k] - kNeighbourhoodTolerance || c[k] > hi[k] + kNeighbourhoodTolerance) {
          ++r.Unexplained;
          break;
        }
    }
  }
  return r;
}

double MmToPt(double mm) {
  return mm / 25.4 * 72;
}

} // namespace

class PrintingTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void everyQualityPrintsEverySheet_data();
  void everyQualityPrintsEverySheet();
  void sheetsPrintIntoFilesOfTheirOwn();
  void sheetsPrintedToPdfMatchTheCliRendering_data();
  void sheetsPrintedToPdfMatchTheCliRendering();
  void printerOffsetPutsTheSheetOnThePaper();
  void everyPageStartsASheet();
  void unwritableFileRaises();
  void dialogCaptionsAndHints();
  void sheetCaptionsNameTheCardPages_data();
  void sheetCaptionsNameTheCardPages();
  void printerAssistantOnlyForAPrinter();
  void sheetsFitTheirViews();
  void formatsShapeTheTwoSheets();
  void paperFollowsTheFormatUntilChosen();
  void printSettingsReachBothSheets();
  void printerSetupDialogOpens();
  void closingEmptiesBothSheets();
  void printDialogPrintsToPdf_data();
  void printDialogPrintsToPdf();
  void cancellingThePrintDialogPrintsNothing();
  void stopButtonWithdrawsTheJob();
  void progressBarShowsTheShareDone_data();
  void progressBarShowsTheShareDone();
  void escapeAndCloseButtonClose_data();
  void escapeAndCloseButtonClose();

private:
  dtp::TEngineScope m_Engine;
  QTemporaryDir m_Dir;
};

void PrintingTest::initTestCase() {
  QVERIFY(m_Dir.isValid());
  // Keeps the PDF files and pictures for a look when a comparison fails.
  m_Dir.setAutoRemove(qEnvironmentVariableIsEmpty("KARTOLINO_KEEP_TEST_FILES"));
  if (!m_Dir.autoRemove()) qInfo("test files in %s", qPrintable(m_Dir.path()));
}

void PrintingTest::everyQualityPrintsEverySheet_data() {
  QTest::addColumn<int>("quality");
  QTest::addColumn<int>("formatNumber");
  for (int q = dtp::pqLow; q <= dtp::pqDevice; ++q)
    for (int f = 0; f < dtp::card::kCardFormatCount; ++f)
      QTest::newRow(qPrintable(QStringLiteral("quality %1, format %2").arg(q).arg(f))) << q << f;
}

// Every row of "Druckqualität" prints both sheets of every format: one page with the card on
// it, no error. "maximal" renders at the printer's resolution; at the 1200 dpi of Qt's PDF
// printer a turned A4 page is a 139-Mpixel picture, beyond what one bitmap may hold.
void PrintingTest::everyQualityPrintsEverySheet() {
  if (!HavePoppler()) QSKIP("pdftoppm and pdfinfo (poppler-utils) are needed");
  QFETCH(int, quality);
  QFETCH(int, formatNumber);
  const dtp::card::TCardFormatId format = dtp::card::CardFormatFromNumber(formatNumber).value();
  dtp::TdtpDocument card;
  dtp::card::BuildNewCard(card, format);
  DecorateCard(card);
  dtp::card::TCardSettings settings;
  settings.PrintQualityLevel = static_cast<dtp::TPrintQualityType>(quality);
  // Only "maximal" depends on the printer's resolution; the others render at their own and
  // are stretched onto the paper.
  const int dpi = quality == dtp::pqDevice ? 300 : 36;
  for (TSheetSide side : {ssInside, ssOutside}) {
    dtp::TdtpDocument sheet;
    dtp::card::PrepareSheetDocument(sheet);
    dtp::card::ApplyPrintSettings(sheet, settings);
    QCOMPARE(int(sheet.PrintQuality()), quality);
    if (!dtp::card::BuildSheet(card, format, side, sheet)) continue;
    const dtp::card::TSheetSize size = dtp::card::SheetSize(format, side);
    const QString pdf = m_Dir.filePath(
        QStringLiteral("q%1-f%2-%3.pdf").arg(quality).arg(formatNumber).arg(int(side)));
    {
      QPrinter qprinter(QPrinter::HighResolution);
      kartolino::SetUpPdfPrinter(qprinter, pdf, size.Width, size.Height, dpi);
      kartolino::QtPrinter printer(qprinter);
      try {
        sheet.PrintAll(printer);
      } catch (const std::exception& e) {
        QFAIL(e.what());
      }
      QCOMPARE(printer.SheetCount(), 1);
    }
    QCOMPARE(ReadPdfInfo(pdf).Pages, 1);
    // Each card page has its own colour and a dark marker: a blank or half-printed sheet
    // lacks them.
    const QImage printed = Rasterize(pdf, pdf.chopped(4), 18);
    QVERIFY(!printed.isNull());
    int dark = 0, coloured = 0;
    for (int y = 0; y < printed.height(); ++y)
      for (int x = 0; x < printed.width(); ++x) {
        const QRgb p = printed.pixel(x, y);
        dark += qGray(p) < 64;
        coloured += p != qRgb(255, 255, 255);
      }
    const int copies = int(dtp::card::SheetPlacements(format, side).size());
    QVERIFY2(dark >= copies, qPrintable(QStringLiteral("%1 dark pixels").arg(dark)));
    QVERIFY2(coloured > printed.width() * printed.height() / 2,
             qPrintable(QStringLiteral("%1 of %2 pixels coloured")
                            .arg(coloured)
                            .arg(printed.width() * printed.height())));
    QFile::remove(pdf);
  }
}

// Printed into files, the two sheets go into two files named after the card, beside it; the
// second never overwrites the first.
void PrintingTest::sheetsPrintIntoFilesOfTheirOwn() {
  if (!HavePoppler()) QSKIP("pdftoppm and pdfinfo (poppler-utils) are needed");
  constexpr auto kFormat = A5FoldedToA6Landscape;
  dtp::TdtpDocument card;
  dtp::card::BuildNewCard(card, kFormat);
  DecorateCard(card);
  const QString folder = m_Dir.filePath(QStringLiteral("karten"));
  QVERIFY(QDir().mkpath(folder));
  PrintPreviewDialog dialog;
  dialog.Prepare(card, kFormat, DeviceQuality(), folder + QStringLiteral("/Geburtstag.wqx"));
  // As left by an earlier job: printing into a file, under that job's name.
  kartolino::SetUpPdfPrinter(dialog.Printer(), m_Dir.filePath(QStringLiteral("alt.pdf")), 148, 210,
                             kDpi);
  QStringList offered;
  for (TSheetSide side : {ssInside, ssOutside}) {
    kartolino::test::WhenModal<QDialog>([&](QDialog* d) {
      offered << dialog.Printer().outputFileName();
      d->accept();
    });
    QVERIFY(dialog.PrintSheet(side));
  }
  const QStringList expected{folder + QStringLiteral("/Geburtstag-innen.pdf"),
                             folder + QStringLiteral("/Geburtstag-aussen.pdf")};
  QCOMPARE(offered, expected);
  QVERIFY(!QFile::exists(m_Dir.filePath(QStringLiteral("alt.pdf"))));
  QCOMPARE(ReadPdfInfo(expected[0]).Title, PrintPreviewDialog::JobTitle(ssInside));
  QCOMPARE(ReadPdfInfo(expected[1]).Title, PrintPreviewDialog::JobTitle(ssOutside));

  // A card without a file: "Unbenannt-…" in the home folder (only offered here).
  PrintPreviewDialog unnamed;
  unnamed.Prepare(card, kFormat, DeviceQuality());
  kartolino::SetUpPdfPrinter(unnamed.Printer(), m_Dir.filePath(QStringLiteral("alt.pdf")), 148, 210,
                             kDpi);
  QString offeredUnnamed;
  kartolino::test::WhenModal<QDialog>([&](QDialog* d) {
    offeredUnnamed = unnamed.Printer().outputFileName();
    d->reject();
  });
  QVERIFY(!unnamed.PrintSheet(ssOutside));
  QCOMPARE(offeredUnnamed, QDir::homePath() + QStringLiteral("/Unbenannt-aussen.pdf"));
}

void PrintingTest::sheetsPrintedToPdfMatchTheCliRendering_data() {
  QTest::addColumn<int>("formatNumber");
  for (int f = 0; f < dtp::card::kCardFormatCount; ++f)
    QTest::newRow(qPrintable(QStringLiteral("format %1").arg(f))) << f;
}

void PrintingTest::sheetsPrintedToPdfMatchTheCliRendering() {
  if (!HavePoppler()) QSKIP("pdftoppm and pdfinfo (poppler-utils) are needed");
  QFETCH(int, formatNumber);
  const dtp::card::TCardFormatId format = dtp::card::CardFormatFromNumber(formatNumber).value();
  dtp::TdtpDocument card;
  dtp::card::BuildNewCard(card, format);
  DecorateCard(card);
  const QString base = m_Dir.filePath(QStringLiteral("f%1").arg(formatNumber));
  const std::string cardFile = (base + QStringLiteral(".wqx")).toStdString();
  card.SaveToFile(cardFile);

  // Printed at the device's resolution, the sheet is rendered at the scale that fits it
  // onto the whole pixels of the paper; the command renders at that same scale.
  const dtp::card::TSheetSize insideSize = dtp::card::SheetSize(format, ssInside);
  QPrinter probe(QPrinter::HighResolution);
  kartolino::SetUpPdfPrinter(probe, base + "-probe.pdf", insideSize.Width, insideSize.Height, kDpi);
  const dtp::TPoint paper = kartolino::QtPrinter(probe).PhysicalSize();
  const double dpm =
      std::min(paper.X / double(insideSize.Width), paper.Y / double(insideSize.Height));
  QVERIFY(std::abs(dpm * 25.4 - kDpi) < 0.5);
  std::ostringstream out, err;
  const int rc = dtp::cli::Run({"sheets", cardFile, "--format", std::to_string(formatNumber),
                                "--dpi", QString::number(dpm * 25.4, 'g', 17).toStdString(), "-o",
                                (base + "-cli").toStdString()},
                               out, err);
  QVERIFY2(rc == dtp::cli::kExitOk, err.str().c_str());

  for (TSheetSide side : {ssInside, ssOutside}) {
    const QString word = side == ssInside ? QStringLiteral("inside") : QStringLiteral("outside");
    dtp::TdtpDocument sheet;
    dtp::card::PrepareSheetDocument(sheet);
    dtp::card::ApplyPrintSettings(sheet, DeviceQuality());
    const bool content = dtp::card::BuildSheet(card, format, side, sheet);
    const QString cliPng = base + "-cli-" + word + ".png";
    QCOMPARE(content, QFile::exists(cliPng));
    if (!content) continue;

    const dtp::card::TSheetSize size = dtp::card::SheetSize(format, side);
    const QString pdf = base + "-" + word + ".pdf";
    QPrinter qprinter(QPrinter::HighResolution);
    kartolino::SetUpPdfPrinter(qprinter, pdf, size.Width, size.Height, kDpi);
    kartolino::QtPrinter printer(qprinter);
    sheet.PrintAll(printer);
    QCOMPARE(printer.SheetCount(), 1);
    {
      // The bands go in losslessly: JPEG would blur letters and lines.
      QFile file(pdf);
      QVERIFY(file.open(QIODevice::ReadOnly));
      QVERIFY(!file.readAll().contains("/DCTDecode"));
    }

    const TPdfInfo info = ReadPdfInfo(pdf);
    QCOMPARE(info.Pages, 1);
    // Standard paper sizes are stored in whole points.
    QVERIFY2(std::abs(info.WidthPt - MmToPt(size.Width)) < 1 &&
                 std::abs(info.HeightPt - MmToPt(size.Height)) < 1,
             qPrintable(QStringLiteral("%1 x %2 pt").arg(info.WidthPt).arg(info.HeightPt)));

    const QImage printed = Rasterize(pdf, base + "-pdf-" + word, kDpi);
    const QImage expected = QImage(cliPng).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!printed.isNull() && !expected.isNull());
    QVERIFY(std::abs(printed.width() - expected.width()) <= 1 &&
            std::abs(printed.height() - expected.height()) <= 1);
    const TComparison c = Compare(printed, expected);
    qInfo("format %d %s: %dx%d px, %d pixels beyond %d (%d unexplained), largest channel "
          "difference %d",
          formatNumber, qPrintable(word), printed.width(), printed.height(), c.Differing,
          kChannelTolerance, c.Unexplained, c.MaxChannel);
    QVERIFY2(c.Differing <= kMaxDifferingShare * double(c.Pixels),
             qPrintable(QStringLiteral("%1 of %2 pixels differ").arg(c.Differing).arg(c.Pixels)));
    QVERIFY2(c.Unexplained <= kMaxUnexplainedShare * double(c.Pixels),
             qPrintable(QStringLiteral("%1 of %2 pixels differ beyond their neighbourhood")
                            .arg(c.Unexplained)
                            .arg(c.Pixels)));
  }
}

// With margins the painter's origin is the printable area's corner; the sheet must still
// cover the paper from its edge, as without margins.
void PrintingTest::printerOffsetPutsTheSheetOnThePaper() {
  if (!HavePoppler()) QSKIP("pdftoppm and pdfinfo (poppler-utils) are needed");
  dtp::TdtpDocument card;
  dtp::card::BuildNewCard(card, Postcard);
  DecorateCard(card);
  dtp::TdtpDocument sheet;
  dtp::card::PrepareSheetDocument(sheet);
  dtp::card::ApplyPrintSettings(sheet, DeviceQuality());
  QVERIFY(dtp::card::BuildSheet(card, Postcard, ssInside, sheet));
  QImage pictures[2];
  for (int margins = 0; margins < 2; ++margins) {
    const QString pdf = m_Dir.filePath(QStringLiteral("offset-%1.pdf").arg(margins));
    QPrinter qprinter(QPrinter::HighResolution);
    kartolino::SetUpPdfPrinter(qprinter, pdf, 105, 148, kDpi);
    if (margins) {
      qprinter.setFullPage(false);
      QVERIFY(qprinter.setPageMargins(QMarginsF(10, 12, 8, 6), QPageLayout::Millimeter));
    }
    kartolino::QtPrinter printer(qprinter);
    const dtp::TPoint offset = printer.PhysicalOffset();
    QCOMPARE(offset.X, margins ? qRound(10 / 25.4 * kDpi) : 0);
    QCOMPARE(offset.Y, margins ? qRound(12 / 25.4 * kDpi) : 0);
    sheet.PrintAll(printer);
    pictures[margins] =
        Rasterize(pdf, m_Dir.filePath(QStringLiteral("offset-%1").arg(margins)), kDpi);
    QVERIFY(!pictures[margins].isNull());
  }
  const TComparison c = Compare(pictures[1], pictures[0]);
  QVERIFY2(c.Unexplained == 0, qPrintable(QString::number(c.Unexplained)));
}

// Every page of a document is a sheet of its own, the first begun with the job.
void PrintingTest::everyPageStartsASheet() {
  if (!HavePoppler()) QSKIP("pdftoppm and pdfinfo (poppler-utils) are needed");
  dtp::TdtpDocument doc;
  dtp::card::BuildNewCard(doc, A4TwiceFoldedPortrait); // four pages of 99 × 210 mm
  DecorateCard(doc);
  dtp::card::ApplyPrintSettings(doc, DeviceQuality());
  const QString pdf = m_Dir.filePath(QStringLiteral("pages.pdf"));
  QPrinter qprinter(QPrinter::HighResolution);
  kartolino::SetUpPdfPrinter(qprinter, pdf, 105, 148, 36);
  kartolino::QtPrinter printer(qprinter);
  printer.SetTitle("Vier Seiten");
  doc.PrintAll(printer);
  QCOMPARE(printer.SheetCount(), 4);
  const TPdfInfo info = ReadPdfInfo(pdf);
  QCOMPARE(info.Pages, 4);
  QCOMPARE(info.Title, QStringLiteral("Vier Seiten"));
}

// A job that cannot start is an error, not an empty success; the dialog is usable again.
void PrintingTest::unwritableFileRaises() {
  dtp::TdtpDocument card;
  dtp::card::BuildNewCard(card, Postcard);
  dtp::TdtpDocument sheet;
  dtp::card::PrepareSheetDocument(sheet);
  QVERIFY(dtp::card::BuildSheet(card, Postcard, ssInside, sheet));
  QPrinter qprinter(QPrinter::HighResolution);
  kartolino::SetUpPdfPrinter(qprinter, m_Dir.filePath(QStringLiteral("missing/folder/x.pdf")), 105,
                             148, kDpi);
  kartolino::QtPrinter printer(qprinter);
  QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
  QVERIFY_THROWS_EXCEPTION(dtp::EDtpError, sheet.PrintAll(printer));
  QCOMPARE(printer.SheetCount(), 0);
  // The document is free for the next job.
  QVERIFY(!sheet.IsPrinting());
}

void PrintingTest::dialogCaptionsAndHints() {
  PrintPreviewDialog dialog;
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Drucken"));
  const struct {
    QPushButton* Button;
    const char* Text;
    const char* Hint;
  } buttons[] = {
      {Child<QPushButton>(&dialog, "refreshButton"), "Aktualisieren",
       "Druckvorschau aktualisieren"},
      {Child<QPushButton>(&dialog, "setupButton"), "Einstellungen", "Druckereinstellungen"},
      {dialog.PrintButton(ssInside), "Innenseite", "Innenseite drucken"},
      {dialog.PrintButton(ssOutside), "Außenseite", "Außenseite drucken"}};
  for (const auto& b : buttons) {
    QCOMPARE(b.Button->text(), QString::fromUtf8(b.Text));
    QCOMPARE(b.Button->toolTip(), QString::fromUtf8(b.Hint));
  }
  QCOMPARE(dialog.SheetView(ssInside)->toolTip(), QStringLiteral("Innenseite"));
  QCOMPARE(dialog.SheetView(ssOutside)->toolTip(), QStringLiteral("Außenseite"));
  QCOMPARE(dialog.findChild<kartolino::DocumentView*>(QStringLiteral("dtpPrintPreview")),
           dialog.SheetView(ssInside));
  QCOMPARE(dialog.findChild<kartolino::DocumentView*>(QStringLiteral("dtpDocument1")),
           dialog.SheetView(ssOutside));
  QCOMPARE(Child<QProgressBar>(&dialog, "progressBar")->minimum(), 0);
  QCOMPARE(Child<QProgressBar>(&dialog, "progressBar")->maximum(), 100);

  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  // The two sheets are of one size and get panes of one size, sharing what the dialog gains.
  const int inside = dialog.SheetView(ssInside)->width();
  QVERIFY2(std::abs(dialog.SheetView(ssOutside)->width() - inside) <= 1,
           qPrintable(
               QStringLiteral("%1 and %2").arg(inside).arg(dialog.SheetView(ssOutside)->width())));
  dialog.resize(dialog.width() + 100, dialog.height());
  for (TSheetSide side : {ssInside, ssOutside})
    QTRY_VERIFY(std::abs(dialog.SheetView(side)->width() - (inside + 50)) <= 1);
  for (TSheetSide side : {ssInside, ssOutside}) {
    QCOMPARE(dialog.Sheet(side).Mode(), dtp::vmBrowse);
    QCOMPARE(dialog.Sheet(side).PageCount(), 1);
  }
}

void PrintingTest::sheetCaptionsNameTheCardPages_data() {
  QTest::addColumn<int>("format");
  QTest::addColumn<QString>("renamedFront"); // the front page's own name, if it has one
  QTest::addColumn<QString>("inside");
  QTest::addColumn<QString>("outside");
  QTest::newRow("two cards on A4") << 0 << QString() << QStringLiteral("Innenseite: Innenseite")
                                   << QStringLiteral("Außenseite: Rückseite · Vorderseite");
  QTest::newRow("one card on A4, front above")
      << 2 << QString() << QStringLiteral("Innenseite: Innenseite")
      << QStringLiteral("Außenseite: Vorderseite · Rückseite");
  QTest::newRow("folded twice") << 4 << QString() << QStringLiteral("Innenseite: Innenseite")
                                << QStringLiteral(
                                       "Außenseite: Vorderseite · Rückseite · Klappseite");
  QTest::newRow("a page of the card's own name")
      << 7 << QStringLiteral("Titelbild") << QStringLiteral("Innenseite: Innenseite")
      << QStringLiteral("Außenseite: Titelbild · Rückseite");
  QTest::newRow("post card") << 8 << QString() << QStringLiteral("Innenseite: Vorderseite")
                             << QStringLiteral("Außenseite: leer");
}

// Above each sheet: which side of the paper it is and the card's pages on it, in the
// order they lie (top to bottom, left to right). Both sheets show at one scale.
void PrintingTest::sheetCaptionsNameTheCardPages() {
  QFETCH(int, format);
  QFETCH(QString, renamedFront);
  QFETCH(QString, inside);
  QFETCH(QString, outside);
  const auto id = *dtp::card::CardFormatFromNumber(format);
  dtp::TdtpDocument card;
  dtp::card::BuildNewCard(card, id);
  if (!renamedFront.isEmpty()) card.Pages(0)->SetName(renamedFront.toStdString());
  PrintPreviewDialog dialog;
  dialog.Prepare(card, id, DeviceQuality());
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  const auto caption = [&dialog](const char* name) {
    auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
    return label && label->isVisible() ? label->text() : QString();
  };
  QCOMPARE(caption("insideCaption"), inside);
  QCOMPARE(caption("outsideCaption"), outside);
  if (id != Postcard)
    QCOMPARE(dialog.Sheet(ssInside).ScreenDpm(), dialog.Sheet(ssOutside).ScreenDpm());
}

// "Drucker einrichten …" learns how a printer feeds the paper: a file has no feed.
void PrintingTest::printerAssistantOnlyForAPrinter() {
  dtp::TdtpDocument card;
  dtp::card::BuildNewCard(card, A4FoldedToA6Portrait);
  PrintPreviewDialog dialog;
  dialog.Printer().setOutputFormat(QPrinter::PdfFormat);
  dialog.Prepare(card, A4FoldedToA6Portrait, DeviceQuality());
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  auto* assistant = dialog.findChild<QPushButton*>(QStringLiteral("printerAssistantButton"));
  QVERIFY(assistant);
  QVERIFY(!assistant->isVisible());
  // Rebuilding the sheets leaves it hidden.
  QTest::mouseClick(Child<QPushButton>(&dialog, "refreshButton"), Qt::LeftButton);
  QVERIFY(!assistant->isVisible());
}

// Each view shows its whole sheet once the dialog is on screen, and again after a resize.
void PrintingTest::sheetsFitTheirViews() {
  dtp::TdtpDocument card;
  dtp::card::BuildNewCard(card, A4FoldedToA6Landscape);
  DecorateCard(card);
  PrintPreviewDialog dialog;
  dialog.Prepare(card, A4FoldedToA6Landscape, DeviceQuality());
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  for (const QSize size : {QSize(900, 640), QSize(700, 900)}) {
    dialog.resize(size);
    QApplication::processEvents();
    for (TSheetSide side : {ssInside, ssOutside}) {
      const dtp::TdtpDocument& sheet = dialog.Sheet(side);
      const QSize client = dialog.SheetView(side)->viewport()->size();
      const dtp::TdtpPage& page = *sheet.Pages(0);
      QVERIFY(sheet.ScreenDpm() * page.DocWidth() <= client.width());
      QVERIFY(sheet.ScreenDpm() * page.DocHeight() <= client.height());
      // Fitting, not merely small.
      QVERIFY(sheet.ScreenDpm() * page.DocWidth() > 0.8 * client.width() - 23 ||
              sheet.ScreenDpm() * page.DocHeight() > 0.8 * client.height() - 23);
    }
  }
  if (!m_Dir.autoRemove()) dialog.grab().save(m_Dir.filePath(QStringLiteral("dialog.png")));
}

// Which copies stand on each sheet, and which print buttons a format leaves usable. A card
// whose pages do not fit the format (its companion file lost) gets copies of the pages it
// has only.
void PrintingTest::formatsShapeTheTwoSheets() {
  const struct {
    dtp::card::TCardFormatId Format, CardFormat;
    float InsideW, InsideH;
    int InsideCopies, OutsideCopies;
    QPageSize::PageSizeId Paper; // the paper the printer starts on: the sheet's size
  } cases[] = {
      {A4FoldedToA6Portrait, A4FoldedToA6Portrait, 210, 297, 2, 4, QPageSize::A4},
      {A4FoldedToA6Landscape, A4FoldedToA6Landscape, 210, 297, 2, 4, QPageSize::A4},
      {A4TwiceFoldedLandscape, A4TwiceFoldedLandscape, 210, 297, 1, 3, QPageSize::A4},
      {A5FoldedToA6Portrait, A5FoldedToA6Portrait, 148, 210, 1, 2, QPageSize::A5},
      {Postcard, Postcard, 105, 148, 1, 0, QPageSize::A6},
      {A4FoldedToA6Portrait, A4TwiceFoldedPortrait, 210, 297, 2, 4, QPageSize::A4},
      {A4FoldedToA6Portrait, Postcard, 210, 297, 0, 2, QPageSize::A4},
      {A4TwiceFoldedPortrait, Postcard, 210, 297, 0, 1, QPageSize::A4},
  };
  for (const auto& c : cases) {
    dtp::TdtpDocument card;
    dtp::card::BuildNewCard(card, c.CardFormat);
    DecorateCard(card);
    PrintPreviewDialog dialog;
    dialog.Prepare(card, c.Format, DeviceQuality());
    const QByteArray what = "format " + QByteArray::number(dtp::card::CardFormatNumber(c.Format)) +
                            ", card of format " +
                            QByteArray::number(dtp::card::CardFormatNumber(c.CardFormat));
    dtp::TdtpPage& inside = *dialog.Sheet(ssInside).Pages(0);
    dtp::TdtpPage& outside = *dialog.Sheet(ssOutside).Pages(0);
    QVERIFY2(inside.Visible() && dialog.PrintButton(ssInside)->isEnabled(), what);
    QCOMPARE(dialog.Printer().pageLayout().pageSize().id(), c.Paper);
    QCOMPARE(inside.DocWidth(), c.InsideW);
    QCOMPARE(inside.DocHeight(), c.InsideH);
    QCOMPARE(inside.ShapeCount(), c.InsideCopies);
    QCOMPARE(outside.ShapeCount(), c.OutsideCopies);
    const bool hasOutside = c.Format != Postcard;
    QCOMPARE(outside.Visible(), hasOutside);
    QCOMPARE(dialog.PrintButton(ssOutside)->isEnabled(), hasOutside);
    const auto& places = dtp::card::SheetPlacements(c.Format, ssInside);
    for (int i = 0; i < inside.ShapeCount(); ++i) {
      const dtp::TdtpShape& copy = *inside.Shapes(i);
      QCOMPARE(copy.DocAngle(), places[size_t(i)].Angle);
      QCOMPARE(copy.DocLeft(), places[size_t(i)].X);
      QCOMPARE(copy.DocTop(), places[size_t(i)].Y);
    }
    // A rebuild replaces the copies instead of adding to them, and leaves the card alone.
    const int cardShapes = card.Pages(0)->ShapeCount();
    QTest::mouseClick(Child<QPushButton>(&dialog, "refreshButton"), Qt::LeftButton);
    QCOMPARE(inside.ShapeCount(), c.InsideCopies);
    QCOMPARE(outside.ShapeCount(), c.OutsideCopies);
    QCOMPARE(card.Pages(0)->ShapeCount(), cardShapes);
  }
}

// The paper the user chose in the printer's dialog stays while the format does; another
// format starts again on its own sheet's paper.
void PrintingTest::paperFollowsTheFormatUntilChosen() {
  dtp::TdtpDocument card;
  dtp::card::BuildNewCard(card, Postcard);
  PrintPreviewDialog dialog;
  dialog.Prepare(card, Postcard, DeviceQuality());
  QCOMPARE(dialog.Printer().pageLayout().pageSize().id(), QPageSize::A6);
  dialog.Printer().setPageSize(QPageSize(QPageSize::A4));
  dialog.Prepare(card, Postcard, DeviceQuality());
  QCOMPARE(dialog.Printer().pageLayout().pageSize().id(), QPageSize::A4);
  dialog.Prepare(card, A5FoldedToA6Portrait, DeviceQuality());
  QCOMPARE(dialog.Printer().pageLayout().pageSize().id(), QPageSize::A5);
}

void PrintingTest::printSettingsReachBothSheets() {
  dtp::TdtpDocument card;
  dtp::card::BuildNewCard(card, A4FoldedToA5Landscape);
  PrintPreviewDialog dialog;
  dtp::card::TCardSettings s;
  s.PrintFilter = 0;
  s.PrintQualityLevel = dtp::pqMedium;
  dialog.Prepare(card, A4FoldedToA5Landscape, s);
  for (TSheetSide side : {ssInside, ssOutside}) {
    QCOMPARE(dialog.Sheet(side).Quality(), dtp::sfNearest);
    QCOMPARE(dialog.Sheet(side).PrintQuality(), dtp::pqMedium);
  }
  // Values naming no filter or quality leave the sheets as they are.
  s.PrintFilter = 7;
  s.PrintQualityLevel = static_cast<dtp::TPrintQualityType>(4);
  dialog.Prepare(card, A4FoldedToA5Landscape, s);
  QCOMPARE(dialog.Sheet(ssInside).Quality(), dtp::sfNearest);
  QCOMPARE(dialog.Sheet(ssOutside).PrintQuality(), dtp::pqMedium);
}

void PrintingTest::closingEmptiesBothSheets() {
  dtp::TdtpDocument card;
  dtp::card::BuildNewCard(card, A4FoldedToA6Portrait);
  DecorateCard(card);
  PrintPreviewDialog dialog;
  dialog.Prepare(card, A4FoldedToA6Portrait, DeviceQuality());
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QCOMPARE(dialog.Sheet(ssOutside).Pages(0)->ShapeCount(), 4);
  dialog.close();
  QCOMPARE(dialog.Sheet(ssInside).Pages(0)->ShapeCount(), 0);
  QCOMPARE(dialog.Sheet(ssOutside).Pages(0)->ShapeCount(), 0);
  // The card keeps its pages' shapes.
  QCOMPARE(card.Pages(1)->ShapeCount(), 2);
}

void PrintingTest::printDialogPrintsToPdf_data() {
  QTest::addColumn<int>("sideValue");
  QTest::newRow("inside") << int(ssInside);
  QTest::newRow("outside") << int(ssOutside);
}

// The real print dialog, left at "print to file", accepted by its print button. The job
// carries the side's title, the progress bar ends at 100 (and only then), and while the
// job runs the dialog can neither be closed nor rebuild its sheets.
void PrintingTest::printDialogPrintsToPdf() {
  if (!HavePoppler()) QSKIP("pdftoppm and pdfinfo (poppler-utils) are needed");
  QFETCH(int, sideValue);
  const auto side = TSheetSide(sideValue);
  constexpr auto kFormat = A5FoldedToA6Landscape; // an A5 sheet on both sides
  dtp::TdtpDocument card;
  dtp::card::BuildNewCard(card, kFormat);
  DecorateCard(card);
  PrintPreviewDialog dialog;
  const QString cardFile = m_Dir.filePath(QStringLiteral("dialog-%1.wqx").arg(sideValue));
  dialog.Prepare(card, kFormat, DeviceQuality(), cardFile);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  // The sheet goes into the card's own file for it, whatever the printer held before.
  const QString pdf =
      QString::fromStdString(dtp::card::SheetFileName(cardFile.toStdString(), side, std::string()));
  kartolino::SetUpPdfPrinter(dialog.Printer(), m_Dir.filePath(QStringLiteral("before.pdf")), 148,
                             210, kDpi);

  bool sawPrintDialog = false, clickedPrint = false;
  kartolino::test::WhenModal<QDialog>([&](QDialog* d) {
    sawPrintDialog = qobject_cast<QPrintDialog*>(d) != nullptr;
    for (QPushButton* b : d->findChildren<QPushButton*>())
      if (b->text().remove('&') == QLatin1String("Print")) {
        clickedPrint = true;
        b->click();
        return;
      }
    d->accept();
  });
  QProgressBar* progress = Child<QProgressBar>(&dialog, "progressBar");
  QPushButton* refresh = Child<QPushButton>(&dialog, "refreshButton");
  progress->setValue(50); // so that the job's first value shows as a change
  QList<int> values;
  bool lockedWhilePrinting = true;
  connect(progress, &QProgressBar::valueChanged, &dialog, [&](int v) {
    values << v;
    if (v == 100) return;
    lockedWhilePrinting = lockedWhilePrinting && dialog.IsPrinting() && !refresh->isEnabled() &&
                          !dialog.PrintButton(side)->isEnabled();
    dialog.reject(); // refused until the job is done
    lockedWhilePrinting = lockedWhilePrinting && dialog.isVisible();
  });
  QVERIFY(dialog.PrintSheet(side));
  QVERIFY(sawPrintDialog);
  QVERIFY(clickedPrint);
  QVERIFY(!values.isEmpty());
  QVERIFY(lockedWhilePrinting);
  // The bar rises with the job to 100 (once), then is emptied for the next one.
  QCOMPARE(values.count(100), 1);
  QCOMPARE(values.last(), 0);
  QCOMPARE(values.value(values.size() - 2), 100);
  for (int i = 1; i + 1 < values.size(); ++i) QVERIFY(values[i] >= values[i - 1]);
  QCOMPARE(progress->value(), 0);
  QVERIFY(!dialog.IsPrinting());
  QVERIFY(dialog.PrintButton(ssInside)->isEnabled());
  QVERIFY(dialog.PrintButton(ssOutside)->isEnabled());
  QVERIFY(refresh->isEnabled());
  QCOMPARE(dialog.Printer().resolution(), kDpi);

  const TPdfInfo info = ReadPdfInfo(pdf);
  QCOMPARE(info.Pages, 1);
  QCOMPARE(info.Title, PrintPreviewDialog::JobTitle(side));
  QVERIFY(std::abs(info.WidthPt - MmToPt(148)) < 1 && std::abs(info.HeightPt - MmToPt(210)) < 1);
  // The side asked for is on the paper, not the other one.
  const QImage printed =
      Rasterize(pdf, m_Dir.filePath(QStringLiteral("dialog-%1").arg(sideValue)), kDpi);
  QVERIFY(!printed.isNull());
  const dtp::TPoint paper = kartolino::QtPrinter(dialog.Printer()).PhysicalSize();
  const float dpm = float(std::min(paper.X / 148.0, paper.Y / 210.0));
  for (TSheetSide other : {ssInside, ssOutside}) {
    dtp::TdtpDocument sheet;
    dtp::card::PrepareSheetDocument(sheet);
    QVERIFY(dtp::card::BuildSheet(card, kFormat, other, sheet));
    dtp::TBitmap32 rendered;
    dtp::cli::RenderPageAsPrinted(*sheet.Pages(0), dpm, rendered);
    const QImage expected(reinterpret_cast<const uchar*>(rendered.Bits()), rendered.Width(),
                          rendered.Height(), rendered.Width() * 4, QImage::Format_RGB32);
    const TComparison c = Compare(printed, expected);
    if (other == side)
      QVERIFY2(c.Unexplained <= kMaxUnexplainedShare * double(c.Pixels),
               qPrintable(QString::number(c.Unexplained)));
    else
      QVERIFY(c.Unexplained > kMaxUnexplainedShare * double(c.Pixels));
  }
}

// "Einstellungen" opens the system's page set-up dialog on the dialog's printer.
void PrintingTest::printerSetupDialogOpens() {
  PrintPreviewDialog dialog;
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  const QPageLayout before = dialog.Printer().pageLayout();
  bool opened = false;
  kartolino::test::WhenModal<QDialog>([&opened](QDialog* d) {
    opened = qobject_cast<QPageSetupDialog*>(d) != nullptr;
    d->reject();
  });
  QTest::mouseClick(Child<QPushButton>(&dialog, "setupButton"), Qt::LeftButton);
  QVERIFY(opened);
  QVERIFY(dialog.Printer().pageLayout().isEquivalentTo(before));
}

void PrintingTest::cancellingThePrintDialogPrintsNothing() {
  dtp::TdtpDocument card;
  dtp::card::BuildNewCard(card, Postcard);
  DecorateCard(card);
  PrintPreviewDialog dialog;
  const QString cardFile = m_Dir.filePath(QStringLiteral("cancelled.wqx"));
  dialog.Prepare(card, Postcard, DeviceQuality(), cardFile);
  const QString pdf = QString::fromStdString(
      dtp::card::SheetFileName(cardFile.toStdString(), ssInside, std::string()));
  kartolino::SetUpPdfPrinter(dialog.Printer(), pdf, 105, 148, kDpi);
  kartolino::test::WhenModal<QDialog>([](QDialog* d) { d->reject(); });
  QVERIFY(!dialog.PrintSheet(ssInside));
  QVERIFY(!QFile::exists(pdf));
  QCOMPARE(Child<QProgressBar>(&dialog, "progressBar")->value(), 0);
  // Format 8 has no outside sheet: asking to print it opens no dialog.
  QVERIFY(!dialog.PrintSheet(ssOutside));
  QVERIFY(!QFile::exists(pdf));
}

// The sheets report each band as the share of the job done (0 … 1) and the job's end as 100;
// the bar shows the share in percent.
// "Abbrechen" beside the progress bar, clicked while the sheet prints into a file: the job
// stops, the half-written file goes, the status line says so, and the dialog is unlocked.
// The button is there only while a job runs.
void PrintingTest::stopButtonWithdrawsTheJob() {
  constexpr auto kFormat = A5FoldedToA6Landscape;
  dtp::TdtpDocument card;
  dtp::card::BuildNewCard(card, kFormat);
  DecorateCard(card);
  PrintPreviewDialog dialog;
  const QString cardFile = m_Dir.filePath(QStringLiteral("abgebrochen.wqx"));
  dialog.Prepare(card, kFormat, DeviceQuality(), cardFile);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  const QString pdf = QString::fromStdString(
      dtp::card::SheetFileName(cardFile.toStdString(), ssInside, std::string()));
  QFile::remove(pdf);
  // At 300 dpi the sheet prints in several bands, each reporting its progress.
  kartolino::SetUpPdfPrinter(dialog.Printer(), pdf, 148, 210, 300);
  QPushButton* stop = Child<QPushButton>(&dialog, "stopPrintButton");
  QVERIFY(!stop->isVisible());
  kartolino::test::WhenModal<QPrintDialog>([](QPrintDialog* d) { d->accept(); });
  bool shownWhilePrinting = false;
  connect(Child<QProgressBar>(&dialog, "progressBar"), &QProgressBar::valueChanged, &dialog,
          [&](int v) {
            if (v == 0 || v == 100 || !dialog.IsPrinting() || !stop->isEnabled()) return;
            shownWhilePrinting = stop->isVisible();
            QTest::mouseClick(stop, Qt::LeftButton);
          });
  QTest::mouseClick(dialog.PrintButton(ssInside), Qt::LeftButton);
  QVERIFY(shownWhilePrinting);
  QVERIFY(!dialog.IsPrinting());
  QVERIFY(!stop->isVisible());
  QVERIFY(!QFile::exists(pdf));
  QCOMPARE(Child<QStatusBar>(&dialog, "previewStatusBar")->currentMessage(),
           QStringLiteral("Der Druck wurde abgebrochen."));
  QVERIFY(dialog.PrintButton(ssInside)->isEnabled());
  QVERIFY(Child<QPushButton>(&dialog, "refreshButton")->isEnabled());
}

void PrintingTest::progressBarShowsTheShareDone_data() {
  QTest::addColumn<int>("count");
  QTest::addColumn<int>("total");
  QTest::addColumn<float>("percent");
  QTest::addColumn<int>("bar");
  QTest::newRow("start") << 0 << 2 << 0.0f << 0;
  QTest::newRow("first band of page 1 of 2") << 1 << 2 << 0.25f << 25;
  QTest::newRow("page 1 of 2 done") << 1 << 2 << 0.5f << 50;
  QTest::newRow("last band") << 2 << 2 << 1.0f << 100;
  QTest::newRow("job ended") << 2 << 2 << 100.0f << 100;
}

void PrintingTest::progressBarShowsTheShareDone() {
  QFETCH(int, count);
  QFETCH(int, total);
  QFETCH(float, percent);
  QFETCH(int, bar);
  PrintPreviewDialog dialog;
  for (TSheetSide side : {ssInside, ssOutside}) {
    Child<QProgressBar>(&dialog, "progressBar")->setValue(0);
    dtp::TdtpDocument& sheet = dialog.Sheet(side);
    sheet.OnProgress(&sheet, dtp::ptPrint, count, total, percent);
    QCOMPARE(Child<QProgressBar>(&dialog, "progressBar")->value(), bar);
  }
}

void PrintingTest::escapeAndCloseButtonClose_data() {
  QTest::addColumn<bool>("escape");
  QTest::newRow("Esc on the sheet") << true;
  QTest::newRow("Schließen") << false;
}

// The sheet views take the keys they get; Esc still closes the dialog, as "Schließen" does.
void PrintingTest::escapeAndCloseButtonClose() {
  QFETCH(bool, escape);
  dtp::TdtpDocument card;
  dtp::card::BuildNewCard(card, A4FoldedToA6Portrait);
  DecorateCard(card);
  PrintPreviewDialog dialog;
  dialog.Prepare(card, A4FoldedToA6Portrait, DeviceQuality());
  dialog.show();
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  QCOMPARE(Child<QPushButton>(&dialog, "closeButton")->text(), QStringLiteral("Schließen"));
  dialog.SheetView(ssInside)->setFocus();
  if (escape)
    QTest::keyClick(dialog.SheetView(ssInside), Qt::Key_Escape);
  else
    QTest::mouseClick(Child<QPushButton>(&dialog, "closeButton"), Qt::LeftButton);
  QVERIFY(!dialog.isVisible());
  QCOMPARE(dialog.result(), int(QDialog::Rejected));
  QCOMPARE(dialog.Sheet(ssOutside).Pages(0)->ShapeCount(), 0);
}

QTEST_MAIN(PrintingTest)
#include "printing_test.moc"
