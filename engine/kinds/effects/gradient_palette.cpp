// The gradient's palette: the 256-entry base list from two colours, colour stops, a preset
// or the computed rainbow, then run through by the fill method. Built only when stale.
#include <cmath>
#include <initializer_list>

#include "engine/kinds/effects/gradient_effect.h"

namespace dtp {

namespace {

// A preset stop: a position from 0 to 1 and 8-bit red, green and blue; BuildPalette turns it into
// an opaque colour.
struct TPresetStop {
  double Position;
  uint8_t R, G, B;
};

// A preset's stored name and its stops in ascending position, added to the colour-stop list in
// that order.
struct TPreset {
  const char* Text;
  std::initializer_list<TPresetStop> Stops;
};

// Rainbow (15) has no stops: its colours are computed.
const TPreset kPresets[kGradientPresetCount] = {
    {"EarlySunset",
     {{0, 0, 0, 130},
      {0.34, 122, 0, 133},
      {0.6, 170, 0, 110},
      {0.87, 255, 0, 0},
      {1, 255, 126, 0}}},
    {"LateSunset",
     {{0, 0, 0, 0},
      {0.2, 26, 0, 64},
      {0.45, 42, 0, 64},
      {0.74, 118, 0, 64},
      {0.82, 190, 55, 34},
      {1, 255, 191, 0}}},
    {"Nightfall",
     {{0, 0, 0, 0},
      {0.5, 16, 22, 166},
      {0.7, 16, 22, 166},
      {0.86, 110, 6, 212},
      {1, 139, 60, 147}}},
    {"Daybreak", {{0, 94, 158, 255}, {0.5, 152, 200, 249}, {1, 255, 235, 250}}},
    {"Horizon",
     {{0, 218, 234, 244},
      {0.13, 118, 144, 185},
      {0.18, 131, 166, 194},
      {0.52, 255, 255, 255},
      {0.58, 129, 49, 46},
      {0.71, 187, 79, 76},
      {0.94, 233, 216, 210},
      {1, 88, 42, 32}}},
    {"Desert",
     {{0, 252, 159, 201},
      {0.13, 248, 176, 73},
      {0.19, 248, 176, 73},
      {0.63, 254, 230, 241},
      {0.69, 198, 10, 75},
      {0.81, 183, 68, 130},
      {1, 248, 176, 73}}},
    {"Ocean", {{0, 3, 212, 168}, {0.25, 31, 214, 220}, {1, 0, 92, 191}}},
    {"CalmWater",
     {{0, 204, 204, 255},
      {0.17, 154, 204, 255},
      {0.36, 153, 102, 255},
      {0.59, 203, 154, 255},
      {0.81, 164, 204, 255},
      {1, 204, 204, 255}}},
    {"Fire", {{0, 255, 242, 0}, {0.72, 243, 3, 1}, {1, 79, 8, 8}}},
    {"Fog", {{0, 132, 136, 196}, {0.53, 212, 222, 255}, {0.83, 212, 222, 255}, {1, 150, 171, 148}}},
    {"Moss", {{0, 221, 235, 207}, {0.5, 162, 188, 118}, {1, 21, 107, 19}}},
    {"Peacock",
     {{0, 51, 153, 255},
      {0.16, 0, 204, 204},
      {0.46, 150, 154, 254},
      {0.59, 51, 105, 151},
      {0.7, 50, 61, 193},
      {0.81, 17, 112, 254},
      {1, 0, 102, 153}}},
    {"Wheat",
     {{0, 251, 234, 199},
      {0.16, 254, 231, 241},
      {0.37, 250, 199, 125},
      {0.61, 251, 171, 127},
      {0.81, 251, 213, 163},
      {1, 254, 230, 239}}},
    {"Parchment",
     {{0, 255, 239, 209}, {0.55, 243, 236, 212}, {0.75, 230, 222, 196}, {1, 209, 195, 159}}},
    {"Mahogany", {{0, 214, 178, 156}, {0.5, 190, 124, 76}, {0.75, 146, 75, 33}, {1, 104, 49, 19}}},
    {"Rainbow", {}},
    {"RainbowII",
     {{0, 255, 51, 153},
      {0.23, 255, 102, 51},
      {0.48, 255, 248, 2},
      {0.8, 4, 163, 150},
      {1, 51, 102, 255}}},
    {"Gold",
     {{0, 230, 220, 172},
      {0.12, 230, 214, 136},
      {0.3, 200, 173, 78},
      {0.45, 229, 214, 136},
      {0.77, 200, 174, 80},
      {1, 229, 219, 170}}},
    {"Gold2",
     {{0, 250, 227, 172},
      {0.13, 190, 147, 43},
      {0.63, 250, 227, 173},
      {0.67, 189, 146, 45},
      {0.69, 132, 95, 24},
      {0.79, 151, 122, 55},
      {1, 250, 227, 183}}},
    {"Brass",
     {{0, 132, 87, 0},
      {0.14, 253, 166, 0},
      {0.28, 132, 87, 0},
      {0.42, 253, 166, 0},
      {0.58, 132, 87, 0},
      {0.72, 253, 166, 0},
      {0.87, 132, 87, 0},
      {1, 253, 166, 0}}},
    {"Chrome",
     {{0, 254, 254, 254},
      {0.16, 38, 38, 38},
      {0.18, 253, 253, 253},
      {0.42, 101, 101, 101},
      {0.54, 207, 207, 207},
      {0.66, 203, 203, 203},
      {0.76, 37, 37, 37},
      {0.79, 253, 253, 253},
      {1, 129, 129, 129}}},
    {"ChromeII",
     {{0, 203, 203, 203},
      {0.13, 95, 95, 95},
      {0.21, 95, 95, 95},
      {0.61, 255, 255, 255},
      {0.63, 239, 239, 239},
      {0.69, 43, 43, 43},
      {1, 234, 234, 234}}},
    {"Silver",
     {{0, 255, 255, 255},
      {0.32, 126, 133, 151},
      {0.47, 228, 228, 228},
      {0.85, 126, 133, 150},
      {1, 228, 228, 228}}},
    {"Sapphire",
     {{0, 0, 1, 131},
      {0.14, 0, 70, 254},
      {0.28, 0, 1, 131},
      {0.42, 0, 70, 254},
      {0.56, 0, 1, 131},
      {0.7, 0, 70, 254},
      {0.84, 0, 1, 131},
      {1, 0, 70, 254}}},
};

// Each channel nint((1 − t) · a + t · b); evaluated in extended precision like the rest of
// the palette arithmetic, so that near-ties round as they always did.
TColor32 Lerp(TColor32 a, TColor32 b, float t) {
  // All four bytes are blended, alpha included. Example: channels 0 and 255 at t = 0.5 give 127.5,
  // which nearbyintl rounds to 128 under the default ties-to-even mode.
  const long double lt = t;
  TColor32 result = 0;
  for (int shift = 0; shift <= 24; shift += 8) {
    const long double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    const long double v = std::nearbyintl((1.0L - lt) * ca + lt * cb);
    result |= static_cast<TColor32>(v) << shift;
  }
  return result;
}

// Palette entry i comes from this base entry.
int FillMethodSource(int32_t method, int i) {
  // Maps palette entry i to a base entry, always within 0..255. Col1-Col2-Col1 rises to 254 at i =
  // 127 and 128 and falls back to 0 at 255; Col2-Col1-Col2 is its mirror, 255 at both ends and 1
  // in the middle.
  switch (method) {
  case gfCol2ToCol1:
    return 255 - i;
  case gfCol1Col2Col1:
    return 255 - std::abs(255 - 2 * i);
  case gfCol2Col1Col2:
    return std::abs(255 - 2 * i);
  default:
    return i;
  }
}

} // namespace

std::string GradientPresetText(int i) {
  return i >= 0 && i < kGradientPresetCount ? kPresets[i].Text : "";
}

TColor32 RainbowColor(int i) {
  // i = 0 gives 380 and i = 255 gives 780. The truncated t picks the band; in most bands one
  // channel ramps linearly while another stays at full.
  const long double w = 380.0L + static_cast<long double>(i) * 400.0L / 255.0L;
  const int t = static_cast<int>(w);
  long double r = 0, g = 0, b = 0;
  if (t >= 380 && t <= 439) {
    r = (440.0L - w) / 60.0L;
    b = 1;
  } else if (t >= 440 && t <= 489) {
    g = (w - 440.0L) / 50.0L;
    b = 1;
  } else if (t >= 490 && t <= 509) {
    g = 1;
    b = (510.0L - w) / 20.0L;
  } else if (t >= 510 && t <= 579) {
    r = (w - 510.0L) / 70.0L;
    g = 1;
  } else if (t >= 580 && t <= 644) {
    r = 1;
    g = (645.0L - w) / 65.0L;
  } else if (t >= 645 && t <= 780) {
    r = 1;
  }
  long double f = 0;
  // The brightness factor is 0.3 at both ends, rising to 1 by 420 and falling after 700, so i =
  // 255 (w = 780) gets 0.3.
  if (t >= 380 && t <= 419)
    f = 0.3L + 0.7L * (w - 380.0L) / 40.0L;
  else if (t >= 420 && t <= 700)
    f = 1;
  else if (t >= 701 && t <= 780)
    f = 0.3L + 0.7L * (780.0L - w) / 80.0L;
  // Each non-zero channel becomes nint(255 · (c · f)^0.8): i = 0 has r = b = 1 and f = 0.3, which
  // gives red and blue 97 and green 0.
  const auto channel = [f](long double c) -> TColor32 {
    if (c == 0) return 0;
    return static_cast<TColor32>(std::nearbyintl(255.0L * std::pow(c * f, 0.8L)));
  };
  // The rainbow is always fully opaque.
  return 0xFF000000u | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

void TdtpGradientEffect::TwoColorBase(TPalette& base) const {
  // Entry i blends at i/255, so entry 0 is Color1 and entry 255 rounds to Color2.
  const float step = 1.0f / 255.0f;
  for (int i = 0; i < 256; ++i) base[i] = Lerp(m_Color1, m_Color2, static_cast<float>(i) * step);
}

void TdtpGradientEffect::StopsBase(TPalette& base) const {
  const int n = m_ColorStops.Count();
  // With no stops, the palette falls back to the two-colour ramp; a single stop fills every entry
  // with its colour.
  if (n == 0) {
    TwoColorBase(base);
    return;
  }
  if (n == 1) {
    base.fill(m_ColorStops.Items(0)->Color());
    return;
  }
  const auto pos = [](const TdtpColorStop* s) { return static_cast<float>(s->Position()); };
  // Stops at one position, or out of order, get a factor of 1 instead of a division by zero or a
  // negative slope.
  const auto inverse = [&](const TdtpColorStop* l, const TdtpColorStop* r) {
    const float d = pos(r) - pos(l);
    return d > 0 ? 1.0f / d : 1.0f;
  };
  const TdtpColorStop* l = m_ColorStops.Items(0);
  const TdtpColorStop* r = m_ColorStops.Items(1);
  int k = 2;
  float inv = inverse(l, r);
  const float step = 1.0f / 255.0f;
  // Works in one pass, with the pair (l, r) only moving forward, which relies on ascending
  // positions. Example with stops at 0, 0.5 and 1: entry 64 has x ≈ 0.251, between the first two
  // stops, so inv = 2 and t ≈ 0.502.
  for (int j = 0; j < 256; ++j) {
    const float x = static_cast<float>(j) * step;
    // k < n keeps the last pair once the stops run out; an x past the last stop then clamps to t =
    // 1, and an x before the first stop clamps to t = 0.
    while (x > pos(r) && k < n) {
      l = r;
      r = m_ColorStops.Items(k++);
      inv = inverse(l, r);
    }
    float t = (x - pos(l)) * inv;
    // Beyond two stops at one position the factor of 1 would blend them by the distance;
    // past the last stop the gradient keeps that stop's colour.
    if (pos(r) == pos(l) && x > pos(r)) t = 1;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    base[j] = Lerp(l->Color(), r->Color(), t);
  }
}

void TdtpGradientEffect::BuildPalette() {
  // An explicit palette is used as given, without the fill method.
  if (m_PaletteMethod == pmPalette) {
    m_PaletteValid = true;
    return;
  }
  TPalette base;
  if (m_PaletteMethod == pmPreset) {
    // The preset's stops replace the user's, so ColorStops afterwards shows them; Rainbow leaves
    // the list empty.
    m_ColorStops.Clear();
    if (m_Preset == kRainbowPreset) {
      for (int i = 0; i < 256; ++i) base[i] = RainbowColor(i);
    } else if (m_Preset >= 0 && m_Preset < kGradientPresetCount) {
      for (const TPresetStop& s : kPresets[m_Preset].Stops)
        m_ColorStops.Add(0xFF000000u | (TColor32(s.R) << 16) | (TColor32(s.G) << 8) | s.B,
                         s.Position);
      StopsBase(base);
    } else {
      // A preset outside 0..23 gives the two-colour ramp.
      TwoColorBase(base);
    }
  } else if (m_PaletteMethod == pmColorStops) {
    StopsBase(base);
  } else {
    // Covers pmTwoColors and any unknown method value.
    TwoColorBase(base);
  }
  // The fill method reorders the base into the palette; for example, Col2 to Col1 puts base[255]
  // in entry 0.
  for (int i = 0; i < 256; ++i) m_Palette[i] = base[FillMethodSource(m_FillMethod, i)];
  m_PaletteValid = true;
}

} // namespace dtp
