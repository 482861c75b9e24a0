/*
 * Covers when a shape needs an offscreen cache, how the cache's pixel margins are rounded and how
 * local points map into it, and the document's table of hit offsets. It also covers the kinds of
 * hit testing: against cache alpha, against the plain region, down through children, and against
 * selection handles and edges. The fixture uses 1 pixel per mm with a normal view, so shape
 * coordinates double as screen pixels. FillCache fakes a rendered cache of uniform alpha, so the
 * opacity checks need no real drawing.
 */
#include <gtest/gtest.h>

#include "engine/model/document.h"
#include "engine/model/handles.h"
#include "engine/model/page.h"
#include "engine/model/render.h"
#include "engine/model/shape.h"

namespace dtp {
namespace {

// Any rotation, an alpha below 255, mirroring, flipping or the always-cached flag each turns the
// cache on; only the plain row stays uncached.
TEST(ShapeCache, NeedsCacheThresholds) {
  struct Case {
    const char* what;
    float angle;
    int alpha;
    bool mirrored, flipped, always;
    bool cached;
  };
  const Case cases[] = {
      {"plain", 0, 255, false, false, false, false},
      {"a hair of rotation", 0.0001f, 255, false, false, false, true},
      {"alpha 254", 0, 254, false, false, false, true},
      {"mirrored", 0, 255, true, false, false, true},
      {"flipped", 0, 255, false, true, false, true},
      {"always cached", 0, 255, false, false, true, true},
  };
  for (const Case& c : cases) {
    TdtpShape s;
    s.SetDocAngle(c.angle);
    s.SetMasterAlpha(c.alpha);
    s.SetMirrored(c.mirrored);
    s.SetFlipped(c.flipped);
    s.SetAlwaysCached(c.always);
    EXPECT_EQ(s.NeedsCache(), c.cached) << c.what;
  }
}

TEST(ShapeCache, GeometryRoundsMarginsUpToWholePixels) {
  TdtpShape s;
  s.SetBounds(0, 0, 20, 10);
  s.SetCurb(1.05f, 0, 0.01f, 0);
  // At 10 pixels per mm, the left curb of 1.05 mm is 10.5 pixels and rounds up to L = 11. R = 200
  // + 1 holds the 20 mm width plus the 0.01 mm right curb rounded up. T and B likewise hold the
  // top margin and the height plus the bottom margin.
  const TCacheGeometry g = CacheGeometry(s, 10);
  EXPECT_EQ(g.L, 11);
  EXPECT_EQ(g.T, 0);
  EXPECT_EQ(g.R, 201);
  EXPECT_EQ(g.B, 100);
  EXPECT_EQ(s.LocalToCachePixel({0, 0}), (TFloatPoint{-1, -1})) << "no cache yet";
  s.EnsureCacheBitmap().SetSize(g.L + g.R, g.T + g.B);
  s.SetCacheDpm(10);
  // Once the bitmap and its scale both exist, the local origin sits L pixels in from the left, at
  // (11, 0).
  EXPECT_EQ(s.LocalToCachePixel({0, 0}), (TFloatPoint{11, 0}));
  s.FreeCache();
  // FreeCache drops the bitmap and resets the scale to 0, which returns the shape to the no-cache
  // state.
  EXPECT_EQ(s.CacheBitmap(), nullptr);
  EXPECT_EQ(s.CacheDpm(), 0);
}

TEST(HitOffsets, TableFromTheSensitivity) {
  TdtpDocument doc;
  const auto& o = doc.HitOffsets();
  // The default sensitivity gives 21 offsets, starting with (0, 0), the point itself. Lowering or
  // raising the sensitivity shrinks or grows the table.
  ASSERT_EQ(o.size(), 21u);
  EXPECT_EQ(o[0], (TPoint{0, 0}));
  EXPECT_EQ(o[1], (TPoint{4, 0}));
  EXPECT_EQ(o[16], (TPoint{0, -1}));
  EXPECT_EQ(o[17], (TPoint{3, 3}));
  EXPECT_EQ(o[20], (TPoint{-3, -3}));
  doc.SetHitSensitivity(0.1f);
  EXPECT_EQ(doc.HitOffsets().size(), 13u); // n is at least 2
  doc.SetHitSensitivity(2);
  EXPECT_EQ(doc.HitOffsets().size(), 37u);
}

// A document at 1 pixel per mm with an unshifted view, so shape millimetres are pixels.
class HitFixture : public ::testing::Test {
protected:
  void SetUp() override {
    doc.SetViewStyle(vsNormal);
    doc.SetScreenDpm(1);
    doc.SetHitSensitivity(0.1f); // offsets of at most 2 pixels
    auto s = std::make_unique<TdtpShape>();
    s->SetBounds(100, 100, 50, 30);
    shape = s.get();
    doc.AddShape(std::move(s));
  }
  // Gives the shape a cache whose every pixel has the alpha.
  void FillCache(uint8_t alpha) {
    // The cache is sized from the same geometry at 1 pixel per mm and given that same scale, so
    // local points land on the faked pixels.
    const TCacheGeometry g = CacheGeometry(*shape, 1);
    TBitmap32& c = shape->EnsureCacheBitmap();
    c.SetSize(g.L + g.R, g.T + g.B);
    // The alpha goes in the top byte of the 32-bit colour, so every pixel carries that alpha over
    // zero colour channels.
    c.Clear(TColor32(alpha) << 24);
    shape->SetCacheDpm(1);
  }
  TdtpDocument doc;
  TdtpShape* shape = nullptr;
};

TEST_F(HitFixture, OpaquePixelThresholds) {
  struct Case {
    int masterAlpha;
    uint8_t pixelAlpha;
    bool hit;
  };
  // At full master alpha, a pixel alpha of 50 misses and 51 hits. At master alpha 100 the boundary
  // moves to between 19 and 20, so the master alpha shifts the cut-off.
  for (const Case c : {Case{255, 50, false}, {255, 51, true}, {100, 19, false}, {100, 20, true}}) {
    shape->SetMasterAlpha(c.masterAlpha);
    FillCache(c.pixelAlpha);
    EXPECT_EQ(shape->HitTestOpaque({120, 110}), c.hit) << c.masterAlpha << "/" << int(c.pixelAlpha);
    // With a cache present, HitTest gives the same answer as the opaque-pixel test.
    EXPECT_EQ(shape->HitTest({120, 110}), c.hit);
  }
  EXPECT_TRUE(shape->HitTestOpaque({500, 500})) << "outside the cache counts as a hit";
}

TEST_F(HitFixture, RegionTestWithoutCache) {
  // The shape covers x from 100 to 150 and y from 100 to 130. (149, 129) hits but x = 150 misses,
  // so the right and bottom edges are exclusive.
  EXPECT_TRUE(shape->HitTest({100, 100}));
  EXPECT_TRUE(shape->HitTest({149, 129}));
  EXPECT_FALSE(shape->HitTest({150, 110}));
  EXPECT_FALSE(shape->HitTest({99, 110}));
  TdtpShape* found = nullptr;
  // With no children, the deep test reports the shape itself.
  EXPECT_TRUE(shape->HitTestDeep({120, 110}, found));
  EXPECT_EQ(found, shape);
}

TEST_F(HitFixture, GroupMissedByAllItsChildrenReportsFalse) {
  shape->AddShape(std::make_unique<TdtpShape>());
  // The child's bounds are in the group's frame, so (0, 0) at 10 × 10 covers document pixels 100
  // to 110.
  shape->Shapes(0)->SetBounds(0, 0, 10, 10);
  TdtpShape* found = nullptr;
  EXPECT_TRUE(shape->HitTestDeep({105, 105}, found));
  EXPECT_EQ(found, shape->Shapes(0));
  // (140, 125) lies inside the group but outside its only child, and the group then counts as
  // missed.
  EXPECT_FALSE(shape->HitTestDeep({140, 125}, found));
  EXPECT_EQ(found, shape) << "the group stays the candidate";
}

TEST_F(HitFixture, EdgeLineHitWithinThreePixels) {
  doc.SetHandlePainter(hpStippleHandle);
  shape->SetSelected(true);
  // The left edge runs from (100, 100) to (100, 130); the middle is far from the corners.
  EXPECT_EQ(shape->HitTestHandle({97, 115}), hkLeft);
  EXPECT_EQ(shape->HitTestHandle({96, 115}), hkNone);
  EXPECT_EQ(shape->HitTestHandle({100, 100}), hkTopLeft);
  // Hit testing does not start a drag, so the drag handle stays 0.
  EXPECT_EQ(shape->DragHandle(), 0);
  shape->SetAllowResize(false);
  // Disallowing resize removes both the corner handle and the hit on the edge line.
  EXPECT_EQ(shape->HitTestHandle({100, 100}), hkNone);
  EXPECT_EQ(shape->HitTestHandle({97, 115}), hkNone);
  const int rotation = shape->HandlePainter()->IndexOfKind(hkRotate);
  // Handle positions are relative to the shape's top-left corner, which at 1 pixel per mm is the
  // document point (100, 100).
  const TFloatPoint r = shape->HandlePainter()->Handles()[static_cast<size_t>(rotation)].Position;
  const TPoint rp{static_cast<int>(100 + r.X), static_cast<int>(100 + r.Y)};
  EXPECT_EQ(shape->HitTestHandle(rp), hkRotate);
  shape->SetAllowRotate(false);
  EXPECT_EQ(shape->HitTestHandle(rp), hkNone);
  shape->SetSelected(false);
  EXPECT_EQ(shape->HitTestHandle({100, 100}), hkNone) << "only selected shapes have handles";
}

TEST_F(HitFixture, ScreenRectRoundsOutwards) {
  shape->SetCurb(0.2f, 0, 0, 0);
  // The 0.2 mm left curb puts the left edge at 99.8, which rounds outwards to 99; the other edges
  // are already whole numbers.
  const TRect r = shape->GetScreenRect();
  EXPECT_EQ(r.Left, 99);
  EXPECT_EQ(r.Top, 100);
  EXPECT_EQ(r.Right, 150);
  EXPECT_EQ(r.Bottom, 130);
}

} // namespace
} // namespace dtp
