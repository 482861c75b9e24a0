// An ellipse and a rounded rectangle of 190 × 277 mm with a 2 mm outline filled and
// outlined on an A4 page at 600 DPI (4961 × 7016 pixels), and, in the same run, cairo
// filling and stroking the same paths: once the very points our shapes generate, once
// cairo's own curves (arcs flattened by cairo to its default tolerance).
//
// Our side is timed whole (Paint after a new pixel mapping: points, polygons and stroke
// outline rebuilt, then fill and outline drawn) and in its two halves: building the
// polygons, and drawing prebuilt polygons. Throughput is page pixels per second. Then stored
// polygons of many points as a card file brings them: a circle, a star of thin spikes and a
// scribble.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/kinds/vector/box_shapes.h"
#include "engine/model/render.h"
#include "platform/core/numeric.h"
#include "platform/raster/bitmap32.h"
#include "platform/xml/xml.h"

namespace {

using namespace dtp;

constexpr float kDpm = 23.622047f; // 600 DPI
constexpr float kPageW = 210, kPageH = 297;
constexpr float kLeft = 10, kTop = 10, kW = 190, kH = 277;
constexpr float kOutline = 2, kCorner = 15;
const int kPixW = static_cast<int>(std::lround(kPageW * kDpm));
const int kPixH = static_cast<int>(std::lround(kPageH * kDpm));

TBitmap32& Page() {
  static TBitmap32 page = [] {
    TBitmap32 b(kPixW, kPixH);
    b.Clear(0xFFFFFFFFu);
    return b;
  }();
  return page;
}

// The page at 300 DPI, as a card is rendered for the screen's large views and for export.
constexpr float kDpm300 = kDpm / 2;
TBitmap32& Page300() {
  static TBitmap32 page = [] {
    TBitmap32 b(static_cast<int>(std::lround(kPageW * kDpm300)),
                static_cast<int>(std::lround(kPageH * kDpm300)));
    b.Clear(0xFFFFFFFFu);
    return b;
  }();
  return page;
}

void SetRate(benchmark::State& state) {
  state.counters["Mpixel/s"] = benchmark::Counter(
      double(kPixW) * kPixH * 1e-6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

std::unique_ptr<TdtpPolygonShape> MakeShape(bool ellipse) {
  std::unique_ptr<TdtpPolygonShape> s;
  if (ellipse) {
    s = std::make_unique<TdtpEllipseShape>();
  } else {
    auto r = std::make_unique<TdtpRoundRectShape>();
    r->SetCornerWidth(kCorner);
    r->SetCornerHeight(kCorner);
    s = std::move(r);
  }
  s->SetBounds(kLeft, kTop, kW, kH);
  s->SetOutlineWidth(kOutline);
  s->SetFillColor(0x30A0E0);
  s->SetOutlineColor(0x602010);
  return s;
}

// The area of the page in the shape's frame, as the page's painting passes it.
constexpr TFloatRect kArea{-kLeft, -kTop, kPageW - kLeft, kPageH - kTop};

TDeviceContext Context() {
  TDeviceContext c;
  c.Device = dtPrinter;
  c.ScreenDpm = c.RenderDpm = kDpm;
  return c;
}

void KartolinoPaint(benchmark::State& state, bool ellipse) {
  auto shape = MakeShape(ellipse);
  TBitmap32& page = Page();
  const TDeviceContext c = Context();
  for (auto _ : state) {
    PaintInto(*shape, page, kArea, c); // a new mapping: everything is rebuilt
    benchmark::DoNotOptimize(page.Bits());
  }
  state.counters["points"] = double(shape->Points()[0].size());
  state.counters["outline points"] = double(shape->OutlinePolygon()->PointCount());
  SetRate(state);
}

void KartolinoBuild(benchmark::State& state, bool ellipse) {
  auto shape = MakeShape(ellipse);
  TBitmap32& page = Page();
  PaintInto(*shape, page, kArea, Context());
  const TAffineMatrix m = shape->DeviceTransform();
  for (auto _ : state) {
    shape->SetDeviceTransform(m);
    shape->RebuildPolygons();
    benchmark::DoNotOptimize(shape->FillPolygon().Points().data());
  }
  SetRate(state);
}

void KartolinoDraw(benchmark::State& state, bool ellipse) {
  auto shape = MakeShape(ellipse);
  TBitmap32& page = Page();
  const TDeviceContext c = Context();
  PaintInto(*shape, page, kArea, c); // builds the polygons once
  for (auto _ : state) {
    shape->Paint(page, c); // not stale: draws the prebuilt fill and outline
    benchmark::DoNotOptimize(page.Bits());
  }
  SetRate(state);
}

// cairo on the same page bits (opaque, so premultiplied and straight agree).
struct TCairo {
  cairo_surface_t* Surface;
  cairo_t* Cr;
  TCairo() {
    TBitmap32& page = Page();
    Surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(page.Bits()),
                                                  CAIRO_FORMAT_ARGB32, kPixW, kPixH, kPixW * 4);
    Cr = cairo_create(Surface);
    cairo_set_antialias(Cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_set_line_width(Cr, kOutline * kDpm);
    cairo_set_line_join(Cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(Cr, 2);
  }
  ~TCairo() {
    cairo_destroy(Cr);
    cairo_surface_destroy(Surface);
  }
  TCairo(const TCairo&) = delete;
  TCairo& operator=(const TCairo&) = delete;
  void FillAndStroke(const std::function<void(cairo_t*)>& path) {
    path(Cr);
    cairo_set_fill_rule(Cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgb(Cr, 0xE0 / 255.0, 0xA0 / 255.0, 0x30 / 255.0);
    cairo_fill_preserve(Cr);
    cairo_set_source_rgb(Cr, 0x10 / 255.0, 0x20 / 255.0, 0x60 / 255.0);
    cairo_stroke(Cr);
  }
};

void CairoSamePoints(benchmark::State& state, bool ellipse) {
  // The device points our shape paints, generated once.
  auto shape = MakeShape(ellipse);
  PaintInto(*shape, Page(), kArea, Context());
  const TAffineMatrix m = shape->DeviceTransform();
  const TFloatContour points = shape->Points()[0];
  TCairo cairo;
  const auto path = [&](cairo_t* cr) {
    bool first = true;
    for (const TFloatPoint& p : points) {
      const double x = m.m00 * p.X + m.m20, y = m.m11 * p.Y + m.m21;
      if (first)
        cairo_move_to(cr, x, y);
      else
        cairo_line_to(cr, x, y);
      first = false;
    }
    cairo_close_path(cr);
  };
  for (auto _ : state) {
    cairo.FillAndStroke(path);
    cairo_surface_flush(cairo.Surface);
  }
  SetRate(state);
}

void CairoCurves(benchmark::State& state, bool ellipse) {
  TCairo cairo;
  const double x = kLeft * kDpm, y = kTop * kDpm, w = kW * kDpm, h = kH * kDpm;
  const double r = kCorner * kDpm;
  const auto path = [&](cairo_t* cr) {
    if (ellipse) {
      cairo_save(cr);
      cairo_translate(cr, x + w / 2, y + h / 2);
      cairo_scale(cr, w / 2, h / 2);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
      cairo_restore(cr);
    } else {
      cairo_new_sub_path(cr);
      cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
      cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
      cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
      cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
      cairo_close_path(cr);
    }
  };
  for (auto _ : state) {
    cairo.FillAndStroke(path);
    cairo_surface_flush(cairo.Surface);
  }
  SetRate(state);
}

// A stored polygon of state.range(0) points filling the page's box, as a card file brings it
// (loaded through the shape's XML), painted with its outline at state.range(1) DPI (600 or
// 300).
enum TPointsForm { pfCircle, pfStar, pfScribble };

TFloatPath StoredPath(int64_t n, TPointsForm form) {
  TFloatContour c;
  c.reserve(static_cast<size_t>(n));
  uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  for (int64_t i = 0; i < n; ++i) {
    const double t = 2 * kPi * static_cast<double>(i) / static_cast<double>(n);
    double r = 1;
    if (form == pfStar) r = (i % 2) ? 1 : 0.3;
    if (form == pfScribble) {
      c.push_back({kW * next(), kH * next()});
      continue;
    }
    c.push_back({static_cast<float>(kW / 2 * (1 + r * std::cos(t))),
                 static_cast<float>(kH / 2 * (1 + r * std::sin(t)))});
  }
  return {c};
}

void KartolinoStoredPolygon(benchmark::State& state, TPointsForm form) {
  auto shape = std::make_unique<TdtpPolygonShape>();
  xml::TXmlDocument x;
  xml::TXmlNode root = x.CreateRoot("shape");
  root.WriteFloat("DocLeft", kLeft, 0);
  root.WriteFloat("DocTop", kTop, 0);
  root.WriteFloat("DocWidth", kW, 0);
  root.WriteFloat("DocHeight", kH, 0);
  root.WriteFloat("OutlineWidth", kOutline, 0);
  root.WriteInteger("FillAlpha", 255, 0);
  root.WriteColor("FillColor", 0x30A0E0, 0);
  root.WriteBool("UseFill", true, false);
  root.WriteBool("UseOutline", true, false);
  root.WriteBool("StorePoints", true, false);
  xml::TXmlNode line = root.AddChild("Polygon").AddChild("Line");
  const TFloatPath path = StoredPath(state.range(0), form);
  for (const TFloatPoint& p : path[0]) {
    xml::TXmlNode point = line.AddChild("Point");
    point.WriteFloat("X", p.X, 0);
    point.WriteFloat("Y", p.Y, 0);
  }
  const bool low = state.range(1) == 300;
  TBitmap32& page = low ? Page300() : Page();
  TDeviceContext c = Context();
  if (low) c.ScreenDpm = c.RenderDpm = kDpm300;
  for (auto _ : state) {
    shape->LoadFromXml(root);
    PaintInto(*shape, page, kArea, c);
    benchmark::DoNotOptimize(page.Bits());
  }
  SetRate(state);
}

#define VECTOR(fn, name, ellipse)                                                                  \
  BENCHMARK_CAPTURE(fn, name, ellipse)->Unit(benchmark::kMillisecond)->MinTime(2)

VECTOR(KartolinoPaint, Ellipse, true);
VECTOR(CairoSamePoints, Ellipse, true);
VECTOR(CairoCurves, Ellipse, true);
VECTOR(KartolinoBuild, Ellipse, true);
VECTOR(KartolinoDraw, Ellipse, true);
VECTOR(KartolinoPaint, RoundRect, false);
VECTOR(CairoSamePoints, RoundRect, false);
VECTOR(CairoCurves, RoundRect, false);
VECTOR(KartolinoBuild, RoundRect, false);
VECTOR(KartolinoDraw, RoundRect, false);
BENCHMARK_CAPTURE(KartolinoStoredPolygon, Circle, pfCircle)
    ->Args({10'000, 600})
    ->Args({100'000, 600})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(KartolinoStoredPolygon, Star, pfStar)
    ->Args({1'000, 600})
    ->Args({10'000, 600})
    ->Args({100'000, 600})
    ->Args({100'000, 300})
    ->Unit(benchmark::kMillisecond);
// Every edge of a scribble crosses much of the page: its cost follows the cells its edges
// cross (some 10^7 with the outline for 10^3 points, 10^8 for 10^4).
BENCHMARK_CAPTURE(KartolinoStoredPolygon, Scribble, pfScribble)
    ->Args({1'000, 600})
    ->Args({10'000, 600})
    ->Args({10'000, 300})
    ->Args({100'000, 300})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
