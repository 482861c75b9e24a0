// The same loops as the portable kernels, built for AVX2 (fills store eight pixels a
// step), and the streaming fill.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "platform/raster/blend_kernels.h"

namespace dtp::blend {

namespace {

#include "platform/raster/blend_kernels_loops.h"

// Whole cache lines go out as non-temporal stores; the partial lines at either end, and
// short runs, are stored the ordinary way (a partial streamed line costs a read anyway).
void StreamFillSpanAvx2(TColor32 color, TColor32* dst, size_t count) {
  constexpr size_t kLine = 64 / sizeof(TColor32);
  if (count < 4 * kLine) {
    FillSpanLoop(color, dst, count);
    return;
  }
  const size_t head = (64 - (reinterpret_cast<uintptr_t>(dst) & 63)) / sizeof(TColor32) % kLine;
  for (size_t i = 0; i < head; ++i) dst[i] = color;
  const __m256i v = _mm256_set1_epi32(static_cast<int>(color));
  size_t i = head;
  for (; i + kLine <= count; i += kLine) {
    _mm256_stream_si256(reinterpret_cast<__m256i*>(dst + i), v);
    _mm256_stream_si256(reinterpret_cast<__m256i*>(dst + i + 8), v);
  }
  for (; i < count; ++i) dst[i] = color;
  // Orders the streamed stores before whatever reads the bitmap next, on any thread.
  _mm_sfence();
}

} // namespace

const TBlendKernelTable& Avx2BlendKernels() {
  static const TBlendKernelTable table{MergeSolidSpanLoop, FillSpanLoop, StreamFillSpanAvx2};
  return table;
}

} // namespace dtp::blend
