/*
 * Drives a full editing session on one page through the scripted user's mouse and key input,
 * snapshotting the page XML and the undo step count after each user step. `Step` builds three
 * parallel vectors (names, page snapshots and undo group counts) that the end of the test walks
 * backwards with Undo and then forwards with Redo, comparing each page to its snapshot. `Px`,
 * `HandlePx` and `Turn` turn page millimetres and handle codes into the screen pixels the user
 * presses. `ExpectBox` checks geometry by the shape's centre, size and angle.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine_classes.h"
#include "engine/kinds/text/text_shape.h"
#include "engine/kinds/vector/box_shapes.h"
#include "engine/model/document.h"
#include "engine/model/handles.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"
#include "platform/host/fake_host.h"
#include "platform/xml/xml.h"
#include "tests/support/scripted_user.h"

namespace dtp {
namespace {

using test::TScriptedUser;

// Undo steps: records that open a group.
int UndoGroups(const TdtpDocument& doc) {
  // A record with `Grouped` set continues the step before it, so only the others are counted; e.g.
  // records [open, grouped, open] give 2.
  int n = 0;
  for (int i = 0; i < doc.UndoCount(); ++i) n += doc.UndoItems(i)->Grouped ? 0 : 1;
  return n;
}

// Serialises only the current page, indented, so two snapshots compare equal exactly when the
// page's saved state is the same.
std::string PageXml(TdtpDocument& doc) {
  xml::TXmlDocument x;
  doc.CurrentPage()->SaveToXml(x.CreateRoot("Page"));
  return x.WriteIndented();
}

// One user's session on a folded-card page, start to end, through the window's input
// entry points; every step is checked, then undone and redone step by step.
class MouseSession : public ::testing::Test {
protected:
  // The window's top-left is set to the page's own top-left, so `Px` maps page coordinates
  // straight onto client pixels. `ClearUndo` runs last so none of these settings count as an undo
  // step.
  void SetUp() override {
    RegisterEngineClasses();
    doc.SetHost(&host);
    doc.SetPageWidth(105);
    doc.SetPageHeight(148);
    doc.SetScreenDpm(10);
    doc.SetWindowLeft(doc.CurrentPage()->DocLeft());
    doc.SetWindowTop(doc.CurrentPage()->DocTop());
    doc.SetSnapToGrid(true);
    doc.SetStepAngle(15);
    doc.ClearUndo();
    host.Client = {2000, 2000};
  }
  // Rounds to the nearest pixel rather than truncating, so a point such as 37.5 mm lands on the
  // pixel the page coordinate is closest to.
  TPoint Px(float x, float y) const {
    const TFloatPoint p = doc.CurrentPage()->LocalToScreen({x, y});
    return {static_cast<int>(std::lround(p.X)), static_cast<int>(std::lround(p.Y))};
  }
  // `UpdateHandles` comes first so handle positions follow the shape's latest geometry. Returns
  // {0,0} after recording a failure when no handle has `code`.
  TPoint HandlePx(TdtpShape* s, int code) const {
    s->UpdateHandles();
    for (const TdtpHandle& h : s->HandlePainter()->Handles())
      if (h.Code == code) {
        const TFloatPoint p = s->LocalToScreen(h.Position);
        return {static_cast<int>(std::lround(p.X)), static_cast<int>(std::lround(p.Y))};
      }
    ADD_FAILURE() << "no handle " << code;
    return {};
  }
  // Turns the rotation handle counter-clockwise on the screen about the shape's centre.
  void Turn(TdtpShape* s, double degrees) {
    const TFloatPoint c = s->LocalToScreen({s->DocWidth() / 2, s->DocHeight() / 2});
    const TPoint from = HandlePx(s, hkRotate);
    // Screen y grows downward, so subtracting the angle turns counter-clockwise as seen: a handle
    // straight above the centre sits at -90°, and a 20° turn moves it to -110°, up and to the
    // left. The radius is kept, so the drag ends on the same circle.
    const double a = std::atan2(from.Y - c.Y, from.X - c.X) - degrees * M_PI / 180;
    const double r = std::hypot(from.X - c.X, from.Y - c.Y);
    const TPoint to{static_cast<int>(std::lround(c.X + r * std::cos(a))),
                    static_cast<int>(std::lround(c.Y + r * std::sin(a)))};
    user.Drag(from, to);
  }
  // A user step; every mouse and key command is one undo step, an edit in place one per
  // change of its text.
  void Step(const char* name, bool oneUndoStep = true) {
    // All three vectors grow together, so index i of each describes the same step; the undo walk
    // at the end relies on this.
    names.push_back(name);
    pages.push_back(PageXml(doc));
    undoCounts.push_back(UndoGroups(doc));
    // Each counted step must add exactly one undo group to the count recorded for the step before
    // it.
    if (oneUndoStep && undoCounts.size() > 1) {
      EXPECT_EQ(undoCounts.back(), undoCounts[undoCounts.size() - 2] + 1) << name;
    }
  }
  // Position by the centre, which a turn keeps.
  void ExpectBox(TdtpShape* s, float x, float y, float w, float h, float angle) {
    // The centre is taken in parent coordinates, so a box turned about its centre still matches
    // the unturned x, y, w and h.
    const TFloatPoint c = s->LocalToParent({s->DocWidth() / 2, s->DocHeight() / 2});
    EXPECT_NEAR(c.X, x + w / 2, 1e-3) << names.back();
    EXPECT_NEAR(c.Y, y + h / 2, 1e-3) << names.back();
    EXPECT_NEAR(s->DocWidth(), w, 1e-3) << names.back();
    EXPECT_NEAR(s->DocHeight(), h, 1e-3) << names.back();
    EXPECT_NEAR(s->DocAngle(), angle, 0.01) << names.back();
  }
  TFakeHost host;
  TdtpDocument doc;
  // Declared after `host` and `doc`, so it is built after both of them.
  TScriptedUser user{doc, host};
  std::vector<std::string> names;
  std::vector<std::string> pages;
  std::vector<int> undoCounts;
};

TEST_F(MouseSession, CardPageFromEmptyAndBack) {
  Step("empty page");

  doc.InsertShapeByMouse(std::make_unique<TdtpRectangleShape>());
  // The free end 41,29 snaps to the grid, giving a 30 × 20 box at 10,10.
  user.Drag(Px(10, 10), Px(41, 29));
  ASSERT_EQ(doc.ShapeCount(), 1);
  TdtpShape* rect = doc.Shapes(0);
  Step("rectangle dragged out on the grid");
  ExpectBox(rect, 10, 10, 30, 20, 0);

  doc.InsertShapeByMouse(std::make_unique<TdtpRectangleShape>());
  // Escape comes while the button is still down, so the release ends a cancelled insertion. No
  // `Step` follows, because no undo step may appear.
  user.Press(Px(60, 60));
  user.Move(Px(80, 90));
  user.Key(vkEscape);
  user.Release(Px(80, 90));
  EXPECT_EQ(doc.ShapeCount(), 1);
  EXPECT_EQ(PageXml(doc), pages.back()) << "a cancelled insertion leaves the page alone";

  // The press lands inside the body. The 7 × 3 mm offset snaps to 5 × 5, moving the box from 10,10
  // to 15,15.
  user.Drag(Px(25, 20), Px(32, 23));
  Step("moved by whole grid steps");
  ExpectBox(rect, 15, 15, 30, 20, 0);

  // 45,25 is the middle of the right edge, at 15 + 30 across and halfway down.
  user.Drag(Px(45, 25), Px(55, 25));
  Step("right edge dragged");
  ExpectBox(rect, 15, 15, 40, 20, 0);

  // 55,35 is the bottom-right corner of the 40 × 20 box. It snaps to 60,45, giving 45 × 30.
  user.Drag(Px(55, 35), Px(61, 44));
  Step("bottom-right corner dragged");
  ExpectBox(rect, 15, 15, 45, 30, 0);

  doc.SetSnapToGrid(false);
  // A 20° drag with a step angle of 15 lands on 15°; holding Alt for the next turn adds about 7°
  // unstepped.
  Turn(rect, 20);
  Step("turned in 15 degree steps");
  ExpectBox(rect, 15, 15, 45, 30, 15);
  user.Hold(ssAlt);
  Turn(rect, 7);
  user.LetGo();
  Step("turned freely with Alt");
  EXPECT_NEAR(rect->DocAngle(), 22, 0.5);
  doc.SetSnapToGrid(true);

  const float angle = rect->DocAngle();
  // 37.5,30 is the box's centre at 15 + 45/2 and 15 + 30/2. Ctrl is pressed mid-drag and held
  // through the release, which leaves the original in place and drops a copy 60 mm lower.
  user.Press(Px(37.5f, 30));
  user.Move(Px(37.5f, 60));
  user.Hold(ssCtrl);
  user.Move(Px(37.5f, 90));
  user.Release(Px(37.5f, 90));
  user.LetGo();
  ASSERT_EQ(doc.ShapeCount(), 2);
  TdtpShape* copy = doc.Shapes(1);
  Step("copied with Ctrl 60 mm down");
  ExpectBox(copy, 15, 75, 45, 30, angle);
  ExpectBox(rect, 15, 15, 45, 30, angle);

  // A drag that starts on empty page area frames both shapes. `SetPosition` then moves the copy
  // directly, and that still counts as one undo step.
  user.Drag(Px(1, 1), Px(100, 140));
  EXPECT_EQ(doc.SelectedCount(), 2);
  copy->SetPosition(30, 75);
  Step("copy put aside");
  user.Drag(Px(1, 1), Px(100, 140));
  ASSERT_EQ(doc.SelectedCount(), 2);
  doc.AlignLefts();
  Step("both aligned left");
  EXPECT_NEAR(copy->BoxLeft(), rect->BoxLeft(), 1e-3);

  // A click on a body of the selection keeps it; one on nothing first clears it.
  user.Click(Px(37.5f, 90));
  EXPECT_EQ(doc.SelectedCount(), 2);
  user.Click(Px(100, 5));
  user.Click(Px(37.5f, 90));
  EXPECT_EQ(doc.SelectedCount(), 1);
  user.Key(vkDelete);
  Step("copy deleted");
  ASSERT_EQ(doc.ShapeCount(), 1);

  auto made = std::make_unique<TdtpTextShape>();
  made->SetText(u"Gruß");
  made->SetBounds(0, 0, 60, 12);
  doc.InsertTextByMouse(std::move(made));
  // The click sets only the position; the size comes from the text itself, as the comment below
  // says.
  user.Click(Px(20, 120));
  ASSERT_EQ(doc.ShapeCount(), 2);
  auto* text = static_cast<TdtpTextShape*>(doc.Shapes(1));
  Step("text placed with a click");
  // The text sizes itself to its glyphs.
  EXPECT_NEAR(text->DocLeft(), 20, 1e-3);
  EXPECT_NEAR(text->DocTop(), 120, 1e-3);

  user.Key(vkF2);
  ASSERT_EQ(doc.EditShape(), text);
  // The typed text replaces "Gruß", since cutting the last four characters leaves "Hallo ".
  // Shift+Left ×4 selects "Welt", Ctrl+X cuts it, and Home then Ctrl+V pastes it at the start.
  user.Type(u"Hallo Welt");
  user.Hold(ssShift);
  for (int i = 0; i < 4; ++i) user.Key(vkLeft);
  user.LetGo();
  user.CtrlKey('X');
  EXPECT_EQ(text->Text(), u"Hallo ");
  user.Key(vkHome);
  user.CtrlKey('V');
  EXPECT_EQ(text->Text(), u"WeltHallo ");
  // A second F2 ends the edit and keeps the text. The step is not limited to one undo step because
  // an edit in place records one per change of its text.
  user.Key(vkF2);
  EXPECT_EQ(doc.DragState(), dsIdle);
  Step("text edited in place", false);
  EXPECT_EQ(text->Text(), u"WeltHallo ");

  // Escape throws away "weg", so this snapshot must equal the previous one.
  user.Key(vkF2);
  user.Type(u"weg");
  user.Key(vkEscape);
  EXPECT_EQ(text->Text(), u"WeltHallo ");
  EXPECT_EQ(doc.DragState(), dsIdle);
  Step("edit cancelled", false);
  EXPECT_EQ(pages.back(), pages[pages.size() - 2]) << "Escape restores the text";

  // Going backwards from the last step, undo until the group count drops to the count stored
  // before that step, then compare with that step's snapshot.
  for (size_t i = pages.size() - 1; i > 0; --i) {
    while (UndoGroups(doc) > undoCounts[i - 1]) ASSERT_TRUE(doc.Undo()) << names[i];
    EXPECT_EQ(PageXml(doc), pages[i - 1]) << "undoing: " << names[i];
  }
  // `ClearUndo` in SetUp leaves nothing below the first snapshot.
  EXPECT_FALSE(doc.CanUndo());
  // Redo each step in turn up to its recorded group count, checking its snapshot again.
  for (size_t i = 1; i < pages.size(); ++i) {
    while (UndoGroups(doc) < undoCounts[i]) ASSERT_TRUE(doc.Redo()) << names[i];
    EXPECT_EQ(PageXml(doc), pages[i]) << "redoing: " << names[i];
  }
}

} // namespace
} // namespace dtp
