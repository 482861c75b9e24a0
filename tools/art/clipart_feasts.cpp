// Clip-art for other feasts: fireworks, a lantern, a bottle of sparkling wine, a school
// cone, a mortarboard, a clock at midnight, a lucky pig and a pumpkin.
#include <cmath>

#include "tools/art/clipart_pictures.h"
#include "tools/art/clipart_shapes.h"

namespace clipart {

void Feuerwerk(TArt& a) {
  // Three groups, each with a centre, a radius and a base colour.
  const struct {
    TPt c;
    double r;
    uint32_t colour;
  } bursts[] = {
      {{150, 150}, 120, 0xF0B020}, {{290, 120}, 80, 0xE8304A}, {{280, 280}, 90, 0x3A8AE0}};
  for (const auto& b : bursts) {
    for (int i = 0; i < 16; ++i) {
      const double ang = i * 22.5;
      // Odd rays are shorter (0.75 r instead of 0.95 r) and 40% closer to white; every ray starts
      // at 0.25 r.
      a.Pen(Mix(b.colour, 0xFFFFFF, i % 2 ? 0.4 : 0), 4);
      a.Line({Polar(b.c, b.r * 0.25, ang), Polar(b.c, b.r * (i % 2 ? 0.75 : 0.95), ang)});
      a.NoPen();
      a.Fill(Mix(b.colour, 0xFFFFFF, 0.5));
      // A dot at the full radius of each of the 16 rays, which are 22.5 degrees apart.
      a.Ellipse(Polar(b.c, b.r, ang), 5, 5);
    }
    a.Fill(0xFFFFFF);
    a.Ellipse(b.c, 8, 8);
  }
  a.Pen(0xA0A0B0, 3);
  a.Line(TPathBuilder({150, 390}).CurveTo({140, 330}, {160, 260}, {150, 200}).Done());
}

void Laterne(TArt& a) {
  a.Pen(0x6A4A1A, 4);
  a.Line({{200, 20}, {200, 80}});
  a.Line({{120, 10}, {280, 10}});
  a.Pen(0x8A3A0A, 3);
  a.Bands(RoundRectPath(145, 75, 255, 100, 6), 0x8A6A3A, 0x5A3A1A, 90, 4);
  // The big glow is drawn between the two banded bars.
  a.Glow({200, 220}, 110, 125, {200, 230}, 0xE05A10, 0xFFE890, 12);
  a.Pen(0xC04A0A, 2);
  for (int i = -2; i <= 2; ++i)
    a.Line(ArcPath({200, 220}, std::abs(i) * 45.0 + 2, 125, 180, 360, 20));
  a.Pen(0x8A3A0A, 3);
  a.Bands(RoundRectPath(150, 335, 250, 360, 6), 0x8A6A3A, 0x5A3A1A, 90, 4);
  a.NoPen();
  a.Fill(0xFFF6D0);
  // A lighter ellipse on top of the glow.
  a.Ellipse({200, 225}, 25, 35);
  a.Pen(0xC04A0A, 3);
  a.Line({{200, 360}, {200, 385}});
}

void Sektflasche(TArt& a) {
  // Half of the outline around x 0, from y 390 up to the top at y 40.
  const TPath bottle = Symmetric(TPathBuilder({0, 390})
                                     .LineTo({-62, 390})
                                     .LineTo({-62, 210})
                                     .CurveTo({-62, 160}, {-22, 150}, {-22, 100})
                                     .LineTo({-22, 40})
                                     .LineTo({0, 40}));
  a.Pen(0x0A2A1A, 3);
  // Angle 0 runs the gradient from left to right.
  a.Bands(Place(bottle, {200, 0}, 1), 0x3A8A5A, 0x0A3A22, 0, 12);
  a.Pen(0x8A6A10, 2);
  a.Bands(Place(Symmetric(TPathBuilder({0, 125})
                              .LineTo({-26, 125})
                              .LineTo({-26, 30})
                              .CurveTo({-20, 20}, {-10, 18}, {0, 18})),
                {200, 0}, 1),
          0xFFE890, 0xC89A20, 0, 8);
  a.Bands({{140, 240}, {260, 240}, {260, 330}, {140, 330}}, 0xFFF8E0, 0xE8D8B0, 90, 6);
  a.NoPen();
  a.Fill(0xC89A20);
  a.Ellipse({200, 285}, 28, 28);
  a.Fill(0xFFFFFF);
  // A strip 10 wide, drawn last over the left side of the banded outline.
  a.Shape({{150, 210}, {160, 210}, {160, 380}, {150, 380}});
  a.Pen(0xF0C040, 3);
  for (int i = 0; i < 5; ++i)
    a.Line({Polar({200, 20}, 15, -60 + i * 30.0), Polar({200, 20}, 35, -60 + i * 30.0)});
}

void Schultuete(TArt& a) {
  a.Pen(0x1A3A7A, 3);
  a.Bands({{90, 110}, {310, 110}, {200, 395}}, 0x6AAEF0, 0x2A5AC0, 0, 12);
  a.NoPen();
  const uint32_t colours[] = {0xF0B020, 0xE8304A, 0x4AB84A};
  for (int i = 0; i < 6; ++i) {
    // Three columns at x 160, 200 and 240, each star 28 lower than the one before.
    const TPt p{160.0 + (i % 3) * 40, 170.0 + i * 28};
    if (p.y > 330) continue;
    a.Fill(colours[i % 3]);
    a.Shape(StarPath(p, 5, 16, 7));
  }
  a.Pen(0x6A2A8A, 2);
  TPath tulle = {{90, 112}, {310, 112}};
  for (int i = 0; i <= 10; ++i)
    tulle.push_back({310 - i * 22.0, 40.0 + (i % 2) * 22 + std::abs(i - 5) * 6});
  a.Bands(tulle, 0xE8C8F8, 0xB88AE0, 90, 6);
  Schleife(a, {200, 62}, 0.45);
}

void Doktorhut(TArt& a) {
  a.Pen(0x0A0A1A, 3);
  // The rectangle comes first, so the diamond drawn next overlaps its top.
  a.Bands({{120, 190}, {280, 190}, {280, 280}, {120, 280}}, 0x3A3A4A, 0x1A1A2A, 0, 8);
  a.Bands({{200, 100}, {370, 170}, {200, 240}, {30, 170}}, 0x4A4A5A, 0x1A1A2A, 90, 10);
  a.Pen(0xD8A020, 4);
  // Runs from the diamond's centre to (330, 195) and then straight down to y 290.
  a.Line({{200, 170}, {330, 195}, {330, 290}});
  a.NoPen();
  a.Fill(0xF0C040);
  a.Ellipse({200, 170}, 10, 7);
  a.Shape({{320, 290}, {340, 290}, {348, 340}, {312, 340}});
}

void Uhr(TArt& a) {
  a.Pen(0x6A4A10, 6);
  a.Glow({200, 205}, 170, 170, {170, 175}, 0xC89A20, 0xFFE890, 10);
  a.Pen(0x8A7A5A, 2);
  a.Fill(0xFFFDF4);
  a.Ellipse({200, 205}, 145, 145);
  a.Pen(0x3A2A10, 4);
  for (int i = 0; i < 12; ++i)
    a.Line({Polar({200, 205}, i % 3 ? 125 : 110, i * 30.0), Polar({200, 205}, 138, i * 30.0)});
  a.Pen(0x1A1A1A, 10);
  // A thick short line at -3 degrees and a thinner, longer one at -12.
  a.Line({{200, 205}, Polar({200, 205}, 85, -3)});
  a.Pen(0x1A1A1A, 6);
  a.Line({{200, 205}, Polar({200, 205}, 120, -12)});
  a.NoPen();
  a.Fill(0xC01020);
  a.Ellipse({200, 205}, 12, 12);
}

void Gluecksschwein(TArt& a) {
  const uint32_t light = 0xFFD0DA, dark = 0xE88AA0;
  a.Pen(0xB05A70, 3);
  // The four bars come first, so the glow covers their tops.
  for (double x : {120.0, 170.0, 240.0, 290.0})
    a.Bands(RoundRectPath(x - 16, 270, x + 16, 355, 10), light, dark, 0, 4);
  a.Glow({215, 225}, 150, 105, {190, 195}, dark, light, 10);
  a.Bands({{100, 120}, {150, 150}, {110, 175}}, light, dark, 90, 4);
  a.Bands({{190, 110}, {210, 160}, {160, 150}}, light, dark, 90, 4);
  a.Glow({80, 225}, 42, 38, {72, 215}, dark, 0xFFC0CE, 6);
  a.NoPen();
  a.Fill(0xB05A70);
  a.Ellipse({68, 225}, 7, 12);
  a.Ellipse({92, 225}, 7, 12);
  a.Fill(0x2A1A1A);
  a.Ellipse({130, 190}, 8, 10);
  a.Pen(0xB05A70, 4);
  a.Line(TPathBuilder({362, 215})
             .CurveTo({395, 190}, {380, 160}, {365, 180})
             .CurveTo({350, 200}, {380, 210}, {390, 195})
             .Done());
  // A four-leaf clover in its mouth brings the luck.
  a.Pen(0x2A6A2A, 2);
  for (int i = 0; i < 4; ++i) {
    const TPt c = Polar({110, 290}, 20, i * 90.0 + 45);
    // Four hearts 20 from (110, 290) at 45, 135, 225 and 315 degrees, each turned by its own angle
    // plus 180.
    a.Bands(Transform(Place(Heart(), c, 20), c, i * 90.0 + 225), 0x6ABF4A, 0x2A8A2A, 90, 4);
  }
}

void Kuerbis(TArt& a) {
  a.Pen(0x3A5A1A, 8);
  a.Line(TPathBuilder({200, 110}).CurveTo({200, 80}, {210, 60}, {230, 50}).Done());
  a.Pen(0x9A4A0A, 3);
  // The outer ellipses come first and the centre one last, so the middle is on top; their widths
  // are 73.75, 73.75, 85, 85 and 95.
  for (const double dx : {-85.0, 85.0, -40.0, 40.0, 0.0})
    a.Glow({200 + dx, 245}, 95 - std::abs(dx) * 0.25, 135, {200 + dx * 0.7, 210}, 0xD0600A,
           0xFFA040, 8);
  // Drawn last, over the curved line.
  LeafAt(a, {260, 95}, 40, 70);
}

} // namespace clipart
