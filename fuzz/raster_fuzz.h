#pragma once
// The body shared by the per-format reader fuzz targets: decode arbitrary bytes at a small
// size limit, then write (a corner of) the picture losslessly and read it again; the second
// read must give the same pixels.
//
// Only JPEG and QZP honour the wanted size; a tiny BMP or GIF may still describe a picture
// of tens of megapixels within the decode limits. The round trip takes at most a
// kRoundTripSide square of it, so that the target measures the decoder, not the encoder.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "engine/codecs/raster_formats.h"

constexpr int kRoundTripSide = 256;

template <class TReader> int FuzzRasterReader(const uint8_t* data, size_t size) {
  dtp::TBitmap32 bmp;
  try {
    dtp::TRasterViewStream in(std::span<const uint8_t>(data, size));
    TReader reader;
    reader.LoadFromStream(&in, bmp, 0, 256, 256);
  } catch (const std::exception&) {
    return 0;
  }
  if (bmp.Empty()) return 0;
  dtp::TBitmap32 corner(std::min(bmp.Width(), kRoundTripSide),
                        std::min(bmp.Height(), kRoundTripSide));
  for (int y = 0; y < corner.Height(); ++y)
    std::copy_n(bmp.ScanLine(y), corner.Width(), corner.ScanLine(y));
  dtp::TRasterMemoryStream out;
  dtp::TQzpImage qzp;
  qzp.SaveToStream(&out, corner);
  out.SetPosition(0);
  dtp::TBitmap32 again;
  qzp.LoadFromStream(&out, again, 0, 0, 0);
  if (again.Width() != corner.Width() || again.Height() != corner.Height()) std::abort();
  for (int y = 0; y < corner.Height(); ++y)
    for (int x = 0; x < corner.Width(); ++x)
      if (again.Pixel(x, y) != corner.Pixel(x, y)) std::abort();
  return 0;
}
