// The gradient: palettes by fill method, presets and stops; the nine directions on tiny
// bitmaps and against the per-pixel formula on random sizes; bad stored values.
#include <gtest/gtest.h>

#include "platform/core/cpu.h"

#include <random>
#include <string>
#include <vector>

#include "engine/kinds/effects/fill_kernels.h"
#include "engine/kinds/effects/gradient_effect.h"
#include "platform/xml/xml.h"
#include "tests/engine/kinds/effects/fill_test_support.h"

namespace dtp {
namespace {

using test::IndexPalette;

// Opaque grey of level v.
constexpr TColor32 Grey(uint32_t v) {
  // Multiplying by 0x010101 copies the level into the red, green and blue bytes; for example v =
  // 128 gives 0xFF808080.
  return 0xFF000000u | v * 0x010101u;
}

// A fill method maps palette entry i to an entry of the plain Color1-to-Color2 list. Method 1
// reverses it (entry 100 comes from 155). Method 2 runs there and back: entry 64 comes from 128,
// entries 127 and 128 both from 254, and both ends from 0. Method 3 is the reverse of method 2,
// and any other value acts like method 0.
TEST(GradientPalette, FillMethodsRunThroughTheBaseList) {
  struct Case {
    int32_t method;
    int entry;
    uint32_t base; // the base entry it comes from
  };
  const Case cases[] = {
      {0, 0, 0},     {0, 10, 10}, {0, 255, 255}, {1, 0, 255},   {1, 255, 0},    {1, 100, 155},
      {2, 0, 0},     {2, 255, 0}, {2, 127, 254}, {2, 128, 254}, {2, 64, 128},   {3, 0, 255},
      {3, 255, 255}, {3, 127, 1}, {3, 128, 1},   {7, 10, 10},   {-1, 200, 200}, // outside 1..3: as
                                                                                // method 0
  };
  // With Color1 black and Color2 white, base entry i is Grey(i), so the expected colour names the
  // base entry directly.
  for (const Case& c : cases) {
    // Black to white: base entry i is grey i.
    TdtpGradientEffect g;
    g.SetColor1(Grey(0));
    g.SetColor2(Grey(255));
    g.SetFillMethod(c.method);
    g.BuildPalette();
    // BuildPalette is called explicitly here, and PaletteValid confirms it left a palette that
    // Apply would use as it is.
    EXPECT_TRUE(g.PaletteValid());
    EXPECT_EQ(g.Palette()[size_t(c.entry)], Grey(c.base))
        << "method " << c.method << ", entry " << c.entry;
  }
}

TEST(GradientPalette, TwoColoursInterpolateEveryChannelIncludingAlpha) {
  TdtpGradientEffect g;
  g.SetColor1(0x00000000u);
  // Color1 is fully transparent black, so alpha rises from 0 at entry 0 to 0xFF at entry 255
  // exactly like red and green.
  g.SetColor2(0xFFFF8000u);
  g.BuildPalette();
  EXPECT_EQ(g.Palette()[0], 0x00000000u);
  EXPECT_EQ(g.Palette()[255], 0xFFFF8000u);
  // t = 51/255 = 0.2: 255 · 0.2 = 51, 128 · 0.2 = 25.6.
  EXPECT_EQ(g.Palette()[51], 0x33331A00u);
}

// The stop added first has to be gone after the rainbow preset is built, because that preset
// computes its palette without leaving any stops behind.
TEST(GradientPalette, RainbowIsComputedAndLeavesNoStops) {
  TdtpGradientEffect g;
  g.ColorStops().Add(0xFF123456u, 0.5);
  g.SetPaletteMethod(pmPreset);
  g.SetPreset(kRainbowPreset);
  g.BuildPalette();
  EXPECT_EQ(g.Palette()[0], 0xFF610061u) << "(97, 0, 97)";
  EXPECT_EQ(g.Palette()[255], 0xFF610000u) << "(97, 0, 0)";
  EXPECT_EQ(g.ColorStops().Count(), 0);
  EXPECT_EQ(GradientPresetText(kRainbowPreset), "Rainbow");
}

// For presets 0 to 23, BuildPalette replaces whatever stops were there with the preset's own list.
// Outside that range it clears the stops and uses Color1 to Color2, which default to white and
// black, as rows 24 and -1 show.
TEST(GradientPalette, PresetsReplaceTheStopsAndOutOfRangePresetsGiveTwoColours) {
  struct Case {
    int32_t preset;
    int stops;
    TColor32 first, last;
  };
  const Case cases[] = {
      {0, 5, 0xFF000082u, 0xFFFF7E00u},  // EarlySunset
      {8, 3, 0xFFFFF200u, 0xFF4F0808u},  // Fire
      {23, 8, 0xFF000183u, 0xFF0046FEu}, // Sapphire
      {24, 0, 0xFFFFFFFFu, 0xFF000000u}, // outside: Color1 to Color2
      {-1, 0, 0xFFFFFFFFu, 0xFF000000u},
  };
  for (const Case& c : cases) {
    TdtpGradientEffect g;
    g.ColorStops().Add(0xFF123456u, 0.5);
    g.SetPaletteMethod(pmPreset);
    g.SetPreset(c.preset);
    g.BuildPalette();
    EXPECT_EQ(g.ColorStops().Count(), c.stops) << c.preset;
    EXPECT_EQ(g.Palette()[0], c.first) << c.preset;
    EXPECT_EQ(g.Palette()[255], c.last) << c.preset;
  }
  // A later switch to the stops uses the preset's.
  TdtpGradientEffect g;
  g.SetPaletteMethod(pmPreset);
  g.SetPreset(8);
  g.BuildPalette();
  const TColor32 middle = g.Palette()[128];
  g.SetPaletteMethod(pmColorStops);
  g.BuildPalette();
  EXPECT_EQ(g.Palette()[128], middle);
}

TEST(GradientPalette, StopsAreInsertedInOrderAndInterpolated) {
  // Add returns the index where the stop lands, and the list stays sorted by position. 0xB at 0
  // goes in front of 0xA, and 0xC at 0.5 goes behind the 0xA already at 0.5, at index 2.
  TdtpColorStopList list;
  EXPECT_EQ(list.Add(0xA, 0.5), 0);
  EXPECT_EQ(list.Add(0xB, 0), 0);
  EXPECT_EQ(list.Add(0xC, 0.5), 2) << "equal positions go after the existing ones";
  EXPECT_EQ(list.Add(0xD, 1), 3);
  const TColor32 order[] = {0xB, 0xA, 0xC, 0xD};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.Items(i)->Color(), order[i]);
  // Items returns null for an index past the end, and Delete with such an index leaves all four
  // stops in place.
  EXPECT_EQ(list.Items(4), nullptr);
  list.Delete(9);
  EXPECT_EQ(list.Count(), 4);

