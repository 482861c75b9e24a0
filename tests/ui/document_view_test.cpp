// The document view: what it hands the document for Qt's input, what it does for the
// document (scroll bars, timers, cursors, the hint window, the clipboard, popups), and
// that the page it paints is the page the document renders.

#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "app/ui/cursors.h"
#include "app/ui/document_view.h"
#include "app/ui/key_map.h"
#include "engine/engine_classes.h"
#include "engine/kinds/text/text_shape.h"
#include "engine/model/document.h"
#include "engine/model/page.h"

using namespace kartolino;
using namespace dtp;

namespace {

// A view of 600 × 400 pixels on a document with one A5 page.
struct Fixture {
  // The fixture owns both the document and the view, so each test that builds one gets a fresh,
  // unzoomed single-page document shown in a 600 × 400 window.
  TdtpDocument doc;
  DocumentView view;
  Fixture() {
    doc.SetPageCount(1);
    doc.Pages(0)->SetDocWidth(148);
    doc.Pages(0)->SetDocHeight(210);
    doc.Pages(0)->SetPageColor(0x80C0FF); // orange, as 0xBBGGRR
    view.resize(600, 400);
    view.show();
    // SetDocument is checked inside the constructor, so a throw there fails the running test
    // rather than escaping the fixture.
    QVERIFY_THROWS_NO_EXCEPTION(view.SetDocument(&doc));
    doc.ResetZoom();
  }
  // The view is detached while both members still exist; the members are then destroyed, the view
  // first, because it was declared last.
  ~Fixture() { view.SetDocument(nullptr); }
  TdtpTextShape& AddText(const std::u16string& text) {
    // The shape lives on the heap, so the reference taken here stays valid after ownership moves
    // to the document.
    auto owned = std::make_unique<TdtpTextShape>();
    TdtpTextShape& t = *owned;
    doc.AddShape(std::move(owned));
    t.SetFontName("Liberation Sans");
    t.SetFontHeight(10);
    t.SetText(text);
    t.SetPosition(20, 20);
    return t;
  }
  // A point on the shape's ink (text is hit on its letters only).
  QPoint InkOf(TdtpShape& s) {
    // The scan starts at the vertical middle of the screen bounds and goes down row by row, left
    // to right, because text is hit on its letters only and the bounds' corners may be blank.
    const TRect r = s.GetScreenBounds();
    for (int y = (r.Top + r.Bottom) / 2; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) {
        TdtpShape* hit = nullptr;
        if (doc.HitTest({x, y}, hit) && hit == &s) return {x, y};
      }
    // {-1, -1} means no pixel hit this shape; doubleClickEditsTextInPlace checks x for this before
    // clicking.
    return {-1, -1};
  }
};

} // namespace

// m_Engine is a member, so it lives as long as the test object and spans every slot below.
class DocumentViewTest : public QObject {
  Q_OBJECT
  TEngineScope m_Engine;

private slots:
  void virtualKeys_data();
  void virtualKeys();
  void typedCharacters_data();
  void typedCharacters();
  void shiftStates();
  void cursors();
  void paintsTheRenderedPage();
  void scrollBarsScrollTheDocument();
  void wheelScrollsAndCtrlWheelZoomsAboutThePointer();
  void timersTick();
  void hintWindowHasTheDocumentsColour();
  void clipboardRoundTrip();
  void rightClickAsksForThePopup();
  void doubleClickEditsTextInPlace();
};

