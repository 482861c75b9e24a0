// The application icon: a greeting card standing a little opened, a heart and a small
// star on its front, over a soft shadow. Shapes are filled with antialiasing onto a
// transparent bitmap; the front's perspective comes from mapping flat card coordinates
// into its four corners.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/raster/polygon32.h"
#include "tools/art/make_previews.h"

namespace previews {

using namespace dtp;

namespace {

constexpr double kPi = std::numbers::pi;

// A point of the quadrilateral tl, tr, br, bl at flat coordinates u, v in 0 … 1.
struct TQuad {
  TPt tl, tr, br, bl;
  TPt At(double u, double v) const {
    const TPt top{tl.x + (tr.x - tl.x) * u, tl.y + (tr.y - tl.y) * u};
    const TPt bottom{bl.x + (br.x - bl.x) * u, bl.y + (br.y - bl.y) * u};
    return {top.x + (bottom.x - top.x) * v, top.y + (bottom.y - top.y) * v};
  }
  TPath Path() const { return {tl, tr, br, bl}; }
};

// The classic heart curve, about 1 unit wide, centred on (u, v) and `size` wide in flat
// card coordinates.
TPath Heart(const TQuad& q, double u, double v, double size, double aspect) {
  TPath path;
  for (int i = 0; i < 96; ++i) {
    const double t = 2 * kPi * i / 96;
    const double x = 16 * std::pow(std::sin(t), 3) / 34;
    const double y =
        -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t)) / 34;
    path.push_back(q.At(u + x * size, v + y * size * aspect));
  }
  return path;
}

TPath Star(const TQuad& q, double u, double v, double outer, double inner, double aspect) {
  TPath path;
  for (int i = 0; i < 8; ++i) {
    const double a = kPi * i / 4 - kPi / 2, r = i % 2 ? inner : outer;
    path.push_back(q.At(u + r * std::cos(a), v + r * std::sin(a) * aspect));
  }
  return path;
}

// Fills the path with a vertical gradient from `top` to `bottom` colour between y1 and y2,
// merged over what is there (the background is transparent).
void FillGradient(TBitmap32& bitmap, const TPath& path, TColor32 top, TColor32 bottom, double y1,
                  double y2) {
  TPolygon32 polygon;
  for (const TPt& p : path) polygon.Add(p.x, p.y);
  polygon.Render(bitmap.BoundsRect(), [&](int y, int x, int length, uint8_t coverage) {
    const double t = std::clamp((y + 0.5 - y1) / (y2 - y1), 0.0, 1.0);
    TColor32 color = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const double a = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
      color |= static_cast<TColor32>(std::lround(a + (b - a) * t)) << shift;
    }
    color |= static_cast<TColor32>(coverage) << 24;
    TBitmap32 run(length, 1);
    run.Clear(color);
    run.DrawMode = dmBlend;
    run.CombineMode = cmMerge;
    bitmap.Draw(x, y, run);
  });
}

} // namespace

TBitmap32 AppIcon() {
  TBitmap32 icon(kIconSize, kIconSize);
  icon.Clear(0);
  icon.CombineMode = cmMerge;

  // Shadow under the card: a few widening, ever fainter ellipses.
  for (int i = 0; i < 6; ++i) {
    TPath shadow;
    const double rx = 92 + i * 5, ry = 10 + i * 2.2;
    for (int k = 0; k < 64; ++k)
      shadow.push_back(
          {134 + rx * std::cos(2 * kPi * k / 64), 226 + ry * std::sin(2 * kPi * k / 64)});
    FillPath(icon, shadow, 0x14000000u);
  }

  constexpr TColor32 kLine = 0xFF5A2634;
  // The inside page behind, receding to the right.
  const TQuad inside{{62, 40}, {198, 50}, {198, 206}, {62, 220}};
  FillGradient(icon, inside.Path(), 0xFFFFFFFF, 0xFFF3E9DC, 40, 220);
  StrokePath(icon, inside.Path(), 5, kLine, true);
  // A few lines of writing on the inside, where the front leaves it open.
  for (int i = 0; i < 3; ++i) {
    const double v = 0.42 + i * 0.12;
    StrokePath(icon, {inside.At(0.80, v), inside.At(0.93, v)}, 4, 0xFFC9B8A8, false);
  }

  // The front, swung a little towards the viewer: its free edge is nearer and longer.
  const TQuad front{{62, 40}, {152, 20}, {152, 244}, {62, 220}};
  FillGradient(icon, front.Path(), 0xFFFF8FA6, 0xFFE0405F, 20, 244);
  StrokePath(icon, front.Path(), 5, kLine, true);

  const TPath heart = Heart(front, 0.5, 0.52, 0.78, 0.62);
  FillPath(icon, heart, 0xFFFFFFFF);
  const TPath inner = Heart(front, 0.5, 0.535, 0.56, 0.62);
  FillGradient(icon, inner, 0xFFF2384F, 0xFFB81533, 90, 180);
  const TPath star = Star(front, 0.78, 0.16, 0.13, 0.045, 0.55);
  FillPath(icon, star, 0xFFFFE27A);
  StrokePath(icon, star, 2, 0xFFB8860B, true);
  return icon;
}

} // namespace previews
