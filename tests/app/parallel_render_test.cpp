// Renders on every core are the serial render, pixel for pixel: the print sheets of a card
// of every format at the print qualities, each band drawn by whichever worker took it, and
// the sheet PDF byte for byte. A pool of one worker is the serial reference.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/card/card_formats.h"
#include "app/card/card_settings.h"
#include "app/card/page_raster.h"
#include "app/card/print_sheets.h"
#include "app/card/sheet_pdf.h"
#include "engine/engine_classes.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "platform/core/task_pool.h"
#include "platform/raster/bitmap32.h"
#include "tests/support/render_page.h"

namespace dtp::card {
namespace {

using test::SamePixels;

namespace fs = std::filesystem;

// The first template of each format, by file name.
std::map<int, fs::path> TemplatesByFormat() {
  std::map<int, fs::path> out;
  for (const auto& entry :
       fs::directory_iterator(fs::path(KARTOLINO_SOURCE_DIR) / "assets/vorlagen")) {
    if (entry.path().extension() != ".wqx2") continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("ART=", 0) != 0) continue;
      const int format = std::stoi(line.substr(4));
      fs::path card = entry.path();
      card.replace_extension(".wqx");
      if (!out.count(format) || card < out[format]) out[format] = card;
    }
  }
  return out;
}

class ParallelRender : public ::testing::Test {
protected:
  TEngineScope engine;
  TTaskPool serial{1};
  TTaskPool wide{4}; // more workers than this machine's cores: bands change hands often
};

// The same, but too slow for the thread checker's build: it compares, the others race.
using EveryCoreRender = ParallelRender;

// A sheet rendered as the printer receives it at the quality's resolution, on `pool`.
TBitmap32 Sheet(TdtpDocument& card, TCardFormatId format, TSheetSide side, TPrintQualityType q,
                TTaskPool& pool, bool* hasSheet) {
  TSharedPoolScope scope(pool);
  TdtpDocument sheet;
  PrepareSheetDocument(sheet);
  TCardSettings settings;
  settings.PrintQualityLevel = q;
  ApplyPrintSettings(sheet, settings);
  TBitmap32 out;
  *hasSheet = BuildSheet(card, format, side, sheet);
  if (*hasSheet) RenderPageAsPrinted(*sheet.Pages(0), sheet.PrinterDpm(), out);
  return out;
}

TEST_F(EveryCoreRender, SheetsOfEveryFormatAtEveryQualityMatchTheSerialRender) {
  const std::map<int, fs::path> templates = TemplatesByFormat();
  ASSERT_EQ(templates.size(), kCardFormats.size());
  for (const auto& [number, file] : templates) {
    TdtpDocument card;
    card.LoadFromFile(file.string());
    const TCardFormatId format = *CardFormatFromNumber(number);
    for (TPrintQualityType q : {pqLow, pqMedium})
      for (TSheetSide side : {ssOutside, ssInside}) {
        SCOPED_TRACE(file.filename().string() + (side == ssInside ? " inside" : " outside") +
                     " quality " + std::to_string(int(q)));
        bool hasSerial = false, hasWide = false;
        const TBitmap32 one = Sheet(card, format, side, q, serial, &hasSerial);
        const TBitmap32 many = Sheet(card, format, side, q, wide, &hasWide);
        ASSERT_EQ(hasSerial, hasWide);
        if (!hasSerial) continue;
        EXPECT_TRUE(SamePixels(one, many));
      }
  }
}

TEST_F(ParallelRender, TheSheetPdfIsTheSerialOneByteForByte) {
  TdtpDocument card;
  card.LoadFromFile(std::string(KARTOLINO_SOURCE_DIR) + "/assets/samples/beispielkarte.wqx");
  TSheetPdfOptions options;
  options.Dpi = 150;
  options.Marks = true;
  options.BleedMm = 2;
  std::string one, many;
  {
    TSharedPoolScope scope(serial);
    one = SheetPdf(card, kCardFormats[0], TCardSettings{}, options);
  }
  {
    TSharedPoolScope scope(wide);
    many = SheetPdf(card, kCardFormats[0], TCardSettings{}, options);
  }
  EXPECT_EQ(one.size(), many.size());
  EXPECT_TRUE(one == many);
}

TEST_F(ParallelRender, ACancelledPdfStopsWithoutAFileAndReportsProgressUpToThen) {
  TdtpDocument card;
  card.LoadFromFile(std::string(KARTOLINO_SOURCE_DIR) + "/assets/samples/beispielkarte.wqx");
  const fs::path out = fs::temp_directory_path() / "kartolino-cancelled.pdf";
  fs::remove(out);
  TCancel cancel;
  TSheetPdfOptions options;
  options.Dpi = 300;
  options.Cancel = &cancel;
  double most = 0;
  options.Progress = [&](double done) {
    most = std::max(most, done);
    if (done > 0.2) cancel.Cancel();
  };
  TSharedPoolScope scope(wide);
  EXPECT_THROW(ExportSheetPdf(card, kCardFormats[0], TCardSettings{}, options, out.string()),
               ECancelled);
  EXPECT_FALSE(fs::exists(out));
  for (const auto& entry : fs::directory_iterator(out.parent_path()))
    EXPECT_EQ(entry.path().filename().string().find("kartolino-cancelled.pdf."), std::string::npos)
        << entry.path();
  EXPECT_GT(most, 0.2);
  EXPECT_LT(most, 1.0);
}

} // namespace
} // namespace dtp::card
