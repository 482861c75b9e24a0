// The habits a person brings from other desktop programs, through the real window: a plain
// click selects one shape (Shift or Ctrl add), a text is hit anywhere inside its box, Tab
// and Esc, arrow keys nudge with one undo step per burst, a text dragged into a rectangle
// fits it, its handles scale it, number boxes take typed numbers, the zoom keys and field,
// the status line's texts, and the selected run of a text edited in place.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "app/card/card_objects.h"
#include "app/ui/dialogs/opacity_dialog.h"
#include "app/ui/dialogs/settings_dialog.h"
#include "app/ui/dialogs/text_dialog.h"
#include "app/ui/main_window.h"
#include "app/ui/status_line.h"
#include "app/ui/view/document_view.h"
#include "app/ui/widgets/spin_box.h"
#include "card_fixture.h"
#include "engine/engine_classes.h"
#include "engine/model/handles.h"
#include "window_support.h"

using namespace kartolino;
using namespace kartolino::test;

namespace {

// The view's viewport is the widget the tests click on and grab as a picture; key presses go to
// the view itself instead.
QWidget* Page(MainWindow& w) {
  return w.View().viewport();
}

// Converts a point in the shape's own coordinates (the units of DocWidth and DocHeight) to
// viewport pixels, rounding each axis to the nearest pixel with lround rather than truncating, so
// 10.6 becomes 11 and not 10.
QPoint ScreenPoint(const dtp::TdtpShape& s, float x, float y) {
  const dtp::TFloatPoint p = s.LocalToScreen({x, y});
  return {static_cast<int>(std::lround(p.X)), static_cast<int>(std::lround(p.Y))};
}

// The centre of the shape's box; for a heading this may fall into a letter's hole or between
// letters, which clickInsideTextSelectsIt relies on.
QPoint Middle(const dtp::TdtpShape& s) {
  return ScreenPoint(s, s.DocWidth() / 2, s.DocHeight() / 2);
}

// A heading as the insert command makes it, `height` mm high; with a shadow it is drawn
// through its cache, whose pixels the hit test reads.
std::unique_ptr<dtp::TdtpCurvedText> Heading(const char16_t* text, float height, bool shadow) {
  // The font is named explicitly so that the test rows' expectations about ink under the box's
  // middle rest on one set of letter shapes. The heading is placed at (20, 30) mm.
  auto s = std::make_unique<dtp::TdtpCurvedText>();
  s->SetText(text);
  s->SetFontName("Liberation Sans");
  s->SetFontHeight(height);
  AddTextOrVectorEffects(*s, true, shadow);
  s->SetDocPosition(20, 30);
  return s;
}

// The raw pointer is taken before the move, because `s` is empty afterwards. The card owns the
// shape from then on, so the pointer is only good while the shape stays in the card.
template <class S> S* Add(MainWindow& w, std::unique_ptr<S> s) {
  S* raw = s.get();
  w.Card().AddShape(std::move(s));
  return raw;
}

// Keeps the card's own order of the selection; the tests compare whole lists, so order matters,
// e.g. a Shift click that adds is expected as {first, second}.
QList<dtp::TdtpShape*> Selected(MainWindow& w) {
  QList<dtp::TdtpShape*> out;
  for (int i = 0; i < w.Card().SelectedCount(); ++i) out << w.Card().SelectedShapes(i);
  return out;
}

// The screen position of a selected shape's handle of `kind`.
QPoint HandleAt(dtp::TdtpShape& s, int kind) {
  // The handles are brought up to date first, so the positions match the shape's current box;
  // textHandlesScaleIt reads them again after a drag has resized the text.
  s.UpdateHandles();
  for (const dtp::TdtpHandle& h : s.HandlePainter()->Handles())
    if (h.Code == kind) return ScreenPoint(s, h.Position.X, h.Position.Y);
  // With no such handle the result is (0, 0), so a test goes on from the viewport's corner and
  // fails on its later checks rather than here.
  qWarning("no handle %d", kind);
  return {};
}

// Lightness below 100 (of 255) counts as the dark ink of letters, both for a single pixel and for
// counting pixels before and during editing.
bool IsInk(const QColor& c) {
  return c.lightness() < 100;
}

} // namespace

// The engine scope lives as long as the test object, so it spans every slot; each slot makes its
// own window through ActiveWindow.
class DesktopHabitsTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;
  // Folder for the cards saved by the tests; it is removed together with the test object.
  QTemporaryDir m_Dir;

