#pragma once
// Which card format an opened card has. The companion file beside the card names it; when
// the companion is missing, unreadable or names a format whose pages the card does not have,
// the card's own pages decide, so a card is never printed on the sheets of another format.

#include <optional>
#include <string>

#include "app/card/card_formats.h"

namespace dtp {
class TdtpDocument;
} // namespace dtp

namespace dtp::card {

enum TCardFormatSource {
  cfsCompanion, // the companion's format
  cfsPages,     // the format whose pages the card has
  cfsUnknown,   // neither told: format 0
};

struct TCardFormatChoice {
  TCardFormatId Index = TCardFormatId::A4FoldedToA6Portrait;
  TCardFormatSource Source = cfsUnknown;
};

// Whether `doc` has exactly the pages of `format`: as many, each of the row's size (within a
// rounding of the stored millimetres). Reads every page; a page that cannot be read raises
// its error.
bool PagesMatchCardFormat(TdtpDocument& doc, TCardFormatId format);
// The first row of the format table whose pages the card has, none for none. Rows 0 and 6
// (and 1 and 7) have the same pages and differ only in the paper they are printed on; the
// first is taken, which prints on A4 as a card of the default format does.
std::optional<TCardFormatId> CardFormatOfPages(TdtpDocument& doc);

// The format of the card `doc` read from `cardFileName`: the companion's when it names a
// row whose pages the card has, or names a row and no row fits the pages; else the row the
// pages fit; else 0.
TCardFormatChoice ChooseCardFormat(TdtpDocument& doc, const std::string& cardFileName);

// What the user is told about a format the companion did not give (German); empty for
// cfsCompanion. The text with "%1" for the format's list text, marked for translation in the
// context "CardFormat" (null for cfsCompanion), and the text filled in.
const char* CardFormatNoticeText(TCardFormatSource source);
std::string CardFormatNotice(const TCardFormatChoice& choice);

} // namespace dtp::card
