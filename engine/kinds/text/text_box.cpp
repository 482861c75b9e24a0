// A text as a box on the page: hit anywhere inside it, fitted into the rectangle it is
// inserted into, resized as a whole by its handles.
#include <algorithm>
#include <cmath>

#include "engine/kinds/text/text_base.h"
#include "engine/model/document.h"
#include "engine/model/handles.h"

namespace dtp {

bool TdtpTextBaseShape::HitTest(TPoint p) {
  if (TdtpEffectShape::HitTest(p)) return true;
  // The box itself, whatever the letters leave uncovered.
  return m_Document && TdtpShape::GetDeviceRegion().Contains(p);
}

bool TdtpTextBaseShape::HitTestDeep(TPoint p, TdtpShape*& shape) {
  if (TdtpEffectShape::HitTestDeep(p, shape)) return true;
  if (!m_Document || !TdtpShape::GetDeviceRegion().Contains(p)) return false;
  shape = this;
  return true;
}

bool TdtpTextBaseShape::ScalesWithFont() const {
  return m_ScaleFontOnResize && m_AutoSize && !m_Multiline;
}

void TdtpTextBaseShape::FitToInsertedRect(const TFloatRect& r) {
  if (!ScalesWithFont() || !m_Document) return;
  const float rw = std::fabs(r.Right - r.Left), rh = std::fabs(r.Bottom - r.Top);
  if (rw <= 0 || rh <= 0 || m_DocWidth <= 0 || m_DocHeight <= 0) return;
  FitLettersInto(rw, rh);
  SetPosition(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom));
}

void TdtpTextBaseShape::FitLettersInto(float w, float h) {
  SetFontHeight(GetFontHeight() * std::min(h / m_DocHeight, w / m_DocWidth));
  // A line's width need not grow exactly with its letters (spacing, rounding of the
  // outlines): shrink once more when it still sticks out.
  if (m_DocWidth > w && m_DocWidth > 0) SetFontHeight(GetFontHeight() * w / m_DocWidth);
}

void TdtpTextBaseShape::ApplyDrag() {
  const TdtpHandle* handle = nullptr;
  if (m_HandlePainter && m_DragHandle >= 0 &&
      static_cast<size_t>(m_DragHandle) < m_HandlePainter->Handles().size())
    handle = &m_HandlePainter->Handles()[static_cast<size_t>(m_DragHandle)];
  const int kind = handle ? static_cast<int>(handle->Code) : static_cast<int>(hkNone);
  if (!ScalesWithFont() || kind < hkTopLeft || kind > hkTop) {
    TdtpEffectShape::ApplyDrag();
    return;
  }
  TUndoGuard group(m_Document);
  const float left = m_DragLeft, top = m_DragTop, width = m_DragWidth;
  TdtpEffectShape::ApplyDrag();
  // Where along the width the box stays put: its right edge for the left handles, its
  // middle for the top and bottom ones, its left edge for the right handles.
  float keep = 0;
  if (kind == hkTopLeft || kind == hkLeft || kind == hkBottomLeft)
    keep = 1;
  else if (kind == hkTop || kind == hkBottom)
    keep = 0.5f;
  const float shift = (width - m_DocWidth) * keep;
  SetPosition(left + m_AngleCos * shift, top - m_AngleSin * shift);
}

} // namespace dtp
