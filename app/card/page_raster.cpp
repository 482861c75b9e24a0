/*
 * Renders a page through its own print path into a printer whose paper is a bitmap.
 * RenderPageAsPrinted checks page and resolution, sizes the bitmap from the page's millimetres and
 * the pixel limits, paints it white, then lets TBitmapPrinter copy each band nearest-neighbour
 * onto it. PageFitsPictureLimits applies the same size tests without rendering.
 */
#include "app/card/page_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model/document.h"
#include "engine/model/page.h"
#include "platform/core/errors.h"
#include "platform/core/limits.h"
#include "platform/host/printer.h"
#include "platform/raster/bitmap32.h"

namespace dtp::card {

namespace {

// Six significant digits keep messages short: 210.0 prints as "210", 1234567 as "1.23457e+06".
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
    // Only the part of the device rectangle on the sheet is written.
    const int x0 = std::max(0, -device.Left), x1 = std::min(w, m_Sheet.Width() - device.Left);
    const int y0 = std::max(0, -device.Top), y1 = std::min(h, m_Sheet.Height() - device.Top);
    // Rows need no such test: an empty y range simply leaves the loop below without a pass.
    if (x0 >= x1) return;
    const bool same = w == band.Width();
    std::vector<int> columns;
    if (!same) {
      columns.resize(static_cast<size_t>(w));
      for (int x = 0; x < w; ++x)
        columns[size_t(x)] = static_cast<int>(int64_t(x) * band.Width() / w);
    }
    for (int y = y0; y < y1; ++y) {
      const TColor32* from = band.ScanLine(static_cast<int>(int64_t(y) * band.Height() / h));
      TColor32* to = m_Sheet.ScanLine(device.Top + y) + device.Left;
      // Alpha is forced to full so the sheet stays opaque whatever the band carries.
      for (int x = x0; x < x1; ++x) to[x] = from[same ? x : columns[size_t(x)]] | 0xFF000000u;
    }
  }

private:
  TBitmap32& m_Sheet;
};

// Pixels of a page side at a resolution, refused beyond the picture limits.
int SidePixels(double mm, double dpm, const char* side) {
  // Rounded to nearest: 148 mm at 10 pixels per mm gives 1480.
  const double px = std::nearbyint(mm * dpm);
  if (!std::isfinite(px) || px < 1)
    throw EDtpError(std::string("The page's ") + side + " is " + Number(mm) + " mm");
  if (px > limits::kMaxPictureSide)
    throw EDtpError(std::string("The page is too large to render (") + side + " " + Number(px) +
                    " pixels)");
  return static_cast<int>(px);
}

} // namespace

bool PageFitsPictureLimits(double widthMm, double heightMm, double dpm) {
  const double w = std::nearbyint(widthMm * dpm), h = std::nearbyint(heightMm * dpm);
  return std::isfinite(w) && std::isfinite(h) && w >= 1 && h >= 1 && w <= limits::kMaxPictureSide &&
         h <= limits::kMaxPictureSide && w * h <= static_cast<double>(limits::kMaxPicturePixels);
}

void RenderPageAsPrinted(TdtpPage& page, float dpm, TBitmap32& out) {
  page.EnsureLoaded();
  if (!page.Document()) throw EDtpError("The page belongs to no document");
  if (!std::isfinite(dpm) || dpm <= 0) throw EDtpError("Invalid resolution");
  const int w = SidePixels(page.PageWidth(), dpm, "width");
  const int h = SidePixels(page.PageHeight(), dpm, "height");
  // Each side may pass its own limit while their product exceeds the total; it is taken in 64 bits
  // so it cannot overflow int.
  if (int64_t(w) * h > limits::kMaxPicturePixels)
    throw EDtpError("The page is too large to render (" + std::to_string(w) + " x " +
                    std::to_string(h) + " pixels)");
  out.SetSize(w, h);
  out.Clear(0xFFFFFFFFu);
  TBitmapPrinter printer(out);
  page.PrintTo(printer, TRect{0, 0, w, h}, false, false, 0, dpm);
}

} // namespace dtp::card
