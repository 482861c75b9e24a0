// The printer's unprintable border in the print preview: where it falls on a sheet as the
// print puts the sheet on the paper, hatched over both sheets (and only there), and the
// warning naming the card pages whose shapes reach into it, recomputed when the printer is
// set up anew. A background running to the page's edge cannot move inward: the warning
// says it stays white there and offers the PDF for a copy shop. A PDF file cuts nothing
// and has no border. Set KARTOLINO_SHOT_DIR to keep pictures of the preview.

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/card/card_formats.h"
#include "app/card/print_sheets.h"
#include "app/ui/card_texts.h"
#include "app/ui/print/pdf_export_dialog.h"
#include "app/ui/print/print_preview_dialog.h"
#include "app/ui/print/printer_margins.h"
#include "app/ui/view/document_view.h"
#include "engine/engine_classes.h"
#include "engine/kinds/vector/box_shapes.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "pdf_support.h"
#include "ui_support.h"

using dtp::card::ssInside;
using dtp::card::ssOutside;
using kartolino::PrintPreviewDialog;
using kartolino::test::Child;

namespace {

// Two cards on each A4 sheet: every panel of both sheets lies at two of the sheet's edges.
constexpr auto kFormat = dtp::card::TCardFormatId::A4FoldedToA6Portrait;
const QRgb kHatch = qRgb(200, 30, 30);

// What a test puts on the card's pages. A half fill covers the page's left half, from its
// top edge to its bottom edge (one panel of a spread, as templates fill them).
enum TContent { None, CentredSquare, PageFill, FrameLine, Background, HalfFill, FillAndFrame };

void Put(dtp::TdtpPage& page, TContent content) {
  const float w = page.DocWidth(), h = page.DocHeight();
  if (content == Background) {
    page.SetPageColor(0x80C0FF);
    return;
  }
  if (content == FillAndFrame) {
    Put(page, PageFill);
    Put(page, FrameLine);
    return;
  }
  auto s = std::make_unique<dtp::TdtpRectangleShape>();
  switch (content) {
  case CentredSquare:
    s->SetBounds(w / 2 - 10, h / 2 - 10, 20, 20);
    s->SetFillColor(0x2040E0);
    s->SetUseOutline(false);
    break;
  case PageFill:
    s->SetBounds(0, 0, w, h);
    s->SetFillColor(0x20A040);
    s->SetUseOutline(false);
    break;
  case HalfFill:
    s->SetBounds(0, 0, w / 2, h);
    s->SetFillColor(0xC04080);
    s->SetUseOutline(false);
    break;
  case FrameLine: // a thin frame 1 mm inside the page's edge, nothing filled
    s->SetBounds(1, 1, w - 2, h - 2);
    s->SetUseFill(false);
    s->SetUseOutline(true);
    s->SetOutlineWidth(0.5f);
    s->SetOutlineColor(0x202020);
    break;
  default:
    return;
  }
  page.AddShape(std::move(s));
}

QPageLayout A4WithMargins(double marginMm) {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                     QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter);
}

// A printer that writes a PDF file, its paper with margins as a printer chosen before had.
void SetUpPrinter(QPrinter& printer, double marginMm) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageLayout(A4WithMargins(marginMm));
}

// The tests have no printer queue: the border a printer with `marginMm` all round leaves on
// A4 paper is handed to the preview's margins as the dialog hands over a printer's.
void ShowPrinterBorder(PrintPreviewDialog& dialog, dtp::TdtpDocument& card, double marginMm) {
  dialog.Margins().Update(&card, kFormat, A4WithMargins(marginMm), dialog.Printer().resolution());
}

// The hatch's own colour in a view's picture, counted inside and outside `area` (client
// pixels).
struct THatchCount {
  int Inside = 0, Outside = 0;
};
THatchCount CountHatch(const QImage& image, const QRect& area) {
  THatchCount n;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (kHatch & 0xFFFFFF))
        (area.contains(x, y) ? n.Inside : n.Outside)++;
  return n;
}

