// Clip-art for love and for babies: a rose, hearts with an arrow, a lock, a letter, lips, a
// dove; a dummy, a bottle, a romper, a pram, a rattle, footprints, a teddy and a duck.
#include <cmath>

#include "tools/art/clipart_pictures.h"
#include "tools/art/clipart_shapes.h"

namespace clipart {

// A five-pointed star whose inner radius is 0.45 of the outer, for example 24.75 for r = 55, with
// bands at 60 degrees.
void GlossyStar(TArt& a, TPt c, double r) {
  a.Pen(0xA0700A, 2);
  a.Bands(StarPath(c, 5, r, r * 0.45), 0xFFF0A0, 0xE8A018, 60, 8);
}

// The leaf is scaled to s·0.45 wide and s long (18 by 40 for s = 40) and turned by angle about c.
// Its band direction, angle + 90, turns with it so the shading keeps the same place on the leaf at
// any tilt. Sonnenblume, Apfel, Lilie, Rose and Taube all draw their leaves through this.
void LeafAt(TArt& a, TPt c, double s, double angle) {
  a.Pen(0x2E6A2E, 2);
  a.Bands(Transform(Place(Leaf(), c, s * 0.45, s), c, angle), 0x8ACB6A, 0x3A8A3A, angle + 90, 6);
}

void Rose(TArt& a) {
  a.Pen(0x3A6A2A, 7);
  a.Line(TPathBuilder({200, 385}).CurveTo({190, 320}, {215, 270}, {200, 200}).Done());
  LeafAt(a, {155, 310}, 48, -55);
  LeafAt(a, {245, 280}, 44, 60);
  const TPt c{200, 140};
  a.Pen(0x8A1028, 2);
  // Outer petals, then ever smaller cupped ones towards the bud's centre.
  for (int i = 0; i < 5; ++i)
    a.Bands(Transform(Place(Petal(0.75, i * 72.0 + 20), {0, 0}, 105), {0, 0}, 0, 1, c), 0xF06078,
            0xA8142E, 90, 8);
  a.Bands(EllipsePath({200, 135}, 70, 58), 0xE84860, 0xB01838, 90, 10);
  // Three cupped petals, each smaller (r = 52, 37, 22), 4 higher and turned 30 degrees further
  // back: they span 250–470, 220–440 and 190–410. The inner arc, 0.6r by 0.4r and 8 lower, runs
  // the opposite way so Join closes each cup into one shape.
  for (int i = 0; i < 3; ++i) {
    const double r = 52 - i * 15;
    a.Bands(Join({ArcPath({200, 132 - i * 4.0}, r, r * 0.8, 250 - i * 30, 470 - i * 30, 16),
                  ArcPath({200, 140 - i * 4.0}, r * 0.6, r * 0.4, 470 - i * 30, 250 - i * 30, 12)}),
            0xF47890, 0xC02040, 90, 6);
  }
}

void HerzPfeil(TArt& a) {
  a.Pen(0x6A4A2A, 6);
  // The shaft is drawn whole before the heart. The second stroke from {255,159} to the same end
  // {360,90} is drawn again after the heart, so that stretch lies over it.
  a.Line({{40, 330}, {360, 90}});
  GlossyHeart(a, {200, 200}, 120, 0xFF8098, 0xD01838);
  a.Pen(0x6A4A2A, 6);
  a.Line({{255, 159}, {360, 90}});
  a.Pen(0x4A2A1A, 2);
  a.Fill(0xB0B0C0);
  // The arrowhead triangle has its point at {372,82}, just past the shaft's end.
  a.Shape({{372, 82}, {330, 92}, {348, 112}});
  a.Fill(0xE8E0C8);
  // The three feather pairs step 14 right and 10.5 up, a slope of 0.75 that matches the shaft's
  // 240 over 320, so they follow the shaft from near its tail at {40,330}.
  for (int i = 0; i < 3; ++i) {
    const double x = 50 + i * 14, y = 322 - i * 10.5;
    a.Shape({{x, y}, {x - 26, y - 2}, {x - 16, y - 16}, {x + 10, y - 12}});
    a.Shape({{x, y}, {x + 2, y + 26}, {x + 16, y + 14}, {x + 12, y - 10}});
  }
}

void HerzSchloss(TArt& a) {
  a.Pen(0x8A8A98, 16);
  // The shackle is a 16-wide half ellipse, 70 by 80, over {200,150}.
  a.Line(ArcPath({200, 150}, 70, 80, 270, 450, 20));
  a.Pen(0x7A5A10, 3);
  a.Bands(Place(Heart(), {200, 250}, 130), 0xFFE08A, 0xC89020, 60, 12);
  a.NoPen();
  a.Fill(0x4A3410);
  // The keyhole is a circle of radius 18 plus a trapezoid below it that widens from 20 to 32.
  a.Ellipse({200, 235}, 18, 18);
  a.Shape({{190, 240}, {210, 240}, {216, 290}, {184, 290}});
}

void Liebesbrief(TArt& a) {
  // The envelope is 300 by 200. The lower triangle meets at {200,220}, and the flap's tip comes
  // down to {200,245}, where the heart seal at {200,240} sits.
  const TPath body = {{50, 130}, {350, 130}, {350, 330}, {50, 330}};
  a.Pen(0x9A8A70, 3);
  a.Bands(body, 0xFFF8EC, 0xEADBC0, 90, 8);
  a.Fill(0xF4EAD6);
  a.Shape({{50, 330}, {200, 220}, {350, 330}});
  a.Fill(0xFBF3E4);
  a.Shape({{50, 130}, {200, 245}, {350, 130}});
  GlossyHeart(a, {200, 240}, 42, 0xFF6A80, 0xC0102C);
}

void Kussmund(TArt& a) {
  // Each lip is built as its left half about x = 0. The upper lip runs from the mouth line at
  // (0,210) out to the corner (-170,200), over the bow at (-40,120) and down to the dip at
  // (0,142). The lower lip runs from (0,300) to the same corner and back along y of about 222, and
  // both are then placed at x = 200.
  const TPath upper = Symmetric(TPathBuilder({0, 210})
                                    .CurveTo({-60, 212}, {-120, 200}, {-170, 200})
                                    .CurveTo({-120, 150}, {-70, 110}, {-40, 120})
                                    .CurveTo({-20, 125}, {-8, 140}, {0, 142}));
  const TPath lower = Symmetric(TPathBuilder({0, 300})
                                    .CurveTo({-80, 300}, {-140, 250}, {-170, 200})
                                    .CurveTo({-120, 222}, {-60, 226}, {0, 222}));
  a.Pen(0x8A0A24, 3);
  a.Bands(Place(upper, {200, 0}, 1), 0xF04060, 0xB0102E, 90, 10);
  a.Bands(Place(lower, {200, 0}, 1), 0xE0203E, 0xA00A26, 90, 10);
  a.NoPen();
  a.Fill(0xFF9AAE);
  // A small highlight on the lower lip, left of centre.
  a.Ellipse({160, 255}, 30, 9);
}

void Taube(TArt& a) {
  const TPath body = TPathBuilder({70, 230})
                         .CurveTo({110, 180}, {170, 190}, {220, 180})
                         .CurveTo({240, 150}, {270, 120}, {300, 130})
                         .CurveTo({320, 135}, {330, 150}, {355, 160})
                         .LineTo({330, 168})
                         .CurveTo({320, 220}, {280, 280}, {200, 285})
                         .CurveTo({150, 288}, {100, 270}, {30, 300})
                         .CurveTo({50, 270}, {60, 250}, {70, 230})
                         .Done();
  a.Pen(0x6A7A90, 3);
  a.Bands(body, 0xFFFFFF, 0xD8E0EC, 90, 8);
  const TPath wing = TPathBuilder({170, 210})
                         .CurveTo({150, 130}, {120, 80}, {60, 50})
                         .CurveTo({130, 60}, {210, 100}, {250, 190})
                         .Done();
  a.Bands(wing, 0xFFFFFF, 0xC8D4E4, 120, 8);
  a.Pen(0x6A7A90, 2);
  // The three feather lines start at {115,95}, {140,115} and {165,135}, and all end at {190,195},
  // near the wing's base at {170,210}.
  for (int i = 0; i < 3; ++i)
    a.Line(TPathBuilder({115.0 + i * 25, 95.0 + i * 20})
               .CurveTo({150.0 + i * 20, 130.0 + i * 15}, {170.0 + i * 15, 160.0}, {190.0, 195})
               .Done());
  a.NoPen();
  a.Fill(0x2A2A3A);
  a.Ellipse({305, 148}, 5, 5);
  // An olive twig in the beak.
  a.Pen(0x4A6A2A, 3);
  // The twig starts near the body's tip at {355,160}. The three leaves alternate between +50 and
  // −50 degrees.
  a.Line(TPathBuilder({352, 162}).CurveTo({370, 190}, {372, 220}, {360, 250}).Done());
  for (int i = 0; i < 3; ++i) LeafAt(a, {366.0 - i * 3, 190.0 + i * 25}, 16, i % 2 ? 50 : -50);
}

void Herzkranz(TArt& a) {
  // Twelve hearts 30 degrees apart on a circle of radius 140. Each is turned by its own angle, so
  // each keeps the same orientation relative to the ring, and the fill alternates between two
  // reds.
  for (int i = 0; i < 12; ++i) {
    const TPt p = Polar({200, 200}, 140, i * 30.0);
    const TPath h = Transform(Place(Heart(), p, 28), p, i * 30.0);
    a.Pen(0x9A1030, 2);
    a.Fill(i % 2 ? 0xF05A7A : 0xD8284E);
    a.Shape(h);
  }
  GlossyHeart(a, {200, 205}, 60, 0xFFA0B4, 0xE0305A);
}

void Schnuller(TArt& a) {
  a.Pen(0x3A7AB0, 12);
  a.NoFill();
  // The ring is an unfilled ellipse stroked with a 12-wide pen.
  a.Ellipse({200, 300}, 55, 55);
  a.Pen(0x2A6AA0, 3);
  // The shield is a half ellipse, 130 by 50, over {200,210}. It is closed by a chord from x 330 to
  // 70, that is 200 ± 130, at y 215.
  a.Bands(Join({ArcPath({200, 210}, 130, 50, 270, 450, 20), {{330, 215}, {70, 215}}}), 0x9AD0FF,
          0x3A8AD8, 90, 8);
  a.Fill(0x3A8AD8);
  a.Shape(RoundRectPath(165, 190, 235, 250, 12));
  a.Pen(0xC8A060, 2);
  // The teat is one half built about x = 0, from y −10 to 100. Placed at {200,90} it spans y 80 to
  // 190, so its base meets the top of the knob at 190.
  a.Bands(Place(Symmetric(TPathBuilder({0, 100})
                              .LineTo({-25, 100})
                              .CurveTo({-30, 80}, {-40, 40}, {-35, 20})
                              .CurveTo({-30, -5}, {-10, -10}, {0, -10})),
                {200, 90}, 1),
          0xFFF2D8, 0xE8C490, 0, 6);
}

} // namespace clipart
