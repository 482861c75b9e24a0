// Wide polygons are rendered in column bands, each from the contours that reach it. The
// reference kernel level renders every strip as one outline; both must give the same pixels
// for polygons like lines of text: many contours, holes, overlaps, self-crossings, contours
// around everything and contours beyond the clip.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/core/cpu.h"
#include "platform/raster/bitmap32.h"
#include "platform/raster/polygon32.h"

namespace dtp {
namespace {

constexpr double kPi = 3.14159265358979;
// Every clip of the tests lies inside this area; the polygons reach beyond it.
constexpr TRect kArea{-24, -24, 424, 184};

// Coverage summed per pixel and the number of spans that reached it.
struct TPicture {
  std::vector<int> Sum, Hits;
};

TPicture Rendered(const TPolygon32& p, const TRect& clip, TKernelLevel level) {
  TKernelLevelScope scope(level);
  const auto w = size_t(kArea.Width());
  TPicture r{std::vector<int>(w * size_t(kArea.Height())), {}};
  r.Hits = r.Sum;
  p.Render(clip, [&](int y, int x, int len, uint8_t c) {
    ASSERT_TRUE(y >= clip.Top && y < clip.Bottom && x >= clip.Left && x + len <= clip.Right)
        << "span " << x << "+" << len << "," << y << " outside the clip";
    for (int i = 0; i < len; ++i) {
      const size_t at = size_t(y - kArea.Top) * w + size_t(x + i - kArea.Left);
      r.Sum[at] += c, ++r.Hits[at];
    }
  });
  return r;
}

void ExpectSamePixels(const TPicture& banded, const TPicture& reference) {
  const auto w = size_t(kArea.Width());
  for (size_t i = 0; i < banded.Sum.size(); ++i)
    if (banded.Sum[i] != reference.Sum[i] || banded.Hits[i] != reference.Hits[i]) {
      ADD_FAILURE() << "pixel " << int(i % w) + kArea.Left << "," << int(i / w) + kArea.Top << ": "
                    << banded.Sum[i] << " in " << banded.Hits[i] << " spans, reference "
                    << reference.Sum[i] << " in " << reference.Hits[i];
      return;
    }
}

// An oval of n jittered points, turning either way; with crossing set, every second vertex
// of the polygon is taken so that the contour crosses itself like a star.
void AddOval(TPolygon32& p, std::mt19937& rng, double cx, double cy, double rx, double ry, int n,
             bool clockwise, bool crossing) {
  std::uniform_real_distribution<double> jitter(0.85, 1.15);
  p.NewLine();
  for (int i = 0; i < n; ++i) {
    const int k = crossing ? (2 * i) % n : i;
    const double a = (clockwise ? 1 : -1) * 2 * kPi * k / n;
    const double j = jitter(rng);
    p.Add(cx + rx * j * std::cos(a), cy + ry * j * std::sin(a));
  }
}

// Three lines of "glyphs" 30 pixels high and 8 to 24 wide, some touching or overlapping
// their neighbours, most with a counter, a few self-crossing; an underline; a frame around
// everything turning at random; and glyphs running off every side of the area.
TPolygon32 TextLike(uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0, 1);
  TPolygon32 p;
  for (int line = 0; line < 3; ++line) {
    const double y = 10 + line * 52 + u(rng) * 4;
    for (double x = -30 + u(rng) * 10; x < 440;) {
      const double w = 8 + u(rng) * 16, h = 24 + u(rng) * 8;
      const int n = 12 + int(u(rng) * 60);
      const bool cw = u(rng) < 0.8;
      AddOval(p, rng, x + w / 2, y + h / 2, w / 2, h / 2, n, cw, u(rng) < 0.08);
      if (u(rng) < 0.6) // a counter, usually turning the other way
        AddOval(p, rng, x + w / 2, y + h / 2, w / 5, h / 4, n / 2 + 3, cw == (u(rng) < 0.2), false);
      x += w + (u(rng) - 0.3) * 6;
    }
    if (u(rng) < 0.5) { // an underline as long as the line
      p.NewLine();
      const double uy = y + 34 + u(rng);
      p.Add(-10.3, uy), p.Add(410.6, uy), p.Add(410.6, uy + 1.7), p.Add(-10.3, uy + 1.7);
    }
  }
  if (u(rng) < 0.7) { // a frame around all of it
    p.NewLine();
    const double a = u(rng) * 3, b = 170 - u(rng) * 3;
    if (u(rng) < 0.5)
      p.Add(a - 40, a - 40), p.Add(a + 450, a - 40), p.Add(a + 450, b), p.Add(a - 40, b);
    else
      p.Add(a - 40, a - 40), p.Add(a - 40, b), p.Add(a + 450, b), p.Add(a + 450, a - 40);
  }
  return p;
}

TEST(Polygon32Bands, TextLikePolygonsGiveTheReferencePixels) {
  const TRect clips[] = {
      {0, 0, 400, 160},     // a page
      {37, 11, 347, 131},   // a part of it, cutting through glyphs
      {-24, -24, 424, 184}, // beyond the polygon on every side
      {210, 60, 219, 160},  // a narrow column
      {0, 70, 400, 73},     // a few rows
  };
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    TPolygon32 p = TextLike(seed);
    ASSERT_GT(p.PointCount(), 3000u) << "enough points for many bands";
    for (TPolyFillMode mode : {pfAlternate, pfWinding})
      for (bool antialiased : {true, false})
        for (const TRect& clip : clips) {
          SCOPED_TRACE(::testing::Message()
                       << "seed " << seed << " mode " << int(mode) << " antialiased " << antialiased
                       << " clip " << clip.Left << "," << clip.Top << "," << clip.Right << ","
                       << clip.Bottom);
          p.FillMode = mode;
          p.Antialiased = antialiased;
          ExpectSamePixels(Rendered(p, clip, klOptimised), Rendered(p, clip, klReference));
        }
  }
}

