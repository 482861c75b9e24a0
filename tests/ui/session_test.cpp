// A person's session with the card designer, through the real widgets: the buttons, the
// dialogs, the mouse on the page, the menus, the page list.

#include <QAbstractItemView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "app/card/card_format_file.h"
#include "app/card/card_formats.h"
#include "app/ui/dialogs/new_card_dialog.h"
#include "app/ui/main_window.h"
#include "app/ui/print/print_preview_dialog.h"
#include "app/ui/view/document_view.h"
#include "app/ui/view/page_list.h"
#include "engine/engine_classes.h"
#include "engine/model/document.h"
#include "engine/model/handles.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"
#include "print/pdf_support.h"
#include "ui_support.h"
#include "window_support.h"

using namespace kartolino;
using namespace kartolino::test;

namespace {

const QString kBundledSample = KARTOLINO_SOURCE_DIR "/assets/samples/beispielkarte.wqx";

dtp::TdtpShape* ShapeNamed(dtp::TdtpDocument& doc, const std::string& name) {
  for (int i = 0; i < doc.ShapeCount(); ++i)
    if (doc.Shapes(i)->Name() == name) return doc.Shapes(i);
  return nullptr;
}

// Where a selected shape's handle with this code is on the view.
QPoint HandleAt(dtp::TdtpShape& s, int code) {
  s.UpdateHandles();
  for (const dtp::TdtpHandle& h : s.HandlePainter()->Handles())
    if (h.Code == code) {
      const dtp::TFloatPoint p = s.LocalToScreen(h.Position);
      return {static_cast<int>(std::lround(p.X)), static_cast<int>(std::lround(p.Y))};
    }
  return {-1, -1};
}

} // namespace

class SessionTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;
  QTemporaryDir m_Dir;

private slots:
  void aPersonMakesACard();
};