  // Entry k sits at position k/255. In the first case entry 64 lies at about 0.251, half way
  // between the stops at 0 and 0.5, which gives grey 128.
  struct Case {
    const char* what;
    std::vector<std::pair<TColor32, double>> stops;
    std::vector<std::pair<int, TColor32>> entries;
  };
  const Case cases[] = {
      {"beyond the last stop its colour holds",
       {{Grey(0), 0}, {Grey(255), 0.5}},
       {{0, Grey(0)}, {64, Grey(128)}, {128, Grey(255)}, {255, Grey(255)}}},
      {"before the first stop its colour holds",
       {{Grey(0), 0.5}, {Grey(255), 1}},
       {{0, Grey(0)}, {127, Grey(0)}, {255, Grey(255)}}},
      {"two stops at one position make a step",
       {{0xFFFF0000u, 0.5}, {0xFF0000FFu, 0.5}},
       {{0, 0xFFFF0000u}, {127, 0xFFFF0000u}, {128, 0xFF0000FFu}, {255, 0xFF0000FFu}}},
      {"a step in the middle of three segments",
       {{Grey(0), 0}, {Grey(100), 0.5}, {Grey(200), 0.5}, {Grey(255), 1}},
       {{127, Grey(100)}, {128, Grey(200)}, {255, Grey(255)}}},
      {"one stop fills the palette", {{0xFF123456u, 0.3}}, {{0, 0xFF123456u}, {255, 0xFF123456u}}},
      {"no stops: the two colours", {}, {{0, 0xFFFFFFFFu}, {255, 0xFF000000u}}},
  };
  // Every case starts from a fresh gradient, so stops from an earlier case cannot leak into the
  // list.
  for (const Case& c : cases) {
    TdtpGradientEffect g;
    for (const auto& [color, position] : c.stops) g.ColorStops().Add(color, position);
    g.SetPaletteMethod(pmColorStops);
    g.BuildPalette();
    for (const auto& [entry, color] : c.entries)
      EXPECT_EQ(g.Palette()[size_t(entry)], color) << c.what << ", entry " << entry;
  }
}

// Applies a gradient with the index palette through an opaque mask (Covered copies the
// fill exactly) and gives the palette entry of every pixel, rows top to bottom; -1 marks a
// pixel that is not a palette entry.
std::vector<int> Entries(int32_t direction, int w, int h) {
  TdtpGradientEffect g;
  // pmPalette with the index palette makes entry i the colour 0xFF0000ii, so a pixel's blue byte
  // names the entry that filled it.
  g.SetPaletteMethod(pmPalette);
  g.SetPalette(IndexPalette());
  g.SetReplace(TReplaceMode::Covered);
  g.SetDirection(direction);
  TBitmap32 bitmap(w, h);
  // The opaque grey fill is the mask that Covered reads; with alpha 0xFF everywhere, every pixel
  // receives its fill.
  bitmap.Clear(0xFF808080u);
  g.Apply(bitmap, TDeviceContext{});
  std::vector<int> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const TColor32 c = bitmap.Pixel(x, y);
      // A pixel counts as an entry only if it is opaque with zero red and green. Anything else,
      // such as white from an unknown direction, gives -1.
      out.push_back((c & 0x00FFFF00u) == 0 && (c >> 24) == 0xFF ? int(c & 0xFF) : -1);
    }
  return out;
}

