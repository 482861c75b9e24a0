/*
 * Keeps a shape's placement: left and top in its parent, width, height and an angle in degrees,
 * with its cosine and sine cached. Points move between the local, parent, document and screen
 * frames by walking up the parent chain. Single-field setters and the box setters all go through
 * SetBoundsAndAngle. It records undo in one group and lays grouped children out by their anchors
 * before storing the new size. It then invalidates and notifies. ConstrainSize and
 * ConstrainPosition apply the resize and move permissions, the min and max limits and the aspect
 * ratio, which SetBoundsConstrained and ApplyDrag rely on.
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

namespace {

float CosDeg(float a) {
  return static_cast<float>(std::cos(DegToRad(a)));
}
float SinDeg(float a) {
  return static_cast<float>(std::sin(DegToRad(a)));
}

// One axis of a child's layout when its grouped parent goes from size P to P'.
void LayoutAxis(float p, float z, float parentOld, float parentNew, bool posProp, bool sizeProp,
                bool lowLock, bool highLock, float& newPos, float& newSize) {
  // An old parent size of 0 gives no ratio. Proportional or low-locked children go to 0, and
  // proportional or high-locked sizes fill the new parent.
  if (parentOld == 0) {
    newPos = (posProp || lowLock) ? 0 : p;
    newSize = (sizeProp || highLock) ? parentNew : z;
    return;
  }
  // For example, with a parent going from 100 to 200 and a child at p = 10, z = 20, both
  // proportional: r = 2, size 40, pos = 20*2 - 20 = 20, so the centre moves from 20 to 40.
  const float r = parentNew / parentOld;
  newSize = sizeProp ? z * r : z;
  // Without proportional position or low lock, the child's far edge stays at p + z.
  if (posProp)
    newPos = (p + z / 2) * r - newSize / 2;
  else if (lowLock)
    newPos = p;
  else
    newPos = p + z - newSize;
}

} // namespace

// ---------------------------------------------------------------------------------------
// geometry

void TdtpShape::UpdateAngleTrig() {
  // This must run after every change to m_DocAngle, because every frame conversion reads the
  // cached values.
  m_AngleCos = CosDeg(m_DocAngle);
  m_AngleSin = SinDeg(m_DocAngle);
}

// At 90°, c = 0 and s = 1, so local (10, 0) maps to (left, top - 10).
TFloatPoint TdtpShape::LocalToParent(TFloatPoint p) const {
  const double c = m_AngleCos, s = m_AngleSin;
  return {static_cast<float>(m_DocLeft + p.X * c + p.Y * s),
          static_cast<float>(m_DocTop - p.X * s + p.Y * c)};
}

// The inverse uses the transposed rotation after the origin is removed.
TFloatPoint TdtpShape::ParentToLocal(TFloatPoint p) const {
  const double c = m_AngleCos, s = m_AngleSin;
  const double qx = p.X - m_DocLeft, qy = p.Y - m_DocTop;
  return {static_cast<float>(qx * c - qy * s), static_cast<float>(qx * s + qy * c)};
}

// The shape's own transform is applied first and then its parent's, up to a shape with no parent;
// DocToLocal walks the same chain in reverse.
TFloatPoint TdtpShape::LocalToDoc(TFloatPoint p) const {
  const TFloatPoint q = LocalToParent(p);
  return m_Parent ? m_Parent->LocalToDoc(q) : q;
}

TFloatPoint TdtpShape::DocToLocal(TFloatPoint p) const {
  if (m_Parent) p = m_Parent->DocToLocal(p);
  return ParentToLocal(p);
}

// A delta has no translation, so only rotations are applied, the outermost parent's first.
TFloatPoint TdtpShape::DocDeltaToLocal(TFloatPoint d) const {
  if (m_Parent) d = m_Parent->DocDeltaToLocal(d);
  const double c = m_AngleCos, s = m_AngleSin;
  return {static_cast<float>(d.X * c - d.Y * s), static_cast<float>(d.X * s + d.Y * c)};
}

// Without a document, screen and local coordinates are the same.
TFloatPoint TdtpShape::LocalToScreen(TFloatPoint p) const {
  if (!m_Document) return p;
  return m_Document->DocToScreen(LocalToDoc(p));
}

TFloatPoint TdtpShape::ScreenToLocal(TFloatPoint p) const {
  if (!m_Document) return p;
  return DocToLocal(m_Document->ScreenToDoc(p));
}

// The device edges come from the translation terms, and the right and bottom edges add only the
// diagonal scale times the size.
int TdtpShape::DeviceLeft() const {
  return static_cast<int>(Round(m_DeviceTransform.m20));
}
int TdtpShape::DeviceTop() const {
  return static_cast<int>(Round(m_DeviceTransform.m21));
}
int TdtpShape::DeviceRight() const {
  return static_cast<int>(Round(m_DeviceTransform.m00 * m_DocWidth + m_DeviceTransform.m20));
}
int TdtpShape::DeviceBottom() const {
  return static_cast<int>(Round(m_DeviceTransform.m11 * m_DocHeight + m_DeviceTransform.m21));
}

// The result is the axis-aligned hull of the four rotated corners in parent coordinates. With
// margins, the outer extents widen the local rectangle first.
TFloatRect TdtpShape::GetBoundingBox(bool withMargins) const {
  float l = 0, t = 0, r = m_DocWidth, b = m_DocHeight;
  if (withMargins) {
    l = -m_OuterLeft;
    t = -m_OuterTop;
    r = m_DocWidth + m_OuterRight;
    b = m_DocHeight + m_OuterBottom;
  }
  const TFloatPoint corners[4] = {LocalToParent({l, t}), LocalToParent({r, t}),
                                  LocalToParent({r, b}), LocalToParent({l, b})};
  TFloatRect box{corners[0].X, corners[0].Y, corners[0].X, corners[0].Y};
  for (const auto& p : corners) {
    box.Left = std::min(box.Left, p.X);
    box.Top = std::min(box.Top, p.Y);
    box.Right = std::max(box.Right, p.X);
    box.Bottom = std::max(box.Bottom, p.Y);
  }
  return box;
}

void TdtpShape::SetBoxLeft(float x) {
  // The shape shifts by the gap between the wanted and the current box edge, and the size is kept.
  // For example, with m_DocLeft 50, BoxLeft 40 and x = 0, the new left is 10.
  SetBounds(m_DocLeft + (x - BoxLeft()), m_DocTop, m_DocWidth, m_DocHeight);
}
void TdtpShape::SetBoxTop(float y) {
  SetBounds(m_DocLeft, m_DocTop + (y - BoxTop()), m_DocWidth, m_DocHeight);
}
void TdtpShape::SetBoxRight(float x) {
  SetBounds(m_DocLeft + (x - BoxRight()), m_DocTop, m_DocWidth, m_DocHeight);
}
void TdtpShape::SetBoxBottom(float y) {
  SetBounds(m_DocLeft, m_DocTop + (y - BoxBottom()), m_DocWidth, m_DocHeight);
}

// The shape is moved twice, by two SetBounds calls with separate undo groups.
void TdtpShape::CentreAt(float x, float y) {
  const TFloatRect box = GetBoundingBox(false);
  SetBoxLeft(x - box.Width() / 2);
  SetBoxTop(y - box.Height() / 2);
}

TFloatRect TdtpShape::GetShapesBounds() const {
  // With no children, the result is an empty rectangle. Otherwise the union is seeded from the
  // first child, so the origin is not included.
  if (m_Shapes.empty()) return {};
  TFloatRect r = m_Shapes.front()->GetBoundingBox(false);
  for (const auto& c : m_Shapes) {
    const TFloatRect b = c->GetBoundingBox(false);
    r.Left = std::min(r.Left, b.Left);
    r.Top = std::min(r.Top, b.Top);
    r.Right = std::max(r.Right, b.Right);
    r.Bottom = std::max(r.Bottom, b.Bottom);
  }
  return r;
}

// The point is handed up to the parent in parent coordinates and brought back. A shape without a
// parent returns it unchanged.
TFloatPoint TdtpShape::SnapPoint(TFloatPoint p) const {
  if (!m_Parent) return p;
  return ParentToLocal(m_Parent->SnapPoint(LocalToParent(p)));
}

bool TdtpShape::ConstrainSize(float& w, float& h) const {
  // When resizing is not allowed, the values are put back to the current size and the method
  // returns false.
  if (!m_AllowResize) {
    w = m_DocWidth;
    h = m_DocHeight;
    return false;
  }
  const TFloatSizeConstraint& c = *m_Constraints;
  if (c.MinWidth > 0) w = std::max(c.MinWidth, w);
  if (c.MaxWidth > 0) w = std::min(c.MaxWidth, w);
  if (c.MinHeight > 0) h = std::max(c.MinHeight, h);
  if (c.MaxHeight > 0) h = std::min(c.MaxHeight, h);
  // A lower limit of 0 or less means no limit. The 0.1 floor keeps w / h finite below.
  w = std::max(0.1f, w);
  h = std::max(0.1f, h);
  if (m_PreserveAspect) {
    // A ratio that cannot be applied (0, infinite, NaN) leaves the values reached so far.
    const float ratio = m_AspectRatio;
    if (ratio > 0 && std::isfinite(ratio)) {
      // The side that is too long shrinks. For example, with ratio 2, w = 100 and h = 80, w/h =
      // 1.25, so h becomes 50. The minimums then take precedence over the ratio.
      if (w / h > ratio)
        w = h * ratio;
      else
        h = w / ratio;
      if (w < c.MinWidth) {
        w = c.MinWidth;
        h = c.MinWidth / ratio;
      }
      if (h < c.MinHeight) {
        h = c.MinHeight;
        w = c.MinHeight * ratio;
      }
    }
  }
  return true;
}

bool TdtpShape::ConstrainPosition(float& x, float& y, float w, float h) const {
  // When moving is not allowed, the position is reset only if the size is also unchanged. The
  // result is m_AllowMove either way.
  if (!m_AllowMove && w == m_DocWidth && h == m_DocHeight) {
    x = m_DocLeft;
    y = m_DocTop;
  }
  return m_AllowMove;
}

void TdtpShape::SetDocAngle(float a) {
  if (a == m_DocAngle) return;
  RecordFloatUndo(ckProperty, "DocAngle", m_DocAngle);
  Invalidate();
  // The angle is brought into [0, 360). For example, -90 gives -90 - (-1)*360 = 270.
  m_DocAngle = static_cast<float>(a - std::floor(a / 360.0) * 360.0);
  if (m_DocAngle >= 360) m_DocAngle = 0; // a tiny negative angle rounds up to 360
  UpdateAngleTrig();
  ClearParentCaches();
  Invalidate();
  Changed();
}

void TdtpShape::SetDocPosition(float x, float y) {
  {
    // Undo entries for both coordinates share one group. Invalidation and notification are left to
    // the caller.
    TUndoGuard group(m_Document);
    if (x != m_DocLeft) RecordFloatUndo(ckProperty, "DocLeft", m_DocLeft);
    if (y != m_DocTop) RecordFloatUndo(ckProperty, "DocTop", m_DocTop);
  }
  m_DocLeft = x;
  m_DocTop = y;
}

void TdtpShape::SetDocSize(float w, float h) {
  {
    TUndoGuard group(m_Document);
    if (w != m_DocWidth) RecordFloatUndo(ckProperty, "DocWidth", m_DocWidth);
    if (h != m_DocHeight) RecordFloatUndo(ckProperty, "DocHeight", m_DocHeight);
  }
  // The cache is cleared only when the size really changes.
  if (w != m_DocWidth || h != m_DocHeight) {
    m_DocWidth = w;
    m_DocHeight = h;
    InvalidateCache();
  }
}

void TdtpShape::SetDocHeight(float h) {
  if (h != m_DocHeight) SetBounds(m_DocLeft, m_DocTop, m_DocWidth, h);
}
void TdtpShape::SetDocLeft(float x) {
  if (x != m_DocLeft) SetBounds(x, m_DocTop, m_DocWidth, m_DocHeight);
}
void TdtpShape::SetDocTop(float y) {
  if (y != m_DocTop) SetBounds(m_DocLeft, y, m_DocWidth, m_DocHeight);
}
void TdtpShape::SetDocWidth(float w) {
  if (w != m_DocWidth) SetBounds(m_DocLeft, m_DocTop, w, m_DocHeight);
}

void TdtpShape::SetBounds(float x, float y, float w, float h) {
  SetBoundsAndAngle(x, y, w, h, m_DocAngle);
}

// An unchanged call returns before any undo or invalidation. Invalidate runs once with the old
// geometry and once with the new.
void TdtpShape::SetBoundsAndAngle(float x, float y, float w, float h, float a) {
  if (x == m_DocLeft && y == m_DocTop && w == m_DocWidth && h == m_DocHeight && a == m_DocAngle)
    return;
  Invalidate();
  const bool sizeChanged = w != m_DocWidth || h != m_DocHeight;
  // Children are laid out while m_DocWidth and m_DocHeight still hold the old size that LayoutAxis
  // divides by. An exception stops the loop and leaves later children as they were, and the
  // shape's own bounds are still applied.
  if (m_Grouped && sizeChanged) {
    // Lay the children out against the size before the change; a failure ends the step.
    try {
      for (size_t i = 0; i < m_Shapes.size(); ++i) {
        TdtpShape& c = *m_Shapes[i];
        const TShapeAnchors an = c.Anchors();
        // saDefault means a proportional position, with a proportional size only if this shape
        // allows resizing; the lock flags are ignored.
        const bool def = (an & saDefault) != 0;
        float nx, nw, ny, nh;
        LayoutAxis(c.DocLeft(), c.DocWidth(), m_DocWidth, w, def || (an & saPosXProp),
                   def ? m_AllowResize : (an & saSizeXProp) != 0, !def && (an & saLeftLock),
                   !def && (an & saRightLock), nx, nw);
        LayoutAxis(c.DocTop(), c.DocHeight(), m_DocHeight, h, def || (an & saPosYProp),
                   def ? m_AllowResize : (an & saSizeYProp) != 0, !def && (an & saTopLock),
                   !def && (an & saBottomLock), ny, nh);
        c.SetBounds(nx, ny, nw, nh);
      }
    } catch (const std::exception&) {
    }
  }
  {
    TUndoGuard group(m_Document);
    // Position, size and angle are recorded in this order inside one undo group.
    if (x != m_DocLeft || y != m_DocTop) SetDocPosition(x, y);
    if (sizeChanged) SetDocSize(w, h);
    if (a != m_DocAngle) SetDocAngle(a);
  }
  Invalidate();
  Changed();
  if (OnBoundsChanged) OnBoundsChanged(this);
}

// The centre stays fixed. For example, a 100x50 shape at (0, 0) turned from 0° to 90° moves to
// (25, 75), and its centre stays at (50, 25).
void TdtpShape::RotateAroundCentre(float a) {
  if (a == m_DocAngle) return;
  const double hw = m_DocWidth / 2.0, hh = m_DocHeight / 2.0;
  const double c = m_AngleCos, s = m_AngleSin;
  const double c2 = std::cos(DegToRad(a)), s2 = std::sin(DegToRad(a));
  const double x = m_DocLeft + (hw * c + hh * s) - (hw * c2 + hh * s2);
  const double y = m_DocTop + (hh * c - hw * s) - (hh * c2 - hw * s2);
  SetBoundsAndAngle(static_cast<float>(x), static_cast<float>(y), m_DocWidth, m_DocHeight, a);
}

// The size is constrained first, because ConstrainPosition compares it with the current size.
void TdtpShape::SetBoundsConstrained(float x, float y, float w, float h) {
  ConstrainSize(w, h);
  ConstrainPosition(x, y, w, h);
  SetBounds(x, y, w, h);
}

// Bounds and rotation form one undo step, and the rotation turns about the centre of the new
// bounds.
void TdtpShape::ApplyDrag() {
  TUndoGuard group(m_Document);
  SetBoundsConstrained(m_DragLeft, m_DragTop, m_DragWidth, m_DragHeight);
  RotateAroundCentre(m_DragAngle);
}

void TdtpShape::SetBoundsFromRect(const TFloatRect& r) {
  // The edges are sorted, so a rectangle dragged backwards still gives a positive size.
  SetBoundsConstrained(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom),
                       std::fabs(r.Right - r.Left), std::fabs(r.Bottom - r.Top));
}

void TdtpShape::ApplyConstraints() {
  float w = m_DocWidth, h = m_DocHeight;
  ConstrainSize(w, h);
  SetBounds(m_DocLeft, m_DocTop, w, h);
}

void TdtpShape::LockAspect() {
  m_PreserveAspect = true;
  // A height of 0 stores ratio 0, which ConstrainSize ignores.
  m_AspectRatio = m_DocHeight != 0 ? m_DocWidth / m_DocHeight : 0;
}

void TdtpShape::Inflate(float dx, float dy) {
  SetBounds(m_DocLeft - dx, m_DocTop - dy, m_DocWidth + 2 * dx, m_DocHeight + 2 * dy);
}

// The children move by (x0 - Left, y0 - Top) of their union. The shape then takes that union,
// measured before the move, as its bounds. Grouping is switched off around the resize so
// SetBoundsAndAngle does not lay the children out again.
void TdtpShape::FitToShapes() {
  if (m_Shapes.empty()) return;
  const float x0 = m_DocLeft, y0 = m_DocTop;
  const TFloatRect r = GetShapesBounds();
  try {
    for (auto& c : m_Shapes) c->SetPosition(c->DocLeft() + x0 - r.Left, c->DocTop() + y0 - r.Top);
    SetGrouped(false);
    SetBoundsConstrained(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    bool anyAspect = false;
    for (auto& c : m_Shapes) anyAspect = anyAspect || c->PreserveAspect();
    // The aspect is locked if any child preserves its aspect. The children are then deselected and
    // can no longer be selected.
    if (anyAspect) LockAspect();
    for (auto& c : m_Shapes) {
      c->SetSelected(false);
      c->SetAllowSelect(false);
    }
  } catch (...) {
    SetGrouped(true);
    throw;
  }
  SetGrouped(true);
}

} // namespace dtp
