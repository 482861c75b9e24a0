/*
 * Holds the reference rules of the fill effects and assembles their kernel set. The reference
 * table uses the plain loops here, and the portable table uses the loops of fill_kernels_loops.h,
 * compiled into this file's anonymous namespace.
 */
#include "engine/kinds/effects/fill_kernels.h"

#include "platform/raster/blend.h"

namespace dtp::fill {

TColor32 ReplacePixel(TColor32 s, TColor32 m, TColor32 d, TReplaceMode replace) {
  const uint32_t am = m >> 24;
  uint32_t c = 0, a = am;
  switch (replace) {
  case TReplaceMode::RedChannel:
    c = (m >> 16) & 0xFF;
    break;
  case TReplaceMode::GreenChannel:
    c = (m >> 8) & 0xFF;
    break;
  case TReplaceMode::BlueChannel:
    c = m & 0xFF;
    break;
  case TReplaceMode::Alpha:
    // The coverage is full wherever the mask has any alpha, and the alpha weight is the mask's
    // alpha.
    c = am != 0 ? 255 : 0;
    break;
  // Both coverage and weight are full wherever the mask has any alpha, so the fill is copied as it
  // is.
  case TReplaceMode::Covered:
    c = am != 0 ? 255 : 0;
    a = c;
    break;
  default:
    return d;
  }
  if (c == 0 || a == 0) return d;
  // Example: fill alpha 200 with weight 128 gives 25600 / 255 = 100.
  const uint32_t alpha = (s >> 24) * a / 255;
  // Full coverage needs no merge; only the alpha is replaced.
  if (c == 255) return SetAlpha(s, alpha);
  return SetAlpha(MergeColor32(s, d, static_cast<uint8_t>(c)), alpha);
}

namespace {

void ReplaceSpanReference(const TColor32* fill, const TColor32* mask, TColor32* dst, int32_t count,
                          TReplaceMode replace) {
  for (int32_t i = 0; i < count; ++i) dst[i] = ReplacePixel(fill[i], mask[i], dst[i], replace);
}

void GatherSpanReference(const TColor32* table, const int32_t* index, int32_t count,
                         TColor32* dst) {
  for (int32_t i = 0; i < count; ++i) dst[i] = table[index[i]];
}

void SelectSpanReference(const int32_t* key, const TColor32* above, int32_t level, TColor32 other,
                         int32_t count, TColor32* dst) {
  for (int32_t i = 0; i < count; ++i) dst[i] = key[i] > level ? above[i] : other;
}

// Each channel's two products are rounded separately. For a = 128 with both colours' channels at
// 255, this gives 128 + 127 = 255, so the sum stays within a byte.
TColor32 AlphaToColorPixel(TColor32 p, TColor32 c1, TColor32 c2) {
  const uint32_t a = p >> 24;
  // The ends are returned exactly, without rounding.
  if (a == 0) return c2;
  if (a == 255) return c1;
  TColor32 result = 0;
  for (int shift = 0; shift <= 24; shift += 8) {
    const uint32_t v1 = (c1 >> shift) & 0xFF, v2 = (c2 >> shift) & 0xFF;
    result |= (((v1 * a + 128) >> 8) + ((v2 * (255 - a) + 128) >> 8)) << shift;
  }
  return result;
}

void AlphaToColorSpanReference(TColor32* dst, int32_t count, TColor32 c1, TColor32 c2) {
  for (int32_t i = 0; i < count; ++i) dst[i] = AlphaToColorPixel(dst[i], c1, c2);
}

// The portable kernels: the vectoriser's loops for the baseline instruction set.
#include "engine/kinds/effects/fill_kernels_loops.h"

} // namespace

// A function-local static, built once on the first call.
const TKernelSet<TFillKernelTable>& FillKernels() {
  static const TFillKernelTable reference{ReplaceSpanReference, GatherSpanReference,
                                          SelectSpanReference, AlphaToColorSpanReference};
  static const TFillKernelTable portable{ReplaceSpanLoop, GatherSpanLoop, SelectSpanLoop,
                                         AlphaToColorSpanLoop};
  static const TKernelSet<TFillKernelTable> set(reference, &portable,
                                                KARTOLINO_IF_AVX2(&Avx2FillKernels()), isAvx2);
  return set;
}

} // namespace dtp::fill
