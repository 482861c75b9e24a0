#pragma once
// Outlines the clip-art pictures share, in unit coordinates (about -1 … 1, y down) placed
// by Place().

#include "tools/clipart_canvas.h"

namespace clipart {

// Scales a unit outline by (sx, sy) and moves it to `centre`.
TPath Place(const TPath& unit, TPt centre, double sx, double sy);
TPath Place(const TPath& unit, TPt centre, double s);
// A left half drawn from the bottom to the top of the axis x = 0, completed by its mirror.
TPath Symmetric(const TPathBuilder& leftHalf);

TPath Heart();
TPath Leaf();
TPath Balloon();
TPath Flame();
// A petal of length 1 from the centre upwards, turned by `angle`.
TPath Petal(double width, double angle);

} // namespace clipart
