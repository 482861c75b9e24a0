#pragma once
// The shadow's streamed blur, between the fast kernel tables (shadow_kernels.cpp) and the
// files that compile it for an instruction set (shadow_kernels.cpp portably,
// shadow_kernels_avx2.cpp for AVX2).
//
// A box pass is a running sum, so the four passes of one direction can run as one stream:
// each step feeds one value into the first sum, whose quotient feeds the second at once, and
// so on; each pass keeps only its last n inputs. Pass p's output lags its input by its
// forward reach, so after the four the output lags by the sum of the reaches.
//
// Eight lanes run side by side. A lane is one stretch of the sequence (a row of the bitmap
// in the first direction, a column in the second), read together with the neighbouring
// values that the four passes reach into (the end of the stretch before it and the start of
// the one after it), so the lane's own values come out exact while the lanes never need each
// other. Where a reach falls outside the whole sequence, every pass's outputs there are held
// at 0, as the reference's passes see zeros there.
//
// The first direction reads each block of eight rows into a buffer, turns it so that one
// step holds a position of each row, and turns the results back into rows of the picture
// between the directions (Mid). The second needs no turning: a step of eight neighbouring
// columns is eight neighbouring values of one row of Mid, and its results are a piece of one
// row of the bitmap, which goes into the merge (or back into the values).
//
// Usually the two directions take turns band by band (64 rows along the rows, then every
// column block down those rows), so that Mid holds one band and the merge writes rows soon
// after the first direction read them; where that is not possible (see StreamBanded)
// the whole of Mid is made first.

#include <cstdint>

#include "platform/core/color.h"

namespace dtp::shadow {

struct TStreamJob {
  int64_t W = 0, H = 0;
  // Window n and the forward reaches of its two kinds of pass.
  int64_t N = 0, B = 0, C = 0;
  // floor(x / n) = (x · M) >> S for every running sum.
  uint32_t M = 0;
  int S = 0;
  // Whether every value fits 16 bits, so that the picture between the directions can be
  // half as large.
  bool Narrow = false;
  // The bitmap's pixels (Table set: the values are Table[alpha] of the pixels moved by
  // Shift, and the result is merged into the pixels with the shadow colour Rgb) or the plain
  // values to blur in place (Table null).
  uint32_t* Data = nullptr;
  const uint32_t* Table = nullptr;
  int64_t Shift = 0;
  TColor32 Rgb = 0;
  // Work arrays of the sizes StreamSizes gives (in 32-bit values).
  uint32_t* Mid = nullptr;
  uint32_t* Block = nullptr;
  uint32_t* Rings = nullptr;
};

// Down the columns, groups of eight lanes side by side: 64 columns make whole cache lines of
// every row they read and write.
constexpr int kColumnGroups = 8;
// Values before the first row of Mid, for the reads of the first columns that reach back.
constexpr int64_t kMidFront = 8;
// Rows of a band: a band's rows, their merge and the columns' running state stay in the
// second-level cache.
constexpr int64_t kBandRows = 64;

// The distance of Mid's rows: whole groups of eight.
inline int64_t MidStride(int64_t w) {
  return (w + 7) / 8 * 8;
}

// The blocks of 8 · kColumnGroups columns of a picture w wide.
inline int64_t ColumnBlocks(int64_t w) {
  return (w + 8 * kColumnGroups - 1) / (8 * kColumnGroups);
}

// Whether the directions can take turns band by band: the columns reach at most one column
// to either side, and the pixels that a band reads (moved by Shift) lie in rows not yet
// merged by then (the merge stays `ahead` rows behind the band).
inline bool StreamBanded(const TStreamJob& job) {
  const int64_t reach = 4 * (job.N - 1), ahead = 2 * job.B + 2 * job.C;
  const int64_t behind = reach - ahead, s = job.Table ? job.Shift : 0;
  return behind <= job.H && ahead <= job.H && s <= ahead * job.W - behind;
}

struct TStreamSizes {
  int64_t Mid, Block, Rings;
};

// The sizes of a job's work arrays, from its other fields.
TStreamSizes StreamSizes(const TStreamJob& job);

using TStreamBlur = void (*)(const TStreamJob& job);
// Every pixel of `pixels` merged over its shadow pixel (MergeColor32, M = 255) of values[k].
using TMergeShadow = void (*)(TColor32* pixels, const uint32_t* values, int64_t count,
                              TColor32 rgb);

void StreamBlurPortable(const TStreamJob& job);
void MergeShadowPortable(TColor32* pixels, const uint32_t* values, int64_t count, TColor32 rgb);
#if defined(KARTOLINO_HAVE_AVX2)
void StreamBlurAvx2(const TStreamJob& job);
void MergeShadowAvx2(TColor32* pixels, const uint32_t* values, int64_t count, TColor32 rgb);
#endif

} // namespace dtp::shadow
