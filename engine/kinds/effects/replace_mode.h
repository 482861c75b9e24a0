#pragma once
// How a fill effect writes its fill through the mask: which value of a mask pixel gives the
// coverage C and which the alpha weight A. Card files store the mode as its number
// (element "Replace"); a number above the named ones is kept as it is read and writes
// nothing.

#include <cstdint>

namespace dtp {

enum class TReplaceMode : uint8_t {
  RedChannel = 0,   // C the mask's red, A its alpha
  GreenChannel = 1, // C the mask's green, A its alpha
  BlueChannel = 2,  // C the mask's blue, A its alpha
  Alpha = 3,        // C 255 wherever the mask has alpha, A its alpha
  Covered = 4,      // C and A 255 wherever the mask has alpha: the fill as it is
};

// Whether `mode` is one of the named modes, i.e. writes any fill.
constexpr bool IsReplaceMode(TReplaceMode mode) {
  return static_cast<uint8_t>(mode) <= static_cast<uint8_t>(TReplaceMode::Covered);
}

} // namespace dtp
