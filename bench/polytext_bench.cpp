// A 40-character heading curved by 20 degrees, laid out and filled at 300 DPI: cold (a new
// document, so a new font manager whose glyph outlines are loaded afresh) and warm (the
// same shape laid out again and painted), with the two halves of the warm case apart; and a
// curved letter of 10^4 and 10^5 characters painted into an A5 page.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/engine_classes.h"
#include "engine/kinds/text/polygon_text.h"
#include "engine/model/document.h"
#include "engine/model/render.h"
#include "platform/raster/bitmap32.h"

namespace {

using namespace dtp;

constexpr float kDpm = 300 / 25.4f;
const std::u16string kHeading = u"Herzlichen Glueckwunsch zum Geburtstag!!"; // 40 characters

struct THeading {
  std::unique_ptr<TdtpDocument> Doc = std::make_unique<TdtpDocument>();
  TdtpCurvedText* Shape = nullptr;
  TBitmap32 Bitmap;

  void Build(uint8_t method) {
    auto s = std::make_unique<TdtpCurvedText>();
    Shape = s.get();
    Doc->AddShape(std::move(s));
    Shape->SetFontName("Liberation Sans");
    Shape->SetFontHeight(12);
    Shape->SetTransformMethod(method);
    Shape->SetText(kHeading);
    Shape->SetCurveAngle(20);
  }
  void Paint() {
    const int w = static_cast<int>(Shape->DocWidth() * kDpm) + 1;
    const int h = static_cast<int>(Shape->DocHeight() * kDpm) + 1;
    if (Bitmap.Width() != w || Bitmap.Height() != h) Bitmap.SetSize(w, h);
    Bitmap.Clear(0);
    TAffineMatrix m;
    m.m00 = m.m11 = kDpm;
    Shape->SetDeviceTransform(m);
    Shape->Paint(Bitmap, TDeviceContext{});
  }
};

void BM_CurvedHeadingCold(benchmark::State& state) {
  RegisterEngineClasses();
  for (auto _ : state) {
    state.PauseTiming();
    auto heading = std::make_unique<THeading>();
    state.ResumeTiming();
    heading->Build(static_cast<uint8_t>(state.range(0)));
    heading->Paint();
    benchmark::DoNotOptimize(heading->Bitmap.Pixel(0, 0));
    state.PauseTiming();
    heading.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_CurvedHeadingCold)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CurvedHeadingWarm(benchmark::State& state) {
  RegisterEngineClasses();
  THeading heading;
  heading.Build(static_cast<uint8_t>(state.range(0)));
  heading.Paint();
  for (auto _ : state) {
    heading.Shape->Relayout();
    heading.Paint();
    benchmark::DoNotOptimize(heading.Bitmap.Pixel(0, 0));
  }
  state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_CurvedHeadingWarm)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CurvedHeadingWarmLayoutOnly(benchmark::State& state) {
  RegisterEngineClasses();
  THeading heading;
  heading.Build(static_cast<uint8_t>(state.range(0)));
  for (auto _ : state) {
    heading.Shape->Relayout();
    benchmark::DoNotOptimize(heading.Shape->TextOutline().PointCount());
  }
  state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_CurvedHeadingWarmLayoutOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CurvedHeadingPaintOnly(benchmark::State& state) {
  RegisterEngineClasses();
  THeading heading;
  heading.Build(static_cast<uint8_t>(state.range(0)));
  heading.Paint();
  for (auto _ : state) {
    heading.Paint();
    benchmark::DoNotOptimize(heading.Bitmap.Pixel(0, 0));
  }
  state.counters["Mpixel/s"] = benchmark::Counter(
      double(heading.Bitmap.Width()) * heading.Bitmap.Height() * double(state.iterations()) / 1e6,
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CurvedHeadingPaintOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A curved text of state.range(0) characters (a pasted letter), laid out and painted into an
// A5 page at 300 DPI the way the page paints a shape far larger than itself.
void BM_CurvedLetter(benchmark::State& state) {
  RegisterEngineClasses();
  std::u16string text;
  while (static_cast<int64_t>(text.size()) < state.range(0)) text += kHeading;
  text.resize(static_cast<size_t>(state.range(0)));
  TdtpDocument doc;
  auto s = std::make_unique<TdtpCurvedText>();
  TdtpCurvedText* shape = s.get();
  doc.AddShape(std::move(s));
  shape->SetFontName("Liberation Sans");
  shape->SetFontHeight(12);
  shape->SetCurveAngle(20);
  TBitmap32 page(static_cast<int>(148 * kDpm), static_cast<int>(210 * kDpm));
  TDeviceContext c;
  c.ScreenDpm = c.RenderDpm = kDpm;
  const std::u16string texts[2] = {text, text.substr(1)};
  int k = 0;
  for (auto _ : state) {
    shape->SetText(texts[k ^= 1]);
    page.Clear(0);
    PaintInto(*shape, page, {0, 0, 148, 210}, c);
    benchmark::DoNotOptimize(page.Pixel(0, 0));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CurvedLetter)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