// The printable part of a sheet in the view's client pixels.
QRect PrintableOnScreen(PrintPreviewDialog& d, dtp::card::TSheetSide side) {
  const dtp::TdtpDocument& sheet = d.Sheet(side);
  const dtp::TdtpPage& page = *sheet.Pages(0);
  const QRectF r = d.Margins().Printable(side);
  const auto at = [&](double x, double y) {
    const dtp::TFloatPoint p = sheet.DocToScreen(
        {page.DocLeft() + static_cast<float>(x), page.DocTop() + static_cast<float>(y)});
    return QPointF(p.X, p.Y);
  };
  return QRectF(at(r.left(), r.top()), at(r.right(), r.bottom())).toAlignedRect();
}

void KeepShot(QWidget& w, const QString& name) {
  const QString dir = qEnvironmentVariable("KARTOLINO_SHOT_DIR");
  if (!dir.isEmpty()) w.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace

class PrinterMarginsTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;

private slots:
  void printableAreaFollowsThePrint_data();
  void printableAreaFollowsThePrint();
  void hatchedBorderOverBothSheets_data();
  void hatchedBorderOverBothSheets();
  void warningNamesThePagesInTheBorder_data();
  void warningNamesThePagesInTheBorder();
  void printerSetupRecomputesTheBorder();
  void fileHasNoBorder();
  void fileHoldsTheSheetToItsEdges();
  void backgroundsToTheEdgeStayWhite_data();
  void backgroundsToTheEdgeStayWhite();
};

void PrinterMarginsTest::printableAreaFollowsThePrint_data() {
  QTest::addColumn<bool>("landscape");
  QTest::addColumn<QMarginsF>("margins"); // mm, as the paper lies in the printer
  QTest::addColumn<QSizeF>("sheet");
  QTest::addColumn<QRectF>("printable");
  const QSizeF a4(210, 297), a5(148, 210), a6(105, 148);
  QTest::newRow("A4 sheet, no margins") << false << QMarginsF() << a4 << QRectF(0, 0, 210, 297);
  QTest::newRow("A4 sheet on A4 paper")
      << false << QMarginsF(5, 6, 7, 8) << a4 << QRectF(5, 6, 198, 283);
  // Turned a quarter counter-clockwise: the sheet's left edge lies along the paper's
  // bottom, its top along the paper's left.
  QTest::newRow("A4 sheet on A4 paper across")
      << true << QMarginsF(5, 6, 7, 8) << a4 << QRectF(8, 5, 196, 285);
  // Fitted to the paper, 297/210 times as large and centred across: the border shrinks
  // by as much on the sheet.
  QTest::newRow("A5 sheet on A4 paper")
      << false << QMarginsF(10, 10, 10, 10) << a5 << QRectF(6.83, 7.07, 134.34, 195.86);
  QTest::newRow("post card on A4 paper")
      << false << QMarginsF(3, 3, 3, 3) << a6 << QRectF(1.5, 1.25, 102, 145.5);
}

// The border as the sheet gets it from the paper, at the preview printer's resolution.
void PrinterMarginsTest::printableAreaFollowsThePrint() {
  QFETCH(bool, landscape);
  QFETCH(QMarginsF, margins);
  QFETCH(QSizeF, sheet);
  QFETCH(QRectF, printable);
  const QPageLayout layout(QPageSize(QPageSize::A4),
                           landscape ? QPageLayout::Landscape : QPageLayout::Portrait, margins,
                           QPageLayout::Millimeter);
  const QRectF r = kartolino::PrintableSheetArea(layout, 1200, sheet);
  // Qt keeps margins in whole points: up to a sixth of a millimetre off, on the paper.
  const double tolerance = 0.2;
  QVERIFY2(std::abs(r.left() - printable.left()) < tolerance &&
               std::abs(r.top() - printable.top()) < tolerance &&
               std::abs(r.right() - printable.right()) < tolerance &&
               std::abs(r.bottom() - printable.bottom()) < tolerance,
           qPrintable(QStringLiteral("%1, %2 – %3, %4")
                          .arg(r.left())
                          .arg(r.top())
                          .arg(r.right())
                          .arg(r.bottom())));
}

void PrinterMarginsTest::hatchedBorderOverBothSheets_data() {
  QTest::addColumn<double>("margin");
  QTest::newRow("12 mm all round") << 12.0;
  QTest::newRow("no margins") << 0.0;
}

