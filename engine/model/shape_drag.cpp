/*
 * DragPreview turns a pointer delta and a handle kind into a proposed left, top, width, height and
 * angle, and the shape's committed bounds stay untouched. It first brings the delta into the
 * shape's own axes. It then works out an offset (dx, dy), scales (sx, sy) and an angle change, and
 * stores them in the m_Drag* fields. It also returns them as an affine matrix, which moves each
 * handle's DragPosition for the preview. HitTestHandle sets m_DragHandle, which this method reads
 * for rotate and point handles, and ApplyDrag later commits the m_Drag* fields. The handle painter
 * is created lazily and rebuilt by UpdateHandles, which PaintSelection calls before painting.
 */
#include "engine/model/shape.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/model/document.h"
#include "engine/model/shape_internal.h"
#include "platform/core/brackets.h"
#include "platform/core/errors.h"
#include "platform/core/numeric.h"
#include "platform/core/text.h"

namespace dtp {

// ---------------------------------------------------------------------------------------
// dragging

void TdtpShape::DragCustomHandle(float& /*dx*/, float& /*dy*/, THandleKind /*kind*/,
                                 TFloatPoint /*delta*/, float& /*dAngle*/, float& /*sy*/,
                                 float& /*sx*/) {}

TAffineMatrix TdtpShape::DragPreview(TFloatPoint delta, THandleKind kind, bool toggle) {
  if (!m_HandlePainter) UpdateHandles();
  std::vector<TdtpHandle>& handles = m_HandlePainter->Handles();
  // Every DragPosition is reset first, so handles that this kind does not move still show at their
  // current place. For example, a point drag moves only one handle, and custom kinds skip the
  // transform below.
  for (TdtpHandle& hd : handles) hd.DragPosition = hd.Position;

  // A shape that has not been sized yet has no extent to scale; use the smallest size a
  // shape may have so that the ratios stay finite.
  const float W = m_DocWidth > 0 ? m_DocWidth : 0.1f;
  const float H = m_DocHeight > 0 ? m_DocHeight : 0.1f;
  // The delta is rotated into local axes, so a drag along a rotated shape's own width changes only
  // sx.
  const TFloatPoint d = DocDeltaToLocal(delta);
  float dx = 0, dy = 0, sx = 1, sy = 1, dA = 0;

  if (kind == hkBody) {
    dx = d.X;
    dy = d.Y;
  } else if (kind >= hkTopLeft && kind <= hkTop) {
    const bool left = kind == hkTopLeft || kind == hkLeft || kind == hkBottomLeft;
    const bool right = kind == hkBottomRight || kind == hkRight || kind == hkTopRight;
    const bool top = kind == hkTopLeft || kind == hkTopRight || kind == hkTop;
    const bool bottom = kind == hkBottomLeft || kind == hkBottom || kind == hkBottomRight;
    // For example, with W = 100 and a left handle dragged by d.X = 20, sx = 80/100 = 0.8; dx then
    // becomes 100 - 80 = 20, so the right edge stays fixed.
    if (left) sx = (W - d.X) / W;
    if (right) sx = (W + d.X) / W;
    if (top) sy = (H - d.Y) / H;
    if (bottom) sy = (H + d.Y) / H;
    // A side handle moves only one axis, so the other axis copies its scale to keep the
    // proportions.
    if (m_PreserveAspect || ScalesWithFont()) {
      if (kind == hkLeft || kind == hkRight) sy = sx;
      if (kind == hkBottom || kind == hkTop) sx = sy;
    }
    if (ScalesWithFont() && (left || right) && (top || bottom)) {
      // One scale for both sides: the dragged corner's nearest point on the diagonal.
      const float s = (sx * W * W + sy * H * H) / (W * W + H * H);
      sx = sy = s;
    }
    // The size is floored at 1 and then passed through ConstrainSize, and sx and sy are worked out
    // again from the result. The preview therefore matches what ApplyDrag will accept. If resizing
    // is not allowed, both scales come back as 1.
    m_DragWidth = std::max(1.0f, sx * W);
    m_DragHeight = std::max(1.0f, sy * H);
    ConstrainSize(m_DragWidth, m_DragHeight);
    sx = m_DragWidth / W;
    sy = m_DragHeight / H;
    // A left or top handle moves the origin by the amount the size shrank, so the opposite edge
    // stays where it was.
    if (left) dx = W - m_DragWidth;
    if (top) dy = H - m_DragHeight;
    // A side handle centres the axis it does not drag. When that axis was not coupled, its size is
    // unchanged and the offset is 0.
    if (kind == hkLeft || kind == hkRight) dy = (H - m_DragHeight) / 2;
    if (kind == hkBottom || kind == hkTop) dx = (W - m_DragWidth) / 2;
  } else if (kind == hkRotate) {
    // The handle hit by HitTestHandle is preferred; otherwise the first hkRotate handle is used.
    const TdtpHandle* hd = (m_DragHandle >= 0 && m_DragHandle < static_cast<int>(handles.size()))
                               ? &handles[static_cast<size_t>(m_DragHandle)]
                               : nullptr;
    if (!hd) {
      const int i = m_HandlePainter->IndexOfKind(hkRotate);
      hd = i >= 0 ? &handles[static_cast<size_t>(i)] : nullptr;
    }
    if (hd) {
      const double hx = hd->Position.X, hy = hd->Position.Y;
      // The angle change is measured at the local centre, from the handle before and after the
      // drag. For example, a handle 10 right of centre dragged by (0, 10) gives a1 = 0 and a2 =
      // 45°, so dA = -45.
      const double a1 = std::atan2(hy - H / 2.0, hx - W / 2.0);
      const double a2 = std::atan2(hy + d.Y - H / 2.0, hx + d.X - W / 2.0);
      dA = static_cast<float>((a1 - a2) * 180.0 / kPi);
      const float stepAngle = m_Document ? m_Document->StepAngle() : 0;
      // Snapping happens when the document has a step and toggle is off, or when it has none and
      // toggle is on, using 5 degrees by default. For example, with m_DocAngle 30, dA -47 and step
      // 5, Round(-3.4) = -3, which gives dA = -45.
      if ((stepAngle > 0 && !toggle) || (stepAngle <= 0 && toggle)) {
        const float step = stepAngle == 0 ? 5.0f : stepAngle;
        if (step > 0) dA = static_cast<float>(Round((m_DocAngle + dA) / step) * step - m_DocAngle);
      }
    }
  } else if (kind == hkPoint) {
    if (m_DragHandle >= 0 && m_DragHandle < static_cast<int>(handles.size())) {
      TdtpHandle& hd = handles[static_cast<size_t>(m_DragHandle)];
      hd.DragPosition = {hd.Position.X + d.X, hd.Position.Y + d.Y};
    }
  } else if (kind != hkNone) {
    // This is a hook for other handle kinds; the base version leaves every value at its identity.
    DragCustomHandle(dx, dy, kind, d, dA, sy, sx);
  }

  const float c = m_AngleCos, s = m_AngleSin;
  // The local offset goes back into parent axes with the same rotation as LocalToParent.
  m_DragLeft = m_DocLeft + c * dx + s * dy;
  m_DragTop = m_DocTop - s * dx + c * dy;
  m_DragWidth = sx * W;
  m_DragHeight = sy * H;
  m_DragAngle = m_DocAngle + dA;

  TdtpAffineTransform t;
  t.Scale(sx, sy);
  // The rotation turns about the centre of the new size, after scaling and before the offset.
  if (dA != 0) t.Rotate(-dA, m_DragWidth / 2.0, m_DragHeight / 2.0);
  t.Translate(dx, dy);
  if (kind >= hkBody && kind <= hkRotate)
    for (TdtpHandle& hd : handles) t.Transform(hd.Position, hd.DragPosition);
  m_DragTransform = t.Matrix();
  return m_DragTransform;
}

TdtpHandlePainter& TdtpShape::EnsureHandlePainter() {
  if (!m_HandlePainter) {
    // The document may supply its own painter for this shape.
    if (m_Document) m_HandlePainter = m_Document->CreateHandlePainter(this);
    // A custom painter request without a handler leaves the shape with the plain one.
    if (!m_HandlePainter) m_HandlePainter = std::make_unique<TdtpHandlePainter>(this);
  }
  // The shape is set again on every call, including when the painter already existed.
  m_HandlePainter->SetShape(this);
  return *m_HandlePainter;
}

void TdtpShape::UpdateHandles() {
  EnsureHandlePainter().Rebuild();
}

void TdtpShape::PaintSelection(TCanvas& canvas) {
  UpdateHandles();
  m_HandlePainter->Paint(canvas);
}

} // namespace dtp
