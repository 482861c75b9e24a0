#pragma once
// kartolino-cli: looks into, checks and renders card files without a window.
//
//   kartolino-cli info   CARD.wqx
//   kartolino-cli check  CARD.wqx
//   kartolino-cli render CARD.wqx [--page N] [--dpi D] [--timings] -o OUT.png
//   kartolino-cli sheets CARD.wqx [--format N] [--dpi D] -o PREFIX
//   kartolino-cli pdf    CARD.wqx [--format N] [--dpi D] [--marks] [--bleed MM] -o OUT.pdf
//
//   Each also takes --allow-outside-files: only then are pictures the card names outside
//   its own folder read.
//
// The commands live here, apart from main(), so that tests run them in-process.

#include <ostream>
#include <string>
#include <vector>

#include "app/card/page_raster.h"

namespace dtp {
class TBitmap32;
class TdtpPage;
} // namespace dtp

namespace dtp::cli {

// Exit codes of the tool.
constexpr int kExitOk = 0;
constexpr int kExitCardError = 1; // the card cannot be read, checked or rendered
constexpr int kExitUsage = 2;

// The highest resolution `render` accepts; pictures are bounded by the raster limits too.
constexpr double kMaxRenderDpi = 2400;

// Runs one command; `args` are the words after the program name. Results go to `out`,
// usage text and error messages to `err`.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The usage text (also printed by `kartolino-cli help`).
std::string UsageText();

// The page as the printer receives it (the tests and the commands use the card layer's).
using card::RenderPageAsPrinted;

} // namespace dtp::cli
