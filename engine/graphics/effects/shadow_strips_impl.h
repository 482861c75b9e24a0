// The shadow's strip passes, compiled once per instruction set: a file that includes this
// gets its own internal copies (shadow_fast.cpp portably, shadow_avx2.cpp with AVX2), so the
// two never mix. Not a header for anything else.
#pragma once

#include <algorithm>
#include <cstring>

#include "engine/graphics/effects/shadow_strips.h"
#include "platform/raster/blend.h"

namespace dtp::shadow {
namespace {

inline int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Adds (or subtracts) virtual row r of an R × C array: the real row r mod R, moved by
// floor(r / R) lanes, lanes outside 0 … C − 1 contributing nothing.
template <bool Add>
inline void AccumulateRow(uint32_t* __restrict sum, const uint32_t* __restrict src, int64_t stride,
                          int64_t rows, int64_t lanes, int64_t r) {
  const int64_t shift = FloorDiv(r, rows);
  const int64_t real = r - shift * rows;
  const int64_t y0 = std::max<int64_t>(0, -shift);
  const int64_t y1 = std::min<int64_t>(lanes, lanes - shift);
  const uint32_t* __restrict row = src + real * stride + shift;
  for (int64_t y = y0; y < y1; ++y) {
    if constexpr (Add)
      sum[y] += row[y];
    else
      sum[y] -= row[y];
  }
}

// One box pass along the sequence whose position y · R + x is element (x, y) of the R × C
// array (row x, lane y): every output row is a running sum of n rows, for all lanes at once.
// Source rows lie `stride` values apart, output rows `lanes` apart.
inline void ColumnPass(const uint32_t* __restrict src, int64_t stride, uint32_t* __restrict dst,
                       int64_t rows, int64_t lanes, int64_t n, int64_t h, uint32_t m, int s,
                       uint32_t* __restrict sum) {
  const int64_t behind = n - 1 - h;
  std::fill(sum, sum + lanes, 0u);
  for (int64_t r = -behind; r < h; ++r) AccumulateRow<true>(sum, src, stride, rows, lanes, r);
  for (int64_t x = 0; x < rows; ++x) {
    uint32_t* __restrict out = dst + x * lanes;
    if (x - behind >= 0 && x + h < rows) {
      const uint32_t* __restrict in = src + (x + h) * stride;
      const uint32_t* __restrict gone = src + (x - behind) * stride;
      for (int64_t y = 0; y < lanes; ++y) {
        const uint32_t total = sum[y] + in[y];
        out[y] = static_cast<uint32_t>((uint64_t(total) * m) >> s);
        sum[y] = total - gone[y];
      }
    } else {
      AccumulateRow<true>(sum, src, stride, rows, lanes, x + h);
      for (int64_t y = 0; y < lanes; ++y)
        out[y] = static_cast<uint32_t>((uint64_t(sum[y]) * m) >> s);
      AccumulateRow<false>(sum, src, stride, rows, lanes, x - behind);
    }
  }
}

// Square tiles of a strip moved between rows and lanes: they stay in the first-level cache.
constexpr int64_t kTile = 64;

// dst[x · lanes + j] = src[j · len + x]: `lanes` rows of `len` values become `len` rows of
// `lanes` values, tile by tile.
inline void TransposeIn(const uint32_t* __restrict src, uint32_t* __restrict dst, int64_t lanes,
                        int64_t len) {
  for (int64_t x0 = 0; x0 < len; x0 += kTile) {
    const int64_t x1 = std::min(len, x0 + kTile);
    for (int64_t j = 0; j < lanes; ++j) {
      const uint32_t* __restrict in = src + j * len;
      for (int64_t x = x0; x < x1; ++x) dst[x * lanes + j] = in[x];
    }
  }
}

// The blur in strips; every strip reads one block of memory front to back and writes short
// runs. Along the rows: a strip takes rows s0 … s1 − 1 of the values (its lanes), transposed
// in cache so that the sequence runs down the lanes, makes its four passes, and writes its
// inner lanes into Mid, which holds the columns of the picture one after another. Along the
// columns: a strip takes columns s0 … s1 − 1 (a block of Mid), transposed again, makes its
// four passes and writes its inner columns into Out.
inline void StripBlurIn(const TStripJob& job) {
  const int64_t w = job.W, h = job.H, n = job.N, b = job.B, c = job.C;
  const uint32_t m = job.M;
  const int s = job.S;
  uint32_t* __restrict a = job.A;
  uint32_t* __restrict t = job.T;
  uint32_t* __restrict sum = job.Sum;
  uint32_t* __restrict mid = job.Mid;
  uint32_t* __restrict out = job.Out;
  for (int64_t y0 = 0; y0 < h; y0 += kStripInner) {
    const int64_t y1 = std::min(h, y0 + kStripInner);
    const int64_t s0 = std::max<int64_t>(0, y0 - kHalo), s1 = std::min(h, y1 + kHalo);
    const int64_t lanes = s1 - s0;
    job.Load(s0, s1, t);
    TransposeIn(t, a, lanes, w);
    ColumnPass(a, lanes, t, w, lanes, n, b, m, s, sum);
    ColumnPass(t, lanes, a, w, lanes, n, c, m, s, sum);
    ColumnPass(a, lanes, t, w, lanes, n, b, m, s, sum);
    ColumnPass(t, lanes, a, w, lanes, n, c, m, s, sum);
    for (int64_t x = 0; x < w; ++x)
      std::memcpy(mid + x * h + y0, a + x * lanes + (y0 - s0), size_t(y1 - y0) * 4);
  }
  for (int64_t x0 = 0; x0 < w; x0 += kStripInner) {
    const int64_t x1 = std::min(w, x0 + kStripInner);
    const int64_t s0 = std::max<int64_t>(0, x0 - kHalo), s1 = std::min(w, x1 + kHalo);
    const int64_t lanes = s1 - s0;
    TransposeIn(mid + s0 * h, a, lanes, h);
    ColumnPass(a, lanes, t, h, lanes, n, c, m, s, sum);
    ColumnPass(t, lanes, a, h, lanes, n, b, m, s, sum);
    ColumnPass(a, lanes, t, h, lanes, n, c, m, s, sum);
    ColumnPass(t, lanes, a, h, lanes, n, b, m, s, sum);
    for (int64_t i = 0; i < h; ++i)
      std::memcpy(out + i * w + x0, a + i * lanes + (x0 - s0), size_t(x1 - x0) * 4);
  }
}

// The shadow pixel of value x over which the shape's pixel f is merged, and the merge.
inline TColor32 Merged(TColor32 f, uint32_t x, TColor32 rgb) {
  const uint32_t alpha = f >> 24;
  if (alpha == 255) return f;
  const TColor32 back = x > 255 ? ((std::min(x, 65280u) >> 8) << 24) | rgb : x;
  return alpha == 0 ? back : MergeColor32(f, back, 255);
}

// Blocks whose pixels are all opaque or all transparent (nearly every block of a cache) are
// a plain select, which vectorises; the others go pixel by pixel.
inline void MergeShadowIn(TColor32* __restrict pixels, const uint32_t* __restrict values,
                          int64_t count, TColor32 rgb) {
  constexpr int64_t kBlock = 16;
  int64_t k0 = 0;
  for (; k0 + kBlock <= count; k0 += kBlock) {
    TColor32* __restrict p = pixels + k0;
    const uint32_t* __restrict v = values + k0;
    uint32_t partial = 0;
    for (int64_t i = 0; i < kBlock; ++i) partial |= ((p[i] >> 24) - 1u) < 254u;
    if (partial) {
      for (int64_t i = 0; i < kBlock; ++i) p[i] = Merged(p[i], v[i], rgb);
      continue;
    }
    for (int64_t i = 0; i < kBlock; ++i) {
      const uint32_t x = v[i];
      const TColor32 back = x > 255 ? ((std::min(x, 65280u) >> 8) << 24) | rgb : x;
      p[i] = (p[i] >> 24) == 255 ? p[i] : back;
    }
  }
  for (; k0 < count; ++k0) pixels[k0] = Merged(pixels[k0], values[k0], rgb);
}

} // namespace
} // namespace dtp::shadow
