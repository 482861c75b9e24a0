/*
 * Builds the gamma-shaped weight tables once and reads a source by bilinear interpolation with
 * them in ReadAt, which the portable run kernels call for each position. SamplerKernels puts the
 * kernels into tables. The reference and portable tables hold the same functions and differ only
 * in the StepByStep flag. An AVX2 table is added only when the build defines KARTOLINO_HAVE_AVX2.
 */
#include "engine/sampler/sampler_kernels.h"

#include <array>
#include <cmath>

#include "platform/core/numeric.h"
#include "platform/raster/blend.h"

namespace dtp::sampler {

namespace {

struct TTables {
  std::array<uint8_t, 256> Gamma{};
  std::array<uint32_t, 256> Paired{};
};

const TTables& Tables() {
  // A function-local static, so the tables are built on the first call and every later call shares
  // them.
  static const TTables tables = [] {
    TTables t;
    for (int k = 0; k < 256; ++k)
      t.Gamma[k] = static_cast<uint8_t>(Round(255.0 * std::pow(k / 255.0, 0.7)));
    // f = 0 takes Gamma[255] = 255 and stores 0x00FF00FF, one weight per 16-bit half, so one
    // gathered value can weight two channels at once.
    for (int f = 0; f < 256; ++f) t.Paired[f] = t.Gamma[255 - f] * 0x00010001u;
    return t;
  }();
  return tables;
}

// a over b per channel with a's weight w out of 255, rounded to nearest.
inline TColor32 Mix(TColor32 a, TColor32 b, uint32_t w) {
  // w + v = 255, so each channel's sum stays within 255 · 255 = 65025 before the division.
  const uint32_t v = 255 - w;
  TColor32 result = 0;
  for (int shift = 0; shift <= 24; shift += 8) {
    const uint32_t c = ((a >> shift) & 0xFF) * w + ((b >> shift) & 0xFF) * v;
    result |= Div255Round(c) << shift;
  }
  return result;
}

void ReadRunPortable(const TSampleSource& src, int32_t x0, int32_t y0, const int32_t* dx,
                     const int32_t* dy, int32_t count, TColor32* dst) {
  for (int32_t i = 0; i < count; ++i) dst[i] = ReadAt(src, x0 + dx[i], y0 + dy[i]);
}

void AccumulateRunPortable(const TSampleSource& src, int32_t x0, int32_t y0, const int32_t* dx,
                           const int32_t* dy, int32_t count, uint16_t* sums) {
  for (int32_t i = 0; i < count; ++i) {
    const TColor32 c = ReadAt(src, x0 + dx[i], y0 + dy[i]);
    // Each 16-bit sum wraps after 257 full-value bytes (257 · 255 = 65535).
    for (int k = 0; k < 4; ++k) sums[4 * i + k] += static_cast<uint16_t>((c >> (8 * k)) & 0xFF);
  }
}

void AverageRunPortable(const uint16_t* sums, int32_t count, int32_t s, TColor32* dst) {
  const uint32_t d = static_cast<uint32_t>(s);
  for (int32_t i = 0; i < count; ++i) {
    TColor32 c = 0;
    // The division truncates, and s must not be 0; sums of 1020 with s = 4 give 255.
    for (int k = 0; k < 4; ++k) c |= (sums[4 * i + k] / d) << (8 * k);
    dst[i] = c;
  }
}

void BlendRunPortable(const TColor32* src, TColor32* dst, int32_t count, uint8_t m) {
  BlendLine(src, dst, static_cast<size_t>(count), m, cmBlend);
}

} // namespace

const uint8_t* GammaTable() {
  return Tables().Gamma.data();
}

const uint32_t* PairedWeights() {
  return Tables().Paired.data();
}

TColor32 ReadAt(const TSampleSource& src, int32_t x, int32_t y) {
  // Strictly inside: the right and lower neighbours exist, and a source narrower or lower
  // than two pixels has no inside at all.
  if (!(x > 0 && x < (src.Width - 1) * 256 && y > 0 && y < (src.Height - 1) * 256))
    return src.Outer;
  const uint8_t* gamma = Tables().Gamma.data();
  // x = 0x180 has fraction 128 and column 1, so the left pixel weighs Gamma[127].
  const uint32_t wx = gamma[255 - (x & 255)];
  const uint32_t wy = gamma[255 - (y & 255)];
  const TColor32* top = src.Bits + static_cast<size_t>(y >> 8) * static_cast<size_t>(src.Width) +
                        static_cast<size_t>(x >> 8);
  const TColor32* bottom = top + src.Width;
  // The top and bottom pairs are mixed first, then the two results by wy; the AVX2 read mixes in
  // the same order.
  return Mix(Mix(top[0], top[1], wx), Mix(bottom[0], bottom[1], wx), wy);
}

const TKernelSet<TKernelTable>& SamplerKernels() {
  static const TKernelTable reference{ReadRunPortable, AccumulateRunPortable, AverageRunPortable,
                                      BlendRunPortable, true};
  static const TKernelTable portable{ReadRunPortable, AccumulateRunPortable, AverageRunPortable,
                                     BlendRunPortable, false};
#if defined(KARTOLINO_HAVE_AVX2)
  static const TKernelTable avx2{ReadRunAvx2, AccumulateRunAvx2, AverageRunAvx2, BlendRunAvx2,
                                 false};
#endif
  static const TKernelSet<TKernelTable> set(reference, &portable, KARTOLINO_IF_AVX2(&avx2), isAvx2);
  return set;
}

} // namespace dtp::sampler
