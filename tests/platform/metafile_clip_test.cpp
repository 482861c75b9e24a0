// Clip-art as its maker drew it: clip paths and regions as areas (every combine mode,
// saved and restored with the device context), geometric pens with their dashes, caps and
// joins, and the picture's size from its frame without rounding. Facts are probed pixel
// by pixel; whole pictures are compared with goldens, accepted with
//   KARTOLINO_UPDATE_GOLDENS=1 build/test/tests/platform_tests --gtest_filter='MetafileClipGolden*'

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "platform/core/bytes.h"
#include "tests/platform/metafile_test_support.h"
#include "tests/support/golden.h"

namespace dtp {
namespace {

using test::Classify;
using test::kMfBlue;
using test::kMfGreen;
using test::kMfRed;
using test::MakePicture;
using test::PlayPicture;
using test::TDraw;

enum TFormats { fEmf = 1, fWmf = 2, fBoth = 3 };

struct TClipCase {
  const char* Name;
  int Formats;
  TDraw Draw;
  const char* Probes; // "x,y=C ...", classes as in metafile_test_support.h
};

// Fills the whole picture in green, a clip in force.
void FillAll(TMetafileBuilder& b) {
  b.SelectObject(TMetafileBuilder::StockObject(NULL_PEN));
  b.SelectObject(b.CreateBrush(BS_SOLID, kMfGreen));
  b.Rectangle(0, 0, 101, 101);
}

// The clip [10, 60)² combined with the region [40, 90)² by a mode, then everything filled.
TDraw Combined(uint32_t mode) {
  return [mode](TMetafileBuilder& b) {
    b.IntersectClipRect(10, 10, 60, 60);
    const TRect region[] = {{40, 40, 90, 90}};
    b.SelectClipRegion(region, mode);
    FillAll(b);
  };
}

const std::vector<TPoint> kDiamond = {{50, 5}, {95, 50}, {50, 95}, {5, 50}};

// A line from (20, 50) to (80, 50) of a 10-pixel geometric pen with the style's ends.
TDraw Capped(uint32_t cap) {
  return [cap](TMetafileBuilder& b) {
    b.SelectObject(b.ExtCreatePen(PS_GEOMETRIC | PS_SOLID | cap | PS_JOIN_MITER, 10, kMfRed));
    b.BeginPath();
    b.MoveTo(20, 50);
    b.LineTo(80, 50);
    b.EndPath();
    b.StrokePath();
  };
}

// A right-angled corner at (80, 20) of a 20-pixel geometric pen with the style's join.
TDraw Joined(uint32_t join, float miterLimit = 10) {
  return [join, miterLimit](TMetafileBuilder& b) {
    b.SetMiterLimit(miterLimit);
    b.SelectObject(b.ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | join, 20, kMfRed));
    b.BeginPath();
    b.MoveTo(20, 20);
    b.LineTo(80, 20);
    b.LineTo(80, 80);
    b.EndPath();
    b.StrokePath();
  };
}

// A line from (10, 50) to (90, 50) with a pen of this style and width, extended in EMF
// unless plain.
TDraw Dashed(uint32_t style, int width, std::vector<uint32_t> dashes = {}, bool plain = false) {
  return [=](TMetafileBuilder& b) {
    if (b.Enhanced() && !plain)
      b.SelectObject(b.ExtCreatePen(style, width, kMfRed, dashes));
    else
      b.SelectObject(b.CreatePen(style, width, kMfRed));
    b.MoveTo(10, 50);
    b.LineTo(90, 50);
  };
}

const TClipCase kCases[] = {
    // Only inside the diamond: its corners' squares stay untouched.
    {"ClipPathIsTheSilhouette", fEmf,
     [](auto& b) {
       b.BeginPath();
       b.Polygon(kDiamond);
       b.EndPath();
       b.SelectClipPath(RGN_COPY);
       FillAll(b);
     },
     "50,50=G 50,8=G 10,10=. 90,90=. 90,10=."},
    {"ClipPathEvenOddHole", fEmf,
     [](auto& b) {
       b.BeginPath();
       b.Rectangle(10, 10, 90, 90);
       b.Rectangle(30, 30, 70, 70);
       b.EndPath();
       b.SelectClipPath(RGN_COPY);
       FillAll(b);
     },
     "20,20=G 50,50=. 5,5=."},
    {"ClipPathRestoredWithTheDc", fEmf,
     [](auto& b) {
       b.SaveDC();
       b.BeginPath();
       b.Polygon(kDiamond);
       b.EndPath();
       b.SelectClipPath(RGN_COPY);
       b.RestoreDC(-1);
       FillAll(b);
     },
     "50,50=G 10,10=G"},
    {"ClipAnd", fEmf, Combined(RGN_AND), "5,5=. 25,25=. 50,50=G 75,75=."},
    {"ClipOr", fEmf, Combined(RGN_OR), "5,5=. 25,25=G 50,50=G 75,75=G 75,25=."},
    {"ClipXor", fEmf, Combined(RGN_XOR), "5,5=. 25,25=G 50,50=. 75,75=G"},
    {"ClipDiff", fEmf, Combined(RGN_DIFF), "5,5=. 25,25=G 50,50=. 75,75=."},
    {"ClipCopy", fBoth, Combined(RGN_COPY), "5,5=. 25,25=. 50,50=G 75,75=G"},
    // An exclusion from the middle leaves a hole instead of being ignored.
    {"ExcludeClipMakesAHole", fBoth,
     [](auto& b) {
       b.ExcludeClipRect(40, 40, 60, 60);
       FillAll(b);
     },
     "20,20=G 50,50=. 80,80=G"},
    // The window of 200 units maps onto a viewport of 50 at 50: the lower right quarter.
    {"ViewportMapsTheWindow", fBoth,
     [](auto& b) {
       b.SetMapMode(MM_ANISOTROPIC);
       b.SetWindowOrg(0, 0);
       b.SetWindowExt(200, 200);
       b.SetViewportOrg(50, 50);
       b.SetViewportExt(50, 50);
       b.Rectangle(0, 0, 200, 200);
     },
     "25,25=. 60,60=B 90,90=B 45,60=."},
    {"GeometricUserStyleDashes", fEmf,
     Dashed(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 8, {20, 10}),
     "15,50=P 35,50=. 45,50=P 50,47=P 35,47=."},
    {"GeometricStockDashScalesWithWidth", fEmf,
     Dashed(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT, 4), // 12 on, 4 off
     "15,50=P 24,50=. 30,50=P"},
    // Dashes of 20 run clockwise from the ellipse's rightmost point: on, off, on.
    {"GeometricDashesFollowAnEllipse", fEmf,
     [](auto& b) {
       const uint32_t dashes[] = {20, 20};
       b.SelectObject(
           b.ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 6, kMfRed, dashes));
       b.SelectObject(TMetafileBuilder::StockObject(NULL_BRUSH));
       b.Ellipse(10, 10, 90, 90);
     },
     "88,60=P 78,77=. 61,87=P"},
    {"CosmeticUserStyleDashes", fEmf, Dashed(PS_COSMETIC | PS_USERSTYLE, 1, {4, 4}),
     "11,50=P 15,50=. 19,50=P"},
    {"WideDashedPenStaysSolid", fBoth, Dashed(PS_DASH, 5, {}, true), "30,50=P 40,50=P 45,50=P"},
    {"FlatCapStopsAtTheEnd", fEmf, Capped(PS_ENDCAP_FLAT), "21,50=P 18,50=. 82,50=. 50,46=P"},
    {"SquareCapGoesHalfTheWidthOn", fEmf, Capped(PS_ENDCAP_SQUARE), "17,50=P 16,46=P 14,50=."},
    {"RoundCapIsAHalfCircle", fEmf, Capped(PS_ENDCAP_ROUND), "17,50=P 16,46=. 14,50=."},
    {"MiterJoinIsSharp", fEmf, Joined(PS_JOIN_MITER), "88,12=P 80,20=P"},
    {"BevelJoinCutsTheCorner", fEmf, Joined(PS_JOIN_BEVEL), "88,12=. 84,16=P"},
    {"RoundJoinRoundsTheCorner", fEmf, Joined(PS_JOIN_ROUND), "88,12=. 86,14=P"},
    // A sharp corner's mitre reaches well beyond the pen's width from the corner.
    {"SharpMiterReachesItsPoint", fEmf,
     [](auto& b) {
       b.SelectObject(
           b.ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 9, kMfRed));
       b.BeginPath();
       const TPoint v[] = {{48, 92}, {54, 60}, {60, 92}};
       b.Polyline(v);
       b.EndPath();
       b.StrokePath();
     },
     "54,42=P 54,30=."},
    {"MiterLimitBevels", fEmf, Joined(PS_JOIN_MITER, 1), "88,12=. 84,16=P"},
};

