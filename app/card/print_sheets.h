#pragma once
// The two paper sheets a card is printed on: the inside sheet and the outside sheet. Each
// is the single page of a document of its own; copies of the card's pages stand on it,
// turned and moved so that the folded sheet makes the card.

#include <string>
#include <vector>

#include "app/card/card_formats.h"

namespace dtp {
class TdtpDocument;
} // namespace dtp

namespace dtp::card {

enum TSheetSide { ssInside, ssOutside };

struct TSheetSize {
  float Width; // mm, always portrait
  float Height;
};

// One copy of a card page on a sheet: the card page's index, its angle (degrees,
// counter-clockwise about its top-left corner) and where that corner goes (mm).
struct TSheetPlacement {
  int Page;
  float Angle;
  float X;
  float Y;
};

// The sheet's size, or none (0 × 0) when the format prints nothing on that side.
TSheetSize SheetSize(TCardFormatId format, TSheetSide side);
// The copies of `format` on one side in the order they are added; raises EDtpError for an
// unknown format.
const std::vector<TSheetPlacement>& SheetPlacements(TCardFormatId format, TSheetSide side);

// A line across a sheet where it is folded, or cut (between two cards printed on one sheet),
// in mm from the sheet's top-left corner; horizontal or vertical.
struct TSheetLine {
  float X0, Y0, X1, Y1;
  bool Cut;
};

// The card pages on one side of `format`'s sheets, each once, in the reading order of their
// panels (top to bottom, then left to right); none for a side the format does not print.
std::vector<int> SheetPages(TCardFormatId format, TSheetSide side);

// The folds and cuts of format `format`'s sheets: where two panels of the outside sheet
// meet (a fold between different pages, a cut between two copies of one page). Folds are
// symmetric about the sheet's middle, so the inside sheet has the same lines. Collinear
// pieces are joined; a format without an outside sheet has none.
std::vector<TSheetLine> SheetLines(TCardFormatId format);

// How the paper turns between its two sides in a two-sided (duplex) print job, the outside
// sheet first: over its long edge (left and right change places) or over its short edge
// (top and bottom change places); none for a format with one sheet.
enum TDuplexEdge { deNone, deLongEdge, deShortEdge };

// The turn that puts each inside panel behind its outside panel, upright, in `format`.
TDuplexEdge DuplexEdge(TCardFormatId format);

// Sets up a document as a print sheet: one A4 page, designed as the print preview's.
void PrepareSheetDocument(TdtpDocument& sheet);

// Rebuilds one sheet of `card` in format `format` on the first page of `sheet`: empties
// it, sizes it, and adds a copy of each card page the table places, margins set to 0. A
// position the card has no page for is skipped. Returns whether the sheet has content;
// a sheet without content is left empty and hidden (and keeps its size when the format has
// none for it).
bool BuildSheet(TdtpDocument& card, TCardFormatId format, TSheetSide side, TdtpDocument& sheet);

// The file a sheet printed into a file is offered as: the card's name and the sheet
// ("NAME-innen.pdf", "NAME-aussen.pdf") in the card's folder, or "Unbenannt-…" in `folder`
// for a card without a file. Paths are UTF-8.
std::string SheetFileName(const std::string& cardFile, TSheetSide side, const std::string& folder);

} // namespace dtp::card
