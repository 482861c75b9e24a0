/*
 * Tests the font file written by TdtpFontManager::SaveToStream and read back by LoadFromStream.
 * Fixtures fill a manager with hand-made fonts and save it to bytes. Tests then read fields at
 * fixed offsets, reload and re-save to compare byte for byte, or spoil one field and check the
 * exact error text. A load appends after fonts already present, and a refused load (bad field,
 * oversized count, too many glyph points, any truncation) raises EDtpError and leaves the font
 * list as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/font/font_engine.h"
#include "platform/core/bytes.h"
#include "platform/core/errors.h"
#include "platform/fonts/font_face.h"
#include "tests/engine/font/font_test_support.h"

namespace dtp {
namespace {

// These are compared with EXPECT_STREQ against e.what(), so they must match the loader's text
// exactly.
constexpr const char* kCorrupt = "Font file is corrupt or incorrect";
constexpr const char* kVersion = "Font file has unknown version";

// One font "Hand" (its four glyphs) and a second, bold one with a single glyph.
std::vector<uint8_t> SmallFile() {
  TdtpFontManager m;
  m.Fonts.push_back(test::HandFont(&m));
  // The reference count is written into the file, and the round-trip test expects this 2 back.
  m.Fonts.back()->RefCount = 2;
  auto bold = std::make_unique<TdtpFont>(&m, "Hand", fsBold);
  test::AddGlyph(*bold, u'a', 640, 40, 560, {test::Square()});
  bold->RefCount = 1;
  m.Fonts.push_back(std::move(bold));
  return m.SaveToStream();
}

// The bytes of a one-font file whose only glyph has one contour of three points:
// magic 0, version 3, font count 5, name length 9, name 13 ("Hand"), style 17, ascent 18,
// descent 22, references 26, glyph count 30, code 34, metrics 36, has outline 60,
// contour count 61, point count 65, points 69 … 93.
std::vector<uint8_t> OneGlyphFile() {
  TdtpFontManager m;
  auto f = std::make_unique<TdtpFont>(&m, "Hand", 0);
  // One contour of three points gives the point count 3 at offset 65 and 3 × 8 = 24 bytes of
  // points, from 69 up to the file size of 93.
  test::AddGlyph(*f, u'v', 500, 0, 500, {test::Units({{0, 0}, {250, -500}, {500, 0}})});
  m.Fonts.push_back(std::move(f));
  return m.SaveToStream();
}

// Writes `v` little-endian over the four bytes at `at`; the caller keeps at + 4 within the vector.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  StoreLE<uint32_t>(std::span<uint8_t, 4>(b.data() + at, 4), v);
}

TEST(FontFile, LayoutOfTheHeaderAndFirstFields) {
  const std::vector<uint8_t> b = OneGlyphFile();
  ASSERT_EQ(b.size(), 93u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 3), "FNT");
  EXPECT_EQ(b[3], 0x00);
  // Version 256 is 0x0100, so its low byte 0x00 sits at 3 and its high byte 0x01 at 4.
  EXPECT_EQ(b[4], 0x01) << "version 256, little-endian";
  // Font count 1 at offset 5, then the name length 4 ("Hand") at offset 9.
  EXPECT_EQ(LoadLE<uint32_t>(std::span<const uint8_t, 4>(b.data() + 5, 4)), 1u);
  EXPECT_EQ(LoadLE<uint32_t>(std::span<const uint8_t, 4>(b.data() + 9, 4)), 4u);
  EXPECT_EQ(LoadLE<uint16_t>(std::span<const uint8_t, 2>(b.data() + 34, 2)), u'v');
  EXPECT_EQ(b[60], 1);
  EXPECT_EQ(LoadLE<uint32_t>(std::span<const uint8_t, 4>(b.data() + 65, 4)), 3u);
}

TEST(FontFile, RoundTripKeepsEveryGlyphByteForByte) {
  const std::vector<uint8_t> first = SmallFile();
  TdtpFontManager m;
  m.LoadFromStream(first);
  ASSERT_EQ(m.Fonts.size(), 2u);
  const TdtpFont& hand = *m.Fonts[0];
  EXPECT_EQ(hand.FaceName, "Hand");
  EXPECT_EQ(hand.Handle, nullptr) << "a font from a file opens no face until it must";
  EXPECT_EQ(hand.RefCount, 2);
  EXPECT_EQ(hand.Ascent, 800);
  EXPECT_EQ(hand.Glyphs.Count(), 4);
  const TdtpGlyph* space = hand.Glyphs.FindGlyph(u' ');
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->Outline, nullptr);
  EXPECT_EQ(space->Font, &hand);
  EXPECT_EQ(m.Fonts[1]->Style, fsBold);
  // Re-saving the loaded fonts gives the same bytes, so every stored field, ref count and glyph
  // order survives the round trip.
  EXPECT_EQ(m.SaveToStream(), first);

  // A stored glyph is used without asking the installed fonts.
  EXPECT_EQ(m.Fonts[0]->GetGlyph(u'b')->Outline->ContourCount(), 2u);
  EXPECT_EQ(m.Fonts[0]->Handle, nullptr);
}

TEST(FontFile, LoadingAppendsAfterTheFontsAlreadyThere) {
  TdtpFontManager m;
  m.Fonts.push_back(test::HandFont(&m));
  TdtpFont* before = m.Fonts[0].get();
  // SmallFile holds two fonts, so the hand-made font stays at index 0 and the two loaded ones
  // follow.
  m.LoadFromStream(SmallFile());
  ASSERT_EQ(m.Fonts.size(), 3u);
  EXPECT_EQ(m.Fonts[0].get(), before);
}

TEST(FontFile, GlyphsOutOfOrderOrTwiceAreKeptSortedFirstOneWinning) {
  std::vector<uint8_t> b;
  TByteWriter w(b);
  // Magic, version 256, one font, a name of length 1 ("X") and style 0.
  w.Chars("FNT").UInt16(256).UInt32(1).UInt32(1).Chars("X").UInt8(0);
  // Ascent 900, descent 100, ref count 1 and a glyph count of 3.
  w.Int32(900).Int32(100).Int32(1).UInt32(3);
  // 'c' comes before 'a', and 'c' comes twice; the advances 1, 2 and 3 tell the three records
  // apart.
  for (const auto& [code, advance] : {std::pair{'c', 1}, std::pair{'a', 2}, std::pair{'c', 3}}) {
    w.UInt16(static_cast<uint16_t>(code)).Int32(advance).Int32(advance);
    // The four remaining metric fields, then has-outline 0, so no contour data follows.
    w.Int32(0).Int32(0).Int32(0).Int32(0).UInt8(0);
  }
  TdtpFontManager m;
  m.LoadFromStream(b);
  const TdtpGlyphList& glyphs = m.Fonts.at(0)->Glyphs;
  ASSERT_EQ(glyphs.Count(), 2);
  EXPECT_EQ(glyphs.Items(0)->Code, 'a');
  EXPECT_EQ(glyphs.Items(1)->Code, 'c');
  // Advance 1 shows that the first 'c' was kept and the later one, with advance 3, was dropped.
  EXPECT_EQ(glyphs.Items(1)->Advance, 1);
}

TEST(FontFile, CorruptFilesRaiseAndAddNothing) {
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> spoil;
    const char* message;
  };
  // Each spoil edits OneGlyphFile at the offsets listed above it. Setting b[3] = 1 makes the
  // version 0x0101 = 257, and clearing b[4] makes it 0. Counts near 2^32 must give the plain
  // corrupt error like any other count that overruns the data.
  const Case cases[] = {
      {"wrong magic", [](auto& b) { b[1] = 'O'; }, kCorrupt},
      {"other version", [](auto& b) { b[3] = 0x01; }, kVersion},
      {"version 0", [](auto& b) { b[4] = 0; }, kVersion},
      {"one font more than there is", [](auto& b) { Put32(b, 5, 2); }, kCorrupt},
      {"font count of 2^32 - 1", [](auto& b) { Put32(b, 5, 0xFFFFFFFF); }, kCorrupt},
      {"name longer than the file", [](auto& b) { Put32(b, 9, 200); }, kCorrupt},
      {"name length of 2^32 - 1", [](auto& b) { Put32(b, 9, 0xFFFFFFFF); }, kCorrupt},
      {"one glyph more than there is", [](auto& b) { Put32(b, 30, 2); }, kCorrupt},
      {"glyph count of 2^31", [](auto& b) { Put32(b, 30, 0x80000000); }, kCorrupt},
      {"has outline neither 0 nor 1", [](auto& b) { b[60] = 2; }, kCorrupt},
      {"contour count that lies", [](auto& b) { Put32(b, 61, 2); }, kCorrupt},
      {"contour count of 2^32 - 1", [](auto& b) { Put32(b, 61, 0xFFFFFFFF); }, kCorrupt},
      {"point count that lies", [](auto& b) { Put32(b, 65, 4); }, kCorrupt},
      {"point count of 2^29", [](auto& b) { Put32(b, 65, 0x20000000); }, kCorrupt},
      {"empty", [](auto& b) { b.clear(); }, kCorrupt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> b = OneGlyphFile();
    c.spoil(b);
    TdtpFontManager m;
    // A font already in the list lets the check below show that a refused load removes nothing and
    // adds nothing.
    m.Fonts.push_back(test::HandFont(&m));
    try {
      m.LoadFromStream(b);
      // Reached only when LoadFromStream returns; an exception of another type escapes the loop
      // and fails the test.
      ADD_FAILURE() << "no error";
    } catch (const EDtpError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(m.Fonts.size(), 1u);
  }
}

// A one-font file with glyph 'x' of the given contours, each of `points` points.
std::vector<uint8_t> GlyphOfContours(uint32_t contours, uint32_t points) {
  // Same layout as OneGlyphFile with the name "X". Each point is written as X = (i mod 977) × 1024
  // and Y = contour index, at 8 bytes per point.
  std::vector<uint8_t> b;
  TByteWriter w(b);
  w.Chars("FNT").UInt16(256).UInt32(1).UInt32(1).Chars("X").UInt8(0);
  w.Int32(900).Int32(100).Int32(1).UInt32(1);
  w.UInt16('x').Int32(500).Int32(500).Int32(0).Int32(0).Int32(0).Int32(0).UInt8(1);
  w.UInt32(contours);
  for (uint32_t c = 0; c < contours; ++c) {
    w.UInt32(points);
    for (uint32_t i = 0; i < points; ++i) w.Int32(static_cast<int32_t>(i % 977) << 10).Int32(c);
  }
  return b;
}

// From the cases, the caps are 20,000 points in total across all contours and 4,096 contours. For
// example, 2 × 10,001 = 20,002 is refused, and 4,097 contours are refused even with no points.
TEST(FontFile, GlyphsBeyondThePointAndContourCapsAreRefused) {
  // A glyph of millions of points made every letter of a curved text fill it: minutes and
  // gigabytes for ten letters.
  constexpr const char* kTooLarge = "Font file has a glyph with too many points";
  struct Case {
    const char* name;
    uint32_t contours, points;
    const char* message; // nullptr: loads
  };
  const Case cases[] = {
      {"20,000 points in one contour", 1, 20'000, nullptr},
      {"20,001 points in one contour", 1, 20'001, kTooLarge},
      {"two contours of 10,001 points", 2, 10'001, kTooLarge},
      {"4,096 contours", 4'096, 3, nullptr},
      {"4,097 contours", 4'097, 0, kTooLarge},
      {"3,000,000 points", 1, 3'000'000, kTooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TdtpFontManager m;
    m.Fonts.push_back(test::HandFont(&m));
    try {
      m.LoadFromStream(GlyphOfContours(c.contours, c.points));
      // Reaching this line means the load succeeded, which only the null-message cases allow.
      EXPECT_EQ(c.message, nullptr) << "no error";
      ASSERT_EQ(m.Fonts.size(), 2u);
      // For example, 4,096 contours of 3 points each load as 12,288 points.
      EXPECT_EQ(m.Fonts[1]->GetGlyph(u'x')->Outline->PointCount(), size_t(c.contours) * c.points);
    } catch (const EDtpError& e) {
      ASSERT_NE(c.message, nullptr) << e.what();
      EXPECT_STREQ(e.what(), c.message);
      EXPECT_EQ(m.Fonts.size(), 1u);
    }
  }
}

TEST(FontFile, EveryTruncationRaisesAndAddsNothing) {
  const std::vector<uint8_t> whole = SmallFile();
  // Every prefix from 0 bytes up to one byte short of the whole file is tried.
  for (size_t n = 0; n < whole.size(); ++n) {
    TdtpFontManager m;
    try {
      m.LoadFromStream(std::span<const uint8_t>(whole.data(), n));
      ADD_FAILURE() << "no error when cut at " << n;
    } catch (const EDtpError& e) {
      EXPECT_STREQ(e.what(), kCorrupt) << "cut at " << n;
    }
    // A fresh manager is used, so a refused load must leave it empty.
    EXPECT_TRUE(m.Fonts.empty()) << "cut at " << n;
  }
}

} // namespace
} // namespace dtp