// The border is hatched over each sheet, outside its printable part only; a printer
// without margins shows nothing. The sheets themselves stay as they were: the hatch is
// the view's, never the sheet document's.
void PrinterMarginsTest::hatchedBorderOverBothSheets() {
  QFETCH(double, margin);
  dtp::TdtpDocument card;
  dtp::card::BuildNewCard(card, kFormat);
  PrintPreviewDialog dialog;
  dialog.Prepare(card, kFormat, dtp::card::TCardSettings());
  ShowPrinterBorder(dialog, card, margin);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  KeepShot(dialog, QStringLiteral("preview-margins-%1mm").arg(margin));
  for (auto side : {ssInside, ssOutside}) {
    // The sheet's panels and nothing else.
    QCOMPARE(dialog.Sheet(side).Pages(0)->ShapeCount(),
             int(dtp::card::SheetPlacements(kFormat, side).size()));
    const QImage picture = dialog.SheetView(side)->viewport()->grab().toImage();
    const THatchCount n =
        CountHatch(picture, PrintableOnScreen(dialog, side).adjusted(1, 1, -1, -1));
    QCOMPARE(n.Inside, 0);
    if (margin > 0)
      QVERIFY2(n.Outside > 50, qPrintable(QString::number(n.Outside)));
    else
      QCOMPARE(n.Outside, 0);
  }
}

void PrinterMarginsTest::warningNamesThePagesInTheBorder_data() {
  QTest::addColumn<QList<int>>("contents"); // per card page, a TContent
  QTest::addColumn<double>("margin");
  QTest::addColumn<QList<int>>("named"); // the card pages the warning names
  // Format 0's pages: Vorderseite, Innenseite (both cards of the inside sheet), Rückseite.
  QTest::newRow("shapes well inside")
      << QList<int>{CentredSquare, CentredSquare, None} << 5.0 << QList<int>{};
  QTest::newRow("picture to the edge of the front")
      << QList<int>{PageFill, CentredSquare, None} << 5.0 << QList<int>{0};
  QTest::newRow("frame line on two pages")
      << QList<int>{None, FrameLine, FrameLine} << 5.0 << QList<int>{1, 2};
  QTest::newRow("frame line outside a thin border")
      << QList<int>{FrameLine, None, None} << 0.4 << QList<int>{};
  QTest::newRow("page colour only")
      << QList<int>{Background, Background, Background} << 5.0 << QList<int>{};
  QTest::newRow("printer without margins")
      << QList<int>{PageFill, PageFill, PageFill} << 0.0 << QList<int>{};
}

// The warning names every page whose shapes reach into the border, and no other; page
// backgrounds do not count.
void PrinterMarginsTest::warningNamesThePagesInTheBorder() {
  QFETCH(QList<int>, contents);
  QFETCH(double, margin);
  QFETCH(QList<int>, named);
  dtp::TdtpDocument card;
  dtp::card::BuildNewCard(card, kFormat);
  QCOMPARE(card.PageCount(), contents.size());
  for (int i = 0; i < contents.size(); ++i) Put(*card.Pages(i), TContent(contents[i]));
  PrintPreviewDialog dialog;
  dialog.Prepare(card, kFormat, dtp::card::TCardSettings());
  ShowPrinterBorder(dialog, card, margin);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QStringList expected;
  for (int i : named) expected << kartolino::CardPageName(card.Pages(i)->Name());
  QStringList found = dialog.Margins().PagesInBorder();
  found.sort();
  expected.sort();
  QCOMPARE(found, expected);
  QCOMPARE(Child<QLabel>(&dialog, "marginWarning")->isVisible(), !expected.isEmpty());
  if (expected.isEmpty()) return;
  KeepShot(dialog, QStringLiteral("preview-warning-%1").arg(QTest::currentDataTag()));
  const QString text = Child<QLabel>(&dialog, "marginWarning")->text();
  for (const QString& name : expected)
    QVERIFY2(text.contains(QStringLiteral("„%1“").arg(name)), qPrintable(text));
  QVERIFY2(text.contains(QStringLiteral("PDF")), qPrintable(text));
}

