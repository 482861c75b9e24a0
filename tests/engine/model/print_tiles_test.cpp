// Caches too large for one bitmap: a shape without bitmap effects is painted only where a
// band needs it and must give the band the pixels the whole cache gives; a shape with
// effects is cached whole at the highest resolution that fits. Printing at the device's
// resolution must never ask for a bitmap beyond the picture limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/kinds/vector/box_shapes.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/render.h"
#include "platform/core/limits.h"
#include "tests/support/recording_printer.h"
#include "tests/support/solid_shape.h"

namespace dtp {
namespace {

using test::TSolidShape;

// A solid shape whose cache goes through the effects stage, as an effect shape's would.
class TEffectSolid : public TSolidShape {
public:
  using TSolidShape::TSolidShape;
  bool HasBitmapEffects() const override { return true; }
  void PostProcess(TBitmap32& bitmap, const TDeviceContext& context) override {
    ++Processed;
    LargestCache = std::max<int64_t>(LargestCache, int64_t(bitmap.Width()) * bitmap.Height());
    TSolidShape::PostProcess(bitmap, context);
  }
  int Processed = 0;
  int64_t LargestCache = 0;
};

std::unique_ptr<TdtpShape> Ellipse(float l, float t, float w, float h, TColor fill, float angle) {
  auto e = std::make_unique<TdtpEllipseShape>();
  e->SetBoundsAndAngle(l, t, w, h, angle);
  e->SetFillColor(fill);
  e->SetOutlineColor(0x202020);
  e->SetOutlineWidth(0.7f);
  return e;
}

// A sheet as the print dialog builds it: page copies standing on a page, turned, one
// translucent, each with antialiased and solid shapes of its own.
void BuildSheet(TdtpDocument& doc) {
  doc.SetPageWidth(60);
  doc.SetPageHeight(80);
  TdtpPage& sheet = *doc.CurrentPage();
  struct TCopy {
    float Angle, X, Y;
    int Alpha;
  };
  const TCopy copies[] = {
      {90, 0, 40, 255}, {270, 60, 40, 255}, {180, 60, 80, 200}, {17, 5, 45, 255}};
  for (const TCopy& c : copies) {
    auto copy = std::make_unique<TdtpPage>();
    TdtpPage& p = static_cast<TdtpPage&>(*sheet.Shapes(sheet.AddShape(std::move(copy))));
    p.SetDocWidth(40);
    p.SetDocHeight(30);
    p.SetPageColor(0xE0F0FF);
    p.AddShape(std::make_unique<TSolidShape>(0xFF2040E0u, 0xFFE04020u));
    p.Shapes(0)->SetBounds(3, 4, 20, 12);
    p.AddShape(Ellipse(18, 10, 19, 15, 0x20A040, 0));
    p.AddShape(Ellipse(6, 17, 14, 9, 0xA020C0, 33)); // cached inside the copy
    p.SetDocAngle(c.Angle);
    p.SetDocLeft(c.X);
    p.SetDocTop(c.Y);
    p.SetMasterAlpha(c.Alpha);
  }
}

TDeviceContext PrintContext(float dpm, int64_t maxCachePixels) {
  TDeviceContext c;
  c.Device = dtPrinter;
  c.BackColor = 0x00FFFFFFu;
  c.ScreenDpm = c.RenderDpm = dpm;
  c.Quality = sfLinear;
  c.MaxCachePixels = maxCachePixels;
  return c;
}

void FreeAllCaches(TdtpDocument& doc) {
  doc.CurrentPage()->FreeCaches();
}

// Bands of the page drawn with whole caches and with caches painted in parts (the limit
// forced low enough that every copy is painted by parts) carry the same pixels.
TEST(PrintTiles, PartsGiveTheWholeCachesPixels) {
  TdtpDocument doc;
  BuildSheet(doc);
  TdtpPage& page = *doc.CurrentPage();
  const struct {
    const char* What;
    float Dpm;
    TStretchFilter Filter;
    int BandRows;
  } cases[] = {
      {"one band, linear", 6, sfLinear, 1},
      {"four bands, linear", 9, sfLinear, 4},
      {"three bands, Lanczos", 7.5f, sfLanczos, 3},
      {"five bands, nearest", 8, sfNearest, 5},
  };
  for (const auto& c : cases) {
    const int w = int(60 * c.Dpm), h = int(80 * c.Dpm);
    for (int band = 0; band < c.BandRows; ++band) {
      const int top = h * band / c.BandRows, bottom = h * (band + 1) / c.BandRows;
      const TFloatRect area{0, top / c.Dpm, w / c.Dpm, bottom / c.Dpm};
      TBitmap32 out[2];
      for (int tiled = 0; tiled < 2; ++tiled) {
        FreeAllCaches(doc);
        TDeviceContext ctx = PrintContext(c.Dpm, tiled ? 5000 : limits::kMaxPicturePixels);
        ctx.Quality = c.Filter;
        out[tiled].SetSize(w, bottom - top);
        out[tiled].Clear(0xFFFFFFFFu);
        DrawShape(page, out[tiled], area, true, ctx);
      }
      // Samples are taken exactly as from the whole cache. The only freedom left is the
      // vector painters' rounding of a point moved by whole pixels (a*x + (b - x0) against
      // a*x + b - x0), which may turn an edge pixel's coverage by one step.
      int differing = 0, largest = 0;
      for (int y = 0; y < out[0].Height(); ++y)
        for (int x = 0; x < w; ++x) {
          const TColor32 p = out[0].Pixel(x, y), q = out[1].Pixel(x, y);
          if (p == q) continue;
          ++differing;
          for (int shift : {0, 8, 16, 24})
            largest =
                std::max(largest, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
        }
      EXPECT_LE(differing, 2) << c.What << ", band " << band;
      EXPECT_LE(largest, 1) << c.What << ", band " << band;
      // The copies were drawn at all: not just page colour.
      int dark = 0;
      for (int y = 0; y < out[1].Height(); ++y)
        for (int x = 0; x < w; ++x) dark += (out[1].Pixel(x, y) & 0xFF) < 0x80;
      EXPECT_GT(dark, 0) << c.What << ", band " << band;
    }
  }
  // Nothing painted by parts is kept as a cache.
  for (int i = 0; i < page.ShapeCount(); ++i) EXPECT_EQ(page.Shapes(i)->CacheBitmap(), nullptr);
}

// A turned shape whose whole cache at the device's resolution lies beyond the limits (here
// 13 000 × 13 000 pixels, 169 Mpixel) on a small page: printing it draws it, band by band.
TEST(PrintTiles, DeviceResolutionBeyondThePictureLimitsPrints) {
  const struct {
    const char* What;
    bool Effects;
  } cases[] = {{"painted in parts", false}, {"effects at a lower resolution", true}};
  for (const auto& c : cases) {
    TdtpDocument doc;
    doc.SetPageWidth(50);
    doc.SetPageHeight(40);
    doc.SetPrintQuality(pqDevice);
    std::unique_ptr<TSolidShape> big;
    if (c.Effects)
      big = std::make_unique<TEffectSolid>(0xFF2040E0u);
    else
      big = std::make_unique<TSolidShape>(0xFF2040E0u);
    TSolidShape* shape = big.get();
    shape->SetBoundsAndAngle(-100, -100, 260, 260, 3);
    doc.AddShape(std::move(big));
    const float dpm = 50; // 2500 × 2000 device pixels for the page
    ASSERT_GT(int64_t(260 * dpm) * int64_t(260 * dpm), limits::kMaxPicturePixels);
    test::TRecordingPrinter printer(2500, 2000);
    ASSERT_NO_THROW(doc.PrintAll(printer)) << c.What;
    ASSERT_FALSE(printer.Bands.empty()) << c.What;
    const TBitmap32 sheet = printer.Assemble();
    EXPECT_EQ(sheet.Pixel(1250, 1000), 0xFF2040E0u) << c.What;
    EXPECT_EQ(sheet.Pixel(10, 1990), 0xFF2040E0u) << c.What;
    if (c.Effects) {
      auto* effects = static_cast<TEffectSolid*>(shape);
      // Built once for all bands, within the limits.
      EXPECT_EQ(effects->Processed, 1) << c.What;
      EXPECT_LE(effects->LargestCache, limits::kMaxPicturePixels) << c.What;
      EXPECT_GT(effects->LargestCache, limits::kMaxPicturePixels / 2) << c.What;
    }
  }
}

} // namespace
} // namespace dtp
