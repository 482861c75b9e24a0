// JPEG and PNG pictures inside the bitmap records of metafiles, read by the engine's codecs
// through the decoder the player is handed: drawn when the picture is what the DIB's
// header promises, skipped (the picture untouched) when it is another size, broken, or
// nobody installed a decoder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/codecs/dib_images.h"
#include "engine/codecs/raster_formats.h"
#include "platform/canvas/canvas.h"
#include "platform/core/bytes.h"
#include "platform/metafile/metafile_builder.h"

namespace dtp {
namespace {

using TBytes = std::vector<uint8_t>;

constexpr TColor32 kBack = 0xFF123456;
constexpr TColor32 kTop = 0xFFE02010, kBottom = 0xFF1030C0;

// A 16 × 16 picture, its upper half one colour and its lower half another.
TBitmap32 Halves() {
  TBitmap32 picture(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) picture.ScanLine(y)[x] = y < 8 ? kTop : kBottom;
  return picture;
}

TBytes Encoded(TDibImageKind kind) {
  TRasterMemoryStream stream;
  if (kind == dkPng)
    TdtpPngFormat().SaveToStream(&stream, Halves());
  else
    TdtpJpgFormat().SaveToStream(&stream, Halves());
  return stream.Data();
}

// The DIB header of a compressed picture of this size.
TBytes Header(TDibImageKind kind, int width, int height, size_t bytes) {
  TBytes info;
  TByteWriter(info)
      .UInt32(40)
      .Int32(width)
      .Int32(height)
      .UInt16(1)
      .UInt16(0)
      .UInt32(kind == dkPng ? BI_PNG : BI_JPEG)
      .UInt32(static_cast<uint32_t>(bytes))
      .Zeros(16);
  return info;
}

bool Near(TColor32 a, TColor32 b) {
  for (int k = 0; k < 24; k += 8)
    if (std::abs(int((a >> k) & 0xFF) - int((b >> k) & 0xFF)) > 24) return false;
  return true;
}

struct TImageCase {
  const char* Name;
  TDibImageKind Kind;
  int HeaderSide;  // the side the DIB's header promises (the picture's is 16)
  size_t Truncate; // keep only this many bytes of the picture (0: all)
  bool Decoder;    // the engine's decoder installed
  bool Drawn;
};

const TImageCase kCases[] = {
    {"Png", dkPng, 16, 0, true, true},
    {"Jpeg", dkJpeg, 16, 0, true, true},
    {"PngLargerThanPromised", dkPng, 8, 0, true, false},
    {"PngSmallerThanPromised", dkPng, 32, 0, true, false},
    // A JPEG the reader could shrink to the promised size is still another picture.
    {"JpegLargerThanPromised", dkJpeg, 8, 0, true, false},
    {"PngBroken", dkPng, 16, 40, true, false},
    {"JpegBroken", dkJpeg, 16, 200, true, false},
    {"PngWithoutDecoder", dkPng, 16, 0, false, false},
};

class DibImageTest : public ::testing::TestWithParam<TImageCase> {
protected:
  void TearDown() override { InstallDibImageDecoder(); }
};

TEST_P(DibImageTest, DrawnOnlyAsPromised) {
  const TImageCase& c = GetParam();
  if (c.Decoder)
    InstallDibImageDecoder();
  else
    SetDibImageDecoder({});
  TBytes bits = Encoded(c.Kind);
  if (c.Truncate) bits.resize(c.Truncate);
  for (const bool enhanced : {true, false}) {
    TMetafileBuilder b(enhanced, {0, 0, 100, 100});
    b.StretchDib(0, 0, 100, 100, {0, 0, 0, 0},
                 Header(c.Kind, c.HeaderSide, c.HeaderSide, bits.size()), bits);
    const TBytes file = b.Finish();
    TBitmap32 bitmap(100, 100);
    bitmap.Clear(kBack);
    TCanvas canvas(bitmap);
    TMetafile::Load(file)->Play(canvas, {0, 0, 100, 100});
    SCOPED_TRACE(std::string(c.Name) + (enhanced ? " EMF" : " WMF"));
    if (c.Drawn) {
      EXPECT_TRUE(Near(bitmap.Pixel(50, 20), kTop)) << std::hex << bitmap.Pixel(50, 20);
      EXPECT_TRUE(Near(bitmap.Pixel(50, 80), kBottom)) << std::hex << bitmap.Pixel(50, 80);
    } else {
      EXPECT_EQ(bitmap.Pixel(50, 20), kBack);
      EXPECT_EQ(bitmap.Pixel(50, 80), kBack);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Metafile, DibImageTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace dtp