// A printer set up anew: "Aktualisieren" (as the page and print dialogs do on OK) redraws
// the border and the warning for it: here a printer with a border, then a file without.
void PrinterMarginsTest::printerSetupRecomputesTheBorder() {
  dtp::TdtpDocument card;
  dtp::card::BuildNewCard(card, kFormat);
  Put(*card.Pages(0), PageFill);
  PrintPreviewDialog dialog;
  SetUpPrinter(dialog.Printer(), 0);
  dialog.Prepare(card, kFormat, dtp::card::TCardSettings());
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QVERIFY(!Child<QLabel>(&dialog, "marginWarning")->isVisible());
  ShowPrinterBorder(dialog, card, 8);
  QTRY_VERIFY(Child<QLabel>(&dialog, "marginWarning")->isVisible());
  QCOMPARE(dialog.Margins().PagesInBorder(),
           QStringList{kartolino::CardPageName(card.Pages(0)->Name())});
  QVERIFY(std::abs(dialog.Margins().Printable(ssOutside).left() - 8) < 0.2);
  SetUpPrinter(dialog.Printer(), 8);
  QTest::mouseClick(Child<QPushButton>(&dialog, "refreshButton"), Qt::LeftButton);
  QTRY_VERIFY(!Child<QLabel>(&dialog, "marginWarning")->isVisible());
  QCOMPARE(dialog.Margins().PagesInBorder(), QStringList());
  QCOMPARE(dialog.Margins().Printable(ssOutside), QRectF(0, 0, 210, 297));
}

// Printing into a PDF file cuts nothing off, whatever margins the paper had for the printer
// chosen before: no border over the sheets, no warning, nothing to export instead.
void PrinterMarginsTest::fileHasNoBorder() {
  dtp::TdtpDocument card;
  dtp::card::BuildNewCard(card, kFormat);
  Put(*card.Pages(0), PageFill);
  Put(*card.Pages(1), FrameLine);
  PrintPreviewDialog dialog;
  SetUpPrinter(dialog.Printer(), 12);
  dialog.Prepare(card, kFormat, dtp::card::TCardSettings());
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QCOMPARE(dialog.Margins().PagesInBorder(), QStringList());
  QVERIFY(!Child<QLabel>(&dialog, "marginWarning")->isVisible());
  auto* copyShop = dialog.findChild<QPushButton*>(QStringLiteral("copyShopPdfButton"));
  QVERIFY(!copyShop || !copyShop->isVisible());
  for (auto side : {ssInside, ssOutside}) {
    const dtp::card::TSheetSize size = dtp::card::SheetSize(kFormat, side);
    QCOMPARE(dialog.Margins().Printable(side), QRectF(0, 0, size.Width, size.Height));
    const QImage picture = dialog.SheetView(side)->viewport()->grab().toImage();
    QCOMPARE(CountHatch(picture, QRect()).Outside, 0);
  }
}

// What the preview promises for a file holds: the sheet printed into it reaches the
// paper's edges, the margins the paper had notwithstanding.
void PrinterMarginsTest::fileHoldsTheSheetToItsEdges() {
  if (!kartolino::test::HavePoppler()) QSKIP("pdftoppm and pdfinfo (poppler-utils) are needed");
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  dtp::TdtpDocument card;
  dtp::card::BuildNewCard(card, kFormat);
  Put(*card.Pages(0), PageFill);
  PrintPreviewDialog dialog;
  SetUpPrinter(dialog.Printer(), 12);
  dialog.Printer().setResolution(72);
  const QString cardFile = dir.filePath(QStringLiteral("karte.wqx"));
  dialog.Prepare(card, kFormat, dtp::card::TCardSettings(), cardFile);
  kartolino::test::WhenModal<QPrintDialog>([](QPrintDialog* d) { d->accept(); });
  QVERIFY(dialog.PrintSheet(ssOutside));
  const QString pdf = QString::fromStdString(
      dtp::card::SheetFileName(cardFile.toStdString(), ssOutside, std::string()));
  const QImage printed = kartolino::test::Rasterize(pdf, dir.filePath(QStringLiteral("p")), 72);
  QVERIFY(!printed.isNull());
  const auto filled = [&printed](double xMm, double yMm) {
    const QRgb c = printed.pixel(int(xMm / 25.4 * 72), int(yMm / 25.4 * 72));
    return qGray(c) < 200;
  };
  // The fronts fill the right half of the sheet, to its top, right and bottom edges.
  for (const QPointF& at :
       {QPointF(208, 2), QPointF(208, 150), QPointF(150, 2), QPointF(150, 295), QPointF(120, 80)})
    QVERIFY2(filled(at.x(), at.y()), qPrintable(QStringLiteral("%1, %2").arg(at.x()).arg(at.y())));
  QVERIFY(!filled(50, 80)); // the backs are empty
}

