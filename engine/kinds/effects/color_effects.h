#pragma once
// Colour effects: they change the colour bytes of every visible pixel (alpha not 0) in
// place, one pixel at a time, and never touch alpha or an invisible pixel. They reach no
// further than the shape, read no mask and need no render parameters.
//  - Table effects map red, green and blue through three 256-entry tables:
//    TdtpBrightContrEffect fills them from Brightness and Contrast; TdtpGammaCorrectEffect
//    keeps the identity (it holds a slot in picture chains and is not registered, so a file
//    naming it reads back a plain effect in the same place).
//  - Function effects call ProcessPixel for each visible pixel: TdtpHSLAdjustEffect shifts
//    hue, saturation and lightness, TdtpSepiaEffect tones the picture brown.
// Their setters record no undo.

#include <array>
#include <cstdint>

#include "engine/model/effect.h"

namespace dtp {

using TColorTable = std::array<uint8_t, 256>;

// Entry i = i; built once, copied into every table effect.
const TColorTable& IdentityColorTable();

class TdtpColorLUTEffect : public TdtpEffect {
public:
  TdtpColorLUTEffect();
  static std::string StaticClassName() { return "TdtpColorLUTEffect"; }
  std::string ClassName() const override { return StaticClassName(); }

  void Apply(TBitmap32& bitmap, const TDeviceContext& context) override;

  const TColorTable& RedTable() const { return m_Red; }
  const TColorTable& GreenTable() const { return m_Green; }
  const TColorTable& BlueTable() const { return m_Blue; }

protected:
  TColorTable m_Red, m_Green, m_Blue;
};

class TdtpBrightContrEffect : public TdtpColorLUTEffect {
public:
  static std::string StaticClassName() { return "TdtpBrightContrEffect"; }
  std::string ClassName() const override { return StaticClassName(); }

  // Table entry i = clamp(nint((i − 127) · Contrast + 127 + Brightness), 0, 255), the same
  // for all three channels.
  void Prepare() override;
  std::string GetDisplayName() const override { return "Brightness/Contrast"; }
  void SetPropertyText(std::string_view name, std::string_view value) override;
  void LoadFromXml(xml::TXmlNode node) override;
  void SaveToXml(xml::TXmlNode node) const override;

  // Added to every level (the card designer offers −200 … 200). Both record undo.
  float Brightness() const { return m_Brightness; }
  // Slope about level 127 (0 … 5).
  float Contrast() const { return m_Contrast; }
  void SetBrightness(float value);
  void SetContrast(float value);

private:
  float m_Brightness = 0;
  float m_Contrast = 1;
};

class TdtpGammaCorrectEffect : public TdtpColorLUTEffect {
public:
  static std::string StaticClassName() { return "TdtpGammaCorrectEffect"; }
  std::string ClassName() const override { return StaticClassName(); }
};

class TdtpColorFunctionEffect : public TdtpEffect {
public:
  static std::string StaticClassName() { return "TdtpColorFunctionEffect"; }
  std::string ClassName() const override { return StaticClassName(); }

  // ProcessPixel on every visible pixel, row by row from the top-left.
  void Apply(TBitmap32& bitmap, const TDeviceContext& context) override;
  // Changes the colour bytes of one visible pixel; the base leaves it.
  virtual void ProcessPixel(TColor32& /*pixel*/) {}
};

class TdtpHSLAdjustEffect : public TdtpColorFunctionEffect {
public:
  static std::string StaticClassName() { return "TdtpHSLAdjustEffect"; }
  std::string ClassName() const override { return StaticClassName(); }

  void ProcessPixel(TColor32& pixel) override;
  std::string GetDisplayName() const override { return "HSL Adjustment"; }
  void SetPropertyText(std::string_view name, std::string_view value) override;
  void LoadFromXml(xml::TXmlNode node) override;
  void SaveToXml(xml::TXmlNode node) const override;

  // Offsets on a 0 … 1 scale: hue wraps around, saturation and lightness are held to 0 … 1.
  // All three record undo.
  float Hue() const { return m_Hue; }
  float Saturation() const { return m_Saturation; }
  float Lightness() const { return m_Lightness; }
  void SetHue(float value);
  void SetSaturation(float value);
  void SetLightness(float value);

private:
  float m_Hue = 0;
  float m_Saturation = 0;
  float m_Lightness = 0;
};

class TdtpSepiaEffect : public TdtpColorFunctionEffect {
public:
  static std::string StaticClassName() { return "TdtpSepiaEffect"; }
  std::string ClassName() const override { return StaticClassName(); }

  void ProcessPixel(TColor32& pixel) override;
  void LoadFromXml(xml::TXmlNode node) override;
  void SaveToXml(xml::TXmlNode node) const override;

  // How far red (twice) and green (once) are lifted over the grey level; changed only by
  // loading. A negative depth wraps the channels' low eight bits.
  int32_t Depth() const { return m_Depth; }

private:
  int32_t m_Depth = 35;
};

} // namespace dtp
