#pragma once
// The nine card formats: how many pages a card has, what they are called, how large each is,
// and the text and preview picture the format dialog shows for them.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/document.h"

namespace dtp::card {

// A row of the format table. The numbers are what the companion file ("ART"), the layout tag,
// the template index and kartolino-cli's --format store and read: they never change.
enum class TCardFormatId : uint8_t {
  // Folded once, two cards on an A4 sheet.
  A4FoldedToA6Portrait,
  A4FoldedToA6Landscape,
  // Folded once, one card on an A4 sheet.
  A4FoldedToA5Portrait,
  A4FoldedToA5Landscape,
  // An A4 sheet folded twice into three panels.
  A4TwiceFoldedPortrait,
  A4TwiceFoldedLandscape,
  // Folded once, one card on an A5 sheet.
  A5FoldedToA6Portrait,
  A5FoldedToA6Landscape,
  // An A6 card, one sheet.
  Postcard,
};

constexpr int kCardFormatCount = 9;

// Every format in the table's order, for loops over all of them.
constexpr std::array<TCardFormatId, kCardFormatCount> kCardFormats = {
    TCardFormatId::A4FoldedToA6Portrait,
    TCardFormatId::A4FoldedToA6Landscape,
    TCardFormatId::A4FoldedToA5Portrait,
    TCardFormatId::A4FoldedToA5Landscape,
    TCardFormatId::A4TwiceFoldedPortrait,
    TCardFormatId::A4TwiceFoldedLandscape,
    TCardFormatId::A5FoldedToA6Portrait,
    TCardFormatId::A5FoldedToA6Landscape,
    TCardFormatId::Postcard};

// The number `format` is stored as.
constexpr int CardFormatNumber(TCardFormatId format) {
  return static_cast<int>(format);
}
// The format a stored or typed number names; none for a number outside 0 … 8.
constexpr std::optional<TCardFormatId> CardFormatFromNumber(int number) {
  if (number < 0 || number >= kCardFormatCount) return std::nullopt;
  return static_cast<TCardFormatId>(number);
}
// The format's number, as messages and test output show it.
std::ostream& operator<<(std::ostream& out, TCardFormatId format);

struct TCardPageSpec {
  const char* Name;
  float Width;  // mm
  float Height; // mm
};

struct TCardFormat {
  // The format dialog's list entry, also the status line text.
  const char* Text;
  // Preview picture file in the application's folder.
  const char* Preview;
  std::vector<TCardPageSpec> Pages;
};

// The row of `format`; raises EDtpError for a value outside the table (one cast from a
// number that was not checked).
const TCardFormat& CardFormat(TCardFormatId format);

// Replaces every page of `doc` by the pages of `format`, each emptied, sized and named; the
// first page becomes the current page.
void BuildNewCard(TdtpDocument& doc, TCardFormatId format);

// The card designer's document as the window is designed with it: 105 × 148 mm default
// pages with 5 mm margins, a 1 mm grid, rendered for the printer at 300 dpi, editable, its
// undo list kept across saves (undo goes back past a save, the saved state marked in it).
void DesignCardDocument(TdtpDocument& doc);

// The pages the card designer starts with before any new card is made (format 0).
void BuildStartupCard(TdtpDocument& doc);

// --- changing the format of a card -----------------------------------------------------

// Whether a card page called `pageName` is the format's page `formatPageName`: the same
// name, or the name the start-up card gives that page ("Außenseite, vorne" is the front).
bool IsSamePage(const std::string& pageName, const std::string& formatPageName);

// The pages `doc` has in `format`: the format's pages in its order, each the card's
// page of that name when it has one (with its shapes) or a new empty page, sized as the
// format says; then every other page of the card, unchanged, so nothing the user made is
// lost (and the card can be changed back).
std::vector<TdtpDocument::TPageLayoutEntry> CardFormatLayout(const TdtpDocument& doc,
                                                             TCardFormatId format);

// Gives `doc` the pages of `format` (CardFormatLayout) as one undo step, and the format as
// its layout tag; the shapes move with their panels (card_reformat.h, which also has the
// form that keeps the originals for changing back). Raises EDtpError for a value outside
// the table.
void ChangeCardFormat(TdtpDocument& doc, TCardFormatId format);

// The format `doc`'s layout tag names (set by BuildNewCard, ChangeCardFormat, undo and
// redo), none when it names none.
std::optional<TCardFormatId> CardFormatOfTag(const TdtpDocument& doc);
// Sets the tag without recording it (a card made or opened in a format).
void SetCardFormatTag(TdtpDocument& doc, TCardFormatId format);

// Where a page of a card of `format` is folded: the positions (mm from the page's
// left edge, or top edge for horizontal folds) of the folds between the panels it spans.
// A page as large as one panel has none.
struct TCardFolds {
  std::vector<float> Vertical;   // x positions
  std::vector<float> Horizontal; // y positions
};
TCardFolds PageFolds(TCardFormatId format, float pageWidth, float pageHeight);

} // namespace dtp::card
