// Stretched draws of an A4 page at 300 DPI (2480 × 3508) enlarged by 1.3 and reduced by
// 0.77, with our separable filters and, in the same run, pixman's bilinear and
// separable-convolution filters at the same scales. Throughput is destination pixels.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "platform/core/cpu.h"
#include "platform/raster/bitmap32.h"
#include "platform/raster/resample.h"

namespace {

using namespace dtp;

constexpr int kSrcW = 2480, kSrcH = 3508;

const TBitmap32& Source() {
  static const TBitmap32 src = [] {
    TBitmap32 b(kSrcW, kSrcH);
    std::mt19937 rng(1);
    // Smooth content with some noise, opaque: what a rendered page looks like.
    for (int y = 0; y < kSrcH; ++y)
      for (int x = 0; x < kSrcW; ++x) {
        // Each pixel's noise n is 0..15 and is XORed into a gradient of at most 254 (x = 1240
        // gives 1240 * 255 / 2480 = 127), so each channel stays within 0..255; blue wraps every
        // 256 steps along the diagonal.
        const uint32_t n = rng() & 0x0F;
        const uint32_t r = (x * 255 / kSrcW) ^ n, g = (y * 255 / kSrcH) ^ n, bl = ((x + y) & 0xFF);
        b.SetPixel(x, y, 0xFF000000u | (r << 16) | (g << 8) | bl);
      }
    return b;
  }();
  return src;
}

// Rounds to the nearest pixel: 2480 × 1.3 gives 3224, 3508 × 0.77 = 2701.16 gives 2701, and 2480 ×
// 0.77 = 1909.6 gives 1910.
int Scaled(int v, double s) {
  return static_cast<int>(std::lround(v * s));
}

// With kIsRate the library divides this total of destination megapixels over all iterations by the
// measured time, so the counter reads as megapixels per second.
void SetRate(benchmark::State& state, int w, int h) {
  state.counters["Mpixel/s"] = benchmark::Counter(double(w) * h * 1e-6 * double(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}

void Ours(benchmark::State& state, TStretchFilter filter, double scale, TKernelLevel level) {
  // Source() is first called here, before the timed loop, so generating the shared page is never
  // part of a measurement.
  const TBitmap32& src = Source();
  const int w = Scaled(kSrcW, scale), h = Scaled(kSrcH, scale);
  TBitmap32 dst(w, h);
  // The scope is built before the loop and lives until the function returns, so every timed draw
  // runs at the given kernel level.
  const TKernelLevelScope scope(level);
  for (auto _ : state) {
    StretchTransfer(dst, {0, 0, w, h}, dst.BoundsRect(), src, src.BoundsRect(), filter, dmOpaque,
                    cmBlend, 255);
    benchmark::DoNotOptimize(dst.Bits());
  }
  SetRate(state, w, h);
}

enum TPixmanFilter { pxBilinear, pxLinear, pxLanczos3, pxMitchell };

void Pixman(benchmark::State& state, TPixmanFilter filter, double scale) {
  const TBitmap32& src = Source();
  const int w = Scaled(kSrcW, scale), h = Scaled(kSrcH, scale);
  TBitmap32 dst(w, h);
  // The wrappers point at the TBitmap32 buffers; the stride is bytes per row, 4 per pixel. The
  // source is only read, so the const_cast only satisfies pixman's non-const signature.
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSrcW, kSrcH,
                                               const_cast<uint32_t*>(src.Bits()), kSrcW * 4);
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, dst.Bits(), w * 4);
  // Destination to source, as pixman maps.
  const double sx = double(kSrcW) / w, sy = double(kSrcH) / h;
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
  pixman_image_set_transform(s, &t);
  // PAD repeats the edge pixels, so filter taps past the border read page content and not
  // transparency.
  pixman_image_set_repeat(s, PIXMAN_REPEAT_PAD);
  if (filter == pxBilinear) {
    pixman_image_set_filter(s, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  } else {
    // The same kernel as ours: reconstructing when enlarging, widened by the scale as
    // the sampling kernel when reducing.
    const pixman_kernel_t k = filter == pxLanczos3 ? PIXMAN_KERNEL_LANCZOS3
                              : filter == pxLinear ? PIXMAN_KERNEL_LINEAR
                                                   : PIXMAN_KERNEL_CUBIC;
    // Enlarging samples with an impulse and reconstructs with k; reducing reconstructs with an
    // impulse and samples with k. Each axis gets 4 subsample bits, so 16 phases.
    const bool up = scale > 1;
    int n = 0;
    pixman_fixed_t* params = pixman_filter_create_separable_convolution(
        &n, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy), up ? k : PIXMAN_KERNEL_IMPULSE,
        up ? k : PIXMAN_KERNEL_IMPULSE, up ? PIXMAN_KERNEL_IMPULSE : k,
        up ? PIXMAN_KERNEL_IMPULSE : k, 4, 4);
    // pixman copies the n parameters, so the array it allocated can be freed right away.
    pixman_image_set_filter(s, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
    free(params);
  }
  for (auto _ : state) {
    // SRC overwrites every destination pixel, so no clearing is needed between iterations.
    pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, w, h);
    benchmark::DoNotOptimize(dst.Bits());
  }
  // Releasing the images leaves the wrapped buffers alone; the bitmaps still own them.
  pixman_image_unref(s);
  pixman_image_unref(d);
  SetRate(state, w, h);
}

constexpr double kUp = 1.3, kDown = 0.77;

// Each case runs for at least one second, and the captured arguments are passed on after state.
#define OURS(name, filter, scale, level)                                                           \
  BENCHMARK_CAPTURE(Ours, name, filter, scale, level)->Unit(benchmark::kMillisecond)->MinTime(1)
#define PIXMAN(name, filter, scale)                                                                \
  BENCHMARK_CAPTURE(Pixman, name, filter, scale)->Unit(benchmark::kMillisecond)->MinTime(1)

OURS(Linear_Up, sfLinear, kUp, klOptimised);
PIXMAN(Bilinear_Up, pxBilinear, kUp);
OURS(Linear_Down, sfLinear, kDown, klOptimised);
PIXMAN(Bilinear_Down, pxBilinear, kDown);
// pixman's bilinear filter does not widen when reducing; this is its widened linear kernel.
PIXMAN(LinearConvolution_Down, pxLinear, kDown);
OURS(Lanczos_Up, sfLanczos, kUp, klOptimised);
PIXMAN(Lanczos3_Up, pxLanczos3, kUp);
OURS(Lanczos_Down, sfLanczos, kDown, klOptimised);
PIXMAN(Lanczos3_Down, pxLanczos3, kDown);
OURS(Mitchell_Up, sfMitchell, kUp, klOptimised);
PIXMAN(Mitchell_Up, pxMitchell, kUp);
OURS(Mitchell_Down, sfMitchell, kDown, klOptimised);
PIXMAN(Mitchell_Down, pxMitchell, kDown);
// The reference level is timed for only these two cases, as a baseline for the optimised kernels.
OURS(Reference_Linear_Up, sfLinear, kUp, klReference);
OURS(Reference_Lanczos_Down, sfLanczos, kDown, klReference);

} // namespace

BENCHMARK_MAIN();
