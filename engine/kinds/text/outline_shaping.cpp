/*
 * Reshapes a laid-out text outline in place, in 16.16 fixed millimetres, doing the trigonometry in
 * floating point and clamping many sums back into the fixed range. Both bends take their radius
 * from ArcRadius and leave the outline alone when it answers 0; the rigid bend builds one
 * TFixedTransform per glyph placement and applies it to that placement's contours. BuildOutline
 * runs the bend before NormalizeOutline.
 */
#include "engine/kinds/text/outline_shaping.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/numeric.h"

namespace dtp {

namespace {

// A sum of fixed values held to the fixed range, so that an outline pushed far out stays
// a (wrong-looking) outline instead of wrapping around.
TFixed ClampFixed(int64_t v) {
  return static_cast<TFixed>(std::clamp<int64_t>(v, std::numeric_limits<TFixed>::min(),
                                                 std::numeric_limits<TFixed>::max()));
}

// Beyond this radius (mm) the arc is flatter than a hundredth of a millimetre over any line
// that fits the fixed range, while the circle's centre would no longer fit it: such a line
// stays straight.
constexpr double kMaxRadius = 16384;

// The radius of the arc of 2 × angle degrees that a line of width w (16.16) becomes;
// 0 when the line stays straight.
float ArcRadius(TFixed w, TFixed h, float angle) {
  // The product is taken in 64 bits; a zero width or height keeps the line straight.
  if (angle == 0 || static_cast<int64_t>(w) * h == 0) return 0;
  const double W = w / 65536.0;
  // An arc as long as the line: W = 100 mm at angle 90 gives R = 100 × 180 ÷ (180π) ≈ 31.83 mm, a
  // half circle. A negative angle gives a negative radius, read by the bends as a bowl.
  const auto R = static_cast<float>(W * 180.0 / (2.0 * angle * kPi));
  // The negated comparison also sends a NaN or infinite radius to a straight line.
  if (!(std::fabs(R) + std::fabs(h / 65536.0) < kMaxRadius)) return 0;
  return R;
}

template <class F> void ForEachPoint(TPolygon32& outline, F f) {
  for (TPolygon32::TContour& c : outline.Points())
    for (TFixedPoint& p : c) f(p);
}

} // namespace

// ---------------------------------------------------------------------------------------
// TFixedTransform

void TFixedTransform::Reset() {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) Matrix[r][c] = r == c ? kFixedOne : 0;
}

void TFixedTransform::Multiply(const TFixed (&op)[3][3]) {
  // A scratch matrix, since each entry reads a whole column of Matrix and writing in place would
  // feed half-updated values into later entries.
  TFixed out[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      out[r][c] =
          static_cast<TFixed>(static_cast<int64_t>(FixedMul(op[r][0], Matrix[0][c])) +
                              FixedMul(op[r][1], Matrix[1][c]) + FixedMul(op[r][2], Matrix[2][c]));
  std::copy(&out[0][0], &out[0][0] + 9, &Matrix[0][0]);
}

void TFixedTransform::Translate(TFixed dx, TFixed dy) {
  const TFixed op[3][3] = {{kFixedOne, 0, dx}, {0, kFixedOne, dy}, {0, 0, kFixedOne}};
  Multiply(op);
}

void TFixedTransform::Rotate(TFixed cx, TFixed cy, double phi) {
  // About the origin the two shifts are skipped; otherwise the centre goes to the origin, the turn
  // follows, then the shift back.
  const bool moved = cx != 0 || cy != 0;
  if (moved) Translate(-cx, -cy);
  // For phi = π/2, c = 0 and s = 65536, so x' = y and y' = −x.
  const auto c = static_cast<TFixed>(Round(std::cos(phi) * 65536));
  const auto s = static_cast<TFixed>(Round(std::sin(phi) * 65536));
  const TFixed op[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, kFixedOne}};
  Multiply(op);
  if (moved) Translate(cx, cy);
}

