#pragma once
// Reshaping a laid-out text outline in 16.16 fixed millimetres: the fixed-point matrix that
// places characters rigidly, and the bends, waves, bilinear stretch and normalisation the
// polygon texts apply. Pure functions of a polygon, so that they can be checked without a
// font.

#include <array>
#include <cstdint>

#include "engine/font/font_engine.h"
#include "platform/core/geometry.h"
#include "platform/raster/fixed.h"
#include "platform/raster/polygon32.h"

namespace dtp {

// (a × b) ÷ 65536 on a 64-bit intermediate, rounded toward minus infinity.
inline TFixed FixedMul(TFixed a, TFixed b) {
  return static_cast<TFixed>((static_cast<int64_t>(a) * b) >> 16);
}
// (a × 65536) ÷ b, truncated toward zero; b must not be 0.
inline TFixed FixedDiv(TFixed a, TFixed b) {
  return static_cast<TFixed>((static_cast<int64_t>(a) * 65536) / b);
}

// A 3 × 3 matrix of 16.16 values, row by row; the identity when made. Every Translate and
// Rotate acts after what the matrix already does.
class TFixedTransform {
public:
  TFixedTransform() { Reset(); }

  TFixed Matrix[3][3];

  void Reset();
  void Translate(TFixed dx, TFixed dy);
  // Turns about (cx, cy) by phi radians; a positive angle turns counter-clockwise on the
  // y-down frame as seen on the screen.
  void Rotate(TFixed cx, TFixed cy, double phi);
  void Transform(TFixedPoint p, TFixedPoint& out) const;
  TFixedPoint Transform(TFixedPoint p) const {
    TFixedPoint out;
    Transform(p, out);
    return out;
  }

private:
  // Matrix := op × Matrix.
  void Multiply(const TFixed (&op)[3][3]);
};

// One sine wave: the outline is displaced by Amplitude × sin(2π ÷ Length × (t + Shift)).
struct TWaveParams {
  float Length = 0;
  float Shift = 0;
  float Amplitude = 0;
  bool Active() const { return Length > 0 && Amplitude != 0; }
};

// Bends the outline of a line of w × h (16.16) along an arc of 2 × angle degrees, point by
// point: an arch about a centre below the text for a positive angle, a bowl about a centre
// above it for a negative one. Nothing for angle 0 or an empty layout.
void BendOutlinePointwise(TPolygon32& outline, TFixed w, TFixed h, float angle);
// The same arc, each placement's contours turned rigidly about a pivot at 70 % (arch) or
// 30 % (bowl) of the line height.
void BendOutlineRigid(TPolygon32& outline, const TdtpGlyphPlacementList& placements, TFixed w,
                      TFixed h, float angle);
// waveX moves points up and down along x, waveY left and right along y; both read the
// coordinates as they were before this call. Inactive waves change nothing.
void WaveOutline(TPolygon32& outline, const TWaveParams& waveX, const TWaveParams& waveY);
// Maps the layout box (0, 0)–(w, h) bilinearly onto the quadrilateral of the corners
// (top-left, top-right, bottom-left, bottom-right; 16.16). A layout of no width (height)
// puts every point on the left (top) edge.
void ProjectOutline(TPolygon32& outline, const std::array<TFixedPoint, 4>& corners, TFixed w,
                    TFixed h);
// Moves the outline so that its ink bounds start at (0, 0) and gives their size (all 0
// without a point).
void NormalizeOutline(TPolygon32& outline, TFixed& w, TFixed& h);

} // namespace dtp
