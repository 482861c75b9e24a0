#pragma once
// Coverage of polygons whose rows cross very many edges (a star of thousands of spikes, a
// scribble across the page), where keeping each row's cells sorted costs about the square
// of the cells. Here every cell of a strip of rows has its place in a buffer: each edge is
// walked cell by cell adding its cover and area there, and each row is then swept from left
// to right. Coverage and the fill rules follow the smooth rasteriser of polygon32.cpp (the
// same 1/256 pixel grid from the same 26.6 points), so both agree up to rounding: at most a
// level or two of coverage in pixels an edge crosses.

#include <cstddef>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/raster/polygon32.h"

namespace dtp::polygon_dense {

// The cells of one strip's buffer (16 bytes each, 4 MiB in all): as many rows of the clip
// as fit, at least one.
constexpr size_t kStripCells = size_t(1) << 18;

// Calls sink(y, x, length, coverage) for each run of equally covered pixels of the closed
// contours inside clip, as TPolygon32::Render does. Contours of fewer than three distinct
// points add nothing. Clip columns must lie within ±32767.
void Render(const std::vector<TPolygon32::TContour>& contours, TPolyFillMode mode, bool antialiased,
            const TRect& clip, const TPolygon32::TSpanSink& sink);

} // namespace dtp::polygon_dense
