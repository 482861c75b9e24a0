#pragma once
// Helpers of the fill effect tests: an effect shape that paints its frame in one colour
// (an effect shape needs painted pixels to have a mask), the kernel levels, and a palette
// whose entry i is the colour i so that a pixel names the entry it came from.

#include "engine/kinds/effects/fill_kernels.h"
#include "engine/kinds/effects/gradient_effect.h"
#include "engine/model/effect_shape.h"
#include "platform/raster/bitmap32.h"

namespace dtp::test {

class TFilledEffectShape : public TdtpEffectShape {
public:
  explicit TFilledEffectShape(TColor32 c = 0xFFFF0000u) : m_Color(c) {}
  void Paint(TBitmap32& bitmap, const TDeviceContext&) override {
    bitmap.FillRect(DeviceLeft(), DeviceTop(), DeviceRight(), DeviceBottom(), m_Color);
  }

private:
  TColor32 m_Color;
};

inline TdtpGradientEffect::TPalette IndexPalette() {
  TdtpGradientEffect::TPalette p;
  for (uint32_t i = 0; i < 256; ++i) p[i] = 0xFF000000u | i;
  return p;
}

} // namespace dtp::test