// Expected entries are listed row by row. The 2 × 2 diagonals show the 2M step count: the middle
// pixels get 85 and 170, one third and two thirds of 255.
TEST(GradientDirections, TinyBitmaps) {
  struct Case {
    const char* what;
    int32_t direction;
    int w, h;
    std::vector<int> entries;
  };
  const Case cases[] = {
      {"Horizontal on 2 px: P[0] left, P[255] right", gdHorizontal, 2, 1, {0, 255}},
      {"Horizontal 1 px wide: the single entry P[0]", gdHorizontal, 1, 2, {0, 0}},
      {"Vertical: 255/2 = 127.5 rounds to even", gdVertical, 2, 3, {0, 0, 128, 128, 255, 255}},
      {"Vertical 1 px high", gdVertical, 3, 1, {0, 0, 0}},
      {"DiagonalUp 2 x 2: G has 2M entries", gdDiagonalUp, 2, 2, {0, 85, 85, 170}},
      {"DiagonalDown 2 x 2", gdDiagonalDown, 2, 2, {85, 0, 170, 85}},
      {"DiagonalUp wider than high", gdDiagonalUp, 3, 2, {0, 51, 102, 51, 102, 153}},
      {"DiagonalDown higher than wide", gdDiagonalDown, 2, 3, {51, 0, 102, 51, 153, 102}},
      {"FromLeftTop", gdFromLeftTop, 3, 3, {0, 128, 255, 128, 128, 255, 255, 255, 255}},
      {"FromRightBottom", gdFromRightBottom, 3, 3, {255, 255, 255, 255, 128, 128, 255, 128, 0}},
      {"FromRightTop 2 x 1", gdFromRightTop, 2, 1, {255, 0}},
      {"FromLeftBottom 1 x 2", gdFromLeftBottom, 1, 2, {255, 0}},
      {"FromCenter 3 x 3: P[0] in the middle",
       gdFromCenter,
       3,
       3,
       {255, 255, 255, 255, 0, 255, 255, 255, 255}},
      {"FromCenter 4 x 2", gdFromCenter, 4, 2, {255, 255, 255, 255, 255, 128, 0, 128}},
      {"FromCenter 1 x 1", gdFromCenter, 1, 1, {0}},
      {"FromLeftTop 1 x 1", gdFromLeftTop, 1, 1, {0}},
      {"FromRightBottom 1 x 1", gdFromRightBottom, 1, 1, {0}},
      {"DiagonalUp 1 x 1", gdDiagonalUp, 1, 1, {0}},
      {"an unknown direction paints Color1 (white)", 9, 2, 1, {-1, -1}},
  };
  // The whole table runs once per kernel level. TKernelLevelScope sets the level for its block, so
  // every level must give identical entries.
  for (const TKernelLevel level : kKernelLevels) {
    const TKernelLevelScope scope(level);
    for (const Case& c : cases) EXPECT_EQ(Entries(c.direction, c.w, c.h), c.entries) << c.what;
  }
}

