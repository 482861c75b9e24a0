#pragma once
// A frame around the shape's box, drawn behind the shape: a rectangle or rounded rectangle
// FrameSpacing mm outside the box, filled with its own opacity and outlined with a line of
// FrameWidth mm (a hairline at 0). A shape with an outline of its own (a picture cut to a
// heart) is framed along that outline instead, FrameSpacing mm outside it.

#include <string>

#include "engine/model/effect.h"
#include "platform/core/color.h"

namespace dtp {

class TdtpFrameEffect : public TdtpEffect {
public:
  static std::string StaticClassName() { return "TdtpFrameEffect"; }
  std::string ClassName() const override { return StaticClassName(); }

  // Draws the frame into a bitmap of its own and merges the shape's picture over it.
  // Without a shape nothing happens; a negative FrameWidth draws the fill but no line.
  void Apply(TBitmap32& bitmap, const TDeviceContext& context) override;
  // Each margin becomes at least FrameWidth + FrameSpacing + 0.5 mm (never less than 0):
  // frames in one chain do not add up.
  void AdjustMargins(float& left, float& top, float& bottom, float& right) const override;
  void LoadFromXml(xml::TXmlNode node) override;
  void SaveToXml(xml::TXmlNode node) const override;

  // 0..255; values above 255 draw as 255.
  int32_t FillAlpha() const { return m_FillAlpha; }
  void SetFillAlpha(int32_t v);
  TColor FillColor() const { return m_FillColor; }
  void SetFillColor(TColor v);
  float FrameWidth() const { return m_FrameWidth; }
  void SetFrameWidth(float v);
  // Capped at half the shape's smaller side; 0 gives square corners.
  float FrameRadius() const { return m_FrameRadius; }
  void SetFrameRadius(float v);
  float FrameSpacing() const { return m_FrameSpacing; }
  void SetFrameSpacing(float v);
  TColor FrameColor() const { return m_FrameColor; }
  void SetFrameColor(TColor v);

private:
  int32_t m_FillAlpha = 255;
  TColor m_FillColor = clWhite;
  float m_FrameWidth = 1.0f;
  float m_FrameRadius = 0;
  float m_FrameSpacing = 2.0f;
  TColor m_FrameColor = clBlack;
};

} // namespace dtp
