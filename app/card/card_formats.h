#pragma once
// The nine card formats: how many pages a card has, what they are called, how large each is,
// and the text and preview picture the format dialog shows for them.

#include <string>
#include <vector>

#include "engine/model/document.h"

namespace dtp::card {

constexpr int kCardFormatCount = 9;
constexpr int kPostcardFormat = 8;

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

// Whether `index` names a row of the table.
bool IsCardFormat(int index);
// The row `index`; raises EDtpError for an index outside 0 … 8.
const TCardFormat& CardFormat(int index);

// Replaces every page of `doc` by the pages of format `index`, each emptied, sized and
// named; the first page becomes the current page.
void BuildNewCard(TdtpDocument& doc, int index);

// The card designer's document as the window is designed with it: 105 × 148 mm default
// pages with 5 mm margins, a 1 mm grid, rendered for the printer at 300 dpi, editable.
void DesignCardDocument(TdtpDocument& doc);

// The pages the card designer starts with before any new card is made (format 0).
void BuildStartupCard(TdtpDocument& doc);

// --- changing the format of a card -----------------------------------------------------

// Whether a card page called `pageName` is the format's page `formatPageName`: the same
// name, or the name the start-up card gives that page ("Außenseite, vorne" is the front).
bool IsSamePage(const std::string& pageName, const std::string& formatPageName);

// The pages `doc` has in format `index`: the format's pages in its order, each the card's
// page of that name when it has one (with its shapes, at their millimetre positions) or a
// new empty page, sized as the format says; then every other page of the card, unchanged,
// so nothing the user made is lost (and the card can be changed back).
std::vector<TdtpDocument::TPageLayoutEntry> CardFormatLayout(const TdtpDocument& doc, int index);

// Gives `doc` the pages of format `index` (CardFormatLayout) as one undo step, and the format
// as its layout tag. Raises EDtpError for an index outside 0 … 8.
void ChangeCardFormat(TdtpDocument& doc, int index);

// The format `doc`'s layout tag names (set by BuildNewCard, ChangeCardFormat, undo and
// redo), -1 when it names none.
int CardFormatOfTag(const TdtpDocument& doc);
// Sets the tag without recording it (a card made or opened in a format).
void SetCardFormatTag(TdtpDocument& doc, int index);

// Where a page of a card of format `index` is folded: the positions (mm from the page's
// left edge, or top edge for horizontal folds) of the folds between the panels it spans.
// A page as large as one panel has none.
struct TCardFolds {
  std::vector<float> Vertical;   // x positions
  std::vector<float> Horizontal; // y positions
};
TCardFolds PageFolds(int index, float pageWidth, float pageHeight);

} // namespace dtp::card
