// The shadow's fast kernels: the same numbers as the reference, computed down the columns of
// row-major arrays so that every pass works on whole rows at once (see shadow_kernels.h).
#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/graphics/effects/shadow_kernels.h"
#include "platform/raster/blend.h"

namespace dtp::shadow {

namespace {

// floor(x / n) as (x · M) >> S, exact for every x up to the bound it was made for.
struct TDivider {
  uint32_t M = 0;
  int S = 0;
};

// With M = ceil(2^S / n) and e = M · n − 2^S, x · M / 2^S = x / n + x · e / (n · 2^S), which
// stays below the next integer whenever x · e < 2^S.
bool MakeDivider(uint64_t n, uint64_t maxX, TDivider& d) {
  for (int s = 32; s < 64; ++s) {
    const uint64_t p = uint64_t(1) << s;
    const uint64_t m = p / n + (p % n != 0);
    if (m > 0xFFFFFFFFu) return false;
    const uint64_t e = m * n - p;
    if (e == 0 || maxX <= (p - 1) / e) {
      d.M = static_cast<uint32_t>(m);
      d.S = s;
      return true;
    }
  }
  return false;
}

// Work arrays kept between renders on this thread, so that a shadow does not touch fresh
// pages every time; arrays above kKeep bytes are given back after the run.
class TScratch {
public:
  uint32_t* Get(size_t count) {
    if (count > m_Size) {
      m_Data.reset(new uint32_t[count]);
      m_Size = count;
    }
    return m_Data.get();
  }
  void Trim() {
    if (m_Size * sizeof(uint32_t) > kKeep) {
      m_Data.reset();
      m_Size = 0;
    }
  }

private:
  static constexpr size_t kKeep = size_t(64) << 20;
  std::unique_ptr<uint32_t[]> m_Data;
  size_t m_Size = 0;
};

TScratch& Scratch(int i) {
  thread_local TScratch scratch[3];
  return scratch[i];
}

struct TTrimScratch {
  ~TTrimScratch() {
    for (int i = 0; i < 3; ++i) Scratch(i).Trim();
  }
};

inline int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Adds (or subtracts) virtual row r of an R × C array: the real row r mod R, moved by
// floor(r / R) lanes, lanes outside 0 … C − 1 contributing nothing.
template <bool Add>
void AccumulateRow(uint32_t* __restrict sum, const uint32_t* __restrict src, int64_t rows,
                   int64_t lanes, int64_t r) {
  const int64_t shift = FloorDiv(r, rows);
  const int64_t real = r - shift * rows;
  const int64_t y0 = std::max<int64_t>(0, -shift);
  const int64_t y1 = std::min<int64_t>(lanes, lanes - shift);
  const uint32_t* __restrict row = src + real * lanes + shift;
  for (int64_t y = y0; y < y1; ++y) {
    if constexpr (Add)
      sum[y] += row[y];
    else
      sum[y] -= row[y];
  }
}

// One box pass along the sequence whose position y · R + x is element (x, y) of the R × C
// array (row x, lane y): every output row is a running sum of n rows, for all lanes at once.
void ColumnPass(const uint32_t* __restrict src, uint32_t* __restrict dst, int64_t rows,
                int64_t lanes, int64_t n, int64_t h, const TDivider& div,
                uint32_t* __restrict sum) {
  const int64_t behind = n - 1 - h;
  const uint32_t m = div.M;
  const int s = div.S;
  std::fill(sum, sum + lanes, 0u);
  for (int64_t r = -behind; r < h; ++r) AccumulateRow<true>(sum, src, rows, lanes, r);
  for (int64_t x = 0; x < rows; ++x) {
    uint32_t* __restrict out = dst + x * lanes;
    if (x - behind >= 0 && x + h < rows) {
      const uint32_t* __restrict in = src + (x + h) * lanes;
      const uint32_t* __restrict gone = src + (x - behind) * lanes;
      for (int64_t y = 0; y < lanes; ++y) {
        const uint32_t total = sum[y] + in[y];
        out[y] = static_cast<uint32_t>((uint64_t(total) * m) >> s);
        sum[y] = total - gone[y];
      }
    } else {
      AccumulateRow<true>(sum, src, rows, lanes, x + h);
      for (int64_t y = 0; y < lanes; ++y)
        out[y] = static_cast<uint32_t>((uint64_t(sum[y]) * m) >> s);
      AccumulateRow<false>(sum, src, rows, lanes, x - behind);
    }
  }
}

// dst[i + j · h] = src[i · w + j], in tiles that stay in the first-level cache.
void TransposeTiled(const uint32_t* __restrict src, uint32_t* __restrict dst, int64_t w,
                    int64_t h) {
  constexpr int64_t kTile = 32;
  for (int64_t i0 = 0; i0 < h; i0 += kTile) {
    const int64_t i1 = std::min(h, i0 + kTile);
    for (int64_t j0 = 0; j0 < w; j0 += kTile) {
      const int64_t j1 = std::min(w, j0 + kTile);
      for (int64_t j = j0; j < j1; ++j)
        for (int64_t i = i0; i < i1; ++i) dst[i + j * h] = src[i * w + j];
    }
  }
}

void BlurCore(uint32_t* v, int32_t w, int32_t h, int64_t n, uint32_t maxValue) {
  if (n < 2) return;
  if (n == 2) n = 3;
  const int64_t count = int64_t(w) * h;
  if (count < n) return;
  TDivider div;
  // Running sums of n values stay below 2^32, and each pass needs at most one neighbouring
  // column; anything else goes the reference way.
  if (n > w || n > h || uint64_t(maxValue) * uint64_t(n) > 0xFFFFFFFFu ||
      !MakeDivider(uint64_t(n), uint64_t(maxValue) * uint64_t(n), div)) {
    ReferenceShadowKernels().Blur(v, w, h, n, maxValue);
    return;
  }
  const int64_t b = n / 2;
  const int64_t c = n % 2 ? b : std::max<int64_t>(1, b - 1);
  uint32_t* t = Scratch(1).Get(size_t(count));
  uint32_t* sum = Scratch(2).Get(size_t(std::max(w, h)));
  // Along the rows: on the transposed array the sequence runs down its columns.
  TransposeTiled(v, t, w, h);
  for (int i = 0; i < 2; ++i) {
    ColumnPass(t, v, w, h, n, b, div, sum);
    ColumnPass(v, t, w, h, n, c, div, sum);
  }
  TransposeTiled(t, v, h, w);
  // Along the columns: down the columns of the row-major array itself.
  for (int i = 0; i < 2; ++i) {
    ColumnPass(v, t, h, w, n, c, div, sum);
    ColumnPass(t, v, h, w, n, b, div, sum);
  }
}

void BlurFast(uint32_t* v, int32_t w, int32_t h, int64_t n, uint32_t maxValue) {
  TTrimScratch trim;
  BlurCore(v, w, h, n, maxValue);
}

// v[k] = the value of the alpha of pixel k − s (0 where that lies outside).
void ShiftedValues(const uint32_t* __restrict pixels, uint32_t* __restrict v, int64_t count,
                   int64_t s, const uint32_t* __restrict table) {
  const int64_t size = s < 0 ? -s : s;
  if (size > count) s = 0;
  const int64_t from = std::clamp<int64_t>(s, 0, count);
  const int64_t to = std::clamp<int64_t>(count + s, 0, count);
  std::fill(v, v + from, 0u);
  for (int64_t k = from; k < to; ++k) v[k] = table[pixels[k - s] >> 24];
  std::fill(v + to, v + count, 0u);
}

void ShadowFast(uint32_t* pixels, int32_t w, int32_t h, const TShadowParams& p) {
  const int64_t count = int64_t(w) * h;
  if (count <= 0) return;
  uint32_t table[256];
  uint32_t maxValue = 0;
  for (int a = 0; a < 256; ++a) {
    table[a] = ShadowValue(static_cast<uint8_t>(a), p.Intensity);
    maxValue = std::max(maxValue, table[a]);
  }
  TTrimScratch trim;
  uint32_t* v = Scratch(0).Get(size_t(count));
  ShiftedValues(pixels, v, count, p.Shift, table);
  BlurCore(v, w, h, p.Window, maxValue);
  const TColor32 rgb = p.Color & 0x00FFFFFFu;
  for (int64_t k = 0; k < count; ++k) {
    const TColor32 f = pixels[k];
    if ((f >> 24) == 255) continue;
    const uint32_t x = v[k];
    const TColor32 back = x > 255 ? ((std::min(x, 65280u) >> 8) << 24) | rgb : x;
    pixels[k] = (f >> 24) == 0 ? back : MergeColor32(f, back, 255);
  }
}

} // namespace

const TShadowKernels& FastShadowKernels() {
  static const TShadowKernels table{BlurFast, ShadowFast};
  return table;
}

} // namespace dtp::shadow
