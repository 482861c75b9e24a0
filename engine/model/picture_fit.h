#pragma once
// How a picture takes a box: stretched to it, covering it (the overflow cut off, the crop
// choosing which part shows), inside it whole with transparent bands, or repeated at its own
// size (backgrounds). One mapping, shared by picture shapes and picture fills.

#include <cstdint>

#include "platform/core/geometry.h"

namespace dtp {

// The stored values; a card without one has Stretch (pictures) or what its Tiled flag
// says (picture fills).
enum class TPictureFit : int32_t {
  Stretch = 0, // the whole picture in the whole box, proportions lost
  Fill = 1,    // the box covered in the picture's proportions, the overflow cut off
  Fit = 2,     // the whole picture in its proportions, centred, transparent around
  Tile = 3,    // repeated at the picture's own resolution (picture fills only)
};

// An out-of-range stored number reads as `fallback`.
TPictureFit PictureFitOf(int64_t value, TPictureFit fallback);

// Which part of a covering picture shows. X and Y place the visible part within what
// overflows: 0 the left/top edge, 1 the right/bottom edge, 0.5 the middle. Zoom ≥ 1 enlarges
// the picture beyond just covering the box.
struct TPictureCrop {
  float X = 0.5f;
  float Y = 0.5f;
  float Zoom = 1;
  bool operator==(const TPictureCrop& o) const { return X == o.X && Y == o.Y && Zoom == o.Zoom; }
  bool operator!=(const TPictureCrop& o) const { return !(*this == o); }
};

inline constexpr float kMaxCropZoom = 10;

// The crop brought into range: X and Y to 0 … 1, Zoom to 1 … kMaxCropZoom (a value that is
// not a number takes the default's).
TPictureCrop ClampCrop(TPictureCrop crop);

// The part of the picture (picture pixels) drawn and where it lands (box pixels).
struct TPictureFitRects {
  TFloatRect Source;
  TFloatRect Dest;
  bool Empty() const {
    return !(Source.Width() > 0 && Source.Height() > 0 && Dest.Width() > 0 && Dest.Height() > 0);
  }
};

// Maps a picture of `width` × `height` pixels into `box`: Stretch (and Tile) the whole
// picture to the whole box; Fill the crop's part of the picture to the whole box; Fit the
// whole picture to the largest centred rectangle of its proportions inside the box. Empty
// for a picture or box without area.
TPictureFitRects PictureFitRects(TPictureFit fit, int width, int height, const TFloatRect& box,
                                 const TPictureCrop& crop = {});

// Where the whole picture of `width` × `height` pixels lands when `rects` holds: drawing it
// there, clipped to the box, draws exactly the mapped part (and lets the resampling kernel
// see the pixels just outside it).
TFloatRect WholePictureDest(const TPictureFitRects& rects, int width, int height);

// The pixels of `r`: its corner rounded, then its size rounded, so that a picture drawn
// there is not a pixel wider on one side of the page than on the other.
TRect PixelRect(const TFloatRect& r);

} // namespace dtp
