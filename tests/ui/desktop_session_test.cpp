// A person makes a birthday card with the habits of any desktop program, through the real
// widgets: a picture dragged from the file manager onto the page, copied and pasted with the
// right-click menu and the keys, the copy deleted, a picture pasted from another program,
// the card made an A5 card, the help looked up with F1, the print preview looked at,
// every step taken back and done again, the card saved; at last the card opened again from
// "Zuletzt geöffnet".
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "app/card/card_formats.h"
#include "app/ui/dialogs/new_card_dialog.h"
#include "app/ui/help_window.h"
#include "app/ui/print/print_preview_dialog.h"
#include "app/ui/view/document_view.h"
#include "card_fixture.h"
#include "engine/engine_classes.h"
#include "engine/model/page.h"
#include "ui_support.h"
#include "window_support.h"

using namespace kartolino;
using namespace kartolino::test;

namespace {

// The entry whose text, without its mnemonic, is `text`.
QAction* PopupEntry(MainWindow& w, const QString& text) {
  for (QAction* a : Child<QMenu>(&w, "popupMenu")->actions())
    if (a->text().remove('&') == text) return a;
  return nullptr;
}

// Right-clicks the shape and chooses `entry` from the menu that opens.
void RightClick(MainWindow& w, dtp::TdtpShape& shape, const QString& entry) {
  QMenu* popup = Child<QMenu>(&w, "popupMenu");
  QTest::mouseClick(w.View().viewport(), Qt::RightButton, {}, Centre(shape));
  QTRY_VERIFY(popup->isVisible());
  QAction* chosen = PopupEntry(w, entry);
  QVERIFY(chosen && chosen->isEnabled());
  QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(chosen).center());
  QTRY_VERIFY(!popup->isVisible());
}

} // namespace

class DesktopSessionTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;
  QTemporaryDir m_Dir;

private slots:
  void initTestCase() {
    ResetSettings();
    QApplication::clipboard()->clear();
  }

  void birthdayCard() {
    auto w = ShownWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    dtp::TdtpDocument& card = w->Card();

    // A picture from the file manager, dropped on the front page.
    QImage balloon(60, 90, QImage::Format_RGB32);
    balloon.fill(QColor(220, 40, 60));
    const QString balloonFile = m_Dir.filePath("ballon.png");
    QVERIFY(balloon.save(balloonFile));
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(balloonFile)});
    const dtp::TFloatPoint at = card.DocToScreen({30, 40});
    const QPoint onWindow =
        w->View().viewport()->mapTo(w.get(), QPoint(qRound(at.X), qRound(at.Y)));
    QDragEnterEvent enter(onWindow, Qt::CopyAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(w.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(onWindow, Qt::CopyAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(w.get(), &drop);
    QTRY_COMPARE(card.ShapeCount(), 1);
    delete mime;
    dtp::TdtpShape* dropped = card.Shapes(0);

    // Copied from the right-click menu, pasted with Ctrl+V.
    RightClick(*w, *dropped, "Kopieren");
    QTest::keyClick(w->View().viewport(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(card.ShapeCount(), 2);
    // The copy is deleted from its own menu.
    RightClick(*w, *card.Shapes(1), "Löschen");
    QCOMPARE(card.ShapeCount(), 1);

    // A picture another program copied.
    QImage candle(20, 60, QImage::Format_RGB32);
    candle.fill(QColor(250, 220, 90));
    QApplication::clipboard()->setImage(candle);
    QTRY_VERIFY(QApplication::clipboard()->mimeData()->hasImage());
    QTest::keyClick(w->View().viewport(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(card.ShapeCount(), 2);

    // An A5 card after all.
    WhenModal<NewCardDialog>([](NewCardDialog* d) {
      Child<QComboBox>(d, "formatList")->setCurrentIndex(2);
      Child<QPushButton>(d, "okButton")->click();
    });
    ChooseFromMenu(*w, "Datei", w->Action(Command::ChangeFormat));
    QCOMPARE(w->CardFormat(), dtp::card::TCardFormatId::A4FoldedToA5Portrait);
    QCOMPARE(card.Pages(0)->DocWidth(), 148.0f);
    QCOMPARE(card.Pages(0)->ShapeCount(), 2);
    QCOMPARE(dtp::card::PageFolds(dtp::card::TCardFormatId::A4FoldedToA5Portrait,
                                  card.Pages(1)->DocWidth(), card.Pages(1)->DocHeight())
                 .Vertical,
             std::vector<float>{148});

    // Help with F1 (back in the window first), closed with its button.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w.get(), Qt::Key_F1);
    auto* help = Child<HelpWindow>(w.get(), "helpWindow");
    QVERIFY(help && help->isVisible());
    Child<QPushButton>(help, "closeButton")->click();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));

    // A look at the print preview, left with "Schließen".
    bool previewShown = false;
    WhenModal<PrintPreviewDialog>([&previewShown](PrintPreviewDialog* d) {
      previewShown = d->Sheet(dtp::card::ssOutside).Pages(0)->ShapeCount() > 0;
      QTest::mouseClick(Child<QPushButton>(d, "closeButton"), Qt::LeftButton);
    });
    w->Action(Command::PrintCard)->trigger();
    QVERIFY(previewShown);
    QVERIFY(!w->PrintPreview().isVisible());

    // Every step taken back from the menu, the newest first.
    const auto undo = [&w] { w->Action(Command::Undo)->trigger(); };
    undo(); // the format
    QCOMPARE(w->CardFormat(), dtp::card::TCardFormatId::A4FoldedToA6Portrait);
    QCOMPARE(card.Pages(0)->DocWidth(), 105.0f);
    undo(); // the pasted candle
    QCOMPARE(card.ShapeCount(), 1);
    undo(); // the deletion of the copy
    QCOMPARE(card.ShapeCount(), 2);
    undo(); // the copy pasted
    QCOMPARE(card.ShapeCount(), 1);
    undo(); // the dropped balloon
    QCOMPARE(card.ShapeCount(), 0);
    QVERIFY(!card.CanUndo());
    QVERIFY(!w->CloseNeedsQuestion());

    // And all of it again from the menu; then saved.
    for (int step = 0; step < 5; ++step) ChooseFromMenu(*w, "Bearbeiten", w->Action(Command::Redo));
    QVERIFY(!card.CanRedo());
    QCOMPARE(w->CardFormat(), dtp::card::TCardFormatId::A4FoldedToA5Portrait);
    QCOMPARE(card.Pages(0)->DocWidth(), 148.0f);
    QCOMPARE(card.Pages(0)->ShapeCount(), 2);
    const QString file = m_Dir.filePath("geburtstag.wqx");
    QVERIFY(w->SaveCardAs(file));
    w->Card().AddShape(Circle()); // one more, not saved

    // The saved card is the first of "Zuletzt geöffnet" and opens as it was saved.
    AnswerQuestion("Nein");
    emit Child<QMenu>(w.get(), "recentMenu")->aboutToShow();
    QAction* recent = Child<QMenu>(w.get(), "recentMenu")->actions().value(0);
    QCOMPARE(recent->data().toString(), file);
    recent->trigger();
    QCOMPARE(w->FileName(), file);
    QCOMPARE(w->CardFormat(), dtp::card::TCardFormatId::A4FoldedToA5Portrait);
    QCOMPARE(w->Card().Pages(0)->ShapeCount(), 2);
  }
};

QTEST_MAIN(DesktopSessionTest)
#include "desktop_session_test.moc"
