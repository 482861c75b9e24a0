// Measuring and drawing straight text at a pixel size. Glyphs are drawn unhinted from the
// same em-1000 outlines the glyph loader gets, so text scales smoothly with its size; pen
// positions advance by whole pixels so that drawing matches TextExtent.

#include <algorithm>
#include <cmath>

#include "platform/core/numeric.h"
#include "platform/fonts/font_cache.h"

namespace dtp {

namespace {

// The rasteriser keeps coordinates well inside its range at this size; no bitmap is
// larger, so bigger text is drawn at most this big.
constexpr double kMaxTextPixels = 1 << 16;

// A TTextFont resolved to a face and pixel measures.
struct TPixelFont {
  const TFtFontFace* Face = nullptr;
  double Scale = 0;   // pixels per font unit
  int Ascent = 0;     // baseline below the top of a line, pixels
  int CellHeight = 0; // distance between lines, pixels
};

// False for a height of 0, which measures and draws nothing.
bool ResolvePixelFont(const TTextFont& font, TPixelFont& pf) {
  if (font.Height == 0) return false;
  // An unnamed font still draws legibly.
  pf.Face = &SharedFontFace(font.Name.empty() ? kDefaultFontFamily : font.Name, font.Style);
  const double cell = double(pf.Face->Ascent()) + pf.Face->Descent();
  const double height = std::min(std::abs(double(font.Height)), kMaxTextPixels);
  if (font.Height > 0 && cell > 0) {
    pf.Scale = height / cell;
    pf.CellHeight = static_cast<int>(height);
  } else {
    pf.Scale = height / 1000.0;
    pf.CellHeight = RoundToInt(std::max(cell, 0.0) * pf.Scale);
  }
  pf.Ascent = RoundToInt(pf.Face->Ascent() * pf.Scale);
  return true;
}

int PixelAdvance(const TPixelFont& pf, char16_t code) {
  return RoundToInt(pf.Face->Advance(code) * pf.Scale);
}

TRect Intersect(const TRect& a, const TRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

// Colour blended by coverage; covered pixels become opaque.
struct TTextPainter {
  TBitmap32* Bitmap;
  TColor32 Color;

  void Span(int y, int x, int length, uint32_t coverage) const {
    TColor32* p = Bitmap->ScanLine(y) + x;
    const uint32_t inv = 255 - coverage;
    for (int i = 0; i < length; ++i) {
      const TColor32 d = p[i];
      TColor32 r = 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t dc = (d >> shift) & 0xFF, sc = (Color >> shift) & 0xFF;
        r |= ((dc * inv + sc * coverage + 127) / 255) << shift;
      }
      p[i] = r;
    }
  }

  void Bar(const TRect& clip, int x1, int x2, int top, int thickness) const {
    const TRect r = Intersect(clip, {x1, top, x2, top + thickness});
    for (int y = r.Top; y < r.Bottom; ++y)
      if (r.Right > r.Left) Span(y, r.Left, r.Right - r.Left, 255);
  }
};

void GlyphSpans(int y, int count, const FT_Span* spans, void* user) {
  const auto* painter = static_cast<const TTextPainter*>(user);
  for (int i = 0; i < count; ++i)
    if (spans[i].coverage) painter->Span(y, spans[i].x, spans[i].len, spans[i].coverage);
}

// Draws one glyph with its origin at (x, baseline), inside clip.
void DrawGlyph(const TPixelFont& pf, TGlyphShape& shape, char16_t code, int x, int baseline,
               const TRect& clip, const TTextPainter& painter) {
  pf.Face->LoadShape(code, shape);
  if (shape.Empty()) return;
  // To 26.6 pixels, y pointing down.
  const double k = pf.Scale;
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  for (FT_Vector& v : shape.Points) {
    const double px = x * 64.0 + v.x * k, py = baseline * 64.0 - v.y * k;
    minX = std::min(minX, px), maxX = std::max(maxX, px);
    minY = std::min(minY, py), maxY = std::max(maxY, py);
    v.x = std::lround(px);
    v.y = std::lround(py);
  }
  if (maxX < clip.Left * 64.0 || minX > clip.Right * 64.0 || maxY < clip.Top * 64.0 ||
      minY > clip.Bottom * 64.0)
    return;
  FT_Outline outline = shape.View();
  FT_Raster_Params params{};
  params.source = &outline;
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.gray_spans = GlyphSpans;
  params.user = const_cast<TTextPainter*>(&painter);
  params.clip_box = {clip.Left, clip.Top, clip.Right, clip.Bottom};
  std::lock_guard lock(FontMutex());
  // A glyph the rasteriser refuses is left out rather than failing the whole text.
  FT_Outline_Render(FontLibrary(), &outline, &params);
}

} // namespace

TPoint TextExtent(const TTextFont& font, std::u16string_view text) {
  TPixelFont pf;
  if (!ResolvePixelFont(font, pf)) return {0, 0};
  int64_t width = 0;
  for (const char16_t c : text) width += PixelAdvance(pf, c);
  return {static_cast<int32_t>(std::clamp<int64_t>(width, INT32_MIN, INT32_MAX)), pf.CellHeight};
}

void DrawText(TBitmap32& bitmap, const TRect& box, std::u16string_view text,
              const TTextFont& font) {
  const TRect clip = Intersect(box, bitmap.BoundsRect());
  if (clip.Right <= clip.Left || clip.Bottom <= clip.Top || text.empty()) return;
  TPixelFont pf;
  if (!ResolvePixelFont(font, pf) || pf.CellHeight <= 0) return;
  const TTextPainter painter{&bitmap, Color32FromColor(font.Color)};
  const auto bar = [&](double center, double thickness) {
    const int t = std::max(1, RoundToInt(thickness * pf.Scale));
    return std::make_pair(RoundToInt(-(center * pf.Scale) - t / 2.0), t);
  };
  const auto underline = bar(pf.Face->UnderlineCenter(), pf.Face->UnderlineThickness());
  const auto strikeout = bar(pf.Face->StrikeoutCenter(), pf.Face->StrikeoutThickness());
  // Ink reaches at most about an em beyond the pen on either side.
  const int64_t reach = 2 * static_cast<int64_t>(std::ceil(1000 * pf.Scale)) + 2;
  TGlyphShape shape;
  int64_t top = box.Top;
  size_t i = 0;
  while (i <= text.size() && top < clip.Bottom) {
    size_t end = i;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    const int64_t baseline = top + pf.Ascent;
    if (top + pf.CellHeight > clip.Top) {
      int64_t pen = box.Left;
      for (size_t j = i; j < end && pen <= clip.Right + reach; ++j) {
        const int advance = PixelAdvance(pf, text[j]);
        if (pen + advance + reach >= clip.Left)
          DrawGlyph(pf, shape, text[j], static_cast<int>(pen), static_cast<int>(baseline), clip,
                    painter);
        pen += advance;
      }
      const int x1 = box.Left, x2 = static_cast<int>(std::min<int64_t>(pen, clip.Right));
      if (font.Style & fsUnderline)
        painter.Bar(clip, x1, x2, static_cast<int>(baseline) + underline.first, underline.second);
      if (font.Style & fsStrikeout)
        painter.Bar(clip, x1, x2, static_cast<int>(baseline) + strikeout.first, strikeout.second);
    }
    if (end >= text.size()) break;
    // CR LF is one break.
    i = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
    top += pf.CellHeight;
  }
}

} // namespace dtp