void SessionTest::aPersonMakesACard() {
  // A copy of the bundled sample card (and its format file): nothing the session does may
  // touch the original.
  const QString kSample = m_Dir.filePath("beispielkarte.wqx");
  QVERIFY(QFile::copy(kBundledSample, kSample));
  QVERIFY(QFile::copy(kBundledSample + "2", kSample + "2"));
  const QString saved = m_Dir.filePath("Meine Karte.wqx");
  float left = 0, width = 0, angle = 0;
  {
    QElapsedTimer clock;
    clock.start();
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.FirstPaintMs() > 0);
    qInfo("start-up to the first painted view: %.1f ms", w.FirstPaintMs());

    // A new card in format 4 through the format dialog.
    WhenModal<NewCardDialog>([](NewCardDialog* d) {
      Child<QComboBox>(d, "formatList")->setCurrentIndex(4);
      QTest::mouseClick(Child<QPushButton>(d, "okButton"), Qt::LeftButton);
    });
    QTest::mouseClick(ButtonOf(w, Command::NewCard), Qt::LeftButton);
    QCOMPARE(w.Card().PageCount(), 4);
    QCOMPARE(w.CardFormat(), dtp::card::TCardFormatId::A4TwiceFoldedPortrait);
    QCOMPARE(w.Card().Pages(2)->Name(), std::string("Klappseite"));

    // The sample card through the open dialog.
    ChooseFile(kSample);
    clock.restart();
    QTest::mouseClick(ButtonOf(w, Command::LoadCard), Qt::LeftButton);
    qInfo("choosing and opening the sample card: %.1f ms", clock.nsecsElapsed() / 1e6);
    QCOMPARE(w.Card().PageCount(), 3);
    QCOMPARE(w.CardFormat(), dtp::card::TCardFormatId::A4FoldedToA6Portrait);
    QCOMPARE(w.FileName(), kSample);

    // Select the flowers, move them, make them larger, turn them.
    QWidget* page = w.View().viewport();
    dtp::TdtpDocument& card = w.Card();
    dtp::TdtpShape* flowers = ShapeNamed(card, "Blumen");
    QVERIFY(flowers);
    const float left0 = flowers->DocLeft(), width0 = flowers->DocWidth();
    QTest::mouseClick(page, Qt::LeftButton, {}, Centre(*flowers));
    QCOMPARE(card.SelectedCount(), 1);
    QCOMPARE(card.SelectedShapes(0), flowers);

    // The view's paints while the shape is dragged (the outline moves) and after it lands.
    QList<double> paints;
    const auto timing =
        connect(&w.View(), &DocumentView::painted, [&](double ms) { paints << ms; });
    // Left to where no edge of it comes near another shape's or the panel's guides, so it
    // lands where the pointer takes it.
    Drag(page, Centre(*flowers), Centre(*flowers) + QPoint(-130, -40));
    QTRY_VERIFY(!paints.isEmpty());
    disconnect(timing);
    std::sort(paints.begin(), paints.end());
    qInfo("paints of the view while dragging a shape: %lld, median %.2f ms, slowest %.2f ms",
          static_cast<long long>(paints.size()), paints[paints.size() / 2], paints.back());
    const float dpm = card.ScreenDpm();
    QVERIFY(std::abs(flowers->DocLeft() - (left0 - 130 / dpm)) < 1.0f);

    Drag(page, HandleAt(*flowers, dtp::hkBottomRight),
         HandleAt(*flowers, dtp::hkBottomRight) + QPoint(40, 30));
    QVERIFY(flowers->DocWidth() > width0 + 20 / dpm);

    const QPoint rotate = HandleAt(*flowers, dtp::hkRotate);
    QVERIFY(rotate.x() >= 0);
    const QPoint centre = Centre(*flowers);
    // A quarter turn about the centre.
    const QPoint arm = rotate - centre;
    Drag(page, rotate, centre + QPoint(arm.y(), -arm.x()));
    QVERIFY(std::abs(flowers->DocAngle()) > 1);
    left = flowers->DocLeft();
    width = flowers->DocWidth();
    angle = flowers->DocAngle();

    // Undo the turn from the menu, and redo it.
    ChooseFromMenu(w, "Bearbeiten", w.Action(Command::Undo));
    QCOMPARE(flowers->DocAngle(), 0.0f);
    ChooseFromMenu(w, "Bearbeiten", w.Action(Command::Redo));
    QCOMPARE(flowers->DocAngle(), angle);

    // Rename the inside page in the page list.
    PageList& list = *Child<PageList>(&w, "pageList");
    const QModelIndex inside = list.model()->index(1, 0);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(inside).center());
    QCOMPARE(card.CurrentPageIndex(), 1);
    list.edit(inside);
    QLineEdit* editor = list.viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->selectAll();
    // QTest types ASCII only; the umlaut comes as the keyboard sends it.
    QTest::keyClicks(editor, "Innen f");
    QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_Udiaeresis, QString::fromUtf8("ü"),
                        Qt::NoModifier);
    QTest::keyClicks(editor, "r Oma");
    QCOMPARE(editor->text(), QString("Innen für Oma"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(QString::fromStdString(card.Pages(1)->Name()), QString("Innen für Oma"));

    // Save under a new name ("Karte speichern" would write over the opened card), then
    // close: everything is saved, so nothing is asked.
    ChooseFile(saved);
    ChooseFromMenu(w, "Datei", w.Action(Command::SaveCardAs));
    QCOMPARE(w.FileName(), saved);
    QVERIFY(!w.isWindowModified());
    QString question;
    QPointer<QTimer> watcher = AnswerQuestion("Nein", &question);
    QVERIFY(w.close());
    QCOMPARE(question, QString());
    delete watcher.data();
  }
  QVERIFY(QFile::exists(saved));
  QCOMPARE(dtp::card::ReadCardFormatIndex(QFile::encodeName(saved).toStdString()), 0);

  // Start again with that file, as the desktop would open it.
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QVERIFY(w.OpenCard(saved));
  dtp::TdtpDocument& card = w.Card();
  QCOMPARE(card.PageCount(), 3);
  // The list reads the page when it shows its name.
  QCOMPARE(Child<PageList>(&w, "pageList")->model()->index(1, 0).data().toString(),
           QString("Innen für Oma"));
  QCOMPARE(card.Pages(1)->Name(), std::string("Innen für Oma"));
  dtp::TdtpShape* flowers = ShapeNamed(card, "Blumen");
  QVERIFY(flowers);
  QVERIFY(std::abs(flowers->DocLeft() - left) < 0.01f);
  QVERIFY(std::abs(flowers->DocWidth() - width) < 0.01f);
  QVERIFY(std::abs(flowers->DocAngle() - angle) < 0.01f);

  // The print preview; the outside sheet printed into a PDF file.
  if (!HavePoppler()) QSKIP("pdftoppm and pdfinfo (poppler-utils) are needed");
  // Printed into a file, the sheet goes beside the card, named after it.
  const QString pdf =
      QFileInfo(saved).absolutePath() + "/" + QFileInfo(saved).completeBaseName() + "-aussen.pdf";
  bool printed = false, sawPrintDialog = false;
  WhenModal<PrintPreviewDialog>([&](PrintPreviewDialog* preview) {
    QCOMPARE(preview->windowTitle(), QString("Drucken"));
    QCOMPARE(preview->Sheet(dtp::card::ssOutside).Pages(0)->ShapeCount(), 4);
    // The printer's dialog, left at printing into a file, answered with its print button.
    preview->Printer().setOutputFormat(QPrinter::PdfFormat);
    preview->Printer().setOutputFileName(m_Dir.filePath("Aussenseite.pdf"));
    WhenModal<QPrintDialog>([&](QPrintDialog* d) {
      sawPrintDialog = true;
      for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text().remove('&') == "Print") {
          b->click();
          return;
        }
      static_cast<QDialog*>(d)->accept();
    });
    QTest::mouseClick(preview->PrintButton(dtp::card::ssOutside), Qt::LeftButton);
    printed = QFile::exists(pdf);
    preview->close();
  });
  QTest::mouseClick(ButtonOf(w, Command::PrintCard), Qt::LeftButton);
  QVERIFY(sawPrintDialog);
  QVERIFY(printed);
  const TPdfInfo info = ReadPdfInfo(pdf);
  QCOMPARE(info.Pages, 1);
  QCOMPARE(info.Title, QString("Kartolino - Außenseite"));
  // An A4 sheet (in points), back and front of two cards on it.
  QVERIFY(std::abs(info.WidthPt - 595.3) < 1 && std::abs(info.HeightPt - 841.9) < 1);
  const QImage sheet = Rasterize(pdf, m_Dir.filePath("aussen"), 20);
  QVERIFY(!sheet.isNull());
  int coloured = 0;
  for (int y = 0; y < sheet.height(); ++y)
    for (int x = 0; x < sheet.width(); ++x)
      if (qGray(sheet.pixel(x, y)) < 230) ++coloured;
  QVERIFY2(coloured > sheet.width() * sheet.height() / 2, "the sheet is mostly blank");
}

QTEST_MAIN(SessionTest)
#include "session_test.moc"
