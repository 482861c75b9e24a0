#pragma once
// The texts of app/card's tables (format list, page names, notices) in the window's
// language. The tables hold them in German, marked for translation.

#include <QString>
#include <string>

#include "app/card/card_format_choice.h"

namespace dtp {
class TdtpDocument;
}

namespace kartolino {

// The list text of `format` (the format dialog, the status line).
QString CardFormatText(dtp::card::TCardFormatId format);
// A page's stored name as shown; a name the program did not give is shown as it is.
QString CardPageName(const std::string& stored);
// The name of `card`'s page `index` as the page list shows it: "Seite N" for a page without
// one.
QString CardPageNameAt(const dtp::TdtpDocument& card, int index);
// What is said of a format the companion file did not give; empty when nothing is said.
QString CardFormatNoticeText(const dtp::card::TCardFormatChoice& choice);

} // namespace kartolino
