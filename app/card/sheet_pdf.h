#pragma once
// A card's two print sheets as one PDF, for a copy shop or a printer far away: the outside
// sheet first, then the inside sheet, each a picture of the sheet at the chosen resolution
// (kept without loss), optionally with trim and fold marks around it and a bleed past it.

#include <functional>
#include <string>

#include "app/card/card_formats.h"

namespace dtp {
class TCancel;
class TdtpDocument;
} // namespace dtp

namespace dtp::card {

struct TCardSettings;

// How far the page reaches past the sheet when marks are drawn, and the most bleed.
constexpr double kMarksMarginMm = 10;
constexpr double kMaxBleedMm = 3;

struct TSheetPdfOptions {
  double Dpi = 300;
  // Trim marks at the sheet's corners and at both ends of every cut, fold marks (dashed) at
  // both ends of every fold, all outside the sheet and its bleed.
  bool Marks = false;
  // 0 … kMaxBleedMm: the sheet's picture reaches this far past the trim, its outer
  // millimetres mirrored there, so that a cut a little off the line shows no white edge.
  double BleedMm = 0;
  // The document's title (the card's name).
  std::string Title;
  // Polled between bands: once set, the work stops with ECancelled and nothing is written.
  const TCancel* Cancel = nullptr;
  // Called with the part done, 0 … 1, as bands finish: from the threads that render, one
  // call at a time.
  std::function<void(double done)> Progress;
};

// The PDF of `card`'s sheets in `format`, printed with `settings`' print filter.
// Raises EDtpError for options out of range and for a sheet beyond the picture limits.
std::string SheetPdf(TdtpDocument& card, TCardFormatId format, const TCardSettings& settings,
                     const TSheetPdfOptions& options);

// Writes SheetPdf to `file`, replacing it only once the new file is complete.
void ExportSheetPdf(TdtpDocument& card, TCardFormatId format, const TCardSettings& settings,
                    const TSheetPdfOptions& options, const std::string& file);

} // namespace dtp::card
