// The window's dialogs as desktop users expect them: each opens where it was last (centred
// over the window the first time) instead of creeping down, a dialog's own file dialog is
// its child and so above it, the help page opens in a window of the program, and the
// right-click menu offers the clipboard, deleting and arranging.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

#include "app/card/card_objects.h"
#include "app/ui/dialogs/background_dialog.h"
#include "app/ui/dialogs/fill_dialog.h"
#include "app/ui/dialogs/frame_dialog.h"
#include "app/ui/help_window.h"
#include "app/ui/view/document_view.h"
#include "card_fixture.h"
#include "dialog_fixture.h"
#include "engine/engine_classes.h"
#include "ui_support.h"
#include "window_support.h"

using namespace kartolino;
using namespace kartolino::test;

namespace {

// Opens the dialog of `id` as its command does; `seen` gets the dialog's contents' place
// (and the dialog) once it is up; a modal dialog is then moved by `moveBy` and closed.
struct Opening {
  QPoint Place;
  QSize Size;
  QString Name;
};

Opening OpenAndMove(MainWindow& w, Command id, QPoint moveBy) {
  auto seen = std::make_shared<Opening>();
  const auto handle = [seen, moveBy](QDialog* d) {
    seen->Place = d->geometry().topLeft();
    seen->Size = d->size();
    seen->Name = d->objectName();
    if (!moveBy.isNull()) d->move(d->pos() + moveBy);
    d->reject();
  };
  if (id == Command::Fill) {
    // A tool window beside the card, not modal.
    w.Action(id)->trigger();
    QDialog& d = w.FillEditor();
    if (!d.isVisible()) qWarning("the fill dialog did not open");
    handle(&d);
    return *seen;
  }
  WhenModal<QDialog>(handle);
  w.Action(id)->trigger();
  return *seen;
}

} // namespace

class DesktopDialogsTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;

