/*
 * Drives the document's mouse and keyboard editing through a scripted user and a fake host, on a
 * page at 10 px per mm whose corner sits at the client's origin, so that Px turns millimetres into
 * the pixels the user presses. Each test adds shapes, feeds presses, moves, releases, keys and
 * held modifiers, then reads back geometry, selection, drag state and what the host recorded:
 * cursors, repaints, popups, platform drags, clipboard text and hints. Tables of cases run one
 * shape at a time and delete it before the next, so that hit tests never meet a leftover shape.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "engine/engine_classes.h"
#include "engine/kinds/text/text_shape.h"
#include "engine/kinds/vector/box_shapes.h"
#include "engine/kinds/vector/line_shape.h"
#include "engine/model/document.h"
#include "engine/model/handles.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"
#include "platform/canvas/canvas.h"
#include "platform/core/errors.h"
#include "platform/host/fake_host.h"
#include "tests/support/scripted_user.h"

namespace dtp {
namespace {

using test::TScriptedUser;

// A page at 10 pixels per millimetre, so that a millimetre of drag is ten pixels.
class MouseEditing : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterEngineClasses();
    doc.SetHost(&host);
    doc.SetScreenDpm(10);
    // The page's corner at the client's origin and room for long drags.
    doc.SetWindowLeft(doc.CurrentPage()->DocLeft());
    doc.SetWindowTop(doc.CurrentPage()->DocTop());
    // A 3000 × 3000 pixel client keeps all drags inside the window; leaving it would start a
    // platform drag instead.
    host.Client = {3000, 3000};
  }
  // Returns the document's pointer to the new rectangle, which stays valid while the page owns the
  // shape.
  TdtpShape* AddRect(float x, float y, float w, float h) {
    auto s = std::make_unique<TdtpRectangleShape>();
    s->SetBounds(x, y, w, h);
    return doc.Shapes(doc.AddShape(std::move(s)));
  }
  // A point of the page (mm) in client pixels.
  TPoint Px(float x, float y) const {
    // LocalToScreen maps page millimetres to client pixels, rounded to the nearest pixel: with
    // this fixture (60, 55) mm is (600, 550).
    const TFloatPoint p = doc.CurrentPage()->LocalToScreen({x, y});
    return {static_cast<int>(std::lround(p.X)), static_cast<int>(std::lround(p.Y))};
  }
  TFakeHost host;
  TdtpDocument doc;
  TScriptedUser user{doc, host};
};

TEST_F(MouseEditing, HitOffsetsRingOutwardsToInnermostThenDiagonals) {
  // The axes come first, from radius 4 in to 1, each as +x, −x, +y, −y, and the four diagonals at
  // 3 come last, so the last offset is {-3, -3}.
  const std::vector<TPoint> expected = {{0, 0},  {4, 0},  {-4, 0}, {0, 4}, {0, -4}, {3, 0},
                                        {-3, 0}, {0, 3},  {0, -3}, {2, 0}, {-2, 0}, {0, 2},
                                        {0, -2}, {1, 0},  {-1, 0}, {0, 1}, {0, -1}, {3, 3},
                                        {-3, 3}, {3, -3}, {-3, -3}};
  EXPECT_EQ(doc.HitOffsets(), expected);
  struct Case {
    float sensitivity;
    size_t count;
    int diagonal;
  };
  // n = max(2, round(4 s)), d = round(0.71 n), ties to even.
  for (const Case c : {Case{0.1f, 13, 1}, {0.625f, 13, 1}, {0.875f, 21, 3}, {2.0f, 37, 6}}) {
    doc.SetHitSensitivity(c.sensitivity);
    ASSERT_EQ(doc.HitOffsets().size(), c.count) << c.sensitivity;
    // The last offset is the (−d, −d) diagonal, so its X is −d.
    EXPECT_EQ(doc.HitOffsets().back().X, -c.diagonal) << c.sensitivity;
  }
}

TEST_F(MouseEditing, HandleCursorTurnsWithTheShape) {
  TdtpShape* s = AddRect(50, 50, 20, 10);
  struct Case {
    float angle;
    int code, cursor;
  };
  // The cursor follows the handle's direction after turning: the top-left corner reads WE at 45°
  // and NESW at 90° and 270°, and the top handle changes from NS to NWSE between 22° and 23°.
  for (const Case c : {Case{0, hkTopLeft, crSizeNWSE},
                       {45, hkTopLeft, crSizeWE},
                       {90, hkTopLeft, crSizeNESW},
                       {270, hkTopLeft, crSizeNESW},
                       {0, hkLeft, crSizeWE},
                       {90, hkLeft, crSizeNS},
                       {22, hkTop, crSizeNS},
                       {23, hkTop, crSizeNWSE},
                       {0, hkBody, crDefault},
                       {0, hkRotate, crDefault}}) {
    s->SetDocAngle(c.angle);
    EXPECT_EQ(doc.HandleCursor(s, c.code), c.cursor) << c.angle << " " << c.code;
  }
}

TEST_F(MouseEditing, HandlesOfSelectedShapesWinOverBodiesOnTop) {
  TdtpShape* below = AddRect(50, 50, 20, 10);
  TdtpShape* above = AddRect(45, 45, 30, 30);
  below->SetSelected(true);
  TdtpShape* hit = nullptr;
  // (70, 55) mm is the selected lower shape's right middle handle and also lies inside the upper
  // shape's body (45–75 mm), and the handle is what gets hit.
  EXPECT_EQ(doc.HitTest(Px(70, 55), hit), hkRight);
  EXPECT_EQ(hit, below);
  // (60, 70) mm is inside the upper shape only; the lower one ends at y = 60 mm.
  EXPECT_EQ(doc.HitTest(Px(60, 70), hit), hkBody);
  EXPECT_EQ(hit, above);
  EXPECT_EQ(doc.HitTest(Px(150, 150), hit), hkNone);
  EXPECT_EQ(hit, nullptr);
  doc.SetReadOnly(true);
  // A read-only document reports no hit even on a body.
  EXPECT_EQ(doc.HitTest(Px(60, 70), hit), hkNone);
}

TEST_F(MouseEditing, EdgeAndCornerDragsKeepTheOppositeSide) {
  struct Case {
    const char* name;
    TFloatRect bounds; // left, top, width, height
    bool preserveAspect;
    TFloatPoint grab, to;
    TFloatRect expected;
  };
  // Worked: dragging the left edge from 50 to 62 mm passes the right edge at 60, so the width
  // stops at 1 mm and the left sits at 59; with aspect kept, a width of 20 → 30 mm makes the
  // height 15 mm, grown 2.5 mm each way, so the top goes to 47.5.
  const Case cases[] = {
      {"left edge past the right one stops at 1 mm",
       {50, 50, 10, 10},
       false,
       {50, 55},
       {62, 55},
       {59, 50, 1, 10}},
      {"right edge with aspect grows centred",
       {50, 50, 20, 10},
       true,
       {70, 55},
       {80, 55},
       {50, 47.5f, 30, 15}},
      {"bottom-right corner", {50, 50, 20, 10}, false, {70, 60}, {75, 70}, {50, 50, 25, 20}},
      {"top edge", {50, 50, 20, 10}, false, {60, 50}, {60, 45}, {50, 45, 20, 15}},
  };
  for (const Case& c : cases) {
    TdtpShape* s = AddRect(c.bounds.Left, c.bounds.Top, c.bounds.Right, c.bounds.Bottom);
    s->SetPreserveAspect(c.preserveAspect);
    s->SetSelected(true);
    user.Drag(Px(c.grab.X, c.grab.Y), Px(c.to.X, c.to.Y));
    EXPECT_EQ(doc.DragState(), dsIdle) << c.name;
    EXPECT_NEAR(s->DocLeft(), c.expected.Left, 1e-3) << c.name;
    EXPECT_NEAR(s->DocTop(), c.expected.Top, 1e-3) << c.name;
    EXPECT_NEAR(s->DocWidth(), c.expected.Right, 1e-3) << c.name;
    EXPECT_NEAR(s->DocHeight(), c.expected.Bottom, 1e-3) << c.name;
    // Deleting the last shape leaves the page empty for the next case.
    doc.DeleteShape(doc.ShapeCount() - 1);
  }
}

TEST_F(MouseEditing, RotationStepsWithAndWithoutAlt) {
  struct Case {
    float stepAngle;
    bool alt;
    double turn, expected;
  };
  // Worked: with a 15° step a 20° turn snaps to 15 and a 38° turn to 45 (38 / 15 ≈ 2.5, rounded to
  // 3 steps); with Alt a 15° step gives the free 20; with no step angle a 22° turn stays 22 unless
  // Alt is held, which gives 20.
  for (const Case c : {Case{15, false, 20, 15},
                       {15, true, 20, 20},
                       {0, true, 22, 20},
                       {0, false, 22, 22},
                       {15, false, 38, 45}}) {
    TdtpShape* s = AddRect(50, 50, 20, 10);
    s->SetSelected(true);
    doc.SetStepAngle(c.stepAngle);
    // The turning handle sits 5 mm above the top middle; turn it about the centre
    // counter-clockwise on the screen.
    const double r = 10, t = c.turn * M_PI / 180;
    // The turning handle sits at (60, 45) mm, 10 mm from the centre (60, 55); the target lies on
    // that circle at the turn's angle, so a turn of 0 would end where it started.
    const TPoint from = Px(60, 50 - 5);
    const TPoint to = Px(float(60 - r * std::sin(t)), float(55 - r * std::cos(t)));
    user.Press(from);
    user.Hold(c.alt ? ssAlt : 0);
    user.Move({(from.X + to.X) / 2, (from.Y + to.Y) / 2});
    user.Move(to);
    user.Release(to);
    // Releasing the held keys keeps Alt from reaching the next case.
    user.LetGo();
    EXPECT_NEAR(s->DocAngle(), c.expected, 0.5) << c.stepAngle << " " << c.alt << " " << c.turn;
    // The turn is about the centre.
    const TFloatPoint centre = s->LocalToParent({s->DocWidth() / 2, s->DocHeight() / 2});
    EXPECT_NEAR(centre.X, 60, 1e-3);
    EXPECT_NEAR(centre.Y, 55, 1e-3);
    doc.DeleteShape(doc.ShapeCount() - 1);
  }
}

TEST_F(MouseEditing, MovesFollowTheGridShiftAndTheStartDistance) {
  struct Case {
    const char* name;
    bool snap;
    TShiftState keys;
    TFloatPoint by;
    TFloatPoint expected;
  };
  // Worked: Shift keeps only the axis with the larger movement, x for (13, 4) and y for (3, −9);
  // the grid case lands 63, 54 on 65, 55; 0.3 mm is 3 px and starts no move, while 0.4 mm is 4 px
  // and moves by exactly 0.4 mm.
  const Case cases[] = {
      {"free", false, 0, {13.3f, 4.1f}, {63.3f, 54.1f}},
      {"shift keeps the larger x", false, ssShift, {13, 4}, {63, 50}},
      {"shift keeps the larger y", false, ssShift, {3, -9}, {50, 41}},
      {"grid in whole steps", true, 0, {13, 4}, {65, 55}},
      {"alt turns the grid off", true, ssAlt, {13, 4}, {63, 54}},
      {"alt turns the grid on", false, ssAlt, {12, 4}, {60, 55}},
      {"three pixels do not start a move", false, 0, {0.3f, 0}, {50, 50}},
      {"four pixels do", false, 0, {0.4f, 0}, {50.4f, 50}},
  };
  for (const Case& c : cases) {
    TdtpShape* s = AddRect(50, 50, 20, 10);
    doc.SetSnapToGrid(c.snap);
    user.Hold(c.keys);
    user.Drag(Px(60, 55), Px(60 + c.by.X, 55 + c.by.Y));
    // Keys are released after each drag so the next case starts without modifiers.
    user.LetGo();
    EXPECT_NEAR(s->DocLeft(), c.expected.X, 1e-3) << c.name;
    EXPECT_NEAR(s->DocTop(), c.expected.Y, 1e-3) << c.name;
    EXPECT_TRUE(s->Selected()) << c.name;
    doc.DeleteShape(doc.ShapeCount() - 1);
  }
}

// The window's guides place what the mouse moves: the handler gets the pointer's delta and
// Alt, and what it returns is where the bodies go; Shift still keeps one axis, the start of a
// move is still judged by the pointer, and handle drags are not asked about.
TEST_F(MouseEditing, GuidesPlaceWhatTheMouseMovesOnItsBody) {
  std::vector<bool> alts;
  // Guides every 10 mm across and 3 mm further down.
  doc.OnGuideMove = [&](TdtpDocument*, TFloatPoint d, bool alt) {
    alts.push_back(alt);
    return TFloatPoint{std::round(d.X / 10) * 10, d.Y + 3};
  };
  struct Case {
    const char* name;
    TShiftState keys;
    TFloatPoint by;
    TFloatPoint expected;
  };
  const Case cases[] = {
      {"guided", 0, {13.3f, 4.1f}, {60, 57.1f}},
      {"shift keeps y where it was", ssShift, {13, 4}, {60, 50}},
      {"shift keeps x where it was", ssShift, {3, -9}, {50, 44}},
      {"three pixels do not start a move, whatever the guides say", 0, {0.3f, 0}, {50, 50}},
  };
  for (const Case& c : cases) {
    TdtpShape* s = AddRect(50, 50, 20, 10);
    alts.clear();
    user.Hold(c.keys);
    user.Drag(Px(60, 55), Px(60 + c.by.X, 55 + c.by.Y));
    user.LetGo();
    EXPECT_NEAR(s->DocLeft(), c.expected.X, 1e-3) << c.name;
    EXPECT_NEAR(s->DocTop(), c.expected.Y, 1e-3) << c.name;
    // The handler was asked in every case, including the one too short to start a move.
    EXPECT_FALSE(alts.empty()) << c.name;
    doc.DeleteShape(doc.ShapeCount() - 1);
  }
  // A corner drag resizes as the pointer says.
  TdtpShape* s = AddRect(50, 50, 20, 10);
  // A click selects the shape so that its bottom-right corner handle is hit by the next press.
  user.Click(Px(60, 55));
  ASSERT_TRUE(s->Selected());
  alts.clear();
  user.Drag(Px(70, 60), Px(75, 62));
  // The corner drag from (70, 60) to (75, 62) mm never asked the handler, and the width follows
  // the pointer: 20 + 5 = 25 mm.
  EXPECT_TRUE(alts.empty());
  EXPECT_NEAR(s->DocWidth(), 25, 0.2);
  // Alt is handed on.
  user.Hold(ssAlt);
  user.Drag(Px(60, 55), Px(73, 59));
  user.LetGo();
  ASSERT_FALSE(alts.empty());
  EXPECT_TRUE(alts.back());
}

TEST_F(MouseEditing, FixedShapeInTheSelectionStopsTheMove) {
  TdtpShape* a = AddRect(50, 50, 20, 10);
  TdtpShape* b = AddRect(100, 50, 20, 10);
  // One fixed shape in a two-shape selection keeps both in place and leaves both selected.
  b->SetAllowMove(false);
  a->SetSelected(true);
  b->SetSelected(true);
  user.Drag(Px(60, 55), Px(70, 55));
  EXPECT_EQ(a->DocLeft(), 50);
  EXPECT_EQ(b->DocLeft(), 100);
  EXPECT_EQ(doc.SelectedCount(), 2);
}

TEST_F(MouseEditing, CtrlAtReleaseLeavesTheOriginalAndMovesACopy) {
  TdtpShape* original = AddRect(50, 50, 20, 10);
  user.Press(Px(60, 55));
  user.Move(Px(70, 60));
  // Ctrl pressed during the drag turns the next move's cursor into the copy cursor, and the
  // release then makes the copy.
  user.Hold(ssCtrl);
  user.Move(Px(80, 65));
  EXPECT_EQ(host.Cursors.back(), crSizeCopy);
  user.Release(Px(80, 65));
  ASSERT_EQ(doc.ShapeCount(), 2);
  EXPECT_EQ(original->DocLeft(), 50);
  EXPECT_EQ(original->DocTop(), 50);
  EXPECT_FALSE(original->Selected());
  // The copy is appended after the original and carries the whole drag, (80 − 60, 65 − 55) = (20,
  // 10) mm, so it lands at (70, 60).
  TdtpShape* copy = doc.Shapes(1);
  EXPECT_TRUE(copy->Selected());
  EXPECT_NEAR(copy->DocLeft(), 70, 1e-3);
  EXPECT_NEAR(copy->DocTop(), 60, 1e-3);
  EXPECT_EQ(copy->ClassName(), "TdtpRectangleShape");
}

TEST_F(MouseEditing, LeavingTheWindowWithBodiesStartsAPlatformDrag) {
  TdtpShape* s = AddRect(50, 50, 20, 10);
  user.Press(Px(60, 55));
  user.Move(Px(65, 55));
  EXPECT_EQ(doc.DragState(), dsMoving);
  // One pixel inside the client is still an ordinary move; five pixels past its right edge hand
  // the shapes to one platform drag and end the document's own move, so the later release moves
  // nothing.
  user.Move({host.Client.X - 1, 100});
  EXPECT_EQ(host.Drags, 0);
  user.Move({host.Client.X + 5, 100});
  EXPECT_EQ(host.Drags, 1);
  EXPECT_EQ(doc.DragState(), dsIdle);
  user.Release({host.Client.X + 5, 100});
  EXPECT_EQ(s->DocLeft(), 50);
}

TEST_F(MouseEditing, DoubleClickEntersEditingAndItsReleaseCommitsNothing) {
  auto text = std::make_unique<TdtpTextShape>();
  text->SetBounds(50, 50, 40, 10);
  TdtpShape* t = doc.Shapes(doc.AddShape(std::move(text)));
  std::vector<TdtpShape*> closed;
  doc.OnShapeEditClosed = [&](TdtpDocument*, TdtpShape* s) { closed.push_back(s); };
  user.Press(Px(60, 55));
  user.Release(Px(60, 55));
  // The double click follows a press and release at the same point, as the window system delivers
  // it.
  doc.DblClick();
  EXPECT_EQ(doc.DragState(), dsEditing);
  EXPECT_EQ(doc.EditShape(), t);
  // While editing, moves and releases go to the edited shape, which keeps its place on the page.
  user.Move(Px(75, 60));
  user.Release(Px(75, 60));
  EXPECT_EQ(t->DocLeft(), 50);
  EXPECT_EQ(t->DocTop(), 50);
  EXPECT_EQ(doc.DragState(), dsEditing);
  uint16_t esc = vkEscape;
  doc.KeyDown(esc, 0);
  // Escape belongs to the edited shape: it ends its own edit.
  EXPECT_EQ(doc.EditShape(), nullptr);
  EXPECT_EQ(doc.DragState(), dsIdle);
  EXPECT_EQ(closed, std::vector<TdtpShape*>{t});
}

TEST_F(MouseEditing, DoubleClickOnAShapeThatMayNotBeEditedRunsItsAction) {
  TdtpShape* s = AddRect(50, 50, 20, 10);
  s->SetAllowEdit(false);
  int actions = 0;
  s->OnDblClick = [&](TdtpShape*) { ++actions; };
  // A shape that may not be edited runs its double-click handler once and enters no edit.
  user.DoubleClick(Px(60, 55));
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(doc.DragState(), dsIdle);
  EXPECT_EQ(doc.EditShape(), nullptr);
}

TEST_F(MouseEditing, BandSelectsWhatItTouchesAndAClickOnNothingDeselects) {
  TdtpShape* a = AddRect(50, 50, 20, 10);
  TdtpShape* b = AddRect(80, 50, 20, 10);
  TdtpShape* c = AddRect(50, 100, 20, 10);
  // The band from (40, 40) to (85, 58) mm touches the first shape wholly and the second (from x =
  // 80) in part; the third starts at y = 100 and stays out; the first selected becomes the focused
  // one.
  user.Drag(Px(40, 40), Px(85, 58));
  EXPECT_TRUE(a->Selected());
  EXPECT_TRUE(b->Selected());
  EXPECT_FALSE(c->Selected());
  EXPECT_EQ(doc.FocusedShape(), a);
  user.Click(Px(150, 150));
  EXPECT_EQ(doc.SelectedCount(), 0);
  EXPECT_EQ(doc.FocusedShape(), nullptr);
  // A band of no height selects nothing either.
  user.Drag(Px(40, 55), Px(120, 55));
  EXPECT_EQ(doc.SelectedCount(), 0);
}

TEST_F(MouseEditing, CtrlBandWithCtrlMethodAndShiftClickToggles) {
  doc.SetMultiSelectMethod(msmCtrl);
  TdtpShape* a = AddRect(50, 50, 20, 10);
  TdtpShape* b = AddRect(80, 50, 20, 10);
  user.Hold(ssCtrl);
  // The press at (60, 40) mm is above both shapes, so with Ctrl held it starts a band that selects
  // both.
  user.Drag(Px(60, 40), Px(90, 58));
  user.LetGo();
  EXPECT_TRUE(a->Selected());
  EXPECT_TRUE(b->Selected());
  user.Hold(ssShift);
  // Shift with a click on a selected shape drops it from the selection and keeps the other.
  user.Click(Px(60, 55));
  user.LetGo();
  EXPECT_FALSE(a->Selected());
  EXPECT_TRUE(b->Selected());
  // A plain click on nothing with this method clears without a band.
  user.Press(Px(150, 150));
  EXPECT_EQ(doc.DragState(), dsIdle);
  user.Release(Px(150, 150));
  EXPECT_EQ(doc.SelectedCount(), 0);
}

TEST_F(MouseEditing, InsertionByDraggingClickingAndCancelling) {
  std::vector<TdtpShape*> closed;
  doc.OnShapeInsertClosed = [&](TdtpDocument*, TdtpShape* s) { closed.push_back(s); };
  auto shape = std::make_unique<TdtpRectangleShape>();
  shape->SetBounds(0, 0, 30, 20);
  // An insertion is first armed; the next press on the page starts it.
  doc.InsertShapeByMouse(std::move(shape));
  EXPECT_EQ(doc.DragState(), dsInsertArmed);
  user.Press(Px(40, 30));
  EXPECT_EQ(doc.DragState(), dsInserting);
  // A release without movement keeps the insertion going.
  user.Release(Px(40, 30));
  EXPECT_EQ(doc.DragState(), dsInserting);
  user.Move(Px(20, 60));
  // The rectangle is normalised: dragged from (40, 30) to (20, 60) mm it runs from left 20, top 30
  // to right 40, bottom 60, and the placed shape gets those bounds.
  EXPECT_EQ(doc.InsertionRect(), (TRect{Px(20, 30).X, Px(20, 30).Y, Px(40, 60).X, Px(40, 60).Y}));
  user.Release(Px(20, 60));
  ASSERT_EQ(doc.ShapeCount(), 1);
  TdtpShape* s = doc.Shapes(0);
  EXPECT_EQ(doc.DragState(), dsIdle);
  EXPECT_NEAR(s->DocLeft(), 20, 1e-3);
  EXPECT_NEAR(s->DocTop(), 30, 1e-3);
  EXPECT_NEAR(s->DocWidth(), 20, 1e-3);
  EXPECT_NEAR(s->DocHeight(), 30, 1e-3);
  EXPECT_TRUE(s->Selected());
  EXPECT_EQ(closed, std::vector<TdtpShape*>{s});

  // A text is placed by a click, at its own size: the release decides, so that a drag
  // can give it a rectangle instead.
  auto text = std::make_unique<TdtpRectangleShape>();
  text->SetBounds(0, 0, 30, 20);
  doc.InsertTextByMouse(std::move(text));
  user.Press(Px(100, 100));
  EXPECT_EQ(doc.DragState(), dsInserting);
  EXPECT_EQ(doc.ShapeCount(), 1);
  // A release at the press point places the shape at its prepared 30 mm width, with its left at
  // the click.
  user.Release(Px(100, 100));
  EXPECT_EQ(doc.DragState(), dsIdle);
  ASSERT_EQ(doc.ShapeCount(), 2);
  EXPECT_NEAR(doc.Shapes(1)->DocLeft(), 100, 1e-3);
  EXPECT_NEAR(doc.Shapes(1)->DocWidth(), 30, 1e-3);
  EXPECT_EQ(doc.SelectedCount(), 1);

  // Escape cancels an insertion in both states.
  for (bool pressed : {false, true}) {
    closed.clear();
    std::vector<TdtpShape*> destroyed;
    doc.OnShapeDestroy = [&](TdtpDocument*, TdtpShape* x) { destroyed.push_back(x); };
    doc.InsertShapeByMouse(std::make_unique<TdtpRectangleShape>());
    TdtpShape* prepared = doc.PreparedShape();
    if (pressed) {
      user.Press(Px(10, 10));
      user.Move(Px(30, 30));
    }
    user.Key(vkEscape);
    EXPECT_EQ(doc.DragState(), dsIdle);
    EXPECT_EQ(doc.PreparedShape(), nullptr);
    EXPECT_EQ(closed, std::vector<TdtpShape*>{nullptr});
    EXPECT_EQ(destroyed, std::vector<TdtpShape*>{prepared});
    // The release after the cancel must not insert anything.
    if (pressed) user.Release(Px(30, 30));
    EXPECT_EQ(doc.ShapeCount(), 2);
    doc.OnShapeDestroy = nullptr;
  }
}

TEST_F(MouseEditing, InsertionOutlineKeepsTheAspect) {
  auto shape = std::make_unique<TdtpRectangleShape>();
  shape->SetBounds(0, 0, 20, 10);
  shape->SetPreserveAspect(true);
  doc.InsertShapeByMouse(std::move(shape));
  user.Press(Px(40, 30));
  user.Move(Px(10, 60));
  const TPoint a = Px(40, 30);
  // 30 × 30 mm dragged up-left: 300 px wide limits nothing, 300 px high gives 600 × 300.
  EXPECT_EQ(doc.InsertionRect(), (TRect{a.X - 300, a.Y, a.X, a.Y + 150}));
}

TEST_F(MouseEditing, KeysDeleteEditCopyAndPaste) {
  TdtpShape* a = AddRect(50, 50, 20, 10);
  a->SetSelected(true);
  // Copy and paste add a second shape; Delete then removes one, and a click followed by Ctrl+X
  // cuts the last.
  user.CtrlKey('C');
  user.CtrlKey('V');
  EXPECT_EQ(doc.ShapeCount(), 2);
  user.Key(vkDelete);
  EXPECT_EQ(doc.ShapeCount(), 1);
  user.Click(Px(60, 55));
  user.CtrlKey('X');
  EXPECT_EQ(doc.ShapeCount(), 0);
  // With key input off, Ctrl+V adds nothing.
  doc.SetAllowKeyInput(false);
  user.CtrlKey('V');
  EXPECT_EQ(doc.ShapeCount(), 0);
}

TEST_F(MouseEditing, ArrowKeysNudgeByStepOrGridAndFixedShapesStay) {
  struct Case {
    const char* name;
    uint16_t key;
    TShiftState shift;
    float grid; // 0: not snapping
    float dx, dy;
  } cases[] = {
      {"right", vkRight, 0, 0, 0.5f, 0},
      {"up with Shift", vkUp, ssShift, 0, 0, -5},
      {"left on a 2 mm grid", vkLeft, 0, 2, -2, 0},
      {"down, Shift, 2 mm grid", vkDown, ssShift, 2, 0, 6},
      {"down, Shift, 10 mm grid", vkDown, ssShift, 10, 0, 10},
  };
  // Worked from the table: a plain arrow moves 0.5 mm and Shift 5 mm without a grid; on a 2 mm
  // grid a plain arrow moves 2 mm and Shift 6 mm; on a 10 mm grid Shift moves 10 mm; the fixed
  // shape stays put in every case.
  for (const Case& c : cases) {
    // Each case starts on an empty page with fresh shapes.
    doc.CurrentPage()->ClearShapes();
    doc.SetDefaultGridSize(c.grid > 0 ? c.grid : 5);
    doc.SetSnapToGrid(c.grid > 0);
    TdtpShape* moving = AddRect(20, 20, 10, 10);
    TdtpShape* fixed = AddRect(50, 50, 10, 10);
    fixed->SetAllowMove(false);
    moving->SetSelected(true);
    fixed->SetSelected(true);
    user.Hold(c.shift);
    user.Key(c.key);
    user.LetGo();
    EXPECT_FLOAT_EQ(moving->DocLeft(), 20 + c.dx) << c.name;
    EXPECT_FLOAT_EQ(moving->DocTop(), 20 + c.dy) << c.name;
    EXPECT_FLOAT_EQ(fixed->DocLeft(), 50) << c.name;
    EXPECT_FLOAT_EQ(fixed->DocTop(), 50) << c.name;
  }
}

TEST_F(MouseEditing, TabStepsThroughSelectableShapesEscClears) {
  TdtpShape* a = AddRect(10, 10, 10, 10);
  TdtpShape* hidden = AddRect(30, 10, 10, 10);
  hidden->SetAllowSelect(false);
  TdtpShape* b = AddRect(50, 10, 10, 10);
  // Tab skips the shape that may not be selected and wraps from the last one back to the first.
  const std::vector<TdtpShape*> order = {a, b, a};
  for (TdtpShape* expected : order) {
    user.Key(vkTab);
    ASSERT_EQ(doc.SelectedCount(), 1);
    EXPECT_EQ(doc.SelectedShapes(0), expected);
    EXPECT_EQ(doc.FocusedShape(), expected);
  }
  // Shift+Tab steps backwards, from the first shape to b.
  user.Hold(ssShift);
  user.Key(vkTab);
  user.LetGo();
  EXPECT_EQ(doc.SelectedShapes(0), b);
  // Esc first drops a pending insertion and keeps the selection, then clears it.
  doc.InsertShapeByMouse(std::make_unique<TdtpRectangleShape>());
  b->SetSelected(true);
  // The first Escape only drops the armed insertion.
  user.Key(vkEscape);
  EXPECT_EQ(doc.PreparedShape(), nullptr);
  EXPECT_EQ(doc.SelectedCount(), 1);
  user.Key(vkEscape);
  EXPECT_EQ(doc.SelectedCount(), 0);
}

TEST_F(MouseEditing, PopupWhileEditingIsTheEditMenu) {
  auto text = std::make_unique<TdtpTextShape>();
  text->SetBounds(50, 50, 40, 10);
  TdtpShape* t = doc.Shapes(doc.AddShape(std::move(text)));
  t->SetSelected(true);
  // F2 starts editing the selected text shape.
  user.Key(vkF2);
  ASSERT_EQ(doc.EditShape(), t);
  doc.ContextPopup(10, 20);
  EXPECT_TRUE(doc.EditMenuPopup());
  ASSERT_EQ(host.Popups.size(), 1u);
  // The popup is shown at the given client point, which the host records.
  EXPECT_EQ(host.Popups[0], (TPoint{10, 20}));
  doc.EndEdit(true);
  EXPECT_EQ(doc.DragState(), dsIdle);
  // After the edit ends, the same popup request no longer opens the edit menu.
  doc.ContextPopup(10, 20);
  EXPECT_FALSE(doc.EditMenuPopup());
}

TEST_F(MouseEditing, AMoveRepaintsTheOldAndTheNewPlace) {
  AddRect(50, 50, 20, 10);
  user.Press(Px(60, 55));
  user.Move(Px(70, 55));
  user.Move(Px(160, 55));
  // Only the repaints of the release are collected: (51, 51) mm lies in the old place, and (169,
  // 59) mm in the new place 100 mm to the right, now spanning 150–170 mm.
  host.Repaints.clear();
  user.Release(Px(160, 55));
  const auto covers = [&](TPoint p) {
    for (const TRect& r : host.Repaints)
      if (p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom) return true;
    return false;
  };
  EXPECT_TRUE(covers(Px(51, 51)));
  EXPECT_TRUE(covers(Px(169, 59)));
}

} // namespace
} // namespace dtp

namespace dtp {
namespace {

TEST_F(MouseEditing, HoverCursorsAndTheOtherButtons) {
  TdtpShape* s = AddRect(50, 50, 20, 10);
  s->SetSelected(true);
  struct Case {
    const char* name;
    TFloatPoint at;
    int cursor;
  };
  // Hover cursors over a selected shape: the body, an edge handle, a corner handle, the turning
  // handle 5 mm above the top middle, and empty page.
  for (const Case c : {Case{"body", {55, 52}, crHandPoint},
                       {"left edge", {50, 55}, crSizeWE},
                       {"top-left corner", {50, 50}, crSizeNWSE},
                       {"turning handle", {60, 45}, crRotation},
                       {"nothing", {150, 150}, crDefault}}) {
    user.Move(Px(c.at.X, c.at.Y));
    ASSERT_FALSE(host.Cursors.empty());
    EXPECT_EQ(host.Cursors.back(), c.cursor) << c.name;
  }
  std::vector<TShiftState> downs, ups;
  doc.OnMouseDown = [&](TdtpDocument*, TMouseButton, TShiftState st, int, int) {
    downs.push_back(st);
  };
  doc.OnMouseUp = [&](TdtpDocument*, TMouseButton, TShiftState st, int, int) { ups.push_back(st); };
  user.Hold(ssShift | ssAlt);
  user.Press(Px(150, 150), mbRight);
  user.Release(Px(150, 150), mbRight);
  user.LetGo();
  // Only the press is reported: the selection stays and no band starts.
  EXPECT_EQ(downs, std::vector<TShiftState>{ssShift | ssRight});
  EXPECT_EQ(ups, std::vector<TShiftState>{ssShift | ssRight});
  EXPECT_TRUE(s->Selected());
  EXPECT_EQ(doc.DragState(), dsIdle);
}

TEST_F(MouseEditing, InsertionWhileBusyAndStatesOnModeChanges) {
  {
    // While the busy guard lives, arming an insertion throws; the guard ends with its block, and
    // the state stays idle.
    TBusyGuard busy(doc, crHourGlass);
    try {
      doc.InsertShapeByMouse(std::make_unique<TdtpRectangleShape>());
      ADD_FAILURE() << "no error";
    } catch (const EDtpError& e) {
      EXPECT_STREQ(e.what(), "Threading error (working already)");
    }
  }
  EXPECT_EQ(doc.DragState(), dsIdle);
  doc.InsertShapeByMouse(std::make_unique<TdtpRectangleShape>());
  user.Press(Px(10, 10));
  user.Move(Px(20, 20));
  EXPECT_TRUE(doc.IsInteracting());
  // Leaving the edit mode mid-insertion cancels it and frees the prepared shape, so the later
  // release adds nothing.
  doc.SetMode(vmBrowse);
  EXPECT_EQ(doc.DragState(), dsIdle);
  EXPECT_EQ(doc.PreparedShape(), nullptr);
  user.Release(Px(20, 20));
  EXPECT_EQ(doc.ShapeCount(), 0);
  // Outside the edit mode a press neither selects nor starts a band.
  TdtpShape* s = AddRect(50, 50, 20, 10);
  user.Drag(Px(60, 55), Px(80, 55));
  EXPECT_FALSE(s->Selected());
  EXPECT_EQ(s->DocLeft(), 50);
}

} // namespace
} // namespace dtp

namespace dtp {
namespace {

TEST_F(MouseEditing, BuiltInEditMenuSendsCutCopyPasteToTheEditedText) {
  auto made = std::make_unique<TdtpTextShape>();
  made->SetText(u"Hallo");
  made->SetBounds(50, 50, 40, 10);
  auto* text = static_cast<TdtpTextShape*>(doc.Shapes(doc.AddShape(std::move(made))));
  // EditShape with a shape starts editing it directly, without any mouse input.
  doc.EditShape(text);
  ASSERT_EQ(doc.DragState(), dsEditing);
  // Editing starts with the whole text selected.
  doc.EditMenuCommand(cbCopy);
  EXPECT_EQ(host.Clipboard, "Hallo");
  // Cut empties the text because the whole text was selected; the two pastes then insert the
  // clipboard twice.
  doc.EditMenuCommand(cbCut);
  EXPECT_EQ(text->Text(), u"");
  doc.EditMenuCommand(cbPaste);
  doc.EditMenuCommand(cbPaste);
  EXPECT_EQ(text->Text(), u"HalloHallo");
  doc.EndEdit(true);
  // With no edit running, the menu command leaves the text unchanged.
  doc.EditMenuCommand(cbCut);
  EXPECT_EQ(text->Text(), u"HalloHallo") << "no edit, no command";
}

TEST_F(MouseEditing, AFreehandShapeIsDrawnIntoRightAfterItsInsertion) {
  // The shape is created through the class registry; after the insertion drag the document goes on
  // into editing it.
  doc.InsertShapeByMouse(CreateShape("TdtpFreehandShape"));
  user.Drag(Px(10, 10), Px(40, 30));
  ASSERT_EQ(doc.ShapeCount(), 1);
  EXPECT_EQ(doc.DragState(), dsEditing);
  EXPECT_EQ(doc.EditShape(), doc.Shapes(0));
}

TEST_F(MouseEditing, BandRepaintsStayInsideTheClientArea) {
  // A client smaller than the page, with moves far outside it on both axes: every repaint must be
  // clipped to 400 × 300 and must not be empty.
  host.Client = {400, 300};
  user.Press(Px(10, 10));
  user.Move({600, -50});
  user.Move({-40, 900});
  user.Release({-40, 900});
  ASSERT_FALSE(host.Repaints.empty());
  for (const TRect& r : host.Repaints) {
    EXPECT_GE(r.Left, 0);
    EXPECT_GE(r.Top, 0);
    EXPECT_LE(r.Right, 400);
    EXPECT_LE(r.Bottom, 300);
    EXPECT_LT(r.Left, r.Right);
    EXPECT_LT(r.Top, r.Bottom);
  }
}

} // namespace
} // namespace dtp

namespace dtp {
namespace {

// Each document is destroyed while still holding armed or edited text; the test passes when both
// destructions finish.
TEST(MouseEditingLifetime, ADocumentClosesWithATextArmedOrBeingEdited) {
  RegisterEngineClasses();
  TFakeHost host;
  {
    TdtpDocument doc;
    doc.SetHost(&host);
    auto text = std::make_unique<TdtpTextShape>();
    text->SetText(u"Karte");
    doc.InsertTextByMouse(std::move(text));
    EXPECT_EQ(doc.DragState(), dsInsertArmed);
  }
  {
    TdtpDocument doc;
    doc.SetHost(&host);
    auto text = std::make_unique<TdtpTextShape>();
    text->SetText(u"Karte");
    doc.EditShape(doc.Shapes(doc.AddShape(std::move(text))));
    EXPECT_EQ(doc.DragState(), dsEditing);
  }
}

} // namespace
} // namespace dtp

namespace dtp {
namespace {

// A ruler that records only the hair line; −1 means it was never set.
class TRuler : public IRuler {
public:
  void SetUnits(TRulerUnits) override {}
  void SetOffset(float) override {}
  void SetPixelsPerMm(float) override {}
  void SetHairLine(int pixel) override { HairLine = pixel; }
  int HairLine = -1;
};

TEST_F(MouseEditing, HoveringShowsHintsMovesHairLinesAndFeedsTheHotZone) {
  TdtpShape* first = AddRect(10, 10, 20, 20);
  TdtpShape* second = AddRect(40, 10, 20, 20);
  for (TdtpShape* s : {first, second}) {
    s->SetShowHint(true);
    s->SetHint(s == first ? "Erste" : "Zweite");
  }
  TRuler top, left;
  doc.SetRulerTop(&top);
  doc.SetRulerLeft(&left);
  // 400 ms before the first hint; 30 ms when the pointer moves straight on to another hinted
  // shape.
  doc.SetHintPause(400);
  doc.SetHintShortPause(30);

  user.Move(Px(20, 20));
  EXPECT_EQ(host.FocusRequests, 0) << "hovering leaves the focus where it is";
  EXPECT_EQ(top.HairLine, Px(20, 20).X);
  EXPECT_EQ(left.HairLine, Px(20, 20).Y);
  EXPECT_EQ(doc.HintShape(), first);
  user.Move(Px(21, 20)); // the same shape keeps its pending hint
  host.FireTimers(400);
  EXPECT_EQ(host.HintText, "Erste");
  user.Move(Px(50, 20)); // on to the next hinted shape: the short pause
  EXPECT_EQ(doc.HintShape(), second);
  host.FireTimers(30);
  EXPECT_EQ(host.HintText, "Zweite");
  user.Move(Px(80, 80)); // off every shape
  EXPECT_EQ(doc.HintShape(), nullptr);
  EXPECT_EQ(host.HintText, "");
  user.Click(Px(80, 80));
  EXPECT_EQ(host.FocusRequests, 1) << "a press takes the focus";
  // The rulers are locals of this test while the document is a fixture member, so the document
  // drops its pointers before they go out of scope.
  doc.SetRulerTop(nullptr);
  doc.SetRulerLeft(nullptr);
}

// While a shape waits to be placed, the pointer over the page is the cross of its kind.
TEST_F(MouseEditing, EachKindShowsItsInsertionCross) {
  struct Case {
    const char* ClassName;
    bool Text; // placed as text is (InsertTextByMouse)
    int Cursor;
  };
  const Case cases[] = {
      {"TdtpLineShape", false, crInsertLine},
      {"TdtpRectangleShape", false, crInsertRectangle},
      {"TdtpRoundRectShape", false, crInsertRectangle},
      {"TdtpEllipseShape", false, crInsertEllipse},
      {"TdtpPolygonShape", false, crCross},
      {"TdtpFreehandShape", false, crCross},
      {"TdtpTextShape", true, crInsertText},
      {"TdtpMemoShape", true, crInsertText},
      {"TdtpCurvedText", true, crInsertText},
      {"TdtpWavyText", true, crInsertText},
      {"TdtpProjectiveText", true, crInsertText},
      {"TdtpBitmapShape", false, crInsertPicture},
      {"TdtpExposedMetafile", false, crInsertPicture},
  };
  for (const Case& c : cases) {
    // CreateShape builds each kind from its registered class name; the ClassName check confirms
    // the registration.
    std::unique_ptr<TdtpShape> shape = CreateShape(c.ClassName);
    ASSERT_EQ(shape->ClassName(), c.ClassName) << "registered";
    if (c.Text)
      doc.InsertTextByMouse(std::move(shape));
    else
      doc.InsertShapeByMouse(std::move(shape));
    host.Cursors.clear();
    user.Move(Px(30, 30));
    ASSERT_FALSE(host.Cursors.empty()) << c.ClassName;
    EXPECT_EQ(host.Cursors.back(), c.Cursor) << c.ClassName;
    // Escape cancels the armed insertion so that the next kind starts from dsIdle.
    user.Key(vkEscape);
    EXPECT_EQ(doc.DragState(), dsIdle) << c.ClassName;
  }
}

TEST_F(MouseEditing, EachKindDrawsItsOwnInsertionOutline) {
  struct Case {
    const char* Name;
    std::function<std::unique_ptr<TdtpShape>()> Make;
    bool Diagonal;
  };
  const Case cases[] = {
      {"rectangle", [] { return std::make_unique<TdtpRectangleShape>(); }, false},
      {"line", [] { return std::make_unique<TdtpLineShape>(); }, true},
  };
  for (const Case& c : cases) {
    doc.InsertShapeByMouse(c.Make());
    user.Press(Px(10, 10));
    user.Move(Px(20, 20));
    // A black view makes any XOR ink show up as nonzero RGB.
    TBitmap32 view(400, 400);
    view.Clear(0xFF000000u);
    TCanvas canvas(view);
    doc.PaintDragOutlines(canvas);
    const TPoint a = Px(10, 10), b = Px(20, 20);
    const TPoint middle{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
    // A dotted pen: look along a few pixels for the ink.
    const auto inked = [&](TPoint p) {
      for (int d = -2; d <= 2; ++d)
        if ((view.Pixel(p.X + d, p.Y) & 0xFFFFFF) != 0) return true;
      return false;
    };
    // A line's outline crosses the middle of the dragged square, while a rectangle's crosses the
    // top edge above that middle.
    EXPECT_EQ(inked(middle), c.Diagonal) << c.Name;
    EXPECT_EQ(inked({middle.X, a.Y}), !c.Diagonal) << c.Name;
    doc.PaintDragOutlines(canvas); // XOR: drawn twice, it is gone
    for (int y = 0; y < view.Height(); ++y)
      for (int x = 0; x < view.Width(); ++x)
        ASSERT_EQ(view.Pixel(x, y) & 0xFFFFFF, 0u) << c.Name << " " << x << "," << y;
    user.Key(vkEscape);
  }
}

} // namespace
} // namespace dtp
