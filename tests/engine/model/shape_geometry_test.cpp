/*
 * Checks TdtpShape geometry against hand-worked numbers: angle normalisation with its cached
 * cosine and sine, size and position constraints, conversion between local, parent and document
 * frames, rotated bounding boxes, anchored child layout in grouped parents, group fitting and
 * outer margins. Children are handed to AddShape as unique_ptr, so each check keeps a raw pointer
 * taken before the move and uses it to inspect the child afterwards.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/model/shape.h"
#include "platform/xml/xml.h"

namespace dtp {
namespace {

// Returns an unparented shape with its bounds already set, so each check starts from a known
// rectangle.
std::unique_ptr<TdtpShape> MakeShape(float x, float y, float w, float h) {
  auto s = std::make_unique<TdtpShape>();
  s->SetBounds(x, y, w, h);
  return s;
}

TEST(ShapeAngle, SetterNormalisesIntoZeroTo360) {
  struct Case {
    float in, stored;
  };
  // -90 wraps up to 270 and -720.5 up to 359.5, while 720 and 360 both land on 0; 1e-6 shows that
  // a tiny positive angle is kept rather than snapped to 0.
  for (const Case c :
       {Case{-90, 270}, {720, 0}, {360, 0}, {45, 45}, {-720.5f, 359.5f}, {1e-6f, 1e-6f}}) {
    TdtpShape s;
    s.SetDocAngle(c.in);
    EXPECT_NEAR(s.DocAngle(), c.stored, 1e-4) << c.in;
    EXPECT_GE(s.DocAngle(), 0) << c.in;
    EXPECT_LT(s.DocAngle(), 360) << c.in;
    // Cosine and sine are compared with the raw input. Both repeat every 360 degrees, so they must
    // match whatever normalised angle was stored.
    EXPECT_NEAR(s.AngleCos(), std::cos(c.in * M_PI / 180), 1e-6);
    EXPECT_NEAR(s.AngleSin(), std::sin(c.in * M_PI / 180), 1e-6);
  }
}

// Loading skips the setter's normalisation, so 400 stays 400. The cached cosine and sine still
// equal those of 40, which is 400 minus 360.
TEST(ShapeAngle, ReadAngleIsKeptAsWrittenAndDrawsAsItsRemainder) {
  xml::TXmlDocument doc;
  doc.Parse("<shape><ClassName>TdtpShape</ClassName><DocAngle>400</DocAngle></shape>");
  TdtpShape s;
  s.LoadFromXml(doc.Root());
  EXPECT_EQ(s.DocAngle(), 400);
  TdtpShape t;
  t.SetDocAngle(40);
  EXPECT_NEAR(s.AngleCos(), t.AngleCos(), 1e-6);
  EXPECT_NEAR(s.AngleSin(), t.AngleSin(), 1e-6);
}

TEST(ShapeConstrainSize, RulesTable) {
  struct Case {
    const char* what;
    float minW, minH, maxW, maxH;
    bool preserve;
    float ratio;
    float w, h;   // proposed
    float ew, eh; // expected
  };
  // With a ratio of 2 the width is twice the height, so 100 × 20 narrows to 40 × 20 and 40 × 100
  // lowers to 40 × 20. For 40 × 10 the ratio alone gives 20 × 10. A minimum width of 30 then
  // raises this to 30 × 15, and a minimum height of 25 raises it to 50 × 25. The limits therefore
  // act after the ratio, and the ratio still holds.
  const Case cases[] = {
      {"no shape below 0.1 mm", 0, 0, 0, 0, false, 0, 0, 0, 0.1f, 0.1f},
      {"negative sizes", 0, 0, 0, 0, false, 0, -5, -1, 0.1f, 0.1f},
      {"minimum", 20, 10, 0, 0, false, 0, 5, 5, 20, 10},
      {"maximum", 0, 0, 30, 40, false, 0, 50, 50, 30, 40},
      {"aspect narrows the wide side", 0, 0, 0, 0, true, 2, 100, 20, 40, 20},
      {"aspect lowers the tall side", 0, 0, 0, 0, true, 2, 40, 100, 40, 20},
      {"aspect then minimum width", 30, 0, 0, 0, true, 2, 40, 10, 30, 15},
      {"aspect then minimum height", 0, 25, 0, 0, true, 2, 40, 10, 50, 25},
      {"aspect ratio 0 is ignored", 0, 0, 0, 0, true, 0, 40, 10, 40, 10},
  };
  for (const Case& c : cases) {
    TdtpShape s;
    // The brace order is minimum height, minimum width, maximum height, maximum width, which pairs
    // the fields the other way round from the Case members.
    s.Constraints() = {c.minH, c.minW, c.maxH, c.maxW};
    s.SetAspectRatio(c.ratio);
    // The ratio is applied both before and after preservation is switched on, so the result does
    // not depend on whether SetPreserveAspect keeps an earlier ratio.
    if (c.preserve) s.SetPreserveAspect(true), s.SetAspectRatio(c.ratio);
    float w = c.w, h = c.h;
    EXPECT_TRUE(s.ConstrainSize(w, h)) << c.what;
    EXPECT_FLOAT_EQ(w, c.ew) << c.what;
    EXPECT_FLOAT_EQ(h, c.eh) << c.what;
  }
}

// The proposed 100 × 100 is overwritten with the current 12 × 8, and the call reports false.
TEST(ShapeConstrainSize, ResizeNotAllowedKeepsTheSize) {
  auto s = MakeShape(0, 0, 12, 8);
  s->SetAllowResize(false);
  float w = 100, h = 100;
  EXPECT_FALSE(s->ConstrainSize(w, h));
  EXPECT_EQ(w, 12);
  EXPECT_EQ(h, 8);
}

TEST(ShapeConstrainPosition, FixedShapeMovesOnlyWhenResized) {
  auto s = MakeShape(5, 6, 10, 10);
  s->SetAllowMove(false);
  float x = 50, y = 60;
  EXPECT_FALSE(s->ConstrainPosition(x, y, 10, 10));
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 6);
  // Passing a size of 13 × 13, which differs from the current 10 × 10, lets the proposed (2, 3)
  // through even though moving is not allowed.
  x = 2, y = 3;
  s->ConstrainPosition(x, y, 13, 13);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 3);
}

TEST(ShapeFrames, LocalParentDocRoundTrip) {
  auto parent = MakeShape(10, 20, 100, 100);
  parent->SetDocAngle(30);
  auto child = MakeShape(5, 7, 10, 10);
  child->SetDocAngle(-45);
  TdtpShape* c = child.get();
  parent->AddShape(std::move(child));
  const TFloatPoint p{3.25f, -1.5f};
  const TFloatPoint d = c->LocalToDoc(p);
  const TFloatPoint back = c->DocToLocal(d);
  EXPECT_NEAR(back.X, p.X, 1e-4);
  EXPECT_NEAR(back.Y, p.Y, 1e-4);
  // A positive angle turns counter-clockwise on screen: the local x axis points up-right.
  TdtpShape s;
  s.SetDocAngle(90);
  // Rotating (1, 0) by 90 degrees ends at (0, -1). With y growing downwards, that point lies
  // straight up.
  const TFloatPoint q = s.LocalToParent({1, 0});
  EXPECT_NEAR(q.X, 0, 1e-6);
  EXPECT_NEAR(q.Y, -1, 1e-6);
}

TEST(ShapeFrames, BoundingBoxOfRotatedShape) {
  auto s = MakeShape(0, 0, 10, 20);
  s->SetDocAngle(90);
  const TFloatRect box = s->GetBoundingBox(false);
  EXPECT_NEAR(box.Left, 0, 1e-5);
  EXPECT_NEAR(box.Top, -10, 1e-5);
  EXPECT_NEAR(box.Right, 20, 1e-5);
  EXPECT_NEAR(box.Bottom, 0, 1e-5);
  s->SetCurb(1, 2, 3, 4);
  // The curbs are left 1, top 2, right 3, bottom 4. After the 90-degree turn the top margin lies
  // on the box's left (0 - 2 = -2) and the bottom margin on its right (20 + 4 = 24).
  const TFloatRect outer = s->GetBoundingBox(true);
  EXPECT_NEAR(outer.Left, -2, 1e-5);
  EXPECT_NEAR(outer.Right, 24, 1e-5);
}

TEST(ShapeGeometry, RotateAroundCentreKeepsTheCentre) {
  auto s = MakeShape(10, 10, 40, 20);
  // The centre is the local midpoint (20, 10) mapped into the parent, which is (30, 20) before any
  // turn. Each angle is absolute, so returning to 0 must also leave the shape around that point.
  const auto centre = [&] { return s->LocalToParent({s->DocWidth() / 2, s->DocHeight() / 2}); };
  const TFloatPoint before = centre();
  for (const float a : {30.0f, 90.0f, 271.0f, 0.0f}) {
    s->RotateAroundCentre(a);
    const TFloatPoint now = centre();
    EXPECT_NEAR(now.X, before.X, 1e-4) << a;
    EXPECT_NEAR(now.Y, before.Y, 1e-4) << a;
    EXPECT_NEAR(s->DocAngle(), a, 1e-4);
  }
}

// The repeated identical call leaves the counter at 1, so the event fires only when some value
// actually differs.
TEST(ShapeGeometry, SetBoundsAndAngleFiresBoundsChangedOnlyOnChange) {
  TdtpShape s;
  int fired = 0;
  s.OnBoundsChanged = [&](TdtpShape*) { ++fired; };
  s.SetBoundsAndAngle(1, 2, 3, 4, 5);
  EXPECT_EQ(fired, 1);
  s.SetBoundsAndAngle(1, 2, 3, 4, 5);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(s.DocLeft(), 1);
  EXPECT_EQ(s.DocTop(), 2);
  EXPECT_EQ(s.DocWidth(), 3);
  EXPECT_EQ(s.DocHeight(), 4);
  EXPECT_EQ(s.DocAngle(), 5);
}

// A grouped parent resized from 100 × 50 to 200 × 100 (or from a zero width).
TEST(ShapeAnchors, ChildLayoutTable) {
  struct Case {
    const char* what;
    TShapeAnchors anchors;
    bool parentResize;
    float parentW0;
    float ex, ey, ew, eh; // expected child bounds
  };
  // The child starts at (10, 10) with size 20 × 10.
  const Case cases[] = {
      {"default scales position and size", saDefault, true, 100, 20, 20, 40, 20},
      {"default without resize keeps size", saDefault, false, 100, 30, 25, 20, 10},
      {"left and top lock", saLeftLock | saTopLock, true, 100, 10, 10, 20, 10},
      {"no lock keeps the far edge", 0, true, 100, 10, 10, 20, 10},
      {"size props only", saSizeXProp | saSizeYProp, true, 100, -10, 0, 40, 20},
      {"centre props", saPosXProp | saPosYProp, true, 100, 30, 25, 20, 10},
      {"zero-width group, default, resizable", saDefault, true, 0, 0, 20, 200, 20},
      {"zero-width group, default, not resizable", saDefault, false, 0, 0, 25, 20, 10},
      {"zero-width group, right lock takes the width", saRightLock, true, 0, 10, 10, 200, 10},
  };
  // Every row scales by 2 on each axis. Default with resizing doubles both position and size.
  // Default without resizing keeps 20 × 10 and scales the centre from (20, 15) to (40, 30), giving
  // (30, 25). Size props alone give 40 × 20 while the right and bottom edges stay at 30 and 20, so
  // the corner lands at (-10, 0). A zero starting width gives no horizontal factor: a default
  // child moves to x = 0 and takes 200 if resizable, otherwise keeps 20, while a right lock keeps
  // x = 10 and takes a width of 200.
  for (const Case& c : cases) {
    TdtpShape group;
    group.SetBounds(0, 0, c.parentW0, 50);
    auto child = MakeShape(10, 10, 20, 10);
    child->SetAnchors(c.anchors);
    TdtpShape* ch = child.get();
    group.AddShape(std::move(child));
    // Grouping is turned on after the child is added and after the starting bounds are set, so
    // only the final SetBounds lays the child out.
    group.SetGrouped(true);
    group.SetAllowResize(c.parentResize);
    // SetBounds bypasses ConstrainSize, so the group resizes even when it may not be
    // resized interactively; the flag only decides how `default` children follow.
    group.SetBounds(0, 0, 200, 100);
    EXPECT_FLOAT_EQ(ch->DocLeft(), c.ex) << c.what;
    EXPECT_FLOAT_EQ(ch->DocTop(), c.ey) << c.what;
    EXPECT_FLOAT_EQ(ch->DocWidth(), c.ew) << c.what;
    EXPECT_FLOAT_EQ(ch->DocHeight(), c.eh) << c.what;
  }
}

// Without SetGrouped, the parent's resize leaves the child at (10, 10) with width 20.
TEST(ShapeAnchors, UngroupedParentLeavesChildrenAlone) {
  TdtpShape group;
  group.SetBounds(0, 0, 100, 50);
  group.AddShape(MakeShape(10, 10, 20, 10));
  group.SetBounds(0, 0, 200, 100);
  EXPECT_EQ(group.Shapes(0)->DocLeft(), 10);
  EXPECT_EQ(group.Shapes(0)->DocWidth(), 20);
}

TEST(ShapeGroup, FitToShapesEnclosesTheChildren) {
  TdtpShape group;
  group.AddShape(MakeShape(10, 20, 30, 10));
  group.AddShape(MakeShape(-5, 25, 10, 40));
  group.Shapes(1)->SetSelected(true);
  // The children span x from -5 to 40 and y from 20 to 65, so the group becomes (-5, 20) at 45 ×
  // 45. The children are then re-expressed relative to it: 10 - (-5) = 15 and 25 - 20 = 5. Fitting
  // also marks the group as grouped and leaves its children unselected and unselectable.
  group.FitToShapes();
  EXPECT_TRUE(group.Grouped());
  EXPECT_FLOAT_EQ(group.DocLeft(), -5);
  EXPECT_FLOAT_EQ(group.DocTop(), 20);
  EXPECT_FLOAT_EQ(group.DocWidth(), 45);
  EXPECT_FLOAT_EQ(group.DocHeight(), 45);
  EXPECT_FLOAT_EQ(group.Shapes(0)->DocLeft(), 15);
  EXPECT_FLOAT_EQ(group.Shapes(1)->DocTop(), 5);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(group.Shapes(i)->Selected());
    EXPECT_FALSE(group.Shapes(i)->AllowSelect());
  }
}

TEST(ShapeMargins, MirroringAndGroupingWidenTheMargins) {
  TdtpShape s;
  s.SetCurb(1, 2, 3, 4);
  EXPECT_EQ(s.OuterLeft(), 1);
  // Mirroring makes left and right both the larger of 1 and 3, and flipping makes top the larger
  // of 2 and 4.
  s.SetMirrored(true);
  EXPECT_EQ(s.OuterLeft(), 3);
  EXPECT_EQ(s.OuterRight(), 3);
  EXPECT_EQ(s.OuterTop(), 2);
  s.SetFlipped(true);
  EXPECT_EQ(s.OuterTop(), 4);

  // A grouped parent takes the largest margin its children's adjustments produce.
  struct TWide : TdtpShape {
    // Raises the left margin to at least 6 and leaves the other margins as given.
    void AdjustMargins(float& l, float& t, float& b, float& r) const override {
      l = std::max(l, 6.0f);
      (void)t, (void)b, (void)r;
    }
  };
  TdtpShape group;
  group.AddShape(std::make_unique<TWide>());
  group.SetCurb(1, 7, 1, 1);
  group.SetGrouped(true);
  // Only the child's left margin is raised, yet the grouped parent reports 6 on left, right and
  // bottom. On top, its own curb of 7 wins.
  EXPECT_EQ(group.OuterLeft(), 6);
  EXPECT_EQ(group.OuterTop(), 7);
  EXPECT_EQ(group.OuterRight(), 6);
  EXPECT_EQ(group.OuterBottom(), 6);
}

} // namespace
} // namespace dtp
