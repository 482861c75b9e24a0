#include "app/ui/card_texts.h"

#include <QCoreApplication>

#include "app/card/card_formats.h"

namespace kartolino {

QString CardFormatText(dtp::card::TCardFormatId format) {
  return QCoreApplication::translate("CardFormat", dtp::card::CardFormat(format).Text);
}

QString CardPageName(const std::string& stored) {
  return QCoreApplication::translate("CardPage", stored.c_str());
}

QString CardFormatNoticeText(const dtp::card::TCardFormatChoice& choice) {
  const char* text = dtp::card::CardFormatNoticeText(choice.Source);
  if (!text) return {};
  return QCoreApplication::translate("CardFormat", text).arg(CardFormatText(choice.Index));
}

} // namespace kartolino
