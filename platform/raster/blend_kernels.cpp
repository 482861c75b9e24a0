#include "platform/raster/blend_kernels.h"

#include <array>

#include "platform/core/cpu.h"
#include "platform/raster/blend.h"

namespace dtp::blend {

namespace {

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

const TBlendKernelTable& ReferenceBlendKernels() {
  static const TBlendKernelTable table{MergeSolidSpanReference, FillSpanReference,
                                       FillSpanReference};
  return table;
}

const TBlendKernelTable& PortableBlendKernels() {
  static const TBlendKernelTable table{MergeSolidSpanLoop, FillSpanLoop, FillSpanLoop};
  return table;
}

const int32_t* MergeWeights() {
  return kMergeWeights.data();
}

#if defined(KARTOLINO_HAVE_AVX2)
const TBlendKernelTable& Avx2BlendKernelTable();
#endif

const TBlendKernelTable* Avx2BlendKernels() {
#if defined(KARTOLINO_HAVE_AVX2)
  if (CpuFeatures().Avx2) return &Avx2BlendKernelTable();
#endif
  return nullptr;
}

} // namespace dtp::blend

namespace dtp {

const blend::TBlendKernelTable& ActiveBlendKernels() {
  switch (KernelLevel()) {
  case klReference:
    return blend::ReferenceBlendKernels();
  case klPortable:
    return blend::PortableBlendKernels();
  default:
    if (const blend::TBlendKernelTable* avx2 = blend::Avx2BlendKernels()) return *avx2;
    return blend::PortableBlendKernels();
  }
}

} // namespace dtp
