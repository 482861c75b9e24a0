#pragma once
// The lookup of the colour table effects: every visible pixel (alpha not 0, that is a value
// above $00FFFFFF) has its red, green and blue replaced by their entries in three 256-entry
// tables; alpha stays, and invisible pixels keep all four bytes. The reference does it byte
// by byte; the portable kernel uses pre-shifted tables and a select instead of a branch; the
// AVX2 one gathers eight pixels' entries at a time. All give the same pixels.

#include <cstddef>
#include <cstdint>

namespace dtp::colorlut {

using TLookupKernel = void (*)(uint32_t* pixels, size_t count, const uint8_t* red,
                               const uint8_t* green, const uint8_t* blue);

struct TColorKernels {
  TLookupKernel Lookup;
};

const TColorKernels& ReferenceColorKernels();
const TColorKernels& PortableColorKernels();
// The fastest the CPU runs (AVX2 or portable).
const TColorKernels& FastColorKernels();
// The table of the process's kernel level (platform/core/cpu.h).
const TColorKernels& ActiveColorKernels();

} // namespace dtp::colorlut
