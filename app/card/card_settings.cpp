/*
 * Turns the card designer's stored setting strings into a TCardSettings and back, and pushes those
 * settings into documents. ReadCardSettings asks a lookup for each key and parses it with
 * ParseSettingInt or ParseSettingNumber, falling back to the struct's default for anything missing
 * or malformed. WriteCardSettings produces the same keys as text. The Apply functions copy the
 * filter, grid and print quality into an editing document or a print sheet, skipping any stored
 * number outside its enumeration.
 */
#include "app/card/card_settings.h"

#include <cctype>
#include <charconv>

#include "engine/model/document.h"
#include "platform/core/numeric.h"

namespace dtp::card {

namespace {

// Filter indices run from 0 through sfMitchell; both Apply functions ignore a stored filter
// outside that range.
constexpr int kFilterCount = sfMitchell + 1;
constexpr int kPrintQualityCount = pqDevice + 1;

// A null lookup, a missing key or text that is not a whole int all give `fallback`.
int IntOr(const TSettingLookup& lookup, const char* key, int fallback) {
  const std::optional<std::string> text = lookup ? lookup(key) : std::nullopt;
  if (!text) return fallback;
  return ParseSettingInt(*text).value_or(fallback);
}

} // namespace

std::optional<int> ParseSettingInt(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  // from_chars takes a minus sign only; a plus sign is ours to skip.
  if (first < last && text[first] == '+') {
    ++first;
    // A sign pair such as "+-5" is refused here; without this check from_chars would read the rest
    // as -5.
    if (first < last && text[first] == '-') return std::nullopt;
  }
  if (first == last) return std::nullopt;
  int value = 0;
  const char* begin = text.data() + first;
  const char* end = text.data() + last;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  // Trailing characters make the whole text fail: "12px" gives none, not 12.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<TPrintQualityType> PrintQualityFromNumber(int number) {
  if (number < 0 || number >= kPrintQualityCount) return std::nullopt;
  return static_cast<TPrintQualityType>(number);
}

std::optional<double> ParseSettingNumber(const std::string& text, double limit) {
  size_t first = 0, last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  if (first == last) return std::nullopt;
  double value = 0;
  const char* begin = text.data() + first;
  const char* end = text.data() + last;
  // The fixed format takes no exponent, so "1e3" stops after the 1 and fails the end check below;
  // from_chars also takes no plus sign here.
  const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::fixed);
  // The negated range test also refuses NaN, since every comparison with it is false.
  if (ec != std::errc() || ptr != end || !(value >= 0 && value <= limit)) return std::nullopt;
  return value;
}

TCardSettings ReadCardSettings(const TSettingLookup& lookup) {
  TCardSettings s;
  s.DesignFilter = IntOr(lookup, "Z1", s.DesignFilter);
  s.PrintFilter = IntOr(lookup, "Z2", s.PrintFilter);
  // DQ is read as a number and kept only when it names a print quality; for example, 7 falls back
  // to pqHigh.
  s.PrintQualityLevel = PrintQualityFromNumber(IntOr(lookup, "DQ", s.PrintQualityLevel))
                            .value_or(s.PrintQualityLevel);
  s.ShowGrid = IntOr(lookup, "HG", 0) != 0;
  // Spacing is stored in hundredths: "250" reads as 2.5, and a missing key reads as 1.0.
  s.GridSpacing = IntOr(lookup, "ABSTAND", 100) / 100.0;
  // A missing, unparsable or out-of-range SICHERN keeps the two-minute default.
  if (const std::optional<std::string> text = lookup ? lookup("SICHERN") : std::nullopt)
    s.AutoSaveMinutes = ParseSettingNumber(*text, kMaxAutoSaveMinutes).value_or(s.AutoSaveMinutes);
  return s;
}

std::map<std::string, std::string> WriteCardSettings(const TCardSettings& s) {
  // Held to the int range: a stored value must read back as an integer.
  const int spacing = RoundToInt(s.GridSpacing * 100);
  // The shortest text that reads back as the same number ("2", "0.05").
  const double minutes = s.AutoSaveMinutes >= 0 && s.AutoSaveMinutes <= kMaxAutoSaveMinutes
                             ? s.AutoSaveMinutes
                             : TCardSettings().AutoSaveMinutes;
  // The clamp above keeps the written interval inside the range ParseSettingNumber accepts when it
  // is read again.
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, minutes, std::chars_format::fixed);
  return {{"Z1", std::to_string(s.DesignFilter)},      {"Z2", std::to_string(s.PrintFilter)},
          {"DQ", std::to_string(s.PrintQualityLevel)}, {"HG", s.ShowGrid ? "1" : "0"},
          {"ABSTAND", std::to_string(spacing)},        {"SICHERN", std::string(text, written.ptr)}};
}

// The grid branch sets the helper method, the default grid size and snapping together. With the
// grid hidden, snapping is turned off, but the helper method is switched off only when gridOff is
// set.
void ApplyDesignSettings(TdtpDocument& doc, const TCardSettings& s, bool gridOff) {
  if (s.ShowGrid) {
    doc.SetHelperMethod(hmGrid);
    doc.SetDefaultGridSize(static_cast<float>(s.GridSpacing));
    doc.SetSnapToGrid(true);
  } else {
    if (gridOff) doc.SetHelperMethod(hmNone);
    doc.SetSnapToGrid(false);
  }
  if (s.DesignFilter >= 0 && s.DesignFilter < kFilterCount)
    doc.SetQuality(static_cast<TStretchFilter>(s.DesignFilter));
}

void ApplyPrintSettings(TdtpDocument& sheet, const TCardSettings& s) {
  if (s.PrintFilter >= 0 && s.PrintFilter < kFilterCount)
    sheet.SetQuality(static_cast<TStretchFilter>(s.PrintFilter));
  if (const std::optional<TPrintQualityType> quality = PrintQualityFromNumber(s.PrintQualityLevel))
    sheet.SetPrintQuality(*quality);
}

} // namespace dtp::card