// The directions as the per-pixel formulas say, with the column and row starts written as
// floor(i · M / n).
int ExpectedEntry(int32_t direction, int x, int y, int w, int h) {
  // m is the longer side. cs and rs map a column or row index onto 0..m, so both axes share one
  // scale; for a 3 × 2 bitmap, m = 3 and rs(1) = 3/2 floored = 1.
  const int m = std::max(w, h);
  const auto cs = [&](int i) { return int(int64_t(i) * m / w); };
  const auto rs = [&](int i) { return int(int64_t(i) * m / h); };
  // spread maps step k of n onto 0..255, rounded to nearest with ties to even under the default
  // rounding mode. A single step (n < 2) gives 0; for example Vertical with h = 3 and y = 1 gives
  // 127.5, which rounds to 128.
  const auto spread = [](int k, int n) {
    return n < 2 ? 0 : int(std::nearbyint(k * (255.0 / (n - 1))));
  };
  switch (direction) {
  case gdHorizontal:
    return spread(x, w);
  case gdVertical:
    return spread(y, h);
  // DiagonalUp adds the scaled column and row, so it spans 2m steps. On 2 × 2, m = 2, and pixel
  // (1, 0) gives spread(1, 4) = 85.
  case gdDiagonalUp:
    return spread(cs(x) + rs(y), 2 * m);
  case gdDiagonalDown:
    return spread(cs(w - 1 - x) + rs(y), 2 * m);
  // Each corner direction takes the larger scaled distance from its corner, so equal entries form
  // square rings around that corner.
  case gdFromLeftTop:
    return spread(std::max(cs(x), rs(y)), m);
  case gdFromRightTop:
    return spread(std::max(cs(w - 1 - x), rs(y)), m);
  case gdFromLeftBottom:
    return spread(std::max(cs(x), rs(h - 1 - y)), m);
  case gdFromRightBottom:
    return spread(std::max(cs(w - 1 - x), rs(h - 1 - y)), m);
  // The default case is FromCenter, measured from pixel (w/2, h/2) over m/2 + 1 steps. For 4 × 2,
  // pixel (1, 1) has cs(1) = 1 and rs(0) = 0, so spread(1, 3) = 127.5, which rounds to 128.
  default:
    return spread(std::max(cs(std::abs(x - w / 2)), rs(std::abs(y - h / 2))), m / 2 + 1);
  }
}

TEST(GradientDirections, EveryPixelFollowsTheFormulaOnAwkwardSizes) {
  // The fixed seed gives the same twelve random sizes on every run, added to fixed one-pixel
  // lines, near-squares and an odd square.
  std::mt19937 rng(3);
  std::vector<std::pair<int, int>> sizes{{1, 1},   {1, 37},  {37, 1}, {2, 5},
                                         {64, 63}, {63, 64}, {17, 17}};
  for (int i = 0; i < 12; ++i) sizes.emplace_back(1 + rng() % 70, 1 + rng() % 70);
  for (const TKernelLevel level : kKernelLevels) {
    const TKernelLevelScope scope(level);
    // The loop covers directions from gdHorizontal to gdFromCenter, so their values are
    // consecutive; the same value indexes kGradientDirections for the message.
    for (int32_t direction = gdHorizontal; direction <= gdFromCenter; ++direction)
      for (const auto& [w, h] : sizes) {
        const std::vector<int> got = Entries(direction, w, h);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            ASSERT_EQ(got[size_t(y * w + x)], ExpectedEntry(direction, x, y, w, h))
                << kGradientDirections[direction].Text << " " << w << " x " << h << " at (" << x
                << ", " << y << "), level " << int(level);
      }
  }
}

