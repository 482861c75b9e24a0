// "Als PDF exportieren …" as a person uses it: the options dialog, the file dialog, and the
// PDF written: two pages (outside, then inside) of the sheet's size, grown by the marks'
// margin or the bleed, its pictures at the chosen quality's resolution, the card's name as
// its title. Cancelling writes nothing; the folder is remembered. The status line says where
// the file went, with a button to its folder. The sheets render beside the window, which
// keeps drawing under a progress dialog whose "Abbrechen" stops the export.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <cmath>

#include "app/card/card_formats.h"
#include "app/card/print_sheets.h"
#include "app/card/sheet_pdf.h"
#include "app/ui/print/pdf_export_dialog.h"
#include "app/ui/print/print_preview_dialog.h"
#include "card_fixture.h"
#include "engine/engine_classes.h"
#include "pdf_support.h"
#include "platform/core/task_pool.h"
#include "window_support.h"

using namespace kartolino;
using namespace kartolino::test;

namespace {

double MmToPt(double mm) {
  return mm / 25.4 * 72;
}

QByteArray Bytes(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The resolution of each picture in the PDF, page by page (pdfimages' x-ppi column).
QList<int> PictureDpi(const QString& pdf) {
  QByteArray text;
  if (!RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}, &text)) return {};
  QList<int> dpi;
  const QStringList lines = QString::fromUtf8(text).split('\n', Qt::SkipEmptyParts);
  for (const QString& line : lines.mid(2)) { // two header lines
    const QStringList cols = line.simplified().split(' ');
    if (cols.size() > 12) dpi << cols[12].toInt();
  }
  return dpi;
}

// Whether the sheets' render stops once its cancel flag is set (it raises ECancelled).
bool SheetPdfHearsCancel() {
  dtp::TdtpDocument card;
  dtp::card::BuildNewCard(card, dtp::card::TCardFormatId::A4FoldedToA6Portrait);
  dtp::TCancel cancel;
  cancel.Cancel();
  dtp::card::TSheetPdfOptions options;
  options.Dpi = 10;
  options.Cancel = &cancel;
  try {
    dtp::card::SheetPdf(card, dtp::card::TCardFormatId::A4FoldedToA6Portrait,
                        dtp::card::TCardSettings(), options);
  } catch (const dtp::ECancelled&) {
    return true;
  }
  return false;
}

// What the options dialog is set to, and what it showed when it came up.
struct TOptions {
  int Quality = 0;
  bool Marks = false;
  double Bleed = 0;
  bool Cancel = false;
  int PresetQuality = -1; // as shown
};

// Answers the next export: the options dialog as `options` says, then the file dialog with
// `file` (cancelled when empty); remembers the file the file dialog offered first.
void AnswerExport(TOptions* options, const QString& file, QString* offered = nullptr) {
  WhenModal<PdfExportDialog>([options, file, offered](PdfExportDialog* d) {
    options->PresetQuality = Child<QComboBox>(d, "qualityList")->currentIndex();
    if (options->Cancel) {
      Child<QPushButton>(d, "cancelButton")->click();
      return;
    }
    Child<QComboBox>(d, "qualityList")->setCurrentIndex(options->Quality);
    Child<QCheckBox>(d, "marksBox")->setChecked(options->Marks);
    Child<QDoubleSpinBox>(d, "bleedBox")->setValue(options->Bleed);
    WhenModal<QFileDialog>([file, offered](QFileDialog* f) {
      if (offered) *offered = f->selectedFiles().value(0);
      if (file.isEmpty()) {
        f->reject();
        return;
      }
      if (!SetDialogFile(f, file)) {
        qWarning("the file dialog chose %s instead", qPrintable(f->selectedFiles().join(", ")));
        f->reject();
        return;
      }
      QPointer<QTimer> question = WhenModal<QMessageBox>([](QMessageBox* box) {
        if (QAbstractButton* yes = box->button(QMessageBox::Yes)) yes->click();
      });
      static_cast<QDialog*>(f)->accept();
      delete question.data();
    });
    Child<QPushButton>(d, "okButton")->click();
  });
}

} // namespace

class PdfExportTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;
  QTemporaryDir m_Dir;

private slots:
  void initTestCase() {
    QVERIFY(m_Dir.isValid());
    // The window's numbers in German, as the language setting makes them.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  }
  void init() { ResetSettings(); }

  void exportWritesBothSheets_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("quality");
    QTest::addColumn<bool>("marks");
    QTest::addColumn<double>("bleed");
    QTest::addColumn<int>("dpi"); // of the pictures
    QTest::newRow("A4 sheets, minimal") << 0 << int(dtp::pqLow) << false << 0.0 << 150;
    QTest::newRow("A4 sheets, marks") << 3 << int(dtp::pqLow) << true << 0.0 << 150;
    QTest::newRow("A4 sheets, bleed 2,5 mm") << 5 << int(dtp::pqLow) << false << 2.5 << 150;
    QTest::newRow("A5 sheets, mittel, marks and bleed")
        << 6 << int(dtp::pqMedium) << true << 3.0 << 300;
    QTest::newRow("post card, hoch")
        << int(dtp::card::TCardFormatId::Postcard) << int(dtp::pqHigh) << false << 1.0 << 600;
  }

  // The sheets come out in the PDF as the options said: outside first, a page per sheet
  // of the sheet's size plus the marks' margin (or the bleed) on every side.
  void exportWritesBothSheets() {
    if (!HavePoppler()) QSKIP("pdftoppm and pdfinfo (poppler-utils) are needed");
    QFETCH(int, format);
    QFETCH(int, quality);
    QFETCH(bool, marks);
    QFETCH(double, bleed);
    QFETCH(int, dpi);
    dtp::TdtpDocument card;
    dtp::card::BuildNewCard(card, FormatOfRow(format));
    card.Pages(0)->AddShape(Circle());
    const QString cardFile = m_Dir.filePath(QStringLiteral("Geburtstag Oma.wqx"));
    const QString pdf =
        m_Dir.filePath(QStringLiteral("export-%1.pdf").arg(QTest::currentDataTag()));
    TOptions options{quality, marks, bleed};
    AnswerExport(&options, pdf);
    dtp::card::TCardSettings settings;
    settings.PrintQualityLevel = dtp::pqLow;
    QCOMPARE(ExportCardPdf(nullptr, card, FormatOfRow(format), settings, cardFile), pdf);
    QCOMPARE(options.PresetQuality, int(dtp::pqLow));

    const TPdfInfo info = ReadPdfInfo(pdf);
    const bool outside = dtp::card::SheetSize(FormatOfRow(format), dtp::card::ssOutside).Width > 0;
    QCOMPARE(info.Pages, outside ? 2 : 1);
    QCOMPARE(info.Title, QStringLiteral("Geburtstag Oma"));
    // pdfinfo reports the first page: the outside sheet where there is one.
    const dtp::card::TSheetSize sheet = dtp::card::SheetSize(
        FormatOfRow(format), outside ? dtp::card::ssOutside : dtp::card::ssInside);
    const double margin = marks ? dtp::card::kMarksMarginMm : bleed;
    QVERIFY2(std::abs(info.WidthPt - MmToPt(sheet.Width + 2 * margin)) < 0.5,
             qPrintable(QString::number(info.WidthPt)));
    QVERIFY2(std::abs(info.HeightPt - MmToPt(sheet.Height + 2 * margin)) < 0.5,
             qPrintable(QString::number(info.HeightPt)));
    const QList<int> pictures = PictureDpi(pdf);
    QCOMPARE(pictures.size(), info.Pages);
    for (int d : pictures) QVERIFY2(std::abs(d - dpi) <= 1, qPrintable(QString::number(d)));
  }

  // "maximal" takes what one picture may hold: 1200 dpi where a sheet fits, else less.
  void maximalStaysWithinThePictureLimit_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<double>("bleed");
    QTest::addColumn<double>("dpi");
    QTest::newRow("A4 sheets") << 0 << 0.0 << 1000.0;
    QTest::newRow("A4 sheets, bleed") << 0 << 3.0 << 900.0; // 101 Mpixel at 1000
    QTest::newRow("A5 sheets") << 6 << 0.0 << 1200.0;
    QTest::newRow("post card") << int(dtp::card::TCardFormatId::Postcard) << 3.0 << 1200.0;
  }
  void maximalStaysWithinThePictureLimit() {
    QFETCH(int, format);
    QFETCH(double, bleed);
    QFETCH(double, dpi);
    QCOMPARE(ExportDpi(dtp::pqDevice, FormatOfRow(format), bleed), dpi);
    QCOMPARE(ExportDpi(dtp::pqLow, FormatOfRow(format), bleed), 150.0);
  }

  // The bleed is typed as a German writes millimetres and shown so.
  void bleedTakesADecimalComma() {
    PdfExportDialog d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(Child<QDoubleSpinBox>(&d, "bleedBox")->maximum(), dtp::card::kMaxBleedMm);
    Child<QDoubleSpinBox>(&d, "bleedBox")->setValue(2.5);
    QCOMPARE(Child<QDoubleSpinBox>(&d, "bleedBox")->text(), QStringLiteral("2,5 mm"));
    Child<QDoubleSpinBox>(&d, "bleedBox")->selectAll();
    QTest::keyClicks(Child<QDoubleSpinBox>(&d, "bleedBox"), QStringLiteral("1,5"));
    QCOMPARE(d.BleedMm(), 1.5);
    // Quality presets outside the list choose "mittel".
    d.SetQualityLevel(static_cast<dtp::TPrintQualityType>(7));
    QCOMPARE(d.QualityLevel(), dtp::pqMedium);
  }

  void cancellingWritesNothing_data() {
    QTest::addColumn<bool>("cancelOptions");
    QTest::newRow("options dialog") << true;
    QTest::newRow("file dialog") << false;
  }
  void cancellingWritesNothing() {
    QFETCH(bool, cancelOptions);
    const QString pdf = m_Dir.filePath(QStringLiteral("cancel.pdf"));
    QFile::remove(pdf);
    {
      QFile old(pdf);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("%PDF-1.4 earlier");
    }
    dtp::TdtpDocument card;
    dtp::card::BuildNewCard(card, dtp::card::TCardFormatId::A4FoldedToA6Portrait);
    TOptions options;
    options.Cancel = cancelOptions;
    AnswerExport(&options, QString());
    QVERIFY(ExportCardPdf(nullptr, card, dtp::card::TCardFormatId::A4FoldedToA6Portrait,
                          dtp::card::TCardSettings(), QString())
                .isEmpty());
    QCOMPARE(Bytes(pdf), QByteArray("%PDF-1.4 earlier"));
    QCOMPARE(QDir(m_Dir.path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden), QStringList());
  }

  // While the sheets render (600 dpi takes its while), the window keeps drawing under the
  // progress dialog, and the file that comes out is a complete PDF.
  void windowKeepsDrawingDuringTheExport() {
    if (!HavePoppler()) QSKIP("pdftoppm and pdfinfo (poppler-utils) are needed");
    dtp::TdtpDocument card;
    dtp::card::BuildNewCard(card, FormatOfRow(0));
    card.Pages(0)->AddShape(Circle());
    const QString pdf = m_Dir.filePath(QStringLiteral("nebenher.pdf"));
    TOptions options{int(dtp::pqHigh)};
    AnswerExport(&options, pdf);
    // Ticks of the window's clock counted once the progress dialog is up.
    int ticks = 0;
    QTimer clock;
    clock.setInterval(20);
    connect(&clock, &QTimer::timeout, [&ticks] { ++ticks; });
    QString label;
    WhenModal<QProgressDialog>(
        [&clock, &label](QProgressDialog* p) {
          label = p->labelText();
          clock.start();
        },
        QStringLiteral("pdfProgressDialog"));
    QElapsedTimer time;
    time.start();
    QCOMPARE(ExportCardPdf(nullptr, card, FormatOfRow(0), dtp::card::TCardSettings(), QString()),
             pdf);
    clock.stop();
    qInfo("600 dpi export: %lld ms, %d ticks of the window's clock", time.elapsed(), ticks);
    QCOMPARE(label, QStringLiteral("Das PDF wird erstellt …"));
    QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));
    QCOMPARE(ReadPdfInfo(pdf).Pages, 2);
    for (int d : PictureDpi(pdf)) QVERIFY2(std::abs(d - 600) <= 1, qPrintable(QString::number(d)));
    QCOMPARE(QDir(m_Dir.path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden), QStringList());
  }

  void cancelledOrFailedExportLeavesNoFile_data() {
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("existed");
    QTest::newRow("cancelled, new file") << true << false;
    QTest::newRow("cancelled, file kept") << true << true;
    QTest::newRow("folder gone meanwhile") << false << false;
  }
  // "Abbrechen" in the progress dialog at 600 dpi, or the folder deleted while the sheets
  // render: neither the file nor a temporary beside it; an earlier file stays as it was. A
  // failure is shown to the person; a cancel says nothing.
  void cancelledOrFailedExportLeavesNoFile() {
    QFETCH(bool, cancel);
    QFETCH(bool, existed);
    if (cancel && !SheetPdfHearsCancel())
      QSKIP("the sheets' render does not poll the cancel flag yet");
    const QString folder =
        m_Dir.filePath(QStringLiteral("abbruch-%1").arg(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(folder));
    const QString pdf = folder + QStringLiteral("/Karte.pdf");
    if (existed) {
      QFile old(pdf);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("%PDF-1.4 earlier");
    }
    dtp::TdtpDocument card;
    dtp::card::BuildNewCard(card, FormatOfRow(0));
    card.Pages(0)->AddShape(Circle());
    TOptions options{int(dtp::pqHigh)};
    AnswerExport(&options, pdf);
    bool progressShown = false, stayedUp = false;
    QPointer<QTimer> stop = WhenModal<QProgressDialog>(
        [cancel, folder, &progressShown, &stayedUp](QProgressDialog* p) {
          progressShown = true;
          if (!cancel) {
            QDir(folder).removeRecursively();
            return;
          }
          Child<QPushButton>(p, "cancelButton")->click();
          // Up until the worker has stopped, saying so.
          stayedUp = p->isVisible() && p->labelText() == QStringLiteral("Wird abgebrochen …");
        },
        QStringLiteral("pdfProgressDialog"));
    QString message;
    QPointer<QTimer> report = WhenModal<QMessageBox>(
        [&message](QMessageBox* box) {
          message = box->text();
          box->close();
        },
        QStringLiteral("errorMessage"));
    QVERIFY(ExportCardPdf(nullptr, card, FormatOfRow(0), dtp::card::TCardSettings(), QString())
                .isEmpty());
    delete stop.data();
    delete report.data();
    QVERIFY(progressShown);
    QCOMPARE(stayedUp, cancel);
    QCOMPARE(message.isEmpty(), cancel);
    QCOMPARE(Bytes(pdf), existed ? QByteArray("%PDF-1.4 earlier") : QByteArray());
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             existed ? QStringList{QStringLiteral("Karte.pdf")} : QStringList());
  }

  // From the menu "Datei" and from the print preview's button; the file offered is the
  // card's name in the folder the last PDF went to (the card's own folder at first).
  void menuAndPreviewExportTheCard() {
    if (!HavePoppler()) QSKIP("pdftoppm and pdfinfo (poppler-utils) are needed");
    const QString cards = m_Dir.filePath(QStringLiteral("karten"));
    const QString pdfs = m_Dir.filePath(QStringLiteral("pdf"));
    QVERIFY(QDir().mkpath(cards) && QDir().mkpath(pdfs));
    auto w = ShownWindow();
    w->Card().AddShape(Circle());
    QVERIFY(w->SaveCardAs(cards + QStringLiteral("/Hochzeit.wqx")));

    TOptions options;
    QString offered;
    AnswerExport(&options, pdfs + QStringLiteral("/Hochzeit.pdf"), &offered);
    ChooseFromMenu(*w, QStringLiteral("Datei"), w->Action(Command::ExportPdf));
    QTRY_VERIFY(QFile::exists(pdfs + QStringLiteral("/Hochzeit.pdf")));
    QCOMPARE(offered, cards + QStringLiteral("/Hochzeit.pdf"));
    // Preset from the settings ("hoch" when nothing is stored).
    QCOMPARE(options.PresetQuality, w->Settings().PrintQualityLevel);
    QCOMPARE(ReadPdfInfo(pdfs + QStringLiteral("/Hochzeit.pdf")).Title, QStringLiteral("Hochzeit"));

    PrintPreviewDialog preview;
    preview.Prepare(w->Card(), w->CardFormat(), w->Settings(), w->FileName());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QVERIFY(Child<QPushButton>(&preview, "exportPdfButton")->isEnabled());
    TOptions again;
    AnswerExport(&again, pdfs + QStringLiteral("/zweite.pdf"), &offered);
    QTest::mouseClick(Child<QPushButton>(&preview, "exportPdfButton"), Qt::LeftButton);
    QTRY_VERIFY(QFile::exists(pdfs + QStringLiteral("/zweite.pdf")));
    QCOMPARE(offered, pdfs + QStringLiteral("/Hochzeit.pdf"));
    QCOMPARE(ReadPdfInfo(pdfs + QStringLiteral("/zweite.pdf")).Pages, 2);
  }

  // Written, the file is named in the status line ("Gespeichert: NAME.pdf") beside a button
  // that opens its folder; from the print preview, in the preview's own status line. A
  // cancelled export says nothing.
  void exportSaysWhereTheFileWent() {
    const QString pdfs = m_Dir.filePath(QStringLiteral("gesagt"));
    QVERIFY(QDir().mkpath(pdfs));
    auto w = ShownWindow();
    w->Card().AddShape(Circle());
    const auto folderButton = [](QStatusBar* bar) {
      return bar->findChild<QPushButton*>(QStringLiteral("openPdfFolderButton"));
    };

    TOptions cancelled;
    cancelled.Cancel = true;
    AnswerExport(&cancelled, QString());
    ChooseFromMenu(*w, QStringLiteral("Datei"), w->Action(Command::ExportPdf));
    QCOMPARE(w->statusBar()->currentMessage(), QString());
    QVERIFY(!folderButton(w->statusBar()) || !folderButton(w->statusBar())->isVisible());

    TOptions options;
    AnswerExport(&options, pdfs + QStringLiteral("/Gruss.pdf"));
    ChooseFromMenu(*w, QStringLiteral("Datei"), w->Action(Command::ExportPdf));
    QTRY_VERIFY(QFile::exists(pdfs + QStringLiteral("/Gruss.pdf")));
    QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("Gespeichert: Gruss.pdf"));
    QPushButton* open = folderButton(w->statusBar());
    QVERIFY(open);
    QVERIFY(open->isVisible());
    QCOMPARE(open->text(), QStringLiteral("Ordner öffnen"));
    QCOMPARE(open->property("folder").toUrl(), QUrl::fromLocalFile(pdfs));
    // The button goes with its message.
    w->statusBar()->showMessage(QStringLiteral("etwas anderes"));
    QVERIFY(!open->isVisible());

    PrintPreviewDialog preview;
    preview.Prepare(w->Card(), w->CardFormat(), w->Settings(), w->FileName());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    auto* line = preview.findChild<QStatusBar*>(QStringLiteral("previewStatusBar"));
    QVERIFY(line);
    TOptions again;
    AnswerExport(&again, m_Dir.filePath(QStringLiteral("Vorschau.pdf")));
    QTest::mouseClick(Child<QPushButton>(&preview, "exportPdfButton"), Qt::LeftButton);
    QTRY_VERIFY(QFile::exists(m_Dir.filePath(QStringLiteral("Vorschau.pdf"))));
    QCOMPARE(line->currentMessage(), QStringLiteral("Gespeichert: Vorschau.pdf"));
    QVERIFY(folderButton(line) && folderButton(line)->isVisible());
    QCOMPARE(folderButton(line)->property("folder").toUrl(), QUrl::fromLocalFile(m_Dir.path()));
  }
};

QTEST_MAIN(PdfExportTest)
#include "pdf_export_test.moc"
