/*
 * Holds the table of the nine card formats and the operations built on it. These make a new card's
 * pages, map an existing card's pages onto a format's, read and write the layout tag that records
 * the format, and find fold positions. Every lookup goes through CardFormat, which rejects an
 * identifier outside the table. Page and format texts are stored in German and only marked for the
 * translation contexts "CardPage" and "CardFormat".
 */
#include "app/card/card_formats.h"

#include <memory>
#include <ostream>

#include "app/card/card_reformat.h"
#include "app/card/translatable.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "platform/core/errors.h"

namespace dtp::card {

namespace {

// Shared by rows 0 and 6: the inner page is two 105 mm panels side by side.
const std::vector<TCardPageSpec> kOnceFoldedPortrait{
    {QT_TRANSLATE_NOOP("CardPage", "Vorderseite"), 105, 148},
    {QT_TRANSLATE_NOOP("CardPage", "Innenseite"), 210, 148},
    {QT_TRANSLATE_NOOP("CardPage", "Rückseite"), 105, 148}};
// Shared by rows 1 and 7: the inner page is two 105 mm panels stacked.
const std::vector<TCardPageSpec> kOnceFoldedLandscape{
    {QT_TRANSLATE_NOOP("CardPage", "Vorderseite"), 148, 105},
    {QT_TRANSLATE_NOOP("CardPage", "Innenseite"), 148, 210},
    {QT_TRANSLATE_NOOP("CardPage", "Rückseite"), 148, 105}};

// The names are stored with the pages as written here (German); the window shows them, like
// the list texts, translated.
const TCardFormat kFormats[kCardFormatCount] = {
    {QT_TRANSLATE_NOOP("CardFormat",
                       "DIN A4 (gefaltet A6) - hoch, einmal gefaltet, 2 Karten/Blatt"),
     "0.bmp", kOnceFoldedPortrait},
    {QT_TRANSLATE_NOOP("CardFormat",
                       "DIN A4 (gefaltet A6) - quer, einmal gefaltet, 2 Karten/Blatt"),
     "1.bmp", kOnceFoldedLandscape},
    {QT_TRANSLATE_NOOP("CardFormat", "DIN A4 (gefaltet A5) - hoch, einmal gefaltet, 1 Karte/Blatt"),
     "0.bmp",
     {{QT_TRANSLATE_NOOP("CardPage", "Vorderseite"), 148, 210},
      {QT_TRANSLATE_NOOP("CardPage", "Innenseite"), 297, 210},
      {QT_TRANSLATE_NOOP("CardPage", "Rückseite"), 148, 210}}},
    {QT_TRANSLATE_NOOP("CardFormat", "DIN A4 (gefaltet A5) - quer, einmal gefaltet, 1 Karte/Blatt"),
     "1.bmp",
     {{QT_TRANSLATE_NOOP("CardPage", "Vorderseite"), 210, 148},
      {QT_TRANSLATE_NOOP("CardPage", "Innenseite"), 210, 297},
      {QT_TRANSLATE_NOOP("CardPage", "Rückseite"), 210, 148}}},
    {QT_TRANSLATE_NOOP("CardFormat",
                       "DIN A4 (210 × 297 mm) - hoch, zweimal gefaltet, 1 Karte/Blatt"),
     "4.bmp",
     {{QT_TRANSLATE_NOOP("CardPage", "Vorderseite"), 99, 210},
      {QT_TRANSLATE_NOOP("CardPage", "Innenseite"), 297, 210},
      {QT_TRANSLATE_NOOP("CardPage", "Klappseite"), 99, 210},
      {QT_TRANSLATE_NOOP("CardPage", "Rückseite"), 99, 210}}},
    {QT_TRANSLATE_NOOP("CardFormat",
                       "DIN A4 (210 × 297 mm) - quer, zweimal gefaltet, 1 Karte/Blatt"),
     "5.bmp",
     {{QT_TRANSLATE_NOOP("CardPage", "Vorderseite"), 210, 99},
      {QT_TRANSLATE_NOOP("CardPage", "Innenseite"), 210, 297},
      {QT_TRANSLATE_NOOP("CardPage", "Klappseite"), 210, 99},
      {QT_TRANSLATE_NOOP("CardPage", "Rückseite"), 210, 99}}},
    {QT_TRANSLATE_NOOP("CardFormat", "DIN A5 (gefaltet A6) - hoch, einmal gefaltet"), "0.bmp",
     kOnceFoldedPortrait},
    {QT_TRANSLATE_NOOP("CardFormat", "DIN A5 (gefaltet A6) - quer, einmal gefaltet"), "1.bmp",
     kOnceFoldedLandscape},
    {QT_TRANSLATE_NOOP("CardFormat", "Postkarte - DIN A6 (105 × 148 mm)"),
     "8.bmp",
     {{QT_TRANSLATE_NOOP("CardPage", "Vorderseite"), 148, 105}}},
};

bool InTable(TCardFormatId format) {
  // A value cast from an unchecked number, such as 12, fails this round trip through
  // CardFormatFromNumber.
  return CardFormatFromNumber(CardFormatNumber(format)).has_value();
}

} // namespace

std::ostream& operator<<(std::ostream& out, TCardFormatId format) {
  return out << CardFormatNumber(format);
}

const TCardFormat& CardFormat(TCardFormatId format) {
  if (!InTable(format))
    throw EDtpError("Invalid card format " + std::to_string(CardFormatNumber(format)));
  return kFormats[CardFormatNumber(format)];
}

void BuildNewCard(TdtpDocument& doc, TCardFormatId format) {
  const TCardFormat& row = CardFormat(format);
  while (doc.PageCount() > 0) doc.DeletePage(0);
  for (size_t i = 0; i < row.Pages.size(); ++i) doc.AddPage(std::make_unique<TdtpPage>());
  for (size_t i = 0; i < row.Pages.size(); ++i) {
    TdtpPage& page = *doc.Pages(static_cast<int>(i));
    const TCardPageSpec& pageSize = row.Pages[i];
    page.SetDocWidth(pageSize.Width);
    page.SetDocHeight(pageSize.Height);
    page.ClearShapes();
    page.SetName(pageSize.Name);
  }
  doc.SetCurrentPageIndex(0);
  // The tag is set without an undo step, as for a card made in a format.
  SetCardFormatTag(doc, format);
}

bool IsSamePage(const std::string& pageName, const std::string& formatPageName) {
  if (pageName == formatPageName) return true;
  // Only the start-up front and back names are mapped; "Innenseite" is the same in both and
  // matches by equality.
  static const struct {
    const char* Startup;
    const char* Format;
  } kStartupNames[] = {{"Außenseite, vorne", "Vorderseite"}, {"Außenseite, hinten", "Rückseite"}};
  for (const auto& n : kStartupNames)
    if (pageName == n.Startup && formatPageName == n.Format) return true;
  return false;
}

std::vector<TdtpDocument::TPageLayoutEntry> CardFormatLayout(const TdtpDocument& doc,
                                                             TCardFormatId format) {
  const TCardFormat& row = CardFormat(format);
  std::vector<TdtpDocument::TPageLayoutEntry> had = doc.PageLayout();
  std::vector<bool> taken(had.size(), false);
  std::vector<TdtpDocument::TPageLayoutEntry> layout;
  for (const TCardPageSpec& page : row.Pages) {
    // ID 0 stays when no unused page of this name exists, giving a new empty page.
    TdtpDocument::TPageLayoutEntry entry{0, page.Name, page.Width, page.Height};
    for (size_t i = 0; i < had.size(); ++i) {
      // taken keeps one old page from serving two format pages; the first unused match wins.
      if (taken[i] || !IsSamePage(had[i].Name, page.Name)) continue;
      taken[i] = true;
      entry.ID = had[i].ID;
      break;
    }
    layout.push_back(entry);
  }
  // Unclaimed pages follow, unchanged in size. Example: a start-up card changed to Postcard keeps
  // "Außenseite, vorne" as the 148 × 105 front, then "Innenseite" and "Außenseite, hinten" as they
  // were.
  for (size_t i = 0; i < had.size(); ++i)
    if (!taken[i]) layout.push_back(had[i]);
  return layout;
}

void ChangeCardFormat(TdtpDocument& doc, TCardFormatId format) {
  // A TFormatMemory that lives only for this call: whatever the three-argument form keeps in it is
  // dropped on return.
  TFormatMemory memory;
  ChangeCardFormat(doc, format, memory);
}

std::optional<TCardFormatId> CardFormatOfTag(const TdtpDocument& doc) {
  const std::string& tag = doc.LayoutTag();
  // Only a single digit counts. "9" passes this check but CardFormatFromNumber rejects it, and an
  // empty tag gives none.
  if (tag.size() != 1 || tag[0] < '0' || tag[0] > '9') return std::nullopt;
  return CardFormatFromNumber(tag[0] - '0');
}

void SetCardFormatTag(TdtpDocument& doc, TCardFormatId format) {
  // An identifier outside the table clears the tag instead of raising an error.
  doc.SetLayoutTag(InTable(format) ? std::to_string(CardFormatNumber(format)) : std::string());
}

TCardFolds PageFolds(TCardFormatId format, float pageWidth, float pageHeight) {
  TCardFolds folds;
  // The panel size is the format's first page. For twice-folded portrait it is 99 mm wide, so a
  // 297 mm inner page gives (297.5)/99 = 3 panels, with folds at 99 and 198.
  const TCardPageSpec& panel = CardFormat(format).Pages.front();
  // A page spans as many panels as fit in it whole (a little tolerance for rounding).
  const auto positions = [](float page, float size, std::vector<float>& out) {
    if (size <= 0) return;
    // Example: 210 mm over 105 mm panels gives (210.5)/105 = 2 panels and a fold at 105. The half
    // millimetre lets a page stored at 209.6 still count its second panel.
    const int panels = static_cast<int>((page + 0.5f) / size);
    for (int k = 1; k < panels; ++k) out.push_back(static_cast<float>(k) * size);
  };
  positions(pageWidth, panel.Width, folds.Vertical);
  positions(pageHeight, panel.Height, folds.Horizontal);
  return folds;
}

void DesignCardDocument(TdtpDocument& doc) {
  doc.SetDefaultPageWidth(105);
  doc.SetDefaultPageHeight(148);
  doc.SetDefaultMarginLeft(5);
  doc.SetDefaultMarginTop(5);
  doc.SetDefaultMarginRight(5);
  doc.SetDefaultMarginBottom(5);
  doc.SetDefaultGridSize(1);
  doc.SetRenderDPI(300);
  doc.SetDevice(dtPrinter);
  doc.SetMode(vmEdit);
  doc.SetAutoPageUpdate(true);
  doc.SetFontEmbedding(false);
  doc.SetHitSensitivity(1);
  doc.SetRulerUnits(ruMilli);
  doc.SetUndoPastSave(true);
}

void BuildStartupCard(TdtpDocument& doc) {
  doc.SetDefaultPageWidth(105);
  doc.SetDefaultPageHeight(148);
  // The sizes are those of format 0, so the start-up card matches that format's pages, and
  // IsSamePage bridges its different front and back names.
  doc.SetPageCount(3);
  const char* names[] = {QT_TRANSLATE_NOOP("CardPage", "Außenseite, vorne"),
                         QT_TRANSLATE_NOOP("CardPage", "Innenseite"),
                         QT_TRANSLATE_NOOP("CardPage", "Außenseite, hinten")};
  for (int i = 0; i < 3; ++i) {
    TdtpPage& page = *doc.Pages(i);
    page.SetDocWidth(i == 1 ? 210 : 105);
    page.SetDocHeight(148);
    page.SetName(names[i]);
  }
  doc.SetCurrentPageIndex(0);
  SetCardFormatTag(doc, TCardFormatId::A4FoldedToA6Portrait);
}

} // namespace dtp::card
