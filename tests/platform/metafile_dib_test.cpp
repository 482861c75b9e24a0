// Pictures inside metafile records: one pixel with bit-field masks, each channel scaled from
// its mask's width to 0..255.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/bytes.h"
#include "platform/metafile/metafile_player.h"
#include "platform/metafile/metafile_records.h"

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

} // namespace
} // namespace dtp
