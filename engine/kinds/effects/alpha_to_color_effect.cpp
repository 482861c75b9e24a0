/*
 * Runs the active kernel level's alpha-to-colour span over each scan line in turn, giving it the
 * row's width and both colours.
 */
#include "engine/kinds/effects/alpha_to_color_effect.h"

#include "engine/kinds/effects/fill_kernels.h"

namespace dtp {

void TdtpAlphaToColorEffect::Apply(TBitmap32& bitmap, const TDeviceContext& /*context*/) {
  const fill::TAlphaToColorSpan span = ActiveFillKernels().AlphaToColorSpan;
  for (int y = 0; y < bitmap.Height(); ++y)
    span(bitmap.ScanLine(y), bitmap.Width(), m_Color1, m_Color2);
}

} // namespace dtp
