// White paper stays white: a card of texts on white pages, printed through the window's
// printer at every print quality, has pure white (255) wherever nothing is drawn; some
// printers show a near-white (254) box around every text as a tint.

#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/card/card_formats.h"
#include "app/card/card_settings.h"
#include "app/card/print_sheets.h"
#include "app/ui/print/qt_printer.h"
#include "engine/engine_classes.h"
#include "engine/kinds/text/text_shape.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "pdf_support.h"

using namespace kartolino::test;

class PrintWhiteTest : public QObject {
  Q_OBJECT

private slots:
  void nothingDrawnIsPureWhite_data();
  void nothingDrawnIsPureWhite();

private:
  dtp::TEngineScope m_Engine;
  // Holds every row's PDFs and PNGs, named per quality and side so rows never overwrite each
  // other.
  QTemporaryDir m_Dir;
};

void PrintWhiteTest::nothingDrawnIsPureWhite_data() {
  QTest::addColumn<int>("quality");
  // One row per print quality, pqLow through pqDevice inclusive.
  for (int q = dtp::pqLow; q <= dtp::pqDevice; ++q)
    QTest::newRow(qPrintable(QStringLiteral("quality %1").arg(q))) << q;
}

// A pixel that is not white although every pixel around it is (nearly) white lies in no
// letter's edge: it is paper the print tinted.
void PrintWhiteTest::nothingDrawnIsPureWhite() {
  if (!HavePoppler()) QSKIP("pdftoppm and pdfinfo (poppler-utils) are needed");
  QFETCH(int, quality);
  dtp::TdtpDocument card;
  // Every page of the card gets the same one-line text and two-line memo, so both sheets carry
  // ink.
  dtp::card::BuildNewCard(card, dtp::card::TCardFormatId::A4FoldedToA6Portrait);
  for (int i = 0; i < card.PageCount(); ++i) {
    dtp::TdtpPage& page = *card.Pages(i);
    auto text = std::make_unique<dtp::TdtpTextShape>();
    text->SetText(u"Alles Gute");
    text->SetBounds(10, 20, 70, 20);
    page.AddShape(std::move(text));
    auto memo = std::make_unique<dtp::TdtpMemoShape>();
    memo->SetText(u"Zum Geburtstag\nviel Glück");
    memo->SetBounds(10, 60, 80, 40);
    page.AddShape(std::move(memo));
  }
  dtp::card::TCardSettings settings;
  settings.PrintQualityLevel = static_cast<dtp::TPrintQualityType>(quality);
  for (auto side : {dtp::card::ssInside, dtp::card::ssOutside}) {
    dtp::TdtpDocument sheet;
    dtp::card::PrepareSheetDocument(sheet);
    // The quality reaches the sheet before BuildSheet fills it.
    dtp::card::ApplyPrintSettings(sheet, settings);
    QVERIFY(
        dtp::card::BuildSheet(card, dtp::card::TCardFormatId::A4FoldedToA6Portrait, side, sheet));
    const QString pdf = m_Dir.filePath(QStringLiteral("q%1-%2.pdf").arg(quality).arg(int(side)));
    {
      // The block ends both printer objects before pdftoppm reads the file, so the PDF is
      // complete.
      QPrinter qprinter(QPrinter::HighResolution);
      kartolino::SetUpPdfPrinter(qprinter, pdf, 210, 297, 150);
      kartolino::QtPrinter printer(qprinter);
      sheet.PrintAll(printer);
    }
    // chopped(4) drops ".pdf", so the PNG lands beside its PDF, e.g. q2-1.png.
    const QImage printed = Rasterize(pdf, pdf.chopped(4), 150);
    QVERIFY(!printed.isNull());
    int tinted = 0, ink = 0;
    // The 2-pixel frame is skipped so every 5×5 neighbourhood stays inside the image.
    for (int y = 2; y < printed.height() - 2; ++y)
      for (int x = 2; x < printed.width() - 2; ++x) {
        const QRgb p = printed.pixel(x, y);
        // Dark pixels are counted everywhere, white ones included, only to prove the text printed.
        ink += qGray(p) < 128;
        if (p == qRgb(255, 255, 255)) continue;
        bool paper = true;
        // The window includes the pixel itself: a 254 grey pixel surrounded by 255 passes every
        // check and counts as tinted, while an anti-aliased letter edge has a darker neighbour
        // below 250 and is ignored.
        for (int v = -2; v <= 2 && paper; ++v)
          for (int u = -2; u <= 2 && paper; ++u) {
            const QRgb n = printed.pixel(x + u, y + v);
            paper = qRed(n) >= 250 && qGreen(n) >= 250 && qBlue(n) >= 250;
          }
        tinted += paper;
      }
    // Checked first so a blank page cannot pass the tint check trivially.
    QVERIFY2(ink > 100, "the texts are printed");
    QVERIFY2(tinted == 0, qPrintable(QStringLiteral("%1 near-white pixels on white paper (side %2)")
                                         .arg(tinted)
                                         .arg(int(side))));
  }
}

QTEST_MAIN(PrintWhiteTest)
#include "print_white_test.moc"
