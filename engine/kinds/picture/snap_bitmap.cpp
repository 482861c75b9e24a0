#include <cmath>

#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/model/placeholder.h"

namespace dtp {

namespace {

// The picture frame's template children, the placeholder's pair at this size.
constexpr float kFrameWidth = 120, kFrameHeight = 80;

} // namespace

TdtpSnapBitmap::TdtpSnapBitmap() {
  AddPlaceHolderChildren(*this, kFrameWidth, kFrameHeight);
}

void TdtpSnapBitmap::PictureLoaded() {
  int pw = 0, ph = 0;
  const bool picture = PictureSize(pw, ph);
  for (int i = 0; i < std::min(ShapeCount(), 2); ++i) Shapes(i)->SetVisible(!picture);
  if (picture) {
    const float a = static_cast<float>(pw) * static_cast<float>(ph);
    const float b = m_DocWidth * m_DocHeight;
    // Zero pixels or a zero-area box: the box stays as it is; so does the box of a picture
    // that covers it or sits in it whole, which is what the frame was placed for.
    if (a > 0 && b > 0 && Fit() == TPictureFit::Stretch) {
      const float s = std::sqrt(a / b);
      const float w = pw / s, h = ph / s;
      SetBounds(m_DocLeft + (m_DocWidth - w) / 2, m_DocTop + (m_DocHeight - h) / 2, w, h);
    }
  }
  LockAspect();
  PictureChanged();
}

bool TdtpSnapBitmap::HitTestDeep(TPoint p, TdtpShape*& shape) {
  shape = nullptr;
  if (!GetScreenRegion().Contains(p)) return false;
  for (int i = ShapeCount() - 1; i >= 0; --i) {
    TdtpShape* child = Shapes(i);
    TdtpShape* found = nullptr;
    if (child->Visible() && child->HitTestDeep(p, found)) {
      shape = this;
      return true;
    }
  }
  // With the frame hidden, the picture decides: a transparent pixel lets the click through.
  if (m_CacheBitmap && !HitTestOpaque(p)) return false;
  shape = this;
  return true;
}

} // namespace dtp
