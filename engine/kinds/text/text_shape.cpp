/*
 * Measures and draws text through the platform's text output. Measuring uses one font per thread
 * at print resolution (kMeasureDpm) and turns pixel extents into millimetres; those sizes become
 * the spans' boxes. Painting and caret placement use FitFont, which resizes a font to the largest
 * whole-pixel height whose extent fits a span's box at the target resolution and returns the
 * alignment offset. GetSpanCharPositions fills the editor's character positions as running sums of
 * single-character extents in that fitted font. Paint draws the visible spans in white on a
 * cleared bitmap and then turns each pixel's low byte into alpha under the font colour.
 */
#include "engine/kinds/text/text_shape.h"

#include <algorithm>
#include <cmath>

#include "engine/model/line_edit.h"
#include "platform/core/color.h"
#include "platform/core/numeric.h"

namespace dtp {

namespace {

// Pixels per millimetre at 300 dots per inch: text is measured at print resolution.
constexpr double kMeasureDpm = 11.8110236220472;
// Growing stops here: a stored span may claim a box far larger than its text.
constexpr int kMaxFitPixels = 32768;

// Takes a 1-based start and clamps both ends into the text. For example, with a 5-character text,
// start 4 and count 10 give first 3 and last 5, so the last two characters. A negative count gives
// an empty view.
std::u16string_view Slice(const std::u16string& text, int start, int count) {
  const int64_t n = static_cast<int64_t>(text.size());
  const int64_t first = std::clamp<int64_t>(int64_t{start} - 1, 0, n);
  const int64_t last = std::clamp<int64_t>(first + std::max(count, 0), first, n);
  return std::u16string_view(text).substr(static_cast<size_t>(first),
                                          static_cast<size_t>(last - first));
}

// The product is clamped to ±1e6 before rounding, so a huge font height cannot overflow the int.
int PixelHeight(float mm, double dpm) {
  return RoundToInt(std::clamp(static_cast<double>(mm) * dpm, -1e6, 1e6));
}

} // namespace

TdtpTextShape::TdtpTextShape() {
  m_AlwaysCached = true;
}

TTextFont& TdtpTextShape::MeasureFont() {
  thread_local TTextFont font;
  return font;
}

void TdtpTextShape::PrepareFont() {
  SetupMeasureFont(static_cast<float>(kMeasureDpm));
}

void TdtpTextShape::SetupMeasureFont(float dpm) {
  TTextFont& font = MeasureFont();
  font.Name = GetFontName();
  font.Style = GetFontStyle();
  // The character height: the em, not the cell.
  font.Height = -PixelHeight(GetFontHeight(), dpm);
}

void TdtpTextShape::MeasureText(int start, int count, float& width, float& height) {
  PrepareFont();
  // A zero count measures "W", so an empty text still gets a width and a line height.
  const TPoint e = TextExtent(MeasureFont(),
                              count == 0 ? std::u16string_view(u"W") : Slice(m_Text, start, count));
  // Pixels are turned back into millimetres. For example, 118 px / 11.81 ≈ 10 mm.
  width = static_cast<float>(e.X / kMeasureDpm);
  height = static_cast<float>(e.Y / kMeasureDpm);
}

float TdtpTextShape::FitFont(TTextFont& font, std::u16string_view text, const TdtpTextSpan& span,
                             float dpm) const {
  const double W = static_cast<double>(span.Width) * dpm,
               H = static_cast<double>(span.Height) * dpm;
  // The sign is kept, because the measuring font uses a negative (em) height and Paint a positive
  // (cell) height. Only the magnitude is stepped.
  const int sign = font.Height < 0 ? -1 : 1;
  int size = std::abs(font.Height);
  const auto measure = [&] {
    font.Height = sign * size;
    return TextExtent(font, text);
  };
  TPoint e = measure();
  if (e.X > W || e.Y > H) {
    while (size > 0 && !(W >= e.X && H >= e.Y)) {
      --size;
      e = measure();
    }
  } else if (e.X < W && e.Y < H) {
    while (e.X < W && e.Y < H && size < kMaxFitPixels) {
      ++size;
      e = measure();
    }
    --size;
  }
  // The loops may leave e from a different size than the final one, so it is measured again.
  e = measure();
  if (m_Alignment == 1) return static_cast<float>((W - e.X) / dpm);
  if (m_Alignment == 2) return static_cast<float>((W - e.X) / dpm * 0.5);
  return 0;
}

void TdtpTextShape::GetSpanCharPositions(TdtpTextSpan& span, float dpm) {
  const std::u16string s = span.SpanText();
  if (s.empty()) return;
  TTextFont& font = MeasureFont();
  const float dx = FitFont(font, s, span, dpm);
  // Extents add up glyph by glyph, so the prefixes are running sums.
  double x = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // CharPos is 1-based, so entry is the caret index just after character i.
    x += TextExtent(font, std::u16string_view(s).substr(i, 1)).X;
    const int64_t entry = int64_t{span.CharPos} + static_cast<int64_t>(i);
    if (entry >= 0 && entry < static_cast<int64_t>(m_CharPositions.size()))
      m_CharPositions[static_cast<size_t>(entry)].X = static_cast<float>(x / dpm) + dx;
  }
  // The caret before the span's first character sits at the alignment offset.
  const int64_t first = int64_t{span.CharPos} - 1;
  if (first >= 0 && first < static_cast<int64_t>(m_CharPositions.size()))
    m_CharPositions[static_cast<size_t>(first)].X = dx;
}