std::vector<std::pair<TClipCase, bool>> CasesByFormat() {
  std::vector<std::pair<TClipCase, bool>> out;
  for (const TClipCase& c : kCases)
    for (const bool enhanced : {true, false})
      if (c.Formats & (enhanced ? fEmf : fWmf)) out.emplace_back(c, enhanced);
  return out;
}

class MetafileClipTest : public ::testing::TestWithParam<std::pair<TClipCase, bool>> {};

TEST_P(MetafileClipTest, PixelsComeOutAsDrawn) {
  const auto& [c, enhanced] = GetParam();
  const TBitmap32 bitmap = PlayPicture(MakePicture(enhanced, c.Draw));
  test::ExpectProbes(bitmap, c.Probes);
}

INSTANTIATE_TEST_SUITE_P(Clip, MetafileClipTest, ::testing::ValuesIn(CasesByFormat()),
                         [](const auto& info) {
                           return std::string(info.param.first.Name) +
                                  (info.param.second ? "_Emf" : "_Wmf");
                         });

// Plays into white and makes what the canvas wrote opaque, as the metafile shape does.
TBitmap32 Render(const std::vector<uint8_t>& file, int size) {
  TBitmap32 bitmap(size, size);
  bitmap.Clear(0xFF000000u | 0x00FFFFFF);
  for (int i = 0; i < size * size; ++i) bitmap.Bits()[i] ^= 0xFF000000u;
  TCanvas canvas(bitmap);
  TMetafile::Load(file)->Play(canvas, {0, 0, size, size});
  for (int i = 0; i < size * size; ++i) bitmap.Bits()[i] ^= 0xFF000000u;
  return bitmap;
}

