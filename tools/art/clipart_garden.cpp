// Clip-art from the garden: a sunflower, a toadstool, a ladybird, a bee, a bird, a rainbow,
// a tree, an apple and a lily.
#include <cmath>

#include "tools/art/clipart_pictures.h"
#include "tools/art/clipart_shapes.h"

namespace clipart {

// Builds the flower from the bottom up: the stem from {205,390} to {200,250}, one leaf, two petal
// rings, then the seed head. The petal loop and the seed loop both centre on {200,165}.
void Sonnenblume(TArt& a) {
  a.Pen(0x3A6A2A, 8);
  a.Line({{200, 250}, {205, 390}});
  LeafAt(a, {160, 330}, 40, -60);
  a.Pen(0xB07A10, 2);
  // Two rings of solid petals, the inner one lighter.
  for (int ring = 0; ring < 2; ++ring) {
    a.Fill(ring ? 0xFFD830 : 0xF4B018);
    // Sixteen petals 22.5 degrees apart fill the full circle. The second ring adds 11.25 degrees,
    // half a step, so its petals fall in the gaps of the first, and its scale is 110 instead of
    // 125. Each petal is built around the origin and moved to {200,165} only by the last argument
    // of Transform.
    for (int i = 0; i < 16; ++i)
      a.Shape(Transform(Place(Petal(0.32, i * 22.5 + ring * 11.25), {0, 0}, 125 - ring * 15),
                        {0, 0}, 0, 1, {200, 165}));
  }
  a.Pen(0x3A2008, 2);
  a.Glow({200, 165}, 58, 58, {190, 155}, 0x4A2A0A, 0x8A5A20, 8);
  a.NoPen();
  a.Fill(0x2A1806);
  // Seeds spiral outwards by the 137.5 degree golden angle, and the distance grows by 1.6 per
  // seed. Seed 0 sits 6 from the centre and seed 29 at 6 + 1.6 × 29 = 52.4, still inside the disc
  // of radius 58 drawn just before.
  for (int i = 0; i < 30; ++i) {
    const double r = 6 + 1.6 * i;
    a.Ellipse(Polar({200, 165}, r, i * 137.5), 3, 3);
  }
}

void Fliegenpilz(TArt& a) {
  a.Pen(0xA09070, 3);
  // The stem is given as one half about x = 0, from the foot at (0,370) up to (0,200) under the
  // cap. It is passed through Symmetric, then Place with {200,0} and factor 1 moves it onto x =
  // 200.
  a.Bands(Place(Symmetric(TPathBuilder({0, 370})
                              .CurveTo({-40, 372}, {-60, 360}, {-55, 340})
                              .CurveTo({-45, 290}, {-40, 240}, {-45, 200})
                              .LineTo({0, 200})),
                {200, 0}, 1),
          0xFFFFFF, 0xE4DCCC, 0, 8);
  a.Fill(0xF4F0E4);
  a.Shape(Place(EllipsePath({0, 0}, 75, 14), {200, 240}, 1));
  a.Pen(0x8A0A10, 3);
  // The cap is a half ellipse over y = 215 with radii 170 by 165, sampled in 30 steps from 270 to
  // 450 degrees. The points {370,215} and {30,215} are the centre x plus and minus 170, so this
  // chord closes the dome along its base.
  a.Bands(Join({ArcPath({200, 215}, 170, 165, 270, 450, 30), {{370, 215}, {30, 215}}}), 0xF04030,
          0xB01018, 90, 12);
  a.NoPen();
  a.Fill(0xFFFFFF);
  const TPt spots[] = {{120, 140}, {200, 90},  {280, 140}, {160, 190},
                       {250, 190}, {330, 190}, {70, 195}};
  // i % 3 cycles the spot sizes through 18 by 13, 15 by 11 and 12 by 9.
  for (int i = 0; i < 7; ++i) a.Ellipse(spots[i], 18 - i % 3 * 3, 13 - i % 3 * 2);
  a.Pen(0x3A7A2A, 4);
  // Nine grass blades run from x = 110 to 286 in steps of 22. Odd blades lean 8 to the right and
  // even ones 6 to the left, and the tip height cycles through 350, 358 and 366.
  for (int i = 0; i < 9; ++i) {
    const double x = 110 + i * 22.0;
    a.Line({{x, 385}, {x + (i % 2 ? 8 : -6), 350.0 + (i % 3) * 8}});
  }
}

void Marienkaefer(TArt& a) {
  a.Pen(0x1A1A1A, 5);
  // Three legs per side, mirrored by side = -1 or 1. They start at x 140 or 260 at y 180, 240 and
  // 300, and end at x 50 or 350 at y 150, 225 and 300.
  for (int side : {-1, 1})
    for (int i = 0; i < 3; ++i)
      a.Line({{200.0 + side * 60, 180.0 + i * 60}, {200.0 + side * 150, 150.0 + i * 75}});
  a.Line(TPathBuilder({180, 90}).CurveTo({170, 60}, {150, 40}, {130, 40}).Done());
  a.Line(TPathBuilder({220, 90}).CurveTo({230, 60}, {250, 40}, {270, 40}).Done());
  a.NoPen();
  a.Fill(0x1A1A1A);
  a.Ellipse({200, 115}, 60, 45);
  a.Pen(0x5A0808, 3);
  // The shell spans y 105 to 375 (240 ± 135), and the black line from 110 to 375 parts it into two
  // wing cases.
  a.Glow({200, 240}, 130, 135, {160, 190}, 0xC01010, 0xFF6A50, 10);
  a.Pen(0x1A1A1A, 4);
  a.Line({{200, 110}, {200, 375}});
  a.NoPen();
  a.Fill(0x1A1A1A);
  // The six spots come in pairs mirrored about x = 200.
  for (const TPt p :
       {TPt{140, 180}, TPt{260, 180}, TPt{120, 260}, TPt{280, 260}, TPt{160, 320}, TPt{240, 320}})
    a.Ellipse(p, 22, 22);
  a.Fill(0xFFFFFF);
  a.Ellipse({175, 100}, 10, 8);
  a.Ellipse({225, 100}, 10, 8);
}

void Biene(TArt& a) {
  a.Pen(0x7A8AA8, 2);
  // Two wings mirrored about x = 200, placed at x 140 and 260 and tilted by plus or minus 35
  // degrees about their own centres.
  for (int side : {-1, 1})
    a.Bands(Transform(Place(Leaf(), {200 + side * 60.0, 120}, 45, 80), {200 + side * 60.0, 120},
                      side * 35.0),
            0xFFFFFF, 0xC8E0F8, 90, 5);
  a.Pen(0x2A1A08, 3);
  a.Bands(EllipsePath({200, 240}, 140, 95), 0xFFE060, 0xF0A810, 90, 10);
  a.NoPen();
  a.Fill(0x2A1A08);
  for (int i = 0; i < 3; ++i) {
    const double x = 150 + i * 55.0;
    // Each stripe's half height h is the body ellipse's half height at that x: 95·sqrt(1 − ((x −
    // 200)/140)²). This gives about 88.7 at x = 150 and 85.8 at x = 260, and the rectangle is then
    // inset by 3 at top and bottom. std::max keeps the root's argument from going negative if x
    // lay beyond the body's ends at 60 and 340.
    const double h = 95 * std::sqrt(std::max(0.0, 1 - std::pow((x - 200) / 140, 2)));
    a.Shape({{x - 14, 240 - h + 3},
             {x + 14, 240 - h + 3},
             {x + 14, 240 + h - 3},
             {x - 14, 240 + h - 3}});
  }
  // The stinger starts at x 335, just inside the body's right end at 340, and points out to 380.
  a.Shape({{335, 240}, {380, 232}, {338, 252}});
  a.Fill(0x2A1A08);
  // The head at x = 80 with radius 48 reaches to 128, overlapping the body's left end at 60.
  a.Ellipse({80, 230}, 48, 48);
  a.Fill(0xFFFFFF);
  a.Ellipse({66, 218}, 12, 13);
  a.Fill(0x2A1A08);
  a.Ellipse({63, 220}, 6, 7);
  a.Pen(0x2A1A08, 4);
  a.Line(TPathBuilder({70, 185}).CurveTo({60, 150}, {40, 140}, {30, 145}).Done());
}

void Vogel(TArt& a) {
  a.Pen(0x6A4A1A, 5);
  a.Line({{40, 330}, {370, 300}});
  a.Pen(0x1A4A8A, 3);
  // The outline runs over the back to the tail, then returns to its start point {100,220}.
  const TPath body = TPathBuilder({100, 220})
                         .CurveTo({120, 140}, {200, 110}, {250, 140})
                         .CurveTo({280, 150}, {290, 180}, {320, 190})
                         .LineTo({290, 200})
                         .CurveTo({290, 260}, {240, 300}, {180, 300})
                         .CurveTo({130, 300}, {100, 280}, {40, 270})
                         .CurveTo({70, 250}, {90, 240}, {100, 220})
                         .Done();
  a.Bands(body, 0x7AC0FF, 0x2A6AC8, 90, 10);
  a.NoPen();
  a.Fill(0xFFE8D0);
  // The belly patch begins with the body's own curve from {290,200} to {180,300}, using the same
  // control points, so its lower edge lies on the body outline. The second curve brings it back
  // inside to {270,200}.
  a.Shape(TPathBuilder({290, 200})
              .CurveTo({290, 260}, {240, 300}, {180, 300})
              .CurveTo({230, 270}, {260, 230}, {270, 200})
              .Done());
  a.Pen(0x1A4A8A, 2);
  a.Bands(TPathBuilder({140, 200})
              .CurveTo({170, 170}, {220, 180}, {240, 230})
              .CurveTo({200, 250}, {150, 250}, {90, 245})
              .Done(),
          0x4A90E0, 0x1A4AA0, 90, 6);
  a.NoPen();
  a.Fill(0x1A1A2A);
  a.Ellipse({255, 160}, 8, 8);
  a.Fill(0xF0A020);
  // The beak triangle sits at the tip that the body outline reaches at {320,190} and {290,200}.
  a.Shape({{318, 180}, {345, 190}, {316, 198}});
  a.Pen(0xE08A20, 3);
  // Both legs hang from about y 300, the lowest point of the body outline.
  a.Line({{170, 300}, {165, 320}});
  a.Line({{210, 298}, {208, 318}});
}

void Regenbogen(TArt& a) {
  const uint32_t colours[] = {0xE83A3A, 0xF08A2A, 0xF8D03A, 0x5AB84A, 0x3A8AE0, 0x7A4AC0};
  a.NoPen();
  // Six bands, each 22 wide, have outer radii of 180, 158 and so on down to 70, so together they
  // cover radii 48 to 180 about {200,300}. The inner arc runs back from 450 to 270, so joining it
  // to the outer arc gives one closed band rather than a crossing loop.
  for (int i = 0; i < 6; ++i) {
    const double r = 180 - i * 22.0;
    a.Fill(colours[i]);
    a.Shape(Join({ArcPath({200, 300}, r, r, 270, 450, 36),
                  ArcPath({200, 300}, r - 22, r - 22, 450, 270, 36)}));
  }
  // Two clouds at x = 60 and 340 sit over the rainbow's feet. Fill and pen are set again on each
  // pass because the rectangle at the end turns the pen off.
  for (int side : {-1, 1}) {
    a.Fill(0xFFFFFF);
    a.Pen(0xB8C8DC, 2);
    const double x = 200 + side * 140.0;
    a.Ellipse({x - 30, 315}, 35, 28);
    a.Ellipse({x + 30, 315}, 35, 28);
    a.Ellipse({x, 295}, 42, 38);
    a.NoPen();
    // With the pen off, the rectangle spanning x ± 60 and y 318 to 342 gives the cloud a flat
    // bottom without an outline.
    a.Shape({{x - 60, 318}, {x + 60, 318}, {x + 60, 342}, {x - 60, 342}});
  }
}

void Baum(TArt& a) {
  a.Pen(0x4A2A10, 3);
  // The trunk is a trapezoid widening from 40 at y 240 to 70 at y 380.
  a.Bands({{180, 240}, {220, 240}, {235, 380}, {165, 380}}, 0x9A6A3A, 0x5A3A1A, 0, 6);
  a.Pen(0x2A5A1A, 3);
  const TPt blobs[] = {{200, 110}, {130, 170}, {270, 170}, {160, 230}, {240, 230}, {200, 170}};
  // Six foliage blobs, the last one in the middle. Each glow's highlight point sits 20 up and to
  // the left of its centre.
  for (const TPt p : blobs) a.Glow(p, 75, 65, {p.x - 20, p.y - 20}, 0x3A7A2A, 0x8ACB5A, 8);
  a.NoPen();
  const TPt apples[] = {{150, 150}, {230, 120}, {260, 210}, {180, 230}, {120, 200}};
  // The apples get the same treatment at a smaller scale: radius 12, with the highlight 3 up and
  // to the left.
  for (const TPt p : apples) a.Glow(p, 12, 12, {p.x - 3, p.y - 3}, 0xC01020, 0xFF6A5A, 4);
  a.Fill(0x7AB84A);
  a.Ellipse({200, 385}, 120, 10);
}

void Apfel(TArt& a) {
  a.Pen(0x5A3A1A, 7);
  a.Line(TPathBuilder({200, 120}).CurveTo({200, 90}, {210, 70}, {225, 55}).Done());
  LeafAt(a, {255, 80}, 40, 70);
  // Half of the apple about x = 0, from the bottom at (0,370) round the side to the stalk dimple
  // at (0,125). After Symmetric it is placed at x = 200.
  const TPath apple = Symmetric(TPathBuilder({0, 370})
                                    .CurveTo({-40, 390}, {-90, 380}, {-130, 320})
                                    .CurveTo({-170, 250}, {-160, 140}, {-100, 115})
                                    .CurveTo({-60, 100}, {-30, 110}, {0, 125}));
  a.Pen(0x7A0A10, 3);
  a.Bands(Place(apple, {200, 0}, 1), 0xFF5A4A, 0xB01020, 20, 12);
  a.NoPen();
  a.Fill(0xFFB0A8);
  // The highlight is an ellipse 16 by 40 at {125,200}, tilted 20 degrees about its own centre.
  a.Shape(Transform(EllipsePath({125, 200}, 16, 40, 20), {125, 200}, 20));
}

void Lilie(TArt& a) {
  a.Pen(0x3A6A2A, 6);
  a.Line(TPathBuilder({200, 390}).CurveTo({195, 320}, {205, 270}, {200, 230}).Done());
  LeafAt(a, {170, 330}, 50, -30);
  a.Pen(0xA8A0B8, 2);
  // Six petals 60 degrees apart, offset by 30, each scaled to 150 about the flower centre
  // {200,170}.
  for (int i = 0; i < 6; ++i)
    a.Bands(Transform(Place(Petal(0.38, i * 60.0 + 30), {0, 0}, 150), {0, 0}, 0, 1, {200, 170}),
            0xFFFFFF, 0xE8E4F2, 90, 8);
  a.Pen(0xD8C070, 2);
  // The stamens point at 0, 60, 120 degrees and so on, between the petals at 30, 90 and so on.
  // Each is 55 long with an anther at its tip, and the fill is set inside the loop.
  for (int i = 0; i < 6; ++i) {
    const TPt tip = Polar({200, 170}, 55, i * 60.0);
    a.Line({{200, 170}, tip});
    a.Fill(0xC87A20);
    a.Ellipse(tip, 6, 9);
  }
}

} // namespace clipart