// With the defaults, pixel 1 of a 2 × 1 bitmap gets P[255], which is Color2, black. SetColor2
// marks the palette invalid, and the next Apply rebuilds it without a BuildPalette call.
TEST(GradientApply, ChangesRebuildThePaletteAndAMissingMaskPaintsNothing) {
  TdtpGradientEffect g;
  g.SetReplace(TReplaceMode::Covered);
  TBitmap32 bitmap(2, 1);
  bitmap.Clear(0xFF808080u);
  g.Apply(bitmap, TDeviceContext{});
  EXPECT_EQ(bitmap.Pixel(1, 0), 0xFF000000u);
  g.SetColor2(0xFF0000FFu);
  EXPECT_FALSE(g.PaletteValid());
  g.Apply(bitmap, TDeviceContext{});
  EXPECT_EQ(bitmap.Pixel(1, 0), 0xFF0000FFu);

  // Source 0 without a shape (so without snapshots): nothing happens.
  g.SetSource(0);
  bitmap.Clear(0xFF808080u);
  g.Apply(bitmap, TDeviceContext{});
  EXPECT_EQ(bitmap.Pixel(0, 0), 0xFF808080u);
}

// --- stored values --------------------------------------------------------------------

std::string Saved(const TdtpEffect& e) {
  xml::TXmlDocument doc;
  e.SaveToXml(doc.CreateRoot("effect"));
  return doc.WriteIndented();
}

void Load(TdtpEffect& e, const std::string& body) {
  xml::TXmlDocument doc;
  // The ClassName element is always included, so each case varies only the elements in body.
  doc.Parse("<effect><ClassName>TdtpGradientEffect</ClassName>" + body + "</effect>");
  e.LoadFromXml(doc.Root());
}

// Direction, FillMethod and Preset are stored as texts. A text that matches no row of their
// tables, an empty element or a missing one keeps the value set before the load (5, 2 and 7). The
// first row shows known texts giving 8, 3 and 23.
TEST(GradientPersistence, TextsMatchingNoRowKeepTheCurrentValue) {
  struct Case {
    const char* what;
    std::string body;
    int32_t direction, fillMethod, preset;
  };
  const Case cases[] = {
      {"known texts",
       "<Direction>FromCenter</Direction><FillMethod>Col2-Col1-Col2</FillMethod>"
       "<Preset>Sapphire</Preset>",
       8, 3, 23},
      {"unknown direction", "<Direction>Sideways</Direction>", 5, 2, 7},
      {"unknown fill method", "<FillMethod>Col3 to Col4</FillMethod>", 5, 2, 7},
      {"unknown preset", "<Preset>Sunrise</Preset>", 5, 2, 7},
      {"empty texts", "<Direction/><FillMethod/><Preset/>", 5, 2, 7},
      {"missing elements", "", 5, 2, 7},
  };
  for (const Case& c : cases) {
    TdtpGradientEffect g;
    g.SetDirection(5);
    g.SetFillMethod(2);
    g.SetPreset(7);
    Load(g, c.body);
    EXPECT_EQ(g.Direction(), c.direction) << c.what;
    EXPECT_EQ(g.FillMethod(), c.fillMethod) << c.what;
    EXPECT_EQ(g.Preset(), c.preset) << c.what;
  }
}

