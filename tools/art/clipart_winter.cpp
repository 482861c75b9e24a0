// Clip-art for the seasons and for ornament: stars, snowflakes, baubles, a bell, a tree,
// corner flourishes, an egg, a gem, notes and a horseshoe.
#include <cmath>

#include "tools/art/clipart_pictures.h"
#include "tools/art/clipart_shapes.h"

namespace clipart {

namespace {

constexpr double kPi = 3.14159265358979;

// Six arms 60 degrees apart, each with two V-shaped branches at 40% and 65% of the radius. The
// branches are 30% and 22% of r long and stand 45 degrees either side of the arm. For r = 185, the
// inner branch sits 74 px out and is 55.5 px long. The arms use the caller's pen; `width` only
// sets the hexagon's pen, max(1, width / 2), so 8 gives 4.
void Flake(TArt& a, TPt c, double r, int width, bool hexagon) {
  for (int i = 0; i < 6; ++i) {
    const double ang = i * 60.0;
    a.Line({c, Polar(c, r, ang)});
    for (double at : {0.4, 0.65}) {
      const TPt base = Polar(c, r * at, ang);
      const double len = r * (at < 0.5 ? 0.3 : 0.22);
      a.Line({Polar(base, len, ang - 45), base, Polar(base, len, ang + 45)});
    }
  }
  if (hexagon) {
    // Replaces the caller's pen and fill without restoring them, which is why Eiskristall sets its
    // pen again after this call.
    a.Pen(0x3A6AA8, std::max(1, width / 2));
    a.NoFill();
    // Both radii are equal, so the corners lie on one circle of 22% of r.
    a.Shape(StarPath(c, 3, r * 0.22, r * 0.22, 0));
  }
}

// For the shared picture, c = (200, 235) and r = 145. The wire runs up from y 60 to y 30, the cap
// spans y 60 to 98, and the loop is centred at y 50. The ball, drawn afterwards by Glow, covers
// the cap's lower 8 px.
void Bauble(TArt& a, TPt c, double r, uint32_t light, uint32_t dark) {
  a.Pen(0x8A7A5A, 2);
  a.Line({{c.x, c.y - r - 30}, {c.x, c.y - r - 60}});
  a.Bands({{c.x - 22, c.y - r - 30},
           {c.x + 22, c.y - r - 30},
           {c.x + 22, c.y - r + 8},
           {c.x - 22, c.y - r + 8}},
          0xF8E0A0, 0xB88A30, 0, 6);
  a.NoFill();
  a.Pen(0x8A7A5A, 3);
  a.Ellipse({c.x, c.y - r - 40}, 12, 12);
  // The glow's bright point is offset up and to the left by 35% of r, near where the white ellipse
  // below is placed.
  a.Glow(c, r, r, {c.x - r * 0.35, c.y - r * 0.35}, dark, light, 12);
  a.Pen(0xF8E8B0, 3);
  a.Line(TPathBuilder({c.x - r * 0.95, c.y + 10})
             .CurveTo({c.x - r * 0.4, c.y + r * 0.35}, {c.x + r * 0.4, c.y + r * 0.35},
                      {c.x + r * 0.95, c.y + 10})
             .Done());
  a.Line(TPathBuilder({c.x - r * 0.9, c.y - r * 0.3})
             .CurveTo({c.x - r * 0.4, c.y}, {c.x + r * 0.4, c.y}, {c.x + r * 0.9, c.y - r * 0.3})
             .Done());
  a.NoPen();
  a.Fill(0xFFFFFF);
  a.Ellipse({c.x - r * 0.42, c.y - r * 0.45}, r * 0.1, r * 0.14);
}

// A spiral tendril from `start`, turning `turns` times while it shrinks.
TPath Tendril(TPt start, double r, double startDegrees, double turns, int dir) {
  TPath p;
  // The centre lies r behind `start`, because a negative distance points the opposite way, so t =
  // 0 lands exactly on `start`. For example, start (40, 190) with r 45 and 90 degrees puts c at
  // (-5, 190).
  const TPt c = Polar(start, -r, startDegrees);
  for (int i = 0; i <= 60; ++i) {
    const double t = double(i) / 60;
    // The radius shrinks to a quarter by t = 1; dir = 1 turns clockwise in clock-hand angles and
    // -1 turns the other way.
    p.push_back(Polar(c, r * (1 - 0.75 * t), startDegrees + dir * 360 * turns * t));
  }
  return p;
}

} // namespace

void Stern(TArt& a) {
  a.Pen(0xA0700A, 3);
  // Centred at y 215 so that the top point, at radius 185, reaches y 30; the small star drawn
  // after it is the highlight.
  a.Bands(StarPath({200, 215}, 5, 185, 78), 0xFFF0A0, 0xE8A018, 60, 14);
  a.NoPen();
  a.Fill(0xFFFBE0);
  a.Shape(StarPath({200, 215}, 5, 50, 22));
}

void Sterne(TArt& a) {
  const struct {
    TPt c;
    double r, turn;
  } stars[] = {{{120, 130}, 90, -10},
               {{290, 170}, 70, 12},
               {{180, 300}, 60, 5},
               {{320, 320}, 35, -20},
               {{60, 300}, 28, 8}};
  a.Pen(0xA0700A, 2);
  for (const auto& s : stars)
    a.Bands(StarPath(s.c, 5, s.r, s.r * 0.42, s.turn), 0xFFF4B0, 0xE8A018, 70, 8);
}

void Schneeflocke(TArt& a) {
  a.Pen(0x6AA8E0, 14);
  // The dark 14 px arms come first, then light 5 px arms 3 px shorter, so the dark arm ends show
  // beyond them.
  Flake(a, {200, 200}, 185, 14, false);
  a.Pen(0xE8F4FF, 5);
  Flake(a, {200, 200}, 182, 5, false);
}

void Eiskristall(TArt& a) {
  a.Pen(0x2A5A98, 8);
  Flake(a, {200, 200}, 180, 8, true);
  a.Pen(0x5AA0E0, 4);
  // Three small flakes placed in three corners, all with the same thinner pen.
  for (const TPt c : {TPt{60, 60}, TPt{345, 70}, TPt{60, 340}}) Flake(a, c, 35, 4, false);
}

void Christbaumkugel(TArt& a) {
  Bauble(a, {200, 235}, 145, 0xFF9AA0, 0xA0101E);
}

void ChristbaumkugelBlau(TArt& a) {
  Bauble(a, {200, 235}, 145, 0xA8D0FF, 0x143A8A);
}

void Glocke(TArt& a) {
  const TPath bell = Symmetric(TPathBuilder({0, 330})
                                   .LineTo({-150, 330})
                                   .CurveTo({-140, 300}, {-110, 280}, {-105, 220})
                                   .CurveTo({-100, 120}, {-80, 70}, {0, 70}));
  a.Pen(0x8A6010, 3);
  a.Fill(0xB88020);
  // The clapper is drawn before the bell, so the bell's bottom edge at y 330 and the rim band from
  // y 322 to 340 hide its upper half.
  a.Ellipse({200, 340}, 28, 28);
  a.Bands(Place(bell, {200, 0}, 1), 0xFFE890, 0xC89020, 0, 14);
  a.Bands({{52, 322}, {348, 322}, {348, 340}, {52, 340}}, 0xF8D060, 0xA87010, 0, 6);
  Schleife(a, {200, 70}, 0.5);
}

void Tannenbaum(TArt& a) {
  a.Pen(0x4A2A10, 2);
  a.Bands({{180, 330}, {220, 330}, {220, 385}, {180, 385}}, 0xA0643A, 0x6A3A1A, 0, 4);
  a.Pen(0x1A4A1A, 3);
  // Each row holds base y, half-width and apex y; the tiers are drawn bottom first, so each higher
  // tier overlaps the one below.
  const double tiers[][3] = {{330, 170, 220}, {250, 135, 150}, {175, 100, 80}};
  for (const auto& t : tiers)
    a.Bands({{200, t[2]}, {200 + t[1], t[0]}, {200 - t[1], t[0]}}, 0x5AB85A, 0x1E6A2A, 0, 10);
  const uint32_t colours[] = {0xE8304A, 0xF0C020, 0x3A8AE0};
  for (int i = 0; i < 9; ++i) {
    // The lights go down the tree in 20 px steps, alternating sides at 70% of the local
    // half-width. For example, i = 0 gives y 150, half 33 and x 176.9, and i = 1 gives y 170 and x
    // 230.8. The colours cycle every three lights.
    const double y = 150 + i * 20.0, half = (y - 90) * 0.55;
    a.Glow({200 + (i % 2 ? half : -half) * 0.7, y}, 10, 10,
           {196 + (i % 2 ? half : -half) * 0.7, y - 4}, colours[i % 3], 0xFFFFFF, 4);
  }
  a.Pen(0xC08010, 2);
  a.Bands(StarPath({200, 58}, 5, 40, 17), 0xFFF0A0, 0xE8A018, 90, 6);
}

void EckeRanke(TArt& a) {
  a.NoFill();
  a.Pen(0x6A3A8A, 6);
  // The main vine sweeps from the bottom-left corner to the top-right corner.
  a.Line(TPathBuilder({10, 390}).CurveTo({10, 180}, {60, 40}, {390, 12}).Done());
  a.Pen(0x6A3A8A, 4);
  a.Line(Tendril({40, 190}, 45, 90, 1.2, 1));
  a.Line(Tendril({190, 40}, 45, 180, 1.2, -1));
  a.Line(Tendril({95, 95}, 60, 135, 1.4, 1));
  a.Pen(0x3A6A2A, 2);
  // The positions come in pairs with x and y swapped, mirroring each other across the diagonal.
  // Each leaf is placed 14 wide and 30 tall, then turned about its own centre.
  for (const auto& [p, ang] : {std::pair{TPt{25, 290}, -20.0}, std::pair{TPt{290, 25}, 70.0},
                               std::pair{TPt{60, 140}, 30.0}, std::pair{TPt{140, 60}, 60.0}})
    a.Bands(Transform(Place(Leaf(), p, 14, 30), p, ang), 0x9AD66A, 0x2E7A2A, ang, 5);
  a.NoPen();
  a.Fill(0xC85AA0);
  // The berries are also swapped pairs, mirrored across the diagonal.
  for (const TPt p : {TPt{30, 340}, TPt{340, 30}, TPt{48, 230}, TPt{230, 48}}) a.Ellipse(p, 8, 8);
}

void EckeOrnament(TArt& a) {
  a.NoFill();
  a.Pen(0xA07818, 5);
  a.Line({{20, 390}, {20, 20}, {390, 20}});
  a.Pen(0xA07818, 2);
  a.Line({{36, 390}, {36, 36}, {390, 36}});
  a.Pen(0xA07818, 4);
  // Two scrolls; the second is the first with x and y swapped.
  a.Line(TPathBuilder({36, 250})
             .CurveTo({110, 230}, {120, 150}, {80, 120})
             .CurveTo({50, 100}, {40, 150}, {70, 150})
             .Done());
  a.Line(TPathBuilder({250, 36})
             .CurveTo({230, 110}, {150, 120}, {120, 80})
             .CurveTo({100, 50}, {150, 40}, {150, 70})
             .Done());
  a.Pen(0x8A6010, 2);
  a.Bands(Transform(Place(Heart(), {100, 100}, 30), {100, 100}, -45), 0xF8D878, 0xC89020, 45, 6);
  a.NoPen();
  a.Fill(0xC89020);
  for (int i = 0; i < 6; ++i) {
    // Six dots along each edge, 20 px apart, from 280 to 380.
    a.Ellipse({28, 280 + i * 20.0}, 4, 4);
    a.Ellipse({280 + i * 20.0, 28}, 4, 4);
  }
}

void Osterei(TArt& a) {
  // The egg outline is scaled by 170 about (200, 205), so it spans y 35 to 375.
  const TPath egg = Place(Egg(), {200, 205}, 170);
  a.Pen(0x7A3A8A, 3);
  a.Bands(egg, 0xF8C8F0, 0xB86AD8, 90, 14);
  a.NoPen();
  a.Fill(0xFFE07A);
  TPath zig;
  // The top edge runs left to right, then the bottom edge runs back right to left, 20 px below it
  // at every x. Together they form one closed zigzag band of even depth from x 85 to 313.
  for (int i = 0; i <= 12; ++i) zig.push_back({85 + i * 19.0, i % 2 ? 180.0 : 210.0});
  for (int i = 12; i >= 0; --i) zig.push_back({85 + i * 19.0, i % 2 ? 200.0 : 230.0});
  a.Shape(zig);
  a.Fill(0x7ACDE8);
  for (int i = 0; i < 5; ++i) a.Ellipse({110 + i * 45.0, 290}, 12, 12);
  a.Fill(0xFFFFFF);
  for (int i = 0; i < 4; ++i) a.Ellipse({132 + i * 45.0, 120}, 8, 8);
}

void Diamant(TArt& a) {
  const TPt top[] = {{80, 150}, {140, 90}, {260, 90}, {320, 150}};
  const TPt mid[] = {{80, 150}, {150, 150}, {200, 150}, {250, 150}, {320, 150}};
  const TPt tip{200, 360};
  a.Pen(0x2A5A8A, 2);
  const uint32_t shades[] = {0xCFE8FF, 0x9ACCF5, 0x6AAEE8, 0xB4DBFB};
  a.Fill(0xE8F6FF);
  // The table facet joins top[1] and top[2] down to the girdle points mid[3] and mid[1], and the
  // two side facets fill the corners. Four lower triangles then run from adjacent girdle points to
  // the tip, each in its own shade.
  a.Shape({top[1], top[2], mid[3], mid[1]});
  a.Fill(0xA8D4F8);
  a.Shape({top[0], top[1], mid[1]});
  a.Shape({top[2], top[3], mid[3]});
  for (int i = 0; i < 4; ++i) {
    a.Fill(shades[i]);
    a.Shape({mid[i], mid[i + 1], tip});
  }
  a.NoPen();
  a.Fill(0xFFFFFF);
  a.Shape(StarPath({140, 120}, 4, 22, 5));
}

void Noten(TArt& a) {
  a.Pen(0x2A1A3A, 2);
  a.Fill(0x3A2A5A);
  for (const TPt c : {TPt{120, 310}, TPt{290, 280}})
    a.Shape(Transform(EllipsePath(c, 42, 28), c, -20));
  a.NoPen();
  a.Shape({{154, 298}, {166, 298}, {166, 90}, {154, 90}});
  a.Shape({{324, 268}, {336, 268}, {336, 60}, {324, 60}});
  // The beam runs from the top of the left stem (y 90..135) to the top of the right stem (y
  // 60..105), staying 45 px deep along its length.
  a.Shape({{154, 90}, {336, 60}, {336, 105}, {154, 135}});
}

void Hufeisen(TArt& a) {
  TPath shoe;
  for (int i = 0; i <= 40; ++i) {
    // Outer edge: t runs from -0.15 pi to 1.15 pi, so the ends reach below the centre line and the
    // opening faces down; t = -0.15 pi gives (57.4, 307.2).
    const double t = kPi * (-0.15 + 1.3 * i / 40);
    shoe.push_back({200 - 160 * std::cos(t), 230 - 170 * std::sin(t)});
  }
  // The inner edge is walked backwards, so the two arcs join into one closed band.
  for (int i = 40; i >= 0; --i) {
    const double t = kPi * (-0.15 + 1.3 * i / 40);
    shoe.push_back({200 - 95 * std::cos(t), 230 - 105 * std::sin(t)});
  }
  a.Pen(0x4A4A5A, 3);
  a.Bands(shoe, 0xE8ECF4, 0x8A90A8, 45, 12);
  a.Fill(0x4A4A5A);
  a.NoPen();
  for (int i = 0; i < 8; ++i) {
    // Eight nail holes lie on an ellipse between the two edges, with t from 0.05 pi to 0.95 pi.
    const double t = kPi * (0.05 + 0.9 * i / 7);
    a.Ellipse({200 - 128 * std::cos(t), 230 - 138 * std::sin(t)}, 6, 6);
  }
}

} // namespace clipart