// Only the affine rows are read; the bottom row is ignored.
void TFixedTransform::Transform(TFixedPoint p, TFixedPoint& out) const {
  out.X = static_cast<TFixed>(static_cast<int64_t>(FixedMul(Matrix[0][0], p.X)) +
                              FixedMul(Matrix[0][1], p.Y) + Matrix[0][2]);
  out.Y = static_cast<TFixed>(static_cast<int64_t>(FixedMul(Matrix[1][0], p.X)) +
                              FixedMul(Matrix[1][1], p.Y) + Matrix[1][2]);
}

// ---------------------------------------------------------------------------------------
// bends

void BendOutlinePointwise(TPolygon32& outline, TFixed w, TFixed h, float angle) {
  const float R = ArcRadius(w, h, angle);
  if (R == 0) return;
  const TFixed half = w / 2;
  if (angle > 0) {
    // The bottom edge on the circle of radius R, the top edge further out.
    const auto inv = static_cast<float>(1.0 / R);
    ForEachPoint(outline, [&](TFixedPoint& p) {
      const double x = static_cast<double>(p.X) - half, y = static_cast<double>(p.Y) - h;
      // x is measured from the line's middle and y up from the bottom edge (−h at the top), so rho
      // runs from R at the bottom to R + h at the top and phi = −x ÷ R keeps arc lengths, with the
      // circle's centre at the origin. For R ≈ 31.83 and a 100 mm line, the right end (x = 50)
      // gets phi ≈ −π/2 and lands at (rho, 0), level with the centre.
      const auto rho = static_cast<float>(R - y / 65536);
      const auto phi = static_cast<float>(-inv * x / 65536);
      p.X = FixedFromFloat(-std::sin(phi) * rho);
      p.Y = FixedFromFloat(-std::cos(phi) * rho);
    });
  } else {
    // The top edge on the circle of radius −R, the bottom edge further out.
    const float R2 = -R;
    const auto inv = static_cast<float>(1.0 / R2);
    ForEachPoint(outline, [&](TFixedPoint& p) {
      // Here y is measured down from the top and Y takes +cos, so the top middle lands at (0, R2),
      // below the centre.
      const double x = static_cast<double>(p.X) - half, y = p.Y;
      const auto rho = static_cast<float>(R2 + y / 65536);
      const auto phi = static_cast<float>(-inv * x / 65536);
      p.X = FixedFromFloat(-std::sin(phi) * rho);
      p.Y = FixedFromFloat(std::cos(phi) * rho);
    });
  }
}

void BendOutlineRigid(TPolygon32& outline, const TdtpGlyphPlacementList& placements, TFixed w,
                      TFixed h, float angle) {
  const float R = ArcRadius(w, h, angle);
  if (R == 0) return;
  const auto inv = static_cast<float>(1.0 / R);
  // For a 10 mm line the pivot sits 7 mm below the top for an arch, 3 mm for a bowl.
  const auto t = static_cast<TFixed>(Round(h * (angle > 0 ? 0.7 : 0.3)));
  auto& contours = outline.Points();
  TFixedTransform m;
  for (const TdtpGlyphPlacement& pl : placements) {
    m.Reset();
    const auto e = static_cast<TFixed>((static_cast<int64_t>(pl.Start) + pl.End) / 2);
    const int64_t off = static_cast<int64_t>(e) - w / 2;
    const auto phi = static_cast<float>(-inv * static_cast<double>(off) / 65536);
    // Rotate first, then a shift that carries the pivot (e, t) onto the circle of radius R about
    // the origin, the centre the pointwise bend uses.
    m.Rotate(e, t, phi);
    m.Translate(ClampFixed(-static_cast<int64_t>(FixedFromFloat(std::sin(phi) * R)) - e),
                ClampFixed(-static_cast<int64_t>(FixedFromFloat(std::cos(phi) * R)) - t));
    // Contour indices are held to the outline, so a placement reaching past it moves only the
    // contours that exist.
    const int first = std::max(pl.FirstContour, 0);
    const int last = std::min<int64_t>(static_cast<int64_t>(pl.FirstContour) + pl.ContourCount,
                                       static_cast<int64_t>(contours.size()));
    for (int i = first; i < last; ++i)
      for (TFixedPoint& p : contours[static_cast<size_t>(i)]) p = m.Transform(p);
  }
}

