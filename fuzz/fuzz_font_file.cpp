// Loads arbitrary bytes as a card's font file. What loads is saved, loaded and saved again
// (the two saves must agree), and its stored glyphs are laid out.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "engine/font/font_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dtp::TdtpFontManager fonts;
  try {
    fonts.LoadFromStream(std::span<const uint8_t>(data, size));
  } catch (const std::exception&) {
    if (!fonts.Fonts.empty()) std::abort(); // a rejected file adds nothing
    return 0;
  }
  const std::vector<uint8_t> saved = fonts.SaveToStream();
  dtp::TdtpFontManager again;
  again.LoadFromStream(saved);
  if (again.SaveToStream() != saved) std::abort();

  // Only codes the font carries: a missing one would open an installed face.
  for (const auto& font : fonts.Fonts) {
    std::u16string text;
    for (int i = 0; i < font->Glyphs.Count() && text.size() < 32; ++i) {
      text.push_back(static_cast<char16_t>(font->Glyphs.Items(i)->Code));
      (void)font->Glyphs.Items(i)->Orientation();
    }
    dtp::TdtpFontRenderer r(font.get());
    r.Size = 10;
    r.CharSpacing = 0.05;
    r.TightBounds = true;
    dtp::TdtpGlyphPlacementList placements;
    r.Placements = &placements;
    dtp::TPolygon32 polygon;
    r.RenderText(text, polygon, 1, 2, 3);
    double w = 0, h = 0;
    r.MeasureText(text, w, h);
  }
  return 0;
}