std::vector<uint32_t> Quadrants() {
  return {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFC000};
}

struct TGoldenCase {
  const char* Name;
  TDraw Draw;
};

// An L of two rectangles for the region records.
const TRect kEll[] = {{10, 10, 40, 60}, {10, 60, 70, 90}};

const TGoldenCase kGoldens[] = {
    // Four coloured areas clipped by a silhouette, then a frame drawn unclipped.
    {"clip_silhouette",
     [](auto& b) {
       b.SaveDC();
       b.BeginPath();
       const TPoint star[] = {{50, 4},  {61, 38}, {96, 38}, {68, 59}, {79, 94},
                              {50, 72}, {21, 94}, {32, 59}, {4, 38},  {39, 38}};
       b.Polygon(star);
       b.EndPath();
       b.SelectClipPath(RGN_COPY);
       b.SelectObject(TMetafileBuilder::StockObject(NULL_PEN));
       const uint32_t colours[] = {0x0000FF, 0x00C000, 0xFF0000, 0x00C0FF};
       for (int i = 0; i < 4; ++i) {
         b.SelectObject(b.CreateBrush(BS_SOLID, colours[i]));
         b.Rectangle(i % 2 * 50, i / 2 * 50, i % 2 * 50 + 51, i / 2 * 50 + 51);
       }
       b.RestoreDC(-1);
       b.SelectObject(TMetafileBuilder::StockObject(NULL_BRUSH));
       b.SelectObject(TMetafileBuilder::StockObject(BLACK_PEN));
       b.Rectangle(2, 2, 98, 98);
     }},
    {"clip_roundrect_bitmap",
     [](auto& b) {
       b.BeginPath();
       b.RoundRect(10, 10, 90, 90, 40, 40);
       b.EndPath();
       b.SelectClipPath(RGN_COPY);
       b.StretchDIBits(0, 0, 100, 100, 2, 2, Quadrants(), 24);
     }},
    {"clip_combine_and", Combined(RGN_AND)},
    {"clip_combine_or", Combined(RGN_OR)},
    {"clip_combine_xor", Combined(RGN_XOR)},
    {"clip_combine_diff", Combined(RGN_DIFF)},
    {"clip_combine_copy", Combined(RGN_COPY)},
    // "Karte" turned by 90 and by 30 degrees, its reference point marked.
    {"text_turned",
     [](auto& b) {
       b.SetBkMode(TRANSPARENT);
       b.SetTextColor(0x800000);
       b.SelectObject(b.CreateFont(-18, 700, false, "Liberation Sans", 900));
       b.TextOut(20, 90, u"Karte");
       b.SelectObject(b.CreateFont(-18, 400, false, "Liberation Sans", 300));
       b.TextOut(40, 80, u"Karte");
       b.SelectObject(TMetafileBuilder::StockObject(BLACK_PEN));
       b.Rectangle(19, 89, 21, 91);
       b.Rectangle(39, 79, 41, 81);
     }},
    // Rows: user style 12/6, stock dash, stock dot; each at widths 1, 3 and 8.
    {"pen_dashes",
     [](auto& b) {
       const uint32_t user[] = {12, 6};
       const uint32_t styles[] = {PS_USERSTYLE, PS_DASH, PS_DOT};
       int y = 8;
       for (const uint32_t style : styles)
         for (const int width : {1, 3, 8}) {
           const uint32_t pen = b.ExtCreatePen(PS_GEOMETRIC | style | PS_ENDCAP_FLAT, width, 0,
                                               style == PS_USERSTYLE ? std::span(user)
                                                                     : std::span<const uint32_t>());
           b.SelectObject(pen);
           b.BeginPath();
           b.MoveTo(8, y);
           b.LineTo(92, y);
           b.EndPath();
           b.StrokePath();
           b.SelectObject(TMetafileBuilder::StockObject(BLACK_PEN));
           b.DeleteObject(pen);
           y += 10;
         }
     }},
    // Flat, square, round ends; mitre, bevel, round corners; thin guides where lines end.
    {"pen_caps_joins",
     [](auto& b) {
       const uint32_t caps[] = {PS_ENDCAP_FLAT, PS_ENDCAP_SQUARE, PS_ENDCAP_ROUND};
       const uint32_t joins[] = {PS_JOIN_MITER, PS_JOIN_BEVEL, PS_JOIN_ROUND};
       for (int i = 0; i < 3; ++i) {
         const uint32_t pen =
             b.ExtCreatePen(PS_GEOMETRIC | PS_SOLID | caps[i] | joins[i], 9, 0x0000C0);
         b.SelectObject(pen);
         b.BeginPath();
         b.MoveTo(15, 12 + i * 14);
         b.LineTo(45, 12 + i * 14);
         b.EndPath();
         b.StrokePath();
         b.BeginPath();
         const TPoint v[] = {{48 + i * 17, 92}, {54 + i * 17, 60}, {60 + i * 17, 92}};
         b.Polyline(v);
         b.EndPath();
         b.StrokePath();
         b.SelectObject(TMetafileBuilder::StockObject(BLACK_PEN));
         b.DeleteObject(pen);
       }
       b.MoveTo(15, 2);
       b.LineTo(15, 50);
       b.MoveTo(45, 2);
       b.LineTo(45, 50);
     }},
    // The L filled, framed 4 by 2 in blue, then a band across inverted; beside it the L
    // moved right and painted with a hatch on white.
    {"region_records",
     [](auto& b) {
       b.FillRegion(kEll, b.CreateBrush(BS_SOLID, 0x60C060));
       b.FrameRegion(kEll, b.CreateBrush(BS_SOLID, 0xA00000), 4, 2);
       const TRect band[] = {{5, 45, 95, 55}};
       b.InvertRegion(band);
       b.SaveDC();
       const TRect right[] = {{60, 5, 95, 40}};
       b.SelectClipRegion(right, RGN_COPY);
       b.SelectObject(b.CreateBrush(BS_HATCHED, 0x0000C0, HS_DIAGCROSS));
       const TRect small[] = {{62, 8, 93, 25}, {62, 25, 75, 38}};
       b.PaintRegion(small);
       b.RestoreDC(-1);
     }},
    // "Karte" on a grey box, clipped to the box's left part and framed by a thin line.
    {"text_boxes",
     [](auto& b) {
       b.Raw(EMR_SETBKCOLOR, std::vector<uint8_t>{0xD0, 0xD0, 0xD0, 0x00});
       b.SetTextColor(0x800000);
       b.SelectObject(b.CreateFont(-30, 700, false, "Liberation Sans"));
       b.TextOut(8, 20, u"Karte", {}, ETO_OPAQUE | ETO_CLIPPED, {5, 15, 70, 55});
       b.TextOut(8, 60, u"Karte", {}, ETO_OPAQUE, {5, 60, 50, 95});
     }},
};

