// The shadow's streamed blur and merge in AVX2: eight lanes in one register, the division a
// pair of 32 × 32 → 64-bit multiplies, the alpha lookup a gather.
#include <immintrin.h>

#include "engine/kinds/effects/shadow_stream_impl.h"

namespace dtp::shadow {

namespace {

// Supplies the operations that TStream needs from a lane type, with each V being one 256-bit
// register of eight 32-bit lanes.
struct TAvx2Lanes {
  using V = __m256i;
  struct TDiv {
    __m256i M;
    // Held as 128-bit values because _mm256_srl_epi64 takes its count from the low 64 bits of an
    // xmm register.
    __m128i Even, Odd; // shift counts S and S − 32
    TDiv(uint32_t m, int s)
        : M(_mm256_set1_epi32(static_cast<int>(m))), Even(_mm_cvtsi32_si128(s)),
          Odd(_mm_cvtsi32_si128(s - 32)) {}
  };
  static V Zero() { return _mm256_setzero_si256(); }
  static V Set1(uint32_t x) { return _mm256_set1_epi32(static_cast<int>(x)); }
  static V Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
  static void Store(uint32_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
  static void Put(uint32_t* p, V v) { Store(p, v); }
  // Values that fit 16 bits, packed (the pack works within halves, the permute joins them).
  static void Put(uint16_t* p, V v) {
    // Packing v with itself puts lanes 0–3 in 64-bit quarter 0 and lanes 4–7 in quarter 2; control
    // 0x08 moves quarters 0 and 2 to positions 0 and 1, and the low 128 bits then hold all eight.
    // Values above 65535 saturate.
    const V packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(v, v), 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(packed));
  }
  static V Take(const uint32_t* p) { return Load(p); }
  static V Take(const uint16_t* p) {
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  }
  static void StoreN(uint32_t* p, V v, int k) {
    if (k == 8) {
      Store(p, v);
      return;
    }
    // Sets the lanes whose index is below k, so maskstore writes only the first k values. With k =
    // 3, lanes 0 to 2 are written.
    const V mask =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(k), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), mask, v);
  }
  static void Prefetch(const void* p) { _mm_prefetch(static_cast<const char*>(p), _MM_HINT_T0); }
  static V Add(V a, V b) { return _mm256_add_epi32(a, b); }
  static V Sub(V a, V b) { return _mm256_sub_epi32(a, b); }
  static V And(V a, V b) { return _mm256_and_si256(a, b); }
  // The even lanes' products shifted by S leave their quotients in the low halves; the odd
  // lanes' shifted by S − 32 leave theirs in the high halves.
  static V Div(V x, const TDiv& d) {
    // _mm256_mul_epu32 multiplies only the low 32 bits of each 64-bit element, so the odd lanes
    // are first shifted down. Blend mask 0xAA takes lanes 1, 3, 5 and 7 from `odd`.
    const V even = _mm256_srl_epi64(_mm256_mul_epu32(x, d.M), d.Even);
    const V odd = _mm256_srl_epi64(_mm256_mul_epu32(_mm256_srli_epi64(x, 32), d.M), d.Odd);
    return _mm256_blend_epi32(even, odd, 0xAA);
  }
  static V InRange(V t, V lo, V hi) {
    // Signed comparisons, as in the portable InRange: all ones where lo ≤ t < hi.
    return _mm256_andnot_si256(_mm256_cmpgt_epi32(lo, t), _mm256_cmpgt_epi32(hi, t));
  }
  // Transposes an 8 × 8 block, so that afterwards lane j of v[i] holds what lane i of v[j] held.
  // The unpacks build four-value rows within each 128-bit half; 0x20 joins the low halves and 0x31
  // the high ones.
  static void Transpose(V (&v)[8]) {
    const V t0 = _mm256_unpacklo_epi32(v[0], v[1]), t1 = _mm256_unpackhi_epi32(v[0], v[1]);
    const V t2 = _mm256_unpacklo_epi32(v[2], v[3]), t3 = _mm256_unpackhi_epi32(v[2], v[3]);
    const V t4 = _mm256_unpacklo_epi32(v[4], v[5]), t5 = _mm256_unpackhi_epi32(v[4], v[5]);
    const V t6 = _mm256_unpacklo_epi32(v[6], v[7]), t7 = _mm256_unpackhi_epi32(v[6], v[7]);
    const V u0 = _mm256_unpacklo_epi64(t0, t2), u1 = _mm256_unpackhi_epi64(t0, t2);
    const V u2 = _mm256_unpacklo_epi64(t1, t3), u3 = _mm256_unpackhi_epi64(t1, t3);
    const V u4 = _mm256_unpacklo_epi64(t4, t6), u5 = _mm256_unpackhi_epi64(t4, t6);
    const V u6 = _mm256_unpacklo_epi64(t5, t7), u7 = _mm256_unpackhi_epi64(t5, t7);
    v[0] = _mm256_permute2x128_si256(u0, u4, 0x20);
    v[1] = _mm256_permute2x128_si256(u1, u5, 0x20);
    v[2] = _mm256_permute2x128_si256(u2, u6, 0x20);
    v[3] = _mm256_permute2x128_si256(u3, u7, 0x20);
    v[4] = _mm256_permute2x128_si256(u0, u4, 0x31);
    v[5] = _mm256_permute2x128_si256(u1, u5, 0x31);
    v[6] = _mm256_permute2x128_si256(u2, u6, 0x31);
    v[7] = _mm256_permute2x128_si256(u3, u7, 0x31);
  }
  static void MapAlpha(const uint32_t* px, uint32_t* dst, int64_t k, const uint32_t* table) {
    const int* t = reinterpret_cast<const int*>(table);
    int64_t i = 0;
    for (; i + 8 <= k; i += 8)
      Store(dst + i, _mm256_i32gather_epi32(t, _mm256_srli_epi32(Load(px + i), 24), 4));
    for (; i < k; ++i) dst[i] = table[px[i] >> 24];
  }
  // Opaque pixels stay, transparent ones become the shadow pixel; a group with anything in
  // between goes pixel by pixel.
  static void Merge(TColor32* px, V v, int k, TColor32 rgb) {
    if (k == 8) {
      const V f = Load(px);
      const V alpha = _mm256_srli_epi32(f, 24);
      const V opaque = _mm256_cmpeq_epi32(alpha, _mm256_set1_epi32(255));
      const V clear = _mm256_cmpeq_epi32(alpha, Zero());
      // The sign bit of each lane's compare result gives one bit per pixel, so 0xFF means all
      // eight pixels qualify.
      const int plain = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_or_si256(opaque, clear)));
      if (plain == 0xFF) {
        if (_mm256_movemask_ps(_mm256_castsi256_ps(opaque)) == 0xFF) return;
        // Lanes whose value is at most 255 are left as that raw number, as in step 4.
        const V small = _mm256_cmpeq_epi32(_mm256_min_epu32(v, _mm256_set1_epi32(255)), v);
        // Shifting the value left by 16 and keeping the top byte yields value div 256 as alpha.
        // For example, 1000 becomes alpha 3, and anything at or above 65280 becomes 255.
        const V shade = _mm256_or_si256(
            _mm256_and_si256(_mm256_slli_epi32(_mm256_min_epu32(v, _mm256_set1_epi32(65280)), 16),
                             _mm256_set1_epi32(static_cast<int>(0xFF000000u))),
            _mm256_set1_epi32(static_cast<int>(rgb)));
        const V back = _mm256_blendv_epi8(shade, v, small);
        Store(px, _mm256_blendv_epi8(back, f, opaque));
        return;
      }
    }
    // A partial group, or one with partly transparent pixels, is spilled to memory and merged
    // pixel by pixel.
    alignas(32) uint32_t values[8];
    Store(values, v);
    for (int i = 0; i < k; ++i) px[i] = Merged(px[i], values[i], rgb);
  }
};

} // namespace

// Entry point that the kernel set in shadow_kernels.cpp uses for its AVX2 table.
void StreamBlurAvx2(const TStreamJob& job) {
  TStream<TAvx2Lanes>::Blur(job);
}

void MergeShadowAvx2(TColor32* pixels, const uint32_t* values, int64_t count, TColor32 rgb) {
  TStream<TAvx2Lanes>::MergeAll(pixels, values, count, rgb);
}

} // namespace dtp::shadow
