#include "engine/kinds/picture/picture_outline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/numeric.h"

namespace dtp {

namespace {

// Points of a full turn for a curve of this size (mm) at `scale` pixels per mm.
int TurnSegments(float size, float scale, int least) {
  return std::max(least, 4 * ArcSegments(static_cast<double>(size) * scale));
}

// Unit-box figures (points in 0..1 of the box, screen y downwards), stretched to the box
// grown by `grow` on every side.
void AddStretched(TFloatContour& c, const std::vector<TFloatPoint>& unit, float left, float top,
                  float width, float height, float grow) {
  const float l = left - grow, t = top - grow, w = width + 2 * grow, h = height + 2 * grow;
  for (const TFloatPoint& p : unit) c.push_back({l + p.X * w, t + p.Y * h});
}

// Scales the points into 0..1 by their own extent, so the figure fills its box.
void FitToUnit(std::vector<TFloatPoint>& points) {
  float x0 = points[0].X, x1 = x0, y0 = points[0].Y, y1 = y0;
  for (const TFloatPoint& p : points) {
    x0 = std::min(x0, p.X);
    x1 = std::max(x1, p.X);
    y0 = std::min(y0, p.Y);
    y1 = std::max(y1, p.Y);
  }
  for (TFloatPoint& p : points) p = {(p.X - x0) / (x1 - x0), (p.Y - y0) / (y1 - y0)};
}

std::vector<TFloatPoint> UnitHeart(int n) {
  // The classic heart curve; t = 0 is the dip between the lobes, t = π the tip.
  std::vector<TFloatPoint> points;
  points.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double t = 2 * kPi * i / n;
    const double s = std::sin(t);
    const double x = 16 * s * s * s;
    const double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    points.push_back({static_cast<float>(x), static_cast<float>(-y)});
  }
  FitToUnit(points);
  return points;
}

std::vector<TFloatPoint> UnitStar() {
  // Five points, one straight up; the inner corners at 0.45 of the outer radius keep the
  // arms wide enough to show a picture.
  std::vector<TFloatPoint> points;
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 == 0 ? 1.0 : 0.45;
    const double a = -kPi / 2 + kPi * i / 5;
    points.push_back({static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))});
  }
  FitToUnit(points);
  return points;
}

// Round bumps along the edge: circles of radius r centred on the box inset by r, each
// drawn with radius r + grow and cut where it meets its neighbours.
void AddScallops(TFloatContour& c, float left, float top, float width, float height, float grow,
                 float scale) {
  const float r = std::min(width, height) / 10;
  if (!(r > 0)) return;
  const float l = left + r, t = top + r, rr = left + width - r, b = top + height - r;
  // Centres clockwise on screen from the top-left corner, at most 2r apart so that
  // neighbouring circles touch or overlap. A side of a box far longer than it is wide
  // gets at most kMaxBumps, spaced wider (straight edge between them).
  constexpr float kMaxBumps = 256;
  std::vector<TFloatPoint> centres;
  const auto side = [&](TFloatPoint from, TFloatPoint to) {
    const float len = std::hypot(to.X - from.X, to.Y - from.Y);
    const int n = static_cast<int>(std::clamp(std::ceil(len / (2 * r) - 1e-3f), 1.0f, kMaxBumps));
    for (int i = 0; i < n; ++i)
      centres.push_back({from.X + (to.X - from.X) * i / n, from.Y + (to.Y - from.Y) * i / n});
  };
  side({l, t}, {rr, t});
  side({rr, t}, {rr, b});
  side({rr, b}, {l, b});
  side({l, b}, {l, t});
  const float radius = r + grow;
  if (!(radius > 0)) return;
  const size_t n = centres.size();
  // Where the circles of a and b meet on the outer side (a to b runs clockwise).
  const auto valley = [&](TFloatPoint a, TFloatPoint b) {
    const float dx = b.X - a.X, dy = b.Y - a.Y, d = std::hypot(dx, dy);
    const float depth = std::sqrt(std::max(0.0f, radius * radius - d * d / 4));
    return TFloatPoint{(a.X + b.X) / 2 + dy / d * depth, (a.Y + b.Y) / 2 - dx / d * depth};
  };
  const int quarter = ArcSegments(static_cast<double>(radius) * scale);
  for (size_t i = 0; i < n; ++i) {
    const TFloatPoint centre = centres[i];
    const TFloatPoint from = valley(centres[(i + n - 1) % n], centre);
    const TFloatPoint to = valley(centre, centres[(i + 1) % n]);
    const double a0 = std::atan2(from.Y - centre.Y, from.X - centre.X);
    double a1 = std::atan2(to.Y - centre.Y, to.X - centre.X);
    while (a1 <= a0) a1 += 2 * kPi;
    const int steps = std::max(2, static_cast<int>(std::ceil(quarter * (a1 - a0) / (kPi / 2))));
    for (int k = 0; k < steps; ++k) {
      const double a = a0 + (a1 - a0) * k / steps;
      c.push_back({centre.X + radius * static_cast<float>(std::cos(a)),
                   centre.Y + radius * static_cast<float>(std::sin(a))});
    }
  }
}

} // namespace

