// The per-pixel colour effects: the function base, HSL adjustment and sepia.
#include <algorithm>
#include <cmath>

#include "engine/kinds/effects/color_effects.h"
#include "platform/core/text.h"
#include "platform/xml/values.h"

namespace dtp {

// Treats the bitmap as one unbroken run of Width · Height pixels. A pixel above $00FFFFFF has
// alpha not 0: $00FFFFFF (white, alpha 0) is skipped, while $01000000 is processed.
void TdtpColorFunctionEffect::Apply(TBitmap32& bitmap, const TDeviceContext& /*context*/) {
  TColor32* p = bitmap.Bits();
  const size_t count = size_t(bitmap.Width()) * bitmap.Height();
  for (size_t k = 0; k < count; ++k)
    if (p[k] > 0x00FFFFFFu) ProcessPixel(p[k]);
}

namespace {

// Held to 0 … 1; NaN counts as 0.
inline float Clamp01(float x) {
  return x > 0 ? (x < 1 ? x : 1) : 0;
}

// nint(255 · v) as a channel.
inline uint32_t Level255(float v) {
  const float x = 255.0f * v;
  // The negated compare sends NaN and negative values to 0.
  if (!(x > 0)) return 0;
  if (x >= 255) return 255;
  return static_cast<uint32_t>(std::nearbyint(x));
}

// h brought into 0 … 1 by whole turns (1 stays 1). Values of 2^24 and beyond (and the
// infinities), which one step at a time would never bring down, count as whole numbers;
// below that the bulk of the turns is taken in one exact step, so the result is the same
// as taking them one at a time.
float WrapHue(float h) {
  if (!(std::fabs(h) < 16777216.0f)) return h > 0 ? 1.0f : (h < 0 ? 0.0f : h);
  // Example: h = 5.3 loses trunc(5.3) − 1 = 4 and becomes 1.3, and the loop below brings it to
  // about 0.3. h = −3.2 gains 2 and becomes −1.2, then two steps bring it to 0.8.
  if (h > 2)
    h -= std::trunc(h) - 1;
  else if (h < -2)
    h += std::trunc(-h) - 1;
  while (h > 1) h -= 1;
  while (h < 0) h += 1;
  return h;
}

inline uint32_t HueLevel(float x, float m1, float m2) {
  // x is h + 1/3 or h − 1/3 and can leave 0 … 1, so floor wraps it. For h = 0.9, red's x = 1.233
  // gives t = 0.233. The four branches rise from m1 to m2, hold m2 up to t = 1/2, fall back up to
  // t = 2/3, and stay at m1 after that.
  const float t = x - std::floor(x);
  const float t6 = 6 * t;
  float v;
  if (t6 < 1)
    v = m1 + (m2 - m1) * t6;
  else if (2 * t < 1)
    v = m2;
  else if (3 * t < 2)
    v = m1 + (m2 - m1) * (2.0f / 3.0f - t) * 6;
  else
    v = m1;
  return Level255(v);
}

} // namespace

void TdtpHSLAdjustEffect::ProcessPixel(TColor32& pixel) {
  const float r = float((pixel >> 16) & 0xFF) / 255.0f;
  const float g = float((pixel >> 8) & 0xFF) / 255.0f;
  const float b = float(pixel & 0xFF) / 255.0f;
  const float cmax = std::max(b, std::max(g, r));
  const float cmin = std::min(b, std::min(g, r));
  float l = (cmax + cmin) / 2;
  float h = 0, s = 0;
  // A grey pixel keeps h = s = 0. A positive Saturation offset still colours it, at hue
  // WrapHue(Hue).
  if (cmax != cmin) {
    const float d = cmax - cmin;
    // The divisor depends on which half lightness is in; for l < 0.5, cmax + cmin is never 0 here
    // because cmax > cmin.
    s = l >= 0.5f ? d / (2 - cmax - cmin) : d / (cmax + cmin);
    // Red is tested first, so a tie with red takes red's sector, and cmax != g means blue is the
    // maximum. Pure red gives 0, pure green 2/6 and pure blue 4/6.
    if (cmax == r)
      h = (g - b) / d;
    else if (cmax != g)
      h = (r - g) / d + 4;
    else
      h = (b - r) / d + 2;
    h = h / 6;
    // Only red's sector can go negative (g < b). For r = 1, g = 0, b = 0.5 this gives −0.5 / 6 ≈
    // −0.083, which becomes 0.917.
    if (h < 0) h += 1;
  }
  h = WrapHue(h + m_Hue);
  s = Clamp01(s + m_Saturation);
  l = Clamp01(l + m_Lightness);
  uint32_t red, green, blue;
  // A saturation of 0 yields grey at the lightness level.
  if (s == 0) {
    red = green = blue = Level255(l);
  } else {
    const float m2 = l <= 0.5f ? l * (1 + s) : l + s - l * s;
    const float m1 = 2 * l - m2;
    // Red is read a third of a turn ahead of the hue and blue a third behind.
    red = HueLevel(h + 1.0f / 3.0f, m1, m2);
    green = HueLevel(h, m1, m2);
    blue = HueLevel(h - 1.0f / 3.0f, m1, m2);
  }
  pixel = (pixel & 0xFF000000u) | (red << 16) | (green << 8) | blue;
}

// A value that does not parse is ignored for the three known names. Any other name goes to the
// base.
void TdtpHSLAdjustEffect::SetPropertyText(std::string_view name, std::string_view value) {
  const auto number = xml::ParseFloat(value);
  if (SameText(name, "Hue")) {
    if (number) SetHue(static_cast<float>(*number));
  } else if (SameText(name, "Saturation")) {
    if (number) SetSaturation(static_cast<float>(*number));
  } else if (SameText(name, "Lightness")) {
    if (number) SetLightness(static_cast<float>(*number));
  } else {
    TdtpColorFunctionEffect::SetPropertyText(name, value);
  }
}

void TdtpHSLAdjustEffect::SetHue(float value) {
  // An unchanged value records nothing. The old value is turned to text before it is overwritten,
  // and Changed follows the assignment.
  if (value == m_Hue) return;
  RecordChange("Hue", xml::SingleToText(m_Hue));
  m_Hue = value;
  Changed();
}

void TdtpHSLAdjustEffect::SetSaturation(float value) {
  if (value == m_Saturation) return;
  RecordChange("Saturation", xml::SingleToText(m_Saturation));
  m_Saturation = value;
  Changed();
}

void TdtpHSLAdjustEffect::SetLightness(float value) {
  if (value == m_Lightness) return;
  RecordChange("Lightness", xml::SingleToText(m_Lightness));
  m_Lightness = value;
  Changed();
}

// Assigns the fields directly, with no undo and no Changed. An absent attribute reads as 0.
void TdtpHSLAdjustEffect::LoadFromXml(xml::TXmlNode node) {
  TdtpColorFunctionEffect::LoadFromXml(node);
  m_Hue = static_cast<float>(node.ReadFloat("Hue", 0));
  m_Saturation = static_cast<float>(node.ReadFloat("Saturation", 0));
  m_Lightness = static_cast<float>(node.ReadFloat("Lightness", 0));
}

void TdtpHSLAdjustEffect::SaveToXml(xml::TXmlNode node) const {
  TdtpColorFunctionEffect::SaveToXml(node);
  // The 0 passed here is the same default LoadFromXml reads back for an absent attribute.
  node.WriteFloat("Hue", m_Hue, 0);
  node.WriteFloat("Saturation", m_Saturation, 0);
  node.WriteFloat("Lightness", m_Lightness, 0);
}

void TdtpSepiaEffect::ProcessPixel(TColor32& pixel) {
  // The weights sum to 256, so the shift gives a weighted average that stays within a byte (white
  // gives 255). Example: grey 200 with depth 35 gives red min(255, 270) = 255, green 235 and blue
  // 200.
  const uint32_t grey =
      (((pixel >> 16) & 0xFF) * 61 + ((pixel >> 8) & 0xFF) * 174 + (pixel & 0xFF) * 21) >> 8;
  // Widened so that grey + 2 · depth cannot overflow for any int32 depth.
  const int64_t depth = m_Depth;
  const auto red = static_cast<uint8_t>(std::min<int64_t>(255, grey + 2 * depth));
  const auto green = static_cast<uint8_t>(std::min<int64_t>(255, grey + depth));
  pixel = (pixel & 0xFF000000u) | (uint32_t(red) << 16) | (uint32_t(green) << 8) | grey;
}

void TdtpSepiaEffect::LoadFromXml(xml::TXmlNode node) {
  TdtpColorFunctionEffect::LoadFromXml(node);
  // An absent Depth reads as 0, not the 35 a new effect starts with.
  m_Depth = static_cast<int32_t>(node.ReadInteger("Depth", 0));
}

void TdtpSepiaEffect::SaveToXml(xml::TXmlNode node) const {
  TdtpColorFunctionEffect::SaveToXml(node);
  node.WriteInteger("Depth", m_Depth, 0);
}

} // namespace dtp
