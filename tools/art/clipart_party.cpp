// Clip-art for parties: balloons, a cake, candles, a gift, a bow, glasses, a crown, a hat.
#include <cmath>

#include "tools/art/clipart_pictures.h"
#include "tools/art/clipart_shapes.h"

namespace clipart {

namespace {

// Pi, used for the spark angles in Sektglaeser.
constexpr double kPi = 3.14159265358979;

// Draws the string, the knot, the body and the shine in that order. The knot sits s below c, at
// the bottom of the body.
void OneBalloon(TArt& a, TPt c, double s, uint32_t light, uint32_t dark, TPt stringEnd) {
  a.Pen(0x707070, 2);
  const TPt knot{c.x, c.y + s};
  // The string starts 0.1s below the knot and ends at stringEnd. Its control points pull it 25
  // left near the top and 25 right near the end, which gives an S curve.
  a.Line(TPathBuilder({knot.x, knot.y + s * 0.1})
             .CurveTo({knot.x - 25, knot.y + 60}, {stringEnd.x + 25, stringEnd.y - 60}, stringEnd)
             .Done());
  a.Pen(Mix(dark, 0, 0.3), 2);
  a.Fill(dark);
  // The knot triangle reaches from 2 inside the body down to 0.12s below the knot, and is 0.2s
  // wide.
  a.Shape({{knot.x, knot.y - 2},
           {knot.x - s * 0.1, knot.y + s * 0.12},
           {knot.x + s * 0.1, knot.y + s * 0.12}});
  a.Bands(Place(Balloon(), c, s), light, dark, 110, 14);
  a.NoPen();
  a.Fill(Mix(light, 0xFFFFFF, 0.65));
  // The shine is an ellipse of 0.12 by 0.25 times s, placed 0.45s left of and 0.4s above c, and
  // tilted 30 degrees about its own centre.
  a.Shape(Transform(Place(EllipsePath({0, 0}, 0.12, 0.25, 24), {c.x - 0.45 * s, c.y - 0.4 * s}, s),
                    {c.x - 0.45 * s, c.y - 0.4 * s}, 30));
}

void CandleFlame(TArt& a, TPt base, double s) {
  a.NoPen();
  // A soft halo of 1.3s by 1.5s centred s above the base. The flame below is 0.55s wide and s
  // tall, at the same point.
  a.Glow({base.x, base.y - s}, s * 1.3, s * 1.5, {base.x, base.y - s}, 0xFFF4D8, 0xFFFDF0, 4);
  a.Pen(0xE07A10, 1);
  a.Bands(Place(Flame(), {base.x, base.y - s}, s * 0.55, s), 0xFFF2A0, 0xF08A10, 270, 6);
}

void Candle(TArt& a, double x, double top, double bottom, double w, uint32_t light, uint32_t dark) {
  a.Pen(Mix(dark, 0, 0.3), 2);
  // The body is a rectangle 2w wide from top to bottom. The wick rises 12 above top, and the
  // flame's base at top − 10 puts it on the wick. The flame size is always 22, whatever w is.
  a.Bands({{x - w, top}, {x + w, top}, {x + w, bottom}, {x - w, bottom}}, light, dark, 0, 6);
  a.Pen(0x3A2A1A, 3);
  a.Line({{x, top}, {x, top - 12}});
  CandleFlame(a, {x, top - 10}, 22);
}

TPath Flute(double top) {
  // Half of the glass bowl about x = 0, from the stem at top + 190 up to the rim at top.
  return Symmetric(TPathBuilder({0, top + 190})
                       .CurveTo({-35, top + 150}, {-42, top + 60}, {-40, top})
                       .LineTo({0, top}));
}

void Glass(TArt& a, TPt at, double angle) {
  const TPath bowl = Flute(0);
  // put places a path at `at` and turns it by angle about that point. Every part of the glass is
  // given in coordinates with the rim at y 0, so the whole glass tilts as one piece.
  const auto put = [&](const TPath& p) { return Transform(Place(p, at, 1), at, angle); };
  a.Pen(0x8A7A5A, 2);
  // The wine fills the bowl from y 40 to 150 at half widths of 36 to 37, inside the bowl's 40 and
  // above the stem join at 190.
  a.Bands(put(Place(
              Symmetric(
                  TPathBuilder({0, 150}).CurveTo({-30, 120}, {-37, 70}, {-36, 40}).LineTo({0, 40})),
              {0, 0}, 1)),
          0xFFF0B0, 0xF0C050, 90, 8);
  // The bowl outline is stroked with no fill after the wine.
  a.NoFill();
  a.Pen(0x6A6A7A, 3);
  a.Shape(put(bowl));
  a.Fill(0xE8EEF4);
  a.Pen(0x6A6A7A, 2);
  // The stem is 8 wide from 188 to 300, with a foot ellipse of 45 by 10 at 302.
  a.Shape(put({{-4, 188}, {4, 188}, {4, 300}, {-4, 300}}));
  a.Shape(put(EllipsePath({0, 302}, 45, 10, 32)));
  a.Fill(0xFFFFFF);
  a.NoPen();
  // Six bubbles at x −12, −2 and 8, rising from 130 to 45 with radius 3 or 4, all within the
  // wine's span.
  for (int i = 0; i < 6; ++i)
    a.Shape(put(EllipsePath({-12.0 + 5 * (i % 3) * 2, 130.0 - i * 17}, 3 + i % 2, 3 + i % 2, 10)));
}

} // namespace

void Luftballon(TArt& a) {
  OneBalloon(a, {200, 160}, 130, 0xFF7A8A, 0xC8102E, {210, 395});
}

void Luftballons(TArt& a) {
  // All three strings end at {200,395}, so they meet in one point.
  OneBalloon(a, {120, 150}, 90, 0x7AB8FF, 0x1A5AC8, {200, 395});
  OneBalloon(a, {290, 140}, 95, 0xFFE07A, 0xE0A010, {200, 395});
  OneBalloon(a, {205, 115}, 100, 0xFF8AA0, 0xD0204A, {200, 395});
}

void Kerze(TArt& a) {
  a.Pen(0x8A6A3A, 2);
  a.Bands(EllipsePath({200, 370}, 110, 22), 0xF0D890, 0xB8904A, 90, 5);
  // The candle stands on a dish ellipse at y 370, and its bottom at 365 lies just above the dish's
  // centre.
  Candle(a, 200, 120, 365, 45, 0xFFF8EC, 0xE8C8A0);
  a.NoPen();
  a.Fill(0xFFF8EC);
  // A wax drip near the candle's upper left, in the body's light colour.
  a.Shape(TPathBuilder({160, 122})
              .CurveTo({165, 160}, {175, 170}, {178, 150})
              .LineTo({178, 122})
              .Done());
}

void Kerzen(TArt& a) {
  // Three candles of different heights (tops at 180, 110 and 200) share the bottom at 380.
  Candle(a, 130, 180, 380, 30, 0xF28AA0, 0xB02048);
  Candle(a, 200, 110, 380, 32, 0xFFF4E0, 0xE0C090);
  Candle(a, 270, 200, 380, 28, 0x9AC8F0, 0x2A6AB0);
}

void Torte(TArt& a) {
  a.Pen(0x7A7A8A, 2);
  a.Fill(0xF4F4FA);
  a.Ellipse({200, 370}, 180, 22);
  // Draws one cake layer with its icing; both layers use the same colours.
  const auto tier = [&](double l, double r, double t, double b, uint32_t light, uint32_t dark) {
    a.Pen(0x8A4A2A, 2);
    a.Bands({{l, t}, {r, t}, {r, b}, {l, b}}, light, dark, 0, 10);
    TPathBuilder icing({l - 4, t - 6});
    icing.LineTo({r + 4, t - 6});
    // One drip per 30 of width, rounded down: 280 wide gives 9 and 180 gives 6. Below a width of
    // 30 the loop does nothing and the icing is only the top strip.
    const int drips = int((r - l) / 30);
    // The icing runs out to r + 4 along the top, then the drips go right to left. Each curve ends
    // at the next division point at t + 10, and between them it dips to t + 30 or t + 40,
    // alternating.
    for (int i = drips; i > 0; --i) {
      const double x1 = l + (r - l) * i / drips, x0 = l + (r - l) * (i - 1) / drips;
      icing.CurveTo({x1, t + 30 + 10 * (i % 2)}, {x0, t + 30 + 10 * (i % 2)}, {x0, t + 10});
    }
    a.Pen(0xD8B0C0, 2);
    a.Bands(icing.Done(), 0xFFFFFF, 0xFFD8E6, 90, 4);
  };
  // The upper tier's bottom at 262 overlaps the lower tier's top at 260.
  tier(60, 340, 260, 360, 0xF8C8A0, 0xC8804A);
  tier(110, 290, 175, 262, 0xF8C8A0, 0xC8804A);
  a.NoPen();
  // Nine sprinkles 30 apart from x 80, alternating between y 330 and 322 and cycling red, blue and
  // green.
  for (int i = 0; i < 9; ++i) {
    a.Fill(i % 3 == 0 ? 0xE8304A : i % 3 == 1 ? 0x3A8AE0 : 0x4AB84A);
    a.Ellipse({80 + i * 30.0, 330.0 - 8 * (i % 2)}, 5, 5);
  }
  // The candle bottoms at 172 sit just above the upper tier's top at 175.
  Candle(a, 160, 105, 172, 8, 0xF28AA0, 0xB02048);
  Candle(a, 200, 95, 172, 8, 0x9AC8F0, 0x2A6AB0);
  Candle(a, 240, 105, 172, 8, 0xFFE07A, 0xE0A010);
}

void Geschenk(TArt& a) {
  a.Pen(0x2A4A8A, 2);
  // The lid, from 65 to 335, overhangs the box by 15 on each side and overlaps it from 170 to 175.
  // The ribbon runs from the lid's top down to the box's bottom.
  a.Bands({{80, 170}, {320, 170}, {320, 370}, {80, 370}}, 0x7AB0F0, 0x2A5AB8, 0, 10);
  a.Bands({{65, 130}, {335, 130}, {335, 175}, {65, 175}}, 0x9AC8FF, 0x3A6AC8, 0, 10);
  a.Pen(0x9A1A2A, 2);
  a.Bands({{185, 130}, {215, 130}, {215, 370}, {185, 370}}, 0xF05A6A, 0xB8182E, 0, 4);
  Schleife(a, {200, 120}, 0.55);
}

void Schleife(TArt& a, TPt c, double s) {
  a.Pen(0x8A1020, 2);
  for (double side : {-1.0, 1.0}) {
    // Both loops start and end at the origin, so after Place they meet at c, where the knot
    // ellipse is drawn. side mirrors every x value.
    const TPath loop = Place(TPathBuilder({0, 0})
                                 .CurveTo({side * 60, -120}, {side * 190, -90}, {side * 160, -10})
                                 .CurveTo({side * 140, 50}, {side * 60, 30}, {0, 0})
                                 .Done(),
                             c, s);
    a.Bands(loop, 0xFF7A8A, 0xC0182E, side > 0 ? 0 : 180, 10);
    // The tail ends in a notch through {130,170}, {95,160} and {80,195} on the right side.
    const TPath tail = Place(
        {{side * 10, 10}, {side * 40, 10}, {side * 130, 170}, {side * 95, 160}, {side * 80, 195}},
        c, s);
    a.Bands(tail, 0xE84058, 0xA01028, 90, 6);
  }
  a.Fill(0xD0203A);
  // The knot scales with s, at 26s by 30s.
  a.Ellipse(c, 26 * s, 30 * s);
}

void SchleifeBild(TArt& a) {
  Schleife(a, {200, 170}, 1.05);
}

void Sektglas(TArt& a) {
  // At {200,50} the rim lies at y 50 and the foot at 352.
  Glass(a, {200, 50}, 0);
}

void Sektglaeser(TArt& a) {
  // The two glasses are tilted by 14 and −14 degrees, a mirrored pair.
  Glass(a, {165, 75}, 14);
  Glass(a, {235, 75}, -14);
  a.Pen(0xE0B030, 3);
  // Five sparks around {200,70}. Their angles are −π/2, which is straight up since y grows
  // downwards, plus −0.7, −0.35, 0, 0.35 and 0.7 radians, and each runs from radius 25 to 50.
  for (int i = 0; i < 5; ++i) {
    const double ang = -kPi / 2 + (i - 2) * 0.35;
    a.Line({{200 + 25 * std::cos(ang), 70 + 25 * std::sin(ang)},
            {200 + 50 * std::cos(ang), 70 + 50 * std::sin(ang)}});
  }
}

void Krone(TArt& a) {
  // Seven points: three tips at {60,130}, {200,100} and {340,130}, with dips to y 220 between
  // them.
  const TPath crown = {{70, 320},  {60, 130},  {130, 220}, {200, 100},
                       {270, 220}, {340, 130}, {330, 320}};
  a.Pen(0x8A6A10, 3);
  a.Bands(crown, 0xFFE88A, 0xD8A020, 90, 12);
  a.Bands({{70, 300}, {330, 300}, {330, 345}, {70, 345}}, 0xF8D060, 0xB88010, 90, 5);
  // The jewels sit just above the three tips.
  for (const TPt p : {TPt{60, 125}, TPt{200, 92}, TPt{340, 125}})
    a.Glow(p, 16, 16, {p.x - 4, p.y - 4}, 0xC8A020, 0xFFF4C0, 5);
  a.Pen(0x5A0A1A, 2);
  a.Fill(0xD02040);
  // The gems sit on the band, which runs from y 300 to 345, at y 322.
  a.Ellipse({200, 322}, 16, 14);
  a.Fill(0x2A7AD0);
  a.Ellipse({130, 322}, 12, 11);
  a.Ellipse({270, 322}, 12, 11);
}

void Partyhut(TArt& a) {
  const TPath cone = {{200, 70}, {315, 350}, {85, 350}};
  a.Pen(0x5A2A8A, 3);
  a.Bands(cone, 0xB08AF0, 0x6A3AC0, 0, 12);
  a.NoPen();
  for (int i = 0; i < 4; ++i) {
    // half is the cone's half width at y: the sides widen by 115 over the 280 from the apex at 70
    // to the base at 350, so y = 140 gives 28.75 and y = 305 about 96.5. Each stripe slopes 20 up
    // to the right and reaches 8 past the sides.
    const double y = 140 + i * 55.0, half = (y - 70) * 115 / 280;
    a.Fill(i % 2 ? 0xFFE07A : 0x7AE0C0);
    a.Shape({{200 - half, y}, {200 + half, y - 20}, {200 + half + 8, y}, {200 - half - 8, y + 20}});
  }
  a.Pen(0xC87A10, 2);
  // A 12-pointed pompom at the apex.
  a.Bands(StarPath({200, 62}, 12, 38, 22), 0xFFE07A, 0xF0901A, 90, 6);
  a.Fill(0xF0F0F8);
  a.Pen(0x8A8AA0, 2);
  a.Ellipse({200, 352}, 118, 14);
}

void Konfetti(TArt& a) {
  const uint32_t colours[] = {0xE8304A, 0x3A8AE0, 0x4AB84A, 0xF0B020, 0xB050D0, 0xF07AA0};
  a.NoPen();
  for (int i = 0; i < 40; ++i) {
    // The positions come from fixed steps, so the picture is the same each time: x = 20 + (137.5i
    // mod 360) and y = 20 + ((91.3i + 3.7i²) mod 360), both within 20 to 380. For i = 5 this gives
    // x = 347.5 and y = 209.
    const double x = 20 + std::fmod(i * 137.5, 360),
                 y = 20 + std::fmod(i * 91.3 + i * i * 3.7, 360);
    a.Fill(colours[i % 6]);
    // Every third piece is a round dot of radius 7. The others are 24 by 10 strips turned by 37i
    // degrees about their own centres.
    if (i % 3 == 0)
      a.Ellipse({x, y}, 7, 7);
    else
      a.Shape(Transform({{x - 12, y - 5}, {x + 12, y - 5}, {x + 12, y + 5}, {x - 12, y + 5}},
                        {x, y}, i * 37.0));
  }
  a.Pen(0xE8304A, 4);
  a.NoFill();
  // Two wavy streamers, each made of two S curves, drawn with no fill.
  a.Line(TPathBuilder({40, 200})
             .CurveTo({80, 160}, {100, 240}, {140, 200})
             .CurveTo({180, 160}, {200, 240}, {240, 200})
             .Done());
  a.Pen(0x3A8AE0, 4);
  a.Line(TPathBuilder({180, 320})
             .CurveTo({220, 280}, {240, 360}, {280, 320})
             .CurveTo({320, 280}, {340, 360}, {380, 320})
             .Done());
}

} // namespace clipart
