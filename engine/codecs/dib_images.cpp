#include "engine/codecs/dib_images.h"

#include "engine/codecs/raster_formats.h"
#include "engine/codecs/raster_stream.h"
#include <algorithm>

namespace dtp {

namespace {

uint32_t BigEndian32(std::span<const uint8_t> b) {
  return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

// The size a PNG's header chunk gives; false when the bytes do not begin like a PNG.
bool PngSize(std::span<const uint8_t> png, int64_t& width, int64_t& height) {
  static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), png.begin()))
    return false;
  width = BigEndian32(png.subspan(16, 4));
  height = BigEndian32(png.subspan(20, 4));
  return true;
}

// The size of a JPEG's first frame header; false when there is none before the data.
bool JpegSize(std::span<const uint8_t> jpeg, int64_t& width, int64_t& height) {
  if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return false;
  size_t at = 2;
  while (at + 4 <= jpeg.size()) {
    if (jpeg[at] != 0xFF) return false;
    const uint8_t marker = jpeg[at + 1];
    if (marker == 0xFF) { // fill byte
      ++at;
      continue;
    }
    const size_t length = size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > jpeg.size()) return false;
      height = size_t(jpeg[at + 5]) << 8 | jpeg[at + 6];
      width = size_t(jpeg[at + 7]) << 8 | jpeg[at + 8];
      return true;
    }
    if (marker == 0xDA || length < 2) return false; // the data begins without a frame
    at += 2 + length;
  }
  return false;
}

} // namespace

std::shared_ptr<TBitmap32> DecodeDibImage(std::span<const uint8_t> bytes, TDibImageKind kind,
                                          int width, int height) {
  // The stored size is checked before anything is unpacked: a record promising a small
  // picture cannot make the reader allocate a large one.
  int64_t w = 0, h = 0;
  const bool sized = kind == dkPng ? PngSize(bytes, w, h) : JpegSize(bytes, w, h);
  if (!sized || w != width || h != height) return nullptr;
  try {
    TRasterViewStream stream(bytes);
    auto picture = std::make_shared<TBitmap32>();
    if (kind == dkPng)
      TdtpPngFormat().LoadFromStream(&stream, *picture, 0, width, height);
    else
      TdtpJpgFormat().LoadFromStream(&stream, *picture, 0, width, height);
    return picture;
  } catch (const EDtpError&) {
    return nullptr;
  }
}

void InstallDibImageDecoder() {
  SetDibImageDecoder(DecodeDibImage);
}

} // namespace dtp
