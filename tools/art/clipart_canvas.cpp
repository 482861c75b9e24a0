/*
 * Turns vector outlines into metafile records. Path helpers flatten cubic curves, ellipses and
 * stars into polygons of double points, and TArt rounds those points and sends polygons, lines and
 * ellipses to the builder m_B. TArt keeps one current brush and one current pen, which it creates,
 * selects and deletes itself. Bands and Glow swap in temporary brushes and a null pen, then
 * reselect the stored objects, so shapes drawn afterwards use the brush and pen set before.
 * Gradients come from ClipHalf, which cuts an outline into strips between two parallel lines, and
 * Save calls Finish on the builder and writes out its bytes.
 */
#include "tools/art/clipart_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace clipart {

namespace {

constexpr double kPi = 3.14159265358979;

// COLORREF of 0xRRGGBB.
uint32_t Ref(uint32_t rgb) {
  // Swaps the red and blue bytes, since a COLORREF holds 0x00BBGGRR: 0x112233 becomes 0x332211.
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// The parts of a simple polygon on the side of the line where n·p >= d. A concave outline
// may leave several pieces; each becomes a polygon of its own, since pieces joined along
// the line would show the joins as hairlines.
std::vector<TPath> ClipHalf(const TPath& in, TPt n, double d) {
  // Each output point is a kept vertex, a point where an edge enters the kept side, or a point
  // where it leaves it.
  enum TKind { kVertex, kEntry, kExit };
  TPath pts;
  std::vector<TKind> kind;
  for (size_t i = 0; i < in.size(); ++i) {
    const TPt a = in[i], b = in[(i + 1) % in.size()];
    const double da = a.x * n.x + a.y * n.y - d, db = b.x * n.x + b.y * n.y - d;
    if (da >= 0) pts.push_back(a), kind.push_back(kVertex);
    if ((da >= 0) != (db >= 0)) {
      // da and db have opposite signs here, so t lies in [0, 1]; da 2 and db -6 give t 0.25, a
      // quarter of the way from a to b.
      const double t = da / (da - db);
      pts.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
      // An edge that starts on the kept side is leaving it, so its crossing is an exit.
      kind.push_back(da >= 0 ? kExit : kEntry);
    }
  }
  // Crossings sorted along the line pair up into the stretches of the line inside the
  // polygon; leaving at one end of a stretch continues at its other end.
  std::vector<size_t> crossings;
  for (size_t i = 0; i < pts.size(); ++i)
    if (kind[i] != kVertex) crossings.push_back(i);
  // The position of a point along the cutting line, perpendicular to n; for n (0, 1) it is -x.
  const auto along = [&](size_t i) { return pts[i].y * n.x - pts[i].x * n.y; };
  std::sort(crossings.begin(), crossings.end(),
            [&](size_t a, size_t b) { return along(a) < along(b); });
  std::vector<size_t> partner(pts.size(), SIZE_MAX);
  // With an odd number of crossings the last one gets no partner, and the walk simply continues to
  // the next point.
  for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
    partner[crossings[k]] = crossings[k + 1];
    partner[crossings[k + 1]] = crossings[k];
  }
  std::vector<TPath> pieces;
  std::vector<bool> used(pts.size(), false);
  for (size_t start = 0; start < pts.size(); ++start) {
    if (used[start]) continue;
    TPath piece;
    // Follows the outline until it closes; at an exit it jumps along the line to the partnered
    // entry, skipping the cut-off part. Each point is used once, so no two pieces share a point.
    for (size_t j = start; !used[j];) {
      used[j] = true;
      piece.push_back(pts[j]);
      j = kind[j] == kExit && partner[j] != SIZE_MAX ? partner[j] : (j + 1) % pts.size();
    }
    // Pieces with fewer than three points enclose no area and are dropped.
    if (piece.size() >= 3) pieces.push_back(std::move(piece));
  }
  return pieces;
}

std::vector<dtp::TPoint> Points(const TPath& path) {
  std::vector<dtp::TPoint> pts;
  for (const TPt& p : path) {
    const dtp::TPoint q{static_cast<int32_t>(std::lround(p.x)),
                        static_cast<int32_t>(std::lround(p.y))};
    // Rounds to whole units and drops a point equal to the one before, so dense flattened curves
    // emit no zero-length edges.
    if (pts.empty() || !(pts.back() == q)) pts.push_back(q);
  }
  return pts;
}

} // namespace

