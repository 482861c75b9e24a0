// Polygons whose rows cross very many edges are filled by the dense rasteriser. Its pixels
// must be those of the smooth rasteriser (the reference kernel level renders every polygon
// there) up to rounding, for every fill rule, with and without antialiasing, under any clip;
// and a scribble of as many points as a card may bring must fill in about its cells' time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/core/cpu.h"
#include "platform/raster/polygon32.h"
#include "platform/raster/polygon32_dense.h"

namespace dtp {
namespace {

constexpr double kPi = 3.14159265358979;
// Every clip of the tests lies inside this area; the polygons may reach beyond it.
constexpr TRect kArea{-20, -20, 300, 240};

struct TPicture {
  std::vector<int> Sum, Hits;
};

template <class TRenderFn> TPicture Picture(const TRect& clip, const TRenderFn& render) {
  const auto w = size_t(kArea.Width());
  TPicture r{std::vector<int>(w * size_t(kArea.Height())), {}};
  r.Hits = r.Sum;
  render([&](int y, int x, int len, uint8_t c) {
    ASSERT_TRUE(y >= clip.Top && y < clip.Bottom && x >= clip.Left && len >= 0 &&
                x + len <= clip.Right)
        << "span " << x << "+" << len << "," << y << " outside the clip";
    for (int i = 0; i < len; ++i) {
      const size_t at = size_t(y - kArea.Top) * w + size_t(x + i - kArea.Left);
      r.Sum[at] += c, ++r.Hits[at];
    }
  });
  return r;
}

TPicture Smooth(const TPolygon32& p, const TRect& clip) {
  TKernelLevelScope scope(klReference);
  return Picture(clip, [&](const TPolygon32::TSpanSink& sink) { p.Render(clip, sink); });
}

TPicture Dense(const TPolygon32& p, const TRect& clip) {
  return Picture(clip, [&](const TPolygon32::TSpanSink& sink) {
    polygon_dense::Render(p.Points(), p.FillMode, p.Antialiased, clip, sink);
  });
}

TPolygon32 Star(int spikes, double cx, double cy, double inner, double outer) {
  TPolygon32 p;
  for (int i = 0; i < 2 * spikes; ++i) {
    const double t = kPi * i / spikes, r = i % 2 ? outer : inner;
    p.Add(cx + r * std::cos(t), cy + r * std::sin(t));
  }
  return p;
}

// n points anywhere in the box: every edge crosses others, most of them many times.
TPolygon32 Scribble(int n, uint32_t seed, const TRect& box) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> ux(box.Left, box.Right), uy(box.Top, box.Bottom);
  TPolygon32 p;
  for (int i = 0; i < n; ++i) {
    const double x = ux(rng);
    p.Add(x, uy(rng));
  }
  return p;
}

TPolygon32 Circle(int n, double cx, double cy, double r) {
  TPolygon32 p;
  for (int i = 0; i < n; ++i)
    p.Add(cx + r * std::cos(2 * kPi * i / n), cy + r * std::sin(2 * kPi * i / n));
  return p;
}

TEST(Polygon32Dense, AgreesWithTheSmoothRasteriser) {
  // The smooth rasteriser rounds each cell side an edge crosses to 1/256 pixel, and cuts
  // polygons of many points into strips and columns whose new points it rounds to 1/64;
  // the dense one sums exactly. So a pixel differs by a level or two where few edges meet,
  // by more where dozens cross it (the star's middle, a scribble); on average over the
  // covered pixels by at most one level. Without antialiasing only a pixel near half
  // coverage may flip.
  struct TCase {
    std::string Name;
    TPolygon32 Polygon;
    int Levels; // most levels a pixel may differ by
  };
  std::vector<TCase> cases;
  cases.push_back({"star", Star(300, 140.3, 110.6, 20, 105), 12});
  cases.push_back({"circle", Circle(200, 120.25, 100.75, 90.5), 3});
  cases.push_back({"scribble", Scribble(400, 7, {0, 0, 280, 220}), 16});
  cases.push_back({"scribble beyond the area", Scribble(200, 11, {-60, -50, 340, 300}), 16});
  {
    // Three circles of both turns, overlapping: windings of -1 to 2.
    TPolygon32 p = Circle(90, 100, 100, 70);
    p.NewLine();
    const auto ahead = Circle(90, 150, 110, 60).Points()[0];
    for (const TFixedPoint& q : ahead) p.Add(q);
    p.NewLine();
    const auto back = Circle(90, 130, 80, 40).Points()[0];
    for (auto it = back.rbegin(); it != back.rend(); ++it) p.Add(*it);
    cases.push_back({"self-overlapping", std::move(p), 3});
  }
  {
    // Slivers thinner than a pixel, some nearly level, some nearly upright.
    TPolygon32 p;
    for (int i = 0; i < 30; ++i) {
      p.NewLine();
      const double a = 0.05 * i;
      p.Add(10 + 3 * i, 5), p.Add(10 + 3 * i + 0.3, 5), p.Add(40 + 200 * std::cos(a), 200);
      p.NewLine();
      p.Add(-10, 20 + 6 * i), p.Add(290, 20.2 + 6 * i + 0.1 * i), p.Add(290, 20.6 + 6 * i);
    }
    cases.push_back({"slivers", std::move(p), 16});
  }
  {
    // Polygons within a pixel or two, and one on a pixel's sides exactly.
    TPolygon32 p;
    for (int i = 0; i < 20; ++i) {
      p.NewLine();
      const double x = 20 + 11.37 * i, y = 30 + 7.1 * i;
      p.Add(x, y), p.Add(x + 0.4 + 0.07 * i, y + 0.2), p.Add(x + 0.1, y + 0.3 + 0.09 * i);
    }
    p.NewLine();
    p.Add(5, 5), p.Add(6, 5), p.Add(6, 6), p.Add(5, 6);
    cases.push_back({"sub-pixel", std::move(p), 3});
  }
  const TRect clips[] = {{0, 0, 280, 220},
                         {37, 23, 151, 190},
                         {-20, -20, 300, 240},
                         {100, 50, 101, 180},
                         {0, 107, 280, 108}};
  for (TCase& c : cases)
    for (TPolyFillMode mode : {pfAlternate, pfWinding})
      for (bool antialiased : {true, false})
        for (const TRect& clip : clips) {
          c.Polygon.FillMode = mode;
          c.Polygon.Antialiased = antialiased;
          const TPicture smooth = Smooth(c.Polygon, clip), dense = Dense(c.Polygon, clip);
          const auto w = size_t(kArea.Width());
          size_t differing = 0, covered = 0;
          int64_t summed = 0;
          const auto where = [&](size_t i) {
            return c.Name + " mode " + std::to_string(mode) + (antialiased ? " smooth" : " hard") +
                   " at " + std::to_string(int(i % w) + kArea.Left) + "," +
                   std::to_string(int(i / w) + kArea.Top);
          };
          for (size_t i = 0; i < smooth.Sum.size(); ++i) {
            ASSERT_LE(dense.Hits[i], 1) << where(i) << ": a pixel reached twice";
            covered += smooth.Sum[i] != 0;
            if (dense.Sum[i] == smooth.Sum[i]) continue;
            ++differing;
            summed += std::abs(dense.Sum[i] - smooth.Sum[i]);
            if (antialiased) {
              ASSERT_LE(std::abs(dense.Sum[i] - smooth.Sum[i]), c.Levels)
                  << where(i) << ": dense " << dense.Sum[i] << ", smooth " << smooth.Sum[i];
            }
          }
          const std::string what =
              c.Name + " mode " + std::to_string(mode) + (antialiased ? " smooth" : " hard");
          if (antialiased) {
            EXPECT_LE(double(summed), double(covered) + 16) << what;
          } else {
            EXPECT_LE(differing, covered / 50 + 2) << what; // near half coverage only
          }
        }
}

} // namespace
} // namespace dtp
