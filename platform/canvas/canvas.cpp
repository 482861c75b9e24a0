#include "platform/canvas/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/numeric.h"
#include "platform/raster/polygon32.h"

namespace dtp {

// Which pixels one drawing call touches and with what (1 brush, 2 pen), so that every
// pixel is written once per call: XOR drawing twice restores the picture.
class TCanvas::TMask {
public:
  // The rectangle [x0, x1) × [y0, y1) limited to the bitmap, widened by grow on every
  // side of the bitmap.
  TMask(const TBitmap32& b, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int grow = 0) {
    m_R.Left = static_cast<int32_t>(std::clamp<int64_t>(x0, -grow, b.Width() + grow));
    m_R.Top = static_cast<int32_t>(std::clamp<int64_t>(y0, -grow, b.Height() + grow));
    m_R.Right = static_cast<int32_t>(std::clamp<int64_t>(x1, m_R.Left, b.Width() + grow));
    m_R.Bottom = static_cast<int32_t>(std::clamp<int64_t>(y1, m_R.Top, b.Height() + grow));
    m_Values.assign(static_cast<size_t>(m_R.Width()) * static_cast<size_t>(m_R.Height()), 0);
  }
  const TRect& Rect() const { return m_R; }
  bool Inside(int64_t x, int64_t y) const {
    return x >= m_R.Left && x < m_R.Right && y >= m_R.Top && y < m_R.Bottom;
  }
  void Mark(int64_t x, int64_t y, uint8_t v) {
    if (!Inside(x, y)) return;
    uint8_t& m = At(static_cast<int>(x), static_cast<int>(y));
    m = std::max(m, v);
  }
  uint8_t Get(int64_t x, int64_t y) const {
    return Inside(x, y) ? m_Values[Index(static_cast<int>(x), static_cast<int>(y))] : 0;
  }
  void Fill(const TPolygon32& p, uint8_t v) {
    p.Render(m_R, [&](int y, int x, int len, uint8_t) {
      for (int i = 0; i < len; ++i) Mark(x + i, y, v);
    });
  }

private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y - m_R.Top) * static_cast<size_t>(m_R.Width()) +
           static_cast<size_t>(x - m_R.Left);
  }
  uint8_t& At(int x, int y) { return m_Values[Index(x, y)]; }

  TRect m_R;
  std::vector<uint8_t> m_Values;
};

namespace {

// On and off run lengths of the dash styles, in pixels.
std::span<const int> DashPattern(TPenStyle style) {
  static const int dash[] = {18, 6}, dot[] = {3, 3}, dashDot[] = {9, 6, 3, 6},
                   dashDotDot[] = {9, 3, 3, 3, 3, 3};
  switch (style) {
  case psDash:
    return dash;
  case psDot:
    return dot;
  case psDashDot:
    return dashDot;
  case psDashDotDot:
    return dashDotDot;
  default:
    return {};
  }
}

bool DashOn(std::span<const int> pattern, int64_t pos) {
  if (pattern.empty()) return true;
  int64_t total = 0;
  for (int v : pattern) total += v;
  if (total <= 0) return true;
  int64_t p = pos % total;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (p < pattern[i]) return i % 2 == 0;
    p -= pattern[i];
  }
  return true;
}

TColor32 Rgb(TColor c) {
  return Color32FromColor(c) & 0x00FFFFFFu;
}

// Segments of a wide pen's path stroked at once (a multiple of the stroker's own pieces).
constexpr size_t kStrokePiece = 8000;

int PenWidth(const TPen& pen) {
  return std::max(1, pen.Width);
}

// How far from the path the pen can reach: its width, or a mitre's length for a geometric
// pen with mitred joins.
int PenReach(const TPen& pen) {
  const int w = PenWidth(pen);
  if (!pen.Geometric || pen.Stroke.Join != ljMiter || !(pen.Stroke.MiterLimit > 2)) return w;
  return static_cast<int>(std::min(std::ceil(w / 2.0 * pen.Stroke.MiterLimit) + 1, 1e6));
}

