#include "platform/raster/polygon32.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_IMAGE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <queue>

#include "platform/core/cpu.h"
#include "platform/core/errors.h"
#include "platform/raster/blend.h"
#include "platform/raster/blend_kernels.h"
#include "platform/raster/polygon32_dense.h"
#include "platform/raster/polygon32_ft.h"

namespace dtp {

namespace polygon_ft {

namespace {

struct TFreeTypeLibrary {
  FT_Library Library = nullptr;
  TFreeTypeLibrary() {
    if (FT_Init_FreeType(&Library) != 0) Library = nullptr;
  }
  ~TFreeTypeLibrary() {
    if (Library) FT_Done_FreeType(Library);
  }
  TFreeTypeLibrary(const TFreeTypeLibrary&) = delete;
  TFreeTypeLibrary& operator=(const TFreeTypeLibrary&) = delete;
};

} // namespace

FT_Library Library() {
  thread_local TFreeTypeLibrary holder;
  if (!holder.Library) throw EDtpError("FreeType could not be initialised");
  return holder.Library;
}

TFtContours ToFt(const std::vector<TPolygon32::TContour>& contours, size_t minPoints) {
  TFtContours r;
  for (const auto& c : contours) {
    const size_t begin = r.Points.size();
    for (const TFixedPoint& p : c) {
      const FT_Vector v{To26Dot6(p.X), To26Dot6(p.Y)};
      if (r.Points.size() > begin && r.Points.back().x == v.x && r.Points.back().y == v.y) continue;
      r.Points.push_back(v);
    }
    if (r.Points.size() - begin < minPoints) {
      r.Points.resize(begin);
      continue;
    }
    r.Ends.push_back(r.Points.size());
  }
  return r;
}

} // namespace polygon_ft

namespace {

using polygon_ft::kMaxOutlinePoints;
using polygon_ft::TFtContours;

// FreeType renders in bands of rows and walks the whole outline for every band, so an
// outline of more than kStripPoints points is rendered in strips of rows, each from the
// part of the contours that crosses it, until a strip is kStripRows rows or fewer.
constexpr size_t kStripPoints = 64;
constexpr int32_t kStripRows = 32;

// The rasteriser keeps the cells of a row in a list that it walks for every new cell, so a
// row crossing many contours (a line of text) costs about the square of its cells, and its
// small cell pool makes it render a busy strip row by row. A strip is therefore cut into
// column bands of about kBandPoints points, each rendered from the contours whose pixels
// reach into it. Leaving the others out changes no pixel: a contour wholly right of a band
// makes no cell in it, and a closed contour wholly left of it takes away on every row as
// much cover as it adds. A cut goes where few contours straddle it (they are rendered on
// both sides): at most a quarter of the band's points.
constexpr size_t kBandPoints = 256;

// A contour that crosses each row of a strip more than kBusyCrossings times on average (a
// star of thousands of spikes, a stored scribble) straddles every band cut, so its rows
// keep very many cells whatever the bands (a glyph crosses a row a few times). Such a strip
// is split across its columns, each half from its contours clipped there, until a part is
// at most kStripRows pixels wide or holds at most kStripPoints points: the cells of a row
// are then few, and the rasteriser's work stays proportional to the cells of the fill.
constexpr int64_t kBusyCrossings = 64;

struct TSpanContext {
  const TPolygon32::TSpanSink* Sink;
  bool Antialiased;
  int32_t RowsDone; // every row before it has had all its spans
};

void SpanCallback(int y, int count, const FT_Span* spans, void* user) {
  auto* ctx = static_cast<TSpanContext*>(user);
  ctx->RowsDone = std::max(ctx->RowsDone, y + 1);
  for (int i = 0; i < count; ++i) {
    uint8_t coverage = spans[i].coverage;
    if (!ctx->Antialiased) {
      if (coverage < 128) continue;
      coverage = 255;
    }
    if (coverage) (*ctx->Sink)(y, spans[i].x, spans[i].len, coverage);
  }
}

// Clips contours to the vertical or horizontal half-plane (keepBelow: coordinate < at).
std::vector<TPolygon32::TContour> ClipContours(const std::vector<TPolygon32::TContour>& in,
                                               bool vertical, TFixed at, bool keepBelow) {
  std::vector<TPolygon32::TContour> out;
  const auto coord = [vertical](const TFixedPoint& p) { return vertical ? p.X : p.Y; };
  const auto inside = [&](const TFixedPoint& p) {
    return keepBelow ? coord(p) <= at : coord(p) >= at;
  };
  for (const auto& c : in) {
    if (c.size() < 3) continue;
    // Contours wholly on one side are kept or dropped without clipping.
    TFixed lo = coord(c[0]), hi = lo;
    for (const TFixedPoint& p : c) lo = std::min(lo, coord(p)), hi = std::max(hi, coord(p));
    if (keepBelow ? hi <= at : lo >= at) {
      out.push_back(c);
      continue;
    }
    if (keepBelow ? lo > at : hi < at) continue;
    TPolygon32::TContour r;
    r.reserve(c.size() + 2);
    for (size_t i = 0; i < c.size(); ++i) {
      const TFixedPoint& a = c[i];
      const TFixedPoint& b = c[i + 1 < c.size() ? i + 1 : 0];
      const bool ia = inside(a), ib = inside(b);
      if (ia) r.push_back(a);
      if (ia != ib) {
        const double t =
            (static_cast<double>(at) - coord(a)) / (static_cast<double>(coord(b)) - coord(a));
        const double ox = a.X + t * (static_cast<double>(b.X) - a.X);
        const double oy = a.Y + t * (static_cast<double>(b.Y) - a.Y);
        r.push_back(vertical ? TFixedPoint{at, static_cast<TFixed>(std::lround(oy))}
                             : TFixedPoint{static_cast<TFixed>(std::lround(ox)), at});
      }
    }
    if (r.size() >= 3) out.push_back(std::move(r));
  }
  return out;
}

// Hands one outline to the rasteriser: points[0, ends[n - 1]] with ends[i] the last point of
// contour i.
void RenderOutline(FT_Vector* points, short* ends, size_t contourCount, TPolyFillMode mode,
                   bool antialiased, const TRect& clip, const TPolygon32::TSpanSink& sink) {
  if (contourCount == 0) return;
  const auto pointCount = static_cast<size_t>(ends[contourCount - 1]) + 1;
  thread_local std::vector<char> tags;
  if (tags.size() < pointCount) tags.resize(pointCount, FT_CURVE_TAG_ON);
  FT_Outline outline{};
  outline.n_points = static_cast<short>(pointCount);
  outline.n_contours = static_cast<short>(contourCount);
  outline.points = points;
  outline.tags = tags.data();
  outline.contours = ends;
  outline.flags = mode == pfAlternate ? FT_OUTLINE_EVEN_ODD_FILL : FT_OUTLINE_NONE;

  TSpanContext ctx{&sink, antialiased, clip.Top};
  FT_Raster_Params params{};
  params.source = &outline;
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.gray_spans = SpanCallback;
  params.user = &ctx;
  params.clip_box = {clip.Left, clip.Top, clip.Right, clip.Bottom};
  const FT_Error error = FT_Outline_Render(polygon_ft::Library(), &outline, &params);
  if (error == 0) return;
  if (FT_ERROR_BASE(error) != FT_Err_Raster_Overflow || clip.Right - clip.Left < 2)
    throw EDtpError("Polygon rasterisation failed");
  // A single row held more cells than the rasteriser's pool (a long, nearly level edge, or
  // a row crossing very many contours). It gives a band of rows all its spans before it
  // starts the next, and gives up before any span of the band that overflows; so the rows
  // from the last one it reached are rendered again in two halves of the columns, whose
  // rows have fewer cells. A closed outline is rendered exactly under any clip.
  const int32_t mid = clip.Left + (clip.Right - clip.Left) / 2;
  const TRect left{clip.Left, ctx.RowsDone, mid, clip.Bottom};
  const TRect right{mid, ctx.RowsDone, clip.Right, clip.Bottom};
  RenderOutline(points, ends, contourCount, mode, antialiased, left, sink);
  RenderOutline(points, ends, contourCount, mode, antialiased, right, sink);
}

// Renders the contours of one strip in column bands (see kBandPoints).
void RenderBands(TFtContours& ft, TPolyFillMode mode, bool antialiased, const TRect& clip,
                 const TPolygon32::TSpanSink& sink) {
  // The pixel columns each contour's cells can fall in; contours that make no cell inside
  // the clip are left out at once.
  struct TExtent {
    int64_t X0, X1;
    size_t Begin, End;
  };
  std::vector<TExtent> extents;
  extents.reserve(ft.Ends.size());
  size_t kept = 0;
  for (size_t i = 0, begin = 0; i < ft.Ends.size(); begin = ft.Ends[i++]) {
    const size_t end = ft.Ends[i];
    FT_Pos x0 = ft.Points[begin].x, x1 = x0, y0 = ft.Points[begin].y, y1 = y0;
    for (size_t k = begin + 1; k < end; ++k) {
      x0 = std::min(x0, ft.Points[k].x), x1 = std::max(x1, ft.Points[k].x);
      y0 = std::min(y0, ft.Points[k].y), y1 = std::max(y1, ft.Points[k].y);
    }
    const int64_t px0 = x0 >> 6, px1 = (x1 >> 6) + 1, py0 = y0 >> 6, py1 = (y1 >> 6) + 1;
    if (px1 <= clip.Left || px0 >= clip.Right || py1 <= clip.Top || py0 >= clip.Bottom) continue;
    extents.push_back({px0, px1, begin, end});
    kept += end - begin;
  }

  // Band edges between clip.Left and clip.Right, swept from left to right over the contours
  // in the order they begin, with the contours still open at the sweep position.
  std::vector<int32_t> cuts;
  if (kept > 2 * kBandPoints) {
    std::vector<size_t> order(extents.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return extents[a].X0 < extents[b].X0; });
    using TOpen = std::pair<int64_t, size_t>; // right end, points
    std::priority_queue<TOpen, std::vector<TOpen>, std::greater<>> open;
    size_t bandPoints = 0, openPoints = 0;
    int64_t lastCut = clip.Left;
    for (size_t i : order) {
      const TExtent& e = extents[i];
      while (!open.empty() && open.top().first <= e.X0) {
        openPoints -= open.top().second;
        open.pop();
      }
      if (bandPoints >= kBandPoints && 4 * openPoints <= bandPoints && e.X0 > lastCut &&
          e.X0 < clip.Right) {
        cuts.push_back(static_cast<int32_t>(e.X0));
        lastCut = e.X0;
        bandPoints = openPoints;
      }
      const size_t n = e.End - e.Begin;
      bandPoints += n, openPoints += n;
      open.push({e.X1, n});
    }
  }

