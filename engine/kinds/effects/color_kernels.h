#pragma once
// The lookup of the colour table effects: every visible pixel (alpha not 0, that is a value
// above $00FFFFFF) has its red, green and blue replaced by their entries in three 256-entry
// tables; alpha stays, and invisible pixels keep all four bytes. The reference does it byte
// by byte; the portable kernel uses pre-shifted tables and a select instead of a branch; the
// AVX2 one gathers eight pixels' entries at a time. All give the same pixels.

#include <cstddef>
#include <cstdint>

#include "platform/core/cpu.h"

namespace dtp::colorlut {

using TLookupKernel = void (*)(uint32_t* pixels, size_t count, const uint8_t* red,
                               const uint8_t* green, const uint8_t* blue);

struct TColorKernels {
  TLookupKernel Lookup;
};

// Reference, portable, and AVX2 where the build and the CPU have it.
const TKernelSet<TColorKernels>& ColorKernels();

#if defined(KARTOLINO_HAVE_AVX2)
const TColorKernels& Avx2ColorKernels(); // color_kernels_avx2.cpp
#endif

// The table of the process's kernel level.
inline const TColorKernels& ActiveColorKernels() {
  return ColorKernels().Active();
}

} // namespace dtp::colorlut
