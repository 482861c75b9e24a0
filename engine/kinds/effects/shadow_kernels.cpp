// The shadow's kernels: the reference steps, literally as the arithmetic reads, and the fast
// path, which gives the same numbers with the blur streamed through all four passes of a
// direction at once over eight lanes (see shadow_stream.h); here in portable code, in
// shadow_kernels_avx2.cpp for AVX2.
#include "engine/kinds/effects/shadow_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/kinds/effects/shadow_stream_impl.h"
#include "platform/raster/blend.h"

namespace dtp::shadow {

uint32_t ShadowValue(uint8_t alpha, double intensity) {
  const double v = std::nearbyint(alpha * 256.0 * intensity);
  if (!(v > 0)) return 0;
  if (v >= 4294967295.0) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(v);
}

void BoxPass(const uint32_t* src, uint32_t* dst, int64_t count, int32_t n, int32_t h) {
  if (count < n) return;
  const int64_t behind = n - 1 - h;
  uint64_t sum = 0;
  for (int64_t i = 0; i < h && i < count; ++i) sum += src[i];
  for (int64_t k = 0; k < count; ++k) {
    if (k + h < count) sum += src[k + h];
    dst[k] = static_cast<uint32_t>(sum / static_cast<uint64_t>(n));
    if (k - behind >= 0) sum -= src[k - behind];
  }
}

void Transpose(const uint32_t* src, uint32_t* dst, int32_t w, int32_t h) {
  for (int64_t i = 0; i < h; ++i)
    for (int64_t j = 0; j < w; ++j) dst[i + j * h] = src[i * w + j];
}

void ShiftValues(uint32_t* values, int64_t count, int64_t s) {
  const int64_t size = s < 0 ? -s : s;
  if (s == 0 || size > count) return;
  const size_t kept = static_cast<size_t>(count - size);
  if (s > 0) {
    std::memmove(values + size, values, kept * sizeof(uint32_t));
    std::fill(values, values + size, 0u);
  } else {
    std::memmove(values, values + size, kept * sizeof(uint32_t));
    std::fill(values + kept, values + count, 0u);
  }
}

namespace {

void BlurReference(uint32_t* v, int32_t w, int32_t h, int64_t n, uint32_t /*maxValue*/) {
  if (n < 2) return;
  if (n == 2) n = 3;
  const int64_t count = int64_t(w) * h;
  if (count < n) return; // no pass runs, and the two transposes cancel
  const int32_t b = static_cast<int32_t>(n / 2);
  const int32_t c = n % 2 ? b : std::max(1, b - 1);
  const int32_t window = static_cast<int32_t>(n);
  std::vector<uint32_t> t(static_cast<size_t>(count), 0u);
  for (int i = 0; i < 2; ++i) {
    BoxPass(v, t.data(), count, window, b);
    BoxPass(t.data(), v, count, window, c);
  }
  Transpose(v, t.data(), w, h);
  for (int i = 0; i < 2; ++i) {
    BoxPass(t.data(), v, count, window, c);
    BoxPass(v, t.data(), count, window, b);
  }
  Transpose(t.data(), v, h, w);
}

void ShadowReference(uint32_t* pixels, int32_t w, int32_t h, const TShadowParams& p) {
  const int64_t count = int64_t(w) * h;
  if (count <= 0) return;
  std::vector<uint32_t> v(pixels, pixels + count);
  for (uint32_t& x : v) x = ShadowValue(static_cast<uint8_t>(x >> 24), p.Intensity);
  ShiftValues(v.data(), count, p.Shift);
  BlurReference(v.data(), w, h, p.Window, 0);
  const TColor32 rgb = p.Color & 0x00FFFFFFu;
  for (uint32_t& x : v)
    if (x > 255) x = ((std::min(x, 65280u) / 256) << 24) | rgb;
  for (int64_t k = 0; k < count; ++k) pixels[k] = MergeColor32(pixels[k], v[size_t(k)], 255);
}

// Eight lanes as plain arrays, for the compiler to vectorise as the target allows.
struct TPortableLanes {
  struct V {
    uint32_t v[8];
  };
  struct TDiv {
    uint32_t M; // 32 × 32 → 64-bit products, which vectorise
    int S;
    TDiv(uint32_t m, int s) : M(m), S(s) {}
  };
  static V Zero() { return V{}; }
  static V Set1(uint32_t x) {
    V r;
    std::fill(r.v, r.v + 8, x);
    return r;
  }
  static V Load(const uint32_t* p) {
    V r;
    std::memcpy(r.v, p, sizeof(r.v));
    return r;
  }
  static void Store(uint32_t* p, const V& v) { std::memcpy(p, v.v, sizeof(v.v)); }
  static void Put(uint32_t* p, const V& v) { Store(p, v); }
  static void Put(uint16_t* p, const V& v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint16_t>(v.v[i]);
  }
  static V Take(const uint32_t* p) { return Load(p); }
  static V Take(const uint16_t* p) {
    V r;
    for (int i = 0; i < 8; ++i) r.v[i] = p[i];
    return r;
  }
  static void StoreN(uint32_t* p, const V& v, int k) {
    if (k == 8)
      Store(p, v);
    else
      std::copy(v.v, v.v + k, p);
  }
  static void Prefetch(const void* p) { __builtin_prefetch(p); }
  static V Add(V a, const V& b) {
    for (int i = 0; i < 8; ++i) a.v[i] += b.v[i];
    return a;
  }
  static V Sub(V a, const V& b) {
    for (int i = 0; i < 8; ++i) a.v[i] -= b.v[i];
    return a;
  }
  static V And(V a, const V& b) {
    for (int i = 0; i < 8; ++i) a.v[i] &= b.v[i];
    return a;
  }
  static V Div(V x, const TDiv& d) {
    for (int i = 0; i < 8; ++i)
      x.v[i] = static_cast<uint32_t>((uint64_t{x.v[i]} * d.M) >> 32) >> (d.S - 32);
    return x;
  }
  static V InRange(const V& t, const V& lo, const V& hi) {
    V r;
    for (int i = 0; i < 8; ++i) {
      const auto ti = static_cast<int32_t>(t.v[i]);
      r.v[i] = static_cast<int32_t>(lo.v[i]) <= ti && ti < static_cast<int32_t>(hi.v[i]) ? ~0u : 0u;
    }
    return r;
  }
  static void Transpose(V (&v)[8]) {
    for (int i = 0; i < 8; ++i)
      for (int j = i + 1; j < 8; ++j) std::swap(v[i].v[j], v[j].v[i]);
  }
  static void MapAlpha(const uint32_t* __restrict px, uint32_t* __restrict dst, int64_t k,
                       const uint32_t* table) {
    for (int64_t i = 0; i < k; ++i) dst[i] = table[px[i] >> 24];
  }
  static void Merge(TColor32* px, const V& v, int k, TColor32 rgb) {
    for (int i = 0; i < k; ++i) px[i] = Merged(px[i], v.v[i], rgb);
  }
};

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
// pages every time; arrays above kKeep bytes are given back after the run. They are plain
// bytes, used as 32- or 16-bit values.
class TScratch {
public:
  uint32_t* Get(size_t count) {
    if (count > m_Size) {
      m_Data.reset(new unsigned char[count * sizeof(uint32_t)]);
      m_Size = count;
    }
    return reinterpret_cast<uint32_t*>(m_Data.get());
  }
  void Trim() {
    if (m_Size * sizeof(uint32_t) > kKeep) {
      m_Data.reset();
      m_Size = 0;
    }
  }

private:
  static constexpr size_t kKeep = size_t(64) << 20;
  std::unique_ptr<unsigned char[]> m_Data;
  size_t m_Size = 0;
};

constexpr int kScratches = 3;

TScratch& Scratch(int i) {
  thread_local TScratch scratch[kScratches];
  return scratch[i];
}

struct TTrimScratch {
  ~TTrimScratch() {
    for (int i = 0; i < kScratches; ++i) Scratch(i).Trim();
  }
};

struct TWindow {
  int64_t n = 0, b = 0, c = 0;
  TDivider div;
};

// Whether the stream can do window n over w × h values bounded by maxValue exactly: running
// sums of n values stay below 2^32. A window longer than a row or a column goes the
// reference way, so that the lanes' reach (4 · (n − 1) on either side together) stays within
// a few times their length.
bool StreamWindow(int64_t w, int64_t h, int64_t n, uint32_t maxValue, TWindow& win) {
  const uint64_t total = uint64_t(maxValue) * uint64_t(n);
  if (n > w || n > h || total > 0xFFFFFFFFu || !MakeDivider(uint64_t(n), total, win.div))
    return false;
  if (std::max(w, h) + 4 * (n - 1) > (int64_t(1) << 30)) return false; // steps as int32
  win.n = n;
  win.b = n / 2;
  win.c = n % 2 ? win.b : std::max<int64_t>(1, win.b - 1);
  return true;
}

// The stream job of window `win` over w × h values: the arrays and the kind of values it
// works on, then its work arrays.
TStreamJob Job(int64_t w, int64_t h, const TWindow& win, uint32_t maxValue, uint32_t* data,
               const uint32_t* table = nullptr, int64_t shift = 0, TColor32 rgb = 0) {
  TStreamJob job;
  job.W = w;
  job.H = h;
  job.N = win.n;
  job.B = win.b;
  job.C = win.c;
  job.M = win.div.M;
  job.S = win.div.S;
  job.Narrow = maxValue <= 0xFFFF;
  job.Data = data;
  job.Table = table;
  job.Shift = shift;
  job.Rgb = rgb;
  const TStreamSizes sizes = StreamSizes(job);
  job.Mid = Scratch(0).Get(size_t(sizes.Mid));
  job.Block = Scratch(1).Get(size_t(sizes.Block));
  job.Rings = Scratch(2).Get(size_t(sizes.Rings));
  return job;
}

template <TStreamBlur Blur>
void BlurWith(uint32_t* v, int32_t w, int32_t h, int64_t n, uint32_t maxValue) {
  if (n < 2) return;
  if (n == 2) n = 3;
  const int64_t count = int64_t(w) * h;
  if (count < n) return;
  TWindow win;
  if (!StreamWindow(w, h, n, maxValue, win)) {
    BlurReference(v, w, h, n, maxValue);
    return;
  }
  TTrimScratch trim;
  Blur(Job(w, h, win, maxValue, v));
}

template <TStreamBlur Blur, TMergeShadow Merge>
void ShadowWith(uint32_t* pixels, int32_t w, int32_t h, const TShadowParams& p) {
  const int64_t count = int64_t(w) * h;
  if (count <= 0) return;
  uint32_t table[256];
  uint32_t maxValue = 0;
  for (int a = 0; a < 256; ++a) {
    table[a] = ShadowValue(static_cast<uint8_t>(a), p.Intensity);
    maxValue = std::max(maxValue, table[a]);
  }
  // A shift past the whole sequence leaves the values where they are.
  const int64_t s = (p.Shift < 0 ? -p.Shift : p.Shift) > count ? 0 : p.Shift;
  const TColor32 rgb = p.Color & 0x00FFFFFFu;
  TTrimScratch trim;
  const int64_t n = p.Window == 2 ? 3 : p.Window;
  TWindow win;
  if (n >= 2 && count >= n && StreamWindow(w, h, n, maxValue, win)) {
    Blur(Job(w, h, win, maxValue, pixels, table, s, rgb));
    return;
  }
  // No blur, or one the stream cannot do: the moved values in full, then the rest. Value k
  // comes from pixel k − s, and is 0 where that lies outside the bitmap.
  uint32_t* v = Scratch(0).Get(size_t(count));
  const int64_t lo = std::clamp<int64_t>(s, 0, count);
  const int64_t hi = std::clamp<int64_t>(count + s, lo, count);
  std::fill(v, v + lo, 0u);
  for (int64_t k = lo; k < hi; ++k) v[k] = table[pixels[k - s] >> 24];
  std::fill(v + hi, v + count, 0u);
  BlurReference(v, w, h, p.Window, maxValue);
  Merge(pixels, v, count, rgb);
}

} // namespace

TStreamSizes StreamSizes(const TStreamJob& job) {
  const int64_t w = job.W, n = job.N, reach = 4 * (n - 1), stride = MidStride(w);
  const int64_t pad = 8 * kColumnGroups + 16;
  // The bands' three parts (the rows beyond the bottom and the top, up to reach + 14 of them
  // together, and one band), or the whole picture.
  const int64_t mid = StreamBanded(job) ? kMidFront + (reach + 16 + kBandRows) * stride + 3 * pad
                                        : kMidFront + stride * job.H + pad;
  // Rings: every column block's, then the rows'.
  return {mid, 8 * w + reach + 16, 32 * n * (kColumnGroups * ColumnBlocks(w) + 1)};
}

void StreamBlurPortable(const TStreamJob& job) {
  TStream<TPortableLanes>::Blur(job);
}

void MergeShadowPortable(TColor32* pixels, const uint32_t* values, int64_t count, TColor32 rgb) {
  TStream<TPortableLanes>::MergeAll(pixels, values, count, rgb);
}

const TKernelSet<TShadowKernels>& ShadowKernels() {
  static const TShadowKernels reference{BlurReference, ShadowReference};
  static const TShadowKernels portable{BlurWith<StreamBlurPortable>,
                                       ShadowWith<StreamBlurPortable, MergeShadowPortable>};
#if defined(KARTOLINO_HAVE_AVX2)
  static const TShadowKernels avx2{BlurWith<StreamBlurAvx2>,
                                   ShadowWith<StreamBlurAvx2, MergeShadowAvx2>};
#endif
  static const TKernelSet<TShadowKernels> set(reference, &portable, KARTOLINO_IF_AVX2(&avx2),
                                              isAvx2);
  return set;
}

} // namespace dtp::shadow