  std::vector<FT_Vector> points;
  std::vector<short> ends;
  if (cuts.empty() && extents.size() == ft.Ends.size()) {
    ends.resize(ft.Ends.size());
    for (size_t i = 0; i < ft.Ends.size(); ++i) ends[i] = static_cast<short>(ft.Ends[i] - 1);
    RenderOutline(ft.Points.data(), ends.data(), ends.size(), mode, antialiased, clip, sink);
    return;
  }
  // Each band from its contours in their own order.
  std::vector<std::vector<uint32_t>> bands(cuts.size() + 1);
  for (size_t i = 0; i < extents.size(); ++i) {
    const auto band = [&](int64_t x) {
      return static_cast<size_t>(std::upper_bound(cuts.begin(), cuts.end(), x) - cuts.begin());
    };
    for (size_t b = band(extents[i].X0), last = band(extents[i].X1 - 1); b <= last; ++b)
      bands[b].push_back(static_cast<uint32_t>(i));
  }
  for (size_t b = 0; b < bands.size(); ++b) {
    points.clear();
    ends.clear();
    for (uint32_t i : bands[b]) {
      const TExtent& e = extents[i];
      points.insert(points.end(), ft.Points.begin() + static_cast<ptrdiff_t>(e.Begin),
                    ft.Points.begin() + static_cast<ptrdiff_t>(e.End));
      ends.push_back(static_cast<short>(points.size() - 1));
    }
    TRect band = clip;
    if (b > 0) band.Left = cuts[b - 1];
    if (b < cuts.size()) band.Right = cuts[b];
    RenderOutline(points.data(), ends.data(), ends.size(), mode, antialiased, band, sink);
  }
}

// The points and contours ToFt would give, without building them, and how busy the rows of
// the clip are.
struct TFtCounts {
  size_t Points = 0, Contours = 0;
  // Within the clip's rows, in 1/64 pixel: the rows one contour crosses, summed over its
  // edges, at most; and about the cells of all edges (|dx| + |dy| of their parts there).
  int64_t MostRowsCrossed = 0, Cells = 0;
};
TFtCounts CountFt(const std::vector<TPolygon32::TContour>& contours, size_t minPoints,
                  const TRect& clip) {
  const int64_t top = int64_t(clip.Top) * 64, bottom = int64_t(clip.Bottom) * 64;
  TFtCounts r;
  for (const auto& c : contours) {
    size_t n = 0;
    FT_Vector last{}, first{};
    int64_t crossed = 0;
    double cells = 0;
    const auto edge = [&](const FT_Vector& a, const FT_Vector& b) {
      const int64_t lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
      const int64_t dx = std::abs(static_cast<int64_t>(b.x) - a.x);
      if (lo == hi) {
        if (lo >= top && lo < bottom) cells += static_cast<double>(dx);
        return;
      }
      const int64_t inside = std::min(hi, bottom) - std::max(lo, top);
      if (inside <= 0) return;
      crossed += inside;
      cells += static_cast<double>(inside) * (1 + static_cast<double>(dx) / (hi - lo));
    };
    for (const TFixedPoint& p : c) {
      const FT_Vector v{polygon_ft::To26Dot6(p.X), polygon_ft::To26Dot6(p.Y)};
      if (n > 0 && last.x == v.x && last.y == v.y) continue;
      if (n == 0) first = v;
      if (n > 0) edge(last, v);
      last = v, ++n;
    }
    if (n < minPoints) continue;
    r.Points += n, ++r.Contours;
    edge(last, first);
    r.MostRowsCrossed = std::max(r.MostRowsCrossed, crossed);
    r.Cells += static_cast<int64_t>(std::min(cells, 1e15));
  }
  return r;
}

// The reference renders a strip as one outline; the other levels cut it into bands of pixel
// columns, which gives the same coverage faster for long strips, and hand busy parts to the
// dense rasteriser, which agrees with the smooth one up to a level or two in pixels an edge
// crosses.
void RenderWholeStrip(TFtContours& ft, TPolyFillMode mode, bool antialiased, const TRect& clip,
                      const TPolygon32::TSpanSink& sink) {
  std::vector<short> ends(ft.Ends.size());
  for (size_t i = 0; i < ft.Ends.size(); ++i) ends[i] = static_cast<short>(ft.Ends[i] - 1);
  RenderOutline(ft.Points.data(), ends.data(), ends.size(), mode, antialiased, clip, sink);
}

struct TStripRenderers {
  void (*Strip)(TFtContours&, TPolyFillMode, bool, const TRect&, const TPolygon32::TSpanSink&);
  bool Dense;
};

const TKernelSet<TStripRenderers>& StripRenderers() {
  static const TStripRenderers reference{RenderWholeStrip, false}, banded{RenderBands, true};
  static const TKernelSet<TStripRenderers> set(reference, &banded, nullptr, isAvx2);
  return set;
}

// `busy`: a part enclosing this one had a contour crossing its rows too often for the bands.
void RenderContours(const std::vector<TPolygon32::TContour>& contours, TPolyFillMode mode,
                    bool antialiased, const TRect& clip, const TPolygon32::TSpanSink& sink,
                    bool busy = false) {
  if (clip.Right <= clip.Left || clip.Bottom <= clip.Top) return;
  // Whether to split is decided on the counts alone: the outline is built for a leaf only.
  const TFtCounts counts = CountFt(contours, 3, clip);
  if (counts.Contours == 0) return;
  const bool tooMany = counts.Points > kMaxOutlinePoints || counts.Contours > kMaxOutlinePoints;
  const bool strips = counts.Points > kStripPoints && clip.Bottom - clip.Top > kStripRows;
  const int64_t rows = clip.Bottom - clip.Top, width = clip.Right - clip.Left;
  busy = busy || counts.MostRowsCrossed > kBusyCrossings * 64 * rows;
  const TStripRenderers& renderers = StripRenderers().Active();
  if (busy && renderers.Dense) {
    // Yet an edge crossing many pixels is clipped again at every split, and a scribble's
    // edges cross much of the page: a busy part whose rows hold many cells for its width
    // (the square of the cells per row, about what keeping a row sorted costs, against the
    // width, what sweeping a row costs) goes to the dense rasteriser instead, whose work is
    // its cells and its pixels.
    const int64_t cellsPerRow = std::min(counts.Cells / 64 / rows, width);
    if (cellsPerRow * cellsPerRow >= width) {
      polygon_dense::Render(contours, mode, antialiased, clip, sink);
      return;
    }
  }
  const bool columns = busy && counts.Points > kStripPoints && clip.Right - clip.Left > kStripRows;
  if (tooMany || strips || columns) {
    // Split the clip on a pixel boundary and render each half from its contours clipped
    // there: across the rows for speed, across the longer side when there are too many
    // points for one outline, across the columns when a strip is still busy. Only the
    // vertices made on the cut are rounded (to 1/64 pixel), so pixels beside a cut may move
    // by a few levels of coverage.
    const bool vertical = tooMany ? (clip.Right - clip.Left) >= (clip.Bottom - clip.Top) : !strips;
    const int32_t lo = vertical ? clip.Left : clip.Top, hi = vertical ? clip.Right : clip.Bottom;
    if (hi - lo >= 2) {
      const int32_t mid = lo + (hi - lo) / 2;
      const TFixed at = static_cast<TFixed>(mid * kFixedOne);
      TRect a = clip, b = clip;
      (vertical ? a.Right : a.Bottom) = mid;
      (vertical ? b.Left : b.Top) = mid;
      RenderContours(ClipContours(contours, vertical, at, true), mode, antialiased, a, sink, busy);
      RenderContours(ClipContours(contours, vertical, at, false), mode, antialiased, b, sink, busy);
      return;
    }
  }
  TFtContours ft = polygon_ft::ToFt(contours, 3);
  if (tooMany) {
    // A single pixel column or row still too busy: keep what fits.
    while (!ft.Ends.empty() && (ft.Ends.back() > kMaxOutlinePoints)) ft.Ends.pop_back();
    if (ft.Ends.empty()) return;
    ft.Points.resize(ft.Ends.back());
  }
  renderers.Strip(ft, mode, antialiased, clip, sink);
}

} // namespace

