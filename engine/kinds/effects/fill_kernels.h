#pragma once
// Inner loops of the fill effects: making a row of fill colours from the gradient's lists,
// writing fill colours through a mask by the replacement rule, and the alpha-to-colour map.
// One table per kernel level; every table gives the same pixels as the reference, which the
// tests check on random spans.

#include <cstdint>

#include "engine/kinds/effects/replace_mode.h"
#include "platform/core/color.h"
#include "platform/core/cpu.h"

namespace dtp::fill {

// The replacement rule for one pixel: the mask pixel m gives the coverage C and the alpha
// weight A by `replace`; where both are not 0 the fill colour s replaces d, merged over it
// when C is partial, and takes the alpha alpha(s) · A div 255. A `replace` outside the
// named modes leaves d as it is.
TColor32 ReplacePixel(TColor32 s, TColor32 m, TColor32 d, TReplaceMode replace);

// x div 255 for 0 <= x <= 255 · 255, without a division.
inline uint32_t Div255(uint32_t x) {
  return (x + 1 + (x >> 8)) >> 8;
}

// dst[i] = ReplacePixel(fill[i], mask[i], dst[i], replace). mask may be dst itself (the
// effect reading the bitmap it changes); fill never overlaps dst.
using TReplaceSpan = void (*)(const TColor32* fill, const TColor32* mask, TColor32* dst,
                              int32_t count, TReplaceMode replace);
// dst[i] = table[index[i]].
using TGatherSpan = void (*)(const TColor32* table, const int32_t* index, int32_t count,
                             TColor32* dst);
// dst[i] = key[i] > level ? above[i] : other; the gradient's "max(column, row)" lookup with
// the column colours above[i] = G[key[i]] and other = G[level].
using TSelectSpan = void (*)(const int32_t* key, const TColor32* above, int32_t level,
                             TColor32 other, int32_t count, TColor32* dst);
// Each pixel becomes c1 weighted by its alpha plus c2 weighted by 255 − alpha.
using TAlphaToColorSpan = void (*)(TColor32* dst, int32_t count, TColor32 c1, TColor32 c2);

struct TFillKernelTable {
  TReplaceSpan ReplaceSpan;
  TGatherSpan GatherSpan;
  TSelectSpan SelectSpan;
  TAlphaToColorSpan AlphaToColorSpan;
};

// Reference: plain loops over ReplacePixel and the rules as written. Portable: loops the
// compiler vectorises (no intrinsics; fill_kernels_loops.h) for the baseline instruction
// set. Optimised: the same loops built for AVX2 where the build and the CPU have it.
const TKernelSet<TFillKernelTable>& FillKernels();

#if defined(KARTOLINO_HAVE_AVX2)
const TFillKernelTable& Avx2FillKernels(); // fill_kernels_avx2.cpp
#endif

} // namespace dtp::fill

namespace dtp {

// The table of the process's kernel level.
inline const fill::TFillKernelTable& ActiveFillKernels() {
  return fill::FillKernels().Active();
}

} // namespace dtp
