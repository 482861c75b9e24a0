/*
 * Decides an opened card's format and the message about it. ChooseCardFormat takes the companion's
 * number, checks it against the pages with PagesMatchCardFormat, and else scans the table with
 * CardFormatOfPages. CardFormatNotice fills the chosen format's list text into the notice for the
 * way it was found.
 */
#include "app/card/card_format_choice.h"

#include <cmath>
#include <optional>

#include "app/card/card_format_file.h"
#include "app/card/card_formats.h"
#include "app/card/translatable.h"
#include "engine/model/document.h"
#include "engine/model/page.h"

namespace dtp::card {

namespace {

// Page sizes are stored as decimal text; the table's sizes differ by whole millimetres.
constexpr float kSizeTolerance = 0.05f;

bool SameSize(float a, float b) {
  // Example: a stored width of 104.96 against 105 differs by 0.04 and matches; 104.9 does not.
  return std::fabs(a - b) <= kSizeTolerance;
}

} // namespace

bool PagesMatchCardFormat(TdtpDocument& doc, TCardFormatId format) {
  const TCardFormat& row = CardFormat(format);
  // A different page count rejects the format before any page is loaded.
  if (doc.PageCount() != static_cast<int>(row.Pages.size())) return false;
  for (int i = 0; i < doc.PageCount(); ++i) {
    TdtpPage& page = *doc.Pages(i);
    page.EnsureLoaded();
    const TCardPageSpec& expected = row.Pages[static_cast<size_t>(i)];
    if (!SameSize(page.PageWidth(), expected.Width) ||
        !SameSize(page.PageHeight(), expected.Height))
      return false;
  }
  return true;
}

std::optional<TCardFormatId> CardFormatOfPages(TdtpDocument& doc) {
  for (TCardFormatId format : kCardFormats)
    if (PagesMatchCardFormat(doc, format)) return format;
  return std::nullopt;
}

TCardFormatChoice ChooseCardFormat(TdtpDocument& doc, const std::string& cardFileName) {
  std::optional<TCardFormatId> named;
  if (const std::optional<int> number = FindCardFormatIndex(cardFileName))
    named = CardFormatFromNumber(*number);
  // The named format wins only when the pages fit it; otherwise a fitting row beats the companion.
  if (named && PagesMatchCardFormat(doc, *named)) return {*named, cfsCompanion};
  if (const std::optional<TCardFormatId> fitting = CardFormatOfPages(doc))
    return {*fitting, cfsPages};
  // Pages of no format: the companion still knows best how the user meant to print them.
  if (named) return {*named, cfsCompanion};
  return {TCardFormatId::A4FoldedToA6Portrait, cfsUnknown};
}

const char* CardFormatNoticeText(TCardFormatSource source) {
  switch (source) {
  case cfsCompanion:
    return nullptr;
  case cfsPages:
    return QT_TRANSLATE_NOOP("CardFormat", "Kartenformat aus den Seiten bestimmt: %1");
  case cfsUnknown:
    break;
  }
  return QT_TRANSLATE_NOOP(
      "CardFormat", "Das Kartenformat dieser Karte ist unbekannt; sie wird als %1 geöffnet.");
}

std::string CardFormatNotice(const TCardFormatChoice& choice) {
  const char* text = CardFormatNoticeText(choice.Source);
  if (!text) return {};
  std::string notice = text;
  // The %1 placeholder is replaced by the format's list text as written in the table, in German.
  notice.replace(notice.find("%1"), 2, CardFormat(choice.Index).Text);
  return notice;
}

} // namespace dtp::card
