// Pictures inside metafile records: one pixel with bit-field masks, each channel scaled from
// its mask's width to 0..255; run-length encoded pictures and source rectangles played
// from both formats.

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/metafile/metafile_player.h"
#include "platform/metafile/metafile_records.h"
#include "tests/platform/metafile_test_support.h"

namespace dtp {
namespace {

// A 1 × 1 DIB with a 40-byte header, bit fields and the masks after the header.
std::vector<uint8_t> BitfieldDib(uint16_t bitCount, uint32_t red, uint32_t green, uint32_t blue) {
  std::vector<uint8_t> info;
  TByteWriter(info)
      .UInt32(40)
      .Int32(1)
      .Int32(1)
      .UInt16(1)
      .UInt16(bitCount)
      .UInt32(BI_BITFIELDS)
      .Zeros(20)
      .UInt32(red)
      .UInt32(green)
      .UInt32(blue);
  return info;
}

struct TMaskCase {
  const char* Name;
  uint16_t BitCount;
  uint32_t Masks[3];
  uint32_t Pixel;
  TColor32 Expected;
};

TEST(MetafileDib, BitfieldChannelsScaleToTheirMask) {
  const TMaskCase cases[] = {
      {"8-8-8", 32, {0xFF0000, 0x00FF00, 0x0000FF}, 0x336699, 0xFF336699},
      {"5-6-5 full", 16, {0xF800, 0x07E0, 0x001F}, 0xFFFF, 0xFFFFFFFF},
      {"5-6-5 half green", 16, {0xF800, 0x07E0, 0x001F}, 0x0400, 0xFF008100},
      {"32-bit red mask", 32, {0xFFFFFFFF, 0, 0}, 0xFFFFFFFF, 0xFFFF0000},
      {"28-bit red mask", 32, {0xFFFFFFF0, 0, 0x0000000F}, 0x8000000F, 0xFF7F00FF},
  };
  for (const TMaskCase& c : cases) {
    const std::vector<uint8_t> info = BitfieldDib(c.BitCount, c.Masks[0], c.Masks[1], c.Masks[2]);
    std::vector<uint8_t> bits;
    TByteWriter(bits).UInt32(c.Pixel); // one row, padded to four bytes
    const auto bitmap = metafile::DecodeDib(info, bits);
    ASSERT_TRUE(bitmap) << c.Name;
    EXPECT_EQ(bitmap->Pixel(0, 0), c.Expected)
        << c.Name << std::hex << " got " << bitmap->Pixel(0, 0);
  }
}

// A 4 × 2 DIB header of this bit count and compression with the colours white, red, green
// and blue.
std::vector<uint8_t> PaletteDib(uint16_t bitCount, uint32_t compression, int width = 4,
                                int height = 2) {
  std::vector<uint8_t> info;
  TByteWriter w(info);
  w.UInt32(40).Int32(width).Int32(height).UInt16(1).UInt16(bitCount).UInt32(compression);
  w.Zeros(12).UInt32(4).UInt32(0);
  for (const uint32_t c : {0xFFFFFFu, 0xFF0000u, 0x00FF00u, 0x0000FFu}) w.UInt32(c);
  return info;
}

struct TPictureCase {
  const char* Name;
  uint16_t BitCount;
  uint32_t Compression;
  std::vector<uint8_t> Bits;
  TRect Source;       // in the DIB's pixels, y from the bottom row
  const char* Probes; // of a 100 × 100 picture, as in metafile_records_test.cpp
};

TEST(MetafileDib, CompressedPicturesAndSourceRectangles) {
  const TPictureCase cases[] = {
      // Bottom row: two red, two green, end of line; top row a literal blue, blue, white,
      // white; end of picture.
      {"Rle8",
       8,
       BI_RLE8,
       {2, 1, 2, 2, 0, 0, 0, 4, 3, 3, 0, 0, 0, 1},
       {0, 0, 4, 2},
       "12,25=B 62,25=W 12,75=P 62,75=G"},
      // Bottom row red, green, red, green as one run of alternating nibbles; top row a
      // literal of four nibbles; a jump over nothing; end of picture.
      {"Rle4",
       4,
       BI_RLE4,
       {4, 0x12, 0, 0, 0, 4, 0x33, 0x00, 0, 2, 0, 0, 0, 1},
       {0, 0, 4, 2},
       "12,25=B 62,25=W 12,75=P 37,75=G 62,75=P 87,75=G"},
      // A run that ends the picture early leaves the rest in the first colour.
      {"Rle8EndsEarly", 8, BI_RLE8, {4, 2, 0, 1}, {0, 0, 4, 2}, "12,75=G 12,25=W"},
      // The source rectangle: only the top right pixel (y = 1 from the bottom).
      {"SourceRectangle", 8, BI_RGB, {1, 2, 1, 2, 3, 3, 0, 3}, {3, 1, 4, 2}, "10,10=B 90,90=B"},
      {"SourceRectangleBottomRow",
       8,
       BI_RGB,
       {1, 2, 1, 2, 3, 3, 0, 3},
       {0, 0, 2, 1},
       "25,50=P 75,50=G"},
  };
  for (const TPictureCase& c : cases)
    for (const bool enhanced : {true, false}) {
      const std::vector<uint8_t> file = test::MakePicture(enhanced, [&](TMetafileBuilder& b) {
        b.StretchDib(0, 0, 100, 100, c.Source, PaletteDib(c.BitCount, c.Compression), c.Bits);
      });
      const TBitmap32 bitmap = test::PlayPicture(file);
      SCOPED_TRACE(std::string(c.Name) + (enhanced ? " EMF" : " WMF"));
      test::ExpectProbes(bitmap, c.Probes);
    }
}

} // namespace
} // namespace dtp
