// The canvas's drawing calls built from polygons and polylines: poly-polygons, Béziers,
// elliptic arcs, chords and pies; and the ones that copy pixels: text and bitmaps.

#include <algorithm>
#include <cmath>

#include "platform/canvas/canvas.h"
#include "platform/core/numeric.h"

namespace dtp {

namespace {

// Rounds to the nearest integer and clamps to ±2e9 first, so very large or infinite coordinates
// still fit the int32 cast.
TPoint RoundPoint(double x, double y) {
  const auto c = [](double v) {
    return static_cast<int32_t>(std::clamp(std::nearbyint(v), -2.0e9, 2.0e9));
  };
  return {c(x), c(y)};
}

} // namespace

// Emits the start point, then n evenly spaced parameter steps per complete segment. Because t
// reaches exactly 1, each segment ends on its last control point, which is also the next segment's
// start.
std::vector<TPoint> FlattenBezier(std::span<const TPoint> points) {
  std::vector<TPoint> out;
  if (points.empty()) return out;
  out.push_back(points[0]);
  // Many segments share a budget of steps, so that the polyline stays a bounded multiple
  // of the input.
  const double segments = double(points.size() / 3 + 1);
  // Only beyond 2^22 / 256 = 16384 segments does the budget fall below 256 steps per segment.
  // Seven points give 7 / 3 + 1 = 3 segments, so the cap is 256.
  const double maxSteps = std::clamp((1 << 22) / segments, 1.0, 256.0);
  for (size_t i = 0; i + 3 < points.size(); i += 3) {
    const double x0 = points[i].X, y0 = points[i].Y, x1 = points[i + 1].X, y1 = points[i + 1].Y;
    const double x2 = points[i + 2].X, y2 = points[i + 2].Y, x3 = points[i + 3].X,
                 y3 = points[i + 3].Y;
    // The control polygon's length bounds the curve's; a step of about 4 pixels is smooth.
    const double len =
        std::hypot(x1 - x0, y1 - y0) + std::hypot(x2 - x1, y2 - y1) + std::hypot(x3 - x2, y3 - y2);
    // A control polygon 100 pixels long gives 25 steps; one shorter than 4 pixels still gets 1
    // step, straight to the end point.
    const int n = static_cast<int>(std::clamp(len / 4, 1.0, maxSteps));
    for (int k = 1; k <= n; ++k) {
      const double t = double(k) / n, u = 1 - t;
      // Cubic Bernstein weights; they sum to 1, so the point is an affine mix of the control
      // points.
      const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
      const TPoint p =
          RoundPoint(a * x0 + b * x1 + c * x2 + d * x3, a * y0 + b * y1 + c * y2 + d * y3);
      // Rounded points that repeat are dropped so the polyline has no zero-length pieces.
      if (!(p == out.back())) out.push_back(p);
    }
  }
  return out;
}

std::vector<TFloatPoint> EllipseArcPoints(double x1, double y1, double x2, double y2, double xs,
                                          double ys, double xe, double ye) {
  std::vector<TFloatPoint> out;
  const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  const double rx = std::abs(x2 - x1) / 2, ry = std::abs(y2 - y1) / 2;
  // A flat box or one with non-finite radii gives no points, and callers then draw nothing.
  if (!(rx > 0 && ry > 0) || !std::isfinite(rx * ry)) return out;
  // Angles measured with y up, so that increasing angles turn counter-clockwise on screen.
  const double a0 = std::atan2(-(ys - cy) / ry, (xs - cx) / rx);
  double a1 = std::atan2(-(ye - cy) / ry, (xe - cx) / rx);
  while (a1 <= a0) a1 += 2 * kPi;
  const double sweep = a1 - a0;
  const double perimeter = 2 * kPi * std::sqrt((rx * rx + ry * ry) / 2);
  // The circumference is approximated through the quadratic mean of the radii, and each step
  // covers about 3 pixels of it. A full circle of radius 30 (perimeter ≈ 188.5) gives 62 steps.
  const int n = static_cast<int>(std::clamp(perimeter * sweep / (2 * kPi) / 3, 4.0, 4096.0));
  out.reserve(size_t(n) + 1);
  // n + 1 points, so both the start and the end angle are included exactly.
  for (int i = 0; i <= n; ++i) {
    const double a = a0 + sweep * i / n;
    out.push_back(
        {static_cast<float>(cx + rx * std::cos(a)), static_cast<float>(cy - ry * std::sin(a))});
  }
  return out;
}

namespace {

std::vector<TPoint> ArcPixels(int x1, int y1, int x2, int y2, int xs, int ys, int xe, int ye) {
  std::vector<TPoint> out;
  for (const TFloatPoint& p : EllipseArcPoints(x1, y1, x2, y2, xs, ys, xe, ye)) {
    const TPoint q = RoundPoint(p.X, p.Y);
    // Consecutive points that round to the same pixel are kept once.
    if (out.empty() || !(q == out.back())) out.push_back(q);
  }
  return out;
}

} // namespace

void TCanvas::PolyBezier(std::span<const TPoint> points) {
  const std::vector<TPoint> line = FlattenBezier(points);
  // The polyline excludes its last pixel, so the curve's final point is not drawn.
  Polyline(line);
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int xs, int ys, int xe, int ye) {
  const std::vector<TPoint> line = ArcPixels(x1, y1, x2, y2, xs, ys, xe, ye);
  Polyline(line);
}

void TCanvas::Chord(int x1, int y1, int x2, int y2, int xs, int ys, int xe, int ye) {
  const std::vector<TPoint> outline = ArcPixels(x1, y1, x2, y2, xs, ys, xe, ye);
  // Polygon closes the outline from the arc's end back to its start; that closing side is the
  // chord.
  Polygon(outline);
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int xs, int ys, int xe, int ye) {
  std::vector<TPoint> outline = ArcPixels(x1, y1, x2, y2, xs, ys, xe, ye);
  // A degenerate box gives no arc, and then not even the centre is drawn.
  if (outline.empty()) return;
  // With the centre appended, the closing side back to the arc's start and the side from the arc's
  // end give the two radii.
  outline.push_back(RoundPoint((double(x1) + x2) / 2, (double(y1) + y2) / 2));
  Polygon(outline);
}

void TCanvas::TextOut(int x, int y, std::u16string_view text, const TTextFont& font) {
  if (text.empty() || font.Height == 0) return;
  // The extent's Y serves as the cell height and its X as the advance width.
  const TPoint extent = TextExtent(font, text);
  // Italic overhang reaches beyond the advances; half a cell covers it.
  const int64_t right = int64_t(x) + extent.X + std::abs(extent.Y) / 2;
  const int64_t bottom = int64_t(y) + extent.Y;
  const TRect vis = Visible();
  const TRect box{std::max(x, vis.Left), std::max(y, vis.Top),
                  static_cast<int32_t>(std::min<int64_t>(right, vis.Right)),
                  static_cast<int32_t>(std::min<int64_t>(bottom, vis.Bottom))};
  if (box.Left >= box.Right || box.Top >= box.Bottom) return;
  // The text is blended onto a copy of the area; the pixels it changed go back with the
  // canvas's alpha of 0.
  TBitmap32 scratch(box.Width(), box.Height());
  // The copy has its alpha forced to 0xFF; the canvas's own alpha is never passed to DrawText.
  for (int j = 0; j < box.Height(); ++j)
    for (int i = 0; i < box.Width(); ++i)
      scratch.SetPixel(i, j, m_Bitmap.Pixel(box.Left + i, box.Top + j) | 0xFF000000u);
  // The cell relative to the copy; its Left or Top is negative when the cell starts before the
  // visible box.
  const TRect at{x - box.Left, y - box.Top, static_cast<int32_t>(right - box.Left),
                 static_cast<int32_t>(bottom - box.Top)};
  DrawText(scratch, at, text, font);
  for (int j = 0; j < box.Height(); ++j)
    for (int i = 0; i < box.Width(); ++i) {
      TColor32& d = m_Bitmap.ScanLine(box.Top + j)[box.Left + i];
      const TColor32 s = scratch.Pixel(i, j) & 0x00FFFFFFu;
      // Only pixels whose colour changed, and that lie in the clip area, are written, with alpha
      // 0; the others keep their alpha.
      if (s != (d & 0x00FFFFFFu) && InArea(box.Left + i, box.Top + j)) d = s;
    }
}

// The text is set upright in black on white; its coverage, turned, blends the font's
// colour into the pixels, which are written with the canvas's alpha of 0.
void TCanvas::TextOutTurned(double x, double y, std::u16string_view text, const TTextFont& font,
                            double degrees) {
  // Non-finite angles and whole turns, including -360 since fmod gives -0, fall back to upright
  // text at the rounded position.
  if (!std::isfinite(degrees) || std::fmod(degrees, 360.0) == 0)
    return TextOut(RoundPoint(x, y).X, RoundPoint(x, y).Y, text, font);
  if (text.empty() || font.Height == 0) return;
  const TPoint extent = TextExtent(font, text);
  const int w = extent.X + std::abs(extent.Y) / 2, h = extent.Y;
  // Caps the upright bitmap at 2^26 pixels.
  if (w <= 0 || h <= 0 || int64_t(w) * h > (int64_t(1) << 26)) return;
  TBitmap32 upright(w, h);
  upright.Clear(0xFFFFFFFF);
  TTextFont black = font;
  black.Color = clBlack;
  DrawText(upright, {0, 0, w, h}, text, black);
  const double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
  // Upright (u, v) lies at (x + u c + v s, y - u s + v c) on the canvas.
  double l = x, t = y, r = x, b = y;
  // Together with (x, y) itself, these three turned corners bound the canvas box the turned cell
  // covers.
  for (const auto& [u, v] : {std::pair{double(w), 0.0}, {0.0, double(h)}, {double(w), double(h)}}) {
    l = std::min(l, x + u * c + v * s), r = std::max(r, x + u * c + v * s);
    t = std::min(t, y - u * s + v * c), b = std::max(b, y - u * s + v * c);
  }
  const TRect vis = Visible();
  const int x0 = static_cast<int>(std::max<double>(std::floor(l), vis.Left));
  const int x1 = static_cast<int>(std::min<double>(std::ceil(r), vis.Right));
  const int y0 = static_cast<int>(std::max<double>(std::floor(t), vis.Top));
  const int y1 = static_cast<int>(std::min<double>(std::ceil(b), vis.Bottom));
  const TColor32 ink = Color32FromColor(font.Color);
  for (int py = y0; py < y1; ++py) {
    TColor32* row = m_Bitmap.ScanLine(py);
    for (int px = x0; px < x1; ++px) {
      const double dx = px + 0.5 - x, dy = py + 0.5 - y;
      // The pixel centre is mapped back by the inverse turn. At 90 degrees u = -dy and v = dx, so
      // the text runs upward from (x, y).
      const auto u = static_cast<int>(std::floor(dx * c - dy * s));
      const auto v = static_cast<int>(std::floor(dx * s + dy * c));
      if (u < 0 || v < 0 || u >= w || v >= h || !InArea(px, py)) continue;
      // Coverage comes from the lowest byte of the black-on-white render: a white pixel gives 0
      // and a black one gives 255.
      const uint32_t cover = 255 - (upright.Pixel(u, v) & 0xFF);
      if (cover == 0) continue;
      const TColor32 d = row[px];
      TColor32 out = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t dc = (d >> shift) & 0xFF, ic = (ink >> shift) & 0xFF;
        // Blends per colour channel with rounding and leaves the alpha bits 0. A 255 channel under
        // black ink at cover 128 becomes (255·127 + 127) / 255 = 127.
        out |= ((dc * (255 - cover) + ic * cover + 127) / 255) << shift;
      }
      row[px] = out;
    }
  }
}

