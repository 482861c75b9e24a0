// The polygon texts laid out with real fonts: ink boxes, arcs, waves, the projective
// quadrilateral and its handles, undo records and the file form.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/engine_classes.h"
#include "engine/kinds/text/polygon_text.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/render.h"
#include "platform/core/numeric.h"
#include "platform/xml/xml.h"

namespace dtp {
namespace {

// Ink bounds in millimetres with y growing downward, so Top is the smallest y and Bottom the
// largest; Width and Height are plain differences and come out negative for a box that never saw a
// point.
struct TInk {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
  double Width() const { return Right - Left; }
  double Height() const { return Bottom - Top; }
};

// The bounds of the given contours (all when count < 0), in mm.
TInk InkOf(const TPolygon32& p, int first = 0, int count = -1) {
  // Starts inverted so that the first point sets all four sides; an outline with no points leaves
  // it at these values, giving a width and height of -2e9.
  TInk r{1e9, 1e9, -1e9, -1e9};
  const auto& cs = p.Points();
  // With count < 0 every contour from first on is taken; otherwise the loop also stops at the
  // contour count, so a range running past the end is cut short rather than read out of bounds.
  const size_t end = count < 0 ? cs.size() : static_cast<size_t>(first + count);
  for (size_t i = static_cast<size_t>(first); i < end && i < cs.size(); ++i)
    for (const TFixedPoint& q : cs[i]) {
      // Coordinates are 16.16 fixed point: dividing by 65536 gives millimetres, so X = 196608 is
      // 3.0 mm.
      r.Left = std::min(r.Left, q.X / 65536.0);
      r.Right = std::max(r.Right, q.X / 65536.0);
      r.Top = std::min(r.Top, q.Y / 65536.0);
      r.Bottom = std::max(r.Bottom, q.Y / 65536.0);
    }
  return r;
}

// The glyph's contours are found through its placement (FirstContour, ContourCount), and at()
// throws on an index past the placements rather than reading garbage.
TInk InkOfChar(const TdtpPolygonText& s, size_t i) {
  const TdtpGlyphPlacement& pl = s.Placements().at(i);
  return InkOf(s.TextOutline(), pl.FirstContour, pl.ContourCount);
}

class PolygonTextTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterEngineClasses(); }

  // A height of 0 keeps the kind's own (the projective text takes it from its corners).
  template <class T>
  T* Add(const std::u16string& text, const char* font = "Liberation Sans", float height = 12) {
    // The shape gets its font and text first and joins the document last; as the no-document test
    // shows, it has no outline font until it belongs to one.
    auto s = std::make_unique<T>();
    // The raw pointer is taken before the move; the document owns the shape afterwards, so the
    // pointer stays usable only while the shape is in it.
    T* p = s.get();
    s->SetFontName(font);
    if (height > 0) s->SetFontHeight(height);
    s->SetText(text);
    doc.AddShape(std::move(s));
    return p;
  }

  TdtpDocument doc;
};

// ---------------------------------------------------------------------------------------
// ink boxes

TEST_F(PolygonTextTest, StraightCurvedTextHugsTheInkWhereThePlainOneTakesTheAdvances) {
  auto* plain = Add<TdtpPolygonText>(u"ab");
  auto* curved = Add<TdtpCurvedText>(u"ab");
  ASSERT_NE(plain->OutlineFont(), nullptr);
  // The plain text: advance width by line height, the outline where the layout put it.
  EXPECT_FLOAT_EQ(plain->DocWidth(), static_cast<float>(plain->LayoutWidth()));
  EXPECT_NEAR(plain->DocHeight(), plain->OutlineFont()->LineHeight(12), 1e-4);
  const TInk ink = InkOf(plain->TextOutline());
  // The first letter's ink starts right of the origin, so the ink box lies strictly inside the
  // advance box in both directions.
  EXPECT_GT(ink.Left, 0);
  EXPECT_LT(ink.Width(), plain->DocWidth());
  EXPECT_LT(ink.Height(), plain->DocHeight());
  // The curved text at angle 0: the same letters, moved to the origin, the box their ink.
  EXPECT_NEAR(curved->DocWidth(), ink.Width(), 1e-4);
  EXPECT_NEAR(curved->DocHeight(), ink.Height(), 1e-4);
  const TInk moved = InkOf(curved->TextOutline());
  // Exact comparisons: the curved outline is shifted so that its ink starts at 0,0.
  EXPECT_EQ(moved.Left, 0);
  EXPECT_EQ(moved.Top, 0);
}

