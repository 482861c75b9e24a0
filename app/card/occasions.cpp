/*
 * Maps each occasion index to its stored German name and back, through one fixed table whose
 * entries are marked for Qt translation but kept as written. OccasionName rejects indices outside
 * 0 … kOccasionCount−1 with EDtpError.
 */
#include "app/card/occasions.h"

#include <string>

#include "app/card/translatable.h"
#include "platform/core/errors.h"

namespace dtp::card {

namespace {

const char* const kOccasions[kOccasionCount] = {
    QT_TRANSLATE_NOOP("Occasion", "Geburtstag"),
    QT_TRANSLATE_NOOP("Occasion", "Hochzeit"),
    QT_TRANSLATE_NOOP("Occasion", "Geburt/Taufe"),
    QT_TRANSLATE_NOOP("Occasion", "Weihnachten"),
    QT_TRANSLATE_NOOP("Occasion", "Neujahr"),
    QT_TRANSLATE_NOOP("Occasion", "Ostern"),
    QT_TRANSLATE_NOOP("Occasion", "Einladung"),
    QT_TRANSLATE_NOOP("Occasion", "Danke"),
    QT_TRANSLATE_NOOP("Occasion", "Gute Besserung"),
    QT_TRANSLATE_NOOP("Occasion", "Trauer/Beileid"),
    QT_TRANSLATE_NOOP("Occasion", "Einschulung"),
    QT_TRANSLATE_NOOP("Occasion", "Kommunion/Konfirmation"),
    QT_TRANSLATE_NOOP("Occasion", "Jubiläum"),
    QT_TRANSLATE_NOOP("Occasion", "Ruhestand"),
    QT_TRANSLATE_NOOP("Occasion", "Valentinstag"),
    QT_TRANSLATE_NOOP("Occasion", "Muttertag/Vatertag"),
};

} // namespace

const char* OccasionName(int index) {
  if (index < 0 || index >= kOccasionCount)
    throw EDtpError("Invalid occasion " + std::to_string(index));
  return kOccasions[index];
}

// Compares whole strings with exact case and spelling, so "geburtstag" or a name with a trailing
// space gives -1; a linear scan over the 16 entries returns the first match.
int OccasionIndex(std::string_view name) {
  for (int i = 0; i < kOccasionCount; ++i)
    if (name == kOccasions[i]) return i;
  return -1;
}

} // namespace dtp::card
