/*
 * Draws a drop shadow behind a shape's bitmap by handing its settings, turned into pixel counts,
 * to the active shadow kernel. Apply scales the millimetre offsets and blur by the device's
 * ScreenDpm, folds both offsets into one shift along the row-order pixel sequence, and sets the
 * blur window. AdjustMargins widens the shape's margins by how far the shadow can reach. Each
 * setter returns early on an equal value, records the old value as text for undo, stores the new
 * one and calls Changed. SetPropertyText routes parsed text to those setters.
 */
#include "engine/kinds/effects/shadow_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/kinds/effects/shadow_kernels.h"
#include "platform/core/text.h"
#include "platform/xml/values.h"

namespace dtp {

namespace {

// nint(x) held to what 64-bit arithmetic can carry; NaN counts as 0.
int64_t RoundHeld(double x) {
  // Only NaN compares unequal to itself.
  if (!(x == x)) return 0;
  // Well below 2^63 (about 9.2e18), so the cast to int64_t is always defined.
  constexpr double kLimit = 4.0e18;
  return static_cast<int64_t>(std::nearbyint(std::clamp(x, -kLimit, kLimit)));
}

} // namespace

void TdtpShadowEffect::Apply(TBitmap32& bitmap, const TDeviceContext& context) {
  const int64_t w = bitmap.Width(), h = bitmap.Height();
  if (w <= 0 || h <= 0) return;
  const double d = context.ScreenDpm;
  shadow::TShadowParams p;
  p.Intensity = m_Intensity;
  // Offsets beyond 2^40 pixels are held there, so that dx + dy · W stays exact; every shift
  // past the sequence acts alike, so the sum is held to ±(W · H + 1).
  constexpr int64_t kFar = int64_t(1) << 40;
  const int64_t limit = w * h + 1;
  const int64_t dx = std::clamp<int64_t>(RoundHeld(m_DeltaX * d), -kFar, kFar);
  const int64_t dy = std::clamp<int64_t>(RoundHeld(m_DeltaY * d), -kFar, kFar);
  // Example: DeltaX 2, DeltaY 1, ScreenDpm 4 and a width of 100 give dx 8, dy 4 and a shift of 8 +
  // 4 · 100 = 408 positions.
  p.Shift = std::clamp<int64_t>(dx + dy * w, -limit, limit);
  // Blur 1.5 at ScreenDpm 4 gives a window of 6; a negative blur is held at −1, which the kernels
  // treat as no blur.
  p.Window = std::clamp<int64_t>(RoundHeld(m_Blur * d), -1, limit);
  p.Color = Color32FromColor(m_Color);
  shadow::ActiveShadowKernels().Shadow(bitmap.Bits(), bitmap.Width(), bitmap.Height(), p);
}

void TdtpShadowEffect::AdjustMargins(float& left, float& top, float& bottom, float& right) const {
  // Margins are in the properties' own units, not pixels. Blur 1.5 and DeltaX 2 give a reach of
  // 2.25, so left grows by 0.25 and right by 4.25.
  const float reach = 1.5f * m_Blur;
  left += std::max(0.0f, reach - m_DeltaX);
  right += std::max(0.0f, reach + m_DeltaX);
  top += std::max(0.0f, reach - m_DeltaY);
  bottom += std::max(0.0f, reach + m_DeltaY);
}

void TdtpShadowEffect::SetPropertyText(std::string_view name, std::string_view value) {
  // Parsing waits until a property name has matched.
  const auto number = [&] { return xml::ParseFloat(value); };
  if (SameText(name, "DeltaX")) {
    if (const auto v = number()) SetDeltaX(static_cast<float>(*v));
  } else if (SameText(name, "DeltaY")) {
    if (const auto v = number()) SetDeltaY(static_cast<float>(*v));
  } else if (SameText(name, "Intensity")) {
    if (const auto v = number()) SetIntensity(static_cast<float>(*v));
  } else if (SameText(name, "Blur")) {
    if (const auto v = number()) SetBlur(static_cast<float>(*v));
  } else if (SameText(name, "Color")) {
    if (const auto v = xml::ParseInt(value)) SetColor(static_cast<TColor>(*v));
  } else {
    TdtpEffect::SetPropertyText(name, value);
  }
}

void TdtpShadowEffect::SetDeltaX(float value) {
  if (value == m_DeltaX) return;
  // Runs while the old offset is still stored. SetIntensity and SetColor skip this step because
  // AdjustMargins does not read those values.
  InvalidateArea();
  RecordChange("DeltaX", xml::SingleToText(m_DeltaX));
  m_DeltaX = value;
  Changed();
}

void TdtpShadowEffect::SetDeltaY(float value) {
  if (value == m_DeltaY) return;
  InvalidateArea();
  RecordChange("DeltaY", xml::SingleToText(m_DeltaY));
  m_DeltaY = value;
  Changed();
}

void TdtpShadowEffect::SetBlur(float value) {
  if (value == m_Blur) return;
  InvalidateArea();
  RecordChange("Blur", xml::SingleToText(m_Blur));
  m_Blur = value;
  Changed();
}

void TdtpShadowEffect::SetIntensity(float value) {
  if (value == m_Intensity) return;
  RecordChange("Intensity", xml::SingleToText(m_Intensity));
  m_Intensity = value;
  Changed();
}

void TdtpShadowEffect::SetColor(TColor value) {
  if (value == m_Color) return;
  RecordChange("Color", xml::IntToText(m_Color));
  m_Color = value;
  Changed();
}

void TdtpShadowEffect::LoadFromXml(xml::TXmlNode node) {
  TdtpEffect::LoadFromXml(node);
  // A missing element reads as 0, not as the member's initial value, matching the 0 that SaveToXml
  // passes for each element.
  m_DeltaX = static_cast<float>(node.ReadFloat("DeltaX", 0));
  m_DeltaY = static_cast<float>(node.ReadFloat("DeltaY", 0));
  m_Intensity = static_cast<float>(node.ReadFloat("Intensity", 0));
  m_Blur = static_cast<float>(node.ReadFloat("Blur", 0));
  m_Color = node.ReadColor("Color", 0);
}

void TdtpShadowEffect::SaveToXml(xml::TXmlNode node) const {
  TdtpEffect::SaveToXml(node);
  node.WriteFloat("DeltaX", m_DeltaX, 0);
  node.WriteFloat("DeltaY", m_DeltaY, 0);
  node.WriteFloat("Intensity", m_Intensity, 0);
  node.WriteFloat("Blur", m_Blur, 0);
  node.WriteColor("Color", m_Color, 0);
}

} // namespace dtp
