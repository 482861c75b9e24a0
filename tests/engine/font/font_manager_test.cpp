/*
 * Tests how TdtpFontManager shares fonts through AcquireFont and ReleaseFont, with reference
 * counts. A font is found by case-sensitive name and style, and the font passed as the previous
 * one is released. A font whose count drops to zero is removed. Fonts loaded from a file are
 * matched first and keep their stored glyphs, opening an installed face only for a glyph they
 * lack. ReleaseStoredReferences gives back the counts that came from the file. These tests need
 * the named faces installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/font/font_engine.h"
#include "platform/core/errors.h"
#include "platform/fonts/font_face.h"
#include "tests/engine/font/font_test_support.h"

namespace dtp {
namespace {

TEST(FontManager, FontsAreSharedByNameAndStyle) {
  TdtpFontManager m;
  TdtpFont* shape1 = m.AcquireFont("Arial", fsBold, nullptr);
  TdtpFont* shape2 = m.AcquireFont("Arial", fsBold, nullptr);
  ASSERT_NE(shape1, nullptr);
  EXPECT_EQ(shape1, shape2);
  EXPECT_EQ(shape1->RefCount, 2);
  EXPECT_NE(shape1->Handle, nullptr);
  EXPECT_GT(shape1->Ascent, 0);
  EXPECT_GT(shape1->Descent, 0);

  // Asking again with the same font as the previous one leaves its count at 2, with no net acquire
  // or release.
  EXPECT_EQ(m.AcquireFont("Arial", fsBold, shape1), shape1) << "unchanged font";
  EXPECT_EQ(shape1->RefCount, 2);

  // Switching shape2 from bold to italic drops bold from 2 to 1 and creates italic with a count of
  // 1.
  TdtpFont* italic = m.AcquireFont("Arial", fsItalic, shape2);
  ASSERT_NE(italic, nullptr);
  EXPECT_NE(italic, shape1);
  EXPECT_EQ(shape1->RefCount, 1);
  EXPECT_EQ(italic->RefCount, 1);
  EXPECT_EQ(m.Fonts.size(), 2u);

  // Names compare case-sensitively.
  TdtpFont* lower = m.AcquireFont("arial", fsItalic, nullptr);
  EXPECT_NE(lower, italic);

  // The last holder switching away purges the font.
  TdtpFont* regular = m.AcquireFont("Arial", 0, shape1);
  EXPECT_EQ(m.Fonts.size(), 3u);
  for (const auto& f : m.Fonts) EXPECT_NE(f->Style, fsBold);
  EXPECT_EQ(regular->RefCount, 1);
}

TEST(FontManager, EmptyNameGivesNoFontAndReleasesTheOldOne) {
  TdtpFontManager m;
  EXPECT_EQ(m.AcquireFont("", 0, nullptr), nullptr);
  EXPECT_TRUE(m.Fonts.empty());
  TdtpFont* f = m.AcquireFont("DejaVu Sans", 0, nullptr);
  m.AcquireFont("DejaVu Sans", 0, nullptr);
  // An empty name still releases the previous font, taking its count from 2 to 1.
  EXPECT_EQ(m.AcquireFont("", 0, f), nullptr);
  EXPECT_EQ(f->RefCount, 1);
  m.ReleaseFont(f);
  EXPECT_TRUE(m.Fonts.empty());
}

TEST(FontManager, FileFontsComeFirstAndTheirStoredReferencesCanBeGivenBack) {
  TdtpFontManager source;
  source.Fonts.push_back(test::HandFont(&source));
  source.Fonts.back()->FaceName = "Arial";
  source.Fonts.back()->RefCount = 3;
  TdtpFontManager m;
  m.LoadFromStream(source.SaveToStream());
  TdtpFont* stored = m.Fonts[0].get();
  EXPECT_EQ(m.AcquireFont("Arial", 0, nullptr), stored);
  // The file's count of 3 plus this acquire gives 4.
  EXPECT_EQ(stored->RefCount, 4);
  // Its stored glyph wins over the installed one; a missing glyph opens the face.
  EXPECT_EQ(stored->GetGlyph(u'a')->Advance, 600);
  EXPECT_EQ(stored->Handle, nullptr);
  const TdtpGlyph* z = stored->GetGlyph(u'z');
  EXPECT_NE(stored->Handle, nullptr);
  EXPECT_NE(z->Outline, nullptr);
  // 'z' is missing from the four stored glyphs, so it is fetched from the face and cached, making
  // five.
  EXPECT_EQ(stored->Glyphs.Count(), 5);

  m.ReleaseStoredReferences();
  ASSERT_EQ(m.Fonts.size(), 1u) << "still held by a shape";
  // The 3 references from the file are subtracted, leaving only the one taken by AcquireFont.
  EXPECT_EQ(stored->RefCount, 1);
  m.ReleaseFont(stored);
  EXPECT_TRUE(m.Fonts.empty());
}

TEST(FontManager, ReferenceCountsFromAFileDoNotOverflow) {
  TdtpFontManager source;
  source.Fonts.push_back(test::HandFont(&source));
  source.Fonts.back()->RefCount = INT32_MAX;
  TdtpFontManager m;
  m.LoadFromStream(source.SaveToStream());
  // Adding one to the stored INT32_MAX saturates instead of wrapping.
  EXPECT_EQ(m.AcquireFont("Hand", 0, nullptr)->RefCount, INT32_MAX);
}

TEST(InstalledGlyphs, SpaceHasAnAdvanceAndNoOutlineLettersHaveBoth) {
  TdtpFontManager m;
  TdtpFont* f = m.AcquireFont("Arial", 0, nullptr);
  const TdtpGlyph* space = f->GetGlyph(u' ');
  EXPECT_GT(space->Advance, 0);
  EXPECT_EQ(space->AdvanceCopy, space->Advance);
  EXPECT_EQ(space->Outline, nullptr);
  // The glyph is cached in the font's list, so a second call returns the same pointer.
  EXPECT_EQ(f->GetGlyph(u' '), space) << "made once";

  const TdtpGlyph* o = f->GetGlyph(u'o');
  ASSERT_NE(o->Outline, nullptr);
  EXPECT_EQ(o->Outline->ContourCount(), 2u);
  EXPECT_NE(o->Orientation(), 0);
  // y down: the letter stands above the baseline, inside its black box.
  int32_t top = INT32_MAX, bottom = INT32_MIN, left = INT32_MAX, right = INT32_MIN;
  for (const auto& c : o->Outline->Points())
    for (const TFixedPoint pt : c) {
      top = std::min(top, pt.Y);
      bottom = std::max(bottom, pt.Y);
      left = std::min(left, pt.X);
      right = std::max(right, pt.X);
    }
  // Outline points are 16.16 fixed values, hence the division by 65536. With y down, the smallest
  // Y is the top, near −OriginY.
  EXPECT_NEAR(top / 65536.0, -o->OriginY, 3);
  EXPECT_NEAR(bottom / 65536.0, 0, 20);
  EXPECT_NEAR((right - left) / 65536.0, o->BlackBoxX, 3);

  TdtpFontRenderer r(f);
  r.Size = 10;
  TdtpGlyphPlacementList placements;
  r.Placements = &placements;
  TPolygon32 p;
  r.RenderText(u"o o", p, 0, 0, 1);
  // Each 'o' adds two contours and the space adds none, giving 4.
  EXPECT_EQ(p.ContourCount(), 4u);
  ASSERT_EQ(placements.size(), 3u);
  EXPECT_EQ(placements[1].ContourCount, 0);
  EXPECT_GT(placements[2].Start, placements[1].Start);
}

} // namespace
} // namespace dtp