// A pasted letter as one curved line: the outline holds no more glyphs than the fixed
// range has room for, however long the text, and the page still shows its first letters.
TEST_F(PolygonTextTest, CurvedLetterKeepsOnlyTheGlyphsTheRangeCanPlace) {
  struct Case {
    int64_t Characters;
    float Angle;
    uint8_t Method;
  };
  // Two lengths bent character by character at 20 degrees, and the longest one left straight and
  // bent point by point, so the glyph limit is met with and without bending.
  const Case cases[] = {{100'000, 20, 1}, {1'000'000, 20, 1}, {1'000'000, 0, 0}};
  const std::u16string unit = u"Herzliche Grüße zum Geburtstag! ";
  // A 12 mm line of these letters is at least 2 mm per character: 32768 mm hold fewer
  // than 16384 of them.
  constexpr size_t kRoom = 16384;
  for (const Case& c : cases) {
    std::u16string text;
    while (static_cast<int64_t>(text.size()) < c.Characters) text += unit;
    text.resize(static_cast<size_t>(c.Characters));
    // The shape starts with a short text; method and angle are set before the long text arrives.
    auto* s = Add<TdtpCurvedText>(u"x");
    s->SetTransformMethod(c.Method);
    s->SetCurveAngle(c.Angle);
    s->SetText(text);
    const std::string row = std::to_string(c.Characters) + " characters";
    // More than 1000 glyphs still placed: the limit cuts the line, it does not drop it.
    ASSERT_GT(s->Placements().size(), 1000u) << row;
    EXPECT_LT(s->Placements().size(), kRoom) << row;
    // About 200 points per glyph at most, subdivided at 1 mm: the outline's memory
    // follows the glyphs placed, not the characters.
    EXPECT_LT(s->TextOutline().PointCount(), 200 * kRoom) << row;
    // The first 40 mm of the line at 300 DPI: its letters are drawn.
    const float dpm = 300 / 25.4f;
    const TFloatRect area{0, 0, 40, s->DocHeight()};
    TBitmap32 page(static_cast<int>(40 * dpm), static_cast<int>(s->DocHeight() * dpm) + 1);
    TDeviceContext context;
    context.ScreenDpm = context.RenderDpm = dpm;
    PaintInto(*s, page, area, context);
    int64_t ink = 0;
    for (int y = 0; y < page.Height(); ++y)
      for (int x = 0; x < page.Width(); ++x) ink += (page.Pixel(x, y) >> 24) > 128;
    // At least a twentieth of the area must be inked, so the first letters really were painted.
    EXPECT_GT(ink, int64_t{page.Width()} * page.Height() / 20) << row;
    // The returned owner is a discarded temporary, so the shape is destroyed at once and the huge
    // shapes do not pile up in the document across cases.
    doc.ExtractShape(s);
  }
}

TEST_F(PolygonTextTest, EmptyAndBlankTextsTable) {
  struct Case {
    const char* name;
    std::u16string text;
    int kind; // 0 plain, 1 curved, 2 wavy
    bool zeroBox;
  };
  // Only the plain text keeps a box for missing ink: its height stays a line height; curved and
  // wavy texts shrink to 0 by 0 because their box is their ink.
  const Case cases[] = {
      {"plain, empty", u"", 0, false}, {"plain, blanks", u"   ", 0, false},
      {"curved, empty", u"", 1, true}, {"curved, blanks", u"   ", 1, true},
      {"wavy, empty", u"", 2, true},   {"wavy, blanks", u"   ", 2, true},
  };
  for (const Case& c : cases) {
    // Each branch is cast to the base pointer so that the nested conditional has one common type.
    TdtpPolygonText* s = c.kind == 0   ? Add<TdtpPolygonText>(c.text)
                         : c.kind == 1 ? static_cast<TdtpPolygonText*>(Add<TdtpCurvedText>(c.text))
                                       : Add<TdtpWavyText>(c.text);
    // The curve and the wave are switched on after creation, so the empty and blank texts also go
    // through the bending and waving paths.
    if (c.kind == 1) static_cast<TdtpCurvedText*>(s)->SetCurveAngle(20);
    if (c.kind == 2) static_cast<TdtpWavyText*>(s)->WaveX().SetAmplitude(2);
    if (c.kind == 2) static_cast<TdtpWavyText*>(s)->WaveX().SetWaveLength(20);
    ASSERT_NE(s->OutlineFont(), nullptr) << c.name;
    EXPECT_EQ(s->TextOutline().PointCount(), 0u) << c.name;
    if (c.zeroBox) {
      EXPECT_EQ(s->DocWidth(), 0) << c.name;
      EXPECT_EQ(s->DocHeight(), 0) << c.name;
    } else {
      // Blanks have advances but no ink, so the plain box is wider than 0 exactly when there is
      // any character, even a space.
      EXPECT_EQ(s->DocWidth() > 0, !c.text.empty()) << c.name;
      EXPECT_NEAR(s->DocHeight(), s->OutlineFont()->LineHeight(12), 1e-4) << c.name;
    }
  }
}

TEST_F(PolygonTextTest, WithoutADocumentThereIsNoOutline) {
  // A shape outside any document has no font manager to take its font from.
  TdtpCurvedText s;
  s.SetText(u"ab");
  EXPECT_EQ(s.OutlineFont(), nullptr);
  EXPECT_EQ(s.TextOutline().PointCount(), 0u);
  float w = 1, h = 1;
  // Width and height start at 1 so that the test sees MeasureText write zeros.
  s.MeasureText(1, 2, w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

// ---------------------------------------------------------------------------------------
// arcs

TEST_F(PolygonTextTest, ArchAndBowlWithBothMethods) {
  struct Case {
    float angle;
    uint8_t method;
  };
  // Arch and bowl, each bent point by point (0) and character by character (1).
  for (const Case c : {Case{20, 0}, Case{20, 1}, Case{-20, 0}, Case{-20, 1}}) {
    const std::string name = std::to_string(c.angle) + " method " + std::to_string(c.method);
    auto* s = Add<TdtpCurvedText>(u"HHHHH");
    s->SetTransformMethod(c.method);
    // The straight ink and a copy of the straight outline are taken before bending, to compare
    // heights and glyph shapes afterwards.
    const TInk straight = InkOf(s->TextOutline());
    const TPolygon32 before = s->TextOutline();
    s->SetCurveAngle(c.angle);
    ASSERT_EQ(s->Placements().size(), 5u);
    // The ends of an arch go down, those of a bowl up; the box grows in height.
    const TInk first = InkOfChar(*s, 0), middle = InkOfChar(*s, 2), last = InkOfChar(*s, 4);
    const double mid = (middle.Top + middle.Bottom) / 2;
    // Since y grows downward, an arch's end letters sit more than 1 mm lower (larger centre y)
    // than the middle one; a bowl's do not.
    EXPECT_EQ((first.Top + first.Bottom) / 2 > mid + 1, c.angle > 0) << name;
    EXPECT_EQ((last.Top + last.Bottom) / 2 > mid + 1, c.angle > 0) << name;
    EXPECT_GT(s->DocHeight(), straight.Height() + 1) << name;
    // The middle H: rigid placement keeps its stems parallel; bending point by point makes
    // the outer edge of the arc (the top of an arch, the bottom of a bowl) the wider one.
    auto spanNear = [&](double y) {
      double lo = 1e9, hi = -1e9;
      const TdtpGlyphPlacement& pl = s->Placements()[2];
      for (int k = pl.FirstContour; k < pl.FirstContour + pl.ContourCount; ++k)
        for (const TFixedPoint& q : s->TextOutline().Points()[static_cast<size_t>(k)])
          if (std::fabs(q.Y / 65536.0 - y) < 0.3) {
            lo = std::min(lo, q.X / 65536.0);
            hi = std::max(hi, q.X / 65536.0);
          }
      return hi - lo;
    };
    const double top = spanNear(middle.Top), bottom = spanNear(middle.Bottom);
    if (c.method == 1) {
      // Character by character, each glyph moves rigidly, so the top and bottom of the H stay the
      // same width within 0.05 mm.
      EXPECT_NEAR(top, bottom, 0.05) << name;
      for (const TdtpGlyphPlacement& pl : s->Placements()) {
        const auto& a = s->TextOutline().Points()[static_cast<size_t>(pl.FirstContour)];
        const auto& b = before.Points()[static_cast<size_t>(pl.FirstContour)];
        // Rigid placement keeps distances: every third point's distance from the contour's first
        // point matches its distance before bending within 0.001 mm, which also needs the same
        // point count because method 1 does not subdivide.
        for (size_t k = 1; k < a.size(); k += 3)
          EXPECT_NEAR(std::hypot(a[k].X - a[0].X, a[k].Y - a[0].Y) / 65536.0,
                      std::hypot(b[k].X - b[0].X, b[k].Y - b[0].Y) / 65536.0, 1e-3)
              << name;
      }
    } else {
      // Point by point, the outer edge gets at least 2% wider than the inner one: the top for an
      // arch, the bottom for a bowl.
      EXPECT_EQ(top > bottom * 1.02, c.angle > 0) << name;
      EXPECT_EQ(bottom > top * 1.02, c.angle < 0) << name;
    }
  }
}

TEST_F(PolygonTextTest, HalfTurnBendsTheLineIntoACircle) {
  auto* s = Add<TdtpCurvedText>(u"OOOOOOOOOOOO");
  s->SetTransformMethod(0);
  const double straightWidth = s->LayoutWidth();
  ASSERT_GT(straightWidth, 0);
  s->SetCurveAngle(180);
  // Bent into a full circle, the box is close to square, within 5% of its width.
  EXPECT_NEAR(s->DocWidth(), s->DocHeight(), 0.05 * s->DocWidth());
  // The bottom edge of the line becomes a circle of circumference the advance width; the
  // box is its diameter plus twice the letters' height.
  const double diameter = straightWidth / kPi;
  // The bounds allow 5 to 12 mm of letter height on each side of the circle at a 12 mm font.
  EXPECT_GT(s->DocWidth(), diameter + 2 * 5);
  EXPECT_LT(s->DocWidth(), diameter + 2 * 12);
}

TEST_F(PolygonTextTest, CurveAngleRecordsOneUndoEntryAndKeepsTheAlignmentAnchor) {
  struct Case {
    uint8_t alignment;
    double (*anchor)(const TdtpShape&);
  };
  // Captureless lambdas convert to the plain function pointer the case stores; alignment 0 keeps
  // the left edge, 1 the right edge, 2 the centre.
  const Case cases[] = {
      {0, [](const TdtpShape& s) { return double(s.DocLeft()); }},
      {1, [](const TdtpShape& s) { return double(s.DocLeft() + s.DocWidth()); }},
      {2, [](const TdtpShape& s) { return s.DocLeft() + s.DocWidth() / 2.0; }},
  };
  for (const Case& c : cases) {
    auto* s = Add<TdtpCurvedText>(u"Heading");
    s->SetAlignment(c.alignment);
    s->SetPosition(50, 40);
    const double before = c.anchor(*s);
    const float width = s->DocWidth(), height = s->DocHeight();
    // The undo list is cleared so the count below measures SetCurveAngle alone.
    doc.ClearUndo();
    s->SetCurveAngle(25);
    ASSERT_EQ(doc.UndoCount(), 1) << int(c.alignment);
    EXPECT_EQ(doc.UndoItems(0)->Name, "CurveAngle");
    // The entry stores the angle before the change, 0.
    EXPECT_EQ(doc.UndoItems(0)->Value, "0");
    EXPECT_NE(s->DocWidth(), width);
    EXPECT_NE(s->DocHeight(), height);
    EXPECT_NEAR(c.anchor(*s), before, 1e-3) << int(c.alignment);
    // The top stays where it was; only the horizontal anchor depends on alignment.
    EXPECT_FLOAT_EQ(s->DocTop(), 40);
  }
}

TEST_F(PolygonTextTest, PropertiesByName) {
  auto* s = Add<TdtpCurvedText>(u"ab");
  // Property names match regardless of case, as the lowercase and uppercase forms below show.
  EXPECT_TRUE(s->SetPropertyByName("transformmethod", "0"));
  EXPECT_EQ(s->TransformMethod(), 0);
  // Method 0 switches subdivision on; method 1 switches it off again.
  EXPECT_TRUE(s->Subdivide());
  EXPECT_TRUE(s->SetPropertyByName("CURVEANGLE", "-12.5"));
  EXPECT_FLOAT_EQ(s->CurveAngle(), -12.5f);
  // An unreadable number still counts as a known property but leaves the angle unchanged.
  EXPECT_TRUE(s->SetPropertyByName("CurveAngle", "abc"));
  EXPECT_FLOAT_EQ(s->CurveAngle(), -12.5f);
  EXPECT_TRUE(s->SetPropertyByName("TransformMethod", "1"));
  EXPECT_FALSE(s->Subdivide());
  EXPECT_TRUE(s->SetPropertyByName("Text", "xyz"));
  EXPECT_EQ(s->Text(), u"xyz");
  TdtpPolygonText plain;
  // The plain polygon text has no curve angle, so the name is refused.
  EXPECT_FALSE(plain.SetPropertyByName("CurveAngle", "1"));
}

TEST_F(PolygonTextTest, CaretPositionsFollowTheLayoutBeforeBending) {
  auto* s = Add<TdtpCurvedText>(u"abc");
  s->SetAlignment(2);
  s->SetCurveAngle(30);
  s->BuildCharPositions();
  const auto& pos = s->CharPositions();
  // One position before each of the three characters and one after the last.
  ASSERT_EQ(pos.size(), 4u);
  const float x0 = s->Spans(0)->X;
  for (size_t i = 0; i < 3; ++i)
    EXPECT_FLOAT_EQ(pos[i].X, x0 + static_cast<float>(s->Placements()[i].Start / 65536.0)) << i;
  // After the last character: the right end of its ink, not its advance.
  EXPECT_FLOAT_EQ(pos[3].X, x0 + static_cast<float>(s->Placements()[2].End / 65536.0));
}

TEST_F(PolygonTextTest, MovingToAnotherDocumentTakesThatDocumentsFont) {
  auto* s = Add<TdtpCurvedText>(u"ab");
  // The extracted shape is owned by taken while it moves between documents.
  std::unique_ptr<TdtpShape> taken = doc.ExtractShape(s);
  ASSERT_TRUE(taken);
  {
    TdtpDocument other;
    other.AddShape(std::move(taken));
    ASSERT_NE(s->OutlineFont(), nullptr);
    EXPECT_EQ(s->OutlineFont()->Manager, &other.FontManager());
    taken = other.ExtractShape(s);
  }
  // The other document and its fonts are gone; the shape must not reach them.
  s->SetCurveAngle(10);
  doc.AddShape(std::move(taken));
  EXPECT_EQ(s->OutlineFont()->Manager, &doc.FontManager());
}

// ---------------------------------------------------------------------------------------
// waves

TEST_F(PolygonTextTest, WavyTextWithoutWavesIsThePlainOutlineNormalised) {
  auto* wavy = Add<TdtpWavyText>(u"Wave");
  auto* curved = Add<TdtpCurvedText>(u"Wave");
  curved->SetTransformMethod(0);
  // With no active wave, the wavy outline equals the curved text's at angle 0, point for point.
  EXPECT_EQ(wavy->TextOutline().Points(), curved->TextOutline().Points());
  EXPECT_FLOAT_EQ(wavy->DocWidth(), curved->DocWidth());
  // A wavelength without amplitude leaves the wave inactive, so the outline stays identical.
  wavy->WaveY().SetWaveLength(20); // amplitude still 0: inactive
  EXPECT_EQ(wavy->TextOutline().Points(), curved->TextOutline().Points());
}

TEST_F(PolygonTextTest, WaveAlongXGrowsTheBoxByAtMostTwiceTheAmplitude) {
  auto* s = Add<TdtpWavyText>(u"Waves riding along");
  const float height = s->DocHeight(), width = s->DocWidth();
  s->WaveX().SetAmplitude(2);
  s->WaveX().SetWaveLength(20);
  EXPECT_GT(s->DocHeight(), height + 1);
  // An amplitude of 2 mm can add at most 2 × 2 = 4 mm, with 0.001 mm of slack.
  EXPECT_LE(s->DocHeight(), height + 4 + 1e-3);
  // The wave along x moves letters up and down only; the width stays the same.
  EXPECT_NEAR(s->DocWidth(), width, 1e-3);
}

// ---------------------------------------------------------------------------------------
// the projective text

TEST_F(PolygonTextTest, NewProjectiveTextFillsItsBox) {
  auto* s = Add<TdtpProjectiveText>(u"Tilt", "Liberation Sans", 0);
  // A new projective text fills a 40 by 30 mm box, and its font height is the box height.
  EXPECT_FLOAT_EQ(s->DocWidth(), 40);
  EXPECT_FLOAT_EQ(s->DocHeight(), 30);
  EXPECT_FLOAT_EQ(s->GetFontHeight(), 30);
  // Corners are indexed top-left 0, top-right 1, bottom-left 2, bottom-right 3, as the edge table
  // below confirms.
  EXPECT_EQ(s->Corners()[3], (TFloatPoint{40, 30}));
  EXPECT_FALSE(s->AutoSize());
  const TInk ink = InkOf(s->TextOutline());
  EXPECT_GE(ink.Left, 0);
  EXPECT_GE(ink.Top, 0);
  EXPECT_LE(ink.Right, 40 + 1e-3);
  EXPECT_LE(ink.Bottom, 30 + 1e-3);
  // The ink stays inside the box yet is stretched to over 30 mm wide.
  EXPECT_GT(ink.Width(), 30);
}

TEST_F(PolygonTextTest, ProjectiveHandlesAreTheCorners) {
  auto* s = Add<TdtpProjectiveText>(u"Tilt", "Liberation Sans", 0);
  s->UpdateHandles();
  const TdtpHandlePainter& hp = *s->HandlePainter();
  // Four corner handles followed by one rotate handle.
  ASSERT_EQ(hp.Handles().size(), 5u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(hp.Handles()[i].Code, hkPoint);
    EXPECT_EQ(hp.Handles()[i].Position, s->Corners()[i]);
  }
  EXPECT_EQ(hp.Handles()[4].Code, hkRotate);
  // The rotate handle sits 1.2 mm right of the right edge at half height: (41.2, 15).
  EXPECT_EQ(hp.Handles()[4].Position, (TFloatPoint{40 + 1.2f, 15}));
  ASSERT_EQ(hp.Lines().size(), 4u);
  // The edges run clockwise 0→1→3→2→0, each joining two corner handles with its side's code.
  const int lines[4][3] = {{0, 1, hkTop}, {1, 3, hkRight}, {3, 2, hkBottom}, {2, 0, hkLeft}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(hp.Lines()[i].StartHandle, lines[i][0]);
    EXPECT_EQ(hp.Lines()[i].EndHandle, lines[i][1]);
    EXPECT_EQ(hp.Lines()[i].Code, lines[i][2]);
  }
}

TEST_F(PolygonTextTest, DraggingACornerRefitsTheBoxInPlace) {
  auto* s = Add<TdtpProjectiveText>(u"Tilt", "Liberation Sans", 0);
  s->SetPosition(10, 20);
  s->UpdateHandles();
  s->SetDragHandle(3);
  // The bottom-right corner moves by (10, 5), from (40, 30) to (50, 35).
  s->DragPreview({10, 5}, hkPoint, false);
  s->ApplyDrag();
  EXPECT_FLOAT_EQ(s->DocLeft(), 10);
  EXPECT_FLOAT_EQ(s->DocTop(), 20);
  EXPECT_FLOAT_EQ(s->DocWidth(), 50);
  EXPECT_FLOAT_EQ(s->DocHeight(), 35);
  EXPECT_EQ(s->Corners()[0], (TFloatPoint{0, 0}));
  EXPECT_EQ(s->Corners()[3], (TFloatPoint{50, 35}));
  // 32.5 is the mean of the left edge's 30 mm and the right edge's new 35 mm.
  EXPECT_FLOAT_EQ(s->GetFontHeight(), 32.5f);
  EXPECT_GT(InkOf(s->TextOutline()).Right, 40);

  // Dragging the top-left corner out moves the box so the quadrilateral stays put.
  s->UpdateHandles();
  s->SetDragHandle(0);
  // Moving corner 0 by (-5, -4) shifts the box origin from (10, 20) to (5, 16); the corners are
  // renumbered from the new origin, so corner 3 becomes (50 + 5, 35 + 4) = (55, 39).
  s->DragPreview({-5, -4}, hkPoint, false);
  s->ApplyDrag();
  EXPECT_FLOAT_EQ(s->DocLeft(), 5);
  EXPECT_FLOAT_EQ(s->DocTop(), 16);
  EXPECT_EQ(s->Corners()[0], (TFloatPoint{0, 0}));
  EXPECT_EQ(s->Corners()[3], (TFloatPoint{55, 39}));
}

TEST_F(PolygonTextTest, UndoingACornerDragPutsTheBoxBack) {
  auto* s = Add<TdtpProjectiveText>(u"Tilt", "Liberation Sans", 0);
  s->SetPosition(10, 20);
  // The undo list is cleared so that the single Undo below takes back only the drag.
  doc.ClearUndo();
  s->UpdateHandles();
  s->SetDragHandle(3);
  s->DragPreview({10, 5}, hkPoint, false);
  s->ApplyDrag();
  ASSERT_TRUE(doc.Undo());
  // The box comes back by scaling the corners; the dragged corner itself is not restored,
  // and the stored font height coming back does not scale the box once more.
  EXPECT_FLOAT_EQ(s->DocLeft(), 10);
  EXPECT_FLOAT_EQ(s->DocTop(), 20);
  EXPECT_FLOAT_EQ(s->DocWidth(), 40);
  EXPECT_FLOAT_EQ(s->DocHeight(), 30);
  // Scaling a 50 mm wide box back to 40 mm puts corner 1 at 40 × 40 / 50 = 32 mm.
  EXPECT_EQ(s->Corners()[1], (TFloatPoint{40 * 40 / 50.0f, 0}));
  EXPECT_NEAR(s->Corners()[3].Y, 30, 1e-4);
}

TEST_F(PolygonTextTest, ProjectiveFontHeightScalesAboutTheTopLeftCorner) {
  auto* s = Add<TdtpProjectiveText>(u"Tilt", "Liberation Sans", 0);
  s->SetPosition(10, 20);
  // Halving the font from 30 to 15 mm halves the 40 by 30 box to 20 by 15, with the top-left
  // corner fixed at (10, 20).
  s->SetFontHeight(15);
  EXPECT_FLOAT_EQ(s->GetFontHeight(), 15);
  EXPECT_FLOAT_EQ(s->DocLeft(), 10);
  EXPECT_FLOAT_EQ(s->DocTop(), 20);
  EXPECT_FLOAT_EQ(s->DocWidth(), 20);
  EXPECT_FLOAT_EQ(s->DocHeight(), 15);
  EXPECT_EQ(s->Corners()[1], (TFloatPoint{20, 0}));
  EXPECT_EQ(s->Corners()[2], (TFloatPoint{0, 15}));
  EXPECT_LE(InkOf(s->TextOutline()).Right, 20 + 1e-3);
}

// ---------------------------------------------------------------------------------------
// file form

TEST_F(PolygonTextTest, ProjectiveWritesItsCornersFirstAndReadsThemBack) {
  auto* s = Add<TdtpProjectiveText>(u"Tilt", "Liberation Sans", 0);
  s->SetCorner(1, {45, -5});
  xml::TXmlDocument x;
  s->SaveToXml(x.CreateRoot("Shape"));
  // The first four children are the corners and the class name comes fifth, after them.
  const std::vector<xml::TXmlNode> elements = x.Root().Elements();
  ASSERT_GT(elements.size(), 5u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(elements[i].Name(), "Point") << i;
  EXPECT_EQ(elements[4].Name(), "ClassName");

  auto copy = std::make_unique<TdtpProjectiveText>();
  TdtpProjectiveText* c = copy.get();
  // The copy joins the document before loading so that it has a font to lay out with.
  doc.AddShape(std::move(copy));
  c->LoadFromXml(x.Root());
  // Loaded() runs after LoadFromXml; then corners and outline must match point for point.
  c->Loaded();
  EXPECT_EQ(c->Corners(), s->Corners());
  EXPECT_EQ(c->TextOutline().Points(), s->TextOutline().Points());
}

TEST_F(PolygonTextTest, EveryKindSurvivesSaveAndLoad) {
  std::vector<TdtpPolygonText*> shapes;
  shapes.push_back(Add<TdtpPolygonText>(u"Plain", "DejaVu Serif", 8));
  auto* curved = Add<TdtpCurvedText>(u"Curved", "DejaVu Serif", 9);
  curved->SetCurveAngle(-30);
  curved->SetTransformMethod(0);
  curved->SetCharacterSpacing(0.1f);
  shapes.push_back(curved);
  auto* wavy = Add<TdtpWavyText>(u"Wavy", "Liberation Sans", 10);
  wavy->WaveX().SetAmplitude(1.5f);
  wavy->WaveX().SetWaveLength(12);
  wavy->WaveY().SetAmplitude(0.5f);
  wavy->WaveY().SetWaveLength(7);
  wavy->SetFontStyle(4 | 1);
  shapes.push_back(wavy);
  auto* projective = Add<TdtpProjectiveText>(u"Projective", "Liberation Sans", 0);
  projective->SetCorner(2, {-6, 33});
  shapes.push_back(projective);

  for (TdtpPolygonText* s : shapes) {
    xml::TXmlDocument first;
    s->SaveToXml(first.CreateRoot("Shape"));
    // The class is rebuilt from the stored ClassName, and the dynamic_cast checks it is a polygon
    // text.
    std::unique_ptr<TdtpShape> made = CreateShape(first.Root().ReadString("ClassName"));
    auto* copy = dynamic_cast<TdtpPolygonText*>(made.get());
    ASSERT_NE(copy, nullptr) << s->ClassName();
    doc.AddShape(std::move(made));
    copy->LoadFromXml(first.Root());
    copy->Loaded();
    xml::TXmlDocument second;
    copy->SaveToXml(second.CreateRoot("Shape"));
    // Saving the loaded copy must give the same indented XML as the first save, so no setting is
    // lost or altered on the way.
    EXPECT_EQ(second.WriteIndented(), first.WriteIndented()) << s->ClassName();
    EXPECT_EQ(copy->TextOutline().Points(), s->TextOutline().Points()) << s->ClassName();
    // The method and subdivision flag come back as well, since they set how the outline is built.
    EXPECT_EQ(copy->TransformMethod(), s->TransformMethod()) << s->ClassName();
    EXPECT_EQ(copy->Subdivide(), s->Subdivide()) << s->ClassName();
  }
}

} // namespace
} // namespace dtp
