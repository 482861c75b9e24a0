#pragma once
// Inner loops of one colour put over a run of pixels, one table per kernel level. Every
// table gives the pixels of the per-pixel rules in blend.h; the tests compare them.

#include <cstddef>
#include <cstdint>

#include "platform/core/color.h"
#include "platform/core/cpu.h"

namespace dtp::blend {

// dst[i] = MergeColor32(color, dst[i], coverage) for count pixels.
using TMergeSolidSpan = void (*)(TColor32 color, uint8_t coverage, TColor32* dst, size_t count);
// dst[i] = color for count pixels.
using TFillSpan = void (*)(TColor32 color, TColor32* dst, size_t count);

struct TBlendKernelTable {
  TMergeSolidSpan MergeSolidSpan;
  TFillSpan FillSpan;
  // The same pixels as FillSpan, written past the caches where the instruction set can:
  // for fills too large to stay in them, where reading each line before overwriting it
  // would double the memory traffic. Every store is complete when it returns.
  TFillSpan StreamFillSpan;
};

// Fills of at least this many bytes in all are worth streaming past the caches.
constexpr size_t kStreamFillBytes = size_t(32) << 20;

// Reference: MergeColor32 called for every pixel. Portable: the merge worked out once per
// run: what depends on the colour and coverage alone is computed before the loop, the
// division by the result's alpha is a table, and a pixel equal to the one before gets the
// result computed for it; fills store from an aligned address on. Optimised: the same loops
// built for AVX2, with a streaming fill.
const TKernelSet<TBlendKernelTable>& BlendKernels();

#if defined(KARTOLINO_HAVE_AVX2)
const TBlendKernelTable& Avx2BlendKernels(); // blend_kernels_avx2.cpp
#endif

// Entry a (1 … 255) = 65536 div a, the merge rule's weight for a result alpha a.
const int32_t* MergeWeights();

} // namespace dtp::blend

namespace dtp {

// The table of the process's kernel level.
inline const blend::TBlendKernelTable& ActiveBlendKernels() {
  return blend::BlendKernels().Active();
}

} // namespace dtp
