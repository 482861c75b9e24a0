/*
 * Makes the print sheets of a card. Sheets draws its inside and outside sheet to two PNG files,
 * and Pdf exports the sheets through ExportSheetPdf. Both load the card first, then settle its
 * format through SheetFormat. That takes the format given on the command line or else the one
 * chosen for the card, and tells on `out` when the choice came from the pages or fell back to
 * format 0. Each sheet is built in a fresh document that gets the print defaults before the card
 * is laid out on it.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "app/card/card_format_choice.h"
#include "app/card/card_settings.h"
#include "app/card/page_raster.h"
#include "app/card/print_sheets.h"
#include "app/card/sheet_pdf.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "platform/raster/bitmap32.h"
#include "tools/cli/cli_commands.h"

namespace dtp::cli {

namespace {

// The format the sheets are made for: as asked, or as the card designer decides it when it
// opens the card (said on `out` when the companion file did not decide it).
card::TCardFormatId SheetFormat(TdtpDocument& doc, const TSheetsArgs& r, std::ostream& out) {
  // When CardFormatFromNumber returns no format for r.Format, the choice is left to the card
  // itself.
  if (const std::optional<card::TCardFormatId> asked = card::CardFormatFromNumber(r.Format))
    return *asked;
  // As the card designer decides it when it opens the card.
  const card::TCardFormatChoice choice = card::ChooseCardFormat(doc, r.Card.Card);
  // Only these two sources are told; a format decided by the companion file passes silently.
  if (choice.Source == card::cfsPages)
    out << "card format " << choice.Index << " taken from the card's pages (the companion file "
        << "is missing, unreadable or does not fit them)\n";
  else if (choice.Source == card::cfsUnknown)
    out << "card format unknown (no companion file, pages of no format): using format 0\n";
  return choice.Index;
}

} // namespace

int Sheets(const TSheetsArgs& r, std::ostream& out, std::ostream& err) {
  TdtpDocument doc;
  WarnOfErrors(doc, err);
  LoadCard(doc, r.Card);
  const card::TCardFormatId format = SheetFormat(doc, r, out);
  const card::TCardSettings settings; // the print defaults
  const std::pair<card::TSheetSide, const char*> sides[] = {{card::ssInside, "inside"},
                                                            {card::ssOutside, "outside"}};
  for (const auto& [side, word] : sides) {
    // A new sheet document for each side, so nothing from the inside sheet carries over into the
    // outside one.
    TdtpDocument sheet;
    card::PrepareSheetDocument(sheet);
    WarnOfErrors(sheet, err);
    card::ApplyPrintSettings(sheet, settings);
    // A format without this side is reported and skipped; the other side is still drawn, and the
    // exit code stays OK.
    if (!card::BuildSheet(doc, format, side, sheet)) {
      out << "format " << format << " has no " << word << " sheet\n";
      continue;
    }
    TBitmap32 picture;
    RenderPageAsPrinted(*sheet.Pages(0), static_cast<float>(r.Dpi / kMmPerInch), picture);
    // A prefix "card" gives "card-inside.png" and "card-outside.png".
    const std::string file = r.Prefix + "-" + word + ".png";
    WritePng(file, picture);
    out << file << ": " << word << " sheet of format " << format << ", " << picture.Width() << " x "
        << picture.Height() << " px at " << Number(r.Dpi) << " dpi\n";
  }
  return kExitOk;
}

// `r` is taken by value because its title is set here before the export.
int Pdf(TPdfArgs r, std::ostream& out, std::ostream& err) {
  TdtpDocument doc;
  WarnOfErrors(doc, err);
  LoadCard(doc, r.Sheets.Card);
  const card::TCardFormatId format = SheetFormat(doc, r.Sheets, out);
  // The title is the card's file name without folder or extension: "cards/birthday.x" gives
  // "birthday".
  r.Options.Title = std::filesystem::path(r.Sheets.Card.Card).stem().string();
  card::ExportSheetPdf(doc, format, card::TCardSettings(), r.Options, r.Sheets.Prefix);
  out << r.Sheets.Prefix << ": the sheets of format " << format << " at " << Number(r.Sheets.Dpi)
      << " dpi" << (r.Options.Marks ? ", with trim and fold marks" : "");
  if (r.Options.BleedMm > 0) out << ", " << Number(r.Options.BleedMm) << " mm bleed";
  out << "\n";
  return kExitOk;
}

} // namespace dtp::cli
