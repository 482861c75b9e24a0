// The polygon shape and its box kinds: generated and stored vertices, resizing, margins,
// painting of fill, outline, hairline and stipple, hit regions, persistence and undo.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/kinds/vector/box_shapes.h"
#include "engine/kinds/vector/polygon_shape.h"
#include "engine/model/document.h"
#include "platform/core/numeric.h"
#include "platform/xml/values.h"
#include "tests/engine/kinds/vector/vector_fixture.h"

namespace dtp {
namespace {

using test::LoadStoredPoints;
using test::PaintAt;
using test::ShapeXml;

// Totals the points of all contours, since curved kinds may split or count per contour.
size_t PointCount(const TdtpPolygonShape& s) {
  size_t n = 0;
  for (const auto& c : s.Points()) n += c.size();
  return n;
}

TEST(PolygonShape, NewShapesOfEveryKind) {
  struct Case {
    std::function<std::unique_ptr<TdtpPolygonShape>()> make;
    const char* name;
    int16_t cursor;
    size_t points;
  };
  // A count of 0 means the default point count is not checked for that kind.
  const Case cases[] = {
      {[] { return std::make_unique<TdtpPolygonShape>(); }, "TdtpPolygonShape", -3, 0},
      {[] { return std::make_unique<TdtpRectangleShape>(); }, "TdtpRectangleShape", -35, 4},
      {[] { return std::make_unique<TdtpEllipseShape>(); }, "TdtpEllipseShape", -36, 160},
      {[] { return std::make_unique<TdtpRoundRectShape>(); }, "TdtpRoundRectShape", -35, 0},
  };
  for (const Case& c : cases) {
    const auto s = c.make();
    EXPECT_EQ(s->ClassName(), c.name);
    EXPECT_EQ(CreateShape(c.name)->ClassName(), c.name) << "registered";
    EXPECT_EQ(s->InsertCursor(), c.cursor) << c.name;
    EXPECT_EQ(s->DocWidth(), 40) << c.name;
    EXPECT_EQ(s->DocHeight(), 30) << c.name;
    EXPECT_EQ(s->FillColor(), 0xFF0000) << c.name << ": blue";
    EXPECT_EQ(s->OutlineColor(), 0) << c.name;
    EXPECT_EQ(s->OutlineWidth(), 0.5f) << c.name;
    EXPECT_EQ(s->FillAlpha(), 255) << c.name;
    EXPECT_TRUE(s->UseFill() && s->UseOutline() && s->IsClosed()) << c.name;
    EXPECT_FALSE(s->UseStipple() || s->StorePoints()) << c.name;
    EXPECT_FALSE(s->PolygonsStale()) << c.name;
    // 0.25 is half of the default 0.5 mm outline width.
    for (float curb : {s->CurbLeft(), s->CurbTop(), s->CurbRight(), s->CurbBottom()})
      EXPECT_EQ(curb, 0.25f) << c.name;
    if (c.points) {
      EXPECT_EQ(PointCount(*s), c.points) << c.name;
    }
  }
  TdtpRectangleShape r;
  // The rectangle's corners run top-left, bottom-left, bottom-right, top-right.
  EXPECT_EQ(r.Points()[0], (TFloatContour{{0, 0}, {0, 30}, {40, 30}, {40, 0}}));
  TdtpRoundRectShape rr;
  EXPECT_EQ(rr.CornerWidth(), 10);
  // These defaults are a quarter of the default 40 × 30 box.
  EXPECT_EQ(rr.CornerHeight(), 7.5f);
  EXPECT_FALSE(rr.CornerPropertiesArePercentage());
}

TEST(EllipseShape, ArcPointsFollowTheDeviceScale) {
  struct Case {
    const char* what;
    double scale;
    size_t points;
  };
  const Case cases[] = {
      {"1 px/mm: a = 40 · 2π · π/2 ≈ 394.8, n = 40", 1, 160},
      {"scale 0 counts as 1", 0, 160},
      {"0.01 px/mm: a ≈ 3.95, n = 3", 0.01, 12},
      {"600 DPI: a ≈ 9326, n = 933", 23.622047, 4 * 933},
  };
  for (const Case& c : cases) {
    TdtpEllipseShape e;
    // A new device scale marks the polygons stale, and the point count is only recomputed on
    // rebuild.
    e.SetDeviceTransform({c.scale, 0, 0, c.scale, 0, 0});
    EXPECT_TRUE(e.PolygonsStale()) << c.what;
    e.RebuildPolygons();
    EXPECT_FALSE(e.PolygonsStale());
    ASSERT_EQ(e.Points().size(), 1u);
    EXPECT_EQ(PointCount(e), c.points) << c.what;
  }
  TdtpEllipseShape e;
  const TFloatContour& p = e.Points()[0];
  ASSERT_EQ(p.size(), 160u);
  EXPECT_EQ(p[0], (TFloatPoint{40, 15})) << "starts at the right end of the horizontal axis";
  EXPECT_EQ(p[40], (TFloatPoint{20, 30})) << "bottom";
  EXPECT_EQ(p[80], (TFloatPoint{0, 15})) << "left";
  EXPECT_EQ(p[120], (TFloatPoint{20, 0})) << "top";
  for (const TFloatPoint& q : p) {
    // This maps each point onto the unit circle about the centre (20, 15) with semi-axes 20 and
    // 15. On the ellipse, x² + y² is 1.
    const double x = (q.X - 20) / 20.0, y = (q.Y - 15) / 15.0;
    EXPECT_NEAR(x * x + y * y, 1, 1e-5);
  }
  // Screen Y grows downwards, so a larger Y on the second point means the ellipse runs clockwise.
  EXPECT_GT(p[1].Y, p[0].Y) << "clockwise on screen: towards the bottom first";
}

// A round rectangle's radii come from the file when they are percentages.
std::unique_ptr<TdtpRoundRectShape> RoundRect(float w, float h, float cw, float ch, bool percent) {
  // The radii and the percentage flag are read from the file, so a card is built in memory and
  // loaded.
  auto s = std::make_unique<TdtpRoundRectShape>();
  xml::TXmlDocument x;
  xml::TXmlNode root = x.CreateRoot("shape");
  root.WriteFloat("DocWidth", w, 0);
  root.WriteFloat("DocHeight", h, 0);
  root.WriteFloat("CornerWidth", cw, 0);
  root.WriteFloat("CornerHeight", ch, 0);
  root.WriteBool("CornerPropertiesArePercentage", percent, false);
  s->LoadFromXml(root);
  return s;
}

TEST(RoundRectShape, RadiiAreCappedAndCollapseToCoincidentCorners) {
  struct Case {
    const char* what;
    float cw, ch;
    bool percent;
    float rx, ry; // the radii the corner points show
    size_t points;
  };
  // 40 × 30 at 1 px/mm.
  const Case cases[] = {
      {"millimetres", 4, 2, false, 4, 2, 16},
      {"capped at half the size: a = 20 · π/2, n = 7", 30, 30, false, 20, 15, 4 * 8},
      {"percent: 60 % of the width is more than half of it", 60, 10, true, 20, 3, 4 * 8},
      {"both radii 0: n = 1, eight coincident-pair points", 0, 0, false, 0, 0, 8},
  };
  for (const Case& c : cases) {
    const auto s = RoundRect(40, 30, c.cw, c.ch, c.percent);
    EXPECT_EQ(s->CornerPropertiesArePercentage(), c.percent) << c.what;
    ASSERT_EQ(s->Points().size(), 1u) << c.what;
    const TFloatContour& p = s->Points()[0];
    ASSERT_EQ(p.size(), c.points) << c.what;
    // Each corner is traced from its end on the side edge to its end on the top edge. The first
    // corner therefore begins at (0, ry) and ends at (rx, 0).
    EXPECT_NEAR(p[0].Y, c.ry, 1e-5) << c.what << ": first point (0, ry)";
    EXPECT_EQ(p[0].X, 0) << c.what;
    const size_t quarter = c.points / 4;
    EXPECT_NEAR(p[quarter - 1].X, c.rx, 1e-5) << c.what << ": end of the first corner (rx, 0)";
    EXPECT_EQ(p[quarter - 1].Y, 0) << c.what;
    // The contour closes back towards the start, ending on the left edge at (0, 30 − ry).
    EXPECT_EQ(p.back(), (TFloatPoint{0, 30 - c.ry})) << c.what;
  }
  const auto collapsed = RoundRect(40, 30, 0, 0, false);
  EXPECT_EQ(
      collapsed->Points()[0],
      (TFloatContour{{0, 0}, {0, 0}, {40, 0}, {40, 0}, {40, 30}, {40, 30}, {0, 30}, {0, 30}}));
}

TEST(PolygonShape, OutlineWidthSetsTheCurbMargins) {
  struct Case {
    float width, curb;
  };
  // The curb is half the width with a floor of 0.1. So 0.1 gives 0.1 rather than 0.05, and 3 gives
  // 1.5. Zero, negative and NaN widths all fall to the floor.
  const Case cases[] = {{0.2f, 0.1f},
                        {0.1f, 0.1f},
                        {0.5f, 0.25f},
                        {3, 1.5f},
                        {0, 0.1f},
                        {-2, 0.1f},
                        {std::numeric_limits<float>::quiet_NaN(), 0.1f}};
  for (const Case& c : cases) {
    TdtpRectangleShape s;
    s.SetOutlineWidth(c.width);
    for (float curb : {s.CurbLeft(), s.CurbTop(), s.CurbRight(), s.CurbBottom()})
      EXPECT_EQ(curb, c.curb) << c.width;
  }
}

TEST(PolygonShape, MarginsMakeRoomForPointsOutsideTheBoxAndForTheOutline) {
  struct Case {
    const char* what;
    float width;
    bool useOutline;
    float left, right;
  };
  // A stored polygon 40 × 30 whose points reach 3 mm left of the box.
  const Case cases[] = {
      {"outline 2 mm: points widened by 2", 2, true, 5, 2},
      {"outline 0.2 mm: widened by at least 0.5", 0.2f, true, 3.5f, 0.5f},
      {"no outline: the points and the curb", 2, false, 3, 1},
      {"negative width: widened by 0.5", -1, true, 3.5f, 0.5f},
  };
  for (const Case& c : cases) {
    TdtpPolygonShape s;
    LoadStoredPoints(s, {{{-3, 0}, {40, 0}, {40, 30}}}, 40, 30);
    s.SetUseOutline(c.useOutline);
    s.SetOutlineWidth(c.width);
    EXPECT_FLOAT_EQ(s.OuterLeft(), c.left) << c.what;
    EXPECT_FLOAT_EQ(s.OuterRight(), c.right) << c.what;
    EXPECT_FLOAT_EQ(s.OuterTop(), s.OuterBottom()) << c.what;
  }
}

TEST(PolygonShape, StoredPointsScaleOnResizeWhileBoxKindsRegenerate) {
  TdtpPolygonShape stored;
  LoadStoredPoints(stored, {{{0, 0}, {40, 0}, {40, 30}, {10, 20}}, {{5, 5}}}, 40, 30);
  ASSERT_TRUE(stored.StorePoints());
  // Stored points scale with the box. Doubling the width moves (10, 20) to (20, 20), and the
  // second contour's (5, 5) moves to (10, 5).
  stored.SetBounds(0, 0, 80, 30);
  EXPECT_EQ(stored.Points()[0], (TFloatContour{{0, 0}, {80, 0}, {80, 30}, {20, 20}}));
  EXPECT_EQ(stored.Points()[1], (TFloatContour{{10, 5}}));
  stored.SetBounds(0, 0, 40, 15);
  // Halving both sides from 80 × 30 to 40 × 15 moves (20, 20) to (10, 10).
  EXPECT_EQ(stored.Points()[0], (TFloatContour{{0, 0}, {40, 0}, {40, 15}, {10, 10}}));

  TdtpRectangleShape rect;
  rect.SetBounds(0, 0, 80, 30);
  // A rectangle's points are generated from its box, not scaled, so the corners land exactly on 80
  // × 30.
  EXPECT_EQ(rect.Points()[0], (TFloatContour{{0, 0}, {0, 30}, {80, 30}, {80, 0}}));

  // A size of 0 on either side of a resize does nothing to the points.
  const TFloatPath before = stored.Points();
  // A factor built from a zero width cannot scale, in either direction.
  stored.SetBounds(0, 0, 0, 15);
  EXPECT_EQ(stored.Points(), before);
  stored.SetBounds(0, 0, 40, 15);
  EXPECT_EQ(stored.Points(), before) << "the old width was 0";
}

TEST(PolygonShape, FitPointsAndBounds) {
  struct Case {
    const char* what;
    TFloatPath points;
    TFloatRect r;
    TFloatPath fitted;
  };
  // The rectangles are read as left, top, right and bottom. Bounds (1, 2)–(3, 6) go to (10,
  // 10)–(20, 30), a factor of 5 on both axes. A zero extent in either the source or the target
  // leaves a plain move of the top-left corner.
  const Case cases[] = {
      {"moved and scaled", {{{1, 2}, {3, 6}}}, {10, 10, 20, 30}, {{{10, 10}, {20, 30}}}},
      {"points on one vertical: moved only",
       {{{5, 1}, {5, 3}}},
       {10, 10, 20, 30},
       {{{10, 10}, {10, 12}}}},
      {"empty target: moved only", {{{1, 2}, {3, 6}}}, {10, 10, 10, 30}, {{{10, 10}, {12, 14}}}},
  };
  for (const Case& c : cases) {
    TdtpPolygonShape s;
    LoadStoredPoints(s, c.points, 40, 30);
    s.FitPoints(c.r);
    EXPECT_EQ(s.Points(), c.fitted) << c.what;
  }
  TdtpPolygonShape empty;
  EXPECT_EQ(empty.GetPointBounds(), (TFloatRect{0, 0, 0, 0}));
  empty.AddPointXY(3, 4);
  empty.NewLine();
  empty.AddPoint({-1, 7});
  // The bounds span every contour, giving (−1, 4) to (3, 7).
  EXPECT_EQ(empty.GetPointBounds(), (TFloatRect{-1, 4, 3, 7}));
  empty.ClearPoints();
  // Clearing leaves one empty contour, ready for AddPoint.
  EXPECT_EQ(empty.Points(), TFloatPath(1));
}

// Stored polygons of a card made elsewhere, with as many points as a file may bring:
// a circle, a star of thin spikes (every row crosses thousands of edges) and the star cut
// into slivers of 100 points each, and a scribble of chords between random points of the
// circle, every third point the middle (every row crosses thousands of edges, each across
// hundreds of pixels). Each is read, painted at 300 DPI with its outline, and must show its
// bounds, its fill inside (the scribble: its outline in the middle) and nothing outside.
TEST(PolygonShape, StoredPolygonsOfManyPointsPaint) {
  // 300 DPI converted to pixels per millimetre, about 11.8.
  constexpr float kSize = 40, kDpm = 300 / 25.4f;
  struct Case {
    const char* Name;
    int Points;
    double Inner; // radius of the star's inner points, 1 for a circle
    int PerContour;
    bool Scribble = false;
  };
  const Case cases[] = {
      {"circle", 100'000, 1, 100'000},         {"star", 100'000, 0.3, 100'000},
      {"star", 10'000, 0.3, 10'000},           {"slivers", 100'000, 0.3, 100},
      {"scribble", 100'000, 1, 100'000, true},
  };
  // A fixed seed makes the scribble the same on every run.
  uint32_t seed = 12345;
  for (const Case& c : cases) {
    TFloatPath path(1);
    for (int i = 0; i < c.Points; ++i) {
      // A new contour is started every PerContour points, which produces the slivers.
      if (i > 0 && i % c.PerContour == 0) path.emplace_back();
      // Odd points lie on the outer radius of 20 and even points on Inner × 20, so the star's
      // spikes alternate between 20 and 6.
      double t = 2 * kPi * i / c.Points, r = (i % 2 ? 1 : c.Inner) * kSize / 2;
      if (c.Scribble) {
        seed = seed * 1664525u + 1013904223u;
        // The angle comes from the seed's top 24 bits. Points where i % 3 is 0 sit at the centre,
        // so the chords cross the middle.
        t = 2 * kPi * (seed >> 8) / 16777216.0, r = i % 3 ? kSize / 2 : 0;
      }
      path.back().push_back({static_cast<float>(kSize / 2 + r * std::cos(t)),
                             static_cast<float>(kSize / 2 + r * std::sin(t))});
    }
    TdtpPolygonShape s;
    LoadStoredPoints(s, path, kSize, kSize);
    const TFloatRect b = s.GetPointBounds();
    EXPECT_NEAR(b.Left, 0, 1e-3) << c.Name;
    EXPECT_NEAR(b.Top, 0, 1e-3) << c.Name;
    EXPECT_NEAR(b.Right, kSize, 1e-3) << c.Name;
    EXPECT_NEAR(b.Bottom, kSize, 1e-3) << c.Name;
    const TBitmap32 bmp = PaintAt(s, kDpm, 1);
    const auto at = [&](float x, float y) {
      // The extra 1 mm skips the room that PaintAt leaves around the box.
      return bmp.Pixel(static_cast<int>((x + 1) * kDpm), static_cast<int>((y + 1) * kDpm));
    };
    if (c.Scribble) {
      EXPECT_EQ(at(kSize / 2, kSize / 2) >> 24, 255u) << c.Name << ": painted in the middle";
    } else if (c.PerContour == c.Points) {
      EXPECT_EQ(at(kSize / 2, kSize / 2), 0xFF0000FFu) << c.Name << ": blue in the middle";
    } else {
      // Each sliver is a thin wedge of the ring: the middle is outside all of them.
      EXPECT_EQ(at(kSize / 2, kSize / 2) >> 24, 0u) << c.Name << ": the middle is outside";
    }
    // (1, 1) lies about 26.9 mm from the centre (20, 20), beyond the 20 mm radius.
    EXPECT_EQ(at(1, 1) >> 24, 0u) << c.Name << ": the corner stays empty";
    EXPECT_EQ(at(kSize - 1, kSize - 1) >> 24, 0u) << c.Name;
    // Just inside the rightmost point the outline covers everything.
    EXPECT_EQ(at(kSize - 0.1f, kSize / 2), 0xFF000000u) << c.Name << ": the outline";
  }
}

// Pixels of a 40 × 30 rectangle painted at 4 px/mm with 1 mm of room: the box runs from
// pixel 4 to 164 across and 4 to 124 down; the 0.5 mm outline covers pixels 3 and 4.
class RectanglePaint : public ::testing::Test {
protected:
  // Paints at 4 px/mm with 1 mm of room on each side.
  TBitmap32 Paint() { return PaintAt(shape, 4, 1); }
  TdtpRectangleShape shape;
};

TEST_F(RectanglePaint, BlueFillAndHalfAMillimetreOfBlackOutline) {
  const TBitmap32 b = Paint();
  // (84, 64) is the middle of the box: 4 + 40·4/2 across and 4 + 30·4/2 down.
  EXPECT_EQ(b.Pixel(84, 64), 0xFF0000FFu) << "fill";
  EXPECT_EQ(b.Pixel(3, 64), 0xFF000000u) << "outline outside the edge";
  EXPECT_EQ(b.Pixel(4, 64), 0xFF000000u) << "outline inside the edge";
  EXPECT_EQ(b.Pixel(5, 64), 0xFF0000FFu);
  EXPECT_EQ(b.Pixel(2, 64), 0u);
  EXPECT_EQ(b.Pixel(3, 3), 0xFF000000u) << "the corner is mitred";
}

TEST_F(RectanglePaint, OutlineWidthZeroIsAHairlineAndNegativeDrawsNone) {
  shape.SetOutlineWidth(0);
  TBitmap32 b = Paint();
  EXPECT_EQ(b.Pixel(2, 64), 0u);
  // A zero width draws a one-pixel line centred on the edge at x = 4 px, so it splits across
  // pixels 3 and 4.
  EXPECT_NEAR(int(b.Pixel(3, 64) >> 24), 128, 2) << "half of a one-pixel line";
  EXPECT_NE(b.Pixel(4, 64), 0xFF0000FFu) << "the other half darkens the fill";
  shape.SetOutlineWidth(-1);
  b = Paint();
  // A negative width draws no outline at all.
  EXPECT_EQ(b.Pixel(3, 64), 0u);
  EXPECT_EQ(b.Pixel(4, 64), 0xFF0000FFu);
  shape.SetOutlineWidth(2);
  shape.SetUseOutline(false);
  b = Paint();
  EXPECT_EQ(b.Pixel(3, 64), 0u) << "UseOutline off";
}

TEST_F(RectanglePaint, FillAlphaAndFillSwitch) {
  shape.SetFillAlpha(128);
  EXPECT_EQ(Paint().Pixel(84, 64), 0x800000FFu);
  // Alpha values outside 0..255 are clamped when painted.
  shape.SetFillAlpha(400);
  EXPECT_EQ(Paint().Pixel(84, 64), 0xFF0000FFu) << "clamped to 255";
  shape.SetFillAlpha(-5);
  EXPECT_EQ(Paint().Pixel(84, 64), 0u) << "clamped to 0";
  shape.SetFillAlpha(255);
  shape.SetUseFill(false);
  EXPECT_EQ(Paint().Pixel(84, 64), 0u);
  // Turning the fill off leaves the outline drawn.
  EXPECT_EQ(Paint().Pixel(3, 64), 0xFF000000u);
}

TEST_F(RectanglePaint, StippleDashesTakeThePatternColoursAtTheStippleSize) {
  shape.SetUseOutline(false);
  shape.SetUseFill(false);
  shape.SetOutlineColor(0x0000FF); // red: must not appear
  shape.SetUseStipple(true);
  const TBitmap32 b = Paint();
  // The left edge (x = 4 px) runs down from the top-left corner, shared by columns 3 and
  // 4; at 4 px/mm and StippleSize 2 the step is one entry per pixel: 4 px white, 4 black.
  int white = 0, black = 0, other = 0, changes = 0;
  // The 112 rows from 8 to 119, at one change every 4 pixels, give 112 / 4 = 28 changes.
  for (int y = 8; y < 120; ++y) {
    const TColor32 c = b.Pixel(3, y);
    if ((c & 0xFFFFFF) == 0xFFFFFF && (c >> 24) != 0)
      ++white;
    else if ((c & 0xFFFFFF) == 0 && (c >> 24) != 0)
      ++black;
    else
      ++other;
    if (y > 8) changes += (c & 0xFFFFFF) != (b.Pixel(3, y - 1) & 0xFFFFFF);
  }
  // Every pixel must be opaque white or opaque black, which shows that neither the outline colour
  // nor the fill shows through.
  EXPECT_EQ(other, 0);
  EXPECT_NEAR(white, black, 4);
  EXPECT_NEAR(changes, 28, 1) << "a change every 4 pixels";
}

TEST(PolygonShape, StippledSinglePointIsOnePixelInTheOutlineColourWhenClosed) {
  TdtpPolygonShape s;
  LoadStoredPoints(s, {{{10, 10}}}, 40, 30);
  s.SetUseStipple(true);
  s.SetOutlineColor(0x0000FF);
  TBitmap32 b = PaintAt(s, 1, 0);
  // (10, 10) mm at 1 px/mm is the corner between four pixels: a quarter each.
  EXPECT_EQ(b.Pixel(9, 9) & 0xFFFFFF, 0xFF0000u);
  // A quarter of 255 is about 64.
  EXPECT_NEAR(int(b.Pixel(9, 9) >> 24), 64, 1);
  EXPECT_NEAR(int(b.Pixel(10, 10) >> 24), 64, 1);
  s.SetIsClosed(false);
  b = PaintAt(s, 1, 0);
  EXPECT_EQ(b.Pixel(9, 9), 0u) << "open: skipped";
}

// A document at 1 px per mm, unshifted, so shape millimetres are screen pixels.
class VectorHit : public ::testing::Test {
protected:
  // 1 px per mm with no shift, so document millimetres equal screen pixels in the hit tests.
  void SetUp() override {
    doc.SetViewStyle(vsNormal);
    doc.SetScreenDpm(1);
    doc.SetHitSensitivity(0.1f);
  }
  template <class T> T* Add(std::unique_ptr<T> s) {
    T* p = s.get();
    doc.AddShape(std::move(s));
    // The bounds are set after the shape joins the document, placing a 40 × 40 box at (100, 100).
    p->SetBounds(100, 100, 40, 40);
    return p;
  }
  TdtpDocument doc;
};

TEST_F(VectorHit, RegionOfAllContoursByTheEvenOddRule) {
  auto* s = Add(std::make_unique<TdtpPolygonShape>());
  LoadStoredPoints(
      *s, {{{0, 0}, {40, 0}, {40, 40}, {0, 40}}, {{10, 10}, {30, 10}, {30, 30}, {10, 30}}}, 40, 40);
  // Loading the points sets the box, so it is placed again at (100, 100) before taking the region.
  s->SetPosition(100, 100);
  const TPolygonRegion r = s->GetDeviceRegion();
  struct Case {
    TPoint p;
    bool inside;
  };
  // The outer square covers pixels 100 to 140, and its inner square 110 to 130 is a hole under
  // even-odd: (120, 120) is in it, while (135, 120) lies in the ring.
  const Case cases[] = {
      {{105, 105}, true}, {{120, 120}, false}, {{135, 120}, true},
      {{120, 135}, true}, {{99, 120}, false},  {{145, 120}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.X << "," << c.p.Y;
  EXPECT_TRUE(s->HitTest({105, 120}));
  EXPECT_FALSE(s->HitTest({120, 120})) << "the hole";
}

TEST_F(VectorHit, EllipseCornersAreOutside) {
  auto* e = Add(std::make_unique<TdtpEllipseShape>());
  EXPECT_TRUE(e->HitTest({120, 120}));
  // (102, 102) is about 25.5 px from the centre (120, 120), beyond the circle's radius of 20,
  // though it is inside the box.
  EXPECT_FALSE(e->HitTest({102, 102}));
  EXPECT_TRUE(e->HitTest({101, 120}));
}

TEST(PolygonShape, PropertiesByNameAcceptTheirTextForms) {
  TdtpRoundRectShape s;
  // Names match regardless of case, and colours also accept a $-prefixed hex form.
  EXPECT_TRUE(s.SetPropertyByName("fillcolor", "$00123456"));
  EXPECT_EQ(s.FillColor(), 0x123456);
  EXPECT_TRUE(s.SetPropertyByName("OutlineColor", "-16777201"));
  EXPECT_EQ(s.OutlineColor(), clBtnFace);
  EXPECT_TRUE(s.SetPropertyByName("FillAlpha", "128"));
  EXPECT_EQ(s.FillAlpha(), 128);
  EXPECT_TRUE(s.SetPropertyByName("FILLALPHA", "64.0"));
  EXPECT_EQ(s.FillAlpha(), 64);
  // A comma is accepted as the decimal separator.
  EXPECT_TRUE(s.SetPropertyByName("OutlineWidth", "1,5"));
  EXPECT_EQ(s.OutlineWidth(), 1.5f);
  EXPECT_TRUE(s.SetPropertyByName("UseStipple", "True"));
  EXPECT_TRUE(s.UseStipple());
  EXPECT_TRUE(s.SetPropertyByName("IsClosed", "False"));
  EXPECT_FALSE(s.IsClosed());
  // A known name returns true even when its text cannot be read, and the value is left unchanged.
  EXPECT_TRUE(s.SetPropertyByName("UseFill", "maybe")) << "known name, unreadable text";
  EXPECT_TRUE(s.UseFill());
  EXPECT_TRUE(s.SetPropertyByName("CornerHeight", "3.25"));
  EXPECT_EQ(s.CornerHeight(), 3.25f);
  EXPECT_TRUE(s.SetPropertyByName("DocLeft", "7")) << "the base's names";
  EXPECT_EQ(s.DocLeft(), 7);
  EXPECT_FALSE(s.SetPropertyByName("NoSuchProperty", "1"));
  TdtpEllipseShape e;
  // Corner properties belong only to the rounded rectangle, so the ellipse rejects them.
  EXPECT_FALSE(e.SetPropertyByName("CornerWidth", "1")) << "only the rounded rectangle";
}

class VectorUndo : public ::testing::Test {
protected:
  void SetUp() override {
    auto s = std::make_unique<TdtpRoundRectShape>();
    shape = s.get();
    doc.AddShape(std::move(s));
    shape->SetBounds(10, 10, 40, 30);
    // Adding the shape and setting its bounds may record history, so clearing it gives each test
    // an empty stack.
    doc.ClearUndo();
  }
  TdtpDocument doc;
  TdtpRoundRectShape* shape = nullptr;
};

TEST_F(VectorUndo, EachSetterRecordsTheOldValueAndUndoRestoresIt) {
  struct Case {
    const char* name;
    std::function<void(TdtpRoundRectShape&)> edit;
    std::string old;
  };
  // The old value is recorded as text. For example, FillColor's default 0xFF0000 appears as the
  // decimal 16711680.
  const Case cases[] = {
      {"FillAlpha", [](auto& s) { s.SetFillAlpha(100); }, "255"},
      {"FillColor", [](auto& s) { s.SetFillColor(0x00FF00); }, "16711680"},
      {"OutlineColor", [](auto& s) { s.SetOutlineColor(clBtnFace); }, "0"},
      {"IsClosed", [](auto& s) { s.SetIsClosed(false); }, "True"},
      {"OutlineWidth", [](auto& s) { s.SetOutlineWidth(2); }, "0.5"},
      {"UseFill", [](auto& s) { s.SetUseFill(false); }, "True"},
      {"UseOutline", [](auto& s) { s.SetUseOutline(false); }, "True"},
      {"CornerWidth", [](auto& s) { s.SetCornerWidth(3); }, "10"},
      {"CornerHeight", [](auto& s) { s.SetCornerHeight(4); }, "7.5"},
  };
  for (const Case& c : cases) {
    const std::string before = ShapeXml(*shape);
    c.edit(*shape);
    const std::string after = ShapeXml(*shape);
    ASSERT_EQ(doc.UndoCount(), 1) << c.name;
    EXPECT_EQ(doc.UndoItems(0)->Kind, ckProperty) << c.name;
    EXPECT_EQ(doc.UndoItems(0)->Name, c.name);
    EXPECT_EQ(doc.UndoItems(0)->Value, c.old) << c.name;
    ASSERT_TRUE(doc.Undo()) << c.name;
    EXPECT_EQ(ShapeXml(*shape), before) << c.name;
    ASSERT_TRUE(doc.Redo()) << c.name;
    EXPECT_EQ(ShapeXml(*shape), after) << c.name;
    // The final undo returns the shape to its defaults, so every case starts from the same state,
    // and ClearUndo then drops the redo entry.
    ASSERT_TRUE(doc.Undo()) << c.name;
    doc.ClearUndo();
  }
  // A system colour goes through its negative decimal form.
  shape->SetOutlineColor(clBtnFace);
  doc.ClearUndo();
  shape->SetOutlineColor(clBlack);
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(shape->OutlineColor(), clBtnFace);
}

TEST_F(VectorUndo, UnchangedValuesAndTheStippleSwitchRecordNothing) {
  // The first three setters repeat the current values, so they have nothing to record. The stipple
  // switch changes its value but records nothing either.
  shape->SetFillAlpha(255);
  shape->SetOutlineWidth(0.5f);
  shape->SetCornerWidth(10);
  shape->SetUseStipple(true);
  EXPECT_EQ(doc.UndoCount(), 0);
  EXPECT_TRUE(shape->UseStipple());
}

} // namespace
} // namespace dtp
