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

// MergeColor32(f, b, m) with f and m fixed, step by step as the rule has it.
struct TMergeOver {
  int32_t Fa = 0;          // the foreground's alpha scaled by the coverage
  TColor32 FPrime = 0;     // the foreground with that alpha
  int32_t Fc[3] = {0, 0, 0};

  TMergeOver(TColor32 f, uint8_t m) {
    Fa = static_cast<int32_t>((f >> 24) * m / 255);
    FPrime = SetAlpha(f, static_cast<uint32_t>(Fa));
    for (int k = 0; k < 3; ++k) Fc[k] = static_cast<int32_t>((f >> (8 * k)) & 0xFF);
  }

  TColor32 operator()(TColor32 b) const {
    const int32_t ba = static_cast<int32_t>(b >> 24);
    if (Fa == 255 || ba == 0) return FPrime;
    const int32_t ra = Fa + ba - (Fa * ba / 255);
    const int32_t w = kMergeWeights[static_cast<size_t>(ra)];
    TColor32 result = static_cast<TColor32>(ra) << 24;
    for (int k = 0; k < 3; ++k) {
      const int32_t bc = static_cast<int32_t>((b >> (8 * k)) & 0xFF);
      const int32_t bb = (bc * ba) >> 8;
      const int32_t mixed = bb + (((Fc[k] - bb) * Fa) >> 8);
      result |= (static_cast<uint32_t>((mixed * w) >> 8) & 0xFFu) << (8 * k);
    }
    return result;
  }
};

void MergeSolidSpanPortable(TColor32 color, uint8_t coverage, TColor32* dst, size_t count) {
  if (count == 0) return;
  // The cases MergeColor32 settles before looking at the background.
  const uint32_t fAlpha = color >> 24;
  if (fAlpha == 0 || (fAlpha == 255 && coverage == 0)) return;
  if (fAlpha == 255 && coverage == 255) {
    for (size_t i = 0; i < count; ++i) dst[i] = color;
    return;
  }
  const TMergeOver over(color, coverage);
  // Runs of one background colour (a fill below, an empty page) cost one merge.
  TColor32 before = dst[0];
  TColor32 after = over(before);
  dst[0] = after;
  for (size_t i = 1; i < count; ++i) {
    const TColor32 b = dst[i];
    if (b != before) {
      before = b;
      after = over(b);
    }
    dst[i] = after;
  }
}

} // namespace

const TBlendKernelTable& ReferenceBlendKernels() {
  static const TBlendKernelTable table{MergeSolidSpanReference};
  return table;
}

const TBlendKernelTable& PortableBlendKernels() {
  static const TBlendKernelTable table{MergeSolidSpanPortable};
  return table;
}

const int32_t* MergeWeights() {
  return kMergeWeights.data();
}

} // namespace dtp::blend

namespace dtp {

const blend::TBlendKernelTable& ActiveBlendKernels() {
  if (KernelLevel() == klReference) return blend::ReferenceBlendKernels();
  return blend::PortableBlendKernels();
}

} // namespace dtp
