#pragma once
// The shadow's strip blur and merge, between the fast kernel table and the files that
// compile them for an instruction set (shadow_fast.cpp portably, shadow_avx2.cpp for AVX2).

#include <cstdint>
#include <functional>

#include "platform/core/color.h"

namespace dtp::shadow {

// Lanes per strip: a strip and its twin stay in the second-level cache.
constexpr int64_t kStripLanes = 64;
// Each pass mixes a lane with its neighbours (at the rows that wrap round), so four passes
// need four lanes on either side.
constexpr int64_t kHalo = 4;
constexpr int64_t kStripInner = kStripLanes - 2 * kHalo;

struct TStripJob {
  int64_t W = 0, H = 0;
  // Window n and the forward reaches of its two kinds of pass.
  int64_t N = 0, B = 0, C = 0;
  // floor(x / n) = (x · M) >> S for every running sum.
  uint32_t M = 0;
  int S = 0;
  // Rows y0 … y1 − 1 of the values before the blur, W values each.
  std::function<void(int64_t y0, int64_t y1, uint32_t* block)> Load;
  uint32_t* Mid = nullptr; // W · H values: the picture's columns one after another
  uint32_t* Out = nullptr; // W · H values: the result, row by row
  uint32_t* A = nullptr;   // two strips of max(W, H) · kStripLanes values
  uint32_t* T = nullptr;
  uint32_t* Sum = nullptr; // kStripLanes values
};

using TStripBlur = void (*)(const TStripJob& job);
// pixels[k] := MergeColor32(pixels[k], shadow pixel of values[k], 255).
using TMergeShadow = void (*)(TColor32* pixels, const uint32_t* values, int64_t count,
                              TColor32 rgb);

void StripBlurPortable(const TStripJob& job);
void MergeShadowPortable(TColor32* pixels, const uint32_t* values, int64_t count, TColor32 rgb);
#if defined(KARTOLINO_HAVE_AVX2)
void StripBlurAvx2(const TStripJob& job);
void MergeShadowAvx2(TColor32* pixels, const uint32_t* values, int64_t count, TColor32 rgb);
#endif

} // namespace dtp::shadow
