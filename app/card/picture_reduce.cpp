#include "app/card/picture_reduce.h"

#include <algorithm>
#include <cmath>

#include "engine/codecs/raster_formats.h"
#include "engine/model/document.h"
#include "platform/raster/resample.h"

namespace dtp::card {

namespace {

// The highest print quality with a fixed resolution (pqHigh); pqDevice prints at whatever
// the printer has and needs no more than this on a home printer's photo paper.
constexpr double kHighestDpm = kDpm600;
constexpr uint8_t kJpegQuality = 92;

int PixelsFor(double mm) {
  // A little tolerance so that an exact fit (25.4 mm: 600 pixels) does not round up through
  // the rounding of the resolution constant.
  return mm > 0 ? int(std::ceil(mm * kHighestDpm - 1e-3)) : 0;
}

} // namespace

TPixelSize PrintPixels(double widthMm, double heightMm) {
  return {PixelsFor(widthMm), PixelsFor(heightMm)};
}

TPixelSize ReducedPictureSize(int width, int height, double widthMm, double heightMm) {
  if (width <= 0 || height <= 0) return {std::max(width, 0), std::max(height, 0)};
  const TPixelSize need = PrintPixels(widthMm, heightMm);
  // A box without a size says nothing about what the picture needs.
  if (need.Width == 0 || need.Height == 0) return {width, height};
  const double scale =
      std::min(1.0, std::max(double(need.Width) / width, double(need.Height) / height));
  if (scale >= 1) return {width, height};
  return {std::clamp(int(std::ceil(width * scale - 1e-9)), 1, width),
          std::clamp(int(std::ceil(height * scale - 1e-9)), 1, height)};
}

bool PictureLargerThanNeeded(int width, int height, double widthMm, double heightMm) {
  const TPixelSize reduced = ReducedPictureSize(width, height, widthMm, heightMm);
  return reduced.Width < width || reduced.Height < height;
}

TBitmap32 ReducePicture(const TBitmap32& picture, double widthMm, double heightMm) {
  const TPixelSize size = ReducedPictureSize(picture.Width(), picture.Height(), widthMm, heightMm);
  if (size.Width == picture.Width() && size.Height == picture.Height()) return picture;
  TBitmap32 reduced(size.Width, size.Height);
  const TRect all{0, 0, size.Width, size.Height};
  StretchTransfer(reduced, all, all, picture, {0, 0, picture.Width(), picture.Height()}, sfMitchell,
                  dmOpaque, cmBlend, 255);
  return reduced;
}

std::vector<uint8_t> EncodeReducedPicture(const TBitmap32& picture, std::string& extension) {
  bool opaque = true;
  for (int y = 0; y < picture.Height() && opaque; ++y) {
    const TColor32* line = picture.ScanLine(y);
    opaque =
        std::all_of(line, line + picture.Width(), [](TColor32 c) { return (c >> 24) == 0xFF; });
  }
  TRasterMemoryStream out;
  if (opaque) {
    TdtpJpgFormat jpeg;
    jpeg.SetQuality(kJpegQuality);
    jpeg.SaveToStream(&out, picture);
    extension = ".jpg";
  } else {
    TdtpPngFormat().SaveToStream(&out, picture);
    extension = ".png";
  }
  return out.Data();
}

} // namespace dtp::card