void TPolygon32::Clear() {
  m_Points.clear();
  m_Points.emplace_back();
}

void TPolygon32::NewLine() {
  if (!m_Points.back().empty()) m_Points.emplace_back();
}

size_t TPolygon32::PointCount() const {
  size_t n = 0;
  for (const auto& c : m_Points) n += c.size();
  return n;
}

TRect TPolygon32::BoundsRect() const {
  bool any = false;
  TFixed x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const auto& c : m_Points)
    for (const TFixedPoint& p : c) {
      if (!any) {
        x0 = x1 = p.X, y0 = y1 = p.Y, any = true;
        continue;
      }
      x0 = std::min(x0, p.X), x1 = std::max(x1, p.X);
      y0 = std::min(y0, p.Y), y1 = std::max(y1, p.Y);
    }
  if (!any) return {};
  const auto floorPx = [](TFixed v) { return static_cast<int32_t>(v >> 16); };
  const auto ceilPx = [](TFixed v) {
    return static_cast<int32_t>((static_cast<int64_t>(v) + 0xFFFF) >> 16);
  };
  return {floorPx(x0), floorPx(y0), ceilPx(x1), ceilPx(y1)};
}

void TPolygon32::Render(const TRect& clip, const TSpanSink& sink) const {
  // Only the part of the clip the polygon can reach is handed to the rasteriser.
  const TRect b = BoundsRect();
  TRect c{std::max(clip.Left, b.Left), std::max(clip.Top, b.Top), std::min(clip.Right, b.Right),
          std::min(clip.Bottom, b.Bottom)};
  // FreeType's spans carry 16-bit x positions.
  c.Left = std::max(c.Left, -32768);
  c.Right = std::min(c.Right, 32767);
  RenderContours(m_Points, FillMode, Antialiased, c, sink);
}

