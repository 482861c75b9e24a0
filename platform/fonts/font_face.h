#pragma once
// The machine's fonts: faces found by family name and style through fontconfig (with its
// substitution), glyph metrics and outlines in font units of an em of 1000, and a small
// text rasteriser for the straight text shapes.
//
// Safe from any thread: every FreeType and fontconfig call runs under FontMutex
// (font_cache.h); the faces behind TFontFace are opened once per process and never closed.
// A TFontFace object itself is used by one thread at a time (its document's).
//
// Outlines are handed over in the record form the glyph loader walks, all little-endian,
// coordinates 16.16 fixed font units with y pointing up:
//   contour header (16 bytes): uint32 cb (bytes of this contour, header included),
//                              uint32 type (always kOutlineHeaderType = 24),
//                              int32 start x, int32 start y
//   curve record:              uint16 type (kCurveLine = 1 or kCurveQSpline = 2),
//                              uint16 point count n, then n points as int32 x, int32 y
// A spline record holds the control points of a quadratic B-spline whose last point is an
// end point and whose inner points are joined through their midpoints (TrueType rules).
// Cubic outlines (CFF and CFF2 fonts) are split into quadratics first, so a caller never
// sees a cubic. Every contour is closed implicitly.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/geometry.h"
#include "platform/raster/bitmap32.h"

namespace dtp {

// Style bits shared by the font layer and the text shapes.
enum TFontStyleBit : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeout = 8 };

constexpr uint32_t kOutlineHeaderType = 24;
constexpr uint16_t kCurveLine = 1;
constexpr uint16_t kCurveQSpline = 2;

// What a glyph occupies, in font units of an em of 1000 (y up, baseline at 0).
struct TGlyphMetrics {
  int32_t Advance = 0;   // pen increment in x
  int32_t OriginX = 0;   // left edge of the black box (left side bearing)
  int32_t OriginY = 0;   // top edge of the black box above the baseline
  int32_t BlackBoxX = 0; // width of the black box
  int32_t BlackBoxY = 0; // height of the black box
};

// One installed face at an em of 1000. Faces come from TFontFace::Create; the same file
// is opened once per process however many faces use it.
class TFontFace {
public:
  // The face fontconfig matches for the family and the style bits (bold, italic; underline
  // and strikeout are drawing decorations). A family nobody has installed gets fontconfig's
  // substitute (a metric-compatible one where the machine has it: "Arial" becomes
  // Liberation Sans) and, when fontconfig offers nothing usable, kDefaultFontFamily. Bold
  // or italic that the matched file lacks is synthesised. Raises EDtpError only when the
  // machine has no font at all or the family name is empty.
  static std::unique_ptr<TFontFace> Create(std::string_view family, uint8_t style);

  virtual ~TFontFace() = default;

  // The family of the file that was matched (e.g. "Liberation Sans" for "Arial").
  virtual const std::string& MatchedFamily() const = 0;
  virtual uint8_t Style() const = 0;
  // Above and below the baseline, em 1000, both positive for ordinary fonts.
  virtual int32_t Ascent() const = 0;
  virtual int32_t Descent() const = 0;

  // Metrics of a UTF-16 code unit (a character the face lacks gets its missing-glyph
  // metrics) and its outline in the record form above, appended to `data` after clearing
  // it. Returns the number of bytes written: 0 for a glyph without ink (a space), when
  // `data` stays empty.
  virtual size_t GlyphOutline(char16_t code, TGlyphMetrics& metrics,
                              std::vector<uint8_t>& data) const = 0;
};

// The family used when nothing else matches.
constexpr const char* kDefaultFontFamily = "DejaVu Sans";

// The families installed on the machine, sorted, without duplicates.
std::vector<std::string> InstalledFontFamilies();

// A font for the text rasteriser: family, style bits, and a height in pixels. A positive
// height is the cell height (ascent plus descent); a negative height is the em height.
// An empty name draws with kDefaultFontFamily.
struct TTextFont {
  std::string Name = "Arial";
  uint8_t Style = 0;
  int Height = -16;
  TColor Color = clBlack; // 0x00BBGGRR
};

// The extent of a line of text in pixels: the sum of the advances (rounded per glyph, the
// way the text is drawn) and the cell height. Line breaks count as characters. A height
// of 0 measures (0, 0).
TPoint TextExtent(const TTextFont& font, std::u16string_view text);

// Draws text with antialiasing into `box` (the text's top-left at the box's top-left,
// clipped to the box and the bitmap), lines broken at CR, LF and CR LF, one cell height
// apart; underline and strikeout by the style bits. The colour is blended by coverage,
// alpha set to opaque where the text covers.
void DrawText(TBitmap32& bitmap, const TRect& box, std::u16string_view text, const TTextFont& font);

} // namespace dtp