TEST(Polygon32Bands, DrawFillBlendsTheSamePixels) {
  const TPolygon32 p = TextLike(99);
  TBitmap32 banded(400, 160), reference(400, 160);
  for (TKernelLevel level : {klOptimised, klReference}) {
    TKernelLevelScope scope(level);
    TBitmap32& b = level == klReference ? reference : banded;
    b.Clear(0xFF80C0E0u);
    p.DrawFill(b, 0xA0203060u);
  }
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 400; ++x)
      ASSERT_EQ(banded.Pixel(x, y), reference.Pixel(x, y)) << x << "," << y;
}

// Rows with more cells than the rasteriser takes in one go: many small contours side by side,
// and long, nearly level edges (a thin line turned a little, the bottom of a wide box). Each
// pixel gets its spans once, and the coverage adds up to the area, at both levels.
TEST(Polygon32Bands, BusyRowsAreFilledOnce) {
  struct TCase {
    const char* Name;
    TPolygon32 Polygon;
    double Area;
  };
  std::vector<TCase> cases;
  {
    TPolygon32 p; // 2000 diamonds of 2 pixels each
    for (int i = 0; i < 2000; ++i) {
      p.NewLine();
      const double x = 1 + i * 2.5;
      p.Add(x + 1, 1), p.Add(x + 2, 2), p.Add(x + 1, 3), p.Add(x, 2);
    }
    cases.push_back({"diamonds", p, 4000});
  }
  {
    TPolygon32 p; // 1.5 pixels thick, falling 1.2 pixels over 3000
    p.Add(0, 10), p.Add(3000, 11.2), p.Add(3000, 12.7), p.Add(0, 11.5);
    cases.push_back({"thin line", p, 4500});
  }
  {
    TPolygon32 p; // rows above the bottom edge are rendered before it overflows
    p.Add(3.5, 1.25), p.Add(4003.5, 1.25), p.Add(4003.5, 45.7), p.Add(3.5, 44.9);
    cases.push_back({"wide box", p, 4000 * (45.3 - 1.25)});
  }
  const TRect clip{0, 0, 5010, 48};
  for (TCase& c : cases)
    for (TKernelLevel level : {klOptimised, klReference}) {
      SCOPED_TRACE(::testing::Message() << c.Name << " at " << KernelLevelName(level));
      TKernelLevelScope scope(level);
      c.Polygon.FillMode = pfWinding;
      std::vector<int> hits(size_t(clip.Width()) * size_t(clip.Height()));
      double sum = 0;
      int twice = 0;
      ASSERT_NO_THROW(c.Polygon.Render(clip, [&](int y, int x, int len, uint8_t cov) {
        sum += double(len) * cov;
        for (int i = 0; i < len; ++i) twice += ++hits[size_t(y * clip.Width() + x + i)] > 1;
      }));
      EXPECT_EQ(twice, 0) << "pixels reached twice";
      EXPECT_NEAR(sum / 255, c.Area, c.Area * 0.005) << "partly covered pixels round down";
    }
}

} // namespace
} // namespace dtp
