/*
 * Tests TPolygon32 as a scanline filler: fill rules on nested and self-crossing contours,
 * anti-aliased and hard edges, blending through DrawFill into a TBitmap32, clipping of far and
 * non-finite points, contours with very many vertices, and stroking of open and closed contours
 * into new outline polygons. Most tests read the per-pixel grid that Coverage builds from Render's
 * span callback. The bitmap tests compare pixels after DrawFill or DrawEdge instead. The last test
 * runs one fill at every kernel level and expects identical bitmaps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/cpu.h"
#include "platform/raster/bitmap32.h"
#include "platform/raster/polygon32.h"

namespace dtp {
namespace {

// Coverage of every pixel of a w × h area, 0 where no span reached.
std::vector<int> Coverage(const TPolygon32& p, int w, int h) {
  std::vector<int> cov(size_t(w * h), 0);
  p.Render({0, 0, w, h}, [&](int y, int x, int len, uint8_t c) {
    // These asserts check that each span Render reports lies inside the requested area, so the
    // index into cov cannot leave the grid; a failing ASSERT only returns from that one callback
    // call.
    ASSERT_GE(y, 0);
    ASSERT_LT(y, h);
    ASSERT_GE(x, 0);
    ASSERT_LE(x + len, w);
    // Spans are added rather than stored, so a pixel reached twice shows above 255.
    for (int i = 0; i < len; ++i) cov[size_t(y * w + x + i)] += c;
  });
  return cov;
}

// NewLine starts a separate contour on each call; with y growing downwards the default order runs
// along the top edge first, and the other order flips the winding sign of the contour.
void AddRect(TPolygon32& p, double x0, double y0, double x1, double y1, bool clockwise = true) {
  p.NewLine();
  if (clockwise) {
    p.Add(x0, y0), p.Add(x1, y0), p.Add(x1, y1), p.Add(x0, y1);
  } else {
    p.Add(x0, y0), p.Add(x0, y1), p.Add(x1, y1), p.Add(x1, y0);
  }
}

TEST(Polygon32, RectangleOnPixelEdgesCoversExactlyItsPixels) {
  for (TPolyFillMode mode : {pfAlternate, pfWinding}) {
    TPolygon32 p;
    p.FillMode = mode;
    // All edges lie on whole pixel coordinates, so the 3 × 2 pixels inside are fully covered and
    // no pixel is partly covered.
    AddRect(p, 1, 1, 4, 3);
    const auto cov = Coverage(p, 6, 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) {
        const bool in = x >= 1 && x < 4 && y >= 1 && y < 3; // y grows downwards
        EXPECT_EQ(cov[size_t(y * 6 + x)], in ? 255 : 0) << x << "," << y;
      }
  }
}

TEST(Polygon32, EvenOddAndNonZeroDifferOnNestedSameDirectionSquares) {
  TPolygon32 p;
  AddRect(p, 0, 0, 8, 8);
  AddRect(p, 2, 2, 6, 6); // same direction: winding 2 inside
  p.FillMode = pfAlternate;
  // At (4,4) a ray crosses both contours, an even count, so even-odd leaves it empty.
  EXPECT_EQ(Coverage(p, 8, 8)[4 * 8 + 4], 0);   // a hole
  EXPECT_EQ(Coverage(p, 8, 8)[1 * 8 + 1], 255); // the ring
  p.FillMode = pfWinding;
  EXPECT_EQ(Coverage(p, 8, 8)[4 * 8 + 4], 255);
  // Opposite directions cut a hole under both rules.
  TPolygon32 q;
  q.FillMode = pfWinding;
  AddRect(q, 0, 0, 8, 8);
  // The reversed inner square adds −1 to the outer +1, so the winding inside it is 0.
  AddRect(q, 2, 2, 6, 6, false);
  EXPECT_EQ(Coverage(q, 8, 8)[4 * 8 + 4], 0);
}

TEST(Polygon32, SelfOverlappingStarHasAHoleOnlyUnderEvenOdd) {
  TPolygon32 p;
  const double cx = 20, cy = 20, r = 18;
  for (int i = 0; i < 5; ++i) { // every second vertex of a pentagon: a pentagram
    // Steps of 144° from the top (−90°) visit every second pentagon vertex, e.g. i = 1 gives 54°;
    // the middle pentagon of the star then has winding 2.
    const double a = (i * 144 - 90) * 3.14159265358979 / 180;
    p.Add(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  p.FillMode = pfAlternate;
  EXPECT_EQ(Coverage(p, 40, 40)[20 * 40 + 20], 0);
  p.FillMode = pfWinding;
  EXPECT_EQ(Coverage(p, 40, 40)[20 * 40 + 20], 255);
}

TEST(Polygon32, AntialiasedEdgesGiveHalfCoverage) {
  TPolygon32 p;
  // x runs 0.5 … 2.5, so pixels 0 and 2 are half covered (0.5 × 255 ≈ 128) and pixel 1 fully.
  AddRect(p, 0.5, 0, 2.5, 1);
  const auto cov = Coverage(p, 3, 1);
  EXPECT_NEAR(cov[0], 128, 1);
  EXPECT_EQ(cov[1], 255);
  EXPECT_NEAR(cov[2], 128, 1);
  p.Antialiased = false; // at least half covered counts as set
  const auto hard = Coverage(p, 3, 1);
  EXPECT_EQ(hard[1], 255);
  // Half coverage sits exactly on the threshold, so either result is accepted.
  EXPECT_EQ(hard[0] == 255 || hard[0] == 0, true);
  TPolygon32 quarter;
  quarter.Antialiased = false;
  // A 0.25-pixel-wide sliver is below half coverage, so with anti-aliasing off it sets nothing.
  AddRect(quarter, 0.75, 0, 1, 1);
  EXPECT_EQ(Coverage(quarter, 2, 1)[0], 0);
}

TEST(Polygon32, DrawFillBlendsByCoverageWithTheTargetMode) {
  TBitmap32 b(3, 1);
  b.Clear(0xFFFFFFFF);
  TPolygon32 p;
  AddRect(p, 0.5, 0, 2.5, 1);
  // Black over white at half coverage leaves each colour channel near 255 × 0.5 ≈ 127.
  p.DrawFill(b, 0xFF000000);
  EXPECT_EQ(b.Pixel(1, 0), 0xFF000000u);
  EXPECT_NEAR(int(b.Pixel(0, 0) & 0xFF), 127, 1);
  TBitmap32 m(3, 1);
  // m is never cleared and the test expects it transparent: merging then gives alpha equal to the
  // coverage and keeps the source colour unchanged.
  m.CombineMode = cmMerge;
  p.DrawFill(m, 0xFF0000FF);
  EXPECT_EQ(m.Pixel(1, 0), 0xFF0000FFu);
  EXPECT_NEAR(int(m.Pixel(0, 0) >> 24), 128, 1); // merged over transparent
  EXPECT_EQ(m.Pixel(0, 0) & 0xFFFFFF, 0x0000FFu);
}

TEST(Polygon32, ClipsToTheBitmapAndSurvivesWildPoints) {
  TBitmap32 b(4, 4);
  TPolygon32 p;
  // Only columns 0 and 1 of the 4 × 4 bitmap lie left of x = 2, and the huge y range covers every
  // row.
  AddRect(p, -1000, -1000, 2, 1e9); // far outside on three sides
  p.DrawFill(b, 0xFF00FF00);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(b.Pixel(x, y), x < 2 ? 0xFF00FF00u : 0u);
  TPolygon32 bad;
  // A NaN and an infinite coordinate: DrawFill only has to return.
  bad.Add(std::numeric_limits<double>::quiet_NaN(), 1);
  bad.Add(std::numeric_limits<double>::infinity(), 2);
  bad.Add(1, 3);
  bad.DrawFill(b, 0xFFFF0000); // no crash, nothing undefined
  TPolygon32 empty;
  empty.DrawFill(b, 0xFFFF0000);
  // A fresh polygon still reports one contour and an empty bounds rectangle.
  EXPECT_EQ(empty.ContourCount(), 1u);
  EXPECT_EQ(empty.BoundsRect(), (TRect{}));
}

TEST(Polygon32, MoreThanOneOutlineOfPointsStillFillsCorrectly) {
  // 40000 distinct vertices (2.5 units of 1/64 pixel apart) exceed what one rasteriser
  // outline holds; the result must match the same disc with few vertices.
  const auto disc = [](int n) {
    TPolygon32 p;
    // A circumference of about 2π × 250 ≈ 1571 pixels over 40000 vertices leaves about 0.039 pixel
    // between points, the 2.5/64 the comment above cites.
    for (int i = 0; i < n; ++i) {
      const double a = 2 * 3.14159265358979 * i / n;
      p.Add(256 + 250 * std::cos(a), 256 + 250 * std::sin(a));
    }
    return p;
  };
  const auto many = Coverage(disc(40000), 512, 512);
  const auto few = Coverage(disc(8000), 512, 512);
  long diff = 0;
  for (size_t i = 0; i < many.size(); ++i) diff = std::max<long>(diff, std::abs(many[i] - few[i]));
  // Both discs approximate the same circle, so their coverage may differ by at most 3 levels in
  // any pixel.
  EXPECT_LE(diff, 3);
  EXPECT_EQ(many[256 * 512 + 256], 255);
  EXPECT_EQ(many[0], 0);
}

TEST(Polygon32Stroke, OpenLineBecomesABandOfTheGivenWidth) {
  TPolygon32 line;
  line.Closed = false;
  line.Add(4, 5);
  line.Add(12, 5);
  // With half-width 1 the band spans y 4 … 6, filling rows 4 and 5 and leaving rows 3 and 6 empty
  // at x = 8.
  const TPolygon32 band = line.StrokeOutline(kFixedOne); // half-width 1 pixel
  EXPECT_EQ(band.FillMode, pfWinding);
  const auto cov = Coverage(band, 16, 10);
  EXPECT_EQ(cov[4 * 16 + 8], 255);
  EXPECT_EQ(cov[5 * 16 + 8], 255);
  EXPECT_EQ(cov[3 * 16 + 8], 0);
  EXPECT_EQ(cov[6 * 16 + 8], 0);
  EXPECT_GT(cov[5 * 16 + 3], 0); // the round end reaches one pixel beyond
  EXPECT_EQ(cov[5 * 16 + 1], 0);
}

TEST(Polygon32Stroke, ClosedSquareBecomesARingWithSharpCorners) {
  TPolygon32 square;
  AddRect(square, 4, 4, 12, 12);
  // The ring spans 3 … 5 across each edge; the mitred outer corner reaches pixel (3,3).
  const TPolygon32 ring = square.StrokeOutline(kFixedOne);
  const auto cov = Coverage(ring, 16, 16);
  EXPECT_EQ(cov[3 * 16 + 8], 255); // across the top edge
  EXPECT_EQ(cov[4 * 16 + 8], 255);
  EXPECT_EQ(cov[8 * 16 + 8], 0);   // inside stays empty
  EXPECT_EQ(cov[3 * 16 + 3], 255); // mitred corner
  EXPECT_EQ(cov[2 * 16 + 8], 0);
  // A width of zero or below yields an outline with no points.
  EXPECT_EQ(square.StrokeOutline(0).PointCount(), 0u);
  EXPECT_EQ(square.StrokeOutline(-5).PointCount(), 0u);
}

TEST(Polygon32Stroke, EdgeIsAOnePixelLine) {
  TBitmap32 b(10, 10);
  b.CombineMode = cmMerge;
  TPolygon32 p;
  // An edge on a pixel centre puts a one-pixel line exactly in row or column 2 instead of
  // splitting it over two.
  AddRect(p, 2.5, 2.5, 7.5, 7.5); // edges on pixel centres
  p.DrawEdge(b, 0xFF000000);
  EXPECT_EQ(b.Pixel(5, 2), 0xFF000000u);
  EXPECT_EQ(b.Pixel(2, 5), 0xFF000000u);
  EXPECT_EQ(b.Pixel(5, 5), 0u);
  EXPECT_EQ(b.Pixel(5, 1), 0u);
  EXPECT_EQ(b.Pixel(5, 3), 0u);
}

TEST(Polygon32Stroke, VeryLongContourIsStrokedWhole) {
  TPolygon32 zig;
  zig.Closed = false;
  // 9001 points step 0.007 in x over 1 … 64 and alternate y between 3 and 3.5, so row 3 stays
  // inside the band the whole way.
  for (int i = 0; i <= 9000; ++i) zig.Add(1 + i * 0.007, 3 + (i % 2) * 0.5);
  const TPolygon32 band = zig.StrokeOutline(kFixedOne);
  const auto cov = Coverage(band, 70, 8);
  for (int x = 2; x < 63; ++x) EXPECT_EQ(cov[3 * 70 + x], 255) << x;
}

// A fill larger than the caches streams its opaque runs past them: the same pixels at
// every kernel level, edges and the pixels around included.
TEST(Polygon32, LargeOpaqueFillGivesTheSamePixelsAtEveryLevel) {
  TPolygon32 p;
  p.Add(100.3, 40.7), p.Add(2900.5, 10.2), p.Add(2950.8, 2990.1), p.Add(20.4, 2700.6);
  std::vector<TBitmap32> results;
  for (const TKernelLevel level : kKernelLevels) {
    // The scope holds the level only until the end of each iteration, so every DrawFill runs at a
    // different level.
    const TKernelLevelScope scope(level);
    TBitmap32 b(3000, 3000);
    b.Clear(0xFF204060);
    b.CombineMode = cmMerge;
    p.DrawFill(b, 0xFFE0A030);
    results.push_back(std::move(b));
  }
  // Every level's bitmap is compared with the first level's, pixel for pixel.
  for (size_t i = 1; i < results.size(); ++i)
    EXPECT_TRUE(std::equal(results[0].Bits(), results[0].Bits() + 3000 * 3000, results[i].Bits()))
        << KernelLevelName(kKernelLevels[i]);
}

} // namespace
} // namespace dtp
