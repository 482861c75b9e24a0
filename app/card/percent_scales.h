#pragma once
// How the picture dialogs show the engine's values to a person: opacity 0 … 100 %,
// brightness, contrast, saturation and lightness −100 … +100 % with 0 % leaving the picture
// as it is, hue −180 … +180°. The shapes keep their own scales; the dialogs convert as they
// load and apply. Every whole percent goes to the engine and comes back the same, so moving
// a slider and reading the value again never drifts.

#include <algorithm>
#include <cmath>

namespace dtp::card {

// MasterAlpha 0 … 255.
inline int AlphaToPercent(int alpha) {
  return static_cast<int>(std::lround(std::clamp(alpha, 0, 255) * 100.0 / 255.0));
}
inline int PercentToAlpha(int percent) {
  return static_cast<int>(std::lround(std::clamp(percent, 0, 100) * 255.0 / 100.0));
}

// Brightness: levels added to every level; ±100 % turns every level white or black.
inline constexpr double kBrightnessLevelsPerPercent = 2.55;
inline int BrightnessToPercent(float brightness) {
  return std::clamp(static_cast<int>(std::lround(brightness / kBrightnessLevelsPerPercent)), -100,
                    100);
}
inline float PercentToBrightness(int percent) {
  return static_cast<float>(std::clamp(percent, -100, 100) * kBrightnessLevelsPerPercent);
}

// Contrast: the slope about middle grey, 1 as it is; −100 % flattens the picture to grey
// (0), +100 % is the steepest slope the engine is offered (5).
inline constexpr double kMaxContrast = 5;
inline int ContrastToPercent(float contrast) {
  const double c = std::clamp(static_cast<double>(contrast), 0.0, kMaxContrast);
  const double percent = c <= 1 ? (c - 1) * 100 : (c - 1) / (kMaxContrast - 1) * 100;
  return static_cast<int>(std::lround(percent));
}
inline float PercentToContrast(int percent) {
  const double p = std::clamp(percent, -100, 100) / 100.0;
  return static_cast<float>(p <= 0 ? 1 + p : 1 + p * (kMaxContrast - 1));
}

// Saturation and lightness: offsets on a 0 … 1 scale.
inline int OffsetToPercent(float offset) {
  return std::clamp(static_cast<int>(std::lround(offset * 100.0)), -100, 100);
}
inline float PercentToOffset(int percent) {
  return static_cast<float>(std::clamp(percent, -100, 100) / 100.0);
}

// Hue: a turn of the colour wheel on a 0 … 1 scale, shown in degrees; it wraps around, so
// a card's 0.75 shows as −90°.
inline int HueToDegrees(float hue) {
  return static_cast<int>(std::lround(std::remainder(hue * 360.0, 360.0)));
}
inline float DegreesToHue(int degrees) {
  return static_cast<float>(std::clamp(degrees, -180, 180) / 360.0);
}

} // namespace dtp::card
