/*
 * Keeps a gradient's colour stops in an owned list and handles the gradient's property setters and
 * XML persistence. Each setter returns early on an unchanged value and otherwise calls Changed.
 * Direction and fill method are stored as the texts of their choice tables and read back by
 * matching those texts. Loading marks the palette stale so the next Apply rebuilds it, and saving
 * writes only the data of the active palette method.
 */
#include "engine/kinds/effects/gradient_effect.h"

#include "platform/core/text.h"
#include "platform/xml/values.h"

namespace dtp {

// ---------------------------------------------------------------------------------------
// colour stops

TdtpColorStop* TdtpColorStopList::Items(int i) const {
  if (i < 0 || i >= Count()) return nullptr;
  return m_Items[static_cast<size_t>(i)].get();
}

int TdtpColorStopList::Add(TColor32 color, double position) {
  size_t i = 0;
  while (i < m_Items.size() && m_Items[i]->Position() <= position) ++i;
  m_Items.insert(m_Items.begin() + static_cast<std::ptrdiff_t>(i),
                 std::make_unique<TdtpColorStop>(color, position));
  return static_cast<int>(i);
}

int TdtpColorStopList::Append(TColor32 color, double position) {
  m_Items.push_back(std::make_unique<TdtpColorStop>(color, position));
  return Count() - 1;
}

void TdtpColorStopList::Delete(int i) {
  if (i < 0 || i >= Count()) return;
  // The stop is destroyed with its unique_ptr, so a pointer taken from Items for it must not be
  // used afterwards.
  m_Items.erase(m_Items.begin() + i);
}

// ---------------------------------------------------------------------------------------
// properties

void TdtpGradientEffect::SetColor1(TColor32 value) {
  if (value == m_Color1) return;
  m_Color1 = value;
  Changed();
}

void TdtpGradientEffect::SetColor2(TColor32 value) {
  if (value == m_Color2) return;
  m_Color2 = value;
  Changed();
}

void TdtpGradientEffect::SetDirection(int32_t value) {
  if (value == m_Direction) return;
  m_Direction = value;
  Changed();
}

void TdtpGradientEffect::SetFillMethod(int32_t value) {
  if (value == m_FillMethod) return;
  m_FillMethod = value;
  Changed();
}

void TdtpGradientEffect::SetPaletteMethod(uint8_t value) {
  if (value == m_PaletteMethod) return;
  m_PaletteMethod = value;
  Changed();
}

void TdtpGradientEffect::SetPreset(int32_t value) {
  if (value == m_Preset) return;
  m_Preset = value;
  Changed();
}

void TdtpGradientEffect::SetPalette(const TPalette& palette) {
  if (palette == m_Palette) return;
  m_Palette = palette;
  Changed();
}

// ---------------------------------------------------------------------------------------
// persistence

namespace {

template <size_t N> std::string ChoiceText(const TGradientChoice (&table)[N], int32_t value) {
  // A value outside the table saves as an empty text, for example Direction 12.
  return value >= 0 && static_cast<size_t>(value) < N ? table[value].Text : "";
}

// The row of the text, or `current` when no row has it.
template <size_t N>
int32_t ChoiceIndex(const TGradientChoice (&table)[N], const xml::TXmlNode& node,
                    std::string_view name, int32_t current) {
  const xml::TXmlNode element = node.FindChild(name);
  // A missing element keeps the current value, just as an unmatched text does.
  if (!element) return current;
  const std::string text = element.Value();
  for (size_t i = 0; i < N; ++i)
    if (SameText(text, table[i].Text)) return static_cast<int32_t>(i);
  return current;
}

TColor32 ColorOfText(std::string_view text) {
  return static_cast<TColor32>(xml::TextToInt(text, 0));
}

} // namespace

void TdtpGradientEffect::LoadFromXml(xml::TXmlNode node) {
  TdtpReplacementEffect::LoadFromXml(node);
  m_Color1 = ColorOfText(node.ReadString("Color1"));
  m_Color2 = ColorOfText(node.ReadString("Color2"));
  m_Direction = ChoiceIndex(kGradientDirections, node, "Direction", m_Direction);
  m_FillMethod = ChoiceIndex(kGradientFillMethods, node, "FillMethod", m_FillMethod);
  const int64_t method = node.ReadInteger("PaletteMethod", 0);
  // Values outside 0..255 fall back to 0, the two-colour method.
  m_PaletteMethod = method >= 0 && method <= 255 ? static_cast<uint8_t>(method) : 0;
  if (const xml::TXmlNode preset = node.FindChild("Preset")) {
    const std::string text = preset.Value();
    // The loop does not stop at a match, so the last matching preset wins; no match keeps
    // m_Preset.
    for (int i = 0; i < kGradientPresetCount; ++i)
      if (SameText(text, GradientPresetText(i))) m_Preset = i;
  }
  // Cleared first, so loading replaces the stops instead of adding to them; stops are appended in
  // file order, unsorted.
  m_ColorStops.Clear();
  if (const xml::TXmlNode stops = node.FindChild("ColorStops")) {
    for (const xml::TXmlNode stop : stops.Elements("Stop"))
      m_ColorStops.Append(ColorOfText(stop.Attribute("Color")),
                          xml::TextToFloat(stop.Attribute("Position"), 0));
  }
  if (const xml::TXmlNode palette = node.FindChild("Palette")) {
    size_t i = 0;
    for (const xml::TXmlNode entry : palette.Elements("C")) {
      // Entries past the 256th are ignored; with fewer entries, the rest of the palette keeps its
      // previous values.
      if (i == m_Palette.size()) break;
      m_Palette[i++] = ColorOfText(entry.Value());
    }
  }
  // Set after everything is read so the next Apply rebuilds from the loaded settings; BuildPalette
  // keeps an explicit palette exactly as it was read.
  m_PaletteValid = false;
}

void TdtpGradientEffect::SaveToXml(xml::TXmlNode node) const {
  TdtpReplacementEffect::SaveToXml(node);
  node.WriteHex("Color1", m_Color1, 8, 0);
  node.WriteHex("Color2", m_Color2, 8, 0);
  node.WriteString("Direction", ChoiceText(kGradientDirections, m_Direction));
  node.WriteString("FillMethod", ChoiceText(kGradientFillMethods, m_FillMethod));
  node.WriteInteger("PaletteMethod", m_PaletteMethod, 0);
  // Only the active method's data is written: a two-colour gradient saves no stops, so loading it
  // later leaves the list empty.
  if (m_PaletteMethod == pmPreset) node.WriteString("Preset", GradientPresetText(m_Preset));
  if (m_PaletteMethod == pmColorStops) {
    xml::TXmlNode stops = node.AddChild("ColorStops");
    for (int i = 0; i < m_ColorStops.Count(); ++i) {
      // i stays below Count, so Items never returns null here.
      const TdtpColorStop& s = *m_ColorStops.Items(i);
      xml::TXmlNode stop = stops.AddChild("Stop");
      stop.SetAttribute("Color", xml::IntToText(s.Color()));
      stop.SetAttribute("Position", xml::FloatToText(s.Position()));
    }
  }
  if (m_PaletteMethod == pmPalette) {
    xml::TXmlNode palette = node.AddChild("Palette");
    for (const TColor32 c : m_Palette) palette.AddChild("C").SetValue(xml::HexToText(c, 8));
  }
}

} // namespace dtp
