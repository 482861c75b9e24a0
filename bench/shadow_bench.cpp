// The drop shadow and the colour effects over an A5 cache at 300 DPI (1748 × 2480).
//  - The shadow of a shape (blur 1.5 mm, the default offsets), end to end through the effect:
//    the fast kernels (AVX2 where the CPU has it), the same compiled portably and, in the
//    same run, the reference steps of the same arithmetic (all tested identical). The blur
//    alone (eight box passes and the transposes) each way, too.
//  - Brightness/contrast (table lookup: fast, portable and reference), HSL adjustment and
//    sepia over the same cache, beside a plain copy (memcpy) of the buffer.
// Throughput is cache pixels per second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/kinds/effects/color_effects.h"
#include "engine/kinds/effects/color_kernels.h"
#include "engine/kinds/effects/shadow_effect.h"
#include "engine/kinds/effects/shadow_kernels.h"
#include "platform/core/cpu.h"
#include "platform/raster/bitmap32.h"

namespace {

using namespace dtp;

constexpr int kW = 1748, kH = 2480;
constexpr float kDpm = 11.811024f; // 300 DPI

// A card picture drawn into a cache: a transparent margin around an opaque body with
// a soft (translucent) edge band and coloured content, as a shape's cache looks.
const TBitmap32& Cache() {
  static const TBitmap32 cache = [] {
    TBitmap32 b(kW, kH);
    b.Clear(0x00FFFFFFu);
    std::mt19937 rng(1);
    const int l = 30, t = 30, r = kW - 60, btm = kH - 50;
    for (int y = t; y < btm; ++y)
      for (int x = l; x < r; ++x) {
        const int edge = std::min(std::min(x - l, r - 1 - x), std::min(y - t, btm - 1 - y));
        const uint32_t alpha = edge >= 3 ? 255 : 64 * uint32_t(edge + 1) - 1;
        const uint32_t red = (x * 255 / kW) ^ (rng() & 7), green = y * 255 / kH,
                       blue = ((x + y) / 4) & 0xFF;
        b.SetPixel(x, y, (alpha << 24) | (red << 16) | (green << 8) | blue);
      }
    return b;
  }();
  return cache;
}

void SetRate(benchmark::State& state) {
  state.counters["Mpixel/s"] = benchmark::Counter(
      double(kW) * kH * 1e-6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

TDeviceContext Context() {
  TDeviceContext c;
  c.ScreenDpm = kDpm;
  c.RenderDpm = kDpm;
  return c;
}

void Shadow(benchmark::State& state, TKernelLevel level) {
  const TKernelLevelScope scope(level);
  TdtpShadowEffect effect; // blur 1.5 mm, offsets 2 and 1 mm, intensity 0.7
  TBitmap32 b;
  for (auto _ : state) {
    state.PauseTiming();
    b.Assign(Cache());
    state.ResumeTiming();
    effect.Apply(b, Context());
    benchmark::DoNotOptimize(b.Bits());
  }
  SetRate(state);
}

void Blur(benchmark::State& state, TKernelLevel level) {
  const shadow::TShadowKernels& kernels = shadow::ShadowKernels().At(level);
  std::vector<uint32_t> start(size_t(kW) * kH);
  for (size_t k = 0; k < start.size(); ++k)
    start[k] = shadow::ShadowValue(static_cast<uint8_t>(Cache().Bits()[k] >> 24), 0.7);
  std::vector<uint32_t> v;
  const int64_t n = int64_t(1.5 * kDpm + 0.5);
  for (auto _ : state) {
    state.PauseTiming();
    v = start;
    state.ResumeTiming();
    kernels.Blur(v.data(), kW, kH, n, 45696);
    benchmark::DoNotOptimize(v.data());
  }
  SetRate(state);
}

void Colour(benchmark::State& state, TdtpEffect* effect, TKernelLevel level) {
  const TKernelLevelScope scope(level);
  TBitmap32 b = Cache();
  for (auto _ : state) {
    effect->Apply(b, Context());
    benchmark::DoNotOptimize(b.Bits());
  }
  SetRate(state);
}

TdtpBrightContrEffect* BrightContr() {
  static TdtpBrightContrEffect e;
  e.SetBrightness(12);
  e.SetContrast(1.3f);
  return &e;
}

TdtpHSLAdjustEffect* Hsl() {
  static TdtpHSLAdjustEffect e;
  e.SetHue(0.1f);
  e.SetSaturation(-0.2f);
  e.SetLightness(0.05f);
  return &e;
}

TdtpSepiaEffect* Sepia() {
  static TdtpSepiaEffect e;
  return &e;
}

void Copy(benchmark::State& state) {
  const TBitmap32& src = Cache();
  TBitmap32 dst(kW, kH);
  for (auto _ : state) {
    std::memcpy(dst.Bits(), src.Bits(), size_t(kW) * kH * sizeof(TColor32));
    benchmark::DoNotOptimize(dst.Bits());
  }
  SetRate(state);
}

#define SHADOW(fn, name, level)                                                                    \
  BENCHMARK_CAPTURE(fn, name, level)->Unit(benchmark::kMillisecond)->MinTime(1)

BENCHMARK_CAPTURE(Shadow, A5_300dpi_fast, klOptimised)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK_CAPTURE(Shadow, A5_300dpi_portable, klPortable)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1);
BENCHMARK_CAPTURE(Shadow, A5_300dpi_reference, klReference)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1);
SHADOW(Blur, A5_300dpi_fast, klOptimised);
SHADOW(Blur, A5_300dpi_portable, klPortable);
SHADOW(Blur, A5_300dpi_reference, klReference);
BENCHMARK(Copy)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK_CAPTURE(Colour, BrightContr_fast, BrightContr(), klOptimised)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1);
BENCHMARK_CAPTURE(Colour, BrightContr_portable, BrightContr(), klPortable)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1);
BENCHMARK_CAPTURE(Colour, BrightContr_reference, BrightContr(), klReference)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1);
BENCHMARK_CAPTURE(Colour, HSL, Hsl(), klOptimised)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK_CAPTURE(Colour, Sepia, Sepia(), klOptimised)->Unit(benchmark::kMillisecond)->MinTime(1);

} // namespace

BENCHMARK_MAIN();
