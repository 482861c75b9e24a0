// Clip-art for Easter: a hare, a chick, a nest of eggs, a daffodil, three eggs, a carrot and
// a lamb.
#include <cmath>

#include "tools/art/clipart_pictures.h"
#include "tools/art/clipart_shapes.h"

namespace clipart {

namespace {

// A painted egg at c, `s` high, with stripes or dots in the second colour.
void PaintedEgg(TArt& a, TPt c, double s, double angle, uint32_t light, uint32_t dark,
                uint32_t pattern, bool dots) {
  // The pen is the dark colour moved 35% of the way to black, channel by channel.
  a.Pen(Mix(dark, 0, 0.35), 2);
  // The egg is rotated about c by angle, as the pattern below is, so the pattern stays on the egg.
  a.Bands(Transform(Place(Egg(), c, s * 0.95, s), c, angle), light, dark, 90, 10);
  a.NoPen();
  a.Fill(pattern);
  if (dots) {
    for (int i = 0; i < 5; ++i)
      a.Ellipse(
          Transform({{c.x + (i - 2) * s * 0.28, c.y + (i % 2 ? -0.25 : 0.2) * s}}, c, angle)[0],
          s * 0.09, s * 0.09);
  } else {
    TPath zig;
    // Top edge: nine points from -0.62 s to 0.62 s, with the odd ones 0.12 s higher.
    for (int i = 0; i <= 8; ++i)
      zig.push_back({c.x - 0.62 * s + i * 0.155 * s, c.y + (i % 2 ? -0.12 : 0.0) * s});
    // Bottom edge, back the other way, with the even ones 0.12 s lower, so the strip is 0.12 s
    // high at every point.
    for (int i = 8; i >= 0; --i)
      zig.push_back({c.x - 0.62 * s + i * 0.155 * s, c.y + (i % 2 ? 0.0 : 0.12) * s});
    a.Shape(Transform(zig, c, angle));
  }
}

} // namespace

void Osterhase(TArt& a) {
  const uint32_t light = 0xF0E4D4, dark = 0xB8A088;
  a.Pen(0x7A6450, 3);
  for (int side : {-1, 1}) {
    const TPt c{200 + side * 38.0, 90};
    // Each shape is placed at c and turned 12 degrees outward about a point 80 below it; the inner
    // shape uses the same pivot and angle, so it stays inside.
    a.Bands(Transform(Place(Leaf(), c, 32, 85), {c.x, c.y + 80}, side * 12.0), light, dark, 0, 6);
    a.NoPen();
    a.Fill(0xF6B8C4);
    a.Shape(Transform(Place(Leaf(), c, 16, 62), {c.x, c.y + 80}, side * 12.0));
    // The pen is set again because NoPen above cleared it before the next banded shape.
    a.Pen(0x7A6450, 3);
  }
  // The larger glow comes first, and the second overlaps its top.
  a.Glow({200, 300}, 120, 85, {180, 270}, dark, light, 10);
  a.Glow({200, 200}, 80, 70, {185, 180}, dark, light, 10);
  a.NoPen();
  a.Fill(0xFFFFFF);
  a.Ellipse({320, 320}, 30, 28);
  a.Fill(0x2A1A10);
  a.Ellipse({172, 190}, 9, 11);
  a.Ellipse({228, 190}, 9, 11);
  a.Fill(0xE87A90);
  a.Shape({{190, 215}, {210, 215}, {200, 228}});
  a.Pen(0x7A6450, 2);
  // Three strokes per side, fanning outward from x 200 plus or minus 25.
  for (int side : {-1, 1})
    for (int i = 0; i < 3; ++i)
      a.Line({{200 + side * 25.0, 225.0 + i * 5}, {200 + side * 75.0, 212.0 + i * 12}});
  // Drawn last, so it lies over the lower glow.
  PaintedEgg(a, {200, 340}, 50, 0, 0xB8F0FF, 0x3AA0D8, 0xFFF07A, true);
}

void Kueken(TArt& a) {
  a.Pen(0xC09010, 3);
  a.Glow({200, 260}, 115, 105, {175, 230}, 0xF0C020, 0xFFF29A, 10);
  a.Glow({200, 135}, 75, 70, {185, 115}, 0xF0C020, 0xFFF29A, 8);
  // Little wings on both sides of the body.
  for (int side : {-1, 1}) {
    const TPt w{200 + side * 95.0, 255};
    // Each shape is rotated 40 degrees outward about its own centre.
    a.Bands(Transform(Place(Leaf(), w, 26, 58), w, side * 40.0), 0xFFE060, 0xE8B010, 90, 5);
  }
  a.NoPen();
  a.Fill(0x1A1A1A);
  a.Ellipse({175, 125}, 8, 10);
  a.Ellipse({225, 125}, 8, 10);
  a.Fill(0xF08A20);
  a.Shape({{185, 145}, {215, 145}, {200, 170}});
  a.Fill(0xF8A0A8);
  a.Ellipse({155, 150}, 12, 7);
  a.Ellipse({245, 150}, 12, 7);
  a.Pen(0xF08A20, 5);
  for (double x : {170.0, 230.0})
    a.Line({{x, 360}, {x, 385}, {x - 15, 392}, {x, 385}, {x + 15, 392}});
  // The shell it came from.
  a.Pen(0xB8B0A0, 2);
  a.Fill(0xFFFDF6);
  TPath shell = ArcPath({200, 80}, 70, 50, 270, 450, 16);
  // Seven points from x 270 to about 130, 23.3 apart, alternating between y 90 and 70, close the
  // arc with a zigzag edge.
  for (int i = 0; i <= 6; ++i) shell.push_back({270 - i * 23.3, i % 2 ? 70.0 : 90.0});
  a.Shape(Place(shell, {0, -30}, 1));
}

void Osternest(TArt& a) {
  // The eggs come first, so the banded shape drawn next covers their lower parts.
  PaintedEgg(a, {140, 215}, 70, -20, 0xFFC8E8, 0xE060A8, 0xFFFFFF, true);
  PaintedEgg(a, {260, 210}, 72, 18, 0xD0F0A0, 0x6AB83A, 0xFFF07A, false);
  PaintedEgg(a, {200, 195}, 80, 0, 0xFFF0A0, 0xF0A020, 0xE04A6A, false);
  a.Pen(0x6A4A1A, 3);
  a.Bands(Join({ArcPath({200, 240}, 170, 120, 90, 270, 30), {{30, 240}, {370, 240}}}), 0xD8A860,
          0x8A5A20, 90, 10);
  a.Pen(0x6A4A1A, 2);
  for (int i = 0; i < 7; ++i)
    a.Line(
        TPathBuilder({50.0 + i * 15, 250.0 + i * 12})
            .CurveTo({150, 240.0 + i * 15}, {250, 280.0 + i * 8}, {350.0 - i * 15, 250.0 + i * 12})
            .Done());
  a.Pen(0x5A8A2A, 3);
  for (int i = 0; i < 14; ++i) {
    const double x = 50 + i * 22.0;
    // Strokes at x 50 to 336 lean to alternate sides, with their tops at three heights.
    a.Line({{x, 245}, {x + (i % 2 ? 10 : -8), 225.0 - (i % 3) * 6}});
  }
}

void Osterglocke(TArt& a) {
  a.Pen(0x3A6A2A, 7);
  a.Line(TPathBuilder({210, 390}).CurveTo({205, 320}, {190, 260}, {170, 200}).Done());
  LeafAt(a, {235, 320}, 65, 15);
  const TPt c{165, 175};
  a.Pen(0xC09A10, 2);
  for (int i = 0; i < 6; ++i)
    a.Bands(Transform(Place(Petal(0.45, i * 60.0), {0, 0}, 110), {0, 0}, 0, 1, c), 0xFFF4A0,
            0xF0D030, 90, 6);
  a.Pen(0xC0600A, 2);
  a.Glow(c, 45, 45, {c.x - 10, c.y - 10}, 0xF08A10, 0xFFC040, 8);
  a.NoFill();
  a.Pen(0xC0600A, 3);
  // With no fill, twelve points with radii 46 and 40 draw only a wavy rim around the glow.
  a.Shape(StarPath(c, 12, 46, 40));
  a.Fill(0xB0500A);
  a.NoPen();
  a.Ellipse(c, 14, 14);
}

void Ostereier(TArt& a) {
  PaintedEgg(a, {110, 250}, 95, -15, 0xB8E8FF, 0x3A8AD8, 0xFFFFFF, false);
  PaintedEgg(a, {290, 250}, 95, 15, 0xFFD0E4, 0xE04A8A, 0xFFF4A0, true);
  // The middle egg is drawn last, so it overlaps the other two.
  PaintedEgg(a, {200, 200}, 120, 0, 0xFFF4A0, 0xF0A820, 0x5AB84A, false);
}

void Karotte(TArt& a) {
  a.Pen(0x3A7A2A, 2);
  for (int i = 0; i < 3; ++i)
    a.Bands(Transform(Place(Leaf(), {200, 80}, 25, 70), {200, 140}, (i - 1) * 28.0), 0x8ACB6A,
            0x3A8A3A, 90, 5);
  a.Pen(0xB04A0A, 3);
  const TPath root = Symmetric(TPathBuilder({0, 390})
                                   .CurveTo({-20, 330}, {-60, 200}, {-55, 150})
                                   .CurveTo({-50, 130}, {-20, 128}, {0, 128}));
  a.Bands(Place(root, {200, 0}, 1), 0xFFA040, 0xE0601A, 0, 10);
  a.Pen(0xB04A0A, 2);
  for (int i = 0; i < 5; ++i) {
    // Five short strokes: at y 180 the left end is at x 155, and it moves in by 8 each step to x
    // 187 at y 340.
    const double y = 180 + i * 40.0, w = 45 - i * 8.0;
    a.Line({{200 - w, y}, {200 - w + 25, y + 5}});
  }
}

void Lamm(TArt& a) {
  a.Pen(0x4A4038, 6);
  // Drawn first, so the shapes above cover their tops.
  for (double x : {140.0, 180.0, 240.0, 280.0}) a.Line({{x, 280}, {x, 370}});
  a.Pen(0xC0B8A8, 2);
  a.Fill(0xFFFFFF);
  for (int i = 0; i < 14; ++i) {
    // Fourteen points about 25.7 degrees apart, with radii alternating 75 and 85; each y is scaled
    // by 0.8 and moved down 46.
    const TPt p = Polar({210, 230}, i % 2 ? 75 : 85, i * 25.7);
    a.Ellipse({p.x, p.y * 0.8 + 46}, 32, 30);
  }
  a.NoPen();
  // An ellipse with no pen covers the inner edges of the ring.
  a.Ellipse({210, 230}, 100, 65);
  a.Pen(0x4A4038, 2);
  a.Fill(0x5A5048);
  a.Ellipse({100, 190}, 45, 55);
  a.Fill(0x3A3028);
  a.Shape(Transform(Place(Leaf(), {60, 170}, 12, 30), {60, 170}, -60));
  a.NoPen();
  a.Fill(0xFFFFFF);
  a.Ellipse({85, 180}, 7, 8);
  a.Fill(0x1A1A1A);
  a.Ellipse({84, 181}, 4, 5);
  a.Fill(0xFFFFFF);
  a.Pen(0xC0B8A8, 2);
  for (int i = 0; i < 3; ++i) a.Ellipse({95.0 + i * 18, 140.0 - (i % 2) * 6}, 16, 14);
}

} // namespace clipart
