// The vectoriser's loops for the baseline instruction set.
#include "engine/kinds/effects/fill_kernels.h"

namespace dtp::fill {

namespace {
#include "engine/kinds/effects/fill_kernels_loops.h"
} // namespace

const TFillKernelTable& PortableFillKernels() {
  static const TFillKernelTable table{ReplaceSpanLoop, GatherSpanLoop, SelectSpanLoop,
                                      AlphaToColorSpanLoop};
  return table;
}

} // namespace dtp::fill
