// The shadow's fast kernels: the same numbers as the reference, computed in strips that stay
// in cache, every pass working on a whole strip row at once (see shadow_kernels.h).
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "engine/graphics/effects/shadow_kernels.h"

#include "engine/graphics/effects/shadow_strips_impl.h"
#include "platform/core/cpu.h"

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
  thread_local TScratch scratch[5];
  return scratch[i];
}

struct TTrimScratch {
  ~TTrimScratch() {
    for (int i = 0; i < 5; ++i) Scratch(i).Trim();
  }
};

struct TWindow {
  int64_t n = 0, b = 0, c = 0;
  TDivider div;
};

// Whether the strip blur can do window n over w × h values bounded by maxValue exactly:
// running sums of n values stay below 2^32, and a window never spans more than one
// neighbouring lane. The rest goes the reference way.
bool StripWindow(int64_t w, int64_t h, int64_t n, uint32_t maxValue, TWindow& win) {
  const uint64_t total = uint64_t(maxValue) * uint64_t(n);
  if (n > w || n > h || total > 0xFFFFFFFFu || !MakeDivider(uint64_t(n), total, win.div))
    return false;
  win.n = n;
  win.b = n / 2;
  win.c = n % 2 ? win.b : std::max<int64_t>(1, win.b - 1);
  return true;
}

// The strip job of window `win` over w × h values, with its work arrays.
TStripJob Job(int64_t w, int64_t h, const TWindow& win) {
  TStripJob job;
  job.W = w;
  job.H = h;
  job.N = win.n;
  job.B = win.b;
  job.C = win.c;
  job.M = win.div.M;
  job.S = win.div.S;
  const size_t strip = size_t(std::max(w, h) * kStripLanes);
  job.Mid = Scratch(0).Get(size_t(w * h));
  job.A = Scratch(1).Get(strip);
  job.T = Scratch(2).Get(strip);
  job.Sum = Scratch(3).Get(size_t(kStripLanes));
  return job;
}

template <TStripBlur Blur>
void BlurWith(uint32_t* v, int32_t w, int32_t h, int64_t n, uint32_t maxValue) {
  if (n < 2) return;
  if (n == 2) n = 3;
  const int64_t count = int64_t(w) * h;
  if (count < n) return;
  TWindow win;
  if (!StripWindow(w, h, n, maxValue, win)) {
    ReferenceShadowKernels().Blur(v, w, h, n, maxValue);
    return;
  }
  TTrimScratch trim;
  TStripJob job = Job(w, h, win);
  // The values are read only along the rows, before anything is written back.
  job.Load = [&](int64_t y0, int64_t y1, uint32_t* block) {
    std::memcpy(block, v + y0 * w, size_t((y1 - y0) * w) * 4);
  };
  job.Out = v;
  Blur(job);
}

template <TStripBlur Blur, TMergeShadow Merge>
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
  // Rows y0 … y1 − 1 of the moved values: value k comes from pixel k − s, and is 0 where
  // that lies outside the bitmap.
  const auto load = [&](int64_t y0, int64_t y1, uint32_t* block) {
    const int64_t first = y0 * w, len = (y1 - y0) * w;
    const int64_t lo = std::clamp<int64_t>(s - first, 0, len);
    const int64_t hi = std::clamp<int64_t>(count + s - first, lo, len);
    const uint32_t* __restrict from = pixels + (first + lo - s);
    std::fill(block, block + lo, 0u);
    for (int64_t k = 0; k < hi - lo; ++k) block[lo + k] = table[from[k] >> 24];
    std::fill(block + hi, block + len, 0u);
  };
  TTrimScratch trim;
  const int64_t n = p.Window == 2 ? 3 : p.Window;
  TWindow win;
  if (n >= 2 && count >= n && StripWindow(w, h, n, maxValue, win)) {
    TStripJob job = Job(w, h, win);
    job.Load = load;
    job.Out = Scratch(4).Get(size_t(count));
    Blur(job);
    Merge(pixels, job.Out, count, rgb);
    return;
  }
  // No blur, or one the strips cannot do: the moved values in full, then the rest.
  uint32_t* v = Scratch(0).Get(size_t(count));
  load(0, h, v);
  ReferenceShadowKernels().Blur(v, w, h, p.Window, maxValue);
  Merge(pixels, v, count, rgb);
}

} // namespace

void StripBlurPortable(const TStripJob& job) {
  StripBlurIn(job);
}

void MergeShadowPortable(TColor32* pixels, const uint32_t* values, int64_t count, TColor32 rgb) {
  MergeShadowIn(pixels, values, count, rgb);
}

const TShadowKernels& PortableShadowKernels() {
  static const TShadowKernels table{BlurWith<StripBlurPortable>,
                                    ShadowWith<StripBlurPortable, MergeShadowPortable>};
  return table;
}

const TShadowKernels& FastShadowKernels() {
#if defined(KARTOLINO_HAVE_AVX2)
  static const TShadowKernels avx2{BlurWith<StripBlurAvx2>,
                                   ShadowWith<StripBlurAvx2, MergeShadowAvx2>};
  if (CpuFeatures().Avx2) return avx2;
#endif
  return PortableShadowKernels();
}

} // namespace dtp::shadow
