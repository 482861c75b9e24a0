#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>

#include "platform/core/numeric.h"
#include "platform/fonts/font_cache.h"

namespace dtp {

namespace {

// Synthetic bold widens stems by 1/24 em and thickens horizontal strokes by half that,
// keeping the left edge and the baseline; the advance grows by the widening.
constexpr FT_Pos kEmboldenX = 1000 * 64 / 24;
constexpr FT_Pos kEmboldenY = 1000 * 64 / 48;
// Synthetic italic shears by 12 degrees about the baseline.
constexpr double kObliqueDegrees = 12.0;

} // namespace

TFtFontFace::TFtFontFace(FT_Face face, const TFaceMatch& match, uint8_t style)
    : m_Face(face), m_Family(match.Family), m_Style(style), m_Embolden(match.Embolden),
      m_Oblique(match.Oblique) {
  const double toEm = 1000.0 / face->units_per_EM;
  // The ascent and descent a Windows text metric reports: the OS/2 clipping heights where
  // the font has them, the horizontal header's otherwise.
  double ascent = face->ascender, descent = -face->descender;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    ascent = os2->usWinAscent;
    descent = os2->usWinDescent;
  }
  m_Ascent = static_cast<int32_t>(Round(ascent * toEm));
  m_Descent = static_cast<int32_t>(Round(descent * toEm));

  // FreeType gives the underline's centre; the strikeout's top comes from OS/2.
  m_UnderlineThickness = face->underline_thickness * toEm;
  m_UnderlineCenter = face->underline_position * toEm;
  if (m_UnderlineThickness <= 0) {
    m_UnderlineThickness = 50;
    m_UnderlineCenter = -100;
  }
  if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
    m_StrikeoutThickness = os2->yStrikeoutSize * toEm;
    m_StrikeoutCenter = os2->yStrikeoutPosition * toEm - m_StrikeoutThickness / 2;
  } else {
    m_StrikeoutThickness = m_UnderlineThickness;
    m_StrikeoutCenter = m_Ascent / 3.0;
  }
}

FT_UInt TFtFontFace::GlyphIndex(char16_t code) const {
  // A lone half of a surrogate pair names no character.
  if (code >= 0xD800 && code <= 0xDFFF) return 0;
  FT_UInt index = FT_Get_Char_Index(m_Face, code);
  // Symbol fonts map their characters into the private use area at U+F000.
  if (index == 0 && m_Face->charmap && m_Face->charmap->encoding == FT_ENCODING_MS_SYMBOL &&
      code < 0x100)
    index = FT_Get_Char_Index(m_Face, 0xF000u | code);
  return index;
}

void TFtFontFace::LoadShape(char16_t code, TGlyphShape& shape) const {
  std::lock_guard lock(FontMutex());
  shape.Points.clear();
  shape.Tags.clear();
  shape.Ends.clear();
  shape.OutlineFlags = 0;
  shape.Advance = 0;
  const FT_Int32 flags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
  if (FT_Load_Glyph(m_Face, GlyphIndex(code), flags) != 0 && FT_Load_Glyph(m_Face, 0, flags) != 0)
    return;
  FT_GlyphSlot slot = m_Face->glyph;
  // At 1000 pixels per em the unhinted advance in 16.16 pixels is in font units.
  shape.Advance = slot->linearHoriAdvance / 65536.0;
  if (m_Embolden) shape.Advance += kEmboldenX / 64.0;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_contours <= 0) return;
  FT_Outline& o = slot->outline;
  if (m_Embolden) FT_Outline_EmboldenXY(&o, kEmboldenX, kEmboldenY);
  if (m_Oblique) {
    const FT_Matrix shear{
        0x10000, static_cast<FT_Fixed>(std::lround(std::tan(DegToRad(kObliqueDegrees)) * 65536.0)),
        0, 0x10000};
    FT_Outline_Transform(&o, &shear);
  }
  shape.Points.assign(o.points, o.points + o.n_points);
  shape.Tags.assign(o.tags, o.tags + o.n_points);
  shape.Ends.assign(o.contours, o.contours + o.n_contours);
  shape.OutlineFlags = o.flags & FT_OUTLINE_EVEN_ODD_FILL;
}

int32_t TFtFontFace::Advance(char16_t code) const {
  std::lock_guard lock(FontMutex());
  if (auto it = m_Advances.find(code); it != m_Advances.end()) return it->second;
  TGlyphShape shape;
  LoadShape(code, shape);
  const auto advance = static_cast<int32_t>(Round(shape.Advance));
  m_Advances.emplace(code, advance);
  return advance;
}

size_t TFtFontFace::GlyphOutline(char16_t code, TGlyphMetrics& metrics,
                                 std::vector<uint8_t>& data) const {
  data.clear();
  metrics = {};
  TGlyphShape shape;
  LoadShape(code, shape);
  metrics.Advance = static_cast<int32_t>(Round(shape.Advance));
  if (shape.Empty()) return 0;
  FT_Outline outline = shape.View();
  // The exact ink bounds, not the control points' box, whole font units enclosing them.
  FT_BBox box;
  FT_Outline_Get_BBox(&outline, &box);
  const auto lo = [](FT_Pos v) { return static_cast<int32_t>(Floor(v / 64.0)); };
  const auto hi = [](FT_Pos v) { return static_cast<int32_t>(Ceil(v / 64.0)); };
  metrics.OriginX = lo(box.xMin);
  metrics.OriginY = hi(box.yMax);
  metrics.BlackBoxX = hi(box.xMax) - metrics.OriginX;
  metrics.BlackBoxY = metrics.OriginY - lo(box.yMin);
  AppendOutlineRecords(outline, data);
  return data.size();
}

} // namespace dtp
