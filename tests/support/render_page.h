#pragma once
// The current page of a document drawn as the golden-picture tests look at it: through the
// render recursion at one resolution, over a grey desk with `pad` mm of desk around it.

#include <cstring>

#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/render.h"
#include "platform/raster/bitmap32.h"

namespace dtp::test {

inline TDeviceContext GoldenContext(TDeviceType device, float dpm) {
  TDeviceContext c;
  c.Device = device;
  c.ScreenDpm = dpm;
  c.RenderDpm = dpm;
  c.Quality = sfLinear;
  return c;
}

inline TBitmap32 RenderPageOnDesk(TdtpDocument& doc, TDeviceType device, float dpm, float pad = 0) {
  TdtpPage* page = doc.CurrentPage();
  const TFloatRect area{-pad, -pad, page->DocWidth() + pad, page->DocHeight() + pad};
  TBitmap32 bmp(int((area.Right - area.Left) * dpm + 0.5f),
                int((area.Bottom - area.Top) * dpm + 0.5f));
  bmp.Clear(0xFF808080u);
  DrawShape(*page, bmp, area, true, GoldenContext(device, dpm));
  return bmp;
}

// Whether two pictures have the same size and every pixel the same.
inline bool SamePixels(const TBitmap32& a, const TBitmap32& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.ScanLine(y), b.ScanLine(y), sizeof(TColor32) * size_t(a.Width())) != 0)
      return false;
  return true;
}

} // namespace dtp::test
