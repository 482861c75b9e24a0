// The same loops as the portable kernels in fill_kernels.cpp, built for AVX2 (eight pixels a
// step, and 32-bit multiplies the baseline lacks).
#include "engine/kinds/effects/fill_kernels.h"

namespace dtp::fill {

namespace {
#include "engine/kinds/effects/fill_kernels_loops.h"
} // namespace

const TFillKernelTable& Avx2FillKernels() {
  static const TFillKernelTable table{ReplaceSpanLoop, GatherSpanLoop, SelectSpanLoop,
                                      AlphaToColorSpanLoop};
  return table;
}

} // namespace dtp::fill