private slots:
  void initTestCase() {
    // Set once, before any window exists, so number boxes and status texts use the decimal comma
    // the rows expect, such as "7,5", "3,25" and "12,5 mm".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Settings are reset both here and before each slot, so every slot starts from the same
    // settings; arrowKeysNudge overrides them per row.
    ResetSettings();
  }
  void init() { ResetSettings(); }

  void clickSelects_data() {
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("clickFirstAgain");
    QTest::addColumn<QList<int>>("selected"); // 0 the first circle, 1 the second
    // The window added the clicked shape to the selection before the document saw the
    // press, so the document kept both.
    QTest::newRow("plain click selects it alone")
        << Qt::KeyboardModifiers() << false << QList<int>{1};
    QTest::newRow("Shift adds") << Qt::KeyboardModifiers(Qt::ShiftModifier) << false
                                << QList<int>{0, 1};
    QTest::newRow("Ctrl adds") << Qt::KeyboardModifiers(Qt::ControlModifier) << false
                               << QList<int>{0, 1};
    QTest::newRow("Shift removes")
        << Qt::KeyboardModifiers(Qt::ShiftModifier) << true << QList<int>{};
    QTest::newRow("Ctrl removes") << Qt::KeyboardModifiers(Qt::ControlModifier) << true
                                  << QList<int>{};
  }
  // The first click always selects the first circle alone; the second click, with the row's
  // modifiers, hits either the second circle (to add it) or the first again (to drop it). In
  // "Shift removes" the Shift click on the selected first circle deselects it, and since the
  // second was never selected the list ends empty.
  void clickSelects() {
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, clickFirstAgain);
    QFETCH(QList<int>, selected);
    auto w = ActiveWindow();
    // Circles at (10, 10) and (50, 60) mm; at 30 by 20 mm, the size the status line reports in
    // statusLinePositions, their boxes (10 to 40 by 10 to 30, 50 to 80 by 60 to 80) do not
    // overlap, so each middle hits one shape only.
    dtp::TdtpShape* shapes[] = {Add(*w, Circle(false, 10, 10)), Add(*w, Circle(false, 50, 60))};
    QTest::mouseClick(Page(*w), Qt::LeftButton, {}, Middle(*shapes[0]));
    QCOMPARE(Selected(*w), QList<dtp::TdtpShape*>{shapes[0]});
    QTest::mouseClick(Page(*w), Qt::LeftButton, modifiers,
                      Middle(*shapes[clickFirstAgain ? 0 : 1]));
    QList<dtp::TdtpShape*> expected;
    for (int i : selected) expected << shapes[i];
    QCOMPARE(Selected(*w), expected);
  }

  void rightClickSelectsForItsMenu() {
    auto w = ActiveWindow();
    dtp::TdtpShape* a = Add(*w, Circle(false, 10, 10));
    dtp::TdtpShape* b = Add(*w, Circle(false, 50, 60));
    // A left click first selects `a`, so the right press has a selection to replace.
    QTest::mouseClick(Page(*w), Qt::LeftButton, {}, Middle(*a));
    QTest::mousePress(Page(*w), Qt::RightButton, {}, Middle(*b));
    // Checked between press and release: the right press alone has already moved the selection to
    // `b`, before the menu is up.
    QCOMPARE(Selected(*w), QList<dtp::TdtpShape*>{b});
    QTest::mouseRelease(Page(*w), Qt::RightButton, {}, Middle(*b));
    // The menu opens on the release and not at once, hence the retrying check; it is then closed
    // so no popup is left open when the window goes.
    QTRY_VERIFY(Child<QMenu>(w.get(), "popupMenu")->isVisible());
    Child<QMenu>(w.get(), "popupMenu")->close();
  }

  // Tab walks the shapes in the order they were added and wraps from the last back to the first
  // (0, 1, 2, 0); focus staying in the view shows Tab was not used for moving focus between
  // widgets.
  void tabStepsThroughShapesAndEscClears() {
    auto w = ActiveWindow();
    dtp::TdtpShape* shapes[] = {Add(*w, Circle(false, 10, 10)), Add(*w, Circle(false, 50, 60)),
                                Add(*w, Circle(false, 20, 100))};
    QWidget* view = &w->View();
    const QList<int> forward{0, 1, 2, 0};
    for (int i : forward) {
      QTest::keyClick(view, Qt::Key_Tab);
      QCOMPARE(Selected(*w), QList<dtp::TdtpShape*>{shapes[i]});
      QVERIFY(view->hasFocus());
    }
    // From the first shape, Shift+Tab wraps back to the last one.
    QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(Selected(*w), QList<dtp::TdtpShape*>{shapes[2]});
    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(Selected(*w).isEmpty());
  }

  // The ink column checks the premise of each row: in the first three rows the middle pixel is
  // blank, so a selecting click there shows the hit test takes the whole box, not only the
  // letters' pixels.
  void clickInsideTextSelectsIt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shadow");
    QTest::addColumn<bool>("ink"); // whether the middle of the box shows the letter's ink
    QTest::newRow("inside an o") << "o" << true << false;
    QTest::newRow("inside an o, drawn directly") << "o" << false << false;
    QTest::newRow("between letters") << "i i" << true << false;
    QTest::newRow("on a letter") << "l" << true << true;
  }
  void clickInsideTextSelectsIt() {
    QFETCH(QString, text);
    QFETCH(bool, shadow);
    QFETCH(bool, ink);
    auto w = ActiveWindow();
    // A circle is clicked first so that the selection is elsewhere and the click on the heading
    // has to move it.
    dtp::TdtpShape* circle = Add(*w, Circle(false, 60, 100));
    auto* heading = Add(*w, Heading(reinterpret_cast<const char16_t*>(text.utf16()), 30, shadow));
    QTest::mouseClick(Page(*w), Qt::LeftButton, {}, Middle(*circle));
    const QPoint p = Middle(*heading);
    // Grabbed before the click, so the pixel tested is the one the click lands on while the
    // heading is not yet selected.
    const QImage shown = Page(*w)->grab().toImage();
    QCOMPARE(IsInk(shown.pixelColor(p)), ink);
    QTest::mouseClick(Page(*w), Qt::LeftButton, {}, p);
    QCOMPARE(Selected(*w), QList<dtp::TdtpShape*>{heading});
    // A double-click there edits it.
    QTest::mouseDClick(Page(*w), Qt::LeftButton, {}, p);
    // The double-click puts the card into editing, with the heading as the shape being edited.
    QCOMPARE(w->Card().DragState(), dtp::dsEditing);
    QCOMPARE(w->Card().EditShape(), heading);
  }

  // Without a grid a press moves 0.5 mm and Shift+press 5 mm. On a grid the rows expect whole grid
  // steps: right on a 2 mm grid moves 2 mm; Shift on a 1 mm grid stays 5 mm, a multiple of 1;
  // Shift on a 2 mm grid moves 6 mm, the first multiple of 2 not below 5.
  void arrowKeysNudge_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("grid"); // the grid spacing setting in 1/100 mm, empty: off
    QTest::addColumn<QPointF>("moved");
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers shift(Qt::ShiftModifier);
    QTest::newRow("right") << int(Qt::Key_Right) << none << "" << QPointF(0.5, 0);
    QTest::newRow("left") << int(Qt::Key_Left) << none << "" << QPointF(-0.5, 0);
    QTest::newRow("up, Shift") << int(Qt::Key_Up) << shift << "" << QPointF(0, -5);
    QTest::newRow("down, Shift") << int(Qt::Key_Down) << shift << "" << QPointF(0, 5);
    QTest::newRow("right on a 2 mm grid") << int(Qt::Key_Right) << none << "200" << QPointF(2, 0);
    QTest::newRow("up, Shift, 1 mm grid") << int(Qt::Key_Up) << shift << "100" << QPointF(0, -5);
    QTest::newRow("down, Shift, 2 mm grid") << int(Qt::Key_Down) << shift << "200" << QPointF(0, 6);
  }
  void arrowKeysNudge() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, grid);
    QFETCH(QPointF, moved);
    // Key-value pairs: "HG" set to "1" turns the grid on, which the next check reads back from the
    // grid command; "ABSTAND" is the row's spacing.
    if (!grid.isEmpty()) ResetSettings({"HG", "1", "ABSTAND", grid});
    auto w = ActiveWindow();
    QCOMPARE(w->Action(Command::ShowGrid)->isChecked(), !grid.isEmpty());
    dtp::TdtpShape* a = Add(*w, Circle(false, 20, 40));
    dtp::TdtpShape* b = Add(*w, Circle(false, 60, 80));
    QTest::mouseClick(Page(*w), Qt::LeftButton, {}, Middle(*a));
    // Both circles are selected, so one press must move each of them by the same amount.
    QTest::mouseClick(Page(*w), Qt::LeftButton, Qt::ShiftModifier, Middle(*b));
    QTest::keyClick(&w->View(), Qt::Key(key), modifiers);
    QCOMPARE(QPointF(a->DocLeft(), a->DocTop()), QPointF(20, 40) + moved);
    QCOMPARE(QPointF(b->DocLeft(), b->DocTop()), QPointF(60, 80) + moved);
    // One undo puts the shapes back, so the press over two shapes is a single step.
    QVERIFY(w->Card().Undo());
    QCOMPARE(QPointF(a->DocLeft(), a->DocTop()), QPointF(20, 40));
  }

  // Four Right presses of 0.5 mm and one Down give (22, 40.5), all one step. Two Left presses on
  // `b` give 59, one step. One Up on `a` gives 40, another step. Undoing three times walks back
  // 40.5, 60 and (20, 40).
  void nudgeBurstIsOneUndoStep() {
    auto w = ActiveWindow();
    dtp::TdtpShape* a = Add(*w, Circle(false, 20, 40));
    dtp::TdtpShape* b = Add(*w, Circle(false, 60, 80));
    // The adding of the circles is cleared from the history, so the final !CanUndo counts only the
    // three bursts.
    w->Card().ClearUndo();
    QTest::mouseClick(Page(*w), Qt::LeftButton, {}, Middle(*a));
    QWidget* view = &w->View();
    for (int i = 0; i < 4; ++i) QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(QPointF(a->DocLeft(), a->DocTop()), QPointF(22, 40.5));
    // Another shape breaks the burst.
    QTest::mouseClick(Page(*w), Qt::LeftButton, {}, Middle(*b));
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_Left);
    QCOMPARE(b->DocLeft(), 59.0f);
    // So does anything else that changes the card.
    QTest::mouseClick(Page(*w), Qt::LeftButton, {}, Middle(*a));
    QTest::keyClick(view, Qt::Key_Up);
    QCOMPARE(a->DocTop(), 40.0f);

    QVERIFY(w->Card().Undo());
    QCOMPARE(a->DocTop(), 40.5f);
    QVERIFY(w->Card().Undo());
    QCOMPARE(b->DocLeft(), 60.0f);
    QVERIFY(w->Card().Undo());
    QCOMPARE(QPointF(a->DocLeft(), a->DocTop()), QPointF(20, 40));
    QVERIFY(!w->Card().CanUndo());
    // Redo brings back the whole first burst at once, four Right presses and a Down.
    QVERIFY(w->Card().Redo());
    QCOMPARE(QPointF(a->DocLeft(), a->DocTop()), QPointF(22, 40.5));

    // Saving ends a burst too: the press after it is a change to save.
    QTest::keyClick(view, Qt::Key_Up);
    // After the Up before it `a` is at 40; the save falls between that press and the next, which
    // takes it to 39.5.
    QVERIFY(w->SaveCardAs(m_Dir.filePath("Burst.wqx")));
    QTest::keyClick(view, Qt::Key_Up);
    QVERIFY(w->Card().HasUnsavedChanges());
    // Undo gives 40, the saved position, not 40.5; so the press after the save was a step of its
    // own, and the card is back at its saved state.
    QVERIFY(w->Card().Undo());
    QCOMPARE(a->DocTop(), 40.0f);
    QVERIFY(!w->Card().HasUnsavedChanges());
  }

  // Ctrl+Z and Ctrl+Y on the page undo and redo, as the menu's entries do.
  void undoAndRedoKeys() {
    auto w = ActiveWindow();
    dtp::TdtpShape* a = Add(*w, Circle(false, 20, 40));
    w->Card().ClearUndo();
    QTest::mouseClick(Page(*w), Qt::LeftButton, {}, Middle(*a));
    QWidget* view = &w->View();
    // Nudging is used as a change that one Ctrl+Z on the view takes back and Ctrl+Y restores, both
    // 0.5 mm apart.
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(a->DocLeft(), 20.5f);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(a->DocLeft(), 20.0f);
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(a->DocLeft(), 20.5f);
  }

  // The third row drags from (460, 160) to (60, 120), the same ground as the flat row in the
  // opposite direction. A flat rectangle leaves the height to decide the size, a tall one the
  // width.
  void textDraggedIntoRectangleFitsIt_data() {
    QTest::addColumn<QRect>("rectangle"); // view pixels
    QTest::addColumn<bool>("byHeight");   // the height sets the size, else the width
    QTest::newRow("flat rectangle") << QRect(60, 120, 400, 40) << true;
    QTest::newRow("tall rectangle") << QRect(60, 120, 200, 160) << false;
    QTest::newRow("dragged up and left") << QRect(460, 160, -400, -40) << true;
  }
  void textDraggedIntoRectangleFitsIt() {
    QFETCH(QRect, rectangle);
    QFETCH(bool, byHeight);
    auto w = ActiveWindow();
    // The history is cleared so the single Undo at the end can only take back the insertion.
    w->Card().ClearUndo();
    WhenModal<TextDialog>([](TextDialog* d) {
      Child<QLineEdit>(d, "textBox")->setText("Alles Gute");
      QTest::mouseClick(Child<QPushButton>(d, "okButton"), Qt::LeftButton);
    });
    QTest::mouseClick(ButtonOf(*w, Command::InsertText), Qt::LeftButton);
    // The hint appears after the dialog has closed; waiting for it makes sure the window is ready
    // to insert before the drag starts.
    QTRY_COMPARE(Child<QLabel>(w.get(), "statusHint")->text(),
                 QString("Klicken oder Rechteck aufziehen, um den Text einzufügen"));
    // QRect's bottomRight is left + width - 1, so adding (1, 1) ends the drag at left + width; for
    // (60, 120, 400, 40) the drag runs from (60, 120) to (460, 160).
    Drag(Page(*w), rectangle.topLeft(), rectangle.bottomRight() + QPoint(1, 1));
    QCOMPARE(w->Card().ShapeCount(), 1);
    dtp::TdtpShape* text = w->Card().Shapes(0);
    const QPoint topLeft = ScreenPoint(*text, 0, 0);
    const QPoint bottomRight = ScreenPoint(*text, text->DocWidth(), text->DocHeight());
    const dtp::TRect box{topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()};
    // The rectangle grows by a pixel on the right and bottom to match the drag's end point, and
    // the check below allows two or three pixels of rounding on each side.
    const QRect r = rectangle.normalized().adjusted(0, 0, 1, 1);
    // Inside the rectangle (a pixel of rounding), filling it one way.
    QVERIFY2(
        box.Left >= r.left() - 2 && box.Top >= r.top() - 2 && box.Right <= r.right() + 3 &&
            box.Bottom <= r.bottom() + 3,
        qPrintable(
            QString("%1,%2 - %3,%4").arg(box.Left).arg(box.Top).arg(box.Right).arg(box.Bottom)));
    // Screen pixels per millimetre; multiplying the text's size in mm by it gives its size in
    // pixels, which must match the rectangle's height (or width) within 3 pixels.
    const float dpm = w->Card().ScreenDpm();
    if (byHeight)
      QVERIFY(std::fabs(text->DocHeight() * dpm - r.height()) < 3);
    else
      QVERIFY(std::fabs(text->DocWidth() * dpm - r.width()) < 3);
    // One undo step takes it away.
    QVERIFY(w->Card().Undo());
    QCOMPARE(w->Card().ShapeCount(), 0);
  }

  void textPlacedByClickKeepsItsSize() {
    auto w = ActiveWindow();
    dtp::card::TTextOptions options;
    options.Text = u"Alles Gute";
    auto made = dtp::card::MakeText(options);
    // The text is handed to the card directly, without the dialog; a plain click then places it.
    w->Card().InsertTextByMouse(std::move(made));
    QTest::mouseClick(Page(*w), Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(w->Card().ShapeCount(), 1);
    auto* text = dynamic_cast<dtp::TdtpTextBaseShape*>(w->Card().Shapes(0));
    QVERIFY(text);
    // Placed by a click, the text keeps the point size of its options, within 0.01 pt.
    QVERIFY(std::fabs(text->FontSizePt() - options.Style.Points) < 0.01f);
  }

  // Sides are dragged by `by` pixels (scale 0). Corners are dragged along the diagonal to `scale`
  // times the size: with the fixed handle at (100, 100) and the dragged one at (300, 160), 1.5
  // gives (100, 100) + (200, 60) * 1.5 = (400, 190).
  void textHandlesScaleIt_data() {
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("fixed"); // the handle that must stay where it was
    QTest::newRow("right side") << int(dtp::hkRight) << QPoint(60, 0) << 0.0 << int(dtp::hkLeft);
    QTest::newRow("left side") << int(dtp::hkLeft) << QPoint(-60, 0) << 0.0 << int(dtp::hkRight);
    QTest::newRow("bottom side") << int(dtp::hkBottom) << QPoint(0, 20) << 0.0 << int(dtp::hkTop);
    QTest::newRow("bottom right corner")
        << int(dtp::hkBottomRight) << QPoint(0, 0) << 1.5 << int(dtp::hkTopLeft);
    QTest::newRow("top left corner")
        << int(dtp::hkTopLeft) << QPoint(0, 0) << 0.75 << int(dtp::hkBottomRight);
  }
  void textHandlesScaleIt() {
    QFETCH(int, handle);
    QFETCH(QPoint, by);
    QFETCH(double, scale);
    QFETCH(int, fixed);
    auto w = ActiveWindow();
    auto* text = Add(*w, Heading(u"Hallo Oma", 12, false));
    QTest::mouseClick(Page(*w), Qt::LeftButton, {}, Middle(*text));
    const float width = text->DocWidth(), height = text->DocHeight();
    const float font = text->GetFontHeight();
    const QPoint from = HandleAt(*text, handle);
    const QPoint stays = HandleAt(*text, fixed);
    // A corner is dragged along the diagonal to `scale` times the size.
    QPoint to = from + by;
    // QPoint times double rounds each coordinate to whole pixels.
    if (scale > 0) to = stays + (from - stays) * scale;
    Drag(Page(*w), from, to);
    // Holds in every row, sides included: dragging a side scales the whole text, so its height
    // changes too.
    QVERIFY(text->DocHeight() != height);
    // The letters scaled with the box: the aspect is kept.
    QVERIFY(std::fabs(text->DocWidth() / text->DocHeight() - width / height) < 0.02f);
    // The font height changes by the same ratio as the box height; a box made 1.5 times as high
    // has a font 1.5 times as high, within 0.02.
    QVERIFY(std::fabs(text->GetFontHeight() / font - text->DocHeight() / height) < 0.02f);
    // The handle opposite the dragged one stays within 2 pixels of where it was; a dragged corner
    // must also end within 3 pixels of the drag's end.
    QVERIFY((HandleAt(*text, fixed) - stays).manhattanLength() <= 2);
    if (scale > 0) QVERIFY2((HandleAt(*text, handle) - to).manhattanLength() <= 3, "corner");
  }

  // Alpha 0 to 255 is shown in percent. Typing "50" gives 127.5, rounded to 128. In "999" the
  // third 9 is refused, leaving 99 %, 252. In "7,5" the comma is refused, leaving 7 %, 18. Letters
  // leave the starting 8 % and alpha 20.
  void typedNumbers_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("alpha"); // the selected shape's after typing, -1: unchanged
    // The box is in percent (the shape's 20 of 255 shows as 8 %).
    QTest::newRow("whole number") << "50" << 50.0 << 128;
    QTest::newRow("letters refused") << "ab" << 8.0 << -1;
    QTest::newRow("above the range refused") << "999" << 99.0 << 252;
    QTest::newRow("no decimals in a whole-number box") << "7,5" << 7.0 << 18;
  }
  void typedNumbers() {
    QFETCH(QString, typed);
    QFETCH(double, value);
    QFETCH(int, alpha);
    auto w = ActiveWindow();
    dtp::TdtpShape* circle = Add(*w, Circle(false, 20, 40));
    // Set before the dialog opens, so the box starts at 8 (20 of 255 is 7.8 %).
    circle->SetMasterAlpha(20);
    QTest::mouseClick(Page(*w), Qt::LeftButton, {}, Middle(*circle));
    w->Action(Command::Opacity)->trigger();
    OpacityDialog& dialog = w->OpacityEditor();
    QTRY_VERIFY(dialog.isVisible());
    SpinBox* box = Child<SpinBox>(&dialog, "masterAlpha");
    box->setFocus();
    // Everything in the box is selected so that the typed text replaces the shown number instead
    // of adding to it.
    box->selectAll();
    QTest::keyClicks(box, typed);
    // Acting as the user types, before Enter or leaving the box.
    QCOMPARE(box->value(), value);
    QCOMPARE(circle->MasterAlpha(), alpha < 0 ? 20 : alpha);
    Child<QPushButton>(&dialog, "okButton")->click();
  }

  void spinBoxTyping_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    QTest::newRow("decimal comma") << "3,25" << 3.25;
    QTest::newRow("letters refused") << "x7" << 7.0;
    QTest::newRow("above the range refused") << "12" << 1.0;
    QTest::newRow("a third decimal refused") << "0,125" << 0.12;
  }
  // The rows take this box as 0 to 10 with two decimals and a step of 1: "12" keeps only the 1,
  // since 12 is above 10; "0,125" keeps 0.12; Up from the typed value adds 1 but never passes 10.
  void spinBoxTyping() {
    QFETCH(QString, typed);
    QFETCH(double, value);
    SpinBox box(0, 10, 1, 2, 2);
    QList<double> changes;
    connect(&box, &SpinBox::valueChanged, [&](double v) { changes << v; });
    box.show();
    box.setFocus();
    box.selectAll();
    QTest::keyClicks(&box, typed);
    QCOMPARE(box.value(), value);
    // The value is reported while typing, and the last report is the final value.
    QVERIFY(!changes.isEmpty());
    QCOMPARE(changes.last(), value);
    // The arrows go on from the typed number in the same steps.
    QTest::keyClick(&box, Qt::Key_Up);
    QCOMPARE(box.value(), std::min(10.0, value + 1));
  }

  void settingsSpacingTakesTypedNumbers() {
    auto w = ActiveWindow();
    bool typed = false;
    WhenModal<SettingsDialog>([&](SettingsDialog* d) {
      auto* spacing = d->findChildren<QDoubleSpinBox*>().value(0);
      // Without a spin box the dialog is rejected and `typed` stays false, so the check after it
      // fails.
      if (!spacing) return d->reject();
      spacing->selectAll();
      QTest::keyClicks(spacing, "2,5");
      typed = spacing->value() == 2.5;
      // Accepting the dialog is what stores the typed spacing in the window's settings, read back
      // below.
      d->accept();
    });
    w->Action(Command::Settings)->trigger();
    QVERIFY(typed);
    QCOMPARE(w->Settings().GridSpacing, 2.5);
  }

  // For keys the expected zoom is the previous one times the factor, e.g. 80 % with Ctrl++ gives
  // 88 %; for the field it is an absolute percent of the real size. "list 50 %" picks the entry
  // "50 %", the text after "list ".
  void zoom_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<double>("factor"); // of the zoom before, 0: see `percent`
    QTest::addColumn<int>("percent");   // of the real size
    QTest::newRow("Ctrl++") << "Ctrl++" << 1.1 << 0;
    QTest::newRow("Ctrl+-") << "Ctrl+-" << 1 / 1.1 << 0;
    QTest::newRow("Ctrl+0") << "Ctrl+0" << 0.0 << 100;
    QTest::newRow("typed into the field") << "200" << 0.0 << 200;
    QTest::newRow("typed with a percent sign") << "75 %" << 0.0 << 75;
    QTest::newRow("picked from the list") << "list 50 %" << 0.0 << 50;
  }
  void zoom() {
    QFETCH(QString, how);
    QFETCH(double, factor);
    QFETCH(int, percent);
    auto w = ActiveWindow();
    // Percent of the real size, read before the change so the factor rows have a base.
    const double before = StatusLine::ZoomPercentOf(w->View());
    QComboBox* field = Child<QComboBox>(w.get(), "zoomBox");
    if (how == "Ctrl++")
      QTest::keyClick(&w->View(), Qt::Key_Plus, Qt::ControlModifier);
    else if (how == "Ctrl+-")
      QTest::keyClick(&w->View(), Qt::Key_Minus, Qt::ControlModifier);
    else if (how == "Ctrl+0")
      QTest::keyClick(&w->View(), Qt::Key_0, Qt::ControlModifier);
    else if (how.startsWith("list"))
      emit field->textActivated(field->itemText(field->findText(how.mid(5))));
    else {
      field->lineEdit()->setFocus();
      field->lineEdit()->selectAll();
      QTest::keyClicks(field->lineEdit(), how);
      QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    }
    const double after = StatusLine::ZoomPercentOf(w->View());
    const double expected = factor > 0 ? before * factor : percent;
    // Within half a percent; the field must then show the rounded value, e.g. 88.0 as "88 %", and
    // it may update later, hence the retrying check.
    QVERIFY2(std::fabs(after - expected) < 0.5, qPrintable(QString::number(after)));
    QTRY_COMPARE(field->currentText(), QString("%1 %").arg(std::lround(expected)));
  }

  void viewMenuFitsThePage_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("Ganze Seite") << int(Command::ZoomPage);
    QTest::newRow("Seitenbreite") << int(Command::ZoomWidth);
  }
  void viewMenuFitsThePage() {
    QFETCH(int, command);
    auto w = ActiveWindow();
    dtp::TdtpDocument& card = w->Card();
    // A new card starts with the whole page in view.
    const float whole = card.ScreenDpm();
    const dtp::TFloatPoint corner =
        card.DocToScreen({card.CurrentPage()->DocLeft() + card.PageWidth(),
                          card.CurrentPage()->DocTop() + card.PageHeight()});
    QVERIFY(corner.X <= Page(*w)->width() && corner.Y <= Page(*w)->height());
    // Three zoom-ins at 1.1 each give 1.1^3 = 1.331 times the whole-page zoom, above the 1.3
    // checked next.
    for (int i = 0; i < 3; ++i) QTest::keyClick(&w->View(), Qt::Key_Plus, Qt::ControlModifier);
    QVERIFY(card.ScreenDpm() > whole * 1.3f);
    ChooseFromMenu(*w, "Ansicht", w->Action(Command(command)));
    const float fitted = card.ScreenDpm();
    if (Command(command) == Command::ZoomPage) {
      // Fitting the whole page returns exactly to the zoom the card started with.
      QCOMPARE(fitted, whole);
    } else {
      // Calling the card's width fit again gives the same zoom as the menu entry did, so the entry
      // fits the width and a second fit changes nothing.
      card.ZoomToWidth();
      QCOMPARE(card.ScreenDpm(), fitted);
    }
  }

  void gridCommand() {
    auto w = ActiveWindow();
    QAction* grid = w->Action(Command::ShowGrid);
    QVERIFY(!grid->isChecked());
    ChooseFromMenu(*w, "Ansicht", grid);
    QVERIFY(grid->isChecked());
    // The grid turns snapping on, switches the helper method and is stored as setting "HG", yet it
    // is not an unsaved change of the card.
    QVERIFY(w->Card().SnapToGrid());
    QCOMPARE(w->Card().HelperMethod(), dtp::hmGrid);
    QCOMPARE(StoredSetting("HG").toString(), QString("1"));
    QVERIFY(!w->Card().HasUnsavedChanges());
    ChooseFromMenu(*w, "Ansicht", grid);
    QVERIFY(!w->Card().SnapToGrid());
    QCOMPARE(w->Card().HelperMethod(), dtp::hmNone);
    QCOMPARE(StoredSetting("HG").toString(), QString("0"));
  }

  void statusLine_data() {
    // Each insert command shows its own hint; with no command the hint label is empty.
    QTest::addColumn<int>("insert"); // a command, or -1 for none
    QTest::addColumn<QString>("hint");
    QTest::newRow("rectangle") << int(Command::InsertRectangle)
                               << "Rechteck aufziehen, um das Rechteck einzufügen";
    QTest::newRow("circle") << int(Command::InsertCircle)
                            << "Rechteck aufziehen, um den Kreis einzufügen";
    QTest::newRow("line") << int(Command::InsertLine) << "Linie vom Anfang bis zum Ende aufziehen";
    QTest::newRow("nothing") << -1 << "";
  }
  void statusLine() {
    QFETCH(int, insert);
    QFETCH(QString, hint);
    auto w = ActiveWindow();
    if (insert >= 0) w->Action(Command(insert))->trigger();
    QCOMPARE(Child<QLabel>(w.get(), "statusHint")->text(), hint);
    // The format stays where it was.
    QCOMPARE(w->StatusText(),
             QString::fromUtf8(
                 dtp::card::CardFormat(dtp::card::TCardFormatId::A4FoldedToA6Portrait).Text));
    // Esc ends the pending insertion and the hint clears, which may happen later, hence the
    // retrying check.
    QTest::keyClick(&w->View(), Qt::Key_Escape);
    QTRY_COMPARE(Child<QLabel>(w.get(), "statusHint")->text(), QString());
  }

  void statusLinePositions() {
    auto w = ActiveWindow();
    dtp::TdtpShape* circle = Add(*w, Circle(false, 12.5f, 40));
    // Over the page, the pointer's position.
    const QPoint over = ScreenPoint(*circle, -5, -10);
    QTest::mouseMove(Page(*w), over);
    QTRY_VERIFY(Child<QLabel>(w.get(), "statusPosition")->text().startsWith("Zeiger X 7,"));
    // With a shape selected the label shows its box instead of the pointer; a 0.5 mm nudge to the
    // right then takes X from 12,5 to 13,0.
    QTest::mouseClick(Page(*w), Qt::LeftButton, {}, Middle(*circle));
    QTRY_COMPARE(Child<QLabel>(w.get(), "statusPosition")->text(),
                 QString("X 12,5 mm  Y 40,0 mm  B 30,0 mm  H 20,0 mm"));
    QTest::keyClick(&w->View(), Qt::Key_Right);
    QTRY_COMPARE(Child<QLabel>(w.get(), "statusPosition")->text(),
                 QString("X 13,0 mm  Y 40,0 mm  B 30,0 mm  H 20,0 mm"));
    QVERIFY(w->SaveCardAs(m_Dir.filePath("Geburtstag.wqx")));
    // The save message names only the file, not its folder.
    QCOMPARE(w->statusBar()->currentMessage(), QString("Gespeichert: Geburtstag.wqx"));
  }

  // A saved card stays unchanged through an edit in place that changes nothing: Esc gives
  // the text back, Enter without typing keeps it. A new text is one undo step above the
  // saved card.
  void editInPlaceKeepsTheSavedState_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("end");
    QTest::addColumn<bool>("changed");
    QTest::newRow("typed, Esc") << "Neu" << int(Qt::Key_Escape) << false;
    QTest::newRow("nothing typed, Esc") << "" << int(Qt::Key_Escape) << false;
    QTest::newRow("nothing typed, Enter") << "" << int(Qt::Key_Return) << false;
    QTest::newRow("typed, Enter") << "Neu" << int(Qt::Key_Return) << true;
  }

  void editInPlaceKeepsTheSavedState() {
    QFETCH(QString, typed);
    QFETCH(int, end);
    QFETCH(bool, changed);
    auto w = ActiveWindow();
    auto* heading = Add(*w, Heading(u"Hallo", 20, false));
    // Saving first makes the unmodified state the starting point, so the modified flag shows only
    // what the edit does.
    QVERIFY(w->SaveCardAs(m_Dir.filePath("bearbeitet.wqx")));
    QTest::mouseClick(Page(*w), Qt::LeftButton, {}, Middle(*heading));
    // F2 starts editing the selected heading in place.
    QTest::keyClick(&w->View(), Qt::Key_F2);
    QCOMPARE(w->Card().DragState(), dtp::dsEditing);
    QTest::keyClicks(&w->View(), typed);
    // Typing alone marks the window modified at once, before the edit is ended.
    QCOMPARE(w->isWindowModified(), !typed.isEmpty());
    QTest::keyClick(&w->View(), static_cast<Qt::Key>(end));
    QCOMPARE(w->Card().DragState(), dtp::dsIdle);
    QCOMPARE(QString::fromStdU16String(heading->Text()), changed ? typed : QString("Hallo"));
    QCOMPARE(w->isWindowModified(), changed);
    // Closing the window asks a question only when the edit really changed the text.
    QCOMPARE(w->CloseNeedsQuestion(), changed);
    if (!changed) return;
    // Undoing the one step of the new text returns to the saved card, so the window is no longer
    // modified; redo marks it again.
    w->Action(Command::Undo)->trigger();
    QCOMPARE(QString::fromStdU16String(heading->Text()), QString("Hallo"));
    QVERIFY(!w->isWindowModified());
    w->Action(Command::Redo)->trigger();
    QVERIFY(w->isWindowModified());
  }

  void editedTextShowsItsSelectionTinted() {
    auto w = ActiveWindow();
    auto* heading = Add(*w, Heading(u"Hallo", 20, false));
    QTest::mouseClick(Page(*w), Qt::LeftButton, {}, Middle(*heading));
    // A picture of the page with the heading selected but not yet edited, to tell the letters' ink
    // from the tint later.
    const QImage before = Page(*w)->grab().toImage();
    QTest::keyClick(&w->View(), Qt::Key_F2);
    QCOMPARE(w->Card().DragState(), dtp::dsEditing);
    QTRY_COMPARE(Child<QLabel>(w.get(), "statusHint")->text(),
                 QString("Text bearbeiten: Eingabe übernimmt, Esc verwirft die Änderung"));
    const QImage editing = Page(*w)->grab().toImage();
    // All of it is selected: every pixel of the box is tinted blue, the letters stay dark
    // and no grey hatching lies over them.
    const QPoint topLeft = ScreenPoint(*heading, 0, 0);
    const QPoint bottomRight = ScreenPoint(*heading, heading->DocWidth(), heading->DocHeight());
    const dtp::TRect box{topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()};
    int grey = 0, tinted = 0, ink = 0, pixels = 0;
    // Pixels 3 or more inside the box's edges are counted, away from its border. A pixel counts as
    // tinted when its blue is more than 30 above its red, and as ink when it is dark in both
    // pictures.
    for (int y = box.Top + 3; y < box.Bottom - 3; ++y)
      for (int x = box.Left + 3; x < box.Right - 3; ++x) {
        const QColor was = before.pixelColor(x, y), now = editing.pixelColor(x, y);
        ++pixels;
        if (now == QColor(128, 128, 128)) ++grey;
        if (now.blue() > now.red() + 30) ++tinted;
        if (IsInk(was) && IsInk(now)) ++ink;
      }
    QCOMPARE(grey, 0);
    // More than nine tenths of the counted pixels must be tinted, in integer arithmetic: of 1000
    // pixels, more than 900.
    QVERIFY2(tinted > pixels * 9 / 10, qPrintable(QString("%1 of %2").arg(tinted).arg(pixels)));
    QVERIFY(ink > 0);
  }
};

// Creates the application and runs the slots in the order they are declared, each data slot's rows
// before its test.
QTEST_MAIN(DesktopHabitsTest)
#include "desktop_habits_test.moc"
