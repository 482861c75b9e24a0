#pragma once
// A gradient fill: a 256-entry palette (from two colours, a preset, colour stops or given
// outright) run through by a fill method and laid over the bitmap in one of nine
// directions, written through the mask by the replacement rule.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/kinds/effects/replacement_effect.h"

namespace dtp {

// One colour at a position of the gradient, 0 at its start and 1 at its end.
class TdtpColorStop {
public:
  TdtpColorStop() = default;
  TdtpColorStop(TColor32 color, double position) : m_Color(color), m_Position(position) {}
  TColor32 Color() const { return m_Color; }
  void SetColor(TColor32 c) { m_Color = c; }
  double Position() const { return m_Position; }
  void SetPosition(double p) { m_Position = p; }

private:
  TColor32 m_Color = 0;
  double m_Position = 0;
};

// The stops of a gradient, expected in ascending position. Changing the list does not
// notify the gradient: call its Changed() afterwards.
class TdtpColorStopList {
public:
  int Count() const { return static_cast<int>(m_Items.size()); }
  // Null for an index out of range.
  TdtpColorStop* Items(int i) const;
  // Inserts before the first stop whose position is greater (after stops at the same
  // position); returns the new stop's index.
  int Add(TColor32 color, double position);
  // Appends at the end whatever the position: stops read from a file keep their order.
  int Append(TColor32 color, double position);
  // An index out of range does nothing.
  void Delete(int i);
  void Clear() { m_Items.clear(); }

private:
  std::vector<std::unique_ptr<TdtpColorStop>> m_Items;
};

enum TGradientDirection : int32_t {
  gdHorizontal,
  gdVertical,
  gdDiagonalUp,
  gdDiagonalDown,
  gdFromLeftTop,
  gdFromRightTop,
  gdFromLeftBottom,
  gdFromRightBottom,
  gdFromCenter,
};
enum TGradientFillMethod : int32_t { gfCol1ToCol2, gfCol2ToCol1, gfCol1Col2Col1, gfCol2Col1Col2 };
enum TGradientPaletteMethod : uint8_t { pmTwoColors, pmPreset, pmColorStops, pmPalette };

// A stored text and the card designer's caption for it.
struct TGradientChoice {
  const char* Text;
  const char* Caption;
};
inline constexpr TGradientChoice kGradientDirections[] = {
    {"Horizontal", "links"},           {"Vertical", "oben"},
    {"DiagonalUp", "diagonal oben"},   {"DiagonalDown", "diagonal unten"},
    {"FromLeftTop", "links oben"},     {"FromRightTop", "rechts oben"},
    {"FromLeftBottom", "links unten"}, {"FromRightBottom", "rechts unten"},
    {"FromCenter", "Mitte"},
};
inline constexpr TGradientChoice kGradientFillMethods[] = {
    {"Col1 to Col2", "Farbe1 -> Farbe2"},
    {"Col2 to Col1", "Farbe2 -> Farbe1"},
    {"Col1-Col2-Col1", "Farbe1 -> Farbe2 -> Farbe1"},
    {"Col2-Col1-Col2", "Farbe2 -> Farbe1 -> Farbe2"},
};

constexpr int kGradientPresetCount = 24;
constexpr int kRainbowPreset = 15;
// The stored name of preset i ("EarlySunset" … "Sapphire"); empty outside 0..23.
std::string GradientPresetText(int i);

class TdtpGradientEffect : public TdtpReplacementEffect {
public:
  using TPalette = std::array<TColor32, 256>;

  static std::string StaticClassName() { return "TdtpGradientEffect"; }
  std::string ClassName() const override { return StaticClassName(); }

  void Apply(TBitmap32& bitmap, const TDeviceContext& context) override;
  // Marks the palette stale; the next Apply builds it.
  void Prepare() override { m_PaletteValid = false; }
  // Texts that match no row of their table keep the current value; a Palette element with
  // fewer than 256 entries fills the first ones, further entries are ignored, and an entry
  // that is not a number reads as 0.
  void LoadFromXml(xml::TXmlNode node) override;
  void SaveToXml(xml::TXmlNode node) const override;

  // Makes Palette from the palette method and the fill method (an explicit palette is kept
  // as it is). A preset replaces the colour stops with its own.
  void BuildPalette();

  TColor32 Color1() const { return m_Color1; }
  void SetColor1(TColor32 value);
  TColor32 Color2() const { return m_Color2; }
  void SetColor2(TColor32 value);
  // 0 … 8 (TGradientDirection); any other value paints Color1 everywhere.
  int32_t Direction() const { return m_Direction; }
  void SetDirection(int32_t value);
  // 0 … 3 (TGradientFillMethod); other values act as 0.
  int32_t FillMethod() const { return m_FillMethod; }
  void SetFillMethod(int32_t value);
  // 0 … 3 (TGradientPaletteMethod); other values act as 0.
  uint8_t PaletteMethod() const { return m_PaletteMethod; }
  void SetPaletteMethod(uint8_t value);
  // 0 … 23; a preset outside that range gives the two-colour palette.
  int32_t Preset() const { return m_Preset; }
  void SetPreset(int32_t value);
  TdtpColorStopList& ColorStops() { return m_ColorStops; }
  const TdtpColorStopList& ColorStops() const { return m_ColorStops; }
  const TPalette& Palette() const { return m_Palette; }
  // The explicit palette of palette method 3 (the one after the fill method).
  void SetPalette(const TPalette& palette);
  bool PaletteValid() const { return m_PaletteValid; }

private:
  void TwoColorBase(TPalette& base) const;
  void StopsBase(TPalette& base) const;

  TColor32 m_Color1 = 0xFFFFFFFFu;
  TColor32 m_Color2 = 0xFF000000u;
  int32_t m_Direction = gdHorizontal;
  int32_t m_FillMethod = gfCol1ToCol2;
  bool m_PaletteValid = false;
  TPalette m_Palette{};
  uint8_t m_PaletteMethod = pmTwoColors;
  int32_t m_Preset = 0;
  TdtpColorStopList m_ColorStops;
};

// The raw rainbow entry i (0 … 255): the colour of the wavelength 380 + i · 400/255 nm.
TColor32 RainbowColor(int i);

} // namespace dtp
