// The fixed-point reshaping of text outlines, on hand-made polygons: the matrix, the two
// arc bends, the waves, the bilinear stretch and the normalisation.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/kinds/text/outline_shaping.h"
#include "platform/core/numeric.h"

namespace dtp {
namespace {

constexpr TFixed F(double mm) {
  return static_cast<TFixed>(mm * 65536);
}
double Mm(TFixed v) {
  return v / 65536.0;
}
double Dist(TFixedPoint a, TFixedPoint b) {
  return std::hypot(Mm(a.X - b.X), Mm(a.Y - b.Y));
}

// ---------------------------------------------------------------------------------------
// TFixedTransform

TEST(FixedTransform, OperationsTable) {
  struct Case {
    const char* name;
    void (*build)(TFixedTransform&);
    TFixedPoint in, out;
  };
  const Case cases[] = {
      {"identity", [](TFixedTransform&) {}, {F(3), F(-4)}, {F(3), F(-4)}},
      {"translate",
       [](TFixedTransform& m) { m.Translate(F(1.5), F(-2)); },
       {F(3), F(4)},
       {F(4.5), F(2)}},
      // Positive angles turn counter-clockwise on the screen: right goes up.
      {"rotate a quarter",
       [](TFixedTransform& m) { m.Rotate(0, 0, kPi / 2); },
       {F(1), 0},
       {0, F(-1)}},
      {"rotate about a centre",
       [](TFixedTransform& m) { m.Rotate(F(1), F(1), kPi); },
       {F(2), F(1)},
       {0, F(1)}},
      // Each operation acts after the ones before it.
      {"translate then rotate",
       [](TFixedTransform& m) {
         m.Translate(F(10), 0);
         m.Rotate(0, 0, kPi / 2);
       },
       {0, 0},
       {0, F(-10)}},
      {"rotate then translate",
       [](TFixedTransform& m) {
         m.Rotate(0, 0, kPi / 2);
         m.Translate(F(10), 0);
       },
       {0, 0},
       {F(10), 0}},
      {"reset forgets",
       [](TFixedTransform& m) {
         m.Translate(F(7), F(7));
         m.Reset();
       },
       {F(1), F(2)},
       {F(1), F(2)}},
  };
  for (const Case& c : cases) {
    TFixedTransform m;
    c.build(m);
    EXPECT_EQ(m.Transform(c.in), c.out) << c.name;
  }
}

TEST(FixedTransform, ProductsRoundTowardMinusInfinity) {
  TFixedTransform m;
  m.Matrix[0][0] = kFixedOne / 2;
  m.Matrix[1][1] = kFixedOne / 2;
  // Half of -1/65536 is -1/131072, which floors to -1/65536 rather than truncating to 0.
  EXPECT_EQ(m.Transform({-1, 1}), (TFixedPoint{-1, 0}));
  EXPECT_EQ(m.Transform({-3, 3}), (TFixedPoint{-2, 1}));
}

TEST(FixedTransform, RotationEntriesAreRoundedSineAndCosine) {
  TFixedTransform m;
  m.Rotate(0, 0, 0.5);
  EXPECT_EQ(m.Matrix[0][0], Round(std::cos(0.5) * 65536));
  EXPECT_EQ(m.Matrix[0][1], Round(std::sin(0.5) * 65536));
  EXPECT_EQ(m.Matrix[1][0], -Round(std::sin(0.5) * 65536));
  EXPECT_EQ(m.Matrix[2][2], kFixedOne);
}

TEST(FixedArithmetic, QuotientTruncatesTowardZero) {
  EXPECT_EQ(FixedDiv(-1, 3 * kFixedOne), 0);
  EXPECT_EQ(FixedDiv(F(-1), F(3)), -21845);
  EXPECT_EQ(FixedMul(F(-1), 1), -1);
}

// ---------------------------------------------------------------------------------------
// bends

constexpr double kW = 60, kH = 10;

// The layout box as one contour, its edges split into 1 mm pieces as a subdivided layout
// has them; corners at indices 0 (top-left), kW (top-right), kW + kH (bottom-right) and
// 2 kW + kH (bottom-left).
TPolygon32 Box() {
  TPolygon32 p;
  for (int x = 0; x < kW; ++x) p.Add(x, 0);
  for (int y = 0; y < kH; ++y) p.Add(kW, y);
  for (int x = int(kW); x > 0; --x) p.Add(x, kH);
  for (int y = int(kH); y > 0; --y) p.Add(0, y);
  return p;
}
enum {
  kTopLeft = 0,
  kTopRight = int(kW),
  kBottomRight = int(kW + kH),
  kBottomLeft = int(2 * kW + kH)
};

TFixedPoint At(const TPolygon32& p, int i) {
  return p.Points()[0][static_cast<size_t>(i)];
}

TEST(BendOutline, PointwiseArchPutsTheBottomOnTheCircleAndWidensTheTop) {
  TPolygon32 p = Box();
  BendOutlinePointwise(p, F(kW), F(kH), 20);
  const double R = kW * 180 / (2 * 20 * kPi); // 85.94 mm
  const TFixedPoint o{0, 0};
  EXPECT_NEAR(Dist(At(p, kBottomLeft), o), R, 1e-3);
  EXPECT_NEAR(Dist(At(p, kBottomRight), o), R, 1e-3);
  EXPECT_NEAR(Dist(At(p, kTopLeft), o), R + kH, 1e-3);
  // The middle of the line at the top of the circle, the ends 20 degrees to either side.
  EXPECT_NEAR(Mm(At(p, kBottomLeft).X), -R * std::sin(DegToRad(20)), 1e-3);
  EXPECT_NEAR(Mm(At(p, kBottomLeft).Y), -R * std::cos(DegToRad(20)), 1e-3);
  EXPECT_GT(Dist(At(p, kTopLeft), At(p, kTopRight)),
            Dist(At(p, kBottomLeft), At(p, kBottomRight)) + 1);
}

TEST(BendOutline, PointwiseBowlPutsTheTopOnTheCircleAndWidensTheBottom) {
  TPolygon32 p = Box();
  BendOutlinePointwise(p, F(kW), F(kH), -20);
  const double R = kW * 180 / (2 * 20 * kPi);
  EXPECT_NEAR(Dist(At(p, kTopLeft), {0, 0}), R, 1e-3);
  EXPECT_NEAR(Dist(At(p, kBottomRight), {0, 0}), R + kH, 1e-3);
  // The centre lies above: the ends rise above the middle.
  EXPECT_LT(At(p, kTopLeft).Y, At(p, kTopLeft + int(kW / 2)).Y);
  EXPECT_GT(Dist(At(p, kBottomLeft), At(p, kBottomRight)),
            Dist(At(p, kTopLeft), At(p, kTopRight)) + 1);
}

TEST(BendOutline, PointwiseHalfTurnClosesTheCircle) {
  TPolygon32 p = Box();
  BendOutlinePointwise(p, F(kW), F(kH), 180);
  EXPECT_LT(Dist(At(p, kBottomLeft), At(p, kBottomRight)), 1e-3);
  EXPECT_LT(Dist(At(p, kTopLeft), At(p, kTopRight)), 1e-3);
}

TEST(BendOutline, NothingHappensWithoutAnAngleOrALayout) {
  const struct {
    const char* name;
    TFixed w, h;
    float angle;
  } cases[] = {{"angle 0", F(kW), F(kH), 0},
               {"no width", 0, F(kH), 20},
               {"no height", F(kW), 0, 20},
               // A radius beyond the fixed range: the arc would be flatter than a pixel.
               {"a thousandth of a degree", F(kW), F(kH), 0.001f}};
  for (const auto& c : cases) {
    for (int method = 0; method < 2; ++method) {
      TPolygon32 p = Box();
      if (method == 0)
        BendOutlinePointwise(p, c.w, c.h, c.angle);
      else
        BendOutlineRigid(p, {{0, F(kW), 0, 1}}, c.w, c.h, c.angle);
      EXPECT_EQ(p.Points(), Box().Points()) << c.name << ", method " << method;
    }
  }
}

// Three 10 mm squares along the line as three characters whose pens start at their ink.
TPolygon32 Squares(TdtpGlyphPlacementList& placements) {
  TPolygon32 p;
  placements.clear();
  for (int i = 0; i < 3; ++i) {
    if (i) p.NewLine();
    const double x = i * 20.0 + 5;
    p.Add(x, 0);
    p.Add(x + 10, 0);
    p.Add(x + 10, kH);
    p.Add(x, kH);
    placements.push_back({F(x), F(x + 10), i, 1});
  }
  return p;
}

TEST(BendOutline, RigidKeepsEachCharacterAndTurnsItOnTheArc) {
  for (const float angle : {20.0f, -20.0f}) {
    TdtpGlyphPlacementList placements;
    const TPolygon32 before = Squares(placements);
    TPolygon32 p = before;
    BendOutlineRigid(p, placements, F(kW), F(kH), angle);
    for (size_t c = 0; c < 3; ++c)
      for (size_t k = 1; k < 4; ++k)
        EXPECT_NEAR(Dist(p.Points()[c][0], p.Points()[c][k]),
                    Dist(before.Points()[c][0], before.Points()[c][k]), 1e-3)
            << angle << " character " << c;
    // The pivot of the middle character (its black-box middle at 70 % / 30 % of the
    // height) lands on top of (bottom of) the circle, upright.
    const double R = kW * 180 / (2 * angle * kPi);
    const TFixedPoint top = p.Points()[1][0], right = p.Points()[1][1];
    EXPECT_NEAR(Mm(right.Y - top.Y), 0, 1e-3) << angle;
    const double pivot = angle > 0 ? 0.7 : 0.3;
    EXPECT_NEAR(Mm(top.Y) + pivot * kH, -R, 1e-3) << angle;
    // The last character leans clockwise in the arch, counter-clockwise in the bowl.
    const TFixedPoint a = p.Points()[2][0], b = p.Points()[2][1];
    const double lean = std::atan2(Mm(b.Y - a.Y), Mm(b.X - a.X));
    EXPECT_EQ(lean > 0.05, angle > 0) << angle;
    EXPECT_EQ(lean < -0.05, angle < 0) << angle;
  }
}

TEST(BendOutline, RigidIgnoresPlacementsBeyondThePolygon) {
  TdtpGlyphPlacementList placements;
  TPolygon32 p = Squares(placements);
  placements.push_back({F(60), F(70), 3, 5});
  placements.push_back({F(60), F(70), -2, 1});
  BendOutlineRigid(p, placements, F(kW), F(kH), 20);
  EXPECT_EQ(p.ContourCount(), 3u);
}

// ---------------------------------------------------------------------------------------
// waves, stretch, normalisation

TEST(WaveOutline, EachWaveReadsThePointAsItWasBefore) {
  const TWaveParams x{20, 0, 2}, y{20, 0, 1}, off{};
  struct Case {
    const char* name;
    TWaveParams waveX, waveY;
    TFixedPoint out;
  };
  // At (5, 5) both sines are at their crest.
  const Case cases[] = {
      {"WaveX lifts along x", x, off, {F(5), F(3)}},
      {"WaveY shifts along y", off, y, {F(4), F(5)}},
      {"both, WaveY from the old y", x, y, {F(4), F(3)}},
      {"no length", {0, 0, 2}, off, {F(5), F(5)}},
      {"no amplitude", {20, 0, 0}, {20, 0, 0}, {F(5), F(5)}},
      {"a shift of a quarter wave", {20, -5, 2}, off, {F(5), F(5)}},
  };
  for (const Case& c : cases) {
    TPolygon32 p;
    p.Add(5, 5);
    WaveOutline(p, c.waveX, c.waveY);
    EXPECT_EQ(At(p, 0), c.out) << c.name;
  }
}

TEST(ProjectOutline, MapsTheLayoutBoxOntoTheCorners) {
  const std::array<TFixedPoint, 4> corners = {
      TFixedPoint{F(0), F(0)}, {F(40), F(10)}, {F(0), F(30)}, {F(50), F(35)}};
  struct Case {
    TFixedPoint in, out;
  };
  const Case cases[] = {{{0, 0}, {F(0), F(0)}},
                        {{F(100), 0}, {F(40), F(10)}},
                        {{0, F(20)}, {F(0), F(30)}},
                        {{F(100), F(20)}, {F(50), F(35)}},
                        {{F(50), F(10)}, {F(22.5), F(18.75)}}};
  for (const Case& c : cases) {
    TPolygon32 p;
    p.Add(c.in);
    ProjectOutline(p, corners, F(100), F(20));
    EXPECT_NEAR(Mm(At(p, 0).X), Mm(c.out.X), 1e-4) << Mm(c.in.X) << "," << Mm(c.in.Y);
    EXPECT_NEAR(Mm(At(p, 0).Y), Mm(c.out.Y), 1e-4) << Mm(c.in.X) << "," << Mm(c.in.Y);
  }
  // A layout without width or height has nothing to divide by: the points go to the left
  // or top edge instead of dividing by zero.
  TPolygon32 p;
  p.Add(3, 4);
  ProjectOutline(p, corners, 0, 0);
  EXPECT_EQ(At(p, 0), (TFixedPoint{0, 0}));
}

TEST(NormalizeOutline, MovesTheInkToTheOriginAndMeasuresIt) {
  TPolygon32 p;
  p.Add(-3, 7);
  p.NewLine();
  p.Add(5, 2);
  p.Add(1, 9);
  TFixed w = 0, h = 0;
  NormalizeOutline(p, w, h);
  EXPECT_EQ(w, F(8));
  EXPECT_EQ(h, F(7));
  EXPECT_EQ(p.Points()[0][0], (TFixedPoint{0, F(5)}));
  EXPECT_EQ(p.Points()[1][0], (TFixedPoint{F(8), 0}));

  TPolygon32 empty;
  w = h = 1;
  NormalizeOutline(empty, w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

} // namespace
} // namespace dtp
