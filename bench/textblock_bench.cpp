// A text block of 20 lines measured (its text set again, so spans are built and measured
// and the block sized) and drawn at 300 DPI: the block drawn with the platform's text output
// and the block drawn from glyph outlines; and a pasted letter of 10^5 and 10^6 characters
// word-wrapped by both kinds.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/engine_classes.h"
#include "engine/kinds/text/text_shape.h"
#include "engine/model/document.h"
#include "platform/raster/bitmap32.h"

namespace {

using namespace dtp;

constexpr float kDpm = 300 / 25.4f;

std::u16string Lines(char16_t variant) {
  std::u16string text;
  for (int i = 0; i < 20; ++i) {
    if (i) text += u"\r\n";
    text += u"Zeile ";
    text += static_cast<char16_t>(u'A' + i);
    text += u": Herzliche Grüße und alles Gute ";
    text += variant;
  }
  return text;
}

template <class T> struct TBlock {
  TdtpDocument Doc;
  T* Shape = nullptr;
  TBitmap32 Bitmap;

  TBlock() {
    RegisterEngineClasses();
    auto s = std::make_unique<T>();
    Shape = s.get();
    Doc.AddShape(std::move(s));
    Shape->SetFontName("Liberation Serif");
    Shape->SetFontHeight(4.5f);
    Shape->SetAlignment(2);
    Shape->SetText(Lines(u'!'));
  }
  void Paint() {
    const int w = static_cast<int>(Shape->DocWidth() * kDpm) + 1;
    const int h = static_cast<int>(Shape->DocHeight() * kDpm) + 1;
    if (Bitmap.Width() != w || Bitmap.Height() != h) Bitmap.SetSize(w, h);
    Bitmap.Clear(0);
    TAffineMatrix m;
    m.m00 = m.m11 = kDpm;
    Shape->SetDeviceTransform(m);
    TDeviceContext c;
    c.ScreenDpm = c.RenderDpm = kDpm;
    Shape->Paint(Bitmap, c);
  }
};

template <class T> void BM_Measure(benchmark::State& state) {
  TBlock<T> block;
  const std::u16string texts[2] = {Lines(u'.'), Lines(u'!')};
  int k = 0;
  for (auto _ : state) {
    block.Shape->SetText(texts[k ^= 1]);
    benchmark::DoNotOptimize(block.Shape->DocHeight());
  }
  state.SetItemsProcessed(state.iterations() * 20);
}

template <class T> void BM_Draw(benchmark::State& state) {
  TBlock<T> block;
  for (auto _ : state) {
    block.Paint();
    benchmark::DoNotOptimize(block.Bitmap.Pixel(0, 0));
  }
  state.counters["Mpixel/s"] = benchmark::Counter(
      double(block.Bitmap.Width()) * block.Bitmap.Height() * 1e-6 * double(state.iterations()),
      benchmark::Counter::kIsRate);
}

// A word-wrapped block of state.range(0) characters in one paragraph (a card's long letter
// pasted without line breaks), 120 mm wide: the whole text laid out into its lines.
std::u16string Paragraph(int64_t n) {
  static const std::u16string words[] = {u"Herzliche ", u"Grüße ", u"und ",         u"alles ",
                                         u"Gute ",      u"zum ",   u"Geburtstag, ", u"liebe-Oma! "};
  std::u16string text;
  text.reserve(static_cast<size_t>(n));
  for (size_t i = 0; static_cast<int64_t>(text.size()) < n; ++i) text += words[i % 8];
  text.resize(static_cast<size_t>(n));
  return text;
}

template <class T> void BM_WrapParagraph(benchmark::State& state) {
  RegisterEngineClasses();
  TdtpDocument doc;
  auto s = std::make_unique<T>();
  T* shape = s.get();
  doc.AddShape(std::move(s));
  shape->SetFontName("Liberation Serif");
  shape->SetFontHeight(4.5f);
  shape->SetAutoSize(false);
  shape->SetBounds(10, 10, 120, 80);
  shape->SetWordWrap(true);
  const std::u16string texts[2] = {Paragraph(state.range(0)), Paragraph(state.range(0) - 1)};
  int k = 0;
  for (auto _ : state) {
    shape->SetText(texts[k ^= 1]);
    benchmark::DoNotOptimize(shape->SpanCount());
  }
  state.counters["lines"] = shape->SpanCount();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_WrapParagraph<TdtpMemoShape>)
    ->Name("TextBlockWrap")
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapParagraph<TdtpPolygonMemo>)
    ->Name("OutlineBlockWrap")
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Measure<TdtpMemoShape>)->Name("TextBlockMeasure")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw<TdtpMemoShape>)->Name("TextBlockDraw")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Measure<TdtpPolygonMemo>)->Name("OutlineBlockMeasure")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw<TdtpPolygonMemo>)->Name("OutlineBlockDraw")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
