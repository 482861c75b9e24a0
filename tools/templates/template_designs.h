#pragma once
// The gallery's templates as the generator designs them: each a theme (occasion, format,
// colours, pictures, German texts) laid out page by page by one of a few front layouts and
// the common inside, flap and back layouts.

#include <cstdint>
#include <string>
#include <vector>

#include "app/card/card_templates.h"

namespace dtp {
class TdtpDocument;
} // namespace dtp

namespace dtp::tools {

enum TFrontLayout : uint8_t {
  flFramed,    // a gradient ground, a framed panel with the motif, arched heading
  flBand,      // a photo or preset ground, the motif above a translucent band with the heading
  flMedallion, // textured paper, a round medallion with the motif, ornaments in the corners
  flPhoto,     // soft paper, an empty picture frame for the card's own photo, the motif beside
};

struct TTheme {
  card::TCardTemplate Entry;
  TFrontLayout Layout = flFramed;
  // Colours as 0xRRGGBB: paper, gradient light and deep end, accent, text.
  uint32_t Paper, Light, Deep, Accent, Ink;
  const char* Texture;  // "img/textur/" file of the inside panel and the medallion paper
  const char* Ground;   // flBand: a photo of the picture folder, or nullptr for a preset
  int Preset;           // flBand without a photo: the gradient preset of the ground
  const char* Motif;    // main clip-art
  const char* Ornament; // small clip-art for corners, the flap and the back
  const char* HeadFont;
  std::u16string Heading; // front, arched
  std::u16string Subline; // front, wavy
  std::u16string Inside;  // the inside's first panel, wavy
  std::u16string Verse;   // the inside's text block; lines separated by '\n'
  std::u16string Closing; // under the verse
  std::u16string Back;    // the back page's line
};

// Every template, in the gallery's order.
const std::vector<TTheme>& Themes();

// Makes `doc` the card of `theme`: the pages of its format, each designed, pictures from
// `pictures` (the picture folder, without the closing '/') kept inside the card, fonts
// embedded.
void BuildTemplate(TdtpDocument& doc, const TTheme& theme, const std::string& pictures);

// Builds the template `theme` and saves it as `cardFile` with its format companion. The
// pictures' part names in the card come from `seed`, so the same seed writes the same bytes.
void WriteTemplate(const TTheme& theme, uint32_t seed, const std::string& cardFile,
                   const std::string& pictures);

} // namespace dtp::tools
