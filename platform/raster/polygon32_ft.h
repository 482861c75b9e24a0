#pragma once
// What the polygon's fill and its stroker share: the per-thread FreeType library and
// contours as FreeType points (26.6 pixels).

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/raster/polygon32.h"

namespace dtp::polygon_ft {

// One library per thread: the rasteriser and stroker are not shared safely. Raises
// EDtpError when FreeType cannot be initialised.
FT_Library Library();

// FreeType outlines count points and contours in 16-bit fields.
constexpr size_t kMaxOutlinePoints = 32000;

inline FT_Pos To26Dot6(TFixed v) {
  return (static_cast<FT_Pos>(v) + 512) >> 10;
}
inline TFixed From26Dot6(FT_Pos v) {
  return static_cast<TFixed>(std::clamp<FT_Pos>(v * 1024, INT32_MIN, INT32_MAX));
}

struct TFtContours {
  std::vector<FT_Vector> Points;
  std::vector<size_t> Ends; // one past the last point of each contour
};

// Contours as FreeType points, consecutive duplicates (in 26.6) removed; contours left with
// fewer than minPoints points are dropped.
TFtContours ToFt(const std::vector<TPolygon32::TContour>& contours, size_t minPoints);

} // namespace dtp::polygon_ft
