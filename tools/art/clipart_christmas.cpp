// Clip-art for Christmas: a candy cane, a gingerbread man, a stocking, an Advent wreath,
// mistletoe, a Santa hat, a snowman and the star with its tail.
#include <cmath>
#include <utility>

#include "tools/art/clipart_pictures.h"
#include "tools/art/clipart_shapes.h"

namespace clipart {

namespace {

// A holly leaf; `shaded` fills it with bands of green, else with one green (a wreath of
// many stays small).
void Holly(TArt& a, TPt c, double s, double angle, bool shaded = true) {
  // Each call sets its own pen, so the caller's pen is replaced afterwards.
  a.Pen(0x1A4A1A, 2);
  // Half of the outline, from y 1 to y -1 along one notched edge in three six-step curves;
  // Symmetric builds the full outline from it.
  const TPath unit = Symmetric(TPathBuilder({0, 1})
                                   .CurveTo({-0.45, 0.8}, {-0.2, 0.55}, {-0.42, 0.35}, 6)
                                   .CurveTo({-0.4, 0.2}, {-0.2, -0.05}, {-0.42, -0.15}, 6)
                                   .CurveTo({-0.4, -0.4}, {-0.2, -0.7}, {0, -1}, 6));
  // Rotates the placed outline about its own centre c.
  const TPath leaf = Transform(Place(unit, c, s * 0.55, s), c, angle);
  if (shaded) {
    // The gradient runs at the same angle as the rotation.
    a.Bands(leaf, 0x4A9A3A, 0x1A5A22, angle, 6);
  } else {
    // Varies one flat shade by angle instead of banding. In the ring of 24, angles 90, 105 and 120
    // give t 0, 1/3 and 2/3, and the cycle repeats every three calls; each call draws one polygon
    // instead of six.
    a.Fill(Mix(0x4A9A3A, 0x1A5A22, std::fmod(angle, 45) / 45));
    a.Shape(leaf);
  }
}

void Berry(TArt& a, TPt c, double r) {
  a.Pen(0x6A0A14, 1);
  // The highlight sits 0.3 r up and to the left of the centre.
  a.Glow(c, r, r, {c.x - r * 0.3, c.y - r * 0.3}, 0xB0101E, 0xFF5A6A, 4);
}

} // namespace

void Zuckerstange(TArt& a) {
  TPath centre = ArcPath({230, 110}, 70, 70, 270, 450, 20);
  // Puts the start of the straight part in front of the arc points.
  centre.insert(centre.begin(), {160, 380});
  // The cane as a band of width 44 around its centre line, striped by parts.
  const auto band = [&](size_t from, size_t to) {
    TPath left, right;
    for (size_t i = from; i <= to && i < centre.size(); ++i) {
      const TPt p = centre[i];
      const TPt q = centre[std::min(i + 1, centre.size() - 1)];
      const TPt o = centre[i == 0 ? 0 : i - 1];
      // Direction from the previous point to the next one; at the ends the index is clamped, so
      // the point itself stands in for the missing neighbour.
      double dx = q.x - o.x, dy = q.y - o.y;
      const double len = std::hypot(dx, dy);
      dx /= len, dy /= len;
      // Offsets each point 22 to either side along the unit normal, which gives the width of 44.
      left.push_back({p.x - dy * 22, p.y + dx * 22});
      right.push_back({p.x + dy * 22, p.y - dx * 22});
    }
    // The left side forward and the right side backward close the strip into one polygon.
    left.insert(left.end(), right.rbegin(), right.rend());
    return left;
  };
  a.Pen(0x8A1A2A, 3);
  a.Fill(0xFFFFFF);
  // The full strip is drawn with an outline first; the stripes then go over it with no pen.
  a.Shape(band(0, centre.size() - 1));
  a.NoPen();
  a.Fill(0xD81A30);
  // Stripes on the straight part, then on the hook.
  for (int i = 0; i < 6; ++i) {
    // Six slanted quads at y 370, 325, ... 145, spanning x 138 to 182, which is 160 plus and minus
    // 22.
    const double y = 370 - i * 45.0;
    a.Shape({{138, y - 10}, {182, y - 32}, {182, y - 14}, {138, y + 8}});
  }
  // Each stripe covers points i to i + 2 and then two are skipped: i is 1, 5, 9, ..., and i + 2 <
  // size keeps every stripe inside the line.
  for (size_t i = 1; i + 2 < centre.size(); i += 4) a.Shape(band(i, i + 2));
}

void Lebkuchenmann(TArt& a) {
  // Half of the outline around x 0, from y 300 out through the lower and side lobes to the top at
  // y 20.
  const TPath man = Symmetric(TPathBuilder({0, 300})
                                  .CurveTo({-20, 330}, {-40, 390}, {-80, 385})
                                  .CurveTo({-110, 380}, {-90, 330}, {-60, 250})
                                  .LineTo({-65, 200})
                                  .CurveTo({-120, 210}, {-160, 200}, {-155, 170})
                                  .CurveTo({-150, 140}, {-110, 150}, {-55, 140})
                                  .CurveTo({-100, 110}, {-90, 20}, {0, 20}));
  a.Pen(0x6A3A10, 3);
  // Angle 90 runs the gradient from top to bottom.
  a.Bands(Place(man, {200, 0}, 1), 0xD89A5A, 0xA0622A, 90, 10);
  a.Pen(0xFFFFFF, 5);
  a.NoFill();
  a.Line(ArcPath({200, 85}, 30, 22, 110, 250, 10));
  // side -1 and 1 mirror each stroke about x 200.
  for (int side : {-1, 1}) {
    a.Line(TPathBuilder({200 + side * 115.0, 160})
               .CurveTo({200 + side * 125.0, 170}, {200 + side * 125.0, 185},
                        {200 + side * 115.0, 195})
               .Done());
    a.Line(
        TPathBuilder({200 + side * 60.0, 340})
            .CurveTo({200 + side * 70.0, 355}, {200 + side * 90.0, 360}, {200 + side * 100.0, 350})
            .Done());
  }
  a.NoPen();
  a.Fill(0x2A1A0A);
  a.Ellipse({180, 65}, 7, 8);
  a.Ellipse({220, 65}, 7, 8);
  const uint32_t buttons[] = {0xE8304A, 0x4AB84A, 0xF0B020};
  for (int i = 0; i < 3; ++i) {
    a.Fill(buttons[i]);
    // Three circles, at y 165, 205 and 245.
    a.Ellipse({200, 165.0 + i * 40}, 10, 10);
  }
}

void Stiefel(TArt& a) {
  const TPath boot = TPathBuilder({130, 90})
                         .LineTo({260, 90})
                         .LineTo({265, 250})
                         .CurveTo({330, 260}, {370, 300}, {350, 345})
                         .CurveTo({330, 385}, {200, 380}, {150, 370})
                         .CurveTo({110, 360}, {120, 300}, {130, 250})
                         .Done();
  a.Pen(0x7A0A14, 3);
  a.Bands(boot, 0xF04050, 0xB0101E, 20, 12);
  a.Pen(0xC8C0B8, 2);
  a.Fill(0xFFFFFF);
  // Drawn after the banded outline, so both shapes cover parts of it.
  a.Shape(RoundRectPath(110, 50, 280, 110, 22));
  a.Shape(TPathBuilder({290, 262})
              .CurveTo({350, 270}, {380, 310}, {355, 350})
              .CurveTo({330, 330}, {310, 300}, {290, 262})
              .Done());
  Holly(a, {160, 55}, 35, -60);
  Holly(a, {200, 50}, 35, 60);
  // The berry comes after both leaves, so it sits over the place where they meet.
  Berry(a, {180, 50}, 10);
}

void Adventskranz(TArt& a) {
  for (int i = 0; i < 24; ++i) {
    // 0.2618 rad is about 15 degrees, so 24 steps go once around an ellipse with radii 150 and 55
    // about (200, 290).
    const TPt p{200 + 150 * std::cos(i * 0.2618), 290 + 55 * std::sin(i * 0.2618)};
    // Each leaf turns 15 degrees further with its position, starting at 90.
    Holly(a, p, 42, i * 15.0 + 90, false);
  }
  for (int i = 0; i < 8; ++i)
    Berry(a, {200 + 150 * std::cos(i * 0.785 + 0.3), 290 + 55 * std::sin(i * 0.785 + 0.3)}, 9);
  const double xs[] = {95, 160, 240, 305};
  // The outer two rectangles stand at y 265, higher than the inner two at 295.
  const double ys[] = {265, 295, 295, 265};
  for (int i = 0; i < 4; ++i) {
    // Each rectangle is 36 wide and 120 high and stands on ys[i].
    const double top = ys[i] - 120;
    a.Pen(0x8A1020, 2);
    a.Bands({{xs[i] - 18, top}, {xs[i] + 18, top}, {xs[i] + 18, ys[i]}, {xs[i] - 18, ys[i]}},
            0xF05A6A, 0xB0101E, 0, 5);
    a.Pen(0x3A2A1A, 3);
    a.Line({{xs[i], top}, {xs[i], top - 10}});
    a.NoPen();
    // The glow is centred 26 above the rectangle, beyond the 10-unit line.
    a.Glow({xs[i], top - 26}, 14, 22, {xs[i], top - 20}, 0xF08A10, 0xFFF4A0, 5);
  }
}

void Mistelzweig(TArt& a) {
  a.Pen(0x6A5A3A, 4);
  a.Line({{200, 40}, {200, 170}});
  a.Line({{200, 170}, {130, 300}});
  a.Line({{200, 170}, {270, 300}});
  a.Line({{200, 170}, {200, 330}});
  // Six positions, in pairs mirrored about x 200.
  for (const auto& [c, angle] : {std::pair<TPt, double>{{140, 250}, -30},
                                 {{260, 250}, 30},
                                 {{110, 300}, -80},
                                 {{290, 300}, 80},
                                 {{175, 310}, -15},
                                 {{225, 310}, 15}}) {
    a.Pen(0x3A6A2A, 2);
    // The extra 180 degrees turns each leaf round before its own tilt is applied.
    a.Bands(Transform(Place(Leaf(), c, 22, 60), c, angle + 180), 0xA8C870, 0x5A8A3A, 90, 5);
  }
  a.NoPen();
  for (const TPt p : {TPt{190, 185}, TPt{212, 188}, TPt{200, 200}, TPt{188, 205}, TPt{212, 206}}) {
    // Five circles, each with a smaller circle offset 3 up and to the left.
    a.Fill(0xF8F6E8);
    a.Ellipse(p, 11, 11);
    a.Fill(0xFFFFFF);
    a.Ellipse({p.x - 3, p.y - 3}, 4, 4);
  }
  Schleife(a, {200, 150}, 0.5);
}

void Muetze(TArt& a) {
  a.Pen(0x7A0A14, 3);
  a.Bands(TPathBuilder({80, 300})
              .CurveTo({90, 150}, {200, 70}, {300, 110})
              .CurveTo({350, 130}, {360, 200}, {350, 250})
              .CurveTo({330, 190}, {300, 160}, {280, 170})
              .CurveTo({300, 220}, {320, 260}, {320, 300})
              .Done(),
          0xF04050, 0xB0101E, 90, 12);
  a.Pen(0xC8C0B8, 2);
  a.Fill(0xFFFFFF);
  a.Shape(RoundRectPath(60, 280, 340, 350, 30));
  // The glow sits on the outline's right end, near (350, 265).
  a.Glow({350, 265}, 35, 35, {340, 255}, 0xE8E4E0, 0xFFFFFF, 5);
}

void Schneemann(TArt& a) {
  a.Pen(0x8AA0C0, 3);
  // Three stacked glows, largest first, so each smaller one overlaps the one below it.
  a.Glow({200, 310}, 105, 80, {170, 285}, 0xC8D8F0, 0xFFFFFF, 10);
  a.Glow({200, 195}, 75, 62, {180, 175}, 0xC8D8F0, 0xFFFFFF, 10);
  a.Glow({200, 100}, 55, 50, {185, 85}, 0xC8D8F0, 0xFFFFFF, 10);
  a.Pen(0x1A1A2A, 2);
  a.Fill(0x2A2A3A);
  a.Shape({{150, 60}, {250, 60}, {250, 70}, {150, 70}});
  a.Shape({{165, 10}, {235, 10}, {235, 62}, {165, 62}});
  a.NoPen();
  a.Fill(0xE8304A);
  // Drawn over the lower part of the second rectangle, which runs from y 10 to 62.
  a.Shape({{165, 45}, {235, 45}, {235, 58}, {165, 58}});
  a.Fill(0x1A1A2A);
  a.Ellipse({182, 95}, 6, 7);
  a.Ellipse({218, 95}, 6, 7);
  for (int i = 0; i < 3; ++i) a.Ellipse({200, 170.0 + i * 32}, 7, 7);
  a.Fill(0xF08A20);
  a.Shape({{198, 105}, {250, 115}, {198, 120}});
  a.Pen(0xC01A2A, 2);
  // Both banded quads use the pen set just before them.
  a.Bands({{140, 140}, {260, 140}, {262, 160}, {138, 160}}, 0xF04050, 0xC01A2A, 90, 3);
  a.Bands({{225, 150}, {250, 150}, {262, 215}, {238, 215}}, 0xF04050, 0xC01A2A, 0, 3);
  a.Pen(0x6A4A2A, 5);
  // Each side is a two-segment polyline with a short stroke branching off at its middle point.
  a.Line({{140, 190}, {70, 150}, {55, 130}});
  a.Line({{70, 150}, {50, 155}});
  a.Line({{260, 190}, {330, 150}, {345, 130}});
  a.Line({{330, 150}, {352, 152}});
}

void Komet(TArt& a) {
  a.NoPen();
  for (int i = 0; i < 6; ++i) {
    // Six overlapping triangles; each is narrower, mixed further toward the second colour and
    // drawn over the one before.
    a.Fill(Mix(0xFFF4C0, 0xE8A018, i / 6.0));
    const double w = 40 - i * 6.0;
    // The base points lie w from (270, 130) at 200 and 290 degrees, with w falling from 40 to 10;
    // the far point moves from (30, 370) to (105, 355).
    a.Shape({Polar({270, 130}, w, 200), {30.0 + i * 15, 370.0 - i * 3}, Polar({270, 130}, w, 290)});
  }
  // Drawn after the triangles, so it covers their bases.
  GlossyStar(a, {270, 130}, 85);
  a.Fill(0xFFFFFF);
  a.NoPen();
  // Four-pointed stars with radii 14 and 4.
  for (const TPt p : {TPt{80, 80}, TPt{140, 180}, TPt{340, 300}, TPt{360, 40}})
    a.Shape(StarPath(p, 4, 14, 4));
}

} // namespace clipart
