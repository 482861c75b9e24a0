/*
 * Provides the reference and portable colour lookups and gathers them, with the AVX2 one, into the
 * process's kernel set, which is built once on the first call.
 */
#include "engine/kinds/effects/color_kernels.h"

namespace dtp::colorlut {

namespace {

void LookupReference(uint32_t* pixels, size_t count, const uint8_t* red, const uint8_t* green,
                     const uint8_t* blue) {
  for (size_t k = 0; k < count; ++k) {
    const uint32_t p = pixels[k];
    // An invisible pixel keeps all four bytes.
    if (p <= 0x00FFFFFFu) continue;
    const uint32_t r = red[(p >> 16) & 0xFF], g = green[(p >> 8) & 0xFF], b = blue[p & 0xFF];
    pixels[k] = (p & 0xFF000000u) | (r << 16) | (g << 8) | b;
  }
}

// Without gathers a vectorised lookup shuffles every lane through general registers, which
// is several times slower than the plain loop; GCC is told not to try.
#if defined(__GNUC__) && !defined(__clang__)
#define KARTOLINO_SCALAR_LOOP __attribute__((optimize("no-tree-vectorize")))
#else
#define KARTOLINO_SCALAR_LOOP
#endif

KARTOLINO_SCALAR_LOOP void LookupFast(uint32_t* __restrict pixels, size_t count, const uint8_t* red,
                                      const uint8_t* green, const uint8_t* blue) {
  // The pre-shifted copies are built per call, so each pixel needs only three loads ORed with its
  // own alpha.
  uint32_t r32[256], g32[256], b32[256];
  for (int i = 0; i < 256; ++i) {
    r32[i] = uint32_t(red[i]) << 16;
    g32[i] = uint32_t(green[i]) << 8;
    b32[i] = blue[i];
  }
  for (size_t k = 0; k < count; ++k) {
    const uint32_t p = pixels[k];
    const uint32_t q =
        (p & 0xFF000000u) | r32[(p >> 16) & 0xFF] | g32[(p >> 8) & 0xFF] | b32[p & 0xFF];
    // Every pixel is written back; an invisible one gets its old value, which keeps the loop free
    // of branches.
    pixels[k] = p > 0x00FFFFFFu ? q : p;
  }
}

} // namespace

const TKernelSet<TColorKernels>& ColorKernels() {
  static const TColorKernels reference{LookupReference};
  static const TColorKernels portable{LookupFast};
  // A function-local static, so the set is built once, and safely, even when several threads call
  // this first.
  static const TKernelSet<TColorKernels> set(reference, &portable,
                                             KARTOLINO_IF_AVX2(&Avx2ColorKernels()), isAvx2);
  return set;
}

} // namespace dtp::colorlut