TPathBuilder& TPathBuilder::LineTo(TPt p) {
  m_Path.push_back(p);
  return *this;
}

TPathBuilder& TPathBuilder::CurveTo(TPt c1, TPt c2, TPt p, int steps) {
  // The curve starts at the last point already in the path; the constructor's start point
  // guarantees there is one.
  const TPt p0 = m_Path.back();
  for (int i = 1; i <= steps; ++i) {
    const double t = double(i) / steps, s = 1 - t;
    // These are cubic Bézier weights and sum to 1. At t = 1 only d is non-zero, so the last point
    // is exactly p, and the start point is not added again: steps 12 appends 12 points.
    const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
    m_Path.push_back(
        {a * p0.x + b * c1.x + c * c2.x + d * p.x, a * p0.y + b * c1.y + c * c2.y + d * p.y});
  }
  return *this;
}

TPath EllipsePath(TPt centre, double rx, double ry, int steps) {
  TPath p;
  for (int i = 0; i < steps; ++i) {
    // Places steps points evenly around, the last one short of the first; the polygon closes on
    // its own.
    const double a = 2 * kPi * i / steps;
    p.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
  }
  return p;
}

TPath StarPath(TPt centre, int points, double outer, double inner, double turn) {
  TPath p;
  for (int i = 0; i < 2 * points; ++i) {
    // Vertices alternate between the outer radius (even i) and the inner one (odd i), 180/points
    // degrees apart, starting at -90 degrees plus turn; five points give a 36-degree step.
    const double a = kPi * i / points - kPi / 2 + turn * kPi / 180;
    const double r = i % 2 ? inner : outer;
    p.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
  }
  return p;
}

TPath Transform(const TPath& path, TPt origin, double angleDegrees, double scale, TPt moveTo) {
  // Rotation and scale form one matrix about origin, and moveTo shifts the result: a point 10
  // right of origin, at 90 degrees and scale 2, ends up 20 along +y from origin.
  const double c = std::cos(angleDegrees * kPi / 180) * scale;
  const double s = std::sin(angleDegrees * kPi / 180) * scale;
  TPath out;
  for (const TPt& p : path) {
    const double x = p.x - origin.x, y = p.y - origin.y;
    out.push_back({origin.x + moveTo.x + x * c - y * s, origin.y + moveTo.y + x * s + y * c});
  }
  return out;
}

TPath Mirror(const TPath& path, double axisX) {
  // Reflection reverses the winding direction, and reading the points backwards restores it.
  TPath out(path.rbegin(), path.rend());
  for (TPt& p : out) p.x = 2 * axisX - p.x;
  return out;
}

uint32_t Mix(uint32_t a, uint32_t b, double t) {
  const auto ch = [&](int shift) {
    const double x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
    // Blends each channel linearly and rounds it: halfway between 0x000000 and 0xFFFFFF is 127.5
    // per channel, which rounds to 0x808080.
    return static_cast<uint32_t>(std::lround(x + (y - x) * t)) << shift;
  };
  return ch(16) | ch(8) | ch(0);
}

TArt::TArt(bool enhanced, int width, int height) : m_B(enhanced, {0, 0, width, height}) {
  m_B.SetPolyFillMode(dtp::WINDING); // overlapping petals stay filled
}

void TArt::Fill(uint32_t rgb) {
  // m_HasBrush tells whether m_Brush holds an object created here that must be deleted before it
  // is replaced.
  if (m_HasBrush) m_B.DeleteObject(m_Brush);
  m_Brush = m_B.CreateBrush(dtp::BS_SOLID, Ref(rgb));
  m_B.SelectObject(m_Brush);
  m_HasBrush = true;
}

void TArt::NoFill() {
  if (m_HasBrush) m_B.DeleteObject(m_Brush);
  m_Brush = m_B.CreateBrush(dtp::BS_NULL, 0);
  m_B.SelectObject(m_Brush);
  m_HasBrush = true;
}

void TArt::Pen(uint32_t rgb, int width) {
  if (m_HasPen) m_B.DeleteObject(m_Pen);
  // A width of 0 or less gives a null pen, so the shape gets no outline.
  m_Pen = m_B.CreatePen(width > 0 ? dtp::PS_SOLID : dtp::PS_NULL, width, Ref(rgb));
  m_B.SelectObject(m_Pen);
  m_HasPen = true;
}

void TArt::NoPen() {
  Pen(0, 0);
}

void TArt::Shape(const TPath& path) {
  const auto pts = Points(path);
  if (pts.size() >= 3) m_B.Polygon(pts, true);
}

