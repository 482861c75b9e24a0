#pragma once
// Inside the font layer: the one FreeType library, the faces opened from font files, the
// fontconfig lookup, and the face class behind TFontFace. Not for use outside
// platform/fonts.
//
// All FreeType and fontconfig calls are made while holding FontMutex(): a FreeType face
// keeps its glyph in a slot that the next load overwrites.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/fonts/font_face.h"

namespace dtp {

std::recursive_mutex& FontMutex();
// The process's FreeType library (created on first use).
FT_Library FontLibrary();

// What fontconfig chose for a request, and what the file lacks of the requested style.
struct TFaceMatch {
  std::string File;
  int Index = 0;
  std::string Family;
  bool Embolden = false; // bold requested, the file is not bold
  bool Oblique = false;  // italic requested, the file is upright
};

// A glyph at an em of 1000: the outline in 26.6 units (1/64 of a font unit), with the
// style the file lacks already applied.
struct TGlyphShape {
  std::vector<FT_Vector> Points;
  std::vector<char> Tags;
  std::vector<short> Ends;
  int OutlineFlags = 0;
  double Advance = 0; // font units, unrounded

  bool Empty() const { return Ends.empty(); }
  // A FreeType view of the vectors (valid while they are not resized).
  FT_Outline View();
};

class TFtFontFace final : public TFontFace {
public:
  TFtFontFace(FT_Face face, const TFaceMatch& match, uint8_t style);

  const std::string& MatchedFamily() const override { return m_Family; }
  uint8_t Style() const override { return m_Style; }
  int32_t Ascent() const override { return m_Ascent; }
  int32_t Descent() const override { return m_Descent; }
  size_t GlyphOutline(char16_t code, TGlyphMetrics& metrics,
                      std::vector<uint8_t>& data) const override;

  // The glyph of a code unit (the missing glyph for one the face lacks).
  void LoadShape(char16_t code, TGlyphShape& shape) const;
  // The rounded advance of a code unit, remembered per face.
  int32_t Advance(char16_t code) const;

  // Decoration bars, font units above the baseline (centre) and thickness.
  double UnderlineCenter() const { return m_UnderlineCenter; }
  double UnderlineThickness() const { return m_UnderlineThickness; }
  double StrikeoutCenter() const { return m_StrikeoutCenter; }
  double StrikeoutThickness() const { return m_StrikeoutThickness; }

private:
  FT_UInt GlyphIndex(char16_t code) const;

  FT_Face m_Face;
  std::string m_Family;
  uint8_t m_Style;
  bool m_Embolden;
  bool m_Oblique;
  int32_t m_Ascent = 0;
  int32_t m_Descent = 0;
  double m_UnderlineCenter = 0;
  double m_UnderlineThickness = 0;
  double m_StrikeoutCenter = 0;
  double m_StrikeoutThickness = 0;
  mutable std::unordered_map<char16_t, int32_t> m_Advances;
};

// The face for a family and style, created once per process and kept; for the text
// rasteriser, which asks for the same few faces for every line it measures or draws.
const TFtFontFace& SharedFontFace(std::string_view family, uint8_t style);

// The outline (26.6 font units) in the record form of font_face.h, appended to data.
void AppendOutlineRecords(const FT_Outline& outline, std::vector<uint8_t>& data);

} // namespace dtp
