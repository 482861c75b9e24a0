#pragma once
// What the document pushes to the rulers beside its view. How a ruler draws its ticks,
// labels and hair line is the ruler's own business; only these values come from the view.

#include <cstdint>

namespace dtp {

enum TRulerUnits : uint8_t { ruCenti, ruMilli, ruInch, ruPixel, ruNone };

class IRuler {
public:
  virtual ~IRuler() = default;
  virtual void SetUnits(TRulerUnits units) = 0;
  // Millimetres of the page that lie at the ruler's origin.
  virtual void SetOffset(float mm) = 0;
  virtual void SetPixelsPerMm(float pixelsPerMm) = 0;
  // The pointer's position along the ruler (pixels from its origin).
  virtual void SetHairLine(int pixels) = 0;
};

} // namespace dtp
