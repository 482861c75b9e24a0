/*
 * Parses the tool's command line, runs the chosen command and turns its failures into exit codes.
 * Run picks the command from the first word and builds that command's option table, whose targets
 * point straight into a fresh argument struct. ParseCommandLine then fills the struct and returns
 * the card path, which Run stores before calling the command's function. Options used by several
 * commands, such as --dpi, --format and -o, come from shared builders, so their ranges and
 * messages match everywhere.
 */
#include "tools/cli/card_cli.h"

#include <exception>
#include <sstream>
#include <string>
#include <utility>

#include "app/card/card_formats.h"
#include "app/card/sheet_pdf.h"
#include "engine/model/document.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_options.h"

namespace dtp::cli {

namespace {

// Each command's options, one table each, pointing into the arguments the command takes.

TOption OutsideFilesOption(TCardArgs& card) {
  // Target holds the address of the caller's field, so the argument struct must outlive parsing
  // for the parsed value to land in it.
  return {.Names = {"--allow-outside-files"}, .Target = &card.AllowOutsideFiles};
}

// The text in `required` names what the command needs, so each command can word its own message
// for a missing -o.
TOption OutputOption(std::string& output, std::string required) {
  return {.Names = {"-o", "--output"}, .Target = &output, .Required = std::move(required)};
}

TOption DpiOption(double& dpi) {
  // AboveMin makes the lower bound exclusive: 0 is refused while 0.5 and kMaxRenderDpi (2400) are
  // both accepted.
  return {.Names = {"--dpi"},
          .Target = &dpi,
          .Min = 0,
          .Max = kMaxRenderDpi,
          .AboveMin = true,
          .RangeMessage = "--dpi takes a resolution above 0 and up to " + Number(kMaxRenderDpi)};
}

// info and check share one table that offers only --allow-outside-files besides the card.
TCommandSyntax CardOnlySyntax(const std::string& name, TCardArgs& r) {
  return {.Name = name, .Options = {OutsideFilesOption(r)}, .CardOnly = true};
}

TCommandSyntax RenderSyntax(TRenderArgs& r) {
  // --page is bounded from 1 to kMaxPageCount because pages are numbered from 1 on the command
  // line.
  return {.Name = "render",
          .Options = {{.Names = {"--page"},
                       .Target = &r.Page,
                       .Min = 1,
                       .Max = kMaxPageCount,
                       .RangeMessage =
                           "--page takes a page number from 1 to " + std::to_string(kMaxPageCount)},
                      {.Names = {"--all"}, .Target = &r.AllPages},
                      DpiOption(r.Dpi),
                      {.Names = {"--timings"}, .Target = &r.Timings},
                      OutsideFilesOption(r.Card),
                      OutputOption(r.Output, "render needs -o OUT.png")}};
}

TOption FormatOption(int& format) {
  // Formats are indexed from 0, so the highest valid index is kCardFormatCount - 1.
  return {.Names = {"--format"},
          .Target = &format,
          .Min = 0,
          .Max = card::kCardFormatCount - 1,
          .RangeMessage = "--format takes a card format from 0 to " +
                          std::to_string(card::kCardFormatCount - 1)};
}

TCommandSyntax SheetsSyntax(TSheetsArgs& r) {
  return {.Name = "sheets",
          .Options = {FormatOption(r.Format), DpiOption(r.Dpi), OutsideFilesOption(r.Card),
                      OutputOption(r.Prefix, "sheets needs -o PREFIX")}};
}

// pdf reuses the sheets fields, so -o fills Sheets.Prefix, which pdf uses as the name of its
// single output file.
TCommandSyntax PdfSyntax(TPdfArgs& r) {
  return {.Name = "pdf",
          .Options = {
              FormatOption(r.Sheets.Format),
              DpiOption(r.Sheets.Dpi),
              {.Names = {"--marks"}, .Target = &r.Options.Marks},
              {.Names = {"--bleed"},
               .Target = &r.Options.BleedMm,
               .Min = 0,
               .Max = card::kMaxBleedMm,
               .RangeMessage = "--bleed takes millimetres from 0 to " + Number(card::kMaxBleedMm)},
              OutsideFilesOption(r.Sheets.Card),
              OutputOption(r.Sheets.Prefix, "pdf needs -o OUT.pdf")}};
}

} // namespace

std::string UsageText() {
  std::ostringstream s;
  s << "usage: " << kProgram << " COMMAND CARD.wqx [OPTIONS]\n"
    << "\n"
    << "commands:\n"
    << "  info CARD.wqx      container parts with sizes, settings, pages with names and\n"
    << "                     sizes in mm, the shape tree of every page\n"
    << "  check CARD.wqx     reads every part, page and resource and paints every page;\n"
    << "                     reports each problem\n"
    << "  render CARD.wqx [--page N | --all] [--dpi D] [--timings] -o OUT.png\n"
    << "                     the page as the printer receives it, on white paper, as PNG\n"
    << "                     (page from 1, default 1; dpi default " << Number(kDefaultDpi)
    << ", at most " << Number(kMaxRenderDpi) << ");\n"
    << "                     --all renders every page, as OUT-1.png, OUT-2.png, ...;\n"
    << "                     --timings prints where the time went to stderr\n"
    << "  sheets CARD.wqx [--format N] [--dpi D] -o PREFIX\n"
    << "                     the inside and outside print sheets as PREFIX-inside.png and\n"
    << "                     PREFIX-outside.png (format 0 to 8, default from the card's\n"
    << "                     companion file, else from its pages)\n"
    << "  pdf CARD.wqx [--format N] [--dpi D] [--marks] [--bleed MM] -o OUT.pdf\n"
    << "                     both sheets in one PDF, the outside sheet first; --marks adds\n"
    << "                     trim and fold marks in a 10 mm margin around each sheet,\n"
    << "                     --bleed (0 to 3 mm) lets the sheet's picture reach past the trim\n"
    << "  help               this text\n"
    << "\n"
    << "Every command that reads a card takes --allow-outside-files: pictures the card names\n"
    << "outside its own folder are read only then (else they are drawn as missing); check\n"
    << "lists every outside file the card names and whether it could be read.\n"
    << "\n"
    << "exit codes: 0 success, 1 the card cannot be read, checked or rendered,\n"
    << "            2 wrong arguments\n";
  return s.str();
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // With no words at all there is no command to run, so the usage text goes to err with the usage
  // exit code.
  if (args.empty()) {
    err << UsageText();
    return kExitUsage;
  }
  const std::string& command = args[0];
  // Declared outside the try so the catch can name the card; it stays empty if the failure comes
  // before parsing returns.
  std::string card;
  try {
    // Help is a success, so the usage text goes to out rather than err.
    if (command == "help" || command == "--help" || command == "-h") {
      out << UsageText();
      return kExitOk;
    }
    if (command == "info" || command == "check") {
      TCardArgs r;
      // The chained assignment stores the path both in the arguments and in `card` for the error
      // message.
      r.Card = card = ParseCommandLine(args, CardOnlySyntax(command, r));
      return command == "info" ? Info(r, out) : Check(r, out, err);
    }
    if (command == "render") {
      TRenderArgs r;
      r.Card.Card = card = ParseCommandLine(args, RenderSyntax(r));
      return Render(r, out, err);
    }
    if (command == "sheets") {
      TSheetsArgs r;
      r.Card.Card = card = ParseCommandLine(args, SheetsSyntax(r));
      return Sheets(r, out, err);
    }
    if (command == "pdf") {
      TPdfArgs r;
      r.Sheets.Card.Card = card = ParseCommandLine(args, PdfSyntax(r));
      // The dpi is parsed into the sheets arguments and copied here, after parsing, so the PDF and
      // its sheet pictures use one resolution.
      r.Options.Dpi = r.Sheets.Dpi;
      return Pdf(r, out, err);
    }
    // An unknown command is treated as a usage error, so it gets exit code 2 and the usage text.
    throw TUsageError{"unknown command \"" + command + "\""};
  } catch (const TUsageError& e) {
    // Usage errors are caught before the general handler, so wrong arguments are not reported as
    // card errors.
    err << kProgram << ": " << e.Message << "\n\n" << UsageText();
    return kExitUsage;
  } catch (const std::exception& e) {
    // Any other failure is blamed on the card and prefixed with its path.
    err << kProgram << ": " << card << ": " << e.what() << "\n";
    return kExitCardError;
  }
}

} // namespace dtp::cli
