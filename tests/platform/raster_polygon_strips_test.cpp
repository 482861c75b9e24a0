// Tall polygons with many points are rendered in strips of rows: every pixel must still be
// covered once, with the coverage of the whole polygon, also across strip boundaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/raster/polygon32.h"

namespace dtp {
namespace {

// Coverage summed over every span that reached the pixel, so a pixel covered by two strips
// shows more than 255.
std::vector<int> Coverage(const TPolygon32& p, int w, int h) {
  std::vector<int> cov(size_t(w * h), 0);
  p.Render({0, 0, w, h}, [&](int y, int x, int len, uint8_t c) {
    for (int i = 0; i < len; ++i) cov[size_t(y * w + x + i)] += c;
  });
  return cov;
}

// The rectangle's edges cut into n collinear pieces each, clockwise or not.
void AddDividedRect(TPolygon32& p, double x0, double y0, double x1, double y1, int n, bool cw) {
  p.NewLine();
  std::vector<std::pair<double, double>> corners{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  if (!cw) std::swap(corners[1], corners[3]);
  for (int k = 0; k < 4; ++k) {
    const auto [ax, ay] = corners[size_t(k)];
    const auto [bx, by] = corners[size_t((k + 1) % 4)];
    for (int i = 0; i < n; ++i) p.Add(ax + (bx - ax) * i / n, ay + (by - ay) * i / n);
  }
}

TEST(Polygon32Strips, TallRectangleWithManyPointsKeepsItsExactCoverage) {
  // x 2.25 … 7.75, y 1.5 … 300.5: edge columns a quarter uncovered, end rows half.
  const int w = 10, h = 303;
  for (TPolyFillMode mode : {pfAlternate, pfWinding}) {
    TPolygon32 p;
    p.FillMode = mode;
    AddDividedRect(p, 2.25, 1.5, 7.75, 300.5, 50, true);
    ASSERT_GT(p.PointCount(), 64u);
    const auto cov = Coverage(p, w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double cx = std::max(0.0, std::min(x + 1.0, 7.75) - std::max(double(x), 2.25));
        const double cy = std::max(0.0, std::min(y + 1.0, 300.5) - std::max(double(y), 1.5));
        ASSERT_NEAR(cov[size_t(y * w + x)], cx * cy * 255, 1) << x << "," << y << " mode " << mode;
      }
  }
}

TEST(Polygon32Strips, HolesAndSlantedEdgesAcrossStrips) {
  const int w = 120, h = 400;
  // A square ring by even-odd (and by non-zero when the inner square turns the other way),
  // and a slanted quadrilateral with many points per edge.
  for (bool reversed : {false, true}) {
    TPolygon32 p;
    p.FillMode = reversed ? pfWinding : pfAlternate;
    AddDividedRect(p, 10, 10, 110, 390, 40, true);
    AddDividedRect(p, 30, 40, 90, 360, 40, !reversed);
    const auto cov = Coverage(p, w, h);
    for (int y = 12; y < 388; ++y) {
      EXPECT_EQ(cov[size_t(y * w + 20)], 255) << y;
      EXPECT_EQ(cov[size_t(y * w + 100)], 255) << y;
      if (y > 42 && y < 358) {
        EXPECT_EQ(cov[size_t(y * w + 60)], 0) << y << ": the hole";
      }
    }
  }
  TPolygon32 q;
  const double pts[4][2] = {{20.3, 5.1}, {100.7, 40.6}, {90.2, 395.4}, {3.9, 300.8}};
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < 30; ++i) {
      const double t = i / 30.0;
      q.Add(pts[k][0] + (pts[(k + 1) % 4][0] - pts[k][0]) * t,
            pts[k][1] + (pts[(k + 1) % 4][1] - pts[k][1]) * t);
    }
  const auto cov = Coverage(q, w, h);
  double sum = 0, area = 0;
  for (int v : cov) {
    ASSERT_LE(v, 255) << "no pixel is covered twice";
    sum += v;
  }
  for (int k = 0; k < 4; ++k)
    area += pts[k][0] * pts[(k + 1) % 4][1] - pts[(k + 1) % 4][0] * pts[k][1];
  EXPECT_NEAR(sum / 255, std::fabs(area) / 2, std::fabs(area) / 2 * 0.002);
}

TEST(Polygon32Strips, StarsOfManySpikesAreSplitAcrossColumnsExactly) {
  // One contour whose rows each cross hundreds of edges is cut across its columns too: no
  // pixel may be covered twice, the coverage must add up to the area, and a star rendered
  // whole must match the sum of its parts rendered under four quarter clips.
  const int w = 300, h = 260;
  for (const int spikes : {600, 5000}) {
    for (TPolyFillMode mode : {pfAlternate, pfWinding}) {
      TPolygon32 p;
      p.FillMode = mode;
      double area = 0;
      std::vector<std::pair<double, double>> pts;
      for (int i = 0; i < 2 * spikes; ++i) {
        const double t = 3.14159265358979 * i / spikes, r = i % 2 ? 125 : 40;
        pts.emplace_back(150.3 + r * std::cos(t), 130.1 + r * std::sin(t));
      }
      for (size_t i = 0; i < pts.size(); ++i) {
        const auto [ax, ay] = pts[i];
        const auto [bx, by] = pts[(i + 1) % pts.size()];
        p.Add(ax, ay);
        area += ax * by - bx * ay;
      }
      const auto cov = Coverage(p, w, h);
      double sum = 0;
      for (int v : cov) {
        ASSERT_LE(v, 255) << spikes << " spikes: no pixel is covered twice";
        sum += v;
      }
      // Coverage is truncated to whole levels in every pixel the spikes cross partly.
      EXPECT_NEAR(sum / 255, std::fabs(area) / 2, std::fabs(area) / 2 * 0.01) << spikes;
      EXPECT_EQ(cov[size_t(130 * w + 150)], 255) << spikes << ": the middle";
      EXPECT_EQ(cov[size_t(2 * w + 2)], 0) << spikes << ": a corner";
      std::vector<int> parts(size_t(w * h), 0);
      for (const TRect& q : {TRect{0, 0, 150, 130}, TRect{150, 0, w, 130}, TRect{0, 130, 150, h},
                             TRect{150, 130, w, h}})
        p.Render(q, [&](int y, int x, int len, uint8_t c) {
          for (int i = 0; i < len; ++i) parts[size_t(y * w + x + i)] += c;
        });
      int worst = 0;
      for (size_t i = 0; i < cov.size(); ++i) worst = std::max(worst, std::abs(cov[i] - parts[i]));
      EXPECT_LE(worst, 4) << spikes << " spikes, mode " << mode;
    }
  }
}

} // namespace
} // namespace dtp