void DocumentViewTest::virtualKeys_data() {
  QTest::addColumn<int>("qtKey");
  QTest::addColumn<int>("vk");
  // Letters and digits map to their upper-case ASCII codes, so 'A' gives 65, 'Z' gives 90 and '5'
  // gives 53.
  QTest::newRow("A") << int(Qt::Key_A) << 65;
  QTest::newRow("Z") << int(Qt::Key_Z) << 90;
  QTest::newRow("5") << int(Qt::Key_5) << 53;
  QTest::newRow("F2") << int(Qt::Key_F2) << int(vkF2);
  QTest::newRow("F5") << int(Qt::Key_F5) << int(vkF5);
  QTest::newRow("Return") << int(Qt::Key_Return) << int(vkReturn);
  QTest::newRow("Enter") << int(Qt::Key_Enter) << int(vkReturn);
  QTest::newRow("Escape") << int(Qt::Key_Escape) << int(vkEscape);
  QTest::newRow("Backspace") << int(Qt::Key_Backspace) << int(vkBack);
  // Qt reports Shift+Tab as Key_Backtab, so it must still become the Tab virtual key.
  QTest::newRow("Backtab") << int(Qt::Key_Backtab) << int(vkTab);
  QTest::newRow("Delete") << int(Qt::Key_Delete) << int(vkDelete);
  QTest::newRow("Home") << int(Qt::Key_Home) << int(vkHome);
  QTest::newRow("End") << int(Qt::Key_End) << int(vkEnd);
  QTest::newRow("Left") << int(Qt::Key_Left) << int(vkLeft);
  QTest::newRow("Down") << int(Qt::Key_Down) << int(vkDown);
  // A key with no virtual key maps to 0.
  QTest::newRow("unknown") << int(Qt::Key_Launch0) << 0;
}

void DocumentViewTest::virtualKeys() {
  QFETCH(int, qtKey);
  QFETCH(int, vk);
  QCOMPARE(int(VirtualKeyOf(qtKey)), vk);
}

void DocumentViewTest::typedCharacters_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("typed");
  QTest::newRow("letter") << int(Qt::Key_A) << 0 << "a"
                          << "a";
  QTest::newRow("umlaut") << int(Qt::Key_Adiaeresis) << 0 << "ä"
                          << "ä";
  // Ctrl with a letter yields that letter's control code even when Qt supplies no text: C, the
  // third letter, gives 0x03 and X gives 0x18.
  QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << ""
                          << "\x03";
  QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier) << "\x16"
                          << "\x16";
  QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier) << ""
                          << "\x18";
  // Return and Escape carry no text from Qt but still type "\r" and 0x1b.
  QTest::newRow("Return") << int(Qt::Key_Return) << 0 << ""
                          << "\r";
  QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << ""
                          << "\x1b";
  QTest::newRow("arrow") << int(Qt::Key_Left) << 0 << ""
                         << "";
  // Delete's 0x7f text is dropped, so the key reaches the document as a virtual key only.
  QTest::newRow("delete char") << int(Qt::Key_Delete) << 0 << "\x7f"
                               << "";
}

void DocumentViewTest::typedCharacters() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(QString, text);
  QFETCH(QString, typed);
  const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
  QCOMPARE(QString::fromStdU16String(CharactersOf(event)), typed);
}

void DocumentViewTest::shiftStates() {
  // Keyboard modifiers and held buttons merge into one shift state.
  QCOMPARE(ShiftStateOf(Qt::ShiftModifier | Qt::ControlModifier, Qt::LeftButton),
           TShiftState(ssShift | ssCtrl | ssLeft));
  QCOMPARE(ShiftStateOf(Qt::AltModifier, Qt::RightButton | Qt::MiddleButton),
           TShiftState(ssAlt | ssRight | ssMiddle));
  QCOMPARE(MouseButtonOf(Qt::RightButton), mbRight);
  QCOMPARE(MouseButtonOf(Qt::MiddleButton), mbMiddle);
}

// The document's seven own cursors are drawn pictures, each its own; the platform's numbers
// give Qt's shapes.
void DocumentViewTest::cursors() {
  QSet<qint64> pictures;
  for (const int c : {crRotation, crSizeCopy, crInsertLine, crInsertRectangle, crInsertEllipse,
                      crInsertText, crInsertPicture}) {
    const QCursor cursor = DocumentCursor(c);
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QVERIFY(!cursor.pixmap().isNull());
    pictures.insert(cursor.pixmap().cacheKey());
    const QImage image = DrawnCursorPixmap(c).toImage();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) ink += qAlpha(image.pixel(x, y)) > 128;
    QVERIFY2(ink > 20, qPrintable(QString::number(c)));
  }
  QCOMPARE(pictures.size(), 7);
  QCOMPARE(DocumentCursor(crDefault).shape(), Qt::ArrowCursor);
  QCOMPARE(DocumentCursor(crSizeNWSE).shape(), Qt::SizeFDiagCursor);
  QCOMPARE(DocumentCursor(crSizeNESW).shape(), Qt::SizeBDiagCursor);
  QCOMPARE(DocumentCursor(crSizeAll).shape(), Qt::SizeAllCursor);
  QCOMPARE(DocumentCursor(crHandPoint).shape(), Qt::PointingHandCursor);
  QCOMPARE(DocumentCursor(crHourGlass).shape(), Qt::WaitCursor);
  QCOMPARE(DocumentCursor(crCross).shape(), Qt::CrossCursor);
}

