#pragma once
// Outlines the clip-art pictures share, in unit coordinates (about -1 … 1, y down) placed
// by Place().

#include <initializer_list>

#include "tools/art/clipart_canvas.h"

namespace clipart {

// Scales a unit outline by (sx, sy) and moves it to `centre`.
TPath Place(const TPath& unit, TPt centre, double sx, double sy);
TPath Place(const TPath& unit, TPt centre, double s);
// A left half drawn from the bottom to the top of the axis x = 0, completed by its mirror.
TPath Symmetric(const TPathBuilder& leftHalf);

// The point at distance r from c in the direction of a clock hand at `degrees` (0: up,
// 90: right).
TPt Polar(TPt c, double r, double degrees);
// A rectangle with rounded corners, as a closed outline.
TPath RoundRectPath(double left, double top, double right, double bottom, double radius);
// An open arc of an ellipse between two clock-hand angles, for lines and to build outlines.
TPath ArcPath(TPt c, double rx, double ry, double fromDegrees, double toDegrees, int steps = 24);
// Joins outlines end to start into one.
TPath Join(std::initializer_list<TPath> parts);

TPath Heart();
TPath Leaf();
TPath Balloon();
TPath Flame();
TPath Egg();
// A petal of length 1 from the centre upwards, turned by `angle`.
TPath Petal(double width, double angle);

} // namespace clipart