void PrinterMarginsTest::backgroundsToTheEdgeStayWhite_data() {
  QTest::addColumn<QList<int>>("contents"); // per card page, a TContent
  QTest::addColumn<QList<int>>("moveInward");
  QTest::addColumn<QList<int>>("backgrounds");
  QTest::newRow("picture over the whole front")
      << QList<int>{PageFill, None, None} << QList<int>{} << QList<int>{0};
  QTest::newRow("one panel of the inside filled")
      << QList<int>{None, HalfFill, None} << QList<int>{} << QList<int>{1};
  QTest::newRow("frame line only")
      << QList<int>{None, FrameLine, None} << QList<int>{1} << QList<int>{};
  QTest::newRow("a background and a frame line over it")
      << QList<int>{FillAndFrame, None, None} << QList<int>{0} << QList<int>{0};
  QTest::newRow("background on one page, frame line on another")
      << QList<int>{None, FrameLine, PageFill} << QList<int>{1} << QList<int>{2};
}

// A shape running along the page's edge from corner to corner is the page's background,
// as templates lay them: no move brings it inside the border. The warning says such pages
// stay white at the edge on this printer and offers the PDF for a copy shop; it asks to
// move inward only what can be, and only then.
void PrinterMarginsTest::backgroundsToTheEdgeStayWhite() {
  QFETCH(QList<int>, contents);
  QFETCH(QList<int>, moveInward);
  QFETCH(QList<int>, backgrounds);
  dtp::TdtpDocument card;
  dtp::card::BuildNewCard(card, kFormat);
  for (int i = 0; i < contents.size(); ++i) Put(*card.Pages(i), TContent(contents[i]));
  PrintPreviewDialog dialog;
  dialog.Prepare(card, kFormat, dtp::card::TCardSettings());
  ShowPrinterBorder(dialog, card, 5);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  KeepShot(dialog, QStringLiteral("preview-background-%1").arg(QTest::currentDataTag()));
  const QString text = Child<QLabel>(&dialog, "marginWarning")->text();
  QVERIFY(Child<QLabel>(&dialog, "marginWarning")->isVisible());
  // Each sentence names its pages.
  const auto sentence = [&text](const QString& start) {
    const int at = text.indexOf(start);
    return at < 0 ? QString() : text.mid(at, text.indexOf(QLatin1Char('.'), at) - at);
  };
  const QString inward = sentence(QStringLiteral("Was im schraffierten Rand"));
  const QString white = sentence(QStringLiteral("Hintergründe, die bis an die Kante"));
  const struct {
    const QList<int>& Pages;
    const QString& Sentence;
  } parts[] = {{moveInward, inward}, {backgrounds, white}};
  for (const auto& part : parts) {
    QCOMPARE(part.Sentence.isEmpty(), part.Pages.isEmpty());
    for (int i = 0; i < card.PageCount(); ++i)
      QCOMPARE(part.Sentence.contains(
                   QStringLiteral("„%1“").arg(kartolino::CardPageName(card.Pages(i)->Name()))),
               part.Pages.contains(i));
  }
  QCOMPARE(text.contains(QStringLiteral("Rücken Sie es nach innen")), !moveInward.isEmpty());
  QCOMPARE(text.contains(QStringLiteral("bleiben bei diesem Drucker am Rand weiß")),
           !backgrounds.isEmpty());
  QVERIFY2(text.contains(QStringLiteral("PDF")), qPrintable(text));
  // The copy shop's PDF is a click away where a background runs into the border.
  auto* copyShop = dialog.findChild<QPushButton*>(QStringLiteral("copyShopPdfButton"));
  QCOMPARE(copyShop && copyShop->isVisible(), !backgrounds.isEmpty());
  if (backgrounds.isEmpty()) return;
  bool exportAsked = false;
  kartolino::test::WhenModal<kartolino::PdfExportDialog>(
      [&exportAsked](kartolino::PdfExportDialog* d) {
        exportAsked = true;
        d->reject();
      });
  QTest::mouseClick(copyShop, Qt::LeftButton);
  QVERIFY(exportAsked);
}

QTEST_MAIN(PrinterMarginsTest)
#include "printer_margins_test.moc"
