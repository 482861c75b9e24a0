// Cards rendered on several threads at once, each thread with its own document loaded from
// the same bytes: every page comes out byte for byte as it does rendered alone. Run under
// ThreadSanitizer by `make tsan` (the suite's name holds "Parallel").
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/card/page_raster.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/persistence/memory_stream.h"
#include "platform/raster/bitmap32.h"
#include "tests/support/render_page.h"

namespace dtp {
namespace {

using test::SamePixels;

// 1.5 pixels per millimetre (about 38 dpi): every shape and effect runs, fast enough under
// ThreadSanitizer.
constexpr float kDpm = 1.5f;
constexpr int kThreadsPerCard = 2;

struct TCard {
  std::string file;
  std::vector<uint8_t> bytes;
  std::vector<TBitmap32> pages; // rendered alone
};

std::vector<uint8_t> ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A document of its own from the card's bytes, as a parallel render makes one per worker.
void LoadCopy(TdtpDocument& doc, const TCard& card) {
  doc.LoadFromStream(TvqMemoryStream(card.bytes));
  doc.SetCardFileName(card.file);
  doc.SetOutsideFilesAllowed(false);
}

std::vector<TBitmap32> RenderEveryPage(const TCard& card) {
  TdtpDocument doc;
  LoadCopy(doc, card);
  std::vector<TBitmap32> pages(size_t(doc.PageCount()));
  for (int i = 0; i < doc.PageCount(); ++i)
    card::RenderPageAsPrinted(*doc.Pages(i), kDpm, pages[size_t(i)]);
  return pages;
}

std::vector<TCard> SampleCards() {
  std::vector<TCard> cards;
  for (const char* name : {"beispielkarte.wqx", "benchmark.wqx"}) {
    TCard card;
    card.file = std::string(KARTOLINO_SOURCE_DIR) + "/assets/samples/" + name;
    card.bytes = ReadBytes(card.file);
    cards.push_back(std::move(card));
  }
  return cards;
}

// The threads run first, in a process that has drawn nothing yet: the font, glyph and
// picture state built on first use is built by several threads at once. The same pages
// rendered alone afterwards are the reference.
TEST(ParallelDocuments, CardsOnSeveralThreadsAtOnceGiveThePagesRenderedAlone) {
  std::vector<TCard> cards = SampleCards();
  for (const TCard& card : cards) ASSERT_FALSE(card.bytes.empty()) << card.file;
  struct TRun {
    const TCard* card = nullptr;
    std::vector<TBitmap32> pages;
    std::string error;
  };
  std::vector<TRun> runs;
  for (const TCard& card : cards)
    for (int i = 0; i < kThreadsPerCard; ++i) runs.push_back({&card, {}, {}});
  std::vector<std::thread> threads;
  for (TRun& run : runs)
    threads.emplace_back([&run] {
      try {
        run.pages = RenderEveryPage(*run.card);
      } catch (const std::exception& e) {
        run.error = e.what();
      }
    });
  for (std::thread& t : threads) t.join();
  for (TCard& card : cards) {
    card.pages = RenderEveryPage(card);
    ASSERT_FALSE(card.pages.empty()) << card.file;
  }
  for (const TRun& run : runs) {
    SCOPED_TRACE(run.card->file);
    EXPECT_EQ(run.error, "");
    ASSERT_EQ(run.pages.size(), run.card->pages.size());
    for (size_t p = 0; p < run.pages.size(); ++p)
      EXPECT_TRUE(SamePixels(run.pages[p], run.card->pages[p])) << "page " << p + 1;
  }
}

} // namespace
} // namespace dtp
