// The colour lookup in AVX2: eight pixels at a time, their entries fetched by gathers. Large
// bitmaps use one 65536-entry table for green and blue together (two gathers a pixel instead
// of three); building it costs about as much as looking up 65536 pixels, so small ones use
// the three 256-entry tables.
#include <immintrin.h>

#include <memory>

#include "engine/kinds/effects/color_kernels.h"

namespace dtp::colorlut {

namespace {

constexpr size_t kPairFrom = 65536;

// Green and blue entries of every green · 256 + blue, 16 bits each, read by 32-bit gathers
// (the high half belongs to the next entry, hence the one spare entry at the end).
uint16_t* PairTable(const uint8_t* green, const uint8_t* blue) {
  thread_local std::unique_ptr<uint16_t[]> table;
  if (!table) table.reset(new uint16_t[65536 + 2]());
  uint16_t* t = table.get();
  alignas(32) uint16_t low[256];
  for (int i = 0; i < 256; ++i) low[i] = blue[i];
  for (int g = 0; g < 256; ++g) {
    const __m256i high = _mm256_set1_epi16(static_cast<short>(green[g] << 8));
    for (int b = 0; b < 256; b += 16) {
      const __m256i v = _mm256_load_si256(reinterpret_cast<const __m256i*>(low + b));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + g * 256 + b), _mm256_or_si256(v, high));
    }
  }
  return t;
}

// Pixels above $00FFFFFF (alpha not 0) are visible; the compare is signed, hence the flip.
inline __m256i Visible(__m256i p) {
  const __m256i flip = _mm256_set1_epi32(static_cast<int>(0x80000000u));
  return _mm256_cmpgt_epi32(_mm256_xor_si256(p, flip),
                            _mm256_set1_epi32(static_cast<int>(0x80FFFFFFu)));
}

void LookupAvx2(uint32_t* pixels, size_t count, const uint8_t* red, const uint8_t* green,
                const uint8_t* blue) {
  alignas(32) int r32[256], g32[256], b32[256];
  for (int i = 0; i < 256; ++i) {
    r32[i] = red[i] << 16;
    g32[i] = green[i] << 8;
    b32[i] = blue[i];
  }
  const __m256i byte = _mm256_set1_epi32(0xFF), word = _mm256_set1_epi32(0xFFFF);
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  size_t k = 0;
  if (count >= kPairFrom) {
    const int* gb = reinterpret_cast<const int*>(PairTable(green, blue));
    for (; k + 8 <= count; k += 8) {
      __m256i* at = reinterpret_cast<__m256i*>(pixels + k);
      const __m256i p = _mm256_loadu_si256(at);
      const __m256i r =
          _mm256_i32gather_epi32(r32, _mm256_and_si256(_mm256_srli_epi32(p, 16), byte), 4);
      const __m256i rest =
          _mm256_and_si256(_mm256_i32gather_epi32(gb, _mm256_and_si256(p, word), 2), word);
      const __m256i q = _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(p, alpha), r), rest);
      _mm256_storeu_si256(at, _mm256_blendv_epi8(p, q, Visible(p)));
    }
  }
  for (; k + 8 <= count; k += 8) {
    __m256i* at = reinterpret_cast<__m256i*>(pixels + k);
    const __m256i p = _mm256_loadu_si256(at);
    const __m256i r =
        _mm256_i32gather_epi32(r32, _mm256_and_si256(_mm256_srli_epi32(p, 16), byte), 4);
    const __m256i g =
        _mm256_i32gather_epi32(g32, _mm256_and_si256(_mm256_srli_epi32(p, 8), byte), 4);
    const __m256i b = _mm256_i32gather_epi32(b32, _mm256_and_si256(p, byte), 4);
    const __m256i q =
        _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(p, alpha), r), _mm256_or_si256(g, b));
    _mm256_storeu_si256(at, _mm256_blendv_epi8(p, q, Visible(p)));
  }
  for (; k < count; ++k) {
    const uint32_t p = pixels[k];
    if (p <= 0x00FFFFFFu) continue;
    pixels[k] = (p & 0xFF000000u) | uint32_t(r32[(p >> 16) & 0xFF]) |
                uint32_t(g32[(p >> 8) & 0xFF]) | uint32_t(b32[p & 0xFF]);
  }
}

} // namespace

const TColorKernels& Avx2ColorKernels() {
  static const TColorKernels table{LookupAvx2};
  return table;
}

} // namespace dtp::colorlut