void TPolygon32::DrawFill(TBitmap32& bitmap, TColor32 color) const {
  if (bitmap.Empty() || (color >> 24) == 0) return;
  const TCombineMode mode = bitmap.CombineMode;
  const int lastRow = bitmap.Height() - 1;
  const auto width = static_cast<size_t>(bitmap.Width());
  // Opaque runs of a fill larger than the caches go past them.
  const TRect b = BoundsRect();
  const int64_t reach =
      int64_t(std::max(0, std::min(b.Right, bitmap.Width()) - std::max(b.Left, 0))) *
      std::max(0, std::min(b.Bottom, bitmap.Height()) - std::max(b.Top, 0));
  const blend::TFillSpan stream =
      (color >> 24) == 255 && uint64_t(reach) * sizeof(TColor32) >= blend::kStreamFillBytes
          ? ActiveBlendKernels().StreamFillSpan
          : nullptr;
  Render(bitmap.BoundsRect(), [&](int y, int x, int length, uint8_t coverage) {
    TColor32* dst = bitmap.ScanLine(y) + x;
    // Edges move little from row to row: ask for the pixel below while the rasteriser
    // works out the next row, instead of waiting for it then.
    if (y < lastRow) __builtin_prefetch(dst + width, 1);
    if (stream && coverage == 255)
      stream(color, dst, static_cast<size_t>(length));
    else
      BlendSolidSpan(color, coverage, dst, static_cast<size_t>(length), mode);
  });
}

void TPolygon32::DrawEdge(TBitmap32& bitmap, TColor32 color) const {
  TPolygon32 edge = StrokeOutline(kFixedOne / 2);
  edge.Antialiased = Antialiased;
  edge.DrawFill(bitmap, color);
}
} // namespace dtp
