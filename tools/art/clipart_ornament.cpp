// Frames, corners and dividers to place around a text: an oval frame of pearls, a frame of
// flowers, corners of hearts, dots and stars, two dividers and a ribbon banner.
#include <cmath>

#include "tools/art/clipart_pictures.h"
#include "tools/art/clipart_shapes.h"

namespace clipart {

namespace {

// A simple flower of five round petals: one record each, so that frames of many stay small.
void SmallFlower(TArt& a, TPt c, double r, uint32_t light, uint32_t dark) {
  // Five petals of radius 0.42r lie 0.55r from c, 72 degrees apart, around a centre of 0.3r. For r
  // = 26 that gives petals of about 10.9 at 14.3 out.
  a.Pen(Mix(dark, 0, 0.2), 1);
  a.Fill(light);
  for (int i = 0; i < 5; ++i) a.Ellipse(Polar(c, r * 0.55, i * 72.0), r * 0.42, r * 0.42);
  a.NoPen();
  a.Fill(dark);
  a.Ellipse(c, r * 0.3, r * 0.3);
}

// A small leaf of eight corners turned by `angle`.
void SmallLeaf(TArt& a, TPt c, double s, double angle) {
  a.Pen(0x3E7A2E, 1);
  a.Fill(0x6AAB4A);
  // For s = 14 this is an ellipse 5.6 by 14 before the turn.
  a.Shape(Transform(EllipsePath(c, s * 0.4, s, 8), c, angle));
}

// A swirl of a divider: from `start` a curve that rolls up at its end.
TPath Swirl(TPt start, int dir) {
  // The curve ends 110 along dir and 5 up; dir = 1 heads right and −1 heads left.
  TPath p = TPathBuilder(start)
                .CurveTo({start.x + dir * 40, start.y - 25}, {start.x + dir * 90, start.y - 30},
                         {start.x + dir * 110, start.y - 5})
                .Done();
  const TPt c{start.x + dir * 95, start.y - 2};
  // The curl is 31 points about c at radius 15·(1 − i/40), shrinking from 15 to 3.75, while the
  // angle steps 12 degrees for one full turn of 360. dir also flips the direction of turning.
  for (int i = 0; i <= 30; ++i) p.push_back(Polar(c, 15 * (1 - i / 40.0), dir * (90 + i * 12.0)));
  return p;
}

} // namespace

void RahmenOval(TArt& a) {
  a.Pen(0xB89A5A, 5);
  a.NoFill();
  // Two concentric oval lines, 150 by 185 and 138 by 173.
  a.Ellipse({200, 200}, 150, 185);
  a.Pen(0xD8C08A, 2);
  a.Ellipse({200, 200}, 138, 173);
  a.Pen(0xC8B8A8, 1);
  a.Fill(0xFFFDF8);
  // 36 pearls every 10 degrees. The direction from Polar is scaled by 162 and 197 separately, so
  // the pearls sit on an ellipse just outside the outer line.
  for (int i = 0; i < 36; ++i) {
    const TPt p = Polar({0, 0}, 1, i * 10.0);
    a.Ellipse({200 + p.x * 162, 200 + p.y * 197}, 6, 6);
  }
  SmallFlower(a, {200, 18}, 26, 0xFFC8D8, 0xE070A0);
  SmallFlower(a, {200, 382}, 26, 0xFFC8D8, 0xE070A0);
}

void RahmenBlumen(TArt& a) {
  const uint32_t light[] = {0xFFC8D8, 0xFFF0A0, 0xC8E0FF};
  const uint32_t dark[] = {0xE070A0, 0xF0B020, 0x5A8AE0};
  a.Pen(0x6A9A4A, 3);
  a.NoFill();
  // The frame square runs from 30 to 370, 340 per side.
  a.Shape({{30, 30}, {370, 30}, {370, 370}, {30, 370}});
  // The leaves sit at t + 24, halfway between flowers that are 48.6 apart. On the horizontal sides
  // they are turned 90 degrees.
  for (int i = 0; i < 8; ++i) {
    const double t = 30 + i * 48.6;
    SmallLeaf(a, {t + 24, 30}, 14, 90);
    SmallLeaf(a, {t + 24, 370}, 14, 90);
    SmallLeaf(a, {30, t + 24}, 14, 0);
    SmallLeaf(a, {370, t + 24}, 14, 0);
  }
  // Eight flowers per side: 7 gaps of 48.6 span 340.2, so the first and last flowers land on the
  // corners. The bottom and left sides run backwards with 400 − t. The colour offsets 0, 1 and 2
  // make the two flowers at the top-right corner (top i = 7, right i = 0) share index 1.
  for (int i = 0; i < 8; ++i) {
    const double t = 30 + i * 48.6;
    SmallFlower(a, {t, 30}, 18, light[i % 3], dark[i % 3]);
    SmallFlower(a, {370, t}, 18, light[(i + 1) % 3], dark[(i + 1) % 3]);
    SmallFlower(a, {400 - t, 370}, 18, light[(i + 2) % 3], dark[(i + 2) % 3]);
    SmallFlower(a, {30, 400 - t}, 18, light[i % 3], dark[i % 3]);
  }
}

void EckeHerzen(TArt& a) {
  a.Pen(0xC05070, 3);
  // The corner curve is a cubic with control points {20,380}, {20,150}, {150,20} and {380,20}.
  a.Line(TPathBuilder({20, 380}).CurveTo({20, 150}, {150, 20}, {380, 20}).Done());
  for (int i = 0; i < 6; ++i) {
    // The hearts use the same four control points in the cubic Bézier formula at t = 0, 0.2 and so
    // on up to 1, so they sit on the drawn curve; t = 0.2 gives about {35.4,254.2}. Their size, 16
    // + 18·sin(πt), is 16 at both ends and about 33.1 at t = 0.4 and 0.6.
    const double t = i / 5.0, s = 1 - t;
    const TPt p{s * s * s * 20 + 3 * s * s * t * 20 + 3 * s * t * t * 150 + t * t * t * 380,
                s * s * s * 380 + 3 * s * s * t * 150 + 3 * s * t * t * 20 + t * t * t * 20};
    const double size = 16 + 18 * std::sin(t * 3.14159);
    GlossyHeart(a, p, size, 0xFF8AA0, 0xD02048);
  }
}

void EckePunkte(TArt& a) {
  a.NoPen();
  const uint32_t colours[] = {0x3A8AE0, 0x4AB84A, 0xF0B020, 0xE8304A};
  // The dots fill the triangle where row + col < 9, 45 in all, on a 42-unit grid from {30,30}. The
  // radius falls by 1.8 per diagonal, from 18 at the corner to 3.6, and the colour cycles along
  // the diagonals.
  for (int row = 0; row < 9; ++row)
    for (int col = 0; col + row < 9; ++col) {
      a.Fill(colours[(row + col) % 4]);
      const double r = 18 - (row + col) * 1.8;
      a.Ellipse({30 + col * 42.0, 30 + row * 42.0}, r, r);
    }
}

void EckeSterne(TArt& a) {
  a.Pen(0xB89A3A, 2);
  a.Line({{20, 20}, {20, 380}});
  a.Line({{20, 20}, {380, 20}});
  a.Pen(0xB89A3A, 1);
  a.Line({{40, 40}, {40, 300}});
  a.Line({{40, 40}, {300, 40}});
  // One large star in the corner, then four along each edge, 70 apart, shrinking from radius 19 to
  // 10.
  GlossyStar(a, {65, 65}, 55);
  for (int i = 1; i < 5; ++i) {
    GlossyStar(a, {65 + i * 70.0, 30}, 22 - i * 3);
    GlossyStar(a, {30, 65 + i * 70.0}, 22 - i * 3);
  }
}

void TrennerRanke(TArt& a) {
  a.Pen(0x6A4A8A, 7);
  a.NoFill();
  a.Line({{30, 200}, {370, 200}});
  a.Pen(0x6A4A8A, 6);
  for (int dir : {-1, 1}) {
    // Each swirl starts 30 from the centre and is scaled by 1.3 about {200,200}. The copy called
    // below is its mirror across y = 200, since y becomes 400 − y.
    const TPath swirl = Transform(Swirl({200.0 + dir * 30, 200}, dir), {200, 200}, 0, 1.3);
    a.Line(swirl);
    TPath below = swirl;
    for (TPt& p : below) p.y = 400 - p.y;
    a.Line(below);
    // Three leaf pairs per side, one leaf above the line and one below, tilted dir·60 and dir·120.
    for (int i = 0; i < 3; ++i) {
      const double x = 200 + dir * (120.0 + i * 45);
      SmallLeaf(a, {x, 188}, 16, dir * 60.0);
      SmallLeaf(a, {x + dir * 20, 212}, 16, dir * 120.0);
    }
  }
  a.Fill(0x8A6AAA);
  a.NoPen();
  // A four-pointed star turned 45 degrees marks the centre, and two dots cap the ends of the line
  // at x 30 and 370.
  a.Shape(StarPath({200, 200}, 4, 34, 12, 45));
  a.Ellipse({30, 200}, 10, 10);
  a.Ellipse({370, 200}, 10, 10);
}

void TrennerHerz(TArt& a) {
  a.Pen(0xC05070, 3);
  // The thick lines leave a gap from 150 to 250 for the middle heart, and the thin lines below
  // them start further in.
  a.Line({{30, 200}, {150, 200}});
  a.Line({{250, 200}, {370, 200}});
  a.Pen(0xC05070, 1);
  a.Line({{60, 210}, {150, 210}});
  a.Line({{250, 210}, {340, 210}});
  GlossyHeart(a, {200, 200}, 45, 0xFF8AA0, 0xD02048);
  GlossyHeart(a, {160, 205}, 16, 0xFFB0C0, 0xE05070);
  GlossyHeart(a, {240, 205}, 16, 0xFFB0C0, 0xE05070);
}

void Banderole(TArt& a) {
  const uint32_t light = 0xF05A6A, dark = 0xB0101E;
  // Each tail is a notched flag running 45 outwards from x 50 or 350, notched 25 in at y 215. The
  // small triangle in a darkened fill sits at its inner lower corner.
  for (int side : {-1, 1}) {
    a.Pen(0x6A0A14, 2);
    const double x = 200 + side * 150.0;
    a.Bands({{x, 180}, {x + side * 45, 180}, {x + side * 25, 215}, {x + side * 45, 250}, {x, 250}},
            dark, light, 0, 5);
    a.Fill(Mix(dark, 0, 0.35));
    a.Shape({{x, 250}, {x - side * 20, 230}, {x - side * 20, 250}});
  }
  a.Pen(0x6A0A14, 2);
  // The band lies between two arcs: the upper one of radius 400 about {200,560} and the lower one
  // of radius 370 about {200,590}. Where each arc passes the top of its circle, they lie at y 160
  // and 220. The second arc runs backwards so Join closes the shape.
  a.Bands(Join({ArcPath({200, 560}, 400, 400, -21, 21, 20),
                ArcPath({200, 590}, 370, 370, 21, -21, 20)}),
          light, dark, 90, 6);
}

} // namespace clipart
