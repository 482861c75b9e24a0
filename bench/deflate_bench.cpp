// Pictures compressed on one worker and on every core: a PNG file and a PDF picture stream
// of an A4 page at 300 DPI (2480 × 3508), as a rendered card looks: white paper, a coloured
// band with a gradient, lines of dark "text", a round badge with soft edges and a photo.
// The bytes are the same either way (tested); the benchmark shows the time, beside libpng's
// own writer on one core. Throughput is picture pixels per second.
#include <benchmark/benchmark.h>

#include <png.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/codecs/raster_formats.h"
#include "platform/core/deflate.h"
#include "platform/core/task_pool.h"
#include "platform/pdf/pdf_document.h"
#include "platform/raster/bitmap32.h"

namespace {

using namespace dtp;

constexpr int kW = 2480, kH = 3508;

const TBitmap32& Page() {
  static const TBitmap32 page = [] {
    TBitmap32 b(kW, kH);
    std::mt19937 rng(5);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        TColor32 c = 0xFFFFFFFFu;
        if (y < 700) { // a band from blue to teal
          const uint32_t g = uint32_t(60 + 120 * x / kW);
          c = 0xFF000000u | 0x20u << 16 | g << 8 | 0xA0u;
        }
        if (y > 900 && y < 1700 && y % 60 < 34 && x > 240 && x < 2240 &&
            (x / 17 + y / 60) % 7 != 0) // lines of text, words apart
          c = (x + y) % 5 < 3 ? 0xFF202020u : 0xFF606060u;
        const double dx = x - 1900.0, dy = y - 400.0, d = std::sqrt(dx * dx + dy * dy) - 250;
        if (d < 1) { // a badge with a one-pixel soft edge
          const uint32_t a = d <= 0 ? 255 : uint32_t(255 * (1 - d));
          const uint32_t v = (0xE0 * a + 0x20 * (255 - a)) / 255;
          c = 0xFF000000u | v << 16 | 0x40u << 8 | 0x30u;
        }
        if (y >= 1900 && y < 3300 && x >= 240 && x < 2240) { // the photo
          const double s = std::sin(x * 0.011) * std::cos(y * 0.007);
          const uint32_t n = rng() % 12;
          const uint32_t r = uint32_t(130 + 90 * s) + n,
                         g = uint32_t(110 + 60 * s + (y % 200) / 8) + n,
                         bl = uint32_t(90 + 40 * std::cos(x * 0.003)) + n;
          c = 0xFF000000u | r << 16 | g << 8 | bl;
        }
        b.SetPixel(x, y, c);
      }
    return b;
  }();
  return page;
}

void SetRate(benchmark::State& state, size_t bytes) {
  state.counters["Mpixel/s"] = benchmark::Counter(
      double(kW) * kH * 1e-6 * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["bytes"] = double(bytes);
}

TTaskPool& OneWorker() {
  static TTaskPool pool(1);
  return pool;
}

// The PNG as kartolino-cli writes a rendered page (level 3, no alpha) and at the default 9.
void PngEncode(benchmark::State& state, TTaskPool* pool) {
  const TBitmap32& page = Page();
  TdtpPngFormat png;
  png.CompressionLevel = int(state.range(0));
  png.DropOpaqueAlpha = true;
  png.Pool = pool;
  size_t bytes = 0;
  for (auto _ : state) {
    TRasterMemoryStream out;
    png.SaveToStream(&out, page);
    bytes = out.Data().size();
  }
  SetRate(state, bytes);
}

void BM_PngEncode_OneWorker(benchmark::State& state) {
  PngEncode(state, &OneWorker());
}
void BM_PngEncode_Shared(benchmark::State& state) {
  PngEncode(state, nullptr);
}
// libpng's own writer (its filter choice, one zlib stream, one core) on the same page.
bool LibpngWrite(png_structp png, png_infop info, int level, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, kW, kH, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, level);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

void BM_PngEncode_Libpng(benchmark::State& state) {
  const TBitmap32& page = Page();
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> pixels(size_t(kW) * kH * 3);
    std::vector<png_bytep> rows(kH);
    for (int y = 0; y < kH; ++y) {
      const TColor32* p = page.ScanLine(y);
      uint8_t* out = rows[size_t(y)] = pixels.data() + size_t(y) * kW * 3;
      for (int x = 0; x < kW; ++x, out += 3) {
        out[0] = uint8_t(p[x] >> 16);
        out[1] = uint8_t(p[x] >> 8);
        out[2] = uint8_t(p[x]);
      }
    }
    bytes = 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep, size_t n) { *static_cast<size_t*>(png_get_io_ptr(p)) += n; },
        nullptr);
    if (!LibpngWrite(png, info, int(state.range(0)), rows.data())) state.SkipWithError("libpng");
    png_destroy_write_struct(&png, &info);
  }
  SetRate(state, bytes);
}

BENCHMARK(BM_PngEncode_Libpng)->Arg(3)->Arg(9)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngEncode_OneWorker)->Arg(3)->Arg(9)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngEncode_Shared)->Arg(3)->Arg(9)->Unit(benchmark::kMillisecond)->UseRealTime();

// The PDF's picture stream: RGB rows at zlib's fastest level, as TPdfDocument::Compress
// makes it (on the shared pool) and the same on one worker.
void BM_PdfDeflate_OneWorker(benchmark::State& state) {
  const TBitmap32& page = Page();
  TDeflateRows rows;
  rows.RowBytes = size_t(kW) * 3;
  rows.Rows = kH;
  rows.Fill = [&page](size_t first, size_t count, uint8_t* out) {
    for (size_t y = first; y < first + count; ++y) {
      const TColor32* p = page.ScanLine(int(y));
      for (int x = 0; x < kW; ++x, out += 3) {
        out[0] = uint8_t(p[x] >> 16);
        out[1] = uint8_t(p[x] >> 8);
        out[2] = uint8_t(p[x]);
      }
    }
  };
  TDeflateOptions options;
  options.Level = 1;
  options.Pool = &OneWorker();
  size_t bytes = 0;
  for (auto _ : state) bytes = DeflateRows(rows, options).size();
  SetRate(state, bytes);
}
void BM_PdfDeflate_Shared(benchmark::State& state) {
  const TBitmap32& page = Page();
  size_t bytes = 0;
  for (auto _ : state) bytes = pdf::TPdfDocument::Compress(page).Deflated.size();
  SetRate(state, bytes);
}
BENCHMARK(BM_PdfDeflate_OneWorker)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PdfDeflate_Shared)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
