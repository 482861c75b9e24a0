// The bundled sample card (assets/samples, written by tools/sample/make_sample_card.cpp): it must
// stay readable and keep the first card format's pages.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/card/card_format_file.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/persistence/storage.h"
#include "tools/cli/card_cli.h"

namespace dtp {
namespace {

const std::string kSample = std::string(KARTOLINO_SOURCE_DIR) + "/assets/samples/beispielkarte.wqx";

// The check is run in-process on both committed cards, and its stderr is shown for a card that
// does not pass.
TEST(SampleCard, PassesTheCheck) {
  // The benchmark card keeps its photo in a part of the card: reading its page a second
  // time (the check does) must find the part again.
  for (const std::string& card :
       {kSample, std::string(KARTOLINO_SOURCE_DIR) + "/assets/samples/benchmark.wqx"}) {
    std::ostringstream out, err;
    EXPECT_EQ(cli::Run({"check", card}, out, err), cli::kExitOk) << card << ": " << err.str();
  }
}

// Every stream of each card is scanned as text for <FileName> elements, and no name may contain
// '/'. The count must end above zero, so a card without such elements cannot pass without being
// checked.
TEST(SampleCard, KeepsNoPathOfTheMachineThatMadeIt) {
  for (const std::string& card :
       {kSample, std::string(KARTOLINO_SOURCE_DIR) + "/assets/samples/benchmark.wqx"}) {
    TvqStorage storage;
    storage.LoadFromFile(card);
    int names = 0;
    for (int i = 0; i < storage.StreamCount(); ++i) {
      const std::vector<uint8_t> bytes = storage.ReadStream(storage.StreamNames(i));
      const std::string text(bytes.begin(), bytes.end());
      const std::string open = "<FileName>", close = "</FileName>";
      // The next search starts one character past the last match. If no closing tag follows,
      // substr takes the rest of the stream as the name.
      for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        const size_t from = at + open.size();
        const std::string name = text.substr(from, text.find(close, from) - from);
        ++names;
        EXPECT_EQ(name.find('/'), std::string::npos) << card << ": " << name;
      }
    }
    EXPECT_GT(names, 0) << card;
  }
}

TEST(SampleCard, HasTheFirstCardFormatsPages) {
  TdtpDocument doc;
  doc.LoadFromFile(kSample);
  // The card is in format 0, as read from its file by card::ReadCardFormatIndex.
  EXPECT_EQ(card::ReadCardFormatIndex(kSample), 0);
  struct Row {
    const char* name;
    float width, height;
    bool defaultPage;
  };
  // Front and back are the 105 by 148 default page. The inside page has twice the width and is not
  // a default page.
  const Row rows[] = {
      {"Vorderseite", 105, 148, true},
      {"Innenseite", 210, 148, false},
      {"Rückseite", 105, 148, true},
  };
  ASSERT_EQ(doc.PageCount(), 3);
  for (int p = 0; p < 3; ++p) {
    TdtpPage& page = *doc.Pages(p);
    page.EnsureLoaded();
    EXPECT_EQ(page.Name(), rows[p].name);
    EXPECT_FLOAT_EQ(page.PageWidth(), rows[p].width) << rows[p].name;
    EXPECT_FLOAT_EQ(page.PageHeight(), rows[p].height) << rows[p].name;
    EXPECT_EQ(page.IsDefaultPage(), rows[p].defaultPage) << rows[p].name;
    EXPECT_GT(page.ShapeCount(), 0) << rows[p].name;
  }
  EXPECT_FLOAT_EQ(doc.DefaultPageWidth(), 105);
  EXPECT_FLOAT_EQ(doc.DefaultPageHeight(), 148);
}

TEST(SampleCard, PagesRenderOnTheirPaper) {
  TdtpDocument doc;
  doc.LoadFromFile(kSample);
  for (int p = 0; p < doc.PageCount(); ++p) {
    TdtpPage& page = *doc.Pages(p);
    TBitmap32 bmp;
    // At scale 1.0 the bitmap has as many pixels as the page has units, so the front page gives
    // 105 by 148 pixels.
    cli::RenderPageAsPrinted(page, 1.0f, bmp);
    EXPECT_EQ(bmp.Width(), int(page.PageWidth()));
    EXPECT_EQ(bmp.Height(), int(page.PageHeight()));
    // Coloured paper, not the white of the sheet around it.
    EXPECT_NE(bmp.Pixel(1, 1), 0xFFFFFFFFu) << page.Name();
    EXPECT_EQ(bmp.Pixel(1, 1) >> 24, 0xFFu) << page.Name();
  }
}

} // namespace
} // namespace dtp
