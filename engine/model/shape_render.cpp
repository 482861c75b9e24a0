// The parts of TdtpShape that concern its rendered image: the cache, screen areas and
// hit tests.

#include <algorithm>
#include <cmath>

#include "engine/model/bitmap_utils.h"
#include "engine/model/document.h"
#include "engine/model/handles.h"
#include "engine/model/render.h"
#include "engine/model/shape.h"
#include "platform/core/limits.h"
#include "platform/core/numeric.h"

namespace dtp {

// Even-odd ray casting at the pixel centre. j starts at the last point, so the closing edge is
// counted. For example, in the square (0,0)-(10,10), point (3,3) tests at 3.5, crosses only the
// edge at x = 10, and is inside.
bool TPolygonRegion::Contains(TPoint p) const {
  if (Empty()) return false;
  const double x = p.X + 0.5, y = p.Y + 0.5;
  bool inside = false;
  for (size_t i = 0, j = Points.size() - 1; i < Points.size(); j = i++) {
    const TFloatPoint& a = Points[i];
    const TFloatPoint& b = Points[j];
    if ((a.Y > y) != (b.Y > y)) {
      const double cross = a.X + (y - a.Y) * (double(b.X) - a.X) / (double(b.Y) - a.Y);
      if (x < cross) inside = !inside;
    }
  }
  return inside;
}

// The cache margins and far edges are given in pixels at d pixels per document unit, rounded up.
// For example, OuterLeft 2.3 at d = 2 gives 5.
TCacheGeometry CacheGeometry(const TdtpShape& s, float d) {
  // A side beyond the largest bitmap only has to stay beyond it (the cache then refuses its
  // size); converting it unbounded would overflow.
  const auto up = [](double v) {
    constexpr double kBeyond = double(limits::kMaxPictureSide) + 1;
    return static_cast<int>(std::isnan(v) ? kBeyond : std::clamp(std::ceil(v), -kBeyond, kBeyond));
  };
  return {up(double(s.OuterLeft()) * d), up(double(s.OuterTop()) * d),
          up((double(s.DocWidth()) + s.OuterRight()) * d),
          up((double(s.DocHeight()) + s.OuterBottom()) * d)};
}

// Rotated, translucent, effect-bearing or forced shapes are drawn through the cache bitmap.
bool TdtpShape::NeedsCache() const {
  return m_AlwaysCached || m_DocAngle != 0 || m_MasterAlpha != 255 || HasBitmapEffects();
}

void TdtpShape::PostProcess(TBitmap32& bitmap, const TDeviceContext& /*context*/) {
  if (m_Mirrored) MirrorLeftRight(bitmap);
  if (m_Flipped) MirrorTopBottom(bitmap);
}

TBitmap32& TdtpShape::EnsureCacheBitmap() {
  if (!m_CacheBitmap) m_CacheBitmap = std::make_unique<TBitmap32>();
  return *m_CacheBitmap;
}

TFloatPoint TdtpShape::LocalToCachePixel(TFloatPoint p) const {
  // (-1, -1) is returned when there is no cache or no resolution. Otherwise the local origin sits
  // at pixel (L, T).
  if (!m_CacheBitmap || m_CacheDpm <= 0) return {-1, -1};
  const TCacheGeometry g = CacheGeometry(*this, m_CacheDpm);
  return {g.L + p.X * m_CacheDpm, g.T + p.Y * m_CacheDpm};
}

namespace {

void CornersOnScreen(const TdtpShape& s, bool withMargins, TFloatPoint out[4]) {
  float l = 0, t = 0, r = s.DocWidth(), b = s.DocHeight();
  if (withMargins) {
    l = -s.OuterLeft();
    t = -s.OuterTop();
    r += s.OuterRight();
    b += s.OuterBottom();
  }
  out[0] = s.LocalToScreen({l, t});
  out[1] = s.LocalToScreen({r, t});
  out[2] = s.LocalToScreen({r, b});
  out[3] = s.LocalToScreen({l, b});
}

TPolygonRegion RoundedRegion(const TFloatPoint c[4]) {
  TPolygonRegion region;
  for (int i = 0; i < 4; ++i)
    region.Points.push_back({std::nearbyint(c[i].X), std::nearbyint(c[i].Y)});
  return region;
}

bool InRect(const TRect& r, TPoint p) {
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

} // namespace

TRect UnionRect(const TRect& a, const TRect& b) {
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}

// The hull of the screen corners, margins included, is widened by half a pixel on each side before
// rounding.
TRect TdtpShape::GetScreenRect() const {
  TFloatPoint c[4];
  CornersOnScreen(*this, true, c);
  float l = c[0].X, t = c[0].Y, r = c[0].X, b = c[0].Y;
  for (const auto& p : c) {
    l = std::min(l, p.X);
    t = std::min(t, p.Y);
    r = std::max(r, p.X);
    b = std::max(b, p.Y);
  }
  // A shape whose size a card gave as NaN or infinite still names some rectangle.
  return {RoundToPixel(l - 0.5), RoundToPixel(t - 0.5), RoundToPixel(r + 0.5),
          RoundToPixel(b + 0.5)};
}

TPolygonRegion TdtpShape::GetScreenRegion() const {
  TFloatPoint c[4];
  CornersOnScreen(*this, true, c);
  return RoundedRegion(c);
}

TPolygonRegion TdtpShape::GetDeviceRegion() const {
  TFloatPoint c[4];
  CornersOnScreen(*this, false, c);
  return RoundedRegion(c);
}

// The handles are rebuilt first. Each handle adds a square of 2*half + 1 pixels around its rounded
// centre, with the right and bottom edges exclusive.
TRect TdtpShape::GetScreenBounds() {
  UpdateHandles();
  TRect r = GetScreenRect();
  if (m_AllowSelect && m_HandlePainter) {
    const auto& handles = m_HandlePainter->Handles();
    for (size_t i = 0; i < handles.size(); ++i) {
      const TFloatPoint c = LocalToScreen(handles[i].Position);
      const int half = m_HandlePainter->HandleHalfSize(static_cast<int>(i));
      const int x = RoundToPixel(c.X), y = RoundToPixel(c.Y);
      r = UnionRect(r, {x - half, y - half, x + half + 1, y + half + 1});
    }
  }
  return r;
}

// A missing cache, or a point outside it, counts as a hit. The alpha byte must exceed the scaled
// threshold at any of the document's offsets; for example, master alpha 255 gives 50 and 128 gives
// 25.
bool TdtpShape::HitTestOpaque(TPoint p) {
  const TFloatPoint c = ScreenToCachePixel({float(p.X), float(p.Y)});
  if (!m_CacheBitmap) return true;
  const int qx = RoundToPixel(c.X), qy = RoundToPixel(c.Y);
  if (qx < 0 || qy < 0 || qx >= m_CacheBitmap->Width() || qy >= m_CacheBitmap->Height())
    return true;
  if (!m_Document) return false;
  const uint32_t threshold = static_cast<uint32_t>(m_MasterAlpha) * 50 / 255;
  for (const TPoint& o : m_Document->HitOffsets()) {
    const TColor32 px = m_CacheBitmap->PixelS(qx + o.X, qy + o.Y);
    if ((px >> 24) > threshold) return true;
  }
  return false;
}

// The region with margins filters first. Then the cache, or the region without margins tried at
// each hit offset, decides.
bool TdtpShape::HitTest(TPoint p) {
  if (!GetScreenRegion().Contains(p)) return false;
  if (m_CacheBitmap) return HitTestOpaque(p);
  const TPolygonRegion region = GetDeviceRegion();
  if (region.Empty() || !m_Document) return false;
  for (const TPoint& o : m_Document->HitOffsets())
    if (region.Contains({p.X + o.X, p.Y + o.Y})) return true;
  return false;
}

bool TdtpShape::HitTestDeep(TPoint p, TdtpShape*& shape) {
  shape = nullptr;
  if (!GetScreenRegion().Contains(p)) return false;
  shape = this;
  // Children are tried from the last, topmost, to the first. A shape with children but no child
  // hit returns false with shape left set to this shape.
  for (int i = ShapeCount() - 1; i >= 0; --i) {
    TdtpShape* found = nullptr;
    if (m_Shapes[static_cast<size_t>(i)]->HitTestDeep(p, found)) {
      shape = found;
      return true;
    }
  }
  if (!m_Shapes.empty()) return false;
  if (m_CacheBitmap && !HitTestOpaque(p)) {
    shape = nullptr;
    return false;
  }
  return true;
}

// Only selected shapes are tested. GetScreenBounds rebuilds the handles, so the painter exists
// below. The first handle whose inclusive square holds the point and whose kind is allowed wins.
// Resize and point handles count as misses when resizing is not allowed, and the scan goes on.
THandleKind TdtpShape::HitTestHandle(TPoint p) {
  if (!m_Selected) return hkNone;
  if (!InRect(GetScreenBounds(), p)) return hkNone;
  m_DragHandle = -1;
  const auto allowed = [this](int code) {
    if ((code >= hkTopLeft && code <= hkTop) || code == hkPoint)
      return m_AllowResize ? THandleKind(code) : hkNone;
    return THandleKind(code);
  };
  const auto& handles = m_HandlePainter->Handles();
  THandleKind kind = hkNone;
  for (size_t i = 0; i < handles.size() && kind == hkNone; ++i) {
    const TFloatPoint c = LocalToScreen(handles[i].Position);
    const int half = m_HandlePainter->HandleHalfSize(static_cast<int>(i));
    const int x = RoundToPixel(c.X), y = RoundToPixel(c.Y);
    if (p.X >= x - half && p.X <= x + half && p.Y >= y - half && p.Y <= y + half) {
      kind = allowed(handles[i].Code);
      if (kind != hkNone) m_DragHandle = static_cast<int>(i);
    }
  }
  // Drag lines within a squared distance of 10 pixels, about 3.2, match next. m_DragHandle stays
  // -1 for them, so DragPreview falls back to the first rotate handle.
  if (kind == hkNone) {
    const TFloatPoint fp{float(p.X), float(p.Y)};
    for (const TdtpDragLine& line : m_HandlePainter->Lines()) {
      if (line.StartHandle >= static_cast<int>(handles.size()) ||
          line.EndHandle >= static_cast<int>(handles.size()))
        continue;
      const TFloatPoint a = LocalToScreen(handles[static_cast<size_t>(line.StartHandle)].Position);
      const TFloatPoint b = LocalToScreen(handles[static_cast<size_t>(line.EndHandle)].Position);
      if (SquaredDistanceToSegment(fp, a, b) < 10) {
        kind = allowed(line.Code);
        if (kind != hkNone) break;
      }
    }
  }
  // A rotate hit on a shape that may not rotate becomes no hit.
  if (kind == hkRotate && !m_AllowRotate) {
    kind = hkNone;
    m_DragHandle = -1;
  }
  return kind;
}

} // namespace dtp
