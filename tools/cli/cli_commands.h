#pragma once
// The commands of kartolino-cli behind Run (card_cli.cpp), with the arguments each takes
// and the helpers they share. Each command throws TUsageError for a wrong argument it finds
// only when it sees the card, and any other exception for a card it cannot handle.

#include <ostream>
#include <string>
#include <vector>

#include "app/card/sheet_pdf.h"
#include "tools/cli/card_cli.h"

namespace dtp {
class TBitmap32;
class TdtpDocument;
class TdtpShape;
} // namespace dtp

namespace dtp::cli {

constexpr const char* kProgram = "kartolino-cli";
constexpr double kMmPerInch = 25.4;
constexpr double kDefaultDpi = 150;

// The card and whether it may read outside files beyond its own folder.
struct TCardArgs {
  std::string Card;
  bool AllowOutsideFiles = false;
};

struct TRenderArgs {
  TCardArgs Card;
  std::string Output;
  int Page = 1;
  // Every page, OUT.png naming them OUT-1.png … OUT-N.png, rendered on every core.
  bool AllPages = false;
  double Dpi = kDefaultDpi;
  bool Timings = false;
};

struct TSheetsArgs {
  TCardArgs Card;
  std::string Prefix;
  int Format = -1; // from the companion file
  double Dpi = kDefaultDpi;
};

// `pdf` takes what `sheets` takes (the prefix is the file) and the marks and the bleed.
struct TPdfArgs {
  TSheetsArgs Sheets;
  card::TSheetPdfOptions Options;
};

int Info(const TCardArgs& card, std::ostream& out);
int Check(const TCardArgs& card, std::ostream& out, std::ostream& err);
int Render(const TRenderArgs& r, std::ostream& out, std::ostream& err);
int Sheets(const TSheetsArgs& r, std::ostream& out, std::ostream& err);
int Pdf(TPdfArgs r, std::ostream& out, std::ostream& err);

// Shared by the commands (cli_common.cpp).

// A number as the tool prints it: at most six significant digits.
std::string Number(double v);
// ` "name"` of a named shape, nothing for one without a name.
std::string QuotedName(const TdtpShape& shape);
// Where a load or draw error happened: "page 2" or the shape's class and name.
std::string ErrorPlace(const TdtpShape* shape);
void LoadCard(TdtpDocument& doc, const TCardArgs& card);
// A render still writes its picture when a picture in it cannot be read or drawn (it shows
// as missing); each such error is told on `err` as a warning.
void WarnOfErrors(TdtpDocument& doc, std::ostream& err);
// A rendered page as PNG, compressed for speed.
void WritePng(const std::string& file, const TBitmap32& picture);

} // namespace dtp::cli
