#include "platform/raster/polygon32_dense.h"

#include <algorithm>
#include <cstdint>

#include "platform/raster/polygon32_ft.h"

namespace dtp::polygon_dense {

namespace {

int64_t Floor(double v) {
  const auto t = static_cast<int64_t>(v);
  return t > v ? t - 1 : t;
}

// One edge with its points ordered downwards, in pixels; Sign is -1 when the contour runs
// upwards.
struct TEdge {
  double X0, Y0, X1, Y1;
  double DxDy;
  double DyDx; // of its length across, |1 / DxDy|
  int32_t Sign;

  // x where the edge crosses y (Y0 <= y <= Y1): the same y always gives the same x, so the
  // rows an edge crosses meet exactly.
  double XAt(double y) const { return y == Y1 ? X1 : X0 + (y - Y0) * DxDy; }
};

// Cover and area are summed exactly (but for the doubles' rounding), where the smooth
// rasteriser rounds each cell side an edge crosses to 1/256 pixel.
struct TCell {
  double Cover; // rows crossed, signed, in pixels
  double Area;  // cover times twice the distance from the cell's left side
};

class TDenseRaster {
public:
  TDenseRaster(const TRect& clip, size_t stripRows)
      : m_Clip(clip), m_Stride(static_cast<size_t>(clip.Right - clip.Left) + 1),
        m_Cells(m_Stride * stripRows), m_LeftCover(stripRows) {}

  void BeginStrip(int32_t top) { m_Top = top; }

  // The part of the edge between y0 and y1 (Y0 <= y0 < y1 <= Y1), row by row.
  void Walk(const TEdge& e, double y0, double y1) {
    double y = y0, x = e.XAt(y);
    while (y < y1) {
      const int64_t row = Floor(y);
      const double rowEnd = std::min(y1, static_cast<double>(row + 1));
      const double xn = e.XAt(rowEnd);
      Row(static_cast<size_t>(row - m_Top), x, y, xn, rowEnd, e);
      y = rowEnd, x = xn;
    }
  }

  // Accumulates each row of the strip from left to right, hands its runs to the sink and
  // clears the row for the next strip.
  void Sweep(size_t rows, TPolyFillMode mode, bool antialiased, const TPolygon32::TSpanSink& sink) {
    const auto width = static_cast<size_t>(m_Clip.Right - m_Clip.Left);
    const bool evenOdd = mode == pfAlternate;
    for (size_t r = 0; r < rows; ++r) {
      const int y = m_Top + static_cast<int>(r);
      TCell* cells = &m_Cells[r * m_Stride];
      double cover = m_LeftCover[r];
      m_LeftCover[r] = 0;
      int runStart = 0;
      int runCoverage = 0;
      // The coverage of pixels no edge reaches changes only with the cover.
      int plain = Coverage(2 * cover, evenOdd, antialiased);
      for (size_t i = 0; i < width; ++i) {
        int coverage = plain;
        if (cells[i].Cover != 0 || cells[i].Area != 0) {
          cover += cells[i].Cover;
          plain = Coverage(2 * cover, evenOdd, antialiased);
          coverage = Coverage(2 * cover - cells[i].Area, evenOdd, antialiased);
          cells[i] = {};
        }
        if (coverage == runCoverage) continue;
        const int x = m_Clip.Left + static_cast<int>(i);
        if (runCoverage) sink(y, runStart, x - runStart, static_cast<uint8_t>(runCoverage));
        runStart = x, runCoverage = coverage;
      }
      cells[width] = {};
      if (runCoverage)
        sink(y, runStart, m_Clip.Right - runStart, static_cast<uint8_t>(runCoverage));
    }
  }

private:
  // From the accumulated area (0 .. 2 for a fully covered pixel) to 0 .. 255, by the fill
  // rule as the smooth rasteriser does it.
  static int Coverage(double area, bool evenOdd, bool antialiased) {
    int64_t c = Floor(area * 128);
    if (evenOdd) {
      c &= 511;
      if (c >= 256) c = 511 - c;
    } else {
      if (c < 0) c = ~c;
      if (c >= 256) c = 255;
    }
    if (!antialiased) return c >= 128 ? 255 : 0;
    return static_cast<int>(c);
  }

  void Add(size_t row, int64_t cellX, double dy, double fxSum, int32_t sign) {
    TCell& c = m_Cells[row * m_Stride + static_cast<size_t>(cellX - m_Clip.Left)];
    c.Cover += sign * dy;
    c.Area += sign * dy * fxSum;
  }

  // The piece of an edge within one row, from (xa, ya) to (xb, yb) with ya < yb.
  void Row(size_t row, double xa, double ya, double xb, double yb, const TEdge& e) {
    const int32_t sign = e.Sign;
    const double left = m_Clip.Left, right = m_Clip.Right;
    if (xa >= right && xb >= right) return; // changes no pixel of the clip
    if (xa <= left && xb <= left) {
      m_LeftCover[row] += sign * (yb - ya);
      return;
    }
    // Left of the clip only the cover counts; right of it nothing does.
    const auto yAt = [&](double x) { return ya + (x - xa) / (xb - xa) * (yb - ya); };
    if (xa < xb) {
      if (xb > right) yb = yAt(right), xb = right;
      if (xa < left) {
        const double y = yAt(left);
        m_LeftCover[row] += sign * (y - ya);
        xa = left, ya = y;
      }
    } else if (xa > xb) {
      if (xb < left) {
        const double y = yAt(left);
        m_LeftCover[row] += sign * (yb - y);
        xb = left, yb = y;
      }
      if (xa > right) ya = yAt(right), xa = right;
    }
    Cells(row, xa, ya, xb, yb, e.DyDx, sign);
  }

