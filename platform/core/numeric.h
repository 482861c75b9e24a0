#pragma once
// Rounding helpers with the semantics the engine relies on. Round() is to nearest with
// ties to even; Trunc/Floor/Ceil name the direction so that the sign never surprises.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace dtp {

inline int64_t Round(double v) {
  return static_cast<int64_t>(std::nearbyint(v));
}
inline int64_t Trunc(double v) {
  return static_cast<int64_t>(std::trunc(v));
}
inline int64_t Floor(double v) {
  return static_cast<int64_t>(std::floor(v));
}
inline int64_t Ceil(double v) {
  return static_cast<int64_t>(std::ceil(v));
}

// Round() for a value headed for an int (pixels, scroll-bar units): NaN gives 0 and a value
// beyond the int range the nearest end of it, where a plain conversion is undefined.
inline int RoundToInt(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::nearbyint(v);
  if (r <= static_cast<double>(INT32_MIN)) return INT32_MIN;
  if (r >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  return static_cast<int>(r);
}

// Device and screen coordinates: no bitmap or window is larger than 32768 pixels, so a point
// far beyond one is held at this distance, where sums and differences of a few coordinates
// still fit an int. NaN gives 0.
constexpr double kFarPixel = 1 << 28;
inline int RoundToPixel(double v) {
  return RoundToInt(std::clamp(v, -kFarPixel, kFarPixel));
}

// Integer division truncating toward zero, as the engine's `div` does.
inline int64_t Div(int64_t a, int64_t b) {
  return a / b;
}

constexpr double kPi = 3.14159265358979323846;
inline double DegToRad(double deg) {
  return deg * kPi / 180.0;
}

} // namespace dtp
