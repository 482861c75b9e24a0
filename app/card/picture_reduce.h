#pragma once
// Photos from a camera have far more pixels than a card can print: a 24-megapixel picture
// in a 10 cm frame holds about ten times what the highest print quality (600 dpi) uses.
// These helpers say how many pixels a placed picture needs and make the smaller picture
// the card then stores, with the engine's resampler.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/raster/bitmap32.h"

namespace dtp::card {

struct TPixelSize {
  int Width = 0, Height = 0;
  bool operator==(const TPixelSize&) const = default;
};

// The pixels a box of widthMm x heightMm takes at the highest print quality, each side
// rounded up; a side of 0 mm or less takes none.
TPixelSize PrintPixels(double widthMm, double heightMm);

// The size a width x height picture placed in that box is reduced to: the picture's own
// proportions, every side of the box covered at the highest print quality, never larger
// than the picture (and at least 1 x 1). A box without a width or height keeps the picture.
TPixelSize ReducedPictureSize(int width, int height, double widthMm, double heightMm);

// Whether reducing would leave fewer pixels: the picture has more than the box can print.
bool PictureLargerThanNeeded(int width, int height, double widthMm, double heightMm);

// The picture resampled to ReducedPictureSize with the print's default filter (Mitchell);
// a copy when it is not larger than needed.
TBitmap32 ReducePicture(const TBitmap32& picture, double widthMm, double heightMm);

// The reduced picture as the card stores it: JPEG for an opaque picture, PNG when any
// pixel is transparent. `extension` receives ".jpg" or ".png".
std::vector<uint8_t> EncodeReducedPicture(const TBitmap32& picture, std::string& extension);

} // namespace dtp::card