// The C children of Palette fill entries from 0 upward. Entries past the last C keep their former
// index colours, and C elements beyond 256 are dropped.
TEST(GradientPersistence, PaletteElementsFillTheFirstEntriesAndIgnoreTheRest) {
  struct Case {
    const char* what;
    int count;           // C elements
    const char* garbage; // text of element 1, or null
  };
  const Case cases[] = {
      {"fewer than 256", 3, nullptr},
      {"exactly 256", 256, nullptr},
      {"more than 256", 300, nullptr},
      {"a text that is no number reads as 0", 5, "green"},
  };
  for (const Case& c : cases) {
    std::string body = "<PaletteMethod>3</PaletteMethod><Palette>";
    for (int i = 0; i < c.count; ++i)
      body += i == 1 && c.garbage
                  ? std::string("<C>") + c.garbage + "</C>"
                  : "<C>" + xml::HexToText(0xFF000000u | uint32_t(1000 + i), 8) + "</C>";
    body += "</Palette>";
    TdtpGradientEffect g;
    g.SetPaletteMethod(pmPalette);
    g.SetPalette(IndexPalette());
    Load(g, body);
    g.BuildPalette();
    for (int i = 0; i < 256; ++i) {
      // Entry i expects 1000 + i at full alpha if a C element reached it, otherwise the untouched
      // index colour; the garbage entry expects 0.
      TColor32 expected = 0xFF000000u | uint32_t(i < c.count ? 1000 + i : i);
      if (i == 1 && c.garbage) expected = 0;
      ASSERT_EQ(g.Palette()[size_t(i)], expected) << c.what << ", entry " << i;
    }
  }
}

TEST(GradientPersistence, StopsKeepTheirDocumentOrderAndEveryValueRoundTrips) {
  TdtpGradientEffect g;
  // The stops are read in document order even though 0.8 comes before 0.2. Color accepts decimal
  // or $-prefixed hex, Position accepts a comma decimal, and unreadable attributes give 0.
  Load(g, "<PaletteMethod>2</PaletteMethod><ColorStops><Stop Color=\"4294901760\" "
          "Position=\"0.8\"/><Stop Color=\"$FF0000FF\" Position=\"0,2\"/><Stop Color=\"x\" "
          "Position=\"y\"/></ColorStops>");
  ASSERT_EQ(g.ColorStops().Count(), 3);
  EXPECT_EQ(g.ColorStops().Items(0)->Color(), 0xFFFF0000u);
  EXPECT_DOUBLE_EQ(g.ColorStops().Items(0)->Position(), 0.8);
  EXPECT_EQ(g.ColorStops().Items(1)->Color(), 0xFF0000FFu);
  EXPECT_DOUBLE_EQ(g.ColorStops().Items(1)->Position(), 0.2);
  EXPECT_EQ(g.ColorStops().Items(2)->Color(), 0u);
  EXPECT_DOUBLE_EQ(g.ColorStops().Items(2)->Position(), 0);

  // Every value away from its default, for each palette method's own elements.
  for (const uint8_t method : {pmTwoColors, pmPreset, pmColorStops, pmPalette}) {
    TdtpGradientEffect a;
    a.SetEnabled(false);
    a.SetSource(1);
    a.SetReplace(TReplaceMode::BlueChannel);
    a.SetColor1(0x80102030u);
    a.SetColor2(0x40F0E0D0u);
    a.SetDirection(gdFromRightBottom);
    a.SetFillMethod(gfCol2Col1Col2);
    a.SetPaletteMethod(method);
    a.SetPreset(19);
    a.ColorStops().Add(0xFF00FF00u, 0.25);
    a.ColorStops().Add(0x7F0000FFu, 0.75);
    TdtpGradientEffect::TPalette p = IndexPalette();
    p[17] = 0x12345678u;
    a.SetPalette(p);
    const std::string first = Saved(a);
    xml::TXmlDocument doc;
    doc.Parse(first);
    TdtpGradientEffect b;
    b.LoadFromXml(doc.Root());
    EXPECT_EQ(Saved(b), first) << "palette method " << int(method);
    EXPECT_EQ(b.Preset(), method == pmPreset ? 19 : 0);
    // Only under pmPalette does the changed entry 17 come back, and only under pmColorStops do
    // both stops.
    if (method == pmPalette) {
      EXPECT_EQ(b.Palette(), p);
    }
    if (method == pmColorStops) {
      EXPECT_EQ(b.ColorStops().Count(), 2);
    }
  }
}

} // namespace
} // namespace dtp
