#pragma once
// The drop shadow's pixel work, over a bitmap of W × H pixels seen as one sequence of W · H
// values in row order:
//  1. every pixel's alpha becomes a plain number, nint(alpha · 256 · intensity);
//  2. the numbers move by `Shift` positions along the sequence (across row ends);
//  3. a blur of window n: four box passes along the sequence, a transpose, four box passes
//     along the transposed sequence (so across column ends), a transpose back;
//  4. numbers above 255 become the shadow colour with alpha min(v, 65280) div 256;
//  5. each pixel of the bitmap is merged over its shadow pixel (MergeColor32, M = 255).
//
// Two kernel tables compute it. The reference follows the steps literally: 64-bit running
// sums, real transposes. The fast one gives the same numbers: it streams each direction's
// four passes at once over eight lanes, each lane a row (then a column) with the values the
// passes reach on either side, and merges each finished row straight into the bitmap (see
// shadow_stream.h). Sums are 32-bit and the division a multiply and shift, both exact for
// the numbers at hand; when they would not be, or when the window is longer than a row or a
// column, it takes the reference way.

#include <cstdint>

#include "platform/core/color.h"
#include "platform/core/cpu.h"

namespace dtp::shadow {

// nint(alpha · 256 · intensity) held to 0 … 2^32 − 1 (a negative or NaN intensity gives 0).
uint32_t ShadowValue(uint8_t alpha, double intensity);

// One box pass over `count` values: out[k] = (src[k − (n − 1 − h)] + … + src[k + h]) div n,
// values outside the sequence counting as 0. Nothing happens when count < n.
void BoxPass(const uint32_t* src, uint32_t* dst, int64_t count, int32_t n, int32_t h);
// dst[i + j · h] = src[i · w + j]: the columns of a w × h array one after another.
void Transpose(const uint32_t* src, uint32_t* dst, int32_t w, int32_t h);
// Moves the values by s positions (positive towards the end), zeros entering; |s| = count
// clears everything and |s| > count changes nothing.
void ShiftValues(uint32_t* values, int64_t count, int64_t s);

struct TShadowParams {
  double Intensity = 0.7;
  int64_t Shift = 0;  // s, in positions of the sequence
  int64_t Window = 0; // n; below 2 no blur, 2 blurs as 3
  TColor32 Color = 0; // the shadow's red, green and blue (its alpha is not used)
};

// The blur of step 3 over a w × h array of values in place; `maxValue` bounds the values.
using TBlurKernel = void (*)(uint32_t* values, int32_t w, int32_t h, int64_t n, uint32_t maxValue);
// Steps 1 to 5 over the bitmap's pixels in place.
using TShadowKernel = void (*)(uint32_t* pixels, int32_t w, int32_t h, const TShadowParams& p);

struct TShadowKernels {
  TBlurKernel Blur;
  TShadowKernel Shadow;
};

// Reference: the steps literally. Portable: the fast path in portable code. Optimised: the
// fast path with AVX2 where the build and the CPU have it.
const TKernelSet<TShadowKernels>& ShadowKernels();

// The table of the process's kernel level.
inline const TShadowKernels& ActiveShadowKernels() {
  return ShadowKernels().Active();
}

} // namespace dtp::shadow
