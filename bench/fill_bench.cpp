// The gradient fill over the cache of an opaque shape on an A5 page at 300 DPI
// (1748 × 2480), FromCenter and DiagonalUp, with the scalar reference kernels, the
// portable vectorised ones and the optimised ones (AVX2 where the CPU has it), and in the
// same run a plain copy of that buffer (memcpy): the ceiling any pass
// over the pixels can reach. Throughput is pixels of the cache.
#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/kinds/effects/fill_kernels.h"
#include "engine/kinds/effects/gradient_effect.h"
#include "platform/core/cpu.h"
#include "platform/raster/bitmap32.h"

namespace {

using namespace dtp;

constexpr int kW = 1748, kH = 2480;

void SetRate(benchmark::State& state) {
  state.counters["Mpx/s"] = benchmark::Counter(double(kW) * kH * 1e-6 * double(state.iterations()),
                                               benchmark::Counter::kIsRate);
}

// The shape painted opaque: every pixel is in the mask, so every pixel is written.
TBitmap32 OpaqueCache() {
  TBitmap32 b(kW, kH);
  b.Clear(0xFFC02020u);
  return b;
}

void Gradient(benchmark::State& state, int32_t direction, TKernelLevel level) {
  TBitmap32 cache = OpaqueCache();
  TdtpGradientEffect g;
  g.SetPaletteMethod(pmPreset);
  g.SetPreset(6);
  g.SetDirection(direction);
  const TKernelLevelScope scope(level);
  // The palette is built once, as between renders of an unchanged effect.
  g.Apply(cache, TDeviceContext{});
  for (auto _ : state) {
    g.Apply(cache, TDeviceContext{});
    benchmark::DoNotOptimize(cache.Bits());
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

void Copy(benchmark::State& state) {
  const TBitmap32 src = OpaqueCache();
  TBitmap32 dst(kW, kH);
  for (auto _ : state) {
    std::memcpy(dst.Bits(), src.Bits(), size_t(kW) * kH * sizeof(TColor32));
    benchmark::DoNotOptimize(dst.Bits());
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

#define GRADIENT(name, direction, kernels)                                                         \
  BENCHMARK_CAPTURE(Gradient, name, direction, kernels)->Unit(benchmark::kMillisecond)->MinTime(1)

BENCHMARK(Copy)->Unit(benchmark::kMillisecond)->MinTime(1);
GRADIENT(FromCenter_Optimised, gdFromCenter, klOptimised);
GRADIENT(FromCenter_Portable, gdFromCenter, klPortable);
GRADIENT(FromCenter_Reference, gdFromCenter, klReference);
GRADIENT(DiagonalUp_Optimised, gdDiagonalUp, klOptimised);
GRADIENT(DiagonalUp_Portable, gdDiagonalUp, klPortable);
GRADIENT(DiagonalUp_Reference, gdDiagonalUp, klReference);

} // namespace

BENCHMARK_MAIN();
