#pragma once
// The gallery's templates: ready-made cards in the application's folder "vorlagen/", one
// card file (with its format companion) each, listed in "vorlagen/vorlagen.ini":
//
//   [geburtstag-ballons]     the card's file name without ".wqx"
//   Titel=Bunte Ballons      the title the gallery shows (German)
//   Anlass=Geburtstag        the occasion (occasions.h)
//   Format=0                 the card format (card_formats.h)
//
// Opening a template makes a new card from the file; the template itself is never saved
// over.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/card/card_formats.h"

namespace dtp {
class TBitmap32;
} // namespace dtp

namespace dtp::card {

// The index's file name inside the templates folder.
inline constexpr const char* kTemplateIndexName = "vorlagen.ini";

struct TCardTemplate {
  std::string Id; // the section name, also the card's file name without ".wqx"
  std::string Title;
  int Occasion = 0;
  TCardFormatId Format = TCardFormatId::A4FoldedToA6Portrait;
};

// Reads an index. A section name that is not a plain file name (letters, digits, '-' and
// '_'), a section named twice, a missing or empty title, an unknown occasion or card format,
// or a line that is neither raise EDtpError naming the line.
std::vector<TCardTemplate> ParseTemplateIndex(std::string_view text);
// The index of `folder` (ending with '/'); EDtpError when it cannot be read.
std::vector<TCardTemplate> LoadTemplateIndex(const std::string& folder);
// The text ParseTemplateIndex reads back as `templates`.
std::string TemplateIndexText(const std::vector<TCardTemplate>& templates);

// The card file of `t` in `folder` (ending with '/').
std::string TemplateCardFile(const std::string& folder, const TCardTemplate& t);

// The templates of `occasion` (-1: any) and `format` (none: any), in the index's order.
std::vector<const TCardTemplate*> FilterTemplates(const std::vector<TCardTemplate>& templates,
                                                  int occasion,
                                                  std::optional<TCardFormatId> format);

// Draws the front page (the first) of the card file `cardFile` as printed, its longer side
// `side` pixels: the gallery's picture of a template. Raises the card's error when it cannot
// be read or drawn.
void RenderCardFront(const std::string& cardFile, int side, TBitmap32& out);

} // namespace dtp::card
