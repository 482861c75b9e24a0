// Clip-art for birthdays: a cupcake, a lollipop, bunting, a party horn, an ice-cream cone,
// a pile of presents and a slice of cake.
#include <cmath>

#include "tools/art/clipart_pictures.h"
#include "tools/art/clipart_shapes.h"

namespace clipart {

namespace {

// Points are placed on a spiral, each turned by a fixed angle in radians from the one before.
// Since the radius grows as the square root of (i + 0.5)/count, equal numbers of points fall in
// equal areas, so the sprinkles spread evenly over the ellipse.
void Sprinkles(TArt& a, TPt c, double rx, double ry, int count) {
  const uint32_t colours[] = {0xE8304A, 0x3A8AE0, 0x4AB84A, 0xF0B020, 0xB050D0};
  a.NoPen();
  for (int i = 0; i < count; ++i) {
    const double t = i * 2.39996, r = std::sqrt((i + 0.5) / count);
    const TPt p{c.x + rx * r * std::cos(t), c.y + ry * r * std::sin(t)};
    a.Fill(colours[i % 5]);
    // Each sprinkle is a 14 × 5 rectangle turned by i · 47° about its own centre.
    a.Shape(Transform(
        {{p.x - 7, p.y - 2.5}, {p.x + 7, p.y - 2.5}, {p.x + 7, p.y + 2.5}, {p.x - 7, p.y + 2.5}}, p,
        i * 47.0));
  }
}

// A box of corners (l, t) and (r, b) with two crossing ribbon strips, each 14 % of the box's
// width.
void Present(TArt& a, double l, double t, double r, double b, uint32_t light, uint32_t dark,
             uint32_t ribbon) {
  a.Pen(Mix(dark, 0, 0.4), 2);
  a.Bands({{l, t}, {r, t}, {r, b}, {l, b}}, light, dark, 0, 8);
  a.NoPen();
  a.Fill(ribbon);
  const double mid = (l + r) / 2, w = (r - l) * 0.07;
  a.Shape({{mid - w, t}, {mid + w, t}, {mid + w, b}, {mid - w, b}});
  // The horizontal strip also takes its width w from the box's width, so both strips are equally
  // thick.
  a.Shape({{l, (t + b) / 2 - w}, {r, (t + b) / 2 - w}, {r, (t + b) / 2 + w}, {l, (t + b) / 2 + w}});
}

} // namespace

void Muffin(TArt& a) {
  a.Pen(0x8A4A1A, 3);
  // The wrapper narrows from 200 wide at the top to 150 at the bottom.
  a.Bands({{100, 230}, {300, 230}, {275, 375}, {125, 375}}, 0xF8B8C8, 0xD87090, 0, 10);
  a.Pen(0xC06A8A, 3);
  // The pleats split the top edge into eighths of 25 and the bottom into eighths of 150 / 8 =
  // 18.75, so each line joins matching points.
  for (int i = 1; i < 8; ++i) a.Line({{100 + i * 25.0, 232}, {125 + i * 18.75, 373}});
  a.Pen(0xC0A0B0, 2);
  TPathBuilder cream({85, 235});
  // Six scallops of 38 pixels each; odd ones end 10 higher. The last one ends at x = 313.
  for (int i = 0; i < 6; ++i)
    cream.CurveTo({85 + i * 38.0, 205}, {105 + i * 38.0, 190},
                  {123 + i * 38.0, 215.0 - (i % 2) * 10});
  // The path rises into a dome peaking near y = 70 and returns to the start point {85, 235}.
  cream.CurveTo({330, 180}, {290, 120}, {250, 120})
      .CurveTo({250, 70}, {150, 70}, {150, 120})
      .CurveTo({110, 120}, {70, 180}, {85, 235});
  a.Bands(cream.Done(), 0xFFFFFF, 0xFFD8E8, 90, 8);
  Sprinkles(a, {200, 160}, 95, 45, 22);
  a.Pen(0x6A0A14, 2);
  a.Glow({215, 75}, 24, 24, {208, 68}, 0xB0101E, 0xFF5A6A, 5);
  a.Pen(0x3A6A1A, 3);
  // The stem starts at the top of the cherry, which is centred at {215, 75} with radius 24.
  a.Line(TPathBuilder({218, 52}).CurveTo({222, 35}, {235, 25}, {250, 20}).Done());
}

void Lutscher(TArt& a) {
  a.Pen(0xB8B0A0, 2);
  a.Fill(0xFFFFFF);
  // The stick comes first; the candy disc, which reaches down to y = 270, covers its top end.
  a.Shape({{193, 230}, {207, 230}, {207, 390}, {193, 390}});
  const uint32_t colours[] = {0xE8304A, 0xFFFFFF, 0x3A8AE0, 0xFFFFFF, 0xF0B020, 0xFFFFFF};
  a.Pen(0x8A1A2A, 3);
  a.Fill(0xFFFFFF);
  a.Ellipse({200, 150}, 120, 120);
  a.NoPen();
  // A spiral of coloured wedges.
  for (int i = 0; i < 6; ++i) {
    TPath band;
    // The outer edge turns 12° per step while the radius grows from 4 to 116, one full turn in 30
    // steps. It returns along the same spiral shifted by 30°, so each wedge is 30° wide and 60°
    // from the next.
    for (int k = 0; k <= 30; ++k)
      band.push_back(Polar({200, 150}, 4 + 112.0 * k / 30, i * 60.0 + k * 12));
    for (int k = 30; k >= 0; --k)
      band.push_back(Polar({200, 150}, 4 + 112.0 * k / 30, i * 60.0 + 30 + k * 12));
    a.Fill(colours[i]);
    a.Shape(band);
  }
  // The bow sits on the stick just below the candy.
  Schleife(a, {200, 275}, 0.45);
}

void Wimpelkette(TArt& a) {
  const uint32_t colours[] = {0xE8304A, 0xF0B020, 0x3A8AE0, 0x4AB84A, 0xB050D0, 0xF07AA0};
  // A parabola: 170 at x = 200 and about 7.5 at x = 10, so the rope hangs lowest in the middle.
  const auto rope = [](double x) { return 110 + 0.0045 * (x - 200) * (x - 200) * -1 + 60; };
  a.Pen(0x6A5A4A, 4);
  TPath line;
  for (int x = 10; x <= 390; x += 10) line.push_back({double(x), rope(x)});
  a.Line(line);
  for (int i = 0; i < 6; ++i) {
    // Six pennants, each 52 wide at 60 spacing from x = 22, pointing 110 below the middle of their
    // top edge.
    const double x0 = 22 + i * 60.0, x1 = x0 + 52;
    a.Pen(Mix(colours[i], 0, 0.35), 2);
    a.Bands({{x0, rope(x0)}, {x1, rope(x1)}, {(x0 + x1) / 2, (rope(x0) + rope(x1)) / 2 + 110}},
            Mix(colours[i], 0xFFFFFF, 0.3), colours[i], 90, 6);
  }
  for (int i = 0; i < 5; ++i) {
    // The second row hangs 120 lower, is shifted by 30 and has five pennants using the colours in
    // reverse.
    const double x0 = 52 + i * 60.0, x1 = x0 + 52;
    a.Pen(Mix(colours[5 - i], 0, 0.35), 2);
    a.Bands(
        {{x0, rope(x0) + 120}, {x1, rope(x1) + 120}, {(x0 + x1) / 2, rope((x0 + x1) / 2) + 210}},
        Mix(colours[5 - i], 0xFFFFFF, 0.3), colours[5 - i], 90, 6);
  }
  a.Pen(0x6A5A4A, 4);
  TPath second;
  // The second rope is drawn after its pennants, while the first rope is drawn before its own.
  for (int x = 40; x <= 370; x += 10) second.push_back({double(x), rope(x) + 120});
  a.Line(second);
}

void Troete(TArt& a) {
  a.Pen(0x7A1A5A, 3);
  const TPath horn = {{60, 330}, {260, 150}, {300, 120}, {320, 150}, {300, 180}, {90, 360}};
  a.Bands(horn, 0xFF9AD0, 0xC02A8A, 45, 12);
  a.NoPen();
  a.Fill(0xFFE060);
  for (int i = 0; i < 4; ++i) {
    // Stripes at t = 0.2, 0.4, 0.6 and 0.8 along the horn from the wide end towards the
    // mouthpiece.
    const double t = 0.2 + i * 0.2;
    const TPt p{60 + (300 - 60) * t, 345 - (345 - 150) * t};
    // Each stripe's half height shrinks from 36 to 18 as the horn narrows; it is turned by 48°
    // about its own centre.
    a.Shape(Transform({{p.x - 4, p.y - 30 * (1 - t) - 12},
                       {p.x + 6, p.y - 30 * (1 - t) - 12},
                       {p.x + 6, p.y + 30 * (1 - t) + 12},
                       {p.x - 4, p.y + 30 * (1 - t) + 12}},
                      p, 48));
  }
  a.Pen(0x3A8AE0, 6);
  // The streamer starts near the horn's point at {310, 140} and curls away in two bends.
  a.Line(TPathBuilder({310, 140})
             .CurveTo({350, 110}, {380, 150}, {350, 170})
             .CurveTo({320, 190}, {330, 230}, {370, 220})
             .Done());
  const uint32_t colours[] = {0xE8304A, 0x4AB84A, 0xF0B020};
  a.NoPen();
  for (int i = 0; i < 9; ++i) {
    a.Fill(colours[i % 3]);
    // Nine dots fan from −30° to 66° around {320, 110} at radii 50, 68 and 86, in turn.
    a.Ellipse(Polar({320, 110}, 50 + (i % 3) * 18, -30 + i * 12.0), 6, 6);
  }
}

void Eistuete(TArt& a) {
  a.Pen(0x9A6A2A, 3);
  a.Bands({{130, 210}, {270, 210}, {200, 390}}, 0xF0C080, 0xC88A40, 0, 8);
  a.Pen(0xA87A3A, 2);
  for (int i = 1; i < 5; ++i) {
    // The lines from both sides meet the bottom from mirrored offsets, so they cross and make the
    // waffle pattern.
    a.Line({{130 + i * 28.0, 210}, {200 + (i - 2.5) * 8, 360}});
    a.Line({{270 - i * 28.0, 210}, {200 - (i - 2.5) * 8, 360}});
  }
  a.Pen(0xA0788A, 2);
  // Two scoops sit side by side on the cone's rim, with a third above them.
  a.Glow({165, 190}, 55, 48, {150, 175}, 0xE8A0C0, 0xFFD8E8, 8);
  a.Glow({240, 190}, 55, 48, {225, 175}, 0xD8C8A0, 0xFFF6D8, 8);
  a.Glow({200, 130}, 60, 55, {185, 115}, 0x8A5A3A, 0xC8946A, 8);
  a.Pen(0x6A0A14, 2);
  a.Glow({210, 70}, 20, 20, {204, 64}, 0xB0101E, 0xFF5A6A, 5);
  // The sprinkles cover only the top scoop.
  Sprinkles(a, {200, 130}, 40, 30, 10);
}

void Geschenke(TArt& a) {
  // Drawn back to front: the left box, then the right one, which overlaps it from x = 210, then
  // the small box on top.
  Present(a, 40, 220, 230, 380, 0x9AC8FF, 0x3A6AC8, 0xF0B020);
  Present(a, 210, 260, 360, 380, 0xFF9AB0, 0xD02048, 0xFFFFFF);
  Present(a, 90, 110, 220, 220, 0xB8E89A, 0x4A9A3A, 0xE8304A);
  // Each bow sits at the top centre of its box: 155 = (90 + 220) / 2 and 285 = (210 + 360) / 2.
  Schleife(a, {155, 108}, 0.35);
  Schleife(a, {285, 258}, 0.35);
}

void Tortenstueck(TArt& a) {
  a.Pen(0x7A7A8A, 2);
  a.Fill(0xF4F4FA);
  // The plate comes first, so the slice covers its back.
  a.Ellipse({200, 350}, 170, 28);
  a.Pen(0x8A4A2A, 2);
  a.Bands({{60, 250}, {300, 190}, {300, 320}, {60, 350}}, 0xF8D8B0, 0xD89A60, 90, 10);
  // The side face shares the front face's edge at x = 300, from y = 190 to 320.
  a.Bands({{300, 190}, {360, 230}, {360, 340}, {300, 320}}, 0xE8B880, 0xB87840, 0, 6);
  a.NoPen();
  a.Fill(0xF06A8A);
  // The jam stripe crosses the front face and continues on the side face, matching it at x = 300
  // between y = 248 and 262.
  a.Shape({{60, 292}, {300, 248}, {300, 262}, {60, 306}});
  a.Shape({{300, 248}, {360, 285}, {360, 299}, {300, 262}});
  a.Pen(0xD8B0C0, 2);
  // The icing rides a little above the top edges of both faces and overlaps them.
  a.Bands({{50, 245}, {300, 180}, {370, 225}, {360, 240}, {300, 200}, {60, 262}}, 0xFFFFFF,
          0xFFE0EA, 90, 4);
  a.Pen(0x6A0A14, 2);
  a.Glow({290, 165}, 24, 24, {283, 158}, 0xB0101E, 0xFF5A6A, 5);
}

} // namespace clipart
