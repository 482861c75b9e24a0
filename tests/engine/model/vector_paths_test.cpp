// The path helpers of the vector shapes and the frame effect: arc point counts, quarter
// arcs, rectangle and rounded-rectangle contours, and their raster polygons.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/model/vector_paths.h"
#include "platform/core/numeric.h"

namespace dtp {
namespace {

// The size whose quarter arc is a pixels long.
double SizeFor(double a) {
  return a / (kPi / 2);
}

TEST(ArcSegments, StepsIncludingTheNonMonotonicOnes) {
  struct Case {
    const char* what;
    double a;
    int n;
  };
  const Case cases[] = {
      {"nothing", 0, 1},
      {"negative", -20, 1},
      {"a = 0.5 is still one segment", 0.5, 1},
      {"just above 0.5", 0.51, 2},
      {"2.9", 2.9, 2},
      {"3 starts the third step", 3, 3},
      {"6.9", 6.9, 3},
      {"7 falls back to 2 (ceil(7 / 5))", 7, 2},
      {"10 is still 2", 10, 2},
      {"just above 10", 10.01, 3},
      {"99", 99, 20},
      {"100 falls back to 10 (ceil(100 / 10))", 100, 10},
      {"101", 101, 11},
      {"a 40 mm ellipse at 1 px/mm", 40 * 2 * kPi * kPi / 2, 40},
  };
  for (const Case& c : cases) EXPECT_EQ(ArcSegments(SizeFor(c.a)), c.n) << c.what;
}

TEST(ArcSegments, AbsurdSizesStayBounded) {
  EXPECT_EQ(ArcSegments(std::numeric_limits<double>::quiet_NaN()), 1);
  EXPECT_EQ(ArcSegments(1e30), kMaxArcSegments);
  EXPECT_EQ(ArcSegments(std::numeric_limits<double>::infinity()), kMaxArcSegments);
  EXPECT_EQ(ArcSegments(-std::numeric_limits<double>::infinity()), 1);
}

TEST(QuarterArc, EndsExactAndEquallySpacedOnTheUnitCircle) {
  for (int n : {1, 2, 3, 7, 40}) {
    const std::vector<TFloatPoint> arc = QuarterArc(n);
    ASSERT_EQ(arc.size(), size_t(n) + 1) << n;
    EXPECT_EQ(arc.front(), (TFloatPoint{1, 0})) << n;
    EXPECT_EQ(arc.back(), (TFloatPoint{0, 1})) << n;
    for (int i = 0; i <= n; ++i) {
      const double theta = double(i) / n * kPi / 2;
      EXPECT_NEAR(arc[size_t(i)].X, std::cos(theta), 1e-6) << n << ":" << i;
      EXPECT_NEAR(arc[size_t(i)].Y, std::sin(theta), 1e-6) << n << ":" << i;
    }
  }
}

TEST(Paths, RectangleCornersClockwiseFromTopLeftAppendToTheLastContour) {
  TFloatPath path;
  AddRectPath(path, 1, 2, 10, 5);
  path.emplace_back();
  AddRectPath(path, 0, 0, 1, 1);
  ASSERT_EQ(path.size(), 2u);
  EXPECT_EQ(path[0], (TFloatContour{{1, 2}, {11, 2}, {11, 7}, {1, 7}}));
  EXPECT_EQ(path[1].size(), 4u);
}

TEST(Paths, RoundedRectangleCornersRunClockwise) {
  // rx = 4, ry = 2 at scale 1: a = 4 · π/2 = 6.28, so n = 3 and 16 points.
  TFloatPath path(1);
  AddRoundRectPath(path, 10, 20, 30, 10, 4, 2, 1);
  const TFloatContour& c = path[0];
  ASSERT_EQ(c.size(), 16u);
  struct Case {
    size_t index;
    TFloatPoint p;
  };
  const Case cases[] = {
      {0, {10, 22}},  {3, {14, 20}},  // top-left corner, from the left edge to the top
      {4, {36, 20}},  {7, {40, 22}},  // top-right
      {8, {40, 28}},  {11, {36, 30}}, // bottom-right
      {12, {14, 30}}, {15, {10, 28}}, // bottom-left, ending on the left edge
  };
  for (const Case& k : cases) {
    EXPECT_NEAR(c[k.index].X, k.p.X, 1e-5) << k.index;
    EXPECT_NEAR(c[k.index].Y, k.p.Y, 1e-5) << k.index;
  }
  // Inner arc points lie on the corner's ellipse around (14, 22).
  const double ex = (c[1].X - 14) / 4.0, ey = (c[1].Y - 22) / 2.0;
  EXPECT_NEAR(ex * ex + ey * ey, 1, 1e-5);
}

TEST(Paths, RoundedRectangleWithoutRadiiCollapsesToCoincidentCorners) {
  TFloatPath path(1);
  AddRoundRectPath(path, 0, 0, 40, 30, 0, 0, 23.6f);
  const TFloatContour expected{{0, 0},   {0, 0},   {40, 0}, {40, 0},
                               {40, 30}, {40, 30}, {0, 30}, {0, 30}};
  EXPECT_EQ(path[0], expected);
}

TEST(BuildPolygons, FillMapsToFixedPixelsAndOutlineIsHalfTheWidthEachSide) {
  TFloatPath path(1);
  AddRectPath(path, 0, 0, 10, 10);
  path.emplace_back();
  AddRectPath(path, 2, 2, 6, 6);
  // 2 px/mm, moved by (3, 4) px.
  const TAffineMatrix m{2, 0, 0, 2, 3, 4};
  const TVectorPolygons p = BuildPolygons(path, m, 1.5f, true, true);
  EXPECT_EQ(p.Fill.FillMode, pfAlternate);
  EXPECT_TRUE(p.Fill.Antialiased);
  ASSERT_GE(p.Fill.ContourCount(), 2u);
  EXPECT_EQ(p.Fill.Points()[0][2], FixedPoint(23, 24));
  EXPECT_EQ(p.Fill.Points()[1][0], FixedPoint(7, 8));
  EXPECT_EQ(p.Fill.BoundsRect(), (TRect{3, 4, 23, 24}));
  ASSERT_TRUE(p.Outline);
  EXPECT_EQ(p.Outline->FillMode, pfWinding);
  EXPECT_TRUE(p.Outline->Closed);
  // 1.5 mm at 2 px/mm: 1.5 px on each side of the outer square.
  const TRect o = p.Outline->BoundsRect();
  EXPECT_EQ(o, (TRect{1, 2, 25, 26}));

  // The fill of the square with its hole: even-odd leaves the hole empty.
  TBitmap32 bmp(30, 30);
  p.Fill.DrawFill(bmp, 0xFF0000FFu);
  EXPECT_EQ(bmp.Pixel(5, 6), 0xFF0000FFu);
  EXPECT_EQ(bmp.Pixel(13, 14), 0u) << "the inner contour is a hole";
}

TEST(BuildPolygons, NoOutlineUnlessAskedForWithAPositiveWidth) {
  TFloatPath path(1);
  AddRectPath(path, 0, 0, 10, 10);
  const TAffineMatrix m;
  struct Case {
    const char* what;
    float width;
    bool withOutline, outline;
  };
  const Case cases[] = {
      {"asked, positive", 1, true, true},
      {"not asked", 1, false, false},
      {"width 0 is a hairline", 0, true, false},
      {"negative width", -1, true, false},
      {"NaN width", std::numeric_limits<float>::quiet_NaN(), true, false},
  };
  for (const Case& c : cases) {
    const TVectorPolygons p = BuildPolygons(path, m, c.width, false, c.withOutline);
    EXPECT_EQ(p.Outline.has_value(), c.outline) << c.what;
    EXPECT_FALSE(p.Fill.Closed) << c.what;
  }
}

} // namespace
} // namespace dtp
