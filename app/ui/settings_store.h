#pragma once
// The user's settings kept by Qt under the organisation "Zelvora", application
// "Kartolino", group "SETUP", every value as a string.

#include "app/card/card_settings.h"

namespace kartolino {

dtp::card::TCardSettings LoadSettings();
void StoreSettings(const dtp::card::TCardSettings& settings);

} // namespace kartolino
