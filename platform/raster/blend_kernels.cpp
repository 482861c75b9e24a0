/*
 * Builds the kernel tables for one-colour spans: a reference table that calls MergeColor32 for
 * each pixel, a portable one from the loops included here, and the AVX2 table where it is built.
 * It also holds the division table the portable merge reads.
 */
#include "platform/raster/blend_kernels.h"

#include <array>

#include "platform/raster/blend.h"

namespace dtp::blend {

namespace {

// Entry 0 stays 0; the merge only looks up result alphas from 1 to 255.
constexpr std::array<int32_t, 256> kMergeWeights = [] {
  std::array<int32_t, 256> w{};
  for (int32_t a = 1; a < 256; ++a) w[static_cast<size_t>(a)] = 65536 / a;
  return w;
}();

void MergeSolidSpanReference(TColor32 color, uint8_t coverage, TColor32* dst, size_t count) {
  for (size_t i = 0; i < count; ++i) dst[i] = MergeColor32(color, dst[i], coverage);
}

#include "platform/raster/blend_kernels_loops.h"

void FillSpanReference(TColor32 color, TColor32* dst, size_t count) {
  for (size_t i = 0; i < count; ++i) dst[i] = color;
}

} // namespace

const TKernelSet<TBlendKernelTable>& BlendKernels() {
  static const TBlendKernelTable reference{MergeSolidSpanReference, FillSpanReference,
                                           FillSpanReference};
  // The portable table streams no stores: its streaming fill is the ordinary fill.
  static const TBlendKernelTable portable{MergeSolidSpanLoop, FillSpanLoop, FillSpanLoop};
  static const TKernelSet<TBlendKernelTable> set(reference, &portable,
                                                 KARTOLINO_IF_AVX2(&Avx2BlendKernels()), isAvx2);
  return set;
}

const int32_t* MergeWeights() {
  return kMergeWeights.data();
}

} // namespace dtp::blend
