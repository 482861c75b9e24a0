#pragma once
// The user's settings kept by Qt under the organisation "Zelvora", application
// "Kartolino", group "SETUP", every value as a string. The window's language ("SPRACHE": a
// language code such as "de" or "en", empty for the system's) is the window's alone.

#include <QString>

#include "app/card/card_settings.h"

namespace kartolino {

dtp::card::TCardSettings LoadSettings();
void StoreSettings(const dtp::card::TCardSettings& settings);

// The language code chosen in the settings, empty for the system's (no key stored).
QString LoadLanguageSetting();
void StoreLanguageSetting(const QString& code);

} // namespace kartolino
