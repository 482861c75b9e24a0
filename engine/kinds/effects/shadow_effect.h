#pragma once
// A soft drop shadow: the shape's coverage moved by (DeltaX, DeltaY) mm, blurred over Blur
// mm, coloured and put behind the shape. It reaches outside the shape, so it widens the
// shape's margins, enabled or not. Every property records undo.

#include "engine/model/effect.h"

namespace dtp {

class TdtpShadowEffect : public TdtpEffect {
public:
  static std::string StaticClassName() { return "TdtpShadowEffect"; }
  std::string ClassName() const override { return StaticClassName(); }

  void Apply(TBitmap32& bitmap, const TDeviceContext& context) override;
  void AdjustMargins(float& left, float& top, float& bottom, float& right) const override;
  // Knows DeltaX, DeltaY, Intensity, Blur (floating point) and Color (decimal); text that
  // does not parse changes nothing.
  void SetPropertyText(std::string_view name, std::string_view value) override;
  void LoadFromXml(xml::TXmlNode node) override;
  void SaveToXml(xml::TXmlNode node) const override;

  float DeltaX() const { return m_DeltaX; }
  float DeltaY() const { return m_DeltaY; }
  // Opacity factor; above 1 the shadow saturates sooner, 0 or below draws no shadow.
  float Intensity() const { return m_Intensity; }
  float Blur() const { return m_Blur; }
  TColor Color() const { return m_Color; }
  void SetDeltaX(float value);
  void SetDeltaY(float value);
  void SetIntensity(float value);
  void SetBlur(float value);
  void SetColor(TColor value);

private:
  float m_DeltaX = 2.0f;
  float m_DeltaY = 1.0f;
  float m_Intensity = 0.7f;
  float m_Blur = 1.5f;
  TColor m_Color = clBlack;
};

} // namespace dtp
