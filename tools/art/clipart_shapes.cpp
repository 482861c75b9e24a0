/*
 * Builds the shared outlines as plain point lists: curves and arcs become polylines, Symmetric
 * completes a left half with its mirror, and Place scales a unit outline and moves it into picture
 * pixels. Angles are clock-hand degrees, from up towards right, with y growing downwards, which is
 * why Polar and ArcPath take x from sin and y from minus cos.
 */
#include "tools/art/clipart_shapes.h"

#include <cmath>

namespace clipart {

namespace {
constexpr double kPi = 3.14159265358979;
} // namespace

TPt Polar(TPt c, double r, double degrees) {
  // Example: Polar({200, 200}, 10, 90) gives (210, 200), and 180 degrees gives (200, 210), below
  // c.
  return {c.x + r * std::sin(degrees * kPi / 180), c.y - r * std::cos(degrees * kPi / 180)};
}

TPath ArcPath(TPt c, double rx, double ry, double fromDegrees, double toDegrees, int steps) {
  TPath p;
  for (int i = 0; i <= steps; ++i) {
    // i runs from 0 to steps, so the arc has steps + 1 points and includes both end angles.
    const double a = (fromDegrees + (toDegrees - fromDegrees) * i / steps) * kPi / 180;
    p.push_back({c.x + rx * std::sin(a), c.y - ry * std::cos(a)});
  }
  return p;
}

TPath RoundRectPath(double left, double top, double right, double bottom, double radius) {
  // Four quarter arcs, going clockwise from the top-right corner, with seven points each; the
  // straight sides are the gaps between one arc's end and the next arc's start.
  return Join({ArcPath({right - radius, top + radius}, radius, radius, 0, 90, 6),
               ArcPath({right - radius, bottom - radius}, radius, radius, 90, 180, 6),
               ArcPath({left + radius, bottom - radius}, radius, radius, 180, 270, 6),
               ArcPath({left + radius, top + radius}, radius, radius, 270, 360, 6)});
}

TPath Join(std::initializer_list<TPath> parts) {
  TPath out;
  for (const TPath& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TPath Place(const TPath& unit, TPt centre, double sx, double sy) {
  TPath out;
  out.reserve(unit.size());
  for (const TPt& p : unit) out.push_back({centre.x + p.x * sx, centre.y + p.y * sy});
  return out;
}

TPath Place(const TPath& unit, TPt centre, double s) {
  return Place(unit, centre, s, s);
}

TPath Symmetric(const TPathBuilder& leftHalf) {
  TPath path = leftHalf.Done();
  const TPath right = Mirror(path, 0);
  // The mirrored copy's first and last points are left out; the half's own start and end points on
  // the axis stand for them.
  path.insert(path.end(), right.begin() + 1, right.end() - 1);
  return path;
}

TPath Heart() {
  return Symmetric(TPathBuilder({0, 1})
                       .CurveTo({-0.4, 0.65}, {-1, 0.25}, {-1, -0.3})
                       .CurveTo({-1, -0.7}, {-0.7, -0.95}, {-0.45, -0.95})
                       .CurveTo({-0.2, -0.95}, {-0.05, -0.8}, {0, -0.6}));
}

TPath Leaf() {
  // Uses 16 curve steps, where the other outlines use the builder's default.
  return Symmetric(TPathBuilder({0, 1}).CurveTo({-0.7, 0.55}, {-0.55, -0.5}, {0, -1}, 16));
}

TPath Balloon() {
  return Symmetric(TPathBuilder({0, 1})
                       .CurveTo({-0.5, 0.95}, {-0.9, 0.4}, {-0.9, -0.15})
                       .CurveTo({-0.9, -0.7}, {-0.5, -1}, {0, -1}));
}

TPath Flame() {
  return Symmetric(TPathBuilder({0, 1})
                       .CurveTo({-0.6, 1}, {-0.7, 0.3}, {-0.4, -0.2})
                       .CurveTo({-0.2, -0.5}, {-0.05, -0.7}, {0, -1}));
}

TPath Egg() {
  return Symmetric(TPathBuilder({0, 1})
                       .CurveTo({-0.75, 1}, {-0.8, 0.3}, {-0.72, -0.1})
                       .CurveTo({-0.6, -0.7}, {-0.3, -1}, {0, -1}));
}

TPath Petal(double width, double angle) {
  const TPath p =
      Symmetric(TPathBuilder({0, 0})
                    .CurveTo({-width * 0.6, -0.15}, {-width, -0.6}, {-width * 0.6, -0.9})
                    .CurveTo({-width * 0.35, -1.05}, {-0.05, -1}, {0, -0.95}));
  // Turned about the origin, which is the petal's base, so the base stays at the flower centre
  // after Place scales it.
  return Transform(p, {0, 0}, angle);
}

} // namespace clipart