TEST(MetafileClipGolden, PicturesAsDrawn) {
  for (const TGoldenCase& c : kGoldens) {
    const std::vector<uint8_t> file = MakePicture(true, c.Draw);
    EXPECT_TRUE(test::MatchesGolden(std::string("metafile_") + c.Name, Render(file, 100), 8))
        << c.Name;
  }
}

// Letters with the record's own advances: the second "I" of "II" goes 50 units on, where
// the font alone would not reach.
TEST(MetafileClipTextTest, SpacingArraySetsEveryCharacter) {
  for (const bool enhanced : {true, false})
    for (const bool spaced : {true, false}) {
      const std::vector<uint8_t> file = MakePicture(enhanced, [&](TMetafileBuilder& b) {
        b.SelectObject(b.CreateFont(-40, 700, false, "Liberation Sans"));
        b.SetBkMode(TRANSPARENT);
        const int spacing[] = {50, 10};
        b.TextOut(10, 30, u"II", spaced ? std::span<const int>(spacing) : std::span<const int>());
      });
      const TBitmap32 bitmap = PlayPicture(file);
      int far = 0;
      for (int y = 0; y < 100; ++y)
        for (int x = 55; x < 95; ++x) far += Classify(bitmap.Pixel(x, y)) != '.';
      EXPECT_EQ(far > 20, spaced) << (enhanced ? "EMF" : "WMF") << " " << far;
    }
}

