/*
 * Turns a polygon's contours into the outline of a line drawn along them, using FreeType's
 * stroker. Stroke converts the contours to 26.6 points and feeds each contour, or pieces of it, to
 * the stroker as one subpath. After every subpath ExportStroke copies the stroker's outline and
 * decomposes it through TCollector, which appends the points to the result polygon and flattens
 * curves into line segments. Exporting and rewinding after each subpath keeps every outline within
 * FreeType's 16-bit counts. The two StrokeOutline overloads only map their arguments to FreeType
 * caps, joins and a mitre limit.
 */
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_IMAGE_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>

#include "platform/core/errors.h"
#include "platform/raster/polygon32.h"
#include "platform/raster/polygon32_ft.h"

namespace dtp {

namespace {

using polygon_ft::From26Dot6;
using polygon_ft::Library;
using polygon_ft::To26Dot6;

// Long contours are stroked in pieces so that every stroke outline fits as well.
constexpr size_t kStrokeChunk = 2000;

// Collects a decomposed FreeType outline into contours, flattening curves.
struct TCollector {
  // The polygon that receives the points; the collector does not own it.
  TPolygon32* Target;
  // The current point in 26.6. FreeType passes curves only their control and end points, so the
  // curve callbacks take their start from here.
  FT_Vector Last{};

  static TCollector& Of(void* user) { return *static_cast<TCollector*>(user); }
  void Point(double x, double y) {
    // Rounds to whole 26.6 units, then From26Dot6 scales by 1024 to 16.16 (clamped to the int32
    // range).
    Target->Add(TFixedPoint{From26Dot6(std::lround(x)), From26Dot6(std::lround(y))});
  }
  static int MoveTo(const FT_Vector* to, void* user) {
    TCollector& c = Of(user);
    // NewLine reuses an empty last contour, so the result's first stroke contour does not leave an
    // empty contour ahead of it.
    c.Target->NewLine();
    c.Point(to->x, to->y);
    c.Last = *to;
    return 0;
  }
  static int LineTo(const FT_Vector* to, void* user) {
    TCollector& c = Of(user);
    c.Point(to->x, to->y);
    c.Last = *to;
    return 0;
  }
  // Segments so that the chord stays within about 0.1 pixel (6.4 units of 26.6).
  static int Segments(double deviation) {
    // The error of a flattened curve falls with the square of the segment count. For example, a
    // deviation of 64 (one pixel) gives ceil(sqrt(10)) = 4 segments, and a deviation of 0 still
    // gives 1.
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(deviation / 6.4))), 1, 256);
  }
  static int ConicTo(const FT_Vector* ctrl, const FT_Vector* to, void* user) {
    TCollector& c = Of(user);
    const double x0 = c.Last.x, y0 = c.Last.y;
    const double dx = x0 - 2.0 * ctrl->x + to->x, dy = y0 - 2.0 * ctrl->y + to->y;
    // |P0 − 2·P1 + P2| / 4 is how far the parabola strays from its chord.
    const int n = Segments(std::hypot(dx, dy) / 4);
    // Points are taken for t = 1/n … 1: the start was added by the previous call, and the last
    // point is the end point itself.
    for (int i = 1; i <= n; ++i) {
      const double t = static_cast<double>(i) / n, u = 1 - t;
      c.Point(u * u * x0 + 2 * u * t * ctrl->x + t * t * to->x,
              u * u * y0 + 2 * u * t * ctrl->y + t * t * to->y);
    }
    c.Last = *to;
    return 0;
  }
  static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    TCollector& c = Of(user);
    const double x0 = c.Last.x, y0 = c.Last.y;
    const double d1 = std::hypot(x0 - 2.0 * c1->x + c2->x, y0 - 2.0 * c1->y + c2->y);
    const double d2 = std::hypot(c1->x - 2.0 * c2->x + to->x, c1->y - 2.0 * c2->y + to->y);
    const int n = Segments(0.75 * std::max(d1, d2));
    for (int i = 1; i <= n; ++i) {
      const double t = static_cast<double>(i) / n, u = 1 - t;
      const double a = u * u * u, b = 3 * u * u * t, cc = 3 * u * t * t, d = t * t * t;
      c.Point(a * x0 + b * c1->x + cc * c2->x + d * to->x,
              a * y0 + b * c1->y + cc * c2->y + d * to->y);
    }
    c.Last = *to;
    return 0;
  }
};

class TStroker {
public:
  explicit TStroker(FT_Stroker s) : m_Stroker(s) {}
  // Freeing the stroker here also frees it when ExportStroke throws.
  ~TStroker() { FT_Stroker_Done(m_Stroker); }
  TStroker(const TStroker&) = delete;
  TStroker& operator=(const TStroker&) = delete;
  FT_Stroker Get() const { return m_Stroker; }

private:
  FT_Stroker m_Stroker;
};

