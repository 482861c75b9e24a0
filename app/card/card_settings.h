#pragma once
// The user's settings of the card designer, stored as strings under "SETUP": the editing
// view's filter ("Z1"), the print sheets' filter ("Z2") and quality ("DQ"), the grid
// ("HG") and its spacing in hundredths of a millimetre ("ABSTAND"), and how often unsaved
// changes are written to the recovery file, in minutes ("SICHERN", 0 = never).

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/model/document.h"

namespace dtp::card {

struct TCardSettings {
  int DesignFilter = 2; // index of a stretch filter, sfNearest … sfMitchell
  int PrintFilter = 6;
  TPrintQualityType PrintQualityLevel = pqHigh;
  bool ShowGrid = false;
  double GridSpacing = 1.0; // mm
  // Whole minutes from the settings dialog; a fraction (written into the settings file by
  // hand, as the tests do) is kept.
  double AutoSaveMinutes = 2;
};

// The longest autosave interval taken from the settings: a day.
constexpr double kMaxAutoSaveMinutes = 1440;

// The stored value of a key, none when it is missing.
using TSettingLookup = std::function<std::optional<std::string>(const std::string& key)>;

// A decimal integer with an optional sign and surrounding blanks; none when the text is
// anything else or does not fit an int.
std::optional<int> ParseSettingInt(const std::string& text);

// A decimal number with a point, at least 0 and at most `limit`, with optional blanks
// around; none for anything else.
std::optional<double> ParseSettingNumber(const std::string& text, double limit);

// The print quality a stored number names (pqLow … pqDevice are 0 … 3); none for another.
std::optional<TPrintQualityType> PrintQualityFromNumber(int number);

// Reads the six values; a missing or unparsable value reads as its default, and so does a
// print quality that names none.
TCardSettings ReadCardSettings(const TSettingLookup& lookup);
// The six values as they are stored.
std::map<std::string, std::string> WriteCardSettings(const TCardSettings& s);

// The editing view: the filter when "Z1" names one, and the grid: shown and snapped to at
// the spacing, or (with `gridOff`) switched off. The start-up leaves a designed helper
// method alone when the grid is off; the settings dialog switches it off.
void ApplyDesignSettings(TdtpDocument& doc, const TCardSettings& s, bool gridOff);
// A print sheet: filter and print quality when the values name one.
void ApplyPrintSettings(TdtpDocument& sheet, const TCardSettings& s);

} // namespace dtp::card