// Text under a clip path stays on its side of the path (EMF) or region (WMF) edge.
TEST(MetafileClipTextTest, ClipAreaHoldsText) {
  for (const bool enhanced : {true, false}) {
    const std::vector<uint8_t> file = MakePicture(enhanced, [&](TMetafileBuilder& b) {
      if (enhanced) {
        b.BeginPath();
        const TPoint left[] = {{0, 0}, {50, 0}, {50, 100}, {20, 100}, {0, 100}};
        b.Polygon(left);
        b.EndPath();
        b.SelectClipPath(RGN_COPY);
      } else {
        const TRect rows[] = {{0, 0, 50, 50}, {0, 50, 50, 100}};
        b.SelectClipRegion(rows, RGN_COPY);
      }
      b.SelectObject(b.CreateFont(-40, 700, false, "Liberation Sans"));
      b.SetBkMode(TRANSPARENT);
      b.TextOut(5, 30, u"HHHHHH");
    });
    const TBitmap32 bitmap = PlayPicture(file);
    int inside = 0, outside = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        (x < 50 ? inside : outside) += bitmap.Pixel(x, y) != test::kMfBack;
    EXPECT_GT(inside, 50) << (enhanced ? "EMF" : "WMF");
    EXPECT_EQ(outside, 0) << (enhanced ? "EMF" : "WMF");
  }
}

