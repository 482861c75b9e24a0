// The shadow's streamed blur (see shadow_stream.h), written once for a lane type: a file
// that includes this compiles its own copy for its instruction set (shadow_kernels.cpp
// portably, shadow_kernels_avx2.cpp for AVX2). Not a header for anything else.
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
#include <vector>

#include "engine/kinds/effects/shadow_stream.h"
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

  // The running state of G groups of eight lanes: the four passes' sums, and rings whose
  // slot k holds the passes' inputs of the step k (mod n) before.
  template <int G> struct TLanes {
    V Sum[4][G];
    uint32_t* Rings = nullptr; // n · 32 · G values

    void Reset(int64_t n, uint32_t* rings) {
      Rings = rings;
      std::fill(rings, rings + n * 32 * G, 0u);
      for (auto& pass : Sum)
        for (V& v : pass) v = Ops::Zero();
    }
  };

  // Steps t0 … t1 − 1 of the four passes over G groups of eight lanes. in.Begin(t) then
  // in.Get(g) give step t's inputs; sink(i, v) receives the finished values of every lane's
  // position i (step i + 4 · (n − 1)).
  template <int G, bool Edge, class In, class Sink>
  static void Steps(TLanes<G>& lanes, int64_t t0, int64_t t1, int64_t n, const TDiv div,
                    const TMasks<G>& masks, In& in, Sink& sink) {
    V sum[4][G];
    std::copy(&lanes.Sum[0][0], &lanes.Sum[0][0] + 4 * G, &sum[0][0]);
    const int64_t delay = 4 * (n - 1);
    int64_t slot = t0 % n;
    for (int64_t t = t0; t < t1; ++t) {
      uint32_t* __restrict ring = lanes.Rings + slot * 32 * G;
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
    std::copy(&sum[0][0], &sum[0][0] + 4 * G, &lanes.Sum[0][0]);
  }

  template <int G, class In, class Sink>
  static void RunSteps(TLanes<G>& lanes, int64_t t0, int64_t t1, int64_t n, const TDiv& div,
                       const TMasks<G>& masks, In& in, Sink& sink) {
    if (masks.Edge)
      Steps<G, true>(lanes, t0, t1, n, div, masks, in, sink);
    else
      Steps<G, false>(lanes, t0, t1, n, div, masks, in, sink);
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

  // Rows y0 … y1 − 1 (y0 a multiple of 8) along the rows; row y goes to
  // dst + (y − y0) · stride, whole groups of eight (what lies past the row end into its
  // padding).
  template <class T>
  static void BlurRows(const TStreamJob& job, int64_t y0, int64_t y1, T* dst, int64_t stride) {
    const int64_t w = job.W, h = job.H, n = job.N, b = job.B, c = job.C, count = w * h;
    const int64_t reach = 4 * (n - 1), behind = reach - 2 * b - 2 * c;
    const int64_t order[5] = {0, b, b + c, 2 * b + c, 2 * b + 2 * c};
    const int64_t steps = w + reach, len = StreamSizes(job).Block;
    const TDiv div(job.M, job.S);
    TMasks<1> masks;
    TLanes<1> lanes;
    for (int64_t y = y0; y < y1; y += 8) {
      const int valid = static_cast<int>(std::min<int64_t>(8, y1 - y));
      Fill(job, y * w - behind, len, job.Block);
      int64_t base[8];
      for (int j = 0; j < 8; ++j) base[j] = (y + j) * w - behind;
      masks.Set(base, valid, order, steps, count);
      TRowsIn in{job.Block, w, {}};
      V done[8];
      T* rows = dst + (y - y0) * stride;
      const auto sink = [&](int64_t x, const V* v) {
        done[x % 8] = v[0];
        if (x % 8 != 7 && x != w - 1) return;
        Ops::Transpose(done);
        for (int j = 0; j < valid; ++j) Ops::Put(rows + j * stride + (x - x % 8), done[j]);
      };
      // The rows' rings come after the column blocks', which the bands keep meanwhile.
      lanes.Reset(n, job.Rings + ColumnBlocks(w) * n * 32 * kColumnGroups);
      RunSteps(lanes, 0, steps, n, div, masks, in, sink);
    }
  }

  // Where step t of the columns reads: position (x0 + j) · H + y of lane j, y = t − behind,
  // lies in row y mod H, column x0 + j + (y div H). A cursor gives that row, moved by the
  // column offset, for y, y + 1, …

  // The whole picture between the directions in mid.
  template <class T> struct TWholeRows {
    using TValue = T;
    const T* Mid;
    int64_t Stride, H;
    static constexpr bool kPrefetch = true;
    struct TCursor {
      const TWholeRows* Rows;
      int64_t Row, Shift;
      const T* At() const { return Rows->Mid + Row * Rows->Stride + Shift; }
      void Next() {
        if (++Row == Rows->H) {
          Row = 0;
          ++Shift;
        }
      }
    };
    TCursor Start(int64_t y) const {
      const int64_t row = (y % H + H) % H;
      return {this, row, (y - row) / H};
    }
  };

  // A band of rows between the directions, with the rows above the top (the ends of the
  // columns before) and below the bottom (the starts of the columns after) apart.
  template <class T> struct TBandRows {
    using TValue = T;
    const T* Before; // rows First … H − 1, read one column to the left
    const T* Band;   // rows Y …
    const T* After;  // rows 0 …, read one column to the right
    int64_t Stride, H, First, Y;
    static constexpr bool kPrefetch = false;
    struct TCursor {
      const TBandRows* Rows;
      int64_t Y;
      const T* At() const {
        const TBandRows& r = *Rows;
        if (Y < 0) return r.Before + (Y + r.H - r.First) * r.Stride - 1;
        if (Y >= r.H) return r.After + (Y - r.H) * r.Stride + 1;
        return r.Band + (Y - r.Y) * r.Stride;
      }
      void Next() { ++Y; }
    };
    TCursor Start(int64_t y) const { return {this, y}; }
  };

  // Down the columns x0 … x0 + 8 · G − 1, steps t0 … t1 − 1; each finished row goes into the
  // merge or back into the values.
  template <int G, class Rows>
  static void BlurColumns(const TStreamJob& job, TLanes<G>& lanes, const TMasks<G>& masks,
                          int64_t x0, int64_t t0, int64_t t1, const Rows& rows) {
    using T = typename Rows::TValue;
    const int64_t w = job.W, h = job.H, n = job.N;
    const int64_t behind = 4 * (n - 1) - 2 * job.B - 2 * job.C;
    const TDiv div(job.M, job.S);
    struct TIn {
      typename Rows::TCursor Now, Ahead;
      int64_t X0;
      const T* Row = nullptr;
      void Begin(int64_t) {
        Row = Now.At() + X0;
        Now.Next();
        if constexpr (Rows::kPrefetch) {
          const T* soon = Ahead.At() + X0;
          for (int g = 0; g < G; g += 64 / int(8 * sizeof(T))) Ops::Prefetch(soon + 8 * g);
          Ahead.Next();
        }
      }
      V Get(int g) const { return Ops::Take(Row + 8 * g); }
    } in{rows.Start(t0 - behind), rows.Start(t0 - behind + kAhead), x0};
    const int valid = static_cast<int>(std::min<int64_t>(8 * G, w - x0));
    const int groups = (valid + 7) / 8;
    uint32_t* out = job.Data + x0;
    if (job.Table) {
      const TColor32 rgb = job.Rgb;
      const auto sink = [&](int64_t y, const V* v) {
        if (y + kAhead < h)
          for (int g = 0; g < groups; g += 2) Ops::Prefetch(out + (y + kAhead) * w + 8 * g);
        for (int g = 0; g < groups; ++g)
          Ops::Merge(out + y * w + 8 * g, v[g], std::min(8, valid - 8 * g), rgb);
      };
      RunSteps(lanes, t0, t1, n, div, masks, in, sink);
    } else {
      const auto sink = [&](int64_t y, const V* v) {
        for (int g = 0; g < groups; ++g)
          Ops::StoreN(out + y * w + 8 * g, v[g], std::min(8, valid - 8 * g));
      };
      RunSteps(lanes, t0, t1, n, div, masks, in, sink);
    }
  }

  // The masks of the columns x0 … x0 + 8 · G − 1.
  template <int G> static void ColumnMasks(const TStreamJob& job, int64_t x0, TMasks<G>& masks) {
    const int64_t h = job.H, n = job.N, b = job.B, c = job.C;
    const int64_t reach = 4 * (n - 1), behind = reach - 2 * b - 2 * c;
    const int64_t order[5] = {0, c, c + b, 2 * c + b, 2 * c + 2 * b};
    int64_t base[8 * G];
    for (int j = 0; j < 8 * G; ++j) base[j] = (x0 + j) * h - behind;
    const int valid = static_cast<int>(std::min<int64_t>(8 * G, job.W - x0));
    masks.Set(base, valid, order, h + reach, job.W * h);
  }

  // Every row along the rows into mid, then every column block down the columns.
  template <class T> static void BlurWhole(const TStreamJob& job) {
    const int64_t stride = MidStride(job.W), h = job.H, n = job.N;
    const TStreamSizes sizes = StreamSizes(job);
    T* const start = reinterpret_cast<T*>(job.Mid);
    T* const mid = start + kMidFront;
    std::fill(start, mid, T(0));
    std::fill(mid + stride * h, start + sizes.Mid, T(0));
    BlurRows(job, 0, h, mid, stride);
    const TWholeRows<T> rows{mid, stride, h};
    TLanes<kColumnGroups> lanes;
    TMasks<kColumnGroups> masks;
    for (int64_t x0 = 0; x0 < job.W; x0 += 8 * kColumnGroups) {
      lanes.Reset(n, job.Rings);
      ColumnMasks(job, x0, masks);
      BlurColumns(job, lanes, masks, x0, 0, h + 4 * (n - 1), rows);
    }
  }

  // Band by band: a band of rows along the rows, then every column block down those rows,
  // each block resuming where it stopped. Everything a band touches stays in cache, and the
  // merge writes rows shortly after the band read them. The rows above the top and below
  // the bottom that the columns read first and last are made before the first band.
  template <class T> static void BlurBands(const TStreamJob& job) {
    const int64_t w = job.W, h = job.H, n = job.N, stride = MidStride(w);
    const int64_t reach = 4 * (n - 1), ahead = 2 * job.B + 2 * job.C, behind = reach - ahead;
    const int64_t first = (h - behind) / 8 * 8, after = std::min(h, (ahead + 7) / 8 * 8);
    const int64_t pad = 8 * kColumnGroups + 16;
    T* const start = reinterpret_cast<T*>(job.Mid);
    T* const before = start + kMidFront;
    T* const afterRows = before + (h - first) * stride + pad;
    T* const band = afterRows + after * stride + pad;
    // The rows are written whole; the padding after each part is read beyond them.
    std::fill(start, before, T(0));
    std::fill(before + (h - first) * stride, afterRows, T(0));
    std::fill(afterRows + after * stride, band, T(0));
    std::fill(band + kBandRows * stride, band + kBandRows * stride + pad, T(0));
    BlurRows(job, first, h, before, stride);
    BlurRows(job, 0, after, afterRows, stride);
    TBandRows<T> rows{before, band, afterRows, stride, h, first, 0};
    const int64_t blocks = ColumnBlocks(w);
    std::vector<TLanes<kColumnGroups>> lanes(static_cast<size_t>(blocks));
    std::vector<TMasks<kColumnGroups>> masks(static_cast<size_t>(blocks));
    for (int64_t k = 0; k < blocks; ++k) {
      lanes[size_t(k)].Reset(n, job.Rings + k * n * 32 * kColumnGroups);
      ColumnMasks(job, k * 8 * kColumnGroups, masks[size_t(k)]);
    }
    const auto columns = [&](int64_t t0, int64_t t1) {
      for (int64_t k = 0; k < blocks; ++k)
        BlurColumns(job, lanes[size_t(k)], masks[size_t(k)], k * 8 * kColumnGroups, t0, t1, rows);
    };
    columns(0, behind);
    for (int64_t y = 0; y < h; y += kBandRows) {
      const int64_t y1 = std::min(h, y + kBandRows);
      BlurRows(job, y, y1, band, stride);
      rows.Y = y;
      columns(y + behind, y1 + behind);
    }
    columns(h + behind, h + reach);
  }

  // The picture between the directions is kept row by row, rows padded to whole groups of
  // eight, with room before and after for the reads that reach past its ends; in 16-bit
  // values when they fit.
  template <class T> static void BlurAs(const TStreamJob& job) {
    if (StreamBanded(job))
      BlurBands<T>(job);
    else
      BlurWhole<T>(job);
  }

  static void Blur(const TStreamJob& job) {
    if (job.Narrow)
      BlurAs<uint16_t>(job);
    else
      BlurAs<uint32_t>(job);
  }

  static void MergeAll(TColor32* pixels, const uint32_t* values, int64_t count, TColor32 rgb) {
    int64_t k = 0;
    for (; k + 8 <= count; k += 8) Ops::Merge(pixels + k, Ops::Load(values + k), 8, rgb);
    for (; k < count; ++k) pixels[k] = Merged(pixels[k], values[k], rgb);
  }
};

} // namespace
} // namespace dtp::shadow
