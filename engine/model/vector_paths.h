#pragma once
// Path helpers shared by the vector shapes, the line and freehand shapes and the frame
// effect: how many points an arc gets, rectangle and rounded-rectangle contours in
// millimetres, and the antialiased raster polygons (fill and stroked outline) those
// contours become in device pixels.

#include <optional>
#include <vector>

#include "engine/sampler/transform.h"
#include "platform/core/geometry.h"
#include "platform/raster/polygon32.h"

namespace dtp {

class TdtpShape;

// One contour, and an ordered list of contours (sub-paths); millimetres, shape frame.
using TFloatContour = std::vector<TFloatPoint>;
using TFloatPath = std::vector<TFloatContour>;

// Segments of a quarter arc whose size (in device pixels) is `size`: a = size · π/2 in
// single precision; 1 when a <= 0.5, 2 below 3, 3 below 7, ceil(a / 5) below 100, else
// ceil(a / 10). The steps are deliberately not monotonic (a = 7 gives 2, a = 100 gives 10).
// NaN counts as 0; the count never exceeds kMaxArcSegments, so absurd sizes from a file
// cannot ask for millions of points.
constexpr int kMaxArcSegments = 16384;
int ArcSegments(double size);

// n + 1 points of the unit quarter circle from (1, 0) to (0, 1); both ends exact.
std::vector<TFloatPoint> QuarterArc(int n);

// Append to the last contour of `path` (one is added when the path has none).
// The rectangle: (L, T), (L + W, T), (L + W, T + H), (L, T + H).
void AddRectPath(TFloatPath& path, float left, float top, float width, float height);
// The rounded rectangle, clockwise on screen from (L, T + ry): 4 · (n + 1) points with
// n = ArcSegments(max(rx, ry) · scale); radii 0 give coincident corner points.
void AddRoundRectPath(TFloatPath& path, float left, float top, float width, float height, float rx,
                      float ry, float scale);

// The raster form of a path: the fill (even-odd, antialiased, every contour one polygon
// contour) and, when asked for and the width is positive, the outline stroke (non-zero,
// half the width in pixels on each side of every contour).
struct TVectorPolygons {
  TPolygon32 Fill;
  std::optional<TPolygon32> Outline;
};

// Maps every point through m into 16.16 pixels; the outline's half width is
// nint(width · m00 · 0.5 · 65536) with edge sharpness 0.5.
TVectorPolygons BuildPolygons(const TFloatPath& points, const TAffineMatrix& m, float width,
                              bool closed, bool withOutline);

// The shape's DeviceTransform m00 in single precision (1 when it is 0): pixels per mm of
// the painting in progress along x.
float DeviceScale(const TdtpShape& shape);

} // namespace dtp
