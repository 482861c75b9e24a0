// A bitmap shape holding a 12-megapixel JPEG (4000 × 3000, made here with the JPEG codec)
// drawn into an A4 page at 300 DPI (2480 × 3508), its box 180 × 135 mm (2126 × 1594
// pixels), with the linear and the Lanczos kernel. The picture is decoded once, on the
// first paint, and every later paint draws it from the resource: the "decodes" counter
// of the steady benchmarks stays at 1. The "cold" benchmarks drop the decoded picture
// before every paint (outside the timing), so they show what a decode adds.
// Throughput is the pixels of the box.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/codecs/raster_formats.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/model/render.h"
#include "platform/raster/bitmap32.h"

namespace {

using namespace dtp;

constexpr int kPicW = 4000, kPicH = 3000;
constexpr float kDpm = 300 / 25.4f;
constexpr float kBoxW = 180, kBoxH = 135;

// A photograph-like picture: smooth gradients, a little noise.
const std::string& JpegFile() {
  static const std::string path = [] {
    TBitmap32 b(kPicW, kPicH);
    std::mt19937 rng(7);
    for (int y = 0; y < kPicH; ++y) {
      TColor32* row = b.ScanLine(y);
      for (int x = 0; x < kPicW; ++x) {
        const uint32_t n = rng() & 0x0F;
        const uint32_t r = (x * 255 / kPicW) ^ n, g = (y * 255 / kPicH) ^ n;
        const uint32_t bl = ((x / 16 + y / 16) & 0x3F) + 96;
        row[x] = 0xFF000000u | (r << 16) | (g << 8) | bl;
      }
    }
    const std::string file =
        (std::filesystem::temp_directory_path() / "kartolino-picture-bench.jpg").string();
    TdtpImageFiler filer;
    filer.SetFileName(file);
    filer.Save(&b);
    return file;
  }();
  return path;
}

struct TScene {
  TdtpBitmapShape Shape;
  TBitmap32 Page;
  int Decodes = 0;

  TScene() : Page(static_cast<int>(210 * kDpm + 0.5f), static_cast<int>(297 * kDpm + 0.5f)) {
    TdtpBitmapResource& image = Shape.Image();
    // The resource's own decoding, counted.
    image.OnLoadObject = [this](TdtpResource* r, std::unique_ptr<TResourceObject>& object) {
      ++Decodes;
      auto decoded = std::make_unique<TBitmapObject>();
      TdtpImageFiler filer;
      filer.SetStream(&r->Data());
      filer.SetExtension(r->GetExtension());
      decoded->Picture = std::make_shared<TBitmap32>();
      filer.Load(decoded->Picture.get());
      object = std::move(decoded);
    };
    image.LoadFromFile(JpegFile()); // sizes the shape, which decodes once
    image.SetLevel(1);              // start from the encoded bytes only
    Decodes = 0;
    Shape.SetBounds(15, 30, kBoxW, kBoxH);
  }

  void Paint(TStretchFilter filter) {
    TDeviceContext c;
    c.Device = dtPrinter;
    c.ScreenDpm = c.RenderDpm = kDpm;
    c.Quality = filter;
    DrawShape(Shape, Page, {0, 0, 210, 297}, false, c);
  }
};

void Report(benchmark::State& state, const TScene& scene) {
  const int64_t box = static_cast<int64_t>(kBoxW * kDpm + 0.5f) * int64_t(kBoxH * kDpm + 0.5f);
  state.SetItemsProcessed(state.iterations() * box);
  state.counters["decodes"] = scene.Decodes;
  state.counters["Mpix/s"] = benchmark::Counter(static_cast<double>(state.iterations() * box) / 1e6,
                                                benchmark::Counter::kIsRate);
}

void BM_PictureSteady(benchmark::State& state) {
  const auto filter = static_cast<TStretchFilter>(state.range(0));
  TScene scene;
  for (auto _ : state) {
    scene.Paint(filter);
    benchmark::DoNotOptimize(scene.Page.Bits());
  }
  Report(state, scene);
}

void BM_PictureCold(benchmark::State& state) {
  const auto filter = static_cast<TStretchFilter>(state.range(0));
  TScene scene;
  for (auto _ : state) {
    state.PauseTiming();
    scene.Shape.Image().SetLevel(1);
    state.ResumeTiming();
    scene.Paint(filter);
    benchmark::DoNotOptimize(scene.Page.Bits());
  }
  Report(state, scene);
}

BENCHMARK(BM_PictureSteady)->Arg(sfLinear)->Arg(sfLanczos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureCold)->Arg(sfLinear)->Arg(sfLanczos)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
