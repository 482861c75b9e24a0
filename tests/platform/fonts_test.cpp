/*
 * Checks font faces made by TFontFace::Create. Requested families resolve by substitution or fall
 * back to an installed face, an empty name raises EDtpError, and ascent, descent and glyph metrics
 * come out in units of an em of 1000. Glyph outlines are read back with ParseOutline; their
 * flattened polygons must fill the black box that GlyphOutline reports, and they also show how
 * missing bold and italic are synthesised. Each test creates its own faces, so no state passes
 * between tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/fonts/font_face.h"
#include "tests/platform/fonts_outline.h"

namespace dtp {
namespace {

using fonttest::ParseOutline;

// The requested style comes back from Style() unchanged even when the family is replaced, and bold
// plus italic resolves to the same family as regular.
TEST(FontFace, FamiliesResolveThroughSubstitution) {
  struct Case {
    const char* request;
    uint8_t style;
    const char* family;
  };
  for (const Case c : {Case{"Arial", 0, "Liberation Sans"},
                       {"Arial", fsBold | fsItalic, "Liberation Sans"},
                       {"Times New Roman", 0, "Liberation Serif"},
                       {"Courier New", fsItalic, "Liberation Mono"},
                       {"DejaVu Sans", fsBold, "DejaVu Sans"},
                       {"FreeSans", 0, "FreeSans"}}) {
    const auto face = TFontFace::Create(c.request, c.style);
    ASSERT_TRUE(face) << c.request;
    EXPECT_EQ(face->MatchedFamily(), c.family) << c.request;
    EXPECT_EQ(face->Style(), c.style) << c.request;
  }
}

TEST(FontFace, UnknownFamilyGetsAnInstalledFaceAndEmptyNameRaises) {
  // A name with no match, a blank and a non-ASCII byte string must each still yield a face with a
  // family name and an inked 'W', so Create does not throw for them.
  for (const char* name : {"Qwxzy Nonexistent Grotesk", " ", "\xC3\xA4\xC3\xB6"}) {
    std::unique_ptr<TFontFace> face;
    ASSERT_NO_THROW(face = TFontFace::Create(name, fsBold)) << name;
    EXPECT_FALSE(face->MatchedFamily().empty()) << name;
    TGlyphMetrics m;
    std::vector<uint8_t> data;
    EXPECT_GT(face->GlyphOutline(u'W', m, data), 0u) << name;
  }
  // Only the empty string raises, and the message quotes the name between double quotes.
  try {
    TFontFace::Create("", 0);
    FAIL() << "an empty family name must raise";
  } catch (const EDtpError& e) {
    EXPECT_STREQ(e.what(), "Unable to create font with name \"\"");
  }
}

// The values a Windows text metric gives for these faces at an em of 1000.
TEST(FontFace, AscentAndDescentComeFromTheWindowsClippingHeights) {
  struct Case {
    const char* family;
    int32_t ascent, descent;
  };
  for (const Case c : {Case{"Liberation Sans", 905, 212},
                       {"Liberation Serif", 891, 216},
                       {"DejaVu Sans", 928, 236}}) {
    const auto face = TFontFace::Create(c.family, 0);
    EXPECT_EQ(face->Ascent(), c.ascent) << c.family;
    EXPECT_EQ(face->Descent(), c.descent) << c.family;
  }
  // The CFF face is only checked loosely: ascent above 700 and descent above 100 units.
  const auto cff = TFontFace::Create("FreeSans", 0);
  EXPECT_GT(cff->Ascent(), 700);
  EXPECT_GT(cff->Descent(), 100);
}

TEST(FontFace, GlyphMetricsOfInkAndOfSpace) {
  const auto face = TFontFace::Create("Arial", 0);
  TGlyphMetrics m;
  std::vector<uint8_t> data;
  // 'W' of Liberation Sans: advance 1933/2048 em, ink from the baseline to the cap height.
  const size_t size = face->GlyphOutline(u'W', m, data);
  EXPECT_EQ(size, data.size());
  EXPECT_GT(size, 0u);
  // 1933 × 1000 / 2048 = 943.8, rounded to 944; the ink's right edge must stay within that
  // advance.
  EXPECT_EQ(m.Advance, 944);
  // OriginY is the top of the ink above the baseline, and with BlackBoxY equal to it the ink's
  // bottom sits on the baseline.
  EXPECT_EQ(m.OriginY, 688);
  EXPECT_EQ(m.BlackBoxY, 688);
  EXPECT_GE(m.OriginX, 0);
  EXPECT_GT(m.BlackBoxX, 900);
  EXPECT_LE(m.OriginX + m.BlackBoxX, 944);

  data.assign(5, 0xAB); // cleared even when nothing is written
  // A space returns size 0 and an empty black box, yet it still advances, here by 278 units.
  EXPECT_EQ(face->GlyphOutline(u' ', m, data), 0u);
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(m.Advance, 278);
  EXPECT_EQ(m.BlackBoxX, 0);
  EXPECT_EQ(m.BlackBoxY, 0);
}

// Outlines of TrueType and CFF faces: framing, only lines and quadratic splines, and the
// flattened shape filling exactly the black box the metrics report.
TEST(FontFace, OutlineRecordsAreQuadraticAndFillTheBlackBox) {
  for (const char* family : {"Liberation Sans", "Liberation Serif", "FreeSans", "FreeSerif"}) {
    const auto face = TFontFace::Create(family, 0);
    for (const char16_t code : std::u16string(u"WgO@&S%8i\u00E4\u20AC")) {
      TGlyphMetrics m;
      std::vector<uint8_t> data;
      const size_t size = face->GlyphOutline(code, m, data);
      ASSERT_EQ(size, data.size());
      ASSERT_GT(size, 0u) << family << " " << int(code);
      // ParseOutline fails the test itself on framing faults; BadTypes counts records that are
      // neither lines nor quadratic splines.
      const auto outline = ParseOutline(data);
      EXPECT_EQ(outline.BadTypes, 0) << family << " " << int(code);
      EXPECT_GT(outline.Contours, 0);
      double x0, y0, x1, y1;
      fonttest::Bounds(outline, x0, y0, x1, y1);
      // Each side of the flattened outline must lie within one font unit of the black box. The
      // bottom is OriginY minus BlackBoxY because y grows upwards.
      EXPECT_NEAR(x0, m.OriginX, 1.0) << family << " " << int(code);
      EXPECT_NEAR(x1, m.OriginX + m.BlackBoxX, 1.0) << family << " " << int(code);
      EXPECT_NEAR(y1, m.OriginY, 1.0) << family << " " << int(code);
      EXPECT_NEAR(y0, m.OriginY - m.BlackBoxY, 1.0) << family << " " << int(code);
    }
  }
}

TEST(FontFace, SurrogatesAndMissingCharactersGetTheMissingGlyph) {
  const auto face = TFontFace::Create("Liberation Sans", 0);
  TGlyphMetrics missing, m;
  std::vector<uint8_t> missingData, data;
  // U+FFFF is the reference for the missing glyph; its advance must be positive so that the
  // comparisons below mean something.
  face->GlyphOutline(u'\uFFFF', missing, missingData);
  EXPECT_GT(missing.Advance, 0);
  // These are the first and last lone high and low surrogates, never a pair, so each must draw as
  // the missing glyph with identical records.
  for (const char16_t code : {u'\xD800', u'\xDBFF', u'\xDC00', u'\xDFFF'}) {
    ASSERT_NO_THROW(face->GlyphOutline(code, m, data));
    EXPECT_EQ(m.Advance, missing.Advance) << int(code);
    EXPECT_EQ(data, missingData) << int(code);
  }
}

// DejaVu Math TeX Gyre has only an upright regular file, so bold and italic are made up;
// Liberation Sans has real bold and italic files, which are used as they are.
TEST(FontFace, MissingBoldAndItalicAreSynthesised) {
  // measure builds a fresh face for each call and keeps only the metrics.
  const auto measure = [](const char* family, uint8_t style, char16_t code) {
    TGlyphMetrics m;
    std::vector<uint8_t> data;
    TFontFace::Create(family, style)->GlyphOutline(code, m, data);
    return m;
  };
  const char* math = "DejaVu Math TeX Gyre";
  // Bold and italic still report the same family, so the style is made within it rather than by
  // substitution.
  ASSERT_EQ(TFontFace::Create(math, fsBold | fsItalic)->MatchedFamily(), math);
  const TGlyphMetrics regular = measure(math, 0, u'l');
  const TGlyphMetrics bold = measure(math, fsBold, u'l');
  // Emboldening widens the advance and the ink by about 42 units and makes the ink about 21 units
  // taller, while OriginX stays put.
  EXPECT_NEAR(bold.Advance - regular.Advance, 42, 1);
  EXPECT_NEAR(bold.BlackBoxX - regular.BlackBoxX, 42, 2);
  EXPECT_EQ(bold.OriginX, regular.OriginX);
  EXPECT_NEAR(bold.BlackBoxY - regular.BlackBoxY, 21, 2);
  EXPECT_EQ(bold.OriginY - bold.BlackBoxY, regular.OriginY - regular.BlackBoxY); // baseline kept

  // Italic is the upright outline sheared about the baseline: x grows by y tan 12°.
  const auto points = [&](uint8_t style) {
    TGlyphMetrics m;
    std::vector<uint8_t> data;
    TFontFace::Create(math, style)->GlyphOutline(u'k', m, data);
    return ParseOutline(data).Polygons;
  };
  // Shearing leaves the number of contours and of flattened points unchanged, so points can be
  // compared index by index.
  const auto upright = points(0), sheared = points(fsItalic);
  ASSERT_EQ(upright.size(), sheared.size());
  for (size_t c = 0; c < upright.size(); ++c) {
    ASSERT_EQ(upright[c].size(), sheared[c].size());
    for (size_t i = 0; i < upright[c].size(); ++i) {
      const fonttest::TPt u = upright[c][i], s = sheared[c][i];
      EXPECT_NEAR(s.Y, u.Y, 0.05);
      // tan 12° is about 0.2126, so a point at y = 700 moves right by about 149 units.
      EXPECT_NEAR(s.X, u.X + u.Y * std::tan(12 * M_PI / 180), 0.05);
    }
  }
  // The shear leaves the advance as it is.
  EXPECT_EQ(measure(math, fsItalic, u'k').Advance, measure(math, 0, u'k').Advance);

  // Liberation Sans Bold's 'W' has the regular advance; a synthesised one would be wider.
  EXPECT_EQ(measure("Arial", fsBold, u'W').Advance, 944);
}

TEST(FontFace, InstalledFamiliesAreSortedAndUnique) {
  // Sorted with no adjacent duplicates means strictly ascending, which binary_search below relies
  // on.
  const auto families = InstalledFontFamilies();
  EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
  EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
  for (const char* name : {"Liberation Sans", "DejaVu Sans", "FreeSans"})
    EXPECT_TRUE(std::binary_search(families.begin(), families.end(), name)) << name;
}

} // namespace
} // namespace dtp
