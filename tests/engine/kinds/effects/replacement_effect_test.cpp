// The replacement rule every fill writes with, pixel by pixel and through a gradient's
// Apply with the mask in the bitmap itself and in the shape's unprocessed copy.
#include <gtest/gtest.h>

#include "platform/core/cpu.h"

#include "engine/kinds/effects/fill_kernels.h"
#include "engine/kinds/effects/gradient_effect.h"
#include "engine/model/effect_shape.h"
#include "platform/xml/xml.h"
#include "tests/engine/kinds/effects/fill_test_support.h"

namespace dtp {
namespace {

// Pure blue and red give a mask channel of exactly 0 or 255, which pins the weight at either end.
constexpr TColor32 kBlue = 0xFF0000FFu, kRed = 0xFFFF0000u, kWhite = 0xFFFFFFFFu;
constexpr TColor32 kFill = 0xFF20C040u; // opaque green-ish fill colour

// Modes 0 to 2 take a weight from the mask's red, green or blue byte and merge the fill into dst
// by it. Mode 3 writes the fill with its alpha scaled by the mask's alpha. Mode 4 writes the fill
// as it is. A mask alpha of 0 keeps dst in modes 0, 3 and 4, and any value from 5 up changes
// nothing.
TEST(ReplacementRule, WeightsByReplaceMode) {
  struct Case {
    const char* what;
    uint8_t replace;
    TColor32 fill, mask, dst, expected;
  };
  const Case cases[] = {
      {"0 on pure red: C = 255, replaced completely", 0, kFill, kRed, kRed, kFill},
      {"0 on white: the red channel is 255 too", 0, kFill, kWhite, kWhite, kFill},
      {"0 on pure blue: C = 0, unchanged", 0, kFill, kBlue, kBlue, kBlue},
      // MergeColor32(blue, (128, 0, 0), 128) = (63, 0, 127), alpha 255 · 255 div 255.
      {"0 with red 128: merged by C", 0, kBlue, 0xFF800000u, 0xFF800000u, 0xFF3F007Fu},
      {"1 reads green", 1, kFill, 0xFF00FF00u, 0xFF00FF00u, kFill},
      {"1 ignores red", 1, kFill, kRed, kRed, kRed},
      {"2 reads blue", 2, kFill, kBlue, kBlue, kFill},
      {"0 with mask alpha 0 keeps the pixel", 0, kFill, 0x00FF0000u, 0x00FF0000u, 0x00FF0000u},
      {"3 with mask alpha 128: fill with alpha 128 · 255 div 255", 3, kFill, 0x80000000u,
       0x80123456u, 0x8020C040u},
      {"3 scales a translucent fill: 100 · 128 div 255 = 50", 3, 0x6420C040u, 0x80000000u,
       0x80123456u, 0x3220C040u},
      {"3 with mask alpha 0 keeps the pixel", 3, kFill, 0x00FFFFFFu, 0x00ABCDEFu, 0x00ABCDEFu},
      {"4 with mask alpha 128: the fill as it is", 4, 0x6420C040u, 0x80000000u, 0x80123456u,
       0x6420C040u},
      {"4 with mask alpha 0 keeps the pixel", 4, kFill, 0x00FFFFFFu, 0x00ABCDEFu, 0x00ABCDEFu},
      {"5 changes nothing", 5, kFill, kRed, kRed, kRed},
      {"255 changes nothing", 255, kFill, kWhite, 0xFF010203u, 0xFF010203u},
  };
  // The mode is cast from a raw byte, so values past the named modes, such as 5 and 255, reach
  // ReplacePixel as well.
  for (const Case& c : cases)
    EXPECT_EQ(fill::ReplacePixel(c.fill, c.mask, c.dst, static_cast<TReplaceMode>(c.replace)),
              c.expected)
        << c.what;
}

// A gradient of one colour (Color1 = Color2) so that every fill colour is known.
std::unique_ptr<TdtpGradientEffect> OneColour(TColor32 c, TReplaceMode replace, int source) {
  // Color1 equal to Color2 makes every palette entry c, whatever the direction.
  auto g = std::make_unique<TdtpGradientEffect>();
  g->SetColor1(c);
  g->SetColor2(c);
  g->SetReplace(replace);
  g->SetSource(source);
  return g;
}

TEST(ReplacementRule, TheMaskIsTheBitmapTheSourceNames) {
  for (const TKernelLevel level : kKernelLevels) {
    const TKernelLevelScope scope(level);
    // Effect 0 has Source -2 and Covered, so it paints the whole opaque bitmap blue before effect
    // 1 runs.
    TdtpEffectShape shape;
    // Effect 0 paints everything blue; effect 1 (Replace 0) reads red from the mask its
    // Source names.
    shape.AddEffect(OneColour(kBlue, TReplaceMode::Covered, -2));
    // Source -1 makes effect 1's mask the picture as it was before any effect ran, so red in the
    // input still counts after the blue pass.
    shape.AddEffect(OneColour(kFill, TReplaceMode::RedChannel, -1));
    TBitmap32 bitmap(3, 1);
    bitmap.SetPixel(0, 0, kRed);
    bitmap.SetPixel(1, 0, kWhite);
    bitmap.SetPixel(2, 0, 0xFF00FF00u);
    shape.PostProcess(bitmap, TDeviceContext{});
    EXPECT_EQ(bitmap.Pixel(0, 0), kFill) << "red in the unprocessed picture";
    EXPECT_EQ(bitmap.Pixel(1, 0), kFill);
    EXPECT_EQ(bitmap.Pixel(2, 0), kBlue) << "green had no red";

    // With Source -2 the mask is the bitmap as effect 0 left it, all blue. Red 255 in the input no
    // longer counts, and the pixel stays blue.
    shape.Effects(1)->SetSource(-2);
    bitmap.Clear(kRed);
    shape.PostProcess(bitmap, TDeviceContext{});
    EXPECT_EQ(bitmap.Pixel(0, 0), kBlue) << "the blue bitmap has no red left";
  }
}

TEST(ReplacementRule, ReplaceIsStoredAndAnOutOfRangeValueReadsAsZero) {
  TdtpGradientEffect g;
  // A new gradient starts with the Alpha mode.
  EXPECT_EQ(g.Replace(), TReplaceMode::Alpha);
  g.SetReplace(TReplaceMode::Covered);
  xml::TXmlDocument doc;
  g.SaveToXml(doc.CreateRoot("effect"));
  // Cards store the mode's number.
  EXPECT_EQ(doc.Root().ReadInteger("Replace", -1), 4);
  TdtpGradientEffect back;
  back.LoadFromXml(doc.Root());
  EXPECT_EQ(back.Replace(), TReplaceMode::Covered);
  xml::TXmlDocument bad;
  // 300 is past every mode, so the load gives RedChannel, the mode numbered 0. The Covered value
  // read by the previous load is not kept.
  bad.Parse("<effect><Replace>300</Replace></effect>");
  back.LoadFromXml(bad.Root());
  EXPECT_EQ(back.Replace(), TReplaceMode::RedChannel);
}

} // namespace
} // namespace dtp