TPolygon32 EllipsePath(double cx, double cy, double rx, double ry) {
  TPolygon32 p;
  const double perimeter = 2 * kPi * std::sqrt((rx * rx + ry * ry) / 2);
  const int n = static_cast<int>(std::clamp(perimeter / 2, 16.0, 4096.0));
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * i / n;
    p.Add(cx + rx * std::cos(a), cy + ry * std::sin(a));
  }
  return p;
}

} // namespace

void TCanvas::MoveTo(int x, int y) {
  m_PenPos = {x, y};
}

void TCanvas::LineTo(int x, int y) {
  const TPoint points[] = {m_PenPos, {x, y}};
  Polyline(points);
  m_PenPos = {x, y};
}

// One-pixel line by Bresenham's walk; very long lines are first cut to the mask's area
// so the walk stays bounded, the dash position advancing over the cut part.
void TCanvas::PenLine(TMask& mask, TPoint a, TPoint b, bool lastPixel) {
  const std::span<const int> pattern = m_Pattern;
  int64_t ax = a.X, ay = a.Y, bx = b.X, by = b.Y;
  int64_t n = std::max(std::llabs(bx - ax), std::llabs(by - ay));
  if (n > (int64_t(1) << 16)) {
    const TRect& r = mask.Rect();
    double t0 = 0, t1 = 1;
    const double dx = double(bx - ax), dy = double(by - ay);
    const auto clip = [&](double p, double q) { // Liang-Barsky against one edge
      if (p == 0) return q >= 0;
      const double t = q / p;
      if (p < 0)
        t0 = std::max(t0, t);
      else
        t1 = std::min(t1, t);
      return true;
    };
    if (!clip(-dx, double(ax - (r.Left - 2))) || !clip(dx, double((r.Right + 2) - ax)) ||
        !clip(-dy, double(ay - (r.Top - 2))) || !clip(dy, double((r.Bottom + 2) - ay)) || t0 > t1) {
      m_DashPos += n;
      return;
    }
    const int64_t i0 = static_cast<int64_t>(std::floor(t0 * n));
    const int64_t i1 = static_cast<int64_t>(std::ceil(t1 * n));
    const TPoint s{static_cast<int32_t>(ax + Round(dx * i0 / n)),
                   static_cast<int32_t>(ay + Round(dy * i0 / n))};
    const TPoint e{static_cast<int32_t>(ax + Round(dx * i1 / n)),
                   static_cast<int32_t>(ay + Round(dy * i1 / n))};
    m_DashPos += i0;
    PenLine(mask, s, e, i1 == n && lastPixel);
    m_DashPos += n - i1;
    return;
  }
  const int64_t dx = std::llabs(bx - ax), dy = -std::llabs(by - ay);
  const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  int64_t err = dx + dy;
  if (lastPixel) ++n;
  for (int64_t i = 0; i < n; ++i) {
    if (DashOn(pattern, m_DashPos++)) mask.Mark(ax, ay, 2);
    const int64_t e2 = 2 * err;
    if (e2 >= dy) err += dy, ax += sx;
    if (e2 <= dx) err += dx, ay += sy;
  }
}

// The one-pixel pen's pattern: the stock style's or the pen's own lengths.
void TCanvas::PreparePattern() {
  m_Pattern.clear();
  if (Pen.Dashes.empty()) {
    const auto stock = DashPattern(Pen.Style);
    m_Pattern.assign(stock.begin(), stock.end());
    return;
  }
  for (const float d : Pen.Dashes)
    m_Pattern.push_back(static_cast<int>(std::clamp(std::lround(d), 0L, 1L << 20)));
}

TPolygon32 TCanvas::StrokeOf(const TPolygon32& path) const {
  const auto half = static_cast<TFixed>(PenWidth(Pen) * (kFixedOne / 2));
  TPolygon32 stroke =
      Pen.Geometric ? path.StrokeOutline(half, Pen.Stroke) : path.StrokeOutline(half);
  stroke.Antialiased = false;
  return stroke;
}

