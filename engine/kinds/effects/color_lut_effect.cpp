// The table effects: the lookup, brightness and contrast, the gamma slot.
#include <cmath>

#include "engine/kinds/effects/color_effects.h"
#include "engine/kinds/effects/color_kernels.h"
#include "platform/core/text.h"
#include "platform/xml/values.h"

namespace dtp {

const TColorTable& IdentityColorTable() {
  // Built on the first call; later calls return the same table.
  static const TColorTable identity = [] {
    TColorTable t{};
    for (int i = 0; i < 256; ++i) t[size_t(i)] = static_cast<uint8_t>(i);
    return t;
  }();
  return identity;
}

// All three tables start as the identity, so a table effect whose tables are never rebuilt leaves
// every pixel as it was.
TdtpColorLUTEffect::TdtpColorLUTEffect()
    : m_Red(IdentityColorTable()), m_Green(IdentityColorTable()), m_Blue(IdentityColorTable()) {}

void TdtpColorLUTEffect::Apply(TBitmap32& bitmap, const TDeviceContext& /*context*/) {
  // Treats the bitmap as one unbroken run of Width · Height pixels.
  colorlut::ActiveColorKernels().Lookup(bitmap.Bits(), size_t(bitmap.Width()) * bitmap.Height(),
                                        m_Red.data(), m_Green.data(), m_Blue.data());
}

// Apply reads only the tables, so a new Brightness or Contrast reaches the pixels only after this
// has rebuilt them.
void TdtpBrightContrEffect::Prepare() {
  for (int i = 0; i < 256; ++i) {
    // Example with Contrast 2 and Brightness 10: i = 200 gives 73 · 2 + 137 = 283, so 255; i = 100
    // gives 83; i = 50 gives −17, so 0.
    const long double v = static_cast<long double>(i - 127) * m_Contrast + 127 +
                          static_cast<long double>(m_Brightness);
    // nint, then held to 0 … 255; NaN counts as 0.
    uint8_t level = 0;
    if (v >= 255)
      level = 255;
    else if (v > 0)
      level = static_cast<uint8_t>(std::nearbyint(v));
    m_Red[size_t(i)] = level;
  }
  // The three channels share one curve, so the red table is copied to the other two.
  m_Green = m_Red;
  m_Blue = m_Red;
}

// A value that does not parse is ignored for both known names. Any other name goes to the base.
void TdtpBrightContrEffect::SetPropertyText(std::string_view name, std::string_view value) {
  const auto number = xml::ParseFloat(value);
  if (SameText(name, "Brightness")) {
    if (number) SetBrightness(static_cast<float>(*number));
  } else if (SameText(name, "Contrast")) {
    if (number) SetContrast(static_cast<float>(*number));
  } else {
    TdtpColorLUTEffect::SetPropertyText(name, value);
  }
}

void TdtpBrightContrEffect::SetBrightness(float value) {
  if (value == m_Brightness) return;
  // An unchanged value records nothing; otherwise the old value goes to undo before the
  // assignment, and Changed follows.
  RecordChange("Brightness", xml::SingleToText(m_Brightness));
  m_Brightness = value;
  Changed();
}

void TdtpBrightContrEffect::SetContrast(float value) {
  if (value == m_Contrast) return;
  RecordChange("Contrast", xml::SingleToText(m_Contrast));
  m_Contrast = value;
  Changed();
}

void TdtpBrightContrEffect::LoadFromXml(xml::TXmlNode node) {
  TdtpColorLUTEffect::LoadFromXml(node);
  m_Brightness = static_cast<float>(node.ReadFloat("Brightness", 0));
  // An absent Contrast reads as 0, which flattens the whole curve to 127 + Brightness.
  m_Contrast = static_cast<float>(node.ReadFloat("Contrast", 0));
}

void TdtpBrightContrEffect::SaveToXml(xml::TXmlNode node) const {
  TdtpColorLUTEffect::SaveToXml(node);
  node.WriteFloat("Brightness", m_Brightness, 0);
  node.WriteFloat("Contrast", m_Contrast, 0);
}

} // namespace dtp
