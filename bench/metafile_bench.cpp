// A clip-art-like EMF of 5,000 records (filled and outlined polygons, Bézier outlines,
// ellipses, objects created, selected and deleted) played into an A5 page at 300 DPI,
// and the same file only loaded.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/canvas/canvas.h"
#include "platform/metafile/metafile.h"
#include "platform/metafile/metafile_builder.h"

namespace {

std::vector<uint8_t> ClipArt() {
  // A5 at 96 dpi is 559 × 794 pixels.
  dtp::TMetafileBuilder b(true, {0, 0, 559, 794});
  int records = 0;
  for (int i = 0; records < 5000 - 10; ++i) {
    const int cx = 30 + (i * 37) % 500, cy = 30 + (i * 53) % 730, r = 10 + i % 25;
    const uint32_t brush = b.CreateBrush(0, 0x102030u * uint32_t(i % 7 + 1));
    const uint32_t pen = b.CreatePen(0, 1 + i % 3, 0x202020);
    b.SelectObject(brush);
    b.SelectObject(pen);
    std::vector<dtp::TPoint> leaf;
    for (int k = 0; k < 24; ++k) {
      const double a = 2 * 3.14159265 * k / 24, s = k % 2 ? 0.6 : 1.0;
      leaf.push_back({cx + int(r * s * std::cos(a)), cy + int(r * s * std::sin(a))});
    }
    b.Polygon(leaf, true);
    const dtp::TPoint curve[] = {
        {cx - r, cy}, {cx - r / 2, cy - r}, {cx + r / 2, cy + r}, {cx + r, cy}};
    b.PolyBezier(curve, true);
    b.Ellipse(cx - r / 3, cy - r / 3, cx + r / 3, cy + r / 3);
    b.DeleteObject(brush);
    b.DeleteObject(pen);
    records += 9; // two creates, two selects, three shapes, two deletes
  }
  return b.Finish();
}

void BM_MetafilePlayA5At300Dpi(benchmark::State& state) {
  const std::vector<uint8_t> file = ClipArt();
  const auto metafile = dtp::TMetafile::Load(file);
  dtp::TBitmap32 page(1748, 2480);
  dtp::TCanvas canvas(page);
  for (auto _ : state) {
    page.Clear(0xFFFFFFFF);
    metafile->Play(canvas, {0, 0, 1748, 2480});
    benchmark::ClobberMemory();
  }
  state.counters["records"] = double(metafile->RecordCount());
}
BENCHMARK(BM_MetafilePlayA5At300Dpi)->Unit(benchmark::kMillisecond);

void BM_MetafileLoad(benchmark::State& state) {
  const std::vector<uint8_t> file = ClipArt();
  for (auto _ : state) benchmark::DoNotOptimize(dtp::TMetafile::Load(file));
}
BENCHMARK(BM_MetafileLoad)->Unit(benchmark::kMicrosecond);

// The per-record cost alone: a million records that change a mode and draw nothing.
void BM_MetafileMillionTinyRecords(benchmark::State& state) {
  dtp::TMetafileBuilder b(true, {0, 0, 100, 100});
  for (int i = 0; i < 999'999; ++i) b.SetPolyFillMode(1 + i % 2);
  const std::vector<uint8_t> file = b.Finish();
  dtp::TBitmap32 bitmap(100, 100);
  dtp::TCanvas canvas(bitmap);
  for (auto _ : state) dtp::TMetafile::Load(file)->Play(canvas, {0, 0, 100, 100});
}
BENCHMARK(BM_MetafileMillionTinyRecords)->Unit(benchmark::kMillisecond);

// A crafted EMF: one polyline of a million points hopping across the picture, played into
// the A5 page. Its drawing would walk billions of pixels; the playback's work budget stops
// it before the record is drawn.
void BM_MetafilePolylineOfAMillionPoints(benchmark::State& state) {
  dtp::TMetafileBuilder b(true, {0, 0, 559, 794});
  b.SelectObject(b.CreatePen(0, 1, 0x202020));
  std::vector<dtp::TPoint> points(1'000'000);
  for (size_t i = 0; i < points.size(); ++i)
    points[i] = {int32_t((i * 37) % 559), int32_t((i * 53) % 794)};
  b.Polyline(points);
  const auto metafile = dtp::TMetafile::Load(b.Finish());
  dtp::TBitmap32 page(1748, 2480);
  dtp::TCanvas canvas(page);
  for (auto _ : state) {
    try {
      metafile->Play(canvas, {0, 0, 1748, 2480});
    } catch (const dtp::EMetafileError&) {
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MetafilePolylineOfAMillionPoints)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