// The path cut into its dashes, each stroked with the pen's ends, the pattern running on
// over the corners.
void TCanvas::DashedPath(TMask& mask, std::vector<TFloatPoint> line, bool closed) {
  if (line.empty()) return;
  double total = 0;
  for (const float d : Pen.Dashes) total += std::max(0.0f, d);
  if (closed) line.push_back(line.front());
  double length = 0;
  for (size_t i = 0; i + 1 < line.size(); ++i)
    length += std::hypot(double(line[i + 1].X) - line[i].X, double(line[i + 1].Y) - line[i].Y);
  // Patterns too fine to show, or so many dashes that they add up to a line, draw solid.
  if (!(total >= 1) || length / total > 1e5) {
    TPolygon32 path;
    path.Closed = closed;
    for (size_t i = 0; i + (closed ? 1 : 0) < line.size(); ++i) path.Add(line[i].X, line[i].Y);
    return mask.Fill(StrokeOf(path), 2);
  }
  TPolygon32 dashes;
  dashes.Closed = false;
  size_t entry = 0;
  double left = std::max(0.0f, Pen.Dashes[0]); // of the current entry
  bool on = true, open = false;
  const auto at = [&](TFloatPoint a, TFloatPoint b, double t) {
    return TFloatPoint{float(a.X + (b.X - a.X) * t), float(a.Y + (b.Y - a.Y) * t)};
  };
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const TFloatPoint a = line[i], b = line[i + 1];
    const double seg = std::hypot(double(b.X) - a.X, double(b.Y) - a.Y);
    double done = 0;
    if (on && !open) dashes.NewLine(), dashes.Add(a.X, a.Y), open = true;
    while (seg - done > left) {
      done += left;
      const TFloatPoint p = at(a, b, seg > 0 ? done / seg : 0);
      if (on) {
        dashes.Add(p.X, p.Y);
        open = false;
      } else {
        dashes.NewLine(), dashes.Add(p.X, p.Y), open = true;
      }
      on = !on;
      entry = (entry + 1) % Pen.Dashes.size();
      left = std::max(0.0f, Pen.Dashes[entry]);
    }
    left -= seg - done;
    if (on) dashes.Add(b.X, b.Y);
  }
  // A dash of a single point still draws its ends.
  for (TPolygon32::TContour& c : dashes.Points())
    if (c.size() == 1) c.push_back(c.front());
  mask.Fill(StrokeOf(dashes), 2);
}

void TCanvas::PenPath(TMask& mask, std::span<const TPoint> points, bool closed) {
  if (Pen.Style == psClear || points.size() < 2) return;
  // The dash pattern starts anew with every drawing call, so that an XOR drawing repeated
  // with the same coordinates touches the same pixels and erases itself.
  m_DashPos = 0;
  PreparePattern();
  const int width = PenWidth(Pen);
  if (width > 1 && !Pen.Dashes.empty()) {
    std::vector<TFloatPoint> line;
    for (const TPoint& p : points) line.push_back({p.X + 0.5f, p.Y + 0.5f});
    return DashedPath(mask, std::move(line), closed);
  }
  if (width == 1) {
    for (size_t i = 0; i + 1 < points.size(); ++i) PenLine(mask, points[i], points[i + 1], false);
    if (closed) PenLine(mask, points.back(), points.front(), false);
    return;
  }
  // Wide pens are solid and centred on the path through the pixel centres.
  const auto strokePath = [&](std::span<const TPoint> part, bool shut) {
    TPolygon32 path;
    path.Closed = shut;
    for (const TPoint& p : part) path.Add(p.X + 0.5, p.Y + 0.5);
    mask.Fill(StrokeOf(path), 2);
  };
  if (points.size() <= kStrokePiece) return strokePath(points, closed);
  // A long path goes to the stroker in pieces sharing their end points, so no outline of
  // millions of points is held at once. The stroker itself strokes long paths as open
  // pieces of a length kStrokePiece is a multiple of, their round ends covering the joins:
  // the pixels are the same.
  std::vector<TPoint> ring;
  if (closed) {
    ring.assign(points.begin(), points.end());
    ring.push_back(points.front());
    points = ring;
  }
  for (size_t s = 0; s + 1 < points.size(); s += kStrokePiece) {
    const size_t e = std::min(points.size() - 1, s + kStrokePiece);
    strokePath(points.subspan(s, e - s + 1), false);
  }
}

