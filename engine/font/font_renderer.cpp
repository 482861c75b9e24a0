// Laying a string out with one font: positions, extent, and its contours in one polygon
// (edges optionally split for bending transforms, underline and strikeout bars).

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/font/font_engine.h"
#include "platform/core/limits.h"
#include "platform/core/numeric.h"
#include "platform/fonts/font_face.h"

namespace dtp {

namespace {

// Nearest fixed value (ties to even), held inside the fixed range.
TFixed RoundFixed(double v) {
  if (!(v == v)) return 0;
  const double r = std::nearbyint(v);
  if (r >= 2147483647.0) return INT32_MAX;
  if (r <= -2147483648.0) return INT32_MIN;
  return static_cast<TFixed>(r);
}

// Pieces per edge at most: a tiny step on a huge edge would otherwise ask for billions.
constexpr int64_t kMaxPieces = 1 << 16;

// Contours in use: a cleared polygon keeps one empty contour that the next one reuses.
int UsedContours(const TPolygon32& polygon) {
  const int n = static_cast<int>(polygon.ContourCount());
  return polygon.Points().back().empty() ? n - 1 : n;
}

struct TMapper {
  double S;
  double Pen;
  double Base;
  TFixedPoint operator()(TFixedPoint p) const {
    return {RoundFixed(p.X * S + Pen), RoundFixed(p.Y * S + Base)};
  }
};

int64_t EdgeLength(TFixedPoint a, TFixedPoint b) {
  const int64_t dx = int64_t{b.X} - a.X;
  const int64_t dy = int64_t{b.Y} - a.Y;
  if (dy == 0) return std::llabs(dx);
  if (dx == 0) return std::llabs(dy);
  return Round(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

void AddSubdivided(TPolygon32& polygon, const TPolygon32::TContour& contour, const TMapper& map,
                   int64_t step) {
  const size_t n = contour.size();
  TFixedPoint a = map(contour[0]);
  polygon.Add(a);
  if (n < 2) return;
  for (size_t i = 1; i <= n; ++i) {
    const TFixedPoint b = map(contour[i % n]);
    const int64_t k = std::clamp<int64_t>(
        Round(static_cast<double>(EdgeLength(a, b)) / static_cast<double>(step)), 1, kMaxPieces);
    const double dx = static_cast<double>(int64_t{b.X} - a.X);
    const double dy = static_cast<double>(int64_t{b.Y} - a.Y);
    for (int64_t u = 1; u < k; ++u)
      polygon.Add(
          TFixedPoint{RoundFixed(a.X + dx * static_cast<double>(u) / static_cast<double>(k)),
                      RoundFixed(a.Y + dy * static_cast<double>(u) / static_cast<double>(k))});
    if (i != n) polygon.Add(b);
    a = b;
  }
}

// A bar from x0 to x1 and y0 to y1 (font units, y0 < y1) wound like the glyphs: orientation
// 1 goes along y0 first, anything else the other way round.
void AddBar(TPolygon32& polygon, const TMapper& map, double x1, double y0, double y1,
            int orientation) {
  const auto fix = [](double v) { return RoundFixed(v * kFixedOne); };
  const TFixedPoint c0{0, fix(y0)}, c1{fix(x1), fix(y0)}, c2{fix(x1), fix(y1)}, c3{0, fix(y1)};
  polygon.NewLine();
  if (orientation == 1) {
    for (const TFixedPoint p : {c0, c1, c2, c3}) polygon.Add(map(p));
  } else {
    for (const TFixedPoint p : {c3, c2, c1, c0}) polygon.Add(map(p));
  }
}

} // namespace

double TdtpFontRenderer::AscentHeight() const {
  return Font->Ascent * Size / 1000.0;
}

double TdtpFontRenderer::LineHeight() const {
  return Font->LineHeight(Size);
}

void TdtpFontRenderer::GetCharPositions(std::u16string_view text,
                                        std::vector<double>& positions) const {
  positions.assign(text.size() + 1, 0.0);
  const double sp = CharSpacing * 1000;
  double lead = 0;
  if (TightBounds && !text.empty()) {
    const TdtpGlyph* first = Font->GetGlyph(text[0]);
    if (first->OriginX < 0) lead = -static_cast<double>(first->OriginX) * Size / 1000.0;
  }
  double sum = 0;
  positions[0] = lead;
  for (size_t i = 0; i < text.size(); ++i) {
    sum += Font->GetGlyph(text[i])->Advance + sp;
    positions[i + 1] = sum * Size / 1000.0 + lead;
  }
}

void TdtpFontRenderer::MeasureText(std::u16string_view text, double& width, double& height) const {
  height = LineHeight();
  width = 0;
  if (text.empty()) return;
  const size_t n = text.size();
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const TdtpGlyph* g = Font->GetGlyph(text[i]);
    if (TightBounds && i == 0 && g->OriginX < 0) sum -= g->OriginX;
    if (TightBounds && i + 1 == n)
      sum += static_cast<double>(g->OriginX) + g->BlackBoxX;
    else
      sum += g->Advance;
  }
  sum += static_cast<double>(n - 1) * CharSpacing * 1000;
  width = sum * Size / 1000.0;
}

void TdtpFontRenderer::RenderText(std::u16string_view text, TPolygon32& polygon, double x, double y,
                                  double scale) const {
  const double s = scale * Size / 1000.0;
  double pen = x * kFixedOne;
  const double base = y * kFixedOne;
  const double sp = CharSpacing * 1000;
  const int64_t step = Round(scale * MaxSegment * kFixedOne);
  if (Placements) Placements->clear();
  if (TightBounds && !text.empty()) {
    const TdtpGlyph* first = Font->GetGlyph(text[0]);
    if (first->OriginX < 0) pen -= first->OriginX * s * kFixedOne;
  }
  int orientation = 0;
  // Outside the fixed range a glyph has no place of its own: it would be held at the
  // range's end on top of the others. The line ends where the pen leaves the range, so a
  // pasted letter of a million characters lays out no more glyphs than fit it; a glyph
  // before the range's start keeps its placement but no contours.
  const double rangeEnd = static_cast<double>(INT32_MAX);
  const size_t pointsBefore = polygon.PointCount();
  size_t points = pointsBefore;
  for (const char16_t ch : text) {
    // The line also ends when its glyphs have filled the outline limit (characters spaced
    // to no advance stay in the range).
    if (pen > rangeEnd ||
        static_cast<int64_t>(points - pointsBefore) > limits::kMaxTextOutlinePoints)
      break;
    const TdtpGlyph* g = Font->GetGlyph(ch);
    const TMapper map{s, pen, base};
    TdtpGlyphPlacement placement;
    placement.Start = RoundFixed(pen);
    placement.End = RoundFixed(g->BlackBoxX * s * kFixedOne + pen);
    placement.FirstContour = UsedContours(polygon);
    const bool placed = pen >= -rangeEnd;
    if (g->Outline && placed) {
      for (const auto& contour : g->Outline->Points()) {
        // A contour without points (possible in a font file) would be merged into the next.
        if (contour.empty()) continue;
        polygon.NewLine();
        if (step > 0) {
          AddSubdivided(polygon, contour, map, step);
        } else {
          for (const TFixedPoint p : contour) polygon.Add(map(p));
        }
        points += polygon.Points().back().size();
        ++placement.ContourCount;
      }
    }
    if (orientation == 0) orientation = g->Orientation();
    const double width = g->Advance + sp;
    if (placed && (Font->Style & fsUnderline)) {
      AddBar(polygon, map, width, Font->Descent - 105.0, Font->Descent - 30.0, orientation);
      points += 4;
      ++placement.ContourCount;
    }
    if (placed && (Font->Style & fsStrikeout)) {
      const int32_t h = -(Font->Ascent / 2);
      AddBar(polygon, map, width, h + 200.0, h + 255.0, orientation);
      points += 4;
      ++placement.ContourCount;
    }
    if (Placements) Placements->push_back(placement);
    pen += width * kFixedOne * s;
  }
}

} // namespace dtp
