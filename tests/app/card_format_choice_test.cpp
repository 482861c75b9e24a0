// Which format an opened card has: the companion file's, or, when that is missing, damaged
// or does not fit the card, the format whose pages the card has; format 0 with a notice
// only for a card that fits no format. The window and `kartolino-cli sheets` both ask here.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/card/card_format_choice.h"
#include "app/card/card_format_file.h"
#include "app/card/card_formats.h"
#include "engine/engine_classes.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "tools/cli/card_cli.h"

namespace dtp::card {
namespace {

using enum TCardFormatId;

void WriteText(const std::string& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

class CardFormatChoice : public ::testing::Test {
protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("card-format-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // A new card of `format` saved as NAME.wqx with its companion, as the window saves it.
  std::string SaveNewCard(TCardFormatId format, const std::string& name) {
    TdtpDocument doc;
    DesignCardDocument(doc);
    BuildNewCard(doc, format);
    const std::string file = (folder / (name + ".wqx")).string();
    doc.SaveToFile(file);
    WriteCardFormatIndex(file, CardFormatNumber(format));
    return file;
  }

  // Opens `file` as the window does (every page read) and chooses its format.
  static TCardFormatChoice Open(const std::string& file) {
    TdtpDocument doc;
    DesignCardDocument(doc);
    doc.LoadFromFile(file);
    for (int i = 0; i < doc.PageCount(); ++i) doc.Pages(i)->EnsureLoaded();
    return ChooseCardFormat(doc, file);
  }

  TEngineScope engine;
  std::filesystem::path folder;
};

// Rows 0 and 6 (1 and 7) have the same pages; without a companion the first of them is
// taken. Every other row is found from its pages alone.
TCardFormatId FormatOfItsPages(TCardFormatId format) {
  if (format == A5FoldedToA6Portrait) return A4FoldedToA6Portrait;
  if (format == A5FoldedToA6Landscape) return A4FoldedToA6Landscape;
  return format;
}

TEST_F(CardFormatChoice, EveryFormatSurvivesALostOrDamagedCompanion) {
  // What happens to the companion file; nullptr removes it.
  const struct {
    const char* what;
    const char* companion;
  } damages[] = {
      {"missing", nullptr},
      {"empty", ""},
      {"garbage", "\x01\xfe\x00\xff garbage \x80\x81"},
      {"no number", "[SETUP]\r\nART=banana\r\n"},
      {"no such format", "[SETUP]\r\nART=42\r\n"},
      {"negative", "[SETUP]\r\nART=-1\r\n"},
      {"key lost", "[SETUP]\r\nAR"},
  };
  for (TCardFormatId format : kCardFormats) {
    const std::string number = std::to_string(CardFormatNumber(format));
    SCOPED_TRACE("format " + number);
    const std::string file = SaveNewCard(format, "karte" + number);
    const TCardFormatChoice kept = Open(file);
    EXPECT_EQ(kept.Index, format);
    EXPECT_EQ(kept.Source, cfsCompanion);
    EXPECT_EQ(CardFormatNotice(kept), "");

    for (const auto& damage : damages) {
      SCOPED_TRACE(damage.what);
      const std::string companion = CardFormatFileName(file);
      std::filesystem::remove(companion);
      if (damage.companion) WriteText(companion, damage.companion);
      const TCardFormatChoice chosen = Open(file);
      EXPECT_EQ(chosen.Index, FormatOfItsPages(format));
      EXPECT_EQ(chosen.Source, cfsPages);
      EXPECT_EQ(CardFormatNotice(chosen), std::string("Kartenformat aus den Seiten bestimmt: ") +
                                              CardFormat(FormatOfItsPages(format)).Text);
      // The next save writes the companion again, and it is believed.
      WriteCardFormatIndex(file, CardFormatNumber(chosen.Index));
      EXPECT_EQ(Open(file).Source, cfsCompanion);
    }
  }
}

TEST_F(CardFormatChoice, ACompanionThatContradictsThePagesLosesToThem) {
  // A companion left over from another card: its format would print these pages
  // overlapped and cropped.
  const std::string file = SaveNewCard(A4FoldedToA5Portrait, "a5");
  WriteCardFormatIndex(file, 0);
  const TCardFormatChoice chosen = Open(file);
  EXPECT_EQ(chosen.Index, A4FoldedToA5Portrait);
  EXPECT_EQ(chosen.Source, cfsPages);
  // Rows with the same pages: the companion decides between them.
  const std::string a5 = SaveNewCard(A5FoldedToA6Portrait, "a6");
  EXPECT_EQ(Open(a5).Index, A5FoldedToA6Portrait);
  WriteCardFormatIndex(a5, 0);
  EXPECT_EQ(Open(a5).Index, A4FoldedToA6Portrait);
}

TEST_F(CardFormatChoice, ACardOfNoFormatOpensAsFormatZeroWithANotice) {
  const struct {
    const char* what;
    TCardFormatId format;
    void (*change)(TdtpDocument&);
  } cases[] = {
      {"a page larger", A4FoldedToA5Portrait,
       [](TdtpDocument& d) { d.Pages(1)->SetPageWidth(300); }},
      {"turned pages", Postcard,
       [](TdtpDocument& d) {
         d.Pages(0)->SetPageWidth(105);
         d.Pages(0)->SetPageHeight(148);
       }},
      {"a page more", A4FoldedToA6Portrait, [](TdtpDocument& d) { d.AddPage(nullptr); }},
      {"a page less", A4TwiceFoldedPortrait, [](TdtpDocument& d) { d.DeletePage(3); }},
      {"no pages", A4FoldedToA6Portrait, [](TdtpDocument& d) { d.SetPageCount(0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TdtpDocument doc;
    DesignCardDocument(doc);
    BuildNewCard(doc, c.format);
    c.change(doc);
    EXPECT_EQ(CardFormatOfPages(doc), std::nullopt);
    const std::string file = (folder / "fremd.wqx").string();
    doc.SaveToFile(file);
    std::filesystem::remove(CardFormatFileName(file));
    const TCardFormatChoice chosen = Open(file);
    EXPECT_EQ(chosen.Index, A4FoldedToA6Portrait);
    EXPECT_EQ(chosen.Source, cfsUnknown);
    EXPECT_EQ(CardFormatNotice(chosen),
              "Das Kartenformat dieser Karte ist unbekannt; sie wird als DIN A4 (gefaltet A6) - "
              "hoch, einmal gefaltet, 2 Karten/Blatt geöffnet.");
    // With a companion naming a format, that format is kept: nothing knows better.
    WriteCardFormatIndex(file, 3);
    EXPECT_EQ(Open(file).Index, A4FoldedToA5Landscape);
    EXPECT_EQ(Open(file).Source, cfsCompanion);
  }
}

TEST_F(CardFormatChoice, SheetsCommandFindsTheFormatFromThePages) {
  const std::string file = SaveNewCard(A4FoldedToA5Landscape, "quer");
  std::filesystem::remove(CardFormatFileName(file));
  std::ostringstream out, err;
  const std::string prefix = (folder / "bogen").string();
  ASSERT_EQ(cli::Run({"sheets", file, "--dpi", "25.4", "-o", prefix}, out, err), cli::kExitOk)
      << err.str();
  EXPECT_NE(out.str().find("card format 3 taken from the card's pages"), std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("inside sheet of format 3"), std::string::npos) << out.str();
  // The command only reads: the companion is the window's to write.
  EXPECT_FALSE(std::filesystem::exists(CardFormatFileName(file)));
}

} // namespace
} // namespace dtp::card