// The bitmap, or the part of it inside the clip rectangle.
TRect TCanvas::Visible() const {
  TRect r = m_Bitmap.BoundsRect();
  if (m_Clip) {
    r.Left = std::max(r.Left, m_Clip->Left), r.Top = std::max(r.Top, m_Clip->Top);
    r.Right = std::min(r.Right, m_Clip->Right), r.Bottom = std::min(r.Bottom, m_Clip->Bottom);
    r.Right = std::max(r.Right, r.Left), r.Bottom = std::max(r.Bottom, r.Top);
  }
  if (m_Area) {
    const TRect& a = m_Area->Bounds();
    r.Left = std::max(r.Left, a.Left), r.Top = std::max(r.Top, a.Top);
    r.Right = std::min(r.Right, a.Right), r.Bottom = std::min(r.Bottom, a.Bottom);
    r.Right = std::max(r.Right, r.Left), r.Bottom = std::max(r.Bottom, r.Top);
  }
  return r;
}

namespace {

int Mod8(int v) {
  return ((v % 8) + 8) % 8;
}

} // namespace

// The brush at a pixel: false where a hatch leaves the pixel alone.
bool TCanvas::BrushAt(int x, int y, TColor32& color) const {
  if (Brush.Bitmap && !Brush.Bitmap->Empty()) {
    const TBitmap32& b = *Brush.Bitmap;
    color = b.Pixel(((x % b.Width()) + b.Width()) % b.Width(),
                    ((y % b.Height()) + b.Height()) % b.Height()) &
            0x00FFFFFFu;
    return true;
  }
  color = Rgb(Brush.Color);
  const bool h = Mod8(y) == 0, v = Mod8(x) == 0, f = Mod8(x - y) == 0, d = Mod8(x + y) == 0;
  switch (Brush.Style) {
  case bsHorizontal:
    return h;
  case bsVertical:
    return v;
  case bsFDiagonal:
    return f;
  case bsBDiagonal:
    return d;
  case bsCross:
    return h || v;
  case bsDiagCross:
    return f || d;
  default:
    return true;
  }
}

void TCanvas::Apply(const TMask& mask) {
  TRect r = mask.Rect();
  const TRect vis = Visible();
  r.Left = std::max(r.Left, vis.Left), r.Top = std::max(r.Top, vis.Top);
  r.Right = std::min(r.Right, vis.Right), r.Bottom = std::min(r.Bottom, vis.Bottom);
  const TColor32 pen = Rgb(Pen.Color), brush = Rgb(Brush.Color);
  // Solid brushes skip the per-pixel pattern lookup.
  const bool plain = (!Brush.Bitmap || Brush.Bitmap->Empty()) && Brush.Style == bsSolid;
  for (int y = r.Top; y < r.Bottom; ++y) {
    TColor32* row = m_Bitmap.ScanLine(y);
    for (int x = r.Left; x < r.Right; ++x) {
      const uint8_t v = mask.Get(x, y);
      if (!v || !InArea(x, y)) continue;
      TColor32 c = pen;
      if (v == 1 && plain)
        c = brush;
      else if (v == 1 && !BrushAt(x, y, c))
        continue;
      row[x] = Pen.Mode == pmXor ? row[x] ^ c : c;
    }
  }
}

