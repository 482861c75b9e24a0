// The canvas's hatches, pattern brushes, fill modes, clipping, arcs, Béziers, stretched
// bitmaps and text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/canvas/canvas.h"

namespace dtp {
namespace {

// TColor keeps red in the low byte, while Picture expects a red pixel as 0x00FF0000. Drawing
// therefore moves the channels and leaves alpha at zero.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;
// The background has alpha FF, so it never equals a drawn pixel, whose alpha is zero.
constexpr TColor32 kBack = 0xFF123456;

// '.' background, 'P' pen (red), 'B' brush (blue), 'G' green, '?' anything else.
std::vector<std::string> Picture(const TBitmap32& b, int x0 = 0, int y0 = 0, int w = -1,
                                 int h = -1) {
  // A negative width or height reaches to the bitmap's right or bottom edge.
  if (w < 0) w = b.Width();
  if (h < 0) h = b.Height();
  std::vector<std::string> rows;
  for (int y = y0; y < y0 + h; ++y) {
    std::string row;
    for (int x = x0; x < x0 + w; ++x) {
      const TColor32 c = b.Pixel(x, y);
      // Exact matches are needed, so a pixel with any alpha set becomes '?'.
      row += c == kBack        ? '.'
             : c == 0x00FF0000 ? 'P'
             : c == 0x000000FF ? 'B'
             : c == 0x0000FF00 ? 'G'
                               : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

using Rows = std::vector<std::string>;

struct CanvasShapesTest : ::testing::Test {
  TBitmap32 bitmap{10, 10};
  // The bitmap is declared first so that it is built before the canvas that draws on it.
  TCanvas canvas{bitmap};
  void SetUp() override {
    // Runs before every test, so each one starts from a blank background and the same pen and
    // brush.
    bitmap.Clear(kBack);
    canvas.Pen.Color = kRed;
    canvas.Brush.Color = kBlue;
  }
};

struct THatchCase {
  TBrushStyle Style;
  // Hatches repeat every 8 pixels, so row and column 8 repeat row and column 0.
  Rows Expected; // the 9 × 9 top-left corner of a filled square with a clear pen
};

const THatchCase kHatches[] = {
    {bsHorizontal,
     {"BBBBBBBBB", ".........", ".........", ".........", ".........", ".........", ".........",
      ".........", "BBBBBBBBB"}},
    {bsVertical,
     {"B.......B", "B.......B", "B.......B", "B.......B", "B.......B", "B.......B", "B.......B",
      "B.......B", "B.......B"}},
    {bsFDiagonal,
     {"B.......B", ".B.......", "..B......", "...B.....", "....B....", ".....B...", "......B..",
      ".......B.", "B.......B"}},
    {bsBDiagonal,
     {"B.......B", ".......B.", "......B..", ".....B...", "....B....", "...B.....", "..B......",
      ".B.......", "B.......B"}},
    {bsCross,
     {"BBBBBBBBB", "B.......B", "B.......B", "B.......B", "B.......B", "B.......B", "B.......B",
      "B.......B", "BBBBBBBBB"}},
    {bsDiagCross,
     {"B.......B", ".B.....B.", "..B...B..", "...B.B...", "....B....", "...B.B...", "..B...B..",
      ".B.....B.", "B.......B"}},
};

class CanvasHatchTest : public ::testing::TestWithParam<THatchCase> {};

TEST_P(CanvasHatchTest, HatchesLieOnTheEightPixelGridOfTheCanvas) {
  TBitmap32 bitmap(10, 10);
  bitmap.Clear(kBack);
  TCanvas canvas(bitmap);
  canvas.Pen.Style = psClear;
  canvas.Brush = TBrush{kBlue, GetParam().Style, nullptr};
  // With a clear pen only the brush pattern shows.
  canvas.Rectangle(0, 0, 10, 10);
  EXPECT_EQ(Picture(bitmap, 0, 0, 9, 9), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Styles, CanvasHatchTest, ::testing::ValuesIn(kHatches));

TEST_F(CanvasShapesTest, PatternBrushTilesFromTheCanvasOrigin) {
  TBitmap32 pattern(2, 1);
  pattern.SetPixel(0, 0, 0xFF00FF00); // green, then blue
  pattern.SetPixel(1, 0, 0xFF0000FF);
  canvas.Brush.Bitmap = &pattern;
  canvas.Pen.Style = psClear;
  canvas.Rectangle(3, 1, 8, 3);
  // The rectangle covers x 3 to 7 and y 1 to 2, with its right and bottom edges excluded. Tiling
  // uses canvas x mod 2, so x 3 gives blue and x 4 gives green.
  EXPECT_EQ(Picture(bitmap, 0, 0, 10, 3), (Rows{"..........", "...BGBGB..", "...BGBGB.."}));
}

TEST_F(CanvasShapesTest, FillModeDecidesTheInsideOfAnOverlap) {
  // Two passes over the middle in the same direction.
  const TPoint loops[] = {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1},
                          {3, 3}, {7, 3}, {7, 7}, {3, 7}, {3, 3}};
  canvas.Pen.Style = psClear;
  // The ray from (5, 5) crosses both loops in the same direction. Under the default mode two
  // crossings mean outside, but under pfWinding a winding number of 2 means inside.
  canvas.Polygon(loops);
  EXPECT_EQ(Picture(bitmap)[5][5], '.');
  canvas.FillMode = pfWinding;
  canvas.Polygon(loops);
  EXPECT_EQ(Picture(bitmap)[5][5], 'B');
}

TEST_F(CanvasShapesTest, PolyPolygonFillsAllPartsAndOutlinesEach) {
  const TPoint points[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {5, 5}, {9, 5}, {9, 9}, {5, 9}};
  // The first eight points are used up by the two counts of 4. The expected picture shows only the
  // two squares.
  const int counts[] = {4, 4, 99};
  canvas.PolyPolygon(points, counts);
  const Rows rows = Picture(bitmap);
  // Outline pixels sit at x 0 and 4 with brush between them, so the right edge of the outline is
  // included.
  EXPECT_EQ(rows[2].substr(0, 5), "PBBBP");
  EXPECT_EQ(rows[7].substr(5, 5), "PBBBP");
  EXPECT_EQ(rows[2][7], '.');
}

TEST_F(CanvasShapesTest, ClipRectKeepsEveryDrawingInside) {
  canvas.SetClipRect({2, 2, 6, 6});
  canvas.Rectangle(0, 0, 10, 10);
  canvas.MoveTo(0, 8);
  canvas.LineTo(10, 8);
  canvas.FillRect({0, 0, 10, 1});
  canvas.SetPixel(9, 9, kRed);
  TBitmap32 green(1, 1);
  green.Clear(0xFF00FF00);
  canvas.StretchDraw({4, 0, 10, 10}, green);
  const Rows rows = Picture(bitmap);
  EXPECT_EQ(rows[0], "..........");
  // The rectangle's brush fills x 2 to 3 and the stretched green fills x 4 to 5, both cut off by
  // the clip at x 6.
  EXPECT_EQ(rows[3], "..BBGG....");
  // The line at y 8 and the pixel at (9, 9) lie outside the clip and are dropped.
  EXPECT_EQ(rows[8], "..........");
  EXPECT_EQ(rows[9], "..........");
  canvas.ClearClip();
  canvas.SetPixel(9, 9, kRed);
  EXPECT_EQ(Picture(bitmap)[9][9], 'P');
}

TEST_F(CanvasShapesTest, ArcRunsCounterClockwiseFromStartToEnd) {
  TBitmap32 big(40, 40);
  big.Clear(kBack);
  TCanvas c(big);
  c.Pen.Color = kRed;
  c.Brush.Color = kBlue;
  // Going counter-clockwise on screen from the right (40, 20) to the left (0, 20) passes over the
  // top, so only row 0 gets pen.
  c.Arc(0, 0, 40, 40, 40, 20, 0, 20); // the upper half
  EXPECT_EQ(Picture(big)[0].substr(17, 6), "PPPPPP");
  EXPECT_EQ(Picture(big)[39].find('P'), std::string::npos);
  // Counter-clockwise from the bottom (20, 40) to the right (40, 20) is the lower right quarter.
  c.Pie(0, 0, 40, 40, 20, 40, 40, 20); // the lower right quarter
  EXPECT_EQ(Picture(big)[30][30], 'B');
  EXPECT_EQ(Picture(big)[30][10], '.');
  // The chord runs along y = x + 20. At (8, 34) y is greater than 28, so the point is beyond the
  // chord, while (16, 24) lies on the centre side.
  c.Chord(0, 0, 40, 40, 0, 20, 20, 40); // the lower left segment beyond its chord
  EXPECT_EQ(Picture(big)[34][8], 'B');
  EXPECT_EQ(Picture(big)[24][16], '.');
}

TEST_F(CanvasShapesTest, BezierRunsFromFirstToLastPointAndLeavesIncompleteSegments) {
  // The first four points make one cubic segment. The last two do not complete another, so the
  // line ends at (9, 5).
  const TPoint curve[] = {{0, 5}, {3, 0}, {6, 10}, {9, 5}, {1, 1}, {2, 2}};
  const std::vector<TPoint> line = FlattenBezier(curve);
  ASSERT_GE(line.size(), 3u);
  EXPECT_EQ(line.front(), (TPoint{0, 5}));
  EXPECT_EQ(line.back(), (TPoint{9, 5}));
  canvas.PolyBezier(curve);
  EXPECT_EQ(Picture(bitmap)[5][0], 'P');
}

TEST_F(CanvasShapesTest, StretchDrawMirrorsWithReversedCornersAndWritesAlphaZero) {
  TBitmap32 source(2, 1);
  source.SetPixel(0, 0, 0xFFFF0000); // red, then blue
  source.SetPixel(1, 0, 0xFF0000FF);
  canvas.StretchDraw({0, 0, 4, 1}, source);
  // The destination's x runs from 4 to 0, so the source is mirrored. Each source pixel is
  // stretched to two columns.
  canvas.StretchDraw({4, 1, 0, 2}, source);
  EXPECT_EQ(Picture(bitmap, 0, 0, 4, 2), (Rows{"PPBB", "BBPP"}));
}

TEST_F(CanvasShapesTest, TextWritesColourWithAlphaZeroAndLeavesTheRestAlone) {
  TBitmap32 big(60, 30);
  big.Clear(kBack);
  TCanvas c(big);
  TTextFont font;
  font.Name = "Liberation Sans";
  font.Height = -20;
  font.Color = kRed;
  c.SetClipRect({0, 0, 30, 30});
  // The clip stops at x 30, although "WWWW" would run past it.
  c.TextOut(2, 2, u"WWWW", font);
  int changed = 0, opaque = 0, outside = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      const TColor32 p = big.Pixel(x, y);
      if (p == kBack) continue;
      ++changed;
      // The top byte is alpha, and drawn text must leave it at zero.
      if (p >> 24) ++opaque;
      if (x >= 30) ++outside;
    }
  EXPECT_GT(changed, 30);
  EXPECT_EQ(opaque, 0);
  EXPECT_EQ(outside, 0);
}

} // namespace
} // namespace dtp