void DocumentViewTest::paintsTheRenderedPage() {
  Fixture f;
  // The grab waits for the window to be exposed, so the viewport has painted the page.
  QVERIFY(QTest::qWaitForWindowExposed(&f.view));
  const QImage shown = f.view.viewport()->grab().toImage();
  // The middle of the page's top part shows the page colour, the grey around it the
  // document's background.
  const TFloatPoint inside = f.doc.DocToScreen({74, 20});
  const QRgb page = shown.pixel(int(inside.X), int(inside.Y));
  // 0x80C0FF read as 0xBBGGRR gives red FF, green C0 and blue 80 in the painted pixel.
  QCOMPARE(qRed(page), 0xFF);
  QCOMPARE(qGreen(page), 0xC0);
  QCOMPARE(qBlue(page), 0x80);
  QVERIFY(f.view.PaintCount() > 0);
}

void DocumentViewTest::scrollBarsScrollTheDocument() {
  Fixture f;
  // At 300 % the page no longer fits the 400-pixel-high viewport, so the vertical bar gets a
  // range.
  f.doc.SetZoomPercent(300);
  QScrollBar* bar = f.view.verticalScrollBar();
  QVERIFY(bar->isEnabled());
  QVERIFY(bar->maximum() > 0);
  const float before = f.doc.ScrollY();
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  QCOMPARE(f.doc.ScrollY(), before + TVirtScrollBox::kLineStep);
  // The bar's value follows the document's scroll offset, truncated to an int.
  QCOMPARE(bar->value(), int(f.doc.ScrollY()));
  bar->triggerAction(QAbstractSlider::SliderToMaximum);
  QCOMPARE(bar->value(), bar->maximum());
  // ScrollY is a float and the bar an int, so a difference of 1 is allowed.
  QVERIFY(std::abs(f.doc.ScrollY() - bar->maximum()) <= 1);
}