namespace {

// The area the pen and the points can reach.
void Extent(std::span<const TPoint> points, int margin, int64_t& x0, int64_t& y0, int64_t& x1,
            int64_t& y1) {
  x0 = y0 = INT64_MAX;
  x1 = y1 = INT64_MIN;
  for (const TPoint& p : points) {
    x0 = std::min<int64_t>(x0, p.X), y0 = std::min<int64_t>(y0, p.Y);
    x1 = std::max<int64_t>(x1, p.X), y1 = std::max<int64_t>(y1, p.Y);
  }
  x0 -= margin, y0 -= margin, x1 += margin + 1, y1 += margin + 1;
}

} // namespace

void TCanvas::Polyline(std::span<const TPoint> points) {
  if (points.size() < 2 || Pen.Style == psClear) return;
  int64_t x0, y0, x1, y1;
  Extent(points, PenReach(Pen), x0, y0, x1, y1);
  TMask mask(m_Bitmap, x0, y0, x1, y1);
  PenPath(mask, points, false);
  Apply(mask);
}

void TCanvas::Polygon(std::span<const TPoint> points) {
  if (points.empty()) return;
  int64_t x0, y0, x1, y1;
  Extent(points, PenReach(Pen), x0, y0, x1, y1);
  TMask mask(m_Bitmap, x0, y0, x1, y1);
  if (Brush.Style != bsClear && points.size() >= 3) {
    TPolygon32 inside;
    inside.Antialiased = false;
    inside.FillMode = FillMode;
    for (const TPoint& p : points) inside.Add(double(p.X), double(p.Y));
    mask.Fill(inside, 1);
  }
  PenPath(mask, points, true);
  Apply(mask);
}

