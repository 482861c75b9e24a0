// Clip-art for babies: a bottle, a romper, a pram, a rattle, footprints, a teddy, a duck.
#include <cmath>

#include "tools/art/clipart_pictures.h"
#include "tools/art/clipart_shapes.h"

namespace clipart {

void Flasche(TArt& a) {
  a.Pen(0xB08A50, 2);
  // The outline is given only for x ≤ 0 around a centre at x = 0, from the bottom at y = 60 up to
  // the tip at y = −40, and handed to Symmetric before Place moves it to {200, 60}.
  a.Bands(Place(Symmetric(TPathBuilder({0, 60}).LineTo({-28, 60}).CurveTo({-32, 20}, {-22, -30},
                                                                          {0, -40})),
                {200, 60}, 1),
          0xFFEAC8, 0xE0B880, 0, 6);
  a.Pen(0x3A8AC8, 2);
  // The ring spans y 115 … 150, and the bottle body starts at 150, so the two meet edge to edge.
  a.Bands(RoundRectPath(140, 115, 260, 150, 8), 0x9AD8FF, 0x3A8AD0, 90, 4);
  a.Pen(0x8AA0B8, 3);
  a.Bands(RoundRectPath(130, 150, 270, 380, 30), 0xFFFFFF, 0xDDE8F2, 0, 10);
  a.NoPen();
  a.Fill(0xFFFCF2);
  // The milk sits 6 pixels inside the body's sides and bottom, with a slightly smaller corner
  // radius, and starts at y = 230.
  a.Shape(RoundRectPath(136, 230, 264, 374, 26));
  a.Pen(0x5A7A9A, 3);
  // Four marks, at y = 190, 235, 280 and 325, along the left side.
  for (int i = 0; i < 4; ++i) a.Line({{135, 190.0 + i * 45}, {165, 190.0 + i * 45}});
  a.NoPen();
  a.Fill(0xFFFFFF);
  // A narrow upright strip near the right side, drawn last over the milk.
  a.Shape(RoundRectPath(225, 170, 245, 340, 10));
}

void Strampler(TArt& a) {
  // The outline starts at the crotch on the centre line and runs left past the leg and sleeve,
  // ending at the neck at x = 0, before it goes to Symmetric.
  const TPath suit = Symmetric(TPathBuilder({0, 330})
                                   .LineTo({-15, 330})
                                   .LineTo({-25, 375})
                                   .LineTo({-95, 375})
                                   .CurveTo({-100, 300}, {-95, 240}, {-80, 180})
                                   .LineTo({-120, 210})
                                   .LineTo({-165, 140})
                                   .CurveTo({-120, 90}, {-90, 60}, {-45, 50})
                                   .CurveTo({-35, 80}, {-15, 90}, {0, 90}));
  a.Pen(0x3A7AA8, 3);
  a.Bands(Place(suit, {200, 0}, 1), 0xB8E0FF, 0x6AAEE8, 90, 12);
  a.NoPen();
  a.Fill(0xFFFFFF);
  // Three buttons on the centre line, at y = 130, 170 and 210.
  for (int i = 0; i < 3; ++i) a.Ellipse({200, 130.0 + i * 40}, 7, 7);
  GlossyStar(a, {140, 240}, 26);
}

void Kinderwagen(TArt& a) {
  a.Pen(0x6A3A5A, 3);
  // The outline runs from the centre point {200, 210} into the arc, so the hood is closed through
  // that point.
  const TPath hood = Join({{{200, 210}}, ArcPath({200, 210}, 130, 130, 270, 360, 20)});
  a.Bands(hood, 0xF8B0D0, 0xD8709A, 0, 10);
  // The body starts with the chord from x = 70 to 330, which is 200 ± 130, then the arc of radius
  // 130 across and 95 down.
  a.Bands(Join({{{70, 210}, {330, 210}}, ArcPath({200, 210}, 130, 95, 90, 270, 24)}), 0xFFD0E4,
          0xE890B4, 90, 10);
  a.Pen(0x4A4A5A, 5);
  // The handle starts at the body's right end, {330, 210}.
  a.Line({{330, 210}, {370, 150}, {385, 150}});
  for (double x : {120.0, 280.0}) {
    a.Pen(0x3A3A4A, 6);
    a.Fill(0xF4F4F8);
    a.Ellipse({x, 345}, 38, 38);
    a.Pen(0x8A8A9A, 2);
    for (int i = 0; i < 6; ++i)
      a.Line({Polar({x, 345}, 32, i * 60.0), Polar({x, 345}, 32, i * 60.0 + 180)});
  }
}

void Rassel(TArt& a) {
  a.Pen(0xB07A20, 2);
  a.Bands(RoundRectPath(188, 200, 212, 350, 12), 0xFFE6A0, 0xE0A840, 0, 5);
  a.Pen(0x3A9A8A, 10);
  a.NoFill();
  // With NoFill only the 10-pixel pen shows, which draws a ring.
  a.Ellipse({200, 355}, 30, 30);
  a.Pen(0x8A2A5A, 3);
  // The head is a 95-pixel disc whose highlight point, {170, 100}, sits up and to the left of its
  // centre.
  a.Glow({200, 130}, 95, 95, {170, 100}, 0xC84A8A, 0xFFB8DA, 10);
  a.NoPen();
  const uint32_t dots[] = {0xFFF0A0, 0x9AE0D0, 0xFFFFFF};
  for (int i = 0; i < 9; ++i) {
    a.Fill(dots[i % 3]);
    // Even i gives radius 70, odd i gives 55, at 40° steps, so nine dots fill the whole circle.
    const TPt p = Polar({200, 130}, i % 2 ? 55 : 70, i * 40.0);
    a.Ellipse(p, 10, 10);
  }
}

void Fuesse(TArt& a) {
  // The sole is drawn in unit coordinates, about ±0.5 wide and ±1 high, and later placed with 85
  // and 110.
  const TPath sole = Symmetric(TPathBuilder({0, 1})
                                   .CurveTo({-0.45, 1}, {-0.5, 0.4}, {-0.4, 0})
                                   .CurveTo({-0.3, -0.45}, {-0.55, -0.9}, {0, -0.95}));
  for (int side : {-1, 1}) {
    // Left foot lower, right foot higher, both turned a little outwards.
    const TPt c{200 + side * 80.0, 250 - side * 25.0};
    a.Pen(0xC06A80, 2);
    // The sole is tilted by side · 10°, the same angle used for the toe centre below.
    a.Bands(Transform(Place(sole, c, 85, 110), c, side * 10.0), 0xFFC8D4, 0xF08AA4, 90, 8);
    a.Fill(0xF08AA4);
    // The big toe on the inner side, the little one outside.
    for (int t = 0; t < 5; ++t) {
      const double r = 17 - t * 2.4;
      // This works out to side · (22t − 38): toe 0 at −38° and toe 4 at 50° for the right foot,
      // mirrored for the left.
      const double ang = side * (-48.0 + t * 22) + side * 10;
      // Toes lie on a circle of radius 72 around a point 50 from the sole's centre; the big toe
      // sits 4 further out. Radii shrink from 17 to 7.4.
      a.Ellipse(Polar(Polar(c, 50, side * 10.0), 72 + (t == 0 ? 4 : 0), ang), r, r * 1.2);
    }
  }
}

void Teddy(TArt& a) {
  const uint32_t light = 0xE0A868, dark = 0xA0642A;
  a.Pen(0x6A3A14, 3);
  for (int side : {-1, 1}) {
    // Ears, arms and legs come before the body and head, so those overlap them.
    a.Glow({200 + side * 85.0, 75}, 38, 38, {200 + side * 80.0, 70}, dark, light, 5);
    a.Glow({200 + side * 110.0, 240}, 36, 50, {200 + side * 105.0, 230}, dark, light, 5);
    a.Glow({200 + side * 70.0, 350}, 50, 40, {200 + side * 65.0, 340}, dark, light, 5);
  }
  a.Glow({200, 265}, 100, 110, {190, 240}, dark, light, 10);
  a.Glow({200, 140}, 95, 85, {185, 120}, dark, light, 10);
  a.NoPen();
  a.Fill(0xF4D8B0);
  a.Ellipse({200, 170}, 42, 32);
  a.Ellipse({200, 275}, 55, 60);
  for (int side : {-1, 1}) {
    // The inner ear uses the light fill set before the loop.
    a.Ellipse({200 + side * 85.0, 75}, 18, 18);
    a.Fill(0x2A1A0A);
    a.Ellipse({200 + side * 35.0, 125}, 10, 12);
    // The fill goes back to the light colour, so the next side's inner ear is not dark.
    a.Fill(0xF4D8B0);
  }
  a.Fill(0x2A1A0A);
  a.Ellipse({200, 158}, 16, 11);
  a.Pen(0x2A1A0A, 3);
  // An arc from 120° to 240° under the nose.
  a.Line(ArcPath({200, 170}, 18, 14, 120, 240, 10));
  // The bow sits at the chin, between head and body.
  Schleife(a, {200, 215}, 0.3);
}

void Ente(TArt& a) {
  a.Pen(0xB08A10, 3);
  const TPath body = TPathBuilder({60, 250})
                         .CurveTo({60, 330}, {130, 360}, {220, 360})
                         .CurveTo({310, 360}, {350, 300}, {340, 230})
                         .CurveTo({320, 250}, {280, 250}, {250, 240})
                         .CurveTo({180, 220}, {110, 230}, {60, 180})
                         .Done();
  a.Bands(body, 0xFFF07A, 0xF0C020, 90, 10);
  a.Glow({265, 160}, 75, 70, {245, 140}, 0xF0C020, 0xFFF8A0, 10);
  a.Pen(0xC05A10, 2);
  // The beak is a four-point shape pointing right, past the head.
  a.Bands({{320, 160}, {385, 170}, {380, 185}, {325, 195}}, 0xFFA040, 0xE0601A, 90, 4);
  a.NoPen();
  a.Fill(0x1A1A2A);
  a.Ellipse({280, 140}, 10, 12);
  a.Fill(0xFFFFFF);
  // A small highlight just up and to the right of the eye's centre.
  a.Ellipse({283, 136}, 3, 4);
  a.Pen(0xB08A10, 2);
  // The wing is drawn last so it lies over the body; its path ends at its start point.
  a.Bands(TPathBuilder({130, 260})
              .CurveTo({170, 240}, {230, 250}, {250, 270})
              .CurveTo({220, 300}, {160, 300}, {130, 260})
              .Done(),
          0xFFE060, 0xE8B010, 90, 5);
}

} // namespace clipart
