// Symbols for the great days of life: a cross, an anchor, a chalice, a fish, a house, an
// hourglass, a light bulb and the loop of forever.
#include <cmath>
#include <utility>

#include "tools/art/clipart_pictures.h"
#include "tools/art/clipart_shapes.h"

namespace clipart {

void Kreuz(TArt& a) {
  a.Pen(0x6A4A1A, 3);
  // One 12-corner outline, traced clockwise from the top left: the upright beam spans x 175..225
  // from y 30 to 380, and the crossbar spans y 120..165 from x 90 to 310.
  a.Bands({{175, 30},
           {225, 30},
           {225, 120},
           {310, 120},
           {310, 165},
           {225, 165},
           {225, 380},
           {175, 380},
           {175, 165},
           {90, 165},
           {90, 120},
           {175, 120}},
          0xE8C080, 0xA8783A, 0, 10);
  a.NoPen();
  a.Fill(0xFFF4D8);
  // A 7 px strip down the left of the upright, drawn without an outline.
  a.Shape({{185, 40}, {192, 40}, {192, 370}, {185, 370}});
  for (const auto& [p, ang] : {std::pair<TPt, double>{{150, 365}, -70}, {{250, 365}, 70}})
    LeafAt(a, p, 40, ang);
}

void Anker(TArt& a) {
  a.Pen(0x1A3A6A, 3);
  a.Bands({{188, 90}, {212, 90}, {212, 340}, {188, 340}}, 0x5A8AC8, 0x1A4A8A, 0, 5);
  a.Bands({{120, 120}, {280, 120}, {280, 142}, {120, 142}}, 0x5A8AC8, 0x1A4A8A, 90, 4);
  a.Pen(0x1A4A8A, 24);
  a.NoFill();
  // The lower arc of radius 130 about (200, 230), from 120 to 240 degrees, so its middle lies
  // straight down at (200, 360).
  a.Line(ArcPath({200, 230}, 130, 130, 120, 240, 30));
  a.Pen(0x1A4A8A, 14);
  // NoFill is still in force, so this is a ring 14 px thick at the top of the shank.
  a.Ellipse({200, 60}, 28, 28);
  a.Pen(0x1A3A6A, 2);
  a.Fill(0x1A4A8A);
  for (int side : {-1, 1}) {
    // The arc's two ends: side = 1 gives 240 degrees, which is (87.4, 295), and side = -1 gives
    // 120 degrees, which is (312.6, 295); each end gets a filled triangle.
    const TPt tip = Polar({200, 230}, 130, 180 + side * 60.0);
    a.Shape({{tip.x + side * 28, tip.y + 5},
             {tip.x - side * 8, tip.y - 40},
             {tip.x - side * 14, tip.y + 14}});
  }
}

void Kelch(TArt& a) {
  a.Pen(0x8A6A10, 3);
  const TPath cup = Symmetric(TPathBuilder({0, 380})
                                  .LineTo({-80, 380})
                                  .CurveTo({-80, 350}, {-40, 340}, {-16, 320})
                                  .LineTo({-14, 230})
                                  .CurveTo({-60, 220}, {-110, 180}, {-110, 70})
                                  .LineTo({0, 70}));
  // The cup outline is already in picture y and centred on x = 0, so Place with scale 1 only
  // shifts it to x = 200.
  a.Bands(Place(cup, {200, 0}, 1), 0xFFE890, 0xC8901A, 0, 12);
  a.NoPen();
  a.Fill(0xFFF8D0);
  a.Shape({{110, 80}, {118, 80}, {130, 170}, {122, 172}});
  a.Fill(0xFFFFFF);
  a.Pen(0xC8B8A0, 2);
  // The disc, centred at y 50 with radius 55, reaches down to y 105; because it is drawn after the
  // cup, it covers the rim at y 70.
  a.Ellipse({200, 50}, 55, 55);
  a.Pen(0xC8A040, 3);
  a.Line({{200, 25}, {200, 75}});
  a.Line({{175, 45}, {225, 45}});
}

void Fisch(TArt& a) {
  a.Pen(0x1A4A7A, 12);
  a.NoFill();
  // The two curves cross in the middle and meet at (340, 200), which leaves a crossed tail at the
  // left.
  a.Line(TPathBuilder({60, 140}).CurveTo({140, 260}, {280, 280}, {340, 200}).Done());
  a.Line(TPathBuilder({60, 260}).CurveTo({140, 140}, {280, 120}, {340, 200}).Done());
  a.NoPen();
  a.Fill(0x1A4A7A);
  a.Ellipse({290, 190}, 8, 8);
}

void Haus(TArt& a) {
  a.Pen(0x7A2A10, 3);
  a.Bands({{90, 200}, {310, 200}, {310, 370}, {90, 370}}, 0xFFF0D8, 0xE8C8A0, 0, 8);
  a.Bands({{60, 210}, {200, 70}, {340, 210}}, 0xE05A3A, 0xA02A1A, 90, 10);
  a.Bands({{260, 90}, {290, 90}, {290, 160}, {260, 130}}, 0xB05A3A, 0x7A2A10, 0, 4);
  a.Pen(0x6A3A10, 2);
  // ArcPath from 270 to 450 degrees runs over the top from (170, 290) to (230, 290); joined with
  // the two bottom corners, it closes an arched door.
  a.Bands(Join({ArcPath({200, 290}, 30, 30, 270, 450, 10), {{230, 370}, {170, 370}}}), 0x9A5A2A,
          0x6A3A10, 0, 5);
  for (double x : {130.0, 270.0}) {
    a.Fill(0xBFE0FF);
    // Each window is a 50 x 50 pane, crossed by two lines drawn with the current pen.
    a.Shape({{x - 25, 240}, {x + 25, 240}, {x + 25, 290}, {x - 25, 290}});
    a.Line({{x, 240}, {x, 290}});
    a.Line({{x - 25, 265}, {x + 25, 265}});
  }
  GlossyHeart(a, {200, 160}, 22, 0xFF8AA0, 0xD02048);
  a.Pen(0xB8B8C0, 4);
  a.NoFill();
  a.Line(TPathBuilder({275, 80}).CurveTo({260, 60}, {300, 45}, {285, 20}).Done());
}

void Sanduhr(TArt& a) {
  a.Pen(0x5A3A1A, 3);
  a.Bands(RoundRectPath(100, 30, 300, 60, 10), 0xB07A4A, 0x6A4020, 90, 4);
  a.Bands(RoundRectPath(100, 340, 300, 370, 10), 0xB07A4A, 0x6A4020, 90, 4);
  // The glass is wide at y 60 and y 340 and narrows to a waist of 12 px half-width at y 200.
  const TPath glass = Symmetric(TPathBuilder({0, 340})
                                    .LineTo({-75, 340})
                                    .CurveTo({-75, 260}, {-15, 230}, {-12, 200})
                                    .CurveTo({-15, 170}, {-75, 140}, {-75, 60})
                                    .LineTo({0, 60}));
  a.Pen(0x8AA0B8, 3);
  a.Fill(0xEEF6FC);
  a.Shape(Place(glass, {200, 0}, 1));
  a.NoPen();
  a.Fill(0xE8C070);
  // The sand in the top half runs from the waist at y 200 up to a flat surface at y 120.
  a.Shape(Place(
      Symmetric(
          TPathBuilder({0, 200}).CurveTo({-15, 170}, {-55, 140}, {-60, 120}).LineTo({0, 120})),
      {200, 0}, 1));
  // The pile in the bottom half rises from y 338 to a peak at y 275; the stream from y 200 to 280
  // reaches into it.
  a.Shape(Place(
      Symmetric(
          TPathBuilder({0, 338}).LineTo({-72, 338}).CurveTo({-60, 300}, {-30, 280}, {0, 275})),
      {200, 0}, 1));
  a.Pen(0xE8C070, 3);
  a.Line({{200, 200}, {200, 280}});
  // The posts are drawn last, so they lie over the glass edges.
  a.Pen(0x5A3A1A, 8);
  a.Line({{115, 60}, {115, 340}});
  a.Line({{285, 60}, {285, 340}});
}

void Gluehbirne(TArt& a) {
  a.NoPen();
  // The glow comes first so that the bulb is painted over it.
  a.Glow({200, 150}, 170, 170, {200, 150}, 0xFFFFFF, 0xFFF8C8, 8);
  a.Pen(0xB0901A, 3);
  const TPath bulb = Symmetric(TPathBuilder({0, 270})
                                   .LineTo({-40, 270})
                                   .CurveTo({-40, 230}, {-100, 200}, {-100, 140})
                                   .CurveTo({-100, 80}, {-55, 40}, {0, 40}));
  a.Bands(Place(bulb, {200, 0}, 1), 0xFFFBD8, 0xFFE060, 90, 10);
  a.Pen(0x6A6A7A, 2);
  a.Bands(RoundRectPath(158, 270, 242, 335, 8), 0xD8D8E0, 0x8A8A9A, 0, 6);
  // Three lines across the screw base, 17 px apart, each 5 px higher at the right end than at the
  // left.
  for (int i = 0; i < 3; ++i) a.Line({{158, 285.0 + i * 17}, {242, 280.0 + i * 17}});
  a.Fill(0x4A4A5A);
  a.Shape({{180, 335}, {220, 335}, {210, 355}, {190, 355}});
  a.Pen(0xE08A10, 3);
  a.NoFill();
  a.Line({{180, 270}, {185, 170}, {200, 190}, {215, 170}, {220, 270}});
}

void Unendlich(TArt& a) {
  TPath loop;
  for (int i = 0; i <= 120; ++i) {
    // A lemniscate of Bernoulli with half-width 160: t = 0 gives (360, 200) and t = pi/2 gives the
    // centre (200, 200); i = 120 repeats the first point, which closes the loop.
    const double t = i * 2 * 3.14159265358979 / 120, d = 1 + std::sin(t) * std::sin(t);
    loop.push_back({200 + 160 * std::cos(t) / d, 200 + 160 * std::sin(t) * std::cos(t) / d});
  }
  // The same loop is drawn twice, 18 px dark and then 6 px light on top, so the light line shows a
  // dark rim.
  a.Pen(0xC8901A, 18);
  a.NoFill();
  a.Line(loop);
  a.Pen(0xFFE890, 6);
  a.Line(loop);
  GlossyHeart(a, {200, 200}, 26, 0xFF8AA0, 0xD02048);
}

} // namespace clipart
