/*
 * Tests TextExtent and DrawText on TBitmap32. Widths are sums of rounded per-character advances
 * and line heights are the ascent-plus-descent cell. The tests also cover coverage blended in the
 * font colour, line breaks, underline and strikeout bars, clipping to the box, and degenerate
 * sizes. One test fills TFontFace outline records with TPolygon32 and compares that coverage with
 * what DrawText put down, so the drawing and the records check each other. Blue reads the low
 * channel byte, which is the coverage for white text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/numeric.h"
#include "platform/fonts/font_face.h"
#include "platform/raster/polygon32.h"
#include "tests/platform/fonts_outline.h"

namespace dtp {
namespace {

// A negative height gives the em in pixels and a positive one the cell height, as the extents
// below show.
TTextFont Font(const char* name, int height, uint8_t style = 0, TColor color = clWhite) {
  TTextFont f;
  f.Name = name;
  f.Height = height;
  f.Style = style;
  f.Color = color;
  return f;
}

// Text drawn onto a transparent black bitmap.
TBitmap32 Drawn(int w, int h, const TRect& box, std::u16string_view text, const TTextFont& font) {
  TBitmap32 b(w, h);
  DrawText(b, box, text, font);
  return b;
}

uint8_t Blue(TColor32 c) {
  return c & 0xFF;
}

// At -16 the em is 16 pixels: 'W' is 944 × 0.016 = 15.1, rounded to 15, and the cell is 1117 ×
// 0.016 = 17.9, rounded to 18. At +20 the cell is 20 pixels, so 'W' is 944 × 20 / 1117 = 16.9,
// rounded to 17. At -100, 'a' rounds from 55.6 to 56 and 'W' from 94.4 to 94, giving 150. A height
// of 0 gives no extent at all, while empty text keeps the cell height.
TEST(TextExtent, WidthIsTheSumOfRoundedAdvancesAndHeightTheCell) {
  struct Case {
    const char* name;
    int height;
    std::u16string text;
    TPoint extent;
  };
  // Liberation Sans: 'W' 944, 'a' 556 font units; cell 905 + 212 = 1117.
  for (const Case& c : {Case{"Arial", -16, u"W", {15, 18}}, Case{"Arial", -16, u"WW", {30, 18}},
                        Case{"Arial", 20, u"W", {17, 20}}, Case{"Arial", -100, u"aW", {150, 112}},
                        Case{"Arial", 0, u"W", {0, 0}}, Case{"Arial", -16, u"", {0, 18}}})
    EXPECT_EQ(TextExtent(Font(c.name, c.height), c.text), c.extent)
        << c.name << " " << c.height << " " << c.text.size();
}

TEST(TextExtent, ScalesWithHeightAndCountsLineBreaksAsCharacters) {
  const std::u16string text = u"Hello, Kartolino";
  const TPoint small = TextExtent(Font("DejaVu Sans", -16), text);
  const TPoint big = TextExtent(Font("DejaVu Sans", -64), text);
  // Each advance at -16 is rounded by at most half a pixel, which grows to two pixels when scaled
  // by four; hence the tolerance of two per character.
  EXPECT_NEAR(big.X, 4 * small.X, int(text.size()) * 2);
  EXPECT_NEAR(big.Y, 4 * small.Y, 2);

  const TTextFont f = Font("Arial", -24);
  // CR and LF are measured as characters with their own advances, and the break adds no second
  // line to the height.
  const TPoint broken = TextExtent(f, u"ab\r\ncd");
  EXPECT_EQ(broken.X, TextExtent(f, u"ab").X + TextExtent(f, u"\r").X + TextExtent(f, u"\n").X +
                          TextExtent(f, u"cd").X);
  EXPECT_EQ(broken.Y, TextExtent(f, u"ab").Y);

  const std::u16string many(10000, u'a');
  // Ten thousand equal characters must sum to exactly ten thousand single advances.
  EXPECT_EQ(TextExtent(f, many).X, 10000 * TextExtent(f, u"a").X);
}

TEST(DrawText, DrawsInsideTheBoxOnlyWithCoverageInTheColour) {
  const TRect box{10, 5, 50, 40};
  const TBitmap32 b = Drawn(70, 55, box, u"WWWWWW\nWWWWW\nWWW", Font("Arial", -20));
  int covered = 0, full = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const TColor32 c = b.Pixel(x, y);
      // The box is half-open: Right and Bottom are the first column and row outside it.
      const bool inside = x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom;
      if (!inside) {
        EXPECT_EQ(c, 0u) << x << "," << y;
        continue;
      }
      if (c == 0) continue;
      ++covered;
      // Fully covered pixels show that glyph interiors are solid, not only antialiased edges.
      full += Blue(c) == 255;
      // White text on transparent black: every channel carries the coverage, alpha opaque.
      EXPECT_EQ(c >> 24, 0xFFu);
      EXPECT_EQ((c >> 16) & 0xFF, Blue(c));
      EXPECT_EQ((c >> 8) & 0xFF, Blue(c));
    }
  EXPECT_GT(covered, 100);
  EXPECT_GT(full, 20);
  // The second line reaches the box's bottom edge and is cut there.
  bool bottomRow = false;
  for (int x = box.Left; x < box.Right; ++x) bottomRow |= b.Pixel(x, box.Bottom - 1) != 0;
  EXPECT_TRUE(bottomRow);
}

TEST(DrawText, ColourIsBlendedByCoverage) {
  const TRect box{0, 0, 60, 30};
  const TTextFont white = Font("Arial", -24);
  const TBitmap32 coverage = Drawn(60, 30, box, u"Sg", white);
  TBitmap32 b(60, 30);
  // The background is opaque blue. Bits 16 to 23 of TColor32 carry red, while TColor keeps red in
  // its low byte.
  b.Clear(0xFF0000FF); // opaque blue
  TTextFont red = white;
  red.Color = 0x0000FF; // 0x00BBGGRR
  DrawText(b, box, u"Sg", red);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      // For coverage c the pixel must be red c and blue 255 - c, with green 0: at c = 128, red 128
      // and blue 127.
      const int c = Blue(coverage.Pixel(x, y));
      const TColor32 p = b.Pixel(x, y);
      EXPECT_EQ(p >> 24, 0xFFu);
      EXPECT_EQ(int((p >> 16) & 0xFF), c) << x << "," << y;
      EXPECT_EQ(int((p >> 8) & 0xFF), 0);
      EXPECT_EQ(int(p & 0xFF), 255 - c) << x << "," << y;
    }
}

TEST(DrawText, LinesBreakAtCrLfAndCrLfOneCellApart) {
  const TTextFont f = Font("Arial", -18);
  // The height of one line, taken from the cell of a single 'W'.
  const int cell = TextExtent(f, u"W").Y;
  const TRect box{0, 0, 40, 4 * cell};
  const auto draw = [&](std::u16string_view text) { return Drawn(40, 4 * cell, box, text, f); };
  const auto same = [](const TBitmap32& a, const TBitmap32& b) {
    // Compares every pixel of a with the same number of pixels of b, so both bitmaps must have the
    // same size.
    return std::equal(a.Bits(), a.Bits() + a.Width() * a.Height(), b.Bits());
  };
  const TBitmap32 lf = draw(u"W\nW");
  // A lone CR and a CRLF each break once, like a lone LF.
  EXPECT_TRUE(same(lf, draw(u"W\rW")));
  EXPECT_TRUE(same(lf, draw(u"W\r\nW")));
  EXPECT_TRUE(same(draw(u"W\n\rW"), draw(u"W\n\nW"))); // LF CR is two breaks
  EXPECT_FALSE(same(lf, draw(u"W\n\nW")));
  // The second line is the first moved down by one cell.
  TBitmap32 lower(40, 4 * cell);
  DrawText(lower, {0, cell, 40, 4 * cell}, u"W", f);
  TBitmap32 upper(40, 4 * cell);
  DrawText(upper, box, u"W", f);
  // Rows above one cell must match the first line drawn alone, and rows below it must match a
  // single 'W' drawn one cell lower.
  for (int y = 0; y < 4 * cell; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(lf.Pixel(x, y), y < cell ? upper.Pixel(x, y) : lower.Pixel(x, y)) << x << "," << y;
}

// Spaces have no ink, so only the bars are drawn: full rows across the text's width,
// the underline below the baseline, the strikeout above it.
TEST(DrawText, UnderlineAndStrikeoutBars) {
  const TRect box{2, 2, 98, 40};
  for (const uint8_t style : {uint8_t(fsUnderline), uint8_t(fsStrikeout)}) {
    const TTextFont f = Font("Arial", -30, style);
    // The text is four spaces, so each bar's length in pixels is their summed advance.
    const TPoint extent = TextExtent(f, u"    ");
    const TBitmap32 b = Drawn(100, 42, box, u"    ", f);
    // 905 × 30 / 1000 = 27.15, rounded to 27, so the baseline is row 29 with the box starting at
    // row 2.
    const int baseline = box.Top + RoundToInt(905 * 30 / 1000.0);
    std::vector<int> rows;
    for (int y = 0; y < b.Height(); ++y) {
      int count = 0;
      for (int x = 0; x < b.Width(); ++x) count += b.Pixel(x, y) != 0;
      if (count == 0) continue;
      rows.push_back(y);
      // Every bar row spans exactly the text's width from box.Left and is opaque white at both
      // ends.
      EXPECT_EQ(count, extent.X) << int(style) << " row " << y;
      EXPECT_EQ(b.Pixel(box.Left, y), 0xFFFFFFFFu);
      EXPECT_EQ(b.Pixel(box.Left + extent.X - 1, y), 0xFFFFFFFFu);
    }
    ASSERT_FALSE(rows.empty()) << int(style);
    // Underline rows lie from the baseline to six rows below it, rows 29 to 35; strikeout rows lie
    // strictly between rows 14 and 29.
    if (style == fsUnderline) {
      EXPECT_GE(rows.front(), baseline);
      EXPECT_LE(rows.back(), baseline + 6);
    } else {
      EXPECT_LT(rows.back(), baseline);
      EXPECT_GT(rows.front(), baseline - 15);
    }
  }
  // 1117 × 30 / 1000 = 33.5, rounded to 34. Without a style, the same spaces leave every pixel
  // zero.
  EXPECT_EQ(TextExtent(Font("Arial", -30), u"    ").Y, 34);
  const TBitmap32 plain = Drawn(100, 42, box, u"    ", Font("Arial", -30));
  for (int i = 0; i < 100 * 42; ++i) ASSERT_EQ(plain.Bits()[i], 0u);
}

// The pixels DrawText puts down match the glyph outline records filled at the same scale:
// both walk one outline, so a fault in the records (a lost closing edge, a cubic piece
// off its curve, a control point taken as an end point) shows as a difference.
TEST(DrawText, GlyphsMatchTheirOutlineRecords) {
  struct Case {
    const char* family;
    uint8_t style;
  };
  for (const Case c : {Case{"Liberation Serif", 0}, Case{"FreeSans", 0}, Case{"FreeSerif", 0},
                       Case{"DejaVu Math TeX Gyre", fsBold | fsItalic}}) {
    const auto face = TFontFace::Create(c.family, c.style);
    for (const char16_t code : std::u16string(u"g@&S")) {
      // A 48-pixel em in a box from (20, 10) to the bitmap's right and bottom edges.
      const int em = 48, w = 90, h = 160;
      const TRect box{20, 10, w, h};
      const TBitmap32 drawn =
          Drawn(w, h, box, std::u16string(1, code), Font(c.family, -em, c.style));
      TGlyphMetrics m;
      std::vector<uint8_t> data;
      face->GlyphOutline(code, m, data);
      const auto outline = fonttest::ParseOutline(data);
      // Font units are per 1000 em, giving 0.048 pixels per unit. The baseline sits the rounded
      // ascent below the box top, and y is flipped because outlines grow upwards.
      const double scale = em / 1000.0;
      const double baseline = box.Top + RoundToInt(face->Ascent() * scale);
      TPolygon32 poly;
      // Winding fill, so overlapping contours of one glyph do not cancel out.
      poly.FillMode = pfWinding;
      for (const auto& contour : outline.Polygons) {
        // Each flattened contour starts a new line in the polygon.
        poly.NewLine();
        for (const fonttest::TPt& p : contour)
          poly.Add(box.Left + p.X * scale, baseline - p.Y * scale);
      }
      std::vector<int> cov(size_t(w * h), 0);
      // Render reports coverage spans as row, first column, length and value, which are copied
      // into cov at row × w.
      poly.Render(box, [&](int y, int x, int len, uint8_t v) {
        for (int i = 0; i < len; ++i) cov[size_t(y * w + x + i)] = v;
      });
      int worst = 0, inked = 0;
      double total = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const int d = Blue(drawn.Pixel(x, y)), r = cov[size_t(y * w + x)];
          // Pixels blank in both are skipped, so the counts and the average cover only the glyph.
          if (d == 0 && r == 0) continue;
          ++inked;
          total += std::abs(d - r);
          worst = std::max(worst, std::abs(d - r));
        }
      // FreeType flattens curves to within about 1/8 pixel when it draws, so single edge
      // pixels differ by up to a fifth of full coverage; a broken contour differs by far more.
      EXPECT_GT(inked, 100) << c.family << " " << int(code);
      EXPECT_LE(worst, 64) << c.family << " " << int(code);
      EXPECT_LE(total / std::max(inked, 1), 8.0) << c.family << " " << int(code);
    }
  }
}

TEST(DrawText, DegenerateSizesAndBoxesDrawSafely) {
  struct Case {
    int height;
    TRect box;
  };
  // The cases use heights of ±1, 0 and the int extremes, and boxes that are inverted, wholly off
  // the bitmap or larger than it. The text adds a line break and a surrogate pair, and both bars
  // are on.
  for (const Case& c :
       {Case{1, {0, 0, 30, 30}}, Case{-1, {0, 0, 30, 30}}, Case{0, {0, 0, 30, 30}},
        Case{INT_MAX, {0, 0, 30, 30}}, Case{INT_MIN, {0, 0, 30, 30}}, Case{-20, {10, 10, 5, 5}},
        Case{-20, {-100, -100, -50, -50}}, Case{-20, {-5, -5, 400, 400}}}) {
    TBitmap32 b(30, 30);
    const TTextFont f = Font("Arial", c.height, fsUnderline | fsStrikeout);
    EXPECT_NO_THROW(DrawText(b, c.box, u"Wg\r\n\xD83D\xDE00", f)) << c.height;
    EXPECT_NO_THROW(TextExtent(f, u"Wg")) << c.height;
  }
  // A default-constructed bitmap must also accept drawing.
  TBitmap32 empty;
  EXPECT_NO_THROW(DrawText(empty, {0, 0, 10, 10}, u"W", Font("Arial", -10)));
  // A 0 height draws nothing.
  TBitmap32 b(30, 30);
  DrawText(b, {0, 0, 30, 30}, u"W", Font("Arial", 0));
  for (int i = 0; i < 900; ++i) ASSERT_EQ(b.Bits()[i], 0u);
}

TEST(DrawText, TenThousandCharactersAreClippedToTheBox) {
  const std::u16string text(10000, u'W');
  const TRect box{0, 0, 200, 30};
  const TBitmap32 b = Drawn(220, 30, box, text, Font("Arial", -20));
  // Ink in column 198 or 199 shows that the text runs up to the box's right edge, while columns
  // 200 to 219 of the bitmap stay empty.
  bool nearRight = false;
  for (int y = 0; y < 30; ++y) {
    nearRight |= b.Pixel(198, y) != 0 || b.Pixel(199, y) != 0;
    for (int x = 200; x < 220; ++x) ASSERT_EQ(b.Pixel(x, y), 0u);
  }
  EXPECT_TRUE(nearRight);
}

} // namespace
} // namespace dtp
