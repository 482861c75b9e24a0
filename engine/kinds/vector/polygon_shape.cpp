/*
 * Keeps a polygon's vertices as a list of contours in the shape's frame and turns them into raster
 * fill and outline polygons for painting. Vertices are either stored or regenerated by
 * GeneratePoints before use; RebuildPolygons regenerates unstored points, builds both polygons
 * through the current device transform and clears the stale flag. Setters record undo, change one
 * field and end in PropertyChanged, which marks the polygons stale only for geometry changes.
 * Paint rebuilds stale polygons before drawing fill, outline or hairline edge, and stipple, while
 * the same vertices also give the device region and the margins.
 */
#include "engine/kinds/vector/polygon_shape.h"

#include <algorithm>
#include <cmath>

#include "engine/model/command.h"
#include "platform/core/numeric.h"
#include "platform/raster/blend.h"

namespace dtp {

TdtpPolygonShape::TdtpPolygonShape() {
  // The shape starts with one empty contour, the same state ClearPoints leaves.
  m_Points.emplace_back();
  SetBounds(0, 0, 40, 30);
  // The setter also gives the shape its curb margins.
  SetOutlineWidth(m_OutlineWidth);
}

TdtpPolygonShape::~TdtpPolygonShape() = default;

// ---------------------------------------------------------------------------------------
// vertices

TFloatRect TdtpPolygonShape::GetPointBounds() const {
  // The first point seeds all four edges; with no points the default-constructed rectangle is
  // returned.
  bool any = false;
  TFloatRect r;
  for (const TFloatContour& c : m_Points)
    for (const TFloatPoint& p : c) {
      if (!any) {
        r = {p.X, p.Y, p.X, p.Y};
        any = true;
        continue;
      }
      r.Left = std::min(r.Left, p.X);
      r.Top = std::min(r.Top, p.Y);
      r.Right = std::max(r.Right, p.X);
      r.Bottom = std::max(r.Bottom, p.Y);
    }
  return r;
}

void TdtpPolygonShape::FitPoints(const TFloatRect& r) {
  // The bounds' corner goes to the origin first so scaling keeps it there. Example: points
  // spanning (2,3)–(6,5) fitted into (10,10)–(18,14) move to (0,0)–(4,2), scale by 8/4 = 2 and 4/2
  // = 2 to (0,0)–(8,4), then move to (10,10)–(18,14). A flat point set or target is only moved.
  const TFloatRect b = GetPointBounds();
  TranslatePoints(-b.Left, -b.Top);
  if (b.Right > b.Left && b.Bottom > b.Top && r.Right > r.Left && r.Bottom > r.Top)
    ScalePoints((r.Right - r.Left) / (b.Right - b.Left), (r.Bottom - r.Top) / (b.Bottom - b.Top));
  TranslatePoints(r.Left, r.Top);
}

void TdtpPolygonShape::TranslatePoints(float dx, float dy) {
  if (dx == 0 && dy == 0) return;
  for (TFloatContour& c : m_Points)
    for (TFloatPoint& p : c) {
      p.X += dx;
      p.Y += dy;
    }
}

void TdtpPolygonShape::ScalePoints(float sx, float sy) {
  for (TFloatContour& c : m_Points)
    for (TFloatPoint& p : c) {
      p.X *= sx;
      p.Y *= sy;
    }
}

void TdtpPolygonShape::RebuildPolygons() {
  // Generated shapes refresh their points first so the polygons follow the current box.
  if (!m_StorePoints) GeneratePoints();
  m_OutlinePolygon.reset();
  TVectorPolygons built =
      BuildPolygons(m_Points, m_DeviceTransform, m_OutlineWidth, m_IsClosed, m_UseOutline);
  m_FillPolygon = std::move(built.Fill);
  m_OutlinePolygon = std::move(built.Outline);
  // Set again by SetDeviceTransform, geometry setters and LoadFromXml; Paint checks it.
  m_PolygonsStale = false;
}

void TdtpPolygonShape::AddPoint(TFloatPoint p) {
  // Guards a path left with no contours, so there is always a last contour to extend.
  if (m_Points.empty()) m_Points.emplace_back();
  m_Points.back().push_back(p);
}

void TdtpPolygonShape::ClearPoints() {
  // Exactly one empty contour rather than none, so the next AddPoint fills the first contour.
  m_Points.assign(1, TFloatContour());
}

void TdtpPolygonShape::NewLine() {
  // An empty contour stays until points arrive; GetDeviceRegion and PaintStipple skip it.
  m_Points.emplace_back();
}

void TdtpPolygonShape::RefreshGeneratedPoints() const {
  // Shapes are never defined const; regenerating derived points changes no state of theirs.
  if (!m_StorePoints) const_cast<TdtpPolygonShape*>(this)->GeneratePoints();
}

// ---------------------------------------------------------------------------------------
// shape overrides

void TdtpPolygonShape::Clear() {
  ClearPoints();
  TdtpEffectShape::Clear();
}

void TdtpPolygonShape::SetDocSize(float w, float h) {
  // Old size kept for the ratio: a box resized from 40×30 to 80×30 scales stored x by 2 and y by
  // 1.
  const float oldW = m_DocWidth, oldH = m_DocHeight;
  TdtpEffectShape::SetDocSize(w, h);
  // Any zero, negative or NaN size fails this test, which also keeps the ratios from dividing by
  // zero.
  if (!(m_DocWidth > 0 && m_DocHeight > 0 && oldW > 0 && oldH > 0)) return;
  if (!m_StorePoints)
    GeneratePoints();
  else if (!IsEditing())
    ScalePoints(m_DocWidth / oldW, m_DocHeight / oldH);
}

void TdtpPolygonShape::SetDeviceTransform(const TAffineMatrix& m) {
  TdtpEffectShape::SetDeviceTransform(m);
  m_PolygonsStale = true;
}

TPolygonRegion TdtpPolygonShape::GetDeviceRegion() const {
  // One ring holds every contour: each further contour is reached from the first
  // contour's start and left back to it along the same bridge, and a bridge crossed twice
  // leaves the even-odd count unchanged.
  TPolygonRegion region;
  TFloatPoint anchor;
  bool first = true;
  const auto screen = [this](TFloatPoint p) {
    const TFloatPoint s = LocalToScreen(p);
    // Vertices are rounded to whole screen pixels.
    return TFloatPoint{static_cast<float>(Round(s.X)), static_cast<float>(Round(s.Y))};
  };
  for (const TFloatContour& c : m_Points) {
    if (c.empty()) continue;
    const TFloatPoint start = screen(c.front());
    if (first) anchor = start;
    for (const TFloatPoint& p : c) region.Points.push_back(screen(p));
    // Each contour closes back to its own start; every later one then bridges back to the anchor,
    // the first contour's start, so for contours A and B the ring runs A…a0, b0…b0, a0.
    region.Points.push_back(start);
    if (!first) region.Points.push_back(anchor);
    first = false;
  }
  return region;
}

void TdtpPolygonShape::AdjustMargins(float& left, float& top, float& bottom, float& right) const {
  // Generated points are refreshed first so the margins match the current box.
  RefreshGeneratedPoints();
  TFloatRect r = GetPointBounds();
  if (m_UseOutline) {
    // Written so that a NaN width widens by the minimum.
    const float g = std::max(0.5f, m_OutlineWidth);
    r = {r.Left - g, r.Top - g, r.Right + g, r.Bottom + g};
  }
  // Margins only grow: each side takes the larger of its incoming value and the overhang. Example:
  // outline width 2, points spanning x −3…45 in a 40 mm box grow to −5…47, so left is at least 5
  // and right at least 7.
  left = std::max(left, -r.Left);
  top = std::max(top, -r.Top);
  right = std::max(right, r.Right - m_DocWidth);
  bottom = std::max(bottom, r.Bottom - m_DocHeight);
  TdtpEffectShape::AdjustMargins(left, top, bottom, right);
}

// ---------------------------------------------------------------------------------------
// painting

void TdtpPolygonShape::Paint(TBitmap32& bitmap, const TDeviceContext& /*context*/) {
  if (m_PolygonsStale) RebuildPolygons();
  if (m_UseFill) {
    // The stored FillAlpha may lie outside 0…255; only the drawn value is clamped.
    const auto alpha = static_cast<uint32_t>(std::clamp(m_FillAlpha, 0, 255));
    m_FillPolygon.DrawFill(bitmap, SetAlpha(Color32FromColor(m_FillColor), alpha));
  }
  if (m_UseOutline) {
    // A positive width fills the built outline polygon; exactly 0 draws a one-pixel edge of the
    // fill polygon unless the stipple will draw the edges; a negative or NaN width draws no
    // outline.
    if (m_OutlineWidth > 0) {
      if (m_OutlinePolygon) m_OutlinePolygon->DrawFill(bitmap, Color32FromColor(m_OutlineColor));
    } else if (m_OutlineWidth == 0 && !m_UseStipple) {
      m_FillPolygon.DrawEdge(bitmap, Color32FromColor(m_OutlineColor));
    }
  }
  if (m_UseStipple) PaintStipple(bitmap);
}

namespace {

// A point of pixel coordinates spread over the four pixels around it by their overlap.
void PlotPoint(TBitmap32& bitmap, double x, double y, TColor32 color) {
  // Pixel centres lie at half-integers. Example: (3.75, 2.5) gives fx 3.25, fy 2.0, so pixels
  // (3,2) and (4,2) get weights 0.75 and 0.25 and the row below gets 0.
  const double fx = x - 0.5, fy = y - 0.5;
  const double x0 = std::floor(fx), y0 = std::floor(fy);
  // NaN and far-off points fail this test and are dropped before the int conversion.
  if (!(std::fabs(x0) < 1e9 && std::fabs(y0) < 1e9)) return;
  const double wx = fx - x0, wy = fy - y0;
  const int ix = static_cast<int>(x0), iy = static_cast<int>(y0);
  const double weights[4] = {(1 - wx) * (1 - wy), wx * (1 - wy), (1 - wx) * wy, wx * wy};
  // Alpha is the top byte; each pixel gets its rounded share, and shares that round to zero are
  // skipped.
  const uint32_t alpha = color >> 24;
  for (int k = 0; k < 4; ++k) {
    const auto a = static_cast<uint32_t>(std::lround(alpha * weights[k]));
    // k & 1 picks the x offset and k >> 1 the y offset, matching the order of the weights.
    if (a) bitmap.SetPixelBlend(ix + (k & 1), iy + (k >> 1), SetAlpha(color, a));
  }
}

} // namespace

void TdtpPolygonShape::PaintStipple(TBitmap32& bitmap) {
  static constexpr TColor32 kPattern[8] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                           0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
  bitmap.SetStipple(kPattern);
  // The step shrinks as device scale or stipple size grows. Example: DeviceScale 4 and StippleSize
  // 2 give 8 / 8 = 1; doubling either gives 0.5.
  bitmap.StippleStep = 8 / (DeviceScale(*this) * m_StippleSize);
  // Each paint starts at the beginning of the pattern.
  bitmap.StippleCounter = 0;
  const bool closed = m_FillPolygon.Closed;
  for (const TPolygon32::TContour& c : m_FillPolygon.Points()) {
    // A one-point contour is shown as a dot only when the polygon is closed.
    if (c.size() == 1) {
      if (closed)
        PlotPoint(bitmap, FixedToFloat(c[0].X), FixedToFloat(c[0].Y),
                  Color32FromColor(m_OutlineColor));
      continue;
    }
    if (c.size() < 2) continue;
    const auto line = [&bitmap](const TFixedPoint& a, const TFixedPoint& b) {
      bitmap.LineAntialiasedStippled(
          static_cast<float>(FixedToFloat(a.X)), static_cast<float>(FixedToFloat(a.Y)),
          static_cast<float>(FixedToFloat(b.X)), static_cast<float>(FixedToFloat(b.Y)));
    };
    for (size_t i = 1; i < c.size(); ++i) line(c[i - 1], c[i]);
    // Closed polygons add the segment from the last point back to the first.
    if (closed) line(c.back(), c.front());
  }
}

// ---------------------------------------------------------------------------------------
// setters

void TdtpPolygonShape::PropertyChanged(bool geometry) {
  // Colour and alpha changes keep the raster polygons, since Paint reads those fields when it
  // draws.
  if (geometry) m_PolygonsStale = true;
  Rebuild();
  Changed();
}

void TdtpPolygonShape::SetFillAlpha(int a) {
  // An unchanged value returns before recording undo, here and in every setter below.
  if (a == m_FillAlpha) return;
  RecordFloatUndo(ckProperty, "FillAlpha", static_cast<float>(m_FillAlpha));
  m_FillAlpha = a;
  PropertyChanged(false);
}

void TdtpPolygonShape::SetFillColor(TColor c) {
  if (c == m_FillColor) return;
  RecordIntegerUndo(ckProperty, "FillColor", m_FillColor);
  m_FillColor = c;
  PropertyChanged(false);
}

void TdtpPolygonShape::SetOutlineColor(TColor c) {
  if (c == m_OutlineColor) return;
  RecordIntegerUndo(ckProperty, "OutlineColor", m_OutlineColor);
  m_OutlineColor = c;
  PropertyChanged(false);
}

void TdtpPolygonShape::SetIsClosed(bool v) {
  if (v == m_IsClosed) return;
  RecordBooleanUndo(ckProperty, "IsClosed", m_IsClosed);
  m_IsClosed = v;
  // The fill polygon's Closed flag is kept equal to m_IsClosed here and in LoadFromXml, since
  // PaintStipple reads it.
  m_FillPolygon.Closed = v;
  PropertyChanged(true);
}

void TdtpPolygonShape::SetOutlineWidth(float w) {
  // The curbs follow the width even when it does not change (the constructor relies on
  // it); 0.1f first so that a NaN width gives the minimum.
  SetCurbAll(std::max(0.1f, w * 0.5f));
  if (w == m_OutlineWidth) return;
  RecordFloatUndo(ckProperty, "OutlineWidth", m_OutlineWidth);
  Invalidate();
  m_OutlineWidth = w;
  // Half the width, at least 0.1: width 0.5 gives 0.25, width 0.1 gives 0.1.
  SetCurbAll(std::max(0.1f, w * 0.5f));
  PropertyChanged(true);
}

void TdtpPolygonShape::SetUseFill(bool v) {
  if (v == m_UseFill) return;
  RecordBooleanUndo(ckProperty, "UseFill", m_UseFill);
  m_UseFill = v;
  PropertyChanged(false);
}

void TdtpPolygonShape::SetUseOutline(bool v) {
  if (v == m_UseOutline) return;
  RecordBooleanUndo(ckProperty, "UseOutline", m_UseOutline);
  Invalidate();
  m_UseOutline = v;
  // BuildPolygons takes m_UseOutline, so toggling it needs a rebuild.
  PropertyChanged(true);
}

void TdtpPolygonShape::SetUseStipple(bool v) {
  if (v == m_UseStipple) return;
  m_UseStipple = v;
  // Not a geometry change: Paint reads the flag at draw time to choose between hairline edge and
  // stipple.
  PropertyChanged(false);
}

} // namespace dtp
