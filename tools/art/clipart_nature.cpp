// Clip-art of love and nature: hearts, flowers, leaves, rings, a butterfly, sun and moon.
#include <cmath>

#include "tools/art/clipart_pictures.h"
#include "tools/art/clipart_shapes.h"

namespace clipart {

namespace {

// Pi, used for the degree-to-radian conversions and the angle sweeps below.
constexpr double kPi = 3.14159265358979;

} // namespace

// Draws the heart in three layers. The outline pen is dark mixed with 0 at 0.35, and its width
// grows as s/30 but never drops below 2 (5 for s = 175, 2 for s = 45). Then come the banded heart
// turned by angle, and a highlight.
void GlossyHeart(TArt& a, TPt c, double s, uint32_t light, uint32_t dark, double angle) {
  a.Pen(Mix(dark, 0, 0.35), std::max(2, int(s / 30)));
  // A band direction of 90 + angle keeps the shading turned with the heart.
  a.Bands(Transform(Place(Heart(), c, s), c, angle), light, dark, 90 + angle, 14);
  a.NoPen();
  a.Fill(Mix(light, 0xFFFFFF, 0.6));
  // The highlight is an ellipse 0.22 by 0.12 times s, set up and to the left of c. For c =
  // {200,205} and s = 175 it lands at {112.5,108.75} with radii 38.5 by 21. It turns by −35 +
  // angle about its own centre, not about c.
  a.Shape(Transform(Place(EllipsePath({0, 0}, 0.22, 0.12, 24), {c.x - 0.5 * s, c.y - 0.55 * s}, s),
                    {c.x - 0.5 * s, c.y - 0.55 * s}, -35 + angle));
}

void Herz(TArt& a) {
  GlossyHeart(a, {200, 205}, 175, 0xF0506E, 0xA0102E);
}

void Herzen(TArt& a) {
  // Three hearts of sizes 100, 115 and 55, tilted −18, 14 and 6 degrees.
  GlossyHeart(a, {130, 230}, 100, 0xF58AA0, 0xC8385A, -18);
  GlossyHeart(a, {275, 170}, 115, 0xF0506E, 0xA0102E, 14);
  GlossyHeart(a, {250, 330}, 55, 0xFFB0C0, 0xE0607E, 6);
}

void Blume(TArt& a) {
  const TPt c{200, 200};
  a.Pen(0xB03A6A, 2);
  for (int i = 0; i < 8; ++i)
    a.Bands(Place(Petal(0.42, i * 45.0), c, 175), 0xFFD0E4, 0xE8609A, 90 + i * 45.0 + 180, 8);
  a.Glow(c, 55, 55, {188, 188}, 0xE0901A, 0xFFE27A, 8);
  a.Fill(0xB86A10);
  a.NoPen();
  // Twelve seeds whose radius alternates between 18 and 32. t steps by 2.4 radians, because
  // std::cos and std::sin take radians.
  for (int i = 0; i < 12; ++i) {
    const double r = 18 + 14 * (i % 2), t = i * 2.4;
    a.Ellipse({c.x + r * std::cos(t), c.y + r * std::sin(t)}, 4, 4);
  }
}

void Gaensebluemchen(TArt& a) {
  const TPt c{200, 200};
  a.Pen(0xB0B0B8, 1);
  a.Fill(0xFFFFFF);
  // Two rings of 18 petals. The outer ones are 170 long at 10, 30, 50 degrees and so on; the inner
  // ones are 150 long at 0, 20, 40 and so on, half a step away, so the two rings alternate.
  for (int i = 0; i < 18; ++i) a.Shape(Place(Petal(0.16, i * 20.0 + 10), c, 170));
  a.Fill(0xFAFAFF);
  for (int i = 0; i < 18; ++i) a.Shape(Place(Petal(0.14, i * 20.0), c, 150));
  a.Pen(0xC88A10, 2);
  a.Fill(0xF6C21C);
  a.Ellipse(c, 45, 45);
  // The glow of radius 40 lies inside the yellow disc of radius 45.
  a.Glow(c, 40, 40, {190, 188}, 0xF0B010, 0xFFE68A, 6);
}

void Tulpe(TArt& a) {
  a.Pen(0x2E6A22, 10);
  a.Line(TPathBuilder({200, 390}).CurveTo({205, 330}, {195, 260}, {200, 200}).Done());
  a.Pen(0x2E6A22, 2);
  // Two leaves leaning −25 and 28 degrees, with mirrored band directions of 0 and 180.
  a.Bands(Transform(Place(Leaf(), {160, 310}, 38, 85), {160, 310}, -25), 0x8ACB5A, 0x3E8A2E, 0);
  a.Bands(Transform(Place(Leaf(), {242, 320}, 34, 70), {242, 320}, 28), 0x8ACB5A, 0x3E8A2E, 180);
  a.Pen(0x9A1030, 2);
  // The cup's top is a zigzag through {125,110}, {160,140}, {200,80}, {240,140} and {275,110},
  // which gives three tips.
  const TPath cup = TPathBuilder({200, 230})
                        .CurveTo({150, 230}, {120, 190}, {125, 110})
                        .LineTo({160, 140})
                        .LineTo({200, 80})
                        .LineTo({240, 140})
                        .LineTo({275, 110})
                        .CurveTo({280, 190}, {250, 230}, {200, 230})
                        .Done();
  a.Bands(cup, 0xFF7A8A, 0xC0183E, 90, 12);
  // The front petal rises from {200,228} to the cup's middle tip at {200,80}.
  a.Bands(TPathBuilder({200, 228})
              .CurveTo({175, 200}, {170, 150}, {200, 80})
              .CurveTo({230, 150}, {225, 200}, {200, 228})
              .Done(),
          0xFF9AA8, 0xD02048, 90, 8);
}

void Blatt(TArt& a) {
  const TPt c{200, 190};
  // The leaf, the midrib and every vein go through the same 30 degree turn about c, so they stay
  // lined up. Changing the angle means changing it in all three places.
  const TPath leaf = Transform(Place(Leaf(), c, 120, 175), c, 30);
  a.Pen(0x2A5A1A, 3);
  a.Bands(leaf, 0xA6D86A, 0x2E7A2A, 30, 14);
  a.Pen(0x2A5A1A, 4);
  a.Line(Transform({{200, 385}, {200, 45}}, c, 30));
  a.Pen(0x4E8A36, 2);
  // Five vein pairs at y 300, 245, 190, 135 and 80, reaching out 44, 38, 32, 26 and 20, each 42
  // upwards.
  for (int i = 0; i < 5; ++i) {
    const double y = 300 - i * 55;
    for (double side : {-1.0, 1.0})
      a.Line(Transform({{200, y}, {200 + side * (44 - i * 6.0), y - 42}}, c, 30));
  }
}

void Herbstblatt(TArt& a) {
  const TPt c{200, 190};
  TPath lobes;
  // Fourteen rim points fan out in 18 degree steps (1.4π/14) from −126 to +108 degrees about
  // straight up. Odd i are notches at radius 80. Even i are lobe tips at 170 minus 30·|i − 7|/7, a
  // drop scaled by 1.3 when i is a multiple of 4: i = 6 gives about 165.7, i = 8 about 164.4 and i
  // = 0 gives 131. All points are moved 20 down.
  for (int i = 0; i < 14; ++i) {
    const double ang = -kPi / 2 + (i - 7) * kPi * 1.4 / 14;
    const double r = i % 2 ? 80 : 170 - 30 * std::abs(i - 7) / 7.0 * (i % 4 == 0 ? 1.3 : 1);
    lobes.push_back({c.x + r * std::cos(ang), c.y + r * std::sin(ang) + 20});
  }
  // Two points at y 280, either side of x 200, close the blade where the stem enters.
  lobes.push_back({c.x + 20, c.y + 90});
  lobes.push_back({c.x - 20, c.y + 90});
  a.Pen(0x8A3A0A, 3);
  a.Bands(lobes, 0xFFC23A, 0xD2461A, 120, 14);
  a.Pen(0x7A2E08, 6);
  a.Line({{200, 390}, {200, 120}});
  a.Pen(0x9A4010, 2);
  // Vein angles are in degrees from straight up, positive to the right: sin gives x and minus cos
  // gives y. So −60 ends at about {117.7,182.5}.
  for (double ang : {-60.0, -30.0, 30.0, 60.0})
    a.Line(
        {{200, 230}, {200 + 95 * std::sin(ang * kPi / 180), 230 - 95 * std::cos(ang * kPi / 180)}});
}

void Kleeblatt(TArt& a) {
  const TPt c{200, 185};
  a.Pen(0x2E6A22, 9);
  a.Line(TPathBuilder({200, 200}).CurveTo({210, 270}, {240, 330}, {270, 385}).Done());
  a.Pen(0x2A5A1A, 2);
  for (int i = 0; i < 4; ++i) {
    // Four hearts at 45, 135, 225 and 315 degrees, clockwise from up by the same sin and −cos
    // rule, 72 from c; the first sits at about {250.9,134.1}. Each heart is turned by its own
    // angle.
    const double ang = 45 + i * 90;
    const TPt at{c.x + 72 * std::sin(ang * kPi / 180), c.y - 72 * std::cos(ang * kPi / 180)};
    a.Bands(Transform(Place(Heart(), at, 78), at, ang), 0x9AD66A, 0x2E8A2E, ang + 90, 10);
  }
  a.NoPen();
  a.Fill(0x2E6A22);
  a.Ellipse(c, 10, 10);
}

void Ringe(TArt& a) {
  for (const TPt c : {TPt{150, 210}, TPt{250, 190}}) {
    a.NoFill();
    a.Pen(0x9A6A10, 30);
    a.Ellipse(c, 100, 100);
    a.Pen(0xE8B83A, 22);
    a.Ellipse(c, 100, 100);
    a.Pen(0xFFE9A0, 6);
    a.Ellipse({c.x - 3, c.y - 3}, 101, 101);
  }
  a.Pen(0x6A7A9A, 2);
  // A four-pointed sparkle at {250,85}, near the top of the right ring, which reaches up to y 90.
  a.Bands(StarPath({250, 85}, 4, 32, 12), 0xFFFFFF, 0xA8C8F0, 60, 6);
}

void Schmetterling(TArt& a) {
  const TPt c{200, 200};
  a.Pen(0x3A1A5A, 3);
  for (double side : {-1.0, 1.0}) {
    // Each wing is an ellipse scaled to 90 or 62 and turned about its own centre. side flips both
    // the offset from c and the turn, so the left wings mirror the right.
    const TPath upper =
        Transform(Place(EllipsePath({0, 0}, 1, 0.62), {c.x + side * 85, c.y - 55}, 90),
                  {c.x + side * 85, c.y - 55}, side * -30);
    const TPath lower =
        Transform(Place(EllipsePath({0, 0}, 1, 0.7), {c.x + side * 65, c.y + 70}, 62),
                  {c.x + side * 65, c.y + 70}, side * 40);
    // Band directions of 0 and 180, and of 20 and 160, mirror the shading between the two sides.
    a.Bands(upper, 0x7A4AD8, 0xF08AD0, side > 0 ? 0 : 180, 10);
    a.Bands(lower, 0x5A3AB8, 0xF0A0C8, side > 0 ? 20 : 160, 8);
    a.Fill(0xFFFFFF);
    a.Ellipse({c.x + side * 110, c.y - 65}, 16, 16);
    a.Ellipse({c.x + side * 75, c.y + 85}, 10, 10);
  }
  a.Fill(0x2A1A3A);
  a.Ellipse(c, 14, 85);
  a.Ellipse({c.x, c.y - 95}, 16, 16);
  a.Pen(0x2A1A3A, 3);
  a.Line(TPathBuilder({195, 90}).CurveTo({180, 60}, {160, 45}, {145, 40}).Done());
  a.Line(TPathBuilder({205, 90}).CurveTo({220, 60}, {240, 45}, {255, 40}).Done());
}

void Sonne(TArt& a) {
  const TPt c{200, 200};
  a.Pen(0xD07A10, 2);
  // A 16-pointed star with radii 190 and 110. The glow disc's radius of 120 is larger than the
  // inner radius, so only the rays reach beyond it.
  a.Bands(StarPath(c, 16, 190, 110), 0xFFD23A, 0xF08A1A, 90, 12);
  a.Glow(c, 120, 120, {180, 175}, 0xF5A21A, 0xFFF0A0, 10);
}

void Mond(TArt& a) {
  TPath crescent;
  // The outer edge is 41 points on a circle of radius 150 about {210,200}, from the top (t = −π/2)
  // over the left side to the bottom. It reaches farthest left at x 60.
  for (int i = 0; i <= 40; ++i) {
    const double t = -kPi / 2 - kPi * i / 40;
    crescent.push_back({210 + 150 * std::cos(t), 200 + 150 * std::sin(t)});
  }
  // The inner edge is an ellipse, 108 by 150, about {245,200}, walked backwards so the outline
  // closes. At mid-height it lies at x 137, so the crescent is 77 wide there, and at the top and
  // bottom it ends 35 wide (210 against 245).
  for (int i = 40; i >= 0; --i) {
    const double t = -kPi / 2 - kPi * i / 40;
    crescent.push_back({245 + 108 * std::cos(t), 200 + 150 * std::sin(t)});
  }
  a.Pen(0xA08A2A, 3);
  a.Bands(crescent, 0xFFF4B0, 0xE8C040, 0, 12);
  a.Pen(0xC8A020, 1);
  // Three small stars beside the moon.
  for (const TPt p : {TPt{300, 90}, TPt{340, 190}, TPt{290, 300}})
    a.Bands(StarPath(p, 5, 24, 10), 0xFFFFFF, 0xF8D860, 90, 4);
}

} // namespace clipart