private slots:
  void init() {
    ResetSettings();
    QApplication::clipboard()->clear();
  }

  void dialogsOpenWhereTheyWere_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("name");
    QTest::newRow("Einstellungen") << int(Command::Settings) << "settingsDialog";
    QTest::newRow("Text") << int(Command::InsertText) << "textDialog";
    QTest::newRow("Drucken") << int(Command::PrintCard) << "PrintPreviewDialog";
    QTest::newRow("Text Effekte") << int(Command::Fill) << "fillDialog";
  }

  void dialogsOpenWhereTheyWere() {
    QFETCH(int, command);
    QFETCH(QString, name);
    auto w = ShownWindow();
    Put(*w, dtp::card::MakeText({}));
    const auto id = Command(command);
    // The first time, centred over the window.
    const Opening first = OpenAndMove(*w, id, QPoint(37, 23));
    QCOMPARE(first.Name, name);
    const QPoint centre = first.Place + QPoint(first.Size.width() / 2, first.Size.height() / 2);
    QVERIFY2((centre - w->geometry().center()).manhattanLength() <= 2,
             qPrintable(QString("%1,%2").arg(centre.x()).arg(centre.y())));
    // Then where the user left it, every time.
    const QPoint moved = first.Place + QPoint(37, 23);
    for (int again = 0; again < 3; ++again) QCOMPARE(OpenAndMove(*w, id, QPoint()).Place, moved);
  }

  // The file dialog a dialog opens belongs to that dialog, so the dialog (kept on top of
  // the window) cannot cover it.
  void fileDialogBelongsToItsDialog_data() {
    QTest::addColumn<QString>("dialog");
    QTest::newRow("Hintergrund") << "backgroundDialog";
    QTest::newRow("Text Effekte") << "fillDialog";
    QTest::newRow("Rahmen") << "frameDialog";
  }

  void fileDialogBelongsToItsDialog() {
    QFETCH(QString, dialog);
    auto w = ShownWindow();
    Put(*w, dtp::card::MakeText({}));
    QString parentName;
    const auto answer = [&parentName] {
      WhenModal<QFileDialog>([&parentName](QFileDialog* d) {
        parentName = d->parentWidget() ? d->parentWidget()->objectName() : QString("none");
        QVERIFY(d->isActiveWindow() || QApplication::activeModalWidget() == d);
        d->reject();
      });
    };
    if (dialog == "backgroundDialog") {
      WhenModal<BackgroundDialog>([&answer](BackgroundDialog* d) {
        answer();
        Child<QPushButton>(d, "browseButton")->click();
        d->reject();
      });
      w->Action(Command::Background)->trigger();
    } else {
      QPushButton* browse = nullptr;
      if (dialog == "fillDialog") {
        w->Action(Command::Fill)->trigger();
        browse = w->FillEditor().Fill().Browse;
      } else {
        w->Action(Command::Frame)->trigger();
        browse = w->FrameEditor().Fill().Browse;
      }
      QVERIFY(browse->isVisible());
      answer();
      browse->click();
    }
    QCOMPARE(parentName, dialog);
  }

  // "Hilfe" and F1 open the help page in the program's own window; its links work and
  // "Schließen" closes it.
  void helpOpensInAWindowOfItsOwn_data() {
    QTest::addColumn<bool>("key");
    QTest::newRow("Hilfe") << false;
    QTest::newRow("F1") << true;
  }

  void helpOpensInAWindowOfItsOwn() {
    QFETCH(bool, key);
    auto w = ShownWindow();
    QVERIFY(!w->findChild<HelpWindow*>("helpWindow"));
    if (key) {
      QVERIFY(QTest::qWaitForWindowActive(w.get()));
      QTest::keyClick(w.get(), Qt::Key_F1);
    } else {
      ChooseFromMenu(*w, "Hilfe", w->Action(Command::Help));
    }
    auto* window = Child<HelpWindow>(w.get(), "helpWindow");
    QVERIFY(window);
    HelpWindow& help = *window;
    QTRY_VERIFY(help.isVisible());
    QTextBrowser& browser = *Child<QTextBrowser>(&help, "helpBrowser");
    QCOMPARE(browser.source().fileName(), QString("index.htm"));
    QVERIFY(browser.toPlainText().contains("Kartolino"));
    // The first link of the contents, followed from the keyboard.
    browser.setFocus();
    QTest::keyClick(&browser, Qt::Key_Tab);
    QVERIFY(browser.textCursor().hasSelection());
    QTest::keyClick(&browser, Qt::Key_Return);
    QTRY_VERIFY(!browser.source().fragment().isEmpty());
    QCOMPARE(browser.source().fileName(), QString("index.htm"));
    Child<QPushButton>(&help, "closeButton")->click();
    QVERIFY(!help.isVisible());
  }

  // The right-click menu: the clipboard and "Löschen" first, then the style commands, then
  // the alignment and the order of shapes. Each entry is the command's own action.
  void rightClickMenuEntries() {
    auto w = ShownWindow();
    QStringList top, order;
    QList<QAction*> actions;
    for (QAction* a : Child<QMenu>(w.get(), "popupMenu")->actions()) {
      if (a->isSeparator()) continue;
      // The texts without their mnemonics.
      top << a->text().remove('&');
      if (!a->menu()) actions << a;
      if (top.last() == "Reihenfolge")
        for (QAction* e : a->menu()->actions()) {
          order << e->text().remove('&');
          actions << e;
        }
    }
    QCOMPARE(top.mid(0, 4), (QStringList{"Ausschneiden", "Kopieren", "Einfügen", "Löschen"}));
    for (const char* entry : {"Füllung und Schatten", "Rahmen", "Deckkraft", "Ausrichtung"})
      QVERIFY2(top.contains(QString::fromUtf8(entry)), entry);
    QCOMPARE(top.last(), QString("Reihenfolge"));
    QCOMPARE(order,
             (QStringList{"ganz nach vorne", "nach vorne", "nach hinten", "ganz nach hinten"}));
    QSet<QAction*> commands;
    for (int i = 0; i < int(Command::Count); ++i) commands << w->Action(Command(i));
    for (QAction* a : actions) QVERIFY2(commands.contains(a), qPrintable(a->text()));
  }

  // Chosen from the menu the right mouse button opens on a shape.
  void rightClickMenuActs_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("shapesAfter");
    QTest::addColumn<bool>("onClipboard");
    QTest::addColumn<int>("indexOfFirst"); // where the first shape is then, -1: gone
    QTest::newRow("Löschen") << "Löschen" << 1 << false << -1;
    QTest::newRow("Kopieren") << "Kopieren" << 2 << true << 0;
    QTest::newRow("Ausschneiden") << "Ausschneiden" << 1 << true << -1;
    QTest::newRow("ganz nach vorne") << "ganz nach vorne" << 2 << false << 1;
  }

  void rightClickMenuActs() {
    QFETCH(QString, entry);
    QFETCH(int, shapesAfter);
    QFETCH(bool, onClipboard);
    QFETCH(int, indexOfFirst);
    auto w = ShownWindow();
    dtp::TdtpDocument& card = w->Card();
    dtp::TdtpShape* first = Put(*w, Circle(), false);
    Put(*w, Circle(), false)->SetDocPosition(60, 80);
    QTest::mouseClick(w->View().viewport(), Qt::RightButton, {}, Centre(*first));
    QMenu* popup = Child<QMenu>(w.get(), "popupMenu");
    QTRY_VERIFY(popup->isVisible());
    QVERIFY(first->Selected());
    QAction* chosen = nullptr;
    // Found by their texts without the mnemonics.
    for (QAction* a : popup->actions())
      if (a->text().remove('&') == entry) chosen = a;
    for (QAction* a : popup->findChild<QMenu*>("orderMenu")->actions())
      if (a->text().remove('&') == entry) chosen = a;
    QVERIFY(chosen);
    QVERIFY(chosen->isEnabled());
    popup->close();
    chosen->trigger();
    QCOMPARE(card.ShapeCount(), shapesAfter);
    QCOMPARE(card.CanPaste(), onClipboard);
    // The first shape is the one at (20, 20) mm; its copy, if any, comes after the two.
    int found = -1;
    for (int i = 0; i < 2 && i < card.ShapeCount(); ++i)
      if (card.Shapes(i)->DocLeft() == 20 && card.Shapes(i)->DocTop() == 20) found = i;
    QCOMPARE(found, indexOfFirst);
  }
};

QTEST_MAIN(DesktopDialogsTest)
#include "desktop_dialogs_test.moc"
