// The settings values: parsing, defaults, the stored form and what each does to a document.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "app/card/card_settings.h"
#include "engine/engine_classes.h"
#include "engine/model/document.h"

namespace dtp::card {
namespace {

// Copies the map into the lambda, so the lookup stays valid after a temporary such as From({{"HG",
// "-2"}}) is gone; a key not in the map answers std::nullopt, which the reader treats as not
// stored.
TSettingLookup From(const std::map<std::string, std::string>& stored) {
  return [stored](const std::string& key) -> std::optional<std::string> {
    const auto it = stored.find(key);
    if (it == stored.end()) return std::nullopt;
    return it->second;
  };
}

// Surrounding spaces are ignored and one leading sign is allowed, but any other character, an
// empty text or a value beyond int is refused: "99999999999" gives nullopt rather than a wrapped
// number, while 2147483647 still fits.
TEST(CardSettingsParse, IntegersOnly) {
  const struct {
    const char* Text;
    std::optional<int> Value;
  } cases[] = {
      {"0", 0},
      {"150", 150},
      {"-3", -3},
      {"+7", 7},
      {" 12 ", 12},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"1.5", std::nullopt},
      {"12a", std::nullopt},
      {"abc", std::nullopt},
      {"+-1", std::nullopt},
      {"99999999999", std::nullopt},
      {"2147483647", 2147483647},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseSettingInt(c.Text), c.Value) << '"' << c.Text << '"';
}

// Unlike the integer parser, this one refuses any sign, even "+", as well as a comma, an exponent,
// hex, nan and inf; 1440 lies within kMaxAutoSaveMinutes and 1440.5 beyond it.
TEST(CardSettingsParse, NumbersWithAPointWithinTheLimit) {
  const struct {
    const char* Text;
    std::optional<double> Value;
  } cases[] = {
      {"2", 2},    {"0", 0},      {"0.05", 0.05}, {" 1.5 ", 1.5}, {"1440", 1440}, {"1440.5", {}},
      {"-1", {}},  {"1,5", {}},   {"", {}},       {"abc", {}},    {"1e3", {}},    {"nan", {}},
      {"inf", {}}, {"2 min", {}}, {"+2", {}},     {"0x10", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseSettingNumber(c.Text, kMaxAutoSaveMinutes), c.Value) << '"' << c.Text << '"';
}

TEST(CardSettingsRead, DefaultsForMissingAndUnparsableValues) {
  // An empty store and one holding unreadable values, such as "ja" for the flag or "1,5" for the
  // spacing, must give the same defaults.
  for (const auto& stored : {std::map<std::string, std::string>{},
                             std::map<std::string, std::string>{{"Z1", "x"},
                                                                {"Z2", ""},
                                                                {"DQ", "2.0"},
                                                                {"HG", "ja"},
                                                                {"ABSTAND", "1,5"},
                                                                {"SICHERN", "-1"}}}) {
    const TCardSettings s = ReadCardSettings(From(stored));
    EXPECT_EQ(s.DesignFilter, 2);
    EXPECT_EQ(s.PrintFilter, 6);
    EXPECT_EQ(s.PrintQualityLevel, pqHigh);
    EXPECT_FALSE(s.ShowGrid);
    EXPECT_DOUBLE_EQ(s.GridSpacing, 1.0);
    EXPECT_DOUBLE_EQ(s.AutoSaveMinutes, 2);
  }
  // A null lookup reads as an empty store.
  EXPECT_EQ(ReadCardSettings(nullptr).PrintFilter, 6);
}

TEST(CardSettingsRead, StoredValuesRoundTrip) {
  // The keys map onto Z1 design filter, Z2 print filter, DQ quality, HG grid, ABSTAND spacing and
  // SICHERN minutes; ABSTAND holds hundredths of a millimetre, so 150 reads as 1.5.
  const std::map<std::string, std::string> stored{
      {"Z1", "5"}, {"Z2", "0"}, {"DQ", "3"}, {"HG", "1"}, {"ABSTAND", "150"}, {"SICHERN", "0"}};
  const TCardSettings s = ReadCardSettings(From(stored));
  EXPECT_EQ(s.DesignFilter, 5);
  EXPECT_EQ(s.PrintFilter, 0);
  EXPECT_EQ(s.PrintQualityLevel, pqDevice);
  EXPECT_TRUE(s.ShowGrid);
  EXPECT_DOUBLE_EQ(s.GridSpacing, 1.5);
  EXPECT_DOUBLE_EQ(s.AutoSaveMinutes, 0);
  // Equality with the whole map means the writer emits exactly these six keys, each in the text it
  // was read from.
  EXPECT_EQ(WriteCardSettings(s), stored);
  // A fraction of a minute (the tests' short interval) is written back as it was read.
  EXPECT_EQ(WriteCardSettings(ReadCardSettings(From({{"SICHERN", "0.05"}}))).at("SICHERN"), "0.05");
  // A whole number of minutes is written without a point.
  EXPECT_EQ(WriteCardSettings(TCardSettings()).at("SICHERN"), "2");
  // Any non-zero integer is true; the boolean is written back as "1".
  EXPECT_TRUE(ReadCardSettings(From({{"HG", "-2"}})).ShowGrid);
  EXPECT_EQ(WriteCardSettings(ReadCardSettings(From({{"HG", "-2"}}))).at("HG"), "1");
}

// A stored quality is one of the four; another number reads as the default, so the settings
// dialog shows a quality and the sheets print at the quality the dialogs show.
TEST(CardSettingsRead, PrintQualityOutsideTheFourReadsAsTheDefault) {
  const struct {
    const char* Text;
    TPrintQualityType Quality;
  } cases[] = {{"0", pqLow},  {"1", pqMedium}, {"2", pqHigh},   {"3", pqDevice},
               {"4", pqHigh}, {"-1", pqHigh},  {"256", pqHigh}, {"259", pqHigh}};
  // The quality actually read is written, so an out-of-range stored number is replaced: "259"
  // reads as pqHigh and is written back as that value's number.
  for (const auto& c : cases) {
    const TCardSettings s = ReadCardSettings(From({{"DQ", c.Text}}));
    EXPECT_EQ(s.PrintQualityLevel, c.Quality) << c.Text;
    EXPECT_EQ(WriteCardSettings(s).at("DQ"), std::to_string(int(c.Quality))) << c.Text;
  }
}

// Spacing is written as a whole count of hundredths: 0.125 mm is 12.5 and gives "12", so a half
// does not round up, and 1e300 is clamped to the int maximum.
TEST(CardSettingsWrite, SpacingRoundsToHundredths) {
  TCardSettings s;
  for (const auto& [mm, text] :
       {std::pair{2.0, "200"}, {0.014, "1"}, {0.125, "12"}, {1e300, "2147483647"}}) {
    s.GridSpacing = mm;
    EXPECT_EQ(WriteCardSettings(s).at("ABSTAND"), text) << mm;
  }
}

class CardSettingsApply : public ::testing::Test {
protected:
  // Declared before doc, so the engine scope is set up before the document and outlives it.
  TEngineScope engine;
  TdtpDocument doc;
};

TEST_F(CardSettingsApply, GridAndViewFilter) {
  TCardSettings s;
  s.ShowGrid = true;
  s.GridSpacing = 1.5;
  s.DesignFilter = 0;
  // With false (the start-up call), filter 0 selects sfNearest and the grid is turned on with its
  // size and snapping.
  ApplyDesignSettings(doc, s, false);
  EXPECT_EQ(doc.HelperMethod(), hmGrid);
  EXPECT_FLOAT_EQ(doc.DefaultGridSize(), 1.5f);
  EXPECT_TRUE(doc.SnapToGrid());
  EXPECT_EQ(doc.Quality(), sfNearest);

  // Grid off at start-up keeps the designed helper method; the dialog switches it off.
  s.ShowGrid = false;
  s.DesignFilter = 7; // no filter: the view keeps its own
  ApplyDesignSettings(doc, s, false);
  EXPECT_EQ(doc.HelperMethod(), hmGrid);
  // Snapping follows ShowGrid even at start-up; only the helper method waits for the true
  // argument.
  EXPECT_FALSE(doc.SnapToGrid());
  EXPECT_EQ(doc.Quality(), sfNearest);
  ApplyDesignSettings(doc, s, true);
  EXPECT_EQ(doc.HelperMethod(), hmNone);
}

TEST_F(CardSettingsApply, PrintFilterAndQuality) {
  TCardSettings s;
  // Print filter 6 sets the document's Quality, the same property the design filter sets, to
  // sfMitchell.
  ApplyPrintSettings(doc, s);
  EXPECT_EQ(doc.Quality(), sfMitchell);
  EXPECT_EQ(doc.PrintQuality(), pqHigh);
  // Like quality 4, print filter -1 leaves the document's own filter, set just before, unchanged.
  s.PrintFilter = -1;
  s.PrintQualityLevel = static_cast<TPrintQualityType>(4); // no quality: the sheet keeps its own
  doc.SetQuality(sfCosine);
  doc.SetPrintQuality(pqLow);
  ApplyPrintSettings(doc, s);
  EXPECT_EQ(doc.Quality(), sfCosine);
  EXPECT_EQ(doc.PrintQuality(), pqLow);
}

} // namespace
} // namespace dtp::card
