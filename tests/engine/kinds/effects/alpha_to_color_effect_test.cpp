// Alpha to colour: the two colours weighted by each pixel's alpha, exact at both ends,
// whatever Source and Replace say.
#include <gtest/gtest.h>

#include "platform/core/cpu.h"

#include "engine/kinds/effects/alpha_to_color_effect.h"
#include "engine/kinds/effects/fill_kernels.h"
#include "tests/engine/kinds/effects/fill_test_support.h"

namespace dtp {
namespace {

TEST(AlphaToColor, WeighsTheColoursByAlpha) {
  struct Case {
    TColor32 pixel, color1, color2, expected;
  };
  const Case cases[] = {
      {0x00123456u, 0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu}, // alpha 0: Color2 exactly
      {0xFF123456u, 0xFF000000u, 0xFFFFFFFFu, 0xFF000000u}, // alpha 255: Color1 exactly
      {0xFFABCDEFu, 0xFFFFFFFFu, 0x00000000u, 0xFFFFFFFFu}, // where rounding would give 254
      // a = 128: 0 + ((255 · 127 + 128) shr 8) = 127 for colour, 128 + 127 for alpha.
      {0x80FFFFFFu, 0xFF000000u, 0xFFFFFFFFu, 0xFF7F7F7Fu},
      // a = 64: red (200 · 64 + 128) shr 8 = 50, plus (10 · 191 + 128) shr 8 = 7.
      {0x40000000u, 0x00C80000u, 0x000A0000u, 0x00390000u},
  };
  for (const TKernelLevel level : kKernelLevels) {
    const TKernelLevelScope scope(level);
    for (const Case& c : cases) {
      TdtpAlphaToColorEffect e;
      e.SetColor1(c.color1);
      e.SetColor2(c.color2);
      e.SetSource(4);
      TBitmap32 bitmap(3, 1);
      bitmap.Clear(c.pixel);
      e.Apply(bitmap, TDeviceContext{});
      EXPECT_EQ(bitmap.Pixel(2, 0), c.expected) << std::hex << c.pixel;
    }
  }
  TdtpAlphaToColorEffect fresh;
  EXPECT_EQ(fresh.Color1(), 0xFF000000u);
  EXPECT_EQ(fresh.Color2(), 0xFFFFFFFFu);
}

} // namespace
} // namespace dtp