  // Deposits a row piece inside the clip (an end on its right side reaches the spare cell
  // past it) cell by cell.
  void Cells(size_t row, double xa, double ya, double xb, double yb, double step, int32_t sign) {
    int64_t cx = Floor(xa);
    const int64_t ex = Floor(xb);
    const double fxa = xa - static_cast<double>(cx), fxb = xb - static_cast<double>(ex);
    if (cx == ex) {
      Add(row, cx, yb - ya, fxa + fxb, sign);
      return;
    }
    // The y where the piece crosses each cell side, from the edge's slope.
    double y = ya, fx = fxa;
    if (xa < xb) {
      for (; cx < ex; ++cx) {
        const double yn = std::clamp(ya + (static_cast<double>(cx + 1) - xa) * step, y, yb);
        Add(row, cx, yn - y, fx + 1, sign);
        y = yn, fx = 0;
      }
    } else {
      for (; cx > ex; --cx) {
        const double yn = std::clamp(ya + (xa - static_cast<double>(cx)) * step, y, yb);
        Add(row, cx, yn - y, fx, sign);
        y = yn, fx = 1;
      }
    }
    Add(row, ex, yb - y, fx + fxb, sign);
  }

  const TRect m_Clip;
  const size_t m_Stride; // the clip's columns and a spare cell for edges on its right side
  std::vector<TCell> m_Cells;
  std::vector<double> m_LeftCover; // per row: the cover of every cell left of the clip
  int32_t m_Top = 0;
};

// The edges of the contours that can change a pixel of the clip, ordered by their top.
// Points are taken as the smooth rasteriser takes them, in 26.6, and consecutive points
// equal there count once.
std::vector<TEdge> Edges(const std::vector<TPolygon32::TContour>& contours, const TRect& clip) {
  std::vector<TEdge> edges;
  std::vector<std::pair<int64_t, int64_t>> points;
  for (const auto& c : contours) {
    points.clear();
    for (const TFixedPoint& p : c) {
      const std::pair<int64_t, int64_t> v{polygon_ft::To26Dot6(p.X), polygon_ft::To26Dot6(p.Y)};
      if (points.empty() || points.back() != v) points.push_back(v);
    }
    if (points.size() < 3) continue;
    for (size_t i = 0; i < points.size(); ++i) {
      auto [ax, ay] = points[i];
      auto [bx, by] = points[i + 1 < points.size() ? i + 1 : 0];
      if (ay == by) continue;
      int32_t sign = 1;
      if (ay > by) std::swap(ax, bx), std::swap(ay, by), sign = -1;
      if (by <= int64_t(clip.Top) * 64 || ay >= int64_t(clip.Bottom) * 64 ||
          std::min(ax, bx) >= int64_t(clip.Right) * 64)
        continue;
      const double x0 = ax / 64.0, y0 = ay / 64.0, x1 = bx / 64.0, y1 = by / 64.0;
      const double dxdy = (x1 - x0) / (y1 - y0);
      edges.push_back({x0, y0, x1, y1, dxdy, std::abs((y1 - y0) / (x1 - x0)), sign});
    }
  }
  std::sort(edges.begin(), edges.end(), [](const TEdge& a, const TEdge& b) { return a.Y0 < b.Y0; });
  return edges;
}

} // namespace

void Render(const std::vector<TPolygon32::TContour>& contours, TPolyFillMode mode, bool antialiased,
            const TRect& clip, const TPolygon32::TSpanSink& sink) {
  if (clip.Right <= clip.Left || clip.Bottom <= clip.Top) return;
  const std::vector<TEdge> edges = Edges(contours, clip);
  if (edges.empty()) return;
  const size_t stride = static_cast<size_t>(clip.Right - clip.Left) + 1;
  const auto stripRows = static_cast<int32_t>(
      std::clamp<size_t>(kStripCells / stride, 1, static_cast<size_t>(clip.Bottom - clip.Top)));
  TDenseRaster raster(clip, static_cast<size_t>(stripRows));
  std::vector<const TEdge*> active;
  size_t next = 0;
  int32_t stripTop = clip.Top;
  while (stripTop < clip.Bottom && (next < edges.size() || !active.empty())) {
    // Rows that no edge reaches have no cell: the strip starts at the next edge's top.
    if (active.empty()) stripTop = std::max(stripTop, static_cast<int32_t>(Floor(edges[next].Y0)));
    const int32_t stripBottom = std::min(clip.Bottom, stripTop + stripRows);
    const double top = stripTop, bottom = stripBottom;
    while (next < edges.size() && edges[next].Y0 < bottom) active.push_back(&edges[next++]);
    raster.BeginStrip(stripTop);
    for (const TEdge* e : active) {
      const double y0 = std::max(e->Y0, top), y1 = std::min(e->Y1, bottom);
      if (y0 < y1) raster.Walk(*e, y0, y1);
    }
    raster.Sweep(static_cast<size_t>(stripBottom - stripTop), mode, antialiased, sink);
    active.erase(std::remove_if(active.begin(), active.end(),
                                [bottom](const TEdge* e) { return e->Y1 <= bottom; }),
                 active.end());
    stripTop = stripBottom;
  }
}

} // namespace dtp::polygon_dense
