/*
 * Turns shape geometry into point lists and raster polygons. ArcSegments chooses a point count
 * from a corner's size in pixels, QuarterArc samples the unit quarter circle at that count, and
 * the Add*Path helpers append corners to the last contour of a path. BuildPolygons then maps every
 * contour through an affine matrix into one fixed-point polygon and can stroke it; DeviceScale
 * supplies the pixels-per-mm factor used to size arcs.
 */
#include "engine/model/vector_paths.h"

#include <algorithm>
#include <cmath>

#include "engine/model/shape.h"
#include "platform/core/numeric.h"
#include "platform/raster/fixed.h"

namespace dtp {

int ArcSegments(double size) {
  // Worked example: size 10 gives a ≈ 15.7, which is above 7 and below 100, so the count is
  // ceil(15.7 / 5) = 4.
  const float a = static_cast<float>(size * kPi / 2);
  if (!(a > 0.5f)) return 1; // also NaN
  if (a < 3) return 2;
  if (a < 7) return 3;
  const double n = a < 100 ? std::ceil(a / 5.0) : std::ceil(a / 10.0);
  // The comparison is made in double before converting, so a huge ceil result never reaches the
  // int conversion.
  return n < kMaxArcSegments ? static_cast<int>(n) : kMaxArcSegments;
}

std::vector<TFloatPoint> QuarterArc(int n) {
  // A count below 1 is raised to 1, which gives just the two exact end points.
  n = std::max(n, 1);
  std::vector<TFloatPoint> arc(static_cast<size_t>(n) + 1);
  arc.front() = {1, 0};
  for (int i = 1; i < n; ++i) {
    // Point i lies at i/n of the quarter turn; the ends are assigned outside the loop, so corners
    // meet without cosine rounding.
    const double theta = static_cast<double>(i) / n * (kPi / 2);
    arc[static_cast<size_t>(i)] = {static_cast<float>(std::cos(theta)),
                                   static_cast<float>(std::sin(theta))};
  }
  arc.back() = {0, 1};
  return arc;
}

namespace {

TFloatContour& LastContour(TFloatPath& path) {
  // An empty path gets a contour first, so callers can always append to the returned reference.
  if (path.empty()) path.emplace_back();
  return path.back();
}

} // namespace

void AddRectPath(TFloatPath& path, float left, float top, float width, float height) {
  TFloatContour& c = LastContour(path);
  c.push_back({left, top});
  c.push_back({left + width, top});
  c.push_back({left + width, top + height});
  c.push_back({left, top + height});
}

void AddRoundRectPath(TFloatPath& path, float left, float top, float width, float height, float rx,
                      float ry, float scale) {
  // The scale converts the millimetre radius to pixels: rx 5 at scale 4 gives size 20, a ≈ 31.4,
  // and therefore 7 segments.
  const int n = ArcSegments(static_cast<double>(std::max(rx, ry)) * scale);
  const std::vector<TFloatPoint> arc = QuarterArc(n);
  std::vector<float> dx(arc.size()), dy(arc.size());
  for (size_t i = 0; i < arc.size(); ++i) {
    // These are insets from the corner: arc point (1, 0) gives dx 0 and dy ry, while (0, 1) gives
    // dx rx and dy 0.
    dx[i] = rx * (1 - arc[i].X);
    dy[i] = ry * (1 - arc[i].Y);
  }
  TFloatContour& c = LastContour(path);
  c.reserve(c.size() + 4 * arc.size());
  const float right = left + width, bottom = top + height;
  const auto N = static_cast<ptrdiff_t>(n);
  // The top-left corner runs from (left, top + ry) to (left + rx, top); each later loop reverses
  // direction, so the four corners join into one continuous outline.
  for (ptrdiff_t i = 0; i <= N; ++i) c.push_back({left + dx[i], top + dy[i]});
  for (ptrdiff_t i = N; i >= 0; --i) c.push_back({right - dx[i], top + dy[i]});
  for (ptrdiff_t i = 0; i <= N; ++i) c.push_back({right - dx[i], bottom - dy[i]});
  for (ptrdiff_t i = N; i >= 0; --i) c.push_back({left + dx[i], bottom - dy[i]});
}

TVectorPolygons BuildPolygons(const TFloatPath& points, const TAffineMatrix& m, float width,
                              bool closed, bool withOutline) {
  TVectorPolygons result;
  TPolygon32& fill = result.Fill;
  fill.Antialiased = true;
  fill.FillMode = pfAlternate;
  fill.Closed = closed;
  for (const TFloatContour& contour : points) {
    for (const TFloatPoint& p : contour) {
      // Row-vector convention: m20 and m21 are the translation, and m10 carries y into x.
      const double x = m.m00 * p.X + m.m10 * p.Y + m.m20;
      const double y = m.m01 * p.X + m.m11 * p.Y + m.m21;
      fill.Add(FixedPoint(x, y));
    }
    // Each source contour ends here and becomes a separate polygon contour; the even-odd fill then
    // cuts inner contours out as holes.
    fill.NewLine();
  }
  if (withOutline && width > 0) {
    // FixedFromFloat rounds to nearest, ties to even, and saturates absurd widths.
    const TFixed delta = FixedFromFloat(static_cast<double>(width) * m.m00 * 0.5);
    result.Outline = fill.StrokeOutline(delta, 0.5f);
  }
  return result;
}

float DeviceScale(const TdtpShape& shape) {
  const auto s = static_cast<float>(shape.DeviceTransform().m00);
  // A zero scale would collapse every arc to a single segment, so 1 is used instead.
  return s == 0 ? 1.0f : s;
}

} // namespace dtp
