#pragma once
// Turns the bitmap's alpha into colour: every pixel becomes Color1 weighted by its alpha
// and Color2 weighted by the rest, channel by channel including alpha. Neither Source nor
// a mask applies. The two colours are plain fields: not stored, and changing them
// notifies nobody.

#include "engine/model/effect.h"

namespace dtp {

class TdtpAlphaToColorEffect : public TdtpEffect {
public:
  static std::string StaticClassName() { return "TdtpAlphaToColorEffect"; }
  std::string ClassName() const override { return StaticClassName(); }

  void Apply(TBitmap32& bitmap, const TDeviceContext& context) override;

  TColor32 Color1() const { return m_Color1; }
  void SetColor1(TColor32 c) { m_Color1 = c; }
  TColor32 Color2() const { return m_Color2; }
  void SetColor2(TColor32 c) { m_Color2 = c; }

private:
  TColor32 m_Color1 = 0xFF000000u;
  TColor32 m_Color2 = 0xFFFFFFFFu;
};

} // namespace dtp
