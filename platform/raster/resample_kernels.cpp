// The reference filter passes and the resampler's kernel set.
#include "platform/raster/resample_kernels.h"

namespace dtp::resample {

namespace {

// Each output pixel goes through HorzPixel, the same code the AVX2 pass uses for its leftover
// pixel, which keeps both paths bit-identical; ahead is ignored because prefetching is only a
// hint.
void HorzPassReference(const TColor32* row, const int32_t* start, const int16_t* weights, int taps,
                       int count, int16_t* out, const TColor32* /*ahead*/) {
  for (int i = 0; i < count; ++i)
    HorzPixel(row, start[i], weights + static_cast<size_t>(i) * taps, taps, out + 4 * i);
}

// Filters the two rows one after the other with the same starts and weights; this version shares
// no work between them.
void HorzPass2Reference(const TColor32* const* rows, const int32_t* start, const int16_t* weights,
                        int taps, int count, int16_t* const* outs, const TColor32* const* ahead) {
  for (int j = 0; j < 2; ++j)
    HorzPassReference(rows[j], start, weights, taps, count, outs[j], ahead[j]);
}

void HorzPrepareReference(const int16_t* weights, int taps, int count,
                          std::vector<int16_t>& prepared) {
  // The reference pass reads the plain count × taps layout, so the weights are copied unchanged.
  prepared.assign(weights, weights + static_cast<size_t>(taps) * count);
}

void VertPassReference(const int16_t* const* rows, const int16_t* weights, int taps, int count,
                       TColor32* out, const TColor32* /*ahead*/) {
  // VertPixel clamps every channel to 0…255; ahead is unused here.
  for (int x = 0; x < count; ++x) out[x] = VertPixel(rows, weights, taps, x);
}

} // namespace

const TKernelSet<TResampleKernels>& ResampleKernels() {
  // These function-local statics are built once, on the first call, and every later call returns
  // the same set.
  static const TResampleKernels reference{HorzPrepareReference, HorzPassReference,
                                          HorzPass2Reference, VertPassReference};
#if defined(KARTOLINO_HAVE_AVX2)
  static const TResampleKernels avx2{HorzPrepareAvx2, HorzPassAvx2, HorzPass2Avx2, VertPassAvx2};
#endif
  static const TKernelSet<TResampleKernels> set(reference, nullptr, KARTOLINO_IF_AVX2(&avx2),
                                                isAvx2);
  return set;
}

} // namespace dtp::resample
