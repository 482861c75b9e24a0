#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/font/font_engine.h"
#include "platform/core/limits.h"
#include "platform/fonts/font_face.h"
#include "tests/engine/font/font_test_support.h"

namespace dtp {
namespace {

using test::kUnit;

// Contours actually used: a cleared polygon keeps one empty contour.
size_t Used(const TPolygon32& p) {
  return p.Points().back().empty() ? p.ContourCount() - 1 : p.ContourCount();
}

// A layout of the hand-made font: the em is 10 output units, drawn at scale 1.
struct TLayout {
  std::unique_ptr<TdtpFont> font;
  TdtpFontRenderer r{nullptr};
  TdtpGlyphPlacementList placements;
  TPolygon32 polygon;
  explicit TLayout(uint8_t style = 0) : font(test::HandFont(nullptr, style)) {
    r.Font = font.get();
    r.Size = 10;
    r.Placements = &placements;
  }
  void Render(std::u16string_view text, double x = 0, double y = 0) {
    polygon.Clear();
    r.RenderText(text, polygon, x, y, 1);
  }
};

// A line that cannot be placed whole: laying out stops where the pen leaves the fixed range
// or where the outline is full, instead of piling the rest of a pasted letter up at one
// spot.
TEST(FontRenderer, LineEndsWhereItsGlyphsCanNoLongerBePlaced) {
  struct Case {
    const char* Name;
    double Size;
    double Spacing;
    size_t Characters;
    size_t Placed; // 0: as many as the outline limit allows
    double MaxSegment = 0;
  };
  const Case cases[] = {
      {"fits", 10, 0, 1000, 1000},
      // 600 units of a 100000-unit em: the second pen is past 32767.
      {"second glyph past the range", 100'000, 0, 1000, 1},
      // 60 per glyph: 32767 / 60 = 546.1, so glyph 547 starts past the range.
      {"past the range after 547", 100, 0, 1'000'000, 547},
      // Edges split every 0.01 unit: 2000 points a glyph.
      {"no advance", 10, -0.6, 1'000'000, 0, 0.01},
  };
  for (const Case& c : cases) {
    TLayout l;
    l.r.Size = c.Size;
    l.r.CharSpacing = c.Spacing;
    l.r.MaxSegment = c.MaxSegment;
    l.Render(std::u16string(c.Characters, u'a'));
    if (c.Placed) {
      EXPECT_EQ(l.placements.size(), c.Placed) << c.Name;
    } else {
      EXPECT_GT(l.placements.size(), 3000u) << c.Name;
      EXPECT_LT(l.placements.size(), c.Characters) << c.Name;
    }
    // The limit, and the last glyph that reached it (2000 points at most).
    EXPECT_LE(static_cast<int64_t>(l.polygon.PointCount()), limits::kMaxTextOutlinePoints + 2000)
        << c.Name;
    // Only the glyph across the range's end may reach it.
    int held = 0;
    for (const auto& contour : l.polygon.Points())
      held += std::any_of(contour.begin(), contour.end(),
                          [](const TFixedPoint& p) { return p.X == INT32_MAX; });
    EXPECT_LE(held, 1) << c.Name << ": glyphs piled up at the range's end";
  }
}

TEST(FontRenderer, HeightsComeFromTheFont) {
  TLayout l;
  EXPECT_DOUBLE_EQ(l.r.AscentHeight(), 8);
  EXPECT_DOUBLE_EQ(l.r.LineHeight(), 10);
  // Metrics from a font file can be anything; their sum must not overflow.
  l.font->Ascent = l.font->Descent = INT32_MAX;
  EXPECT_DOUBLE_EQ(l.r.LineHeight(), 2.0 * INT32_MAX * 10 / 1000);
}

TEST(FontRenderer, SpacingCountsBetweenCharactersWhenMeasuredAfterEachWhenRendered) {
  TLayout l;
  l.r.CharSpacing = 0.1;
  double w = 0, h = 0;
  l.r.MeasureText(u"ab", w, h);
  EXPECT_DOUBLE_EQ(w, 13); // (600 + 600 + 100) × 10 ÷ 1000
  EXPECT_DOUBLE_EQ(h, 10);
  l.r.MeasureText(u"", w, h);
  EXPECT_EQ(w, 0);

  std::vector<double> pos;
  l.r.GetCharPositions(u"ab", pos);
  EXPECT_EQ(pos, (std::vector<double>{0, 7, 14}));

  // Underlined, the bar of the last character reaches its advance plus one spacing.
  TLayout u(fsUnderline);
  u.r.CharSpacing = 0.1;
  u.Render(u"ab");
  ASSERT_EQ(u.placements.size(), 2u);
  EXPECT_EQ(u.placements[1].Start, 7 * kFixedOne);
  const auto& bar = u.polygon.Points()[static_cast<size_t>(u.placements[1].FirstContour + 2)];
  int32_t right = INT32_MIN;
  for (const TFixedPoint p : bar) right = std::max(right, p.X);
  EXPECT_EQ(right, 14 * kFixedOne);
}

TEST(FontRenderer, SpaceMovesThePenWithoutAContour) {
  TLayout l;
  l.Render(u"a a");
  EXPECT_EQ(Used(l.polygon), 2u);
  ASSERT_EQ(l.placements.size(), 3u);
  EXPECT_EQ(l.placements[1].ContourCount, 0);
  EXPECT_EQ(l.placements[1].FirstContour, 1);
  EXPECT_EQ(l.placements[2].FirstContour, 1);
  EXPECT_EQ(l.placements[2].Start, static_cast<int32_t>(std::nearbyint(8.5 * kFixedOne)));
  // The second 'a' is the first one moved by 6 + 2.5 units.
  const auto& first = l.polygon.Points()[0];
  const auto& second = l.polygon.Points()[1];
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(second[i].X - first[i].X, static_cast<int32_t>(std::nearbyint(8.5 * kFixedOne)));
    EXPECT_EQ(second[i].Y, first[i].Y);
  }
}

TEST(FontRenderer, PointsAreScaledAndPlacedOnThePen) {
  TLayout l;
  l.Render(u"a", 2, 30);
  // (50, -500) units × 0.01 + (2, 30) mm.
  EXPECT_EQ(l.polygon.Points()[0][0], (TFixedPoint{FixedFromFloat(2.5), FixedFromFloat(25)}));
  EXPECT_EQ(l.placements[0].Start, 2 * kFixedOne);
  EXPECT_EQ(l.placements[0].End, 7 * kFixedOne) << "pen plus the black box width";
}

TEST(FontRenderer, LongEdgesAreSplitIntoRoundedPieces) {
  TLayout l;
  // An edge of 340 units, 3.4 mm at this size, there and back.
  test::AddGlyph(*l.font, u'-', 400, 0, 340, {test::Units({{0, 0}, {340, 0}})});
  l.r.MaxSegment = 1;
  l.Render(u"-");
  const TFixed end = static_cast<TFixed>(std::nearbyint(3.4 * kFixedOne));
  const TFixed third = static_cast<TFixed>(std::nearbyint(end / 3.0));
  const TFixed twoThirds = static_cast<TFixed>(std::nearbyint(2.0 * end / 3.0));
  EXPECT_EQ(l.polygon.Points()[0],
            (TPolygon32::TContour{
                {0, 0}, {third, 0}, {twoThirds, 0}, {end, 0}, {twoThirds, 0}, {third, 0}}));
  // A short edge stays whole (k = max(1, round(L ÷ step))).
  l.r.MaxSegment = 100;
  l.Render(u"-");
  EXPECT_EQ(l.polygon.Points()[0], (TPolygon32::TContour{{0, 0}, {end, 0}}));
}

TEST(FontRenderer, TightBoundsPlaceTheInkAtTheEnds) {
  TLayout l;
  l.r.TightBounds = true;
  double w = 0, h = 0;
  l.r.MeasureText(u"j", w, h);
  EXPECT_DOUBLE_EQ(w, 3); // (20 + (-20 + 300)) × 10 ÷ 1000
  l.r.MeasureText(u"ja", w, h);
  EXPECT_DOUBLE_EQ(w, 8.2); // (20 + 250 + (50 + 500)) × 10 ÷ 1000
  std::vector<double> pos;
  l.r.GetCharPositions(u"ja", pos);
  EXPECT_EQ(pos, (std::vector<double>{0.2, 2.7, 8.7}));
  l.Render(u"ja", 1, 0);
  EXPECT_EQ(l.polygon.Points()[0][0].X, kFixedOne) << "the ink of 'j' starts at x";

  l.r.TightBounds = false;
  l.r.MeasureText(u"ja", w, h);
  EXPECT_DOUBLE_EQ(w, 8.5);
  l.Render(u"ja", 1, 0);
  EXPECT_EQ(l.polygon.Points()[0][0].X, FixedFromFloat(0.8));
}

TEST(FontRenderer, BarsWindLikeTheGlyphs) {
  struct Case {
    const char* name;
    bool positive;
    std::u16string text;
  };
  const Case cases[] = {
      {"positive glyph", true, u"q"},
      {"negative glyph", false, u"q"},
      {"space first: the bar of the glyph still follows the glyph", false, u" q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLayout l(fsUnderline | fsStrikeout);
    TdtpGlyph* q = test::AddGlyph(*l.font, u'q', 600, 50, 500, {test::Square(c.positive)});
    l.Render(c.text);
    const TdtpGlyphPlacement& p = l.placements.back();
    ASSERT_EQ(p.ContourCount, 3);
    for (int bar = 1; bar <= 2; ++bar) {
      TdtpGlyph probe;
      probe.Outline = std::make_unique<TPolygon32>();
      probe.Outline->Points().back() =
          l.polygon.Points()[static_cast<size_t>(p.FirstContour + bar)];
      EXPECT_EQ(probe.Outline->Points().back().size(), 4u);
      EXPECT_EQ(probe.Orientation(), q->Orientation()) << "bar " << bar;
    }
  }
}

TEST(FontRenderer, BarsSitBelowAndAcrossTheBaseline) {
  TLayout l(fsUnderline | fsStrikeout);
  l.Render(u"a");
  const auto& under = l.polygon.Points()[1];
  const auto& strike = l.polygon.Points()[2];
  // Underline from descent − 105 to descent − 30; strikeout 200 … 255 below −(ascent div 2).
  EXPECT_EQ(under[0].Y, FixedFromFloat(0.95));
  EXPECT_EQ(under[2].Y, FixedFromFloat(1.7));
  EXPECT_EQ(strike[0].Y, FixedFromFloat(-2.0));
  EXPECT_EQ(strike[2].Y, FixedFromFloat(-1.45));
  EXPECT_EQ(under[1].X, 6 * kFixedOne);
}

} // namespace
} // namespace dtp
