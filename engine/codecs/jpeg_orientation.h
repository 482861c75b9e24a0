#pragma once
// Cameras and phones store a photo as the sensor saw it and say in the EXIF orientation
// tag (APP1 segment, tag 0x0112 of the first image directory) how to turn it upright.
// The JPEG reader turns the decoded pixels by it; the stored bytes stay as they are.

#include <cstdint>
#include <span>

#include "platform/raster/bitmap32.h"

namespace dtp {

// The EXIF orientation of a JPEG file's bytes: 1 (upright) … 8. A file without EXIF, with
// malformed EXIF or with a value outside 1 … 8 is upright: the tag is a hint, never a
// reason to refuse the picture.
int JpegOrientation(std::span<const uint8_t> jpeg);

// Whether the orientation exchanges width and height (5 … 8).
inline bool OrientationSwapsSides(int orientation) {
  return orientation >= 5 && orientation <= 8;
}

// The picture as it is meant to be seen: turned and mirrored by the orientation (1 … 8;
// anything else leaves it as it is).
TBitmap32 OrientPicture(const TBitmap32& stored, int orientation);

} // namespace dtp
