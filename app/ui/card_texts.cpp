/*
 * Turns the German texts held by app/card's tables and by a card's pages into the window's
 * language through QCoreApplication::translate, under the contexts "CardFormat" and "CardPage".
 */
#include "app/ui/card_texts.h"

#include <QCoreApplication>

#include "app/card/card_formats.h"
#include "engine/model/document.h"
#include "engine/model/page.h"

namespace kartolino {

QString CardFormatText(dtp::card::TCardFormatId format) {
  return QCoreApplication::translate("CardFormat", dtp::card::CardFormat(format).Text);
}

QString CardPageName(const std::string& stored) {
  return QCoreApplication::translate("CardPage", stored.c_str());
}

QString CardPageNameAt(const dtp::TdtpDocument& card, int index) {
  const std::string& stored = card.Pages(index)->Name();
  // A page with an empty stored name gets "Seite N", counting from one.
  if (stored.empty()) return QCoreApplication::translate("CardPage", "Seite %1").arg(index + 1);
  return CardPageName(stored);
}

QString CardFormatNoticeText(const dtp::card::TCardFormatChoice& choice) {
  const char* text = dtp::card::CardFormatNoticeText(choice.Source);
  // A source with no notice text yields an empty string.
  if (!text) return {};
  return QCoreApplication::translate("CardFormat", text).arg(CardFormatText(choice.Index));
}

} // namespace kartolino