void DocumentViewTest::wheelScrollsAndCtrlWheelZoomsAboutThePointer() {
  Fixture f;
  f.doc.SetZoomPercent(300);
  QWidget* vp = f.view.viewport();
  const QPoint at(200, 150);
  const float y0 = f.doc.ScrollY();
  // A y angle delta of -120 is one notch toward the user; it must scroll down by three line steps.
  QWheelEvent down(at, vp->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(vp, &down);
  QCOMPARE(f.doc.ScrollY(), y0 + 3 * TVirtScrollBox::kLineStep);

  const TFloatPoint under = f.doc.ScreenToDoc({float(at.x()), float(at.y())});
  const float dpm = f.doc.ScreenDpm();
  QWheelEvent zoomIn(at, vp->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                     Qt::NoScrollPhase, false);
  QApplication::sendEvent(vp, &zoomIn);
  // Ctrl with one notch away from the user zooms in by a factor of 1.1.
  QVERIFY(std::abs(f.doc.ScreenDpm() / dpm - 1.1f) < 0.001f);
  const TFloatPoint after = f.doc.DocToScreen(under);
  // The document point that was under the pointer before the zoom must still be within 1.5 pixels
  // of it afterwards.
  QVERIFY(std::abs(after.X - at.x()) <= 1.5f);
  QVERIFY(std::abs(after.Y - at.y()) <= 1.5f);
}

void DocumentViewTest::timersTick() {
  DocumentView view;
  int ticks = 0;
  // Created running, as the document expects of its timers (the page pictures' update).
  const int id = view.CreateTimer(5, [&ticks] { ++ticks; });
  // QTRY_VERIFY runs the event loop until the 5 ms timer has ticked at least twice.
  QTRY_VERIFY(ticks >= 2);
  view.SetTimerEnabled(id, false);
  const int stopped = ticks;
  // 30 ms covers six periods of a 5 ms timer, so any further tick would show.
  QTest::qWait(30);
  QCOMPARE(ticks, stopped);
  // A timer destroyed from its own tick is gone once the tick returns.
  int selfDestroyed = 0;
  int other = 0;
  // other is captured by reference, so the lambda reads the id that is assigned once CreateTimer
  // returns.
  other = view.CreateTimer(1, [&] {
    ++selfDestroyed;
    view.DestroyTimer(other);
  });
  view.SetTimerEnabled(other, true);
  QTRY_COMPARE(selfDestroyed, 1);
  // After 20 ms of 1 ms periods the count is still 1, so the destroyed timer never ticked again.
  QTest::qWait(20);
  QCOMPARE(selfDestroyed, 1);
  view.SetTimerEnabled(other, true); // an unknown id does nothing
  view.DestroyTimer(id);
}

void DocumentViewTest::hintWindowHasTheDocumentsColour() {
  Fixture f;
  // 0xE0FFFF read as 0xBBGGRR is red FF, green FF, blue E0, which the style sheet writes as
  // #ffffe0.
  f.view.SetHintWindowColor(0xE0FFFF);
  f.view.ShowHintWindow({10, 10}, "Blumen");
  // The hint is a QLabel child found by its object name.
  auto* hint = f.view.findChild<QLabel*>("documentHint");
  QVERIFY(hint);
  QVERIFY(hint->isVisible());
  QCOMPARE(hint->text(), QString("Blumen"));
  QVERIFY(hint->styleSheet().contains("#ffffe0"));
  f.view.HideHintWindow();
  QVERIFY(!hint->isVisible());
}

void DocumentViewTest::clipboardRoundTrip() {
  DocumentView view;
  // The ü checks that non-ASCII text survives both ways between the view's std::string and the
  // system clipboard.
  view.SetClipboardText("<Selection>ü</Selection>");
  QCOMPARE(view.ClipboardText(), std::string("<Selection>ü</Selection>"));
  QCOMPARE(QGuiApplication::clipboard()->text(), QString("<Selection>ü</Selection>"));
}

void DocumentViewTest::rightClickAsksForThePopup() {
  Fixture f;
  QSignalSpy popup(&f.view, &DocumentView::popupRequested);
  QTest::mouseClick(f.view.viewport(), Qt::RightButton, {}, QPoint(100, 100));
  QCOMPARE(popup.count(), 1);
  // The request carries the click in global coordinates, not viewport ones.
  QCOMPARE(popup.at(0).at(0).toPoint(), f.view.viewport()->mapToGlobal(QPoint(100, 100)));
}

// A double-click on a text edits it in place; the keys typed on the view go into it and
// Return keeps the new text.
void DocumentViewTest::doubleClickEditsTextInPlace() {
  Fixture f;
  TdtpTextShape& text = f.AddText(u"Hallo");
  QVERIFY(QTest::qWaitForWindowExposed(&f.view));
  const QPoint at = f.InkOf(text);
  QVERIFY(at.x() >= 0);
  // A single click precedes the double-click, as it does when a user double-clicks.
  QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(f.view.viewport(), Qt::LeftButton, {}, at);
  QCOMPARE(f.doc.DragState(), dsEditing);
  QCOMPARE(f.doc.EditShape(), static_cast<TdtpShape*>(&text));
  // End moves the caret behind "Hallo", so the typed " Welt" is appended.
  QTest::keyClick(&f.view, Qt::Key_End);
  QTest::keyClicks(&f.view, " Welt");
  QTest::keyClick(&f.view, Qt::Key_Return);
  QCOMPARE(QString::fromStdU16String(text.Text()), QString("Hallo Welt"));
  QVERIFY(f.doc.DragState() != dsEditing);
}

QTEST_MAIN(DocumentViewTest)
#include "document_view_test.moc"
