// 200 glyph outlines (5 lines of 40 characters, an em of 8 mm) filled on an A5 page at
// 300 DPI, landscape (2480 × 1748 pixels) so that a 40-character line fits, and in the same
// run cairo filling the very same contours (non-zero rule, default antialiasing).
//
// Ours: TPolygon32::DrawFill of the laid-out polygon; cairo: the path built per contour
// (move_to, line_to, close_path) and filled, both on a page of the same size. Also timed:
// laying the text out (glyphs cached, as in a redraw), and our fill glyph by glyph. Throughput
// is page pixels per second.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/font/font_engine.h"
#include "platform/raster/bitmap32.h"

namespace {

using namespace dtp;

constexpr double kDpm = 11.811024; // 300 DPI
constexpr int kPixW = 2480, kPixH = 1748;
constexpr double kEm = 8;

const std::u16string kLines[5] = {
    u"Herzlichen Glückwunsch zum Geburtstag!! ", u"Alles Gute, viel Glück und Gesundheit!!!",
    u"Frohe Weihnachten und gutes neues Jahr!!", u"Wir danken Euch für die schöne Feier :-)",
    u"The quick brown fox jumps over the lazy."};

void SetRate(benchmark::State& state) {
  state.counters["Mpixel/s"] = benchmark::Counter(
      double(kPixW) * kPixH * 1e-6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

struct TText {
  TdtpFontManager Fonts;
  TdtpFont* Font = Fonts.AcquireFont("Arial", 0, nullptr);

  // The five lines in page pixels (16.16), one polygon, non-zero and antialiased.
  void Layout(TPolygon32& polygon) const {
    polygon.Clear();
    polygon.FillMode = pfWinding;
    polygon.Antialiased = true;
    TdtpFontRenderer r(Font);
    r.Size = kEm;
    for (int i = 0; i < 5; ++i) r.RenderText(kLines[i], polygon, 10, 30 + i * 12, kDpm);
  }
  TPolygon32 Polygon() const {
    TPolygon32 p;
    Layout(p);
    return p;
  }
};

TText& Text() {
  static TText text;
  return text;
}

void LayoutText(benchmark::State& state) {
  TPolygon32 p;
  size_t glyphs = 0;
  for (const auto& line : kLines) glyphs += line.size();
  for (auto _ : state) {
    Text().Layout(p);
    benchmark::DoNotOptimize(p.Points().data());
  }
  state.counters["glyphs"] = double(glyphs);
  state.counters["points"] = double(p.PointCount());
  state.counters["contours"] = double(p.ContourCount());
}
BENCHMARK(LayoutText)->Unit(benchmark::kMicrosecond);

void KartolinoFill(benchmark::State& state) {
  const TPolygon32 p = Text().Polygon();
  TBitmap32 page(kPixW, kPixH);
  page.Clear(0xFFFFFFFFu);
  for (auto _ : state) {
    p.DrawFill(page, 0xFF203060u);
    benchmark::DoNotOptimize(page.Bits());
  }
  SetRate(state);
}
BENCHMARK(KartolinoFill)->Unit(benchmark::kMillisecond);

// The same contours filled glyph by glyph: a row then holds the cells of one glyph, not of
// forty (the rasteriser keeps a row's cells in a list it walks for every new cell).
void KartolinoFillPerGlyph(benchmark::State& state) {
  std::vector<TPolygon32> glyphs;
  {
    TdtpGlyphPlacementList placements;
    TPolygon32 line;
    TdtpFontRenderer r(Text().Font);
    r.Size = kEm;
    r.Placements = &placements;
    for (int i = 0; i < 5; ++i) {
      line.Clear();
      r.RenderText(kLines[i], line, 10, 30 + i * 12, kDpm);
      for (const TdtpGlyphPlacement& g : placements) {
        if (g.ContourCount == 0) continue;
        TPolygon32& p = glyphs.emplace_back();
        p.FillMode = pfWinding;
        for (int c = 0; c < g.ContourCount; ++c) {
          p.NewLine();
          p.Points().back() = line.Points()[static_cast<size_t>(g.FirstContour + c)];
        }
      }
    }
  }
  TBitmap32 page(kPixW, kPixH);
  page.Clear(0xFFFFFFFFu);
  for (auto _ : state) {
    for (const TPolygon32& p : glyphs) p.DrawFill(page, 0xFF203060u);
    benchmark::DoNotOptimize(page.Bits());
  }
  state.counters["polygons"] = double(glyphs.size());
  SetRate(state);
}
BENCHMARK(KartolinoFillPerGlyph)->Unit(benchmark::kMillisecond);

void CairoFill(benchmark::State& state) {
  const TPolygon32 p = Text().Polygon();
  TBitmap32 page(kPixW, kPixH);
  page.Clear(0xFFFFFFFFu);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(page.Bits()), CAIRO_FORMAT_ARGB32, kPixW, kPixH, kPixW * 4);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_set_source_rgb(cr, 0x20 / 255.0, 0x30 / 255.0, 0x60 / 255.0);
  for (auto _ : state) {
    cairo_new_path(cr);
    for (const auto& c : p.Points()) {
      if (c.empty()) continue;
      cairo_move_to(cr, c[0].X / 65536.0, c[0].Y / 65536.0);
      for (size_t i = 1; i < c.size(); ++i) cairo_line_to(cr, c[i].X / 65536.0, c[i].Y / 65536.0);
      cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(page.Bits());
  }
  SetRate(state);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(CairoFill)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