void TCanvas::StretchDraw(const TRect& dst, const TBitmap32& source) {
  if (source.Empty() || dst.Left == dst.Right || dst.Top == dst.Bottom) return;
  const bool flipX = dst.Right < dst.Left, flipY = dst.Bottom < dst.Top;
  // Normalised so that mirrored rectangles have the same top-left and size; 64 bits keep the width
  // from overflowing.
  const int64_t l = std::min(dst.Left, dst.Right), t = std::min(dst.Top, dst.Bottom);
  const int64_t w = std::llabs(int64_t(dst.Right) - dst.Left),
                h = std::llabs(int64_t(dst.Bottom) - dst.Top);
  const TRect vis = Visible();
  const int64_t x0 = std::max<int64_t>(l, vis.Left), x1 = std::min<int64_t>(l + w, vis.Right);
  const int64_t y0 = std::max<int64_t>(t, vis.Top), y1 = std::min<int64_t>(t + h, vis.Bottom);
  for (int64_t y = y0; y < y1; ++y) {
    // The nearest source row by floor of the proportional position. With h = 10 and a source 4
    // high, y - t = 7 gives row 2, or row 1 when mirrored.
    int64_t sy = (y - t) * source.Height() / h;
    if (flipY) sy = source.Height() - 1 - sy;
    const TColor32* src = source.ScanLine(static_cast<int>(sy));
    TColor32* row = m_Bitmap.ScanLine(static_cast<int>(y));
    for (int64_t x = x0; x < x1; ++x) {
      if (!InArea(static_cast<int>(x), static_cast<int>(y))) continue;
      int64_t sx = (x - l) * source.Width() / w;
      if (flipX) sx = source.Width() - 1 - sx;
      // The source alpha is dropped and the pixel gets alpha 0.
      row[x] = src[sx] & 0x00FFFFFFu;
    }
  }
}

} // namespace dtp