// The rectangle of a text record: ETO_CLIPPED keeps the letters inside it, ETO_OPAQUE fills
// it in the background colour first (white here), either alone or both.
TEST(MetafileClipTextTest, TextRecordRectangleFillsAndClips) {
  struct TCase {
    const char* Name;
    uint32_t Options;
    bool InkBeyond; // letters right of the rectangle
    bool FilledBox; // every pixel of the rectangle touched
  };
  const TCase cases[] = {
      {"plain", 0, true, false},
      {"clipped", ETO_CLIPPED, false, false},
      {"opaque", ETO_OPAQUE, true, true},
      {"opaque and clipped", ETO_OPAQUE | ETO_CLIPPED, false, true},
  };
  for (const TCase& c : cases)
    for (const bool enhanced : {true, false}) {
      const std::vector<uint8_t> file = MakePicture(enhanced, [&](TMetafileBuilder& b) {
        b.SelectObject(b.CreateFont(-40, 700, false, "Liberation Sans"));
        b.SetBkMode(TRANSPARENT);
        b.TextOut(5, 30, u"HHHHHH", {}, c.Options, {0, 20, 50, 80});
      });
      const TBitmap32 bitmap = PlayPicture(file);
      int beyond = 0, untouched = 0;
      for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
          const bool inBox = x < 50 && y >= 20 && y < 80,
                     touched = bitmap.Pixel(x, y) != test::kMfBack;
          beyond += !inBox && x >= 50 && touched;
          untouched += inBox && !touched;
        }
      SCOPED_TRACE(std::string(c.Name) + (enhanced ? " EMF" : " WMF"));
      EXPECT_EQ(beyond > 0, c.InkBeyond) << beyond;
      EXPECT_EQ(untouched == 0, c.FilledBox) << untouched;
    }
}

// A frame of 4.99 × 6.99 mm is 18.86 × 26.42 screen pixels: its aspect is the frame's, not
// that of 19 × 26.
TEST(MetafileClipSizeTest, SizeComesUnroundedFromTheFrame) {
  TMetafileBuilder emf(true, {0, 0, 19, 26});
  std::vector<uint8_t> file = emf.Finish();
  const int32_t frame[] = {0, 0, 499, 699}; // rclFrame in 0.01 mm, after type, size, bounds
  std::memcpy(file.data() + 24, frame, sizeof frame);
  const auto e = TMetafile::Load(file);
  EXPECT_NEAR(e->ExactWidth(), 4.99 * 96 / 25.4, 1e-6);
  EXPECT_NEAR(e->ExactHeight(), 6.99 * 96 / 25.4, 1e-6);
  EXPECT_EQ(e->Width(), 19);
  EXPECT_EQ(e->Height(), 26);

  TMetafileBuilder wmf(false, {0, 0, 197, 275}, 1000); // units per inch
  const auto w = TMetafile::Load(wmf.Finish());
  EXPECT_NEAR(w->ExactWidth(), 197 * 96 / 1000.0, 1e-6);
  EXPECT_NEAR(w->ExactHeight(), 275 * 96 / 1000.0, 1e-6);
}

} // namespace
} // namespace dtp