// Exports what the stroker holds into the polygon and rewinds it.
void ExportStroke(FT_Stroker stroker, TPolygon32& out) {
  FT_UInt nPoints = 0, nContours = 0;
  // An empty stroke is still rewound, so the next subpath starts from nothing.
  if (FT_Stroker_GetCounts(stroker, &nPoints, &nContours) != 0 || nPoints == 0) {
    FT_Stroker_Rewind(stroker);
    return;
  }
  // The outline stores its contour ends as shorts, so larger counts cannot be held.
  if (nPoints > 32767 || nContours > 32767) throw EDtpError("Stroke outline too complex");
  std::vector<FT_Vector> points(nPoints);
  std::vector<char> tags(nPoints);
  std::vector<short> contours(nContours);
  // Zeroing leaves n_points and n_contours at 0, so Export fills the arrays from their start.
  FT_Outline outline{};
  outline.points = points.data();
  outline.tags = tags.data();
  outline.contours = contours.data();
  FT_Stroker_Export(stroker, &outline);
  FT_Stroker_Rewind(stroker);
  TCollector collector{&out};
  FT_Outline_Funcs funcs{};
  funcs.move_to = TCollector::MoveTo;
  funcs.line_to = TCollector::LineTo;
  funcs.conic_to = TCollector::ConicTo;
  funcs.cubic_to = TCollector::CubicTo;
  if (FT_Outline_Decompose(&outline, &funcs, &collector) != 0)
    throw EDtpError("Stroke outline could not be read");
}

// The outline of every contour stroked with these ends and joins.
TPolygon32 Stroke(const TPolygon32& self, TFixed halfWidth, FT_Stroker_LineCap cap,
                  FT_Stroker_LineJoin join, double miterLimit) {
  const bool closed = self.Closed;
  TPolygon32 result;
  result.FillMode = pfWinding;
  result.Antialiased = true;
  result.Closed = closed;
  // The result keeps the one empty contour left by its constructor.
  if (halfWidth <= 0) return result;
  FT_Stroker raw = nullptr;
  if (FT_Stroker_New(Library(), &raw) != 0) throw EDtpError("FreeType stroker unavailable");
  TStroker stroker(raw);
  // FreeType takes the limit in 16.16; for example, 10 becomes 655360.
  const auto limit = static_cast<FT_Fixed>(std::lround(miterLimit * 65536));
  // A half-width of 65536 (one pixel) gives (65536 + 512) >> 10 = 64. The minimum of 1 keeps tiny
  // positive widths from giving a zero radius.
  const FT_Fixed radius = std::max<FT_Fixed>(1, To26Dot6(halfWidth));
  FT_Stroker_Set(stroker.Get(), radius, cap, join, limit);

  // Contours with fewer than two distinct points cannot be stroked and are dropped.
  const polygon_ft::TFtContours ft = polygon_ft::ToFt(self.Points(), 2);
  size_t begin = 0;
  for (size_t end : ft.Ends) {
    std::vector<FT_Vector> pts(ft.Points.begin() + static_cast<ptrdiff_t>(begin),
                               ft.Points.begin() + static_cast<ptrdiff_t>(end));
    begin = end;
    // A closed contour whose last point repeats its first needs no closing segment.
    while (closed && pts.size() > 2 && pts.back().x == pts.front().x &&
           pts.back().y == pts.front().y)
      pts.pop_back();
    if (closed && pts.size() <= kStrokeChunk) {
      // Passing false as the open flag lets the stroker close the contour and join its last
      // segment to the first.
      FT_Stroker_BeginSubPath(stroker.Get(), &pts[0], false);
      for (size_t i = 1; i < pts.size(); ++i) FT_Stroker_LineTo(stroker.Get(), &pts[i]);
      FT_Stroker_EndSubPath(stroker.Get());
      ExportStroke(stroker.Get(), result);
      continue;
    }
    // Open contours, and closed ones too long for one stroke outline, are stroked as open
    // pieces sharing their end points; the round ends cover the joins between pieces.
    if (closed) pts.push_back(pts.front());
    // For example, 4501 points give the pieces 0–2000, 2000–4000 and 4000–4500, each one sharing
    // its first point with the previous piece's last.
    for (size_t s = 0; s + 1 < pts.size(); s += kStrokeChunk) {
      const size_t e = std::min(pts.size() - 1, s + kStrokeChunk);
      FT_Stroker_BeginSubPath(stroker.Get(), &pts[s], true);
      for (size_t i = s + 1; i <= e; ++i) FT_Stroker_LineTo(stroker.Get(), &pts[i]);
      FT_Stroker_EndSubPath(stroker.Get());
      ExportStroke(stroker.Get(), result);
    }
  }
  return result;
}

} // namespace

TPolygon32 TPolygon32::StrokeOutline(TFixed halfWidth, float edgeSharpness) const {
  // A non-finite value falls back to 0.5. The clamp keeps the mitre limit between 1 and 3, and the
  // default gives 2.
  const double sharp = std::isfinite(edgeSharpness) ? std::clamp(edgeSharpness, 0.0f, 1.0f) : 0.5;
  return Stroke(*this, halfWidth, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_MITER_VARIABLE,
                1 + 2 * sharp);
}

TPolygon32 TPolygon32::StrokeOutline(TFixed halfWidth, const TStrokeStyle& style) const {
  // The tables are indexed in the order of TLineCap and TLineJoin, and values past the end map to
  // the last entry.
  static const FT_Stroker_LineCap caps[] = {FT_STROKER_LINECAP_ROUND, FT_STROKER_LINECAP_SQUARE,
                                            FT_STROKER_LINECAP_BUTT};
  static const FT_Stroker_LineJoin joins[] = {FT_STROKER_LINEJOIN_ROUND, FT_STROKER_LINEJOIN_BEVEL,
                                              FT_STROKER_LINEJOIN_MITER_FIXED};
  // A non-finite limit gives 10, and the upper bound keeps limit × 65536 small.
  const double limit =
      std::isfinite(style.MiterLimit) ? std::clamp(style.MiterLimit, 1.0, 1e4) : 10;
  return Stroke(*this, halfWidth, caps[std::min<int>(style.Cap, 2)],
                joins[std::min<int>(style.Join, 2)], limit);
}

} // namespace dtp
