#pragma once
// The outlines a picture can be cut to: an oval, a heart, a star, a rounded rectangle or a
// scalloped edge, each stretched over the picture's box (an oval in a square box is a
// circle). Outside the outline the picture is transparent; its frame and shadow follow it.

#include <cstdint>

#include "engine/model/vector_paths.h"
#include "platform/raster/bitmap32.h"

namespace dtp {

// Stored in cards by number: new kinds go at the end.
enum TPictureOutline : int32_t {
  poRectangle = 0, // the whole box, as pictures always were
  poOval = 1,
  poHeart = 2,
  poStar = 3,
  poRoundRect = 4,
  poScallop = 5,
};
inline constexpr int32_t kPictureOutlineCount = 6;

// A number read from a card or a command: unknown kinds are the plain rectangle.
TPictureOutline PictureOutlineFromInt(int64_t value);

// Appends the outline of the box (millimetres) as one closed contour, moved `grow` mm
// outwards (exactly for the oval, rounded rectangle and scallops, by widening the box for
// the heart and the star). `scale` is pixels per mm and sets how finely curves are cut.
// The rectangle appends nothing and answers false: its box is the outline.
bool AddPictureOutlinePath(TFloatPath& path, TPictureOutline kind, float left, float top,
                           float width, float height, float grow, float scale);

// Keeps what lies inside the polygon (device pixels) within `area` of the bitmap: every
// pixel's alpha is multiplied by its antialiased coverage; pixels outside become 0.
void MaskToPolygon(TBitmap32& bitmap, const TRect& area, const TPolygon32& polygon);

} // namespace dtp
