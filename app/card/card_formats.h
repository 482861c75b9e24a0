#pragma once
// The nine card formats: how many pages a card has, what they are called, how large each is,
// and the text and preview picture the format dialog shows for them.

#include <string>
#include <vector>

namespace dtp {
class TdtpDocument;
} // namespace dtp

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

} // namespace dtp::card
