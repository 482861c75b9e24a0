// The same loops as the portable kernels, built for AVX2 (fills store eight pixels a step).
#include <cstddef>
#include <cstdint>

#include "platform/raster/blend_kernels.h"

namespace dtp::blend {

namespace {
#include "platform/raster/blend_kernels_loops.h"
} // namespace

const TBlendKernelTable& Avx2BlendKernelTable() {
  static const TBlendKernelTable table{MergeSolidSpanLoop, FillSpanLoop};
  return table;
}

} // namespace dtp::blend