void TArt::Ellipse(TPt c, double rx, double ry) {
  m_B.Ellipse(int(std::lround(c.x - rx)), int(std::lround(c.y - ry)), int(std::lround(c.x + rx)),
              int(std::lround(c.y + ry)));
}

void TArt::Line(const TPath& points) {
  const auto pts = Points(points);
  if (pts.size() >= 2) m_B.Polyline(pts, true);
}

void TArt::Outline(const TPath& path) {
  // Draws with the current pen only. m_Brush is reselected before the temporary brush is deleted.
  const uint32_t hollow = m_B.CreateBrush(dtp::BS_NULL, 0);
  m_B.SelectObject(hollow);
  Shape(path);
  if (m_HasBrush) m_B.SelectObject(m_Brush);
  m_B.DeleteObject(hollow);
}

void TArt::Bands(const TPath& path, uint32_t a, uint32_t b, double angle, int bands) {
  const TPt n{std::cos(angle * kPi / 180), std::sin(angle * kPi / 180)};
  // The outline's range projected onto the gradient direction; with angle 90, n is (0, 1), so lo
  // and hi are the smallest and largest y.
  double lo = 1e9, hi = -1e9;
  for (const TPt& p : path) {
    lo = std::min(lo, p.x * n.x + p.y * n.y);
    hi = std::max(hi, p.x * n.x + p.y * n.y);
  }
  // The bands are drawn with a null pen, so the current pen is kept here and used afterwards for
  // the outline.
  const uint32_t pen = m_Pen;
  const bool hadPen = m_HasPen;
  const uint32_t none = m_B.CreatePen(dtp::PS_NULL, 0, 0);
  m_B.SelectObject(none);
  // For y from 100 to 300 with 10 bands, step is 20; band 0 keeps 99 <= y <= 121 and gets the
  // colour Mix(a, b, 0.05).
  const double step = (hi - lo) / bands;
  for (int i = 0; i < bands; ++i) {
    // Each band reaches a little into the next so that no seam of background shows.
    std::vector<TPath> band;
    // The second clip flips the normal, so it keeps points up to the band's far edge.
    for (const TPath& piece : ClipHalf(path, n, lo + i * step - 1))
      for (TPath& part : ClipHalf(piece, {-n.x, -n.y}, -(lo + (i + 1) * step + 1)))
        band.push_back(std::move(part));
    if (band.empty()) continue;
    // Each band takes the colour at its middle, so the first and last bands never reach a or b
    // exactly.
    const uint32_t brush = m_B.CreateBrush(dtp::BS_SOLID, Ref(Mix(a, b, (i + 0.5) / bands)));
    m_B.SelectObject(brush);
    for (const TPath& part : band) Shape(part);
    m_B.DeleteObject(brush);
  }
  if (m_HasBrush) m_B.SelectObject(m_Brush);
  if (hadPen) {
    m_B.SelectObject(pen);
    // One stroke around the whole outline covers the band edges at the rim.
    Outline(path);
  }
  m_B.DeleteObject(none);
}

void TArt::Glow(TPt c, double rx, double ry, TPt h, uint32_t a, uint32_t b, int bands) {
  const uint32_t none = m_B.CreatePen(dtp::PS_NULL, 0, 0);
  m_B.SelectObject(none);
  for (int i = 0; i < bands; ++i) {
    // Band i is centred i/bands of the way toward h and scaled by 1 - 0.85 t. With 10 bands the
    // last has t 0.9, radii at 0.235 of rx and ry, and a colour 90% of the way to b. Each band is
    // drawn over the one before.
    const double t = double(i) / bands;
    const uint32_t brush = m_B.CreateBrush(dtp::BS_SOLID, Ref(Mix(a, b, t)));
    m_B.SelectObject(brush);
    Ellipse({c.x + (h.x - c.x) * t, c.y + (h.y - c.y) * t}, rx * (1 - t * 0.85),
            ry * (1 - t * 0.85));
    m_B.DeleteObject(brush);
  }
  if (m_HasBrush) m_B.SelectObject(m_Brush);
  if (m_HasPen) m_B.SelectObject(m_Pen);
  m_B.DeleteObject(none);
}

void TArt::Save(const std::filesystem::path& file) {
  // Finish produces the bytes before the file is opened.
  const std::vector<uint8_t> data = m_B.Finish();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  // A failed open or write leaves the stream failed, which raises runtime_error naming the path.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

} // namespace clipart