TPictureOutline PictureOutlineFromInt(int64_t value) {
  if (value < 0 || value >= kPictureOutlineCount) return poRectangle;
  return static_cast<TPictureOutline>(value);
}

bool AddPictureOutlinePath(TFloatPath& path, TPictureOutline kind, float left, float top,
                           float width, float height, float grow, float scale) {
  // A box a card gives as NaN, infinite or empty has no outline to cut.
  if (kind == poRectangle || !(width > 0) || !(height > 0) || !std::isfinite(width) ||
      !std::isfinite(height) || !std::isfinite(left) || !std::isfinite(top) || !std::isfinite(grow))
    return false;
  path.emplace_back();
  TFloatContour& c = path.back();
  switch (kind) {
  case poOval: {
    const float rx = width / 2 + grow, ry = height / 2 + grow;
    const float cx = left + width / 2, cy = top + height / 2;
    const int n = TurnSegments(std::max(rx, ry), scale, 16);
    for (int i = 0; i < n; ++i) {
      const double a = 2 * kPi * i / n;
      c.push_back(
          {cx + rx * static_cast<float>(std::cos(a)), cy + ry * static_cast<float>(std::sin(a))});
    }
    break;
  }
  case poHeart:
    AddStretched(c, UnitHeart(TurnSegments(std::max(width, height) / 2, scale, 64)), left, top,
                 width, height, grow);
    break;
  case poStar:
    AddStretched(c, UnitStar(), left, top, width, height, grow);
    break;
  case poRoundRect: {
    const float r = std::min(width, height) / 6 + grow;
    AddRoundRectPath(path, left - grow, top - grow, width + 2 * grow, height + 2 * grow, r, r,
                     scale);
    break;
  }
  case poScallop:
    AddScallops(c, left, top, width, height, grow, scale);
    break;
  default:
    break;
  }
  if (c.size() < 3) {
    path.pop_back();
    return false;
  }
  return true;
}

void MaskToPolygon(TBitmap32& bitmap, const TRect& area, const TPolygon32& polygon) {
  const TRect clip{std::max(area.Left, 0), std::max(area.Top, 0),
                   std::min(area.Right, bitmap.Width()), std::min(area.Bottom, bitmap.Height())};
  if (clip.Left >= clip.Right || clip.Top >= clip.Bottom) return;
  const int w = clip.Right - clip.Left;
  std::vector<uint8_t> coverage(static_cast<size_t>(w) *
                                static_cast<size_t>(clip.Bottom - clip.Top));
  polygon.Render(clip, [&](int y, int x, int length, uint8_t cover) {
    uint8_t* row = coverage.data() + static_cast<size_t>(y - clip.Top) * static_cast<size_t>(w);
    std::fill_n(row + (x - clip.Left), length, cover);
  });
  for (int y = clip.Top; y < clip.Bottom; ++y) {
    TColor32* px = bitmap.Bits() + static_cast<size_t>(y) * static_cast<size_t>(bitmap.Width());
    const uint8_t* cov =
        coverage.data() + static_cast<size_t>(y - clip.Top) * static_cast<size_t>(w);
    for (int x = clip.Left; x < clip.Right; ++x) {
      const uint32_t k = cov[x - clip.Left];
      if (k == 255) continue;
      const uint32_t a = ((px[x] >> 24) * k + 127) / 255;
      px[x] = a == 0 ? 0u : (px[x] & 0x00FFFFFFu) | (a << 24);
    }
  }
}

} // namespace dtp