void TdtpTextShape::Paint(TBitmap32& bitmap, const TDeviceContext& context) {
  const float d = context.ScreenDpm;
  // Clearing to transparent black means only drawn text leaves coverage.
  bitmap.Clear(0x00000000);
  TTextFont font;
  font.Name = GetFontName();
  font.Style = GetFontStyle();
  font.Color = 0xFFFFFF;
  font.Height = PixelHeight(GetFontHeight(), d); // the cell height
  for (const auto& span : m_Spans) {
    // Writing is clipped to the span's box: a box above or below the bitmap (a long block
    // of which the page shows a part) draws nothing and is not fitted.
    float top = 0, bottom = 0;
    // The bits of k pick the right and bottom corners. The vertical reach is taken over all four
    // corners, so it holds for a turned span too.
    for (int k = 0; k < 4; ++k) {
      const float y = LocalToDevice({span->X + (k & 1 ? span->Width : 0.0f),
                                     span->Y + (k & 2 ? span->Height : 0.0f)})
                          .Y;
      top = k ? std::min(top, y) : y;
      bottom = k ? std::max(bottom, y) : y;
    }
    if (bottom < -1.0f || top > bitmap.Height() + 1.0f) continue;
    const std::u16string text = span->SpanText();
    if (text.empty()) continue;
    const float dx = FitFont(font, text, *span, d);
    const TFloatPoint a = LocalToDevice({span->X + dx, span->Y});
    const TFloatPoint b = LocalToDevice({span->X + dx + span->Width, span->Y + span->Height});
    const TRect box{RoundToPixel(a.X), RoundToPixel(a.Y), RoundToPixel(b.X), RoundToPixel(b.Y)};
    DrawText(bitmap, box, text, font);
  }
  // The white writing becomes coverage of the font colour.
  const TColor32 rgb = Color32FromColor(GetFontColor()) & 0x00FFFFFF;
  const int64_t count = int64_t{bitmap.Width()} * bitmap.Height();
  TColor32* p = bitmap.Bits();
  // White drawn on black has equal channels, so the low byte is the coverage and becomes alpha.
  for (int64_t i = 0; i < count; ++i) p[i] = ((p[i] & 0xFF) << 24) | rgb;
}

} // namespace dtp
