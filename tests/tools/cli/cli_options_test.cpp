// The option parser every kartolino-cli command shares: each wrong word is a usage error
// with its exact message, the usage text and exit code 2, found before the card is read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/cli/cli_run.h"
#include "tools/cli/card_cli.h"

namespace dtp {
namespace {

// No such file: a row that got past the options would fail with exit code 1.
const std::string kCard = "keine-karte.wqx";

// One row of the table: the words after the program name, and the message expected between the
// "kartolino-cli: " prefix and the usage text.
struct TUsageCase {
  std::vector<std::string> Args;
  std::string Message;
};

// Each command gets rows for unknown options, options missing their value, values out of range and
// values that are not numbers. Words that read as numbers but are not whole or in range, such as
// "1.5" or "1e9" for --page, get the range message. Words that are no number at all, including "",
// "inf" and "nan", get the "needs a number" message.
const TUsageCase kCases[] = {
    // info and check take nothing but the card and --allow-outside-files.
    {{"info", kCard, "--page"}, "info takes one card file"},
    {{"info", "--allow-outside-files"}, "info takes one card file"},
    {{"info", ""}, "info takes one card file"},
    {{"check", "--farbe", kCard}, "check takes one card file"},
    {{"check", kCard, "-o", "x.png"}, "check takes one card file"},

    // render
    {{"render", kCard, "--farbe", "rot", "-o", "x.png"}, "unknown option --farbe"},
    {{"render", kCard, "--format", "1", "-o", "x.png"}, "unknown option --format"},
    {{"render", kCard, "--marks", "-o", "x.png"}, "unknown option --marks"},
    {{"render", kCard, "-", "-o", "x.png"}, "unknown option -"},
    {{"render", kCard, "-o"}, "-o needs a value"},
    {{"render", kCard, "--output"}, "--output needs a value"},
    {{"render", kCard, "-o", "x.png", "--page"}, "--page needs a value"},
    {{"render", kCard, "-o", "x.png", "--dpi"}, "--dpi needs a value"},
    {{"render", kCard, "--page", "0", "-o", "x.png"}, "--page takes a page number from 1 to 25"},
    {{"render", kCard, "--page", "26", "-o", "x.png"}, "--page takes a page number from 1 to 25"},
    {{"render", kCard, "--page", "1.5", "-o", "x.png"}, "--page takes a page number from 1 to 25"},
    {{"render", kCard, "--page", "1e9", "-o", "x.png"}, "--page takes a page number from 1 to 25"},
    {{"render", kCard, "--page", "eins", "-o", "x.png"}, "--page needs a number, not \"eins\""},
    {{"render", kCard, "--dpi", "0", "-o", "x.png"},
     "--dpi takes a resolution above 0 and up to 2400"},
    {{"render", kCard, "--dpi", "-72", "-o", "x.png"},
     "--dpi takes a resolution above 0 and up to 2400"},
    {{"render", kCard, "--dpi", "2400.5", "-o", "x.png"},
     "--dpi takes a resolution above 0 and up to 2400"},
    {{"render", kCard, "--dpi", "12px", "-o", "x.png"}, "--dpi needs a number, not \"12px\""},
    {{"render", kCard, "--dpi", "", "-o", "x.png"}, "--dpi needs a number, not \"\""},
    {{"render", kCard, "--dpi", "inf", "-o", "x.png"}, "--dpi needs a number, not \"inf\""},
    {{"render", kCard, "--dpi", "nan", "-o", "x.png"}, "--dpi needs a number, not \"nan\""},
    {{"render", kCard, kCard, "-o", "x.png"}, "render takes one card file"},
    {{"render", "-o", "x.png"}, "render needs a card file"},
    {{"render", kCard}, "render needs -o OUT.png"},
    {{"render", kCard, "-o", ""}, "render needs -o OUT.png"},

    // sheets
    {{"sheets", kCard, "--page", "2", "-o", "bogen"}, "unknown option --page"},
    {{"sheets", kCard, "--bleed", "2", "-o", "bogen"}, "unknown option --bleed"},
    {{"sheets", kCard, "-o", "bogen", "--format"}, "--format needs a value"},
    {{"sheets", kCard, "-o", "bogen", "--dpi"}, "--dpi needs a value"},
    {{"sheets", kCard, "--format", "9", "-o", "bogen"}, "--format takes a card format from 0 to 8"},
    {{"sheets", kCard, "--format", "-1", "-o", "bogen"},
     "--format takes a card format from 0 to 8"},
    {{"sheets", kCard, "--format", "2.5", "-o", "bogen"},
     "--format takes a card format from 0 to 8"},
    {{"sheets", kCard, "--format", "drei", "-o", "bogen"}, "--format needs a number, not \"drei\""},
    {{"sheets", kCard, "--dpi", "5000", "-o", "bogen"},
     "--dpi takes a resolution above 0 and up to 2400"},
    {{"sheets", kCard, "--dpi", "hoch", "-o", "bogen"}, "--dpi needs a number, not \"hoch\""},
    {{"sheets", kCard, kCard, "-o", "bogen"}, "sheets takes one card file"},
    {{"sheets", "-o", "bogen"}, "sheets needs a card file"},
    {{"sheets", kCard}, "sheets needs -o PREFIX"},

    // pdf: what sheets takes, and the marks and the bleed
    {{"pdf", kCard, "--timings", "-o", "x.pdf"}, "unknown option --timings"},
    {{"pdf", kCard, "--page", "1", "-o", "x.pdf"}, "unknown option --page"},
    {{"pdf", kCard, "--bleed"}, "--bleed needs a value"},
    {{"pdf", kCard, "-o", "x.pdf", "--format"}, "--format needs a value"},
    {{"pdf", kCard, "--output"}, "--output needs a value"},
    {{"pdf", kCard, "--bleed", "3.5", "-o", "x.pdf"}, "--bleed takes millimetres from 0 to 3"},
    {{"pdf", kCard, "--bleed", "-1", "-o", "x.pdf"}, "--bleed takes millimetres from 0 to 3"},
    {{"pdf", kCard, "--format", "9", "-o", "x.pdf"}, "--format takes a card format from 0 to 8"},
    {{"pdf", kCard, "--dpi", "0", "-o", "x.pdf"},
     "--dpi takes a resolution above 0 and up to 2400"},
    {{"pdf", kCard, "--bleed", "viel", "-o", "x.pdf"}, "--bleed needs a number, not \"viel\""},
    {{"pdf", kCard, "--format", "", "-o", "x.pdf"}, "--format needs a number, not \"\""},
    {{"pdf", kCard, kCard, "-o", "x.pdf"}, "pdf takes one card file"},
    {{"pdf", "--marks", "-o", "x.pdf"}, "pdf needs a card file"},
    {{"pdf", kCard, "--marks"}, "pdf needs -o OUT.pdf"},
};

// All rows run in one test. A failing row is identified by the trace of its arguments, not by a
// test name of its own.
TEST(CliOptions, EachWrongWordIsAUsageErrorWithItsMessage) {
  for (const TUsageCase& c : kCases) {
    std::string joined;
    // The brackets make empty arguments visible in the trace: {"info", ""} shows as "[info] [] ".
    for (const std::string& a : c.Args) joined += "[" + a + "] ";
    SCOPED_TRACE(joined);
    // The run is in-process. kCard does not exist, so a row the parser let through would fail
    // reading the card with exit code 1, and the code check below would catch it.
    const test::TCliResult r = test::RunCli(c.Args);
    EXPECT_EQ(r.Code, cli::kExitUsage);
    // The whole error stream must match exactly: the prefixed message, one blank line, then the
    // full usage text.
    EXPECT_EQ(r.Err, "kartolino-cli: " + c.Message + "\n\n" + cli::UsageText());
    // A usage error writes nothing to standard output.
    EXPECT_EQ(r.Out, "");
  }
}

} // namespace
} // namespace dtp
