/*
 * Checks the conversions between the values a dialog shows and the values a shape keeps. Every
 * whole shown value in each scale's range must come back unchanged after a round trip. The ends
 * and middle points of each engine scale are fixed, and out-of-range card values are clamped to
 * the dialog's ends.
 */
#include "app/card/percent_scales.h"

#include <gtest/gtest.h>

namespace dtp::card {
namespace {

// Each scale: what the dialog shows → what the shape keeps → what the dialog shows again.
struct TScale {
  const char* Name;
  int Low, High;
  float (*ToEngine)(int);
  int (*FromEngine)(float);
};

// Adapts the int-valued PercentToAlpha and AlphaToPercent to the float signatures of TScale;
// casting back to int is exact because the float came from an int.
float Alpha(int p) {
  return static_cast<float>(PercentToAlpha(p));
}
int AlphaBack(float a) {
  return AlphaToPercent(static_cast<int>(a));
}

const TScale kScales[] = {
    {"opacity", 0, 100, Alpha, AlphaBack},
    {"brightness", -100, 100, PercentToBrightness, BrightnessToPercent},
    {"contrast", -100, 100, PercentToContrast, ContrastToPercent},
    {"saturation", -100, 100, PercentToOffset, OffsetToPercent},
    {"hue", -180, 180, DegreesToHue, HueToDegrees},
};

// ASSERT stops at the first value that fails, so a broken scale is reported once.
TEST(PercentScales, EveryShownValueComesBackUnchanged) {
  for (const TScale& s : kScales)
    for (int shown = s.Low; shown <= s.High; ++shown)
      ASSERT_EQ(s.FromEngine(s.ToEngine(shown)), shown) << s.Name << " " << shown;
}

TEST(PercentScales, EndsAndMiddlesMeetTheEngineScales) {
  EXPECT_EQ(PercentToAlpha(0), 0);
  EXPECT_EQ(PercentToAlpha(100), 255);
  EXPECT_EQ(PercentToAlpha(50), 128);
  EXPECT_EQ(AlphaToPercent(255), 100);
  EXPECT_FLOAT_EQ(PercentToBrightness(0), 0);
  EXPECT_FLOAT_EQ(PercentToBrightness(100), 255);
  EXPECT_FLOAT_EQ(PercentToBrightness(-100), -255);
  EXPECT_FLOAT_EQ(PercentToContrast(0), 1) << "0 % leaves the picture as it is";
  EXPECT_FLOAT_EQ(PercentToContrast(-100), 0);
  EXPECT_FLOAT_EQ(PercentToContrast(100), 5);
  EXPECT_EQ(ContrastToPercent(0.5f), -50);
  EXPECT_EQ(ContrastToPercent(3), 50);
  EXPECT_FLOAT_EQ(PercentToOffset(-100), -1);
  EXPECT_FLOAT_EQ(DegreesToHue(180), 0.5f);
  // Values from a card beyond what the dialog offers show as its ends.
  EXPECT_EQ(BrightnessToPercent(400), 100);
  EXPECT_EQ(ContrastToPercent(9), 100);
  EXPECT_EQ(OffsetToPercent(-3), -100);
  // 0.75 of a turn is 270 degrees, shown as -90 so it stays within -180 to 180.
  EXPECT_EQ(HueToDegrees(0.75f), -90) << "hue wraps around";
}

} // namespace
} // namespace dtp::card
