// The shadow's streamed blur (see shadow_stream.h), written once for a lane type: a file
// that includes this compiles its own copy for its instruction set (shadow_fast.cpp
// portably, shadow_avx2.cpp for AVX2). Not a header for anything else.
//
// The lane type `Ops` gives:
//   V                          eight 32-bit lanes
//   TDiv(m, s)                 what Div needs
//   Zero(), Set1(x), Load(p), Store(p, v), StoreN(p, v, k) (the first k lanes), Prefetch(p)
//   Put(p, v), Take(p)         Store and Load for 32- or 16-bit values (that fit)
//   Add, Sub, And, Div(v, div) = (v · m) >> s per lane
//   InRange(t, lo, hi)         all ones where lo <= t < hi, as signed numbers
//   Transpose(v[8])            v[i] lane j becomes v[j] lane i
//   MapAlpha(px, dst, k, table)  dst[i] = table[px[i] >> 24]
//   Merge(px, v, k, rgb)       the first k pixels merged over the shadow pixels of v
#pragma once

#include <algorithm>
#include <cstring>

#include "engine/graphics/effects/shadow_stream.h"
#include "platform/raster/blend.h"

namespace dtp::shadow {
namespace {

// The shadow pixel of value x over which the shape's pixel f is merged, and the merge.
inline TColor32 Merged(TColor32 f, uint32_t x, TColor32 rgb) {
  const uint32_t alpha = f >> 24;
  if (alpha == 255) return f;
  const TColor32 back = x > 255 ? ((std::min(x, 65280u) >> 8) << 24) | rgb : x;
  return alpha == 0 ? back : MergeColor32(f, back, 255);
}

// How many steps ahead the columns' rows are asked for: down the columns every step reads
// and writes a different row, which the processor does not foresee.
constexpr int64_t kAhead = 16;

template <class Ops> struct TStream {
  using V = typename Ops::V;
  using TDiv = typename Ops::TDiv;

  // The steps at which each lane's input (k = 0) and each pass's output (k = 1 … 4) lie
  // inside the sequence; needed only when some lane reaches outside it (Edge).
  template <int G> struct TMasks {
    int32_t Lo[5][8 * G], Hi[5][8 * G];
    bool Edge = false;

    // Lane j's step t reads position base[j] + t; pass k's output at step t is position
    // base[j] + t − reach[k]. Lanes from `valid` on are never looked at.
    void Set(const int64_t* base, int valid, const int64_t* reach, int64_t steps, int64_t count) {
      Edge = false;
      for (int k = 0; k < 5; ++k)
        for (int j = 0; j < 8 * G; ++j) {
          int64_t lo = 0, hi = steps;
          if (j < valid) {
            lo = std::clamp<int64_t>(reach[k] - base[j], 0, steps);
            hi = std::clamp<int64_t>(count + reach[k] - base[j], 0, steps);
            Edge |= lo > 0 || hi < steps;
          }
          Lo[k][j] = static_cast<int32_t>(lo);
          Hi[k][j] = static_cast<int32_t>(hi);
        }
    }
    V Mask(int k, int g, int64_t t) const {
      return Ops::InRange(Ops::Set1(static_cast<uint32_t>(t)),
                          Ops::Load(reinterpret_cast<const uint32_t*>(Lo[k] + 8 * g)),
                          Ops::Load(reinterpret_cast<const uint32_t*>(Hi[k] + 8 * g)));
    }
  };

  // The four passes over `steps` steps of G groups of eight lanes. in.Begin(t) then in.Get(g)
  // give step t's inputs; sink(i, v) receives the finished values of every lane's position i
  // (step i + 4 · (n − 1)).
  template <int G, bool Edge, class In, class Sink>
  static void Run(int64_t steps, int64_t n, const TDiv div, uint32_t* __restrict rings,
                  const TMasks<G>& masks, In& in, Sink& sink) {
    // Slot k of the rings holds the four passes' inputs of the step k (mod n) before.
    std::fill(rings, rings + n * 32 * G, 0u);
    V sum[4][G];
    for (auto& pass : sum)
      for (V& s : pass) s = Ops::Zero();
    const int64_t delay = 4 * (n - 1);
    int64_t slot = 0;
    for (int64_t t = 0; t < steps; ++t) {
      uint32_t* __restrict ring = rings + slot * 32 * G;
      V out[G];
      in.Begin(t);
      for (int g = 0; g < G; ++g) {
        V u = in.Get(g);
        if constexpr (Edge) u = Ops::And(u, masks.Mask(0, g, t));
        for (int p = 0; p < 4; ++p) {
          uint32_t* __restrict r = ring + 8 * (p * G + g);
          const V old = Ops::Load(r);
          Ops::Store(r, u);
          sum[p][g] = Ops::Sub(Ops::Add(sum[p][g], u), old);
          u = Ops::Div(sum[p][g], div);
          if constexpr (Edge) u = Ops::And(u, masks.Mask(p + 1, g, t));
        }
        out[g] = u;
      }
      if (++slot == n) slot = 0;
      if (t >= delay) sink(t - delay, out);
    }
  }

  template <int G, class In, class Sink>
  static void RunLanes(int64_t steps, int64_t n, const TDiv& div, uint32_t* rings,
                       const TMasks<G>& masks, In& in, Sink& sink) {
    if (masks.Edge)
      Run<G, true>(steps, n, div, rings, masks, in, sink);
    else
      Run<G, false>(steps, n, div, rings, masks, in, sink);
  }

  // dst[i] = value at position k0 + i of the sequence before the blur, 0 outside it.
  static void Fill(const TStreamJob& job, int64_t k0, int64_t len, uint32_t* dst) {
    const int64_t count = job.W * job.H, s = job.Table ? job.Shift : 0;
    // Position k holds pixel k − s's value while both lie inside the bitmap.
    const int64_t a = std::clamp<int64_t>(std::max<int64_t>(0, s) - k0, 0, len);
    const int64_t b = std::clamp<int64_t>(std::min(count, count + s) - k0, a, len);
    std::fill(dst, dst + a, 0u);
    if (b > a && job.Table)
      Ops::MapAlpha(job.Data + (k0 + a - s), dst + a, b - a, job.Table);
    else if (b > a)
      std::memcpy(dst + a, job.Data + (k0 + a), size_t(b - a) * sizeof(uint32_t));
    std::fill(dst + b, dst + len, 0u);
  }

  // Along the rows, eight at a time: rows y0 … y0 + 7 with what their lanes reach on either
  // side are one stretch of the sequence, read into Block and turned so that a step holds
  // one position of every row; eight finished steps are turned back into eight rows of mid.
  struct TRowsIn {
    const uint32_t* Block;
    int64_t W;
    V Turned[8];
    int64_t T = 0;
    void Begin(int64_t t) {
      T = t % 8;
      if (T != 0) return;
      for (int j = 0; j < 8; ++j) Turned[j] = Ops::Load(Block + j * W + t);
      Ops::Transpose(Turned);
    }
    V Get(int /*g*/) const { return Turned[T]; }
  };

  template <class T> static void BlurRows(const TStreamJob& job, T* mid, int64_t stride) {
    const int64_t w = job.W, h = job.H, n = job.N, b = job.B, c = job.C, count = w * h;
    const int64_t reach = 4 * (n - 1), behind = reach - 2 * b - 2 * c;
    const int64_t order[5] = {0, b, b + c, 2 * b + c, 2 * b + 2 * c};
    const int64_t steps = w + reach, len = StreamSizes(w, h, n).Block;
    const TDiv div(job.M, job.S);
    TMasks<1> masks;
    for (int64_t y0 = 0; y0 < h; y0 += 8) {
      const int valid = static_cast<int>(std::min<int64_t>(8, h - y0));
      Fill(job, y0 * w - behind, len, job.Block);
      int64_t base[8];
      for (int j = 0; j < 8; ++j) base[j] = (y0 + j) * w - behind;
      masks.Set(base, valid, order, steps, count);
      TRowsIn in{job.Block, w, {}};
      V done[8];
      T* rows = mid + y0 * stride;
      const auto sink = [&](int64_t x, const V* v) {
        done[x % 8] = v[0];
        if (x % 8 != 7 && x != w - 1) return;
        Ops::Transpose(done);
        // Whole groups of eight: what lies past the row end goes into its padding.
        for (int j = 0; j < valid; ++j) Ops::Put(rows + j * stride + (x - x % 8), done[j]);
      };
      RunLanes<1>(steps, n, div, job.Rings, masks, in, sink);
    }
  }

  // Down the columns, 8 · G at a time: step t reads position (x0 + j) · H + t − behind of
  // every lane j, which is one row of mid (t − behind mod H) from column x0 + (t − behind
  // div H) on; each finished row goes into the merge or back into the values.
  template <int G, class T>
  static void BlurColumns(const TStreamJob& job, const T* mid, int64_t stride) {
    const int64_t w = job.W, h = job.H, n = job.N, b = job.B, c = job.C, count = w * h;
    const int64_t reach = 4 * (n - 1), behind = reach - 2 * b - 2 * c;
    const int64_t order[5] = {0, c, c + b, 2 * c + b, 2 * c + 2 * b};
    const int64_t steps = h + reach;
    const TDiv div(job.M, job.S);
    TMasks<G> masks;
    // Row and column offset of a step's read.
    struct TPlace {
      int64_t Row, Shift;
      void Next(int64_t h) {
        if (++Row == h) {
          Row = 0;
          ++Shift;
        }
      }
    };
    const int64_t first = (-behind % h + h) % h;
    const TPlace start{first, (-behind - first) / h};
    for (int64_t x0 = 0; x0 < w; x0 += 8 * G) {
      const int valid = static_cast<int>(std::min<int64_t>(8 * G, w - x0));
      int64_t base[8 * G];
      for (int j = 0; j < 8 * G; ++j) base[j] = (x0 + j) * h - behind;
      masks.Set(base, valid, order, steps, count);
      struct TIn {
        const T* Mid;
        int64_t H, Stride, X0;
        TPlace Now, Ahead;
        const T* Row = nullptr;
        void Begin(int64_t) {
          Row = Mid + Now.Row * Stride + X0 + Now.Shift;
          Now.Next(H);
          const T* soon = Mid + Ahead.Row * Stride + X0 + Ahead.Shift;
          for (int g = 0; g < G; g += 64 / int(8 * sizeof(T))) Ops::Prefetch(soon + 8 * g);
          Ahead.Next(H);
        }
        V Get(int g) const { return Ops::Take(Row + 8 * g); }
      } in{mid, h, stride, x0, start, start};
      for (int64_t i = 0; i < kAhead; ++i) in.Ahead.Next(h);
      uint32_t* out = job.Data + x0;
      const int groups = (valid + 7) / 8;
      if (job.Table) {
        const TColor32 rgb = job.Rgb;
        const auto sink = [&](int64_t y, const V* v) {
          if (y + kAhead < h)
            for (int g = 0; g < groups; g += 2) Ops::Prefetch(out + (y + kAhead) * w + 8 * g);
          for (int g = 0; g < groups; ++g)
            Ops::Merge(out + y * w + 8 * g, v[g], std::min(8, valid - 8 * g), rgb);
        };
        RunLanes<G>(steps, n, div, job.Rings, masks, in, sink);
      } else {
        const auto sink = [&](int64_t y, const V* v) {
          for (int g = 0; g < groups; ++g)
            Ops::StoreN(out + y * w + 8 * g, v[g], std::min(8, valid - 8 * g));
        };
        RunLanes<G>(steps, n, div, job.Rings, masks, in, sink);
      }
    }
  }

  // The picture between the directions, row by row with rows padded to whole groups of
  // eight, and room before and after for the reads that reach past its ends.
  template <class T> static void BlurVia(const TStreamJob& job) {
    const int64_t stride = MidStride(job.W);
    const TStreamSizes sizes = StreamSizes(job.W, job.H, job.N);
    T* const start = reinterpret_cast<T*>(job.Mid);
    T* const mid = start + kMidFront;
    std::fill(start, mid, T(0));
    std::fill(mid + stride * job.H, start + sizes.Mid, T(0));
    BlurRows(job, mid, stride);
    BlurColumns<kColumnGroups>(job, static_cast<const T*>(mid), stride);
  }

  static void Blur(const TStreamJob& job) {
    if (job.Narrow)
      BlurVia<uint16_t>(job);
    else
      BlurVia<uint32_t>(job);
  }

  static void MergeAll(TColor32* pixels, const uint32_t* values, int64_t count, TColor32 rgb) {
    int64_t k = 0;
    for (; k + 8 <= count; k += 8) Ops::Merge(pixels + k, Ops::Load(values + k), 8, rgb);
    for (; k < count; ++k) pixels[k] = Merged(pixels[k], values[k], rgb);
  }
};

} // namespace
} // namespace dtp::shadow
