#pragma once
// Driving the main window as a person does: its tool buttons, its menus, the mouse on the
// page.

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "app/ui/gallery/clipart_browser.h"
#include "app/ui/main_window.h"
#include "engine/model/shape.h"
#include "ui_support.h"

namespace kartolino::test {

// The tool button of a command, on whichever toolbar it is (null for none).
inline QToolButton* ButtonOf(MainWindow& w, Command id) {
  for (QToolBar* bar : {Child<QToolBar>(&w, "firstToolbar"), Child<QToolBar>(&w, "secondToolbar")})
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(w.Action(id)))) return b;
  return nullptr;
}

inline QPoint Centre(dtp::TdtpShape& s) {
  const dtp::TRect r = s.GetScreenBounds();
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// A left-button drag in a few steps, as a hand would make it.
inline void Drag(QWidget* on, QPoint from, QPoint to) {
  QTest::mouseMove(on, from);
  QTest::mousePress(on, Qt::LeftButton, Qt::NoModifier, from);
  for (int i = 1; i <= 6; ++i) {
    const QPoint p = from + (to - from) * i / 6;
    QMouseEvent move(QEvent::MouseMove, p, on->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(on, &move);
    QApplication::processEvents();
  }
  QTest::mouseRelease(on, Qt::LeftButton, Qt::NoModifier, to);
}

// Clicks a menu of the menu bar open, then one of its entries.
inline void ChooseFromMenu(MainWindow& w, const QString& menuTitle, QAction* entry) {
  QMenu* menu = w.menuBar()->findChild<QMenu*>(menuTitle);
  QVERIFY(menu);
  QTest::mouseClick(w.menuBar(), Qt::LeftButton, {},
                    w.menuBar()->actionGeometry(menu->menuAction()).center());
  QTRY_VERIFY(menu->isVisible());
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
  QTRY_VERIFY(!menu->isVisible());
}

// The grid item of the picture `file` in the browser (null when the grid does not show it).
inline QListWidgetItem* GridItem(ClipArtBrowser& browser, const QString& file) {
  const QString wanted = QFileInfo(file).canonicalFilePath();
  QListWidget* grid = Child<QListWidget>(&browser, "pictureGrid");
  for (int i = 0; i < grid->count(); ++i)
    if (QFileInfo(grid->item(i)->data(Qt::UserRole).toString()).canonicalFilePath() == wanted)
      return grid->item(i);
  return nullptr;
}

// Answers the picture command's browser as a person picking a picture does: types `query`
// into the search and double-clicks the picture of `file` (cancels when it is not found).
inline void PickPicture(const QString& query, const QString& file) {
  WhenModal<ClipArtBrowser>([query, file](ClipArtBrowser* browser) {
    Child<QLineEdit>(browser, "searchBox")->clear();
    QTest::keyClicks(Child<QLineEdit>(browser, "searchBox"), query);
    QListWidgetItem* item = GridItem(*browser, file);
    if (!item) {
      qWarning("the browser does not show %s for \"%s\"", qPrintable(file), qPrintable(query));
      browser->reject();
      return;
    }
    QListWidget* grid = Child<QListWidget>(browser, "pictureGrid");
    grid->scrollToItem(item);
    const QPoint at = grid->visualItemRect(item).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
  });
}

} // namespace kartolino::test