void TCanvas::PolyPolygon(std::span<const TPoint> points, std::span<const int> counts) {
  TPolygon32 inside;
  inside.Antialiased = false;
  inside.FillMode = FillMode;
  size_t at = 0;
  std::vector<std::span<const TPoint>> parts;
  for (const int c : counts) {
    const size_t n = std::min(static_cast<size_t>(std::max(c, 0)), points.size() - at);
    if (n == 0) continue;
    parts.push_back(points.subspan(at, n));
    inside.NewLine();
    for (const TPoint& p : parts.back()) inside.Add(double(p.X), double(p.Y));
    at += n;
  }
  if (parts.empty()) return;
  int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
  for (const TPoint& p : points.first(at)) {
    x0 = std::min<int64_t>(x0, p.X), y0 = std::min<int64_t>(y0, p.Y);
    x1 = std::max<int64_t>(x1, p.X), y1 = std::max<int64_t>(y1, p.Y);
  }
  const int w = PenReach(Pen);
  TMask mask(m_Bitmap, x0 - w, y0 - w, x1 + w + 1, y1 + w + 1);
  if (Brush.Style != bsClear) mask.Fill(inside, 1);
  for (const auto& part : parts) PenPath(mask, part, true);
  Apply(mask);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 == x2 || y1 == y2) return;
  const int w = PenWidth(Pen);
  m_DashPos = 0;
  PreparePattern();
  TMask mask(m_Bitmap, int64_t(x1) - w, int64_t(y1) - w, int64_t(x2) + w, int64_t(y2) + w);
  if (Brush.Style != bsClear) {
    const TRect& r = mask.Rect();
    for (int64_t y = std::max(y1, r.Top); y < std::min(y2, r.Bottom); ++y)
      for (int64_t x = std::max(x1, r.Left); x < std::min(x2, r.Right); ++x) mask.Mark(x, y, 1);
  }
  const TPoint corners[] = {{x1, y1}, {x2 - 1, y1}, {x2 - 1, y2 - 1}, {x1, y2 - 1}};
  if (int64_t(x2) - x1 == 1 || int64_t(y2) - y1 == 1) {
    // A one-pixel-thin rectangle: its outline is the single line itself.
    const TPoint line[] = {corners[0], corners[2]};
    if (Pen.Style != psClear) {
      if (w == 1)
        PenLine(mask, line[0], line[1], true);
      else
        PenPath(mask, line, false);
    }
  } else {
    PenPath(mask, corners, true);
  }
  Apply(mask);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 == x2 || y1 == y2) return;
  const int w = PenWidth(Pen);
  TMask mask(m_Bitmap, int64_t(x1) - w, int64_t(y1) - w, int64_t(x2) + w, int64_t(y2) + w);
  const double cx = (double(x1) + x2) / 2, cy = (double(y1) + y2) / 2;
  const double rx = (double(x2) - x1) / 2, ry = (double(y2) - y1) / 2;
  TPolygon32 region = EllipsePath(cx, cy, rx, ry);
  region.Antialiased = false;
  const bool pen = Pen.Style != psClear;
  if (!pen || w > 1) {
    if (Brush.Style != bsClear) mask.Fill(region, 1);
    if (pen && !Pen.Dashes.empty()) {
      const TPolygon32 path = EllipsePath(cx, cy, std::max(0.0, rx - 0.5), std::max(0.0, ry - 0.5));
      std::vector<TFloatPoint> line;
      for (const TFixedPoint& p : path.Points().front())
        line.push_back({float(FixedToFloat(p.X)), float(FixedToFloat(p.Y))});
      DashedPath(mask, std::move(line), true);
    } else if (pen) {
      TPolygon32 path = EllipsePath(cx, cy, std::max(0.0, rx - 0.5), std::max(0.0, ry - 0.5));
      TPolygon32 stroke = path.StrokeOutline(static_cast<TFixed>(w * (kFixedOne / 2)));
      stroke.Antialiased = false;
      mask.Fill(stroke, 2);
    }
    Apply(mask);
    return;
  }
  // One-pixel pen: the region's boundary pixels (a neighbour outside), dashed by angle.
  // The region is known one pixel beyond the bitmap so that clipping adds no boundary.
  TMask inside(m_Bitmap, x1, y1, x2, y2, 1);
  inside.Fill(region, 1);
  PreparePattern();
  const std::span<const int> pattern = m_Pattern;
  const double perimeter = kPi * (3 * (rx + ry) - std::sqrt((3 * rx + ry) * (rx + 3 * ry)));
  const TRect& r = mask.Rect();
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) {
      if (!inside.Get(x, y)) continue;
      const bool border = !inside.Get(x - 1, y) || !inside.Get(x + 1, y) || !inside.Get(x, y - 1) ||
                          !inside.Get(x, y + 1);
      if (border) {
        double a = std::atan2((y + 0.5 - cy) / ry, (x + 0.5 - cx) / rx);
        if (a < 0) a += 2 * kPi;
        const auto pos = static_cast<int64_t>(a / (2 * kPi) * perimeter);
        if (DashOn(pattern, pos)) mask.Mark(x, y, 2);
      } else if (Brush.Style != bsClear) {
        mask.Mark(x, y, 1);
      }
    }
  Apply(mask);
}

void TCanvas::FillRect(const TRect& r) {
  const TRect v = Visible();
  const int x1 = std::max(r.Left, v.Left), y1 = std::max(r.Top, v.Top);
  const int x2 = std::min(r.Right, v.Right), y2 = std::min(r.Bottom, v.Bottom);
  if (x1 >= x2 || y1 >= y2) return;
  if (!m_Area) return m_Bitmap.FillRect(x1, y1, x2, y2, Rgb(Brush.Color));
  const TColor32 c = Rgb(Brush.Color);
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x)
      if (InArea(x, y)) m_Bitmap.ScanLine(y)[x] = c;
}

TColor TCanvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_Bitmap.Width() || y >= m_Bitmap.Height()) return -1;
  const TColor32 c = m_Bitmap.Pixel(x, y);
  return static_cast<TColor>(((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  const TRect v = Visible();
  if (x >= v.Left && x < v.Right && y >= v.Top && y < v.Bottom && InArea(x, y))
    m_Bitmap.SetPixel(x, y, Rgb(color));
}

} // namespace dtp
