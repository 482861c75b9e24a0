#pragma once
// The texts of app/card's tables (format list, page names, notices) in the window's
// language. The tables hold them in German, marked for translation.

#include <QString>
#include <string>

#include "app/card/card_format_choice.h"

namespace kartolino {

// The list text of `format` (the format dialog, the status line).
QString CardFormatText(dtp::card::TCardFormatId format);
// A page's stored name as shown; a name the program did not give is shown as it is.
QString CardPageName(const std::string& stored);
// What is said of a format the companion file did not give; empty when nothing is said.
QString CardFormatNoticeText(const dtp::card::TCardFormatChoice& choice);

} // namespace kartolino