// ---------------------------------------------------------------------------------------
// waves, stretch, normalisation

void WaveOutline(TPolygon32& outline, const TWaveParams& waveX, const TWaveParams& waveY) {
  const bool ax = waveX.Active(), ay = waveY.Active();
  if (!ax && !ay) return;
  // Only active waves divide by Length, which Active requires to be above 0.
  const double kx = ax ? 2 * kPi / waveX.Length : 0, ky = ay ? 2 * kPi / waveY.Length : 0;
  ForEachPoint(outline, [&](TFixedPoint& p) {
    const double x = p.X / 65536.0, y = p.Y / 65536.0;
    if (ax)
      p.Y = ClampFixed(static_cast<int64_t>(p.Y) -
                       FixedFromFloat(std::sin(kx * (x + waveX.Shift)) * waveX.Amplitude));
    if (ay)
      p.X = ClampFixed(static_cast<int64_t>(p.X) -
                       FixedFromFloat(std::sin(ky * (y + waveY.Shift)) * waveY.Amplitude));
  });
}

void ProjectOutline(TPolygon32& outline, const std::array<TFixedPoint, 4>& corners, TFixed w,
                    TFixed h) {
  const TFixedPoint &p0 = corners[0], &p1 = corners[1], &p2 = corners[2], &p3 = corners[3];
  const auto lerp = [](TFixed a, TFixed b, TFixed t, TFixed rest) {
    return static_cast<TFixed>(static_cast<int64_t>(FixedMul(a, rest)) + FixedMul(b, t));
  };
  ForEachPoint(outline, [&](TFixedPoint& p) {
    // A point at (w/2, h/2) lands on the average of the four corners; points outside the box
    // extrapolate past its edges.
    const TFixed u = w != 0 ? FixedDiv(p.X, w) : 0, ur = kFixedOne - u;
    const TFixedPoint top{lerp(p0.X, p1.X, u, ur), lerp(p0.Y, p1.Y, u, ur)};
    const TFixedPoint bottom{lerp(p2.X, p3.X, u, ur), lerp(p2.Y, p3.Y, u, ur)};
    const TFixed v = h != 0 ? FixedDiv(p.Y, h) : 0, vr = kFixedOne - v;
    p = {lerp(top.X, bottom.X, v, vr), lerp(top.Y, bottom.Y, v, vr)};
  });
}

void NormalizeOutline(TPolygon32& outline, TFixed& w, TFixed& h) {
  bool any = false;
  TFixed minX = 0, minY = 0, maxX = 0, maxY = 0;
  ForEachPoint(outline, [&](TFixedPoint& p) {
    // The first point seeds the bounds; with no point they stay 0, giving a 0 × 0 size and no
    // move.
    if (!any) {
      minX = maxX = p.X;
      minY = maxY = p.Y;
      any = true;
      return;
    }
    minX = std::min(minX, p.X);
    maxX = std::max(maxX, p.X);
    minY = std::min(minY, p.Y);
    maxY = std::max(maxY, p.Y);
  });
  // A bent line spanning x from −31.83 to 31.83 mm gets w = 63.66, and every point moves right by
  // 31.83.
  w = ClampFixed(static_cast<int64_t>(maxX) - minX);
  h = ClampFixed(static_cast<int64_t>(maxY) - minY);
  if (minX != 0 || minY != 0)
    ForEachPoint(outline, [&](TFixedPoint& p) {
      p.X = ClampFixed(static_cast<int64_t>(p.X) - minX);
      p.Y = ClampFixed(static_cast<int64_t>(p.Y) - minY);
    });
}

} // namespace dtp
