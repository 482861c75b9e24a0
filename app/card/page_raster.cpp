#include "app/card/page_raster.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/model/document.h"
#include "engine/model/page.h"
#include "platform/core/errors.h"
#include "platform/core/limits.h"
#include "platform/host/printer.h"
#include "platform/raster/bitmap32.h"

namespace dtp::card {

namespace {

std::string Number(double v) {
  std::ostringstream s;
  s.precision(6);
  s << v;
  return s.str();
}

// A printer whose sheet is a bitmap: every band is placed where a device would put it,
// nearest-neighbour, over white paper.
class TBitmapPrinter : public IPrinter {
public:
  explicit TBitmapPrinter(TBitmap32& sheet) : m_Sheet(sheet) {}
  void SetTitle(const std::string&) override {}
  void BeginDocument() override {}
  void NewPage() override {}
  void EndDocument() override {}
  TPoint PhysicalSize() const override { return {m_Sheet.Width(), m_Sheet.Height()}; }
  TPoint PhysicalOffset() const override { return {0, 0}; }
  void StretchBand(const TBitmap32& band, const TRect& device) override {
    const int w = device.Width(), h = device.Height();
    if (w <= 0 || h <= 0 || band.Empty()) return;
    for (int y = 0; y < h; ++y) {
      const int ty = device.Top + y;
      if (ty < 0 || ty >= m_Sheet.Height()) continue;
      const int sy = static_cast<int>(int64_t(y) * band.Height() / h);
      for (int x = 0; x < w; ++x) {
        const int tx = device.Left + x;
        if (tx < 0 || tx >= m_Sheet.Width()) continue;
        const int sx = static_cast<int>(int64_t(x) * band.Width() / w);
        m_Sheet.SetPixel(tx, ty, band.Pixel(sx, sy) | 0xFF000000u);
      }
    }
  }

private:
  TBitmap32& m_Sheet;
};

// Pixels of a page side at a resolution, refused beyond the picture limits.
int SidePixels(double mm, double dpm, const char* side) {
  const double px = std::nearbyint(mm * dpm);
  if (!std::isfinite(px) || px < 1)
    throw EDtpError(std::string("The page's ") + side + " is " + Number(mm) + " mm");
  if (px > limits::kMaxPictureSide)
    throw EDtpError(std::string("The page is too large to render (") + side + " " + Number(px) +
                    " pixels)");
  return static_cast<int>(px);
}

} // namespace

void RenderPageAsPrinted(TdtpPage& page, float dpm, TBitmap32& out) {
  page.EnsureLoaded();
  if (!page.Document()) throw EDtpError("The page belongs to no document");
  if (!std::isfinite(dpm) || dpm <= 0) throw EDtpError("Invalid resolution");
  const int w = SidePixels(page.PageWidth(), dpm, "width");
  const int h = SidePixels(page.PageHeight(), dpm, "height");
  if (int64_t(w) * h > limits::kMaxPicturePixels)
    throw EDtpError("The page is too large to render (" + std::to_string(w) + " x " +
                    std::to_string(h) + " pixels)");
  out.SetSize(w, h);
  out.Clear(0xFFFFFFFFu);
  TBitmapPrinter printer(out);
  page.PrintTo(printer, TRect{0, 0, w, h}, false, false, 0, dpm);
}

} // namespace dtp::card
