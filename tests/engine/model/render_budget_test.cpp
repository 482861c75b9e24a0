// Shape caches stay within the render budget: caches of shapes already composed are
// released before a new one would exceed it, and built again when needed, with the same
// pixels as without a budget.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/render.h"
#include "tests/support/recording_printer.h"
#include "tests/support/render_page.h"
#include "tests/support/solid_shape.h"

namespace dtp {
namespace {

constexpr float kDpm = 1; // an 800 mm shape caches 800 × 800 pixels in its own frame
constexpr int64_t kSmallBudget = int64_t(6) << 20; // two of the eight caches

// Eight turned, mirrored 800 mm shapes over one 120 × 120 mm page; mirroring makes each
// build its whole cache.
void AddCachedShapes(TdtpDocument& doc) {
  doc.SetPageWidth(120);
  doc.SetPageHeight(120);
  for (int i = 0; i < 8; ++i) {
    auto shape =
        std::make_unique<test::TSolidShape>(0xFF000000u | uint32_t(0x1F * (i + 1)), 0xFF00FF00u);
    shape->SetBounds(float(i * 12) - 400, -400, 800, 800);
    shape->SetDocAngle(float(10 + i * 5));
    shape->SetMirrored(true);
    doc.AddShape(std::move(shape));
  }
}

int CountDiffering(const TBitmap32& a, const TBitmap32& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return a.Width() * a.Height() + 1;
  int differ = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) differ += a.Pixel(x, y) != b.Pixel(x, y);
  return differ;
}

class RenderBudget : public ::testing::Test {
public:
  void SetUp() override { AddCachedShapes(doc); }
  void TearDown() override { SetCacheBudget(0); }

  // Draws the page and reports the most cache bytes held meanwhile.
  TBitmap32 Render(int64_t& peak) {
    const int64_t before = CacheCounters().Live;
    ResetCachePeak();
    TBitmap32 out = test::RenderPageOnDesk(doc, dtPrinter, kDpm);
    peak = CacheCounters().Peak - before;
    return out;
  }
  TBitmap32 Print(int64_t& peak) {
    test::TRecordingPrinter printer(120, 120);
    const int64_t before = CacheCounters().Live;
    ResetCachePeak();
    doc.CurrentPage()->PrintTo(printer, TRect{0, 0, 120, 120}, false, false, 0, kDpm);
    peak = CacheCounters().Peak - before;
    return printer.Assemble();
  }

  TdtpDocument doc;
};

TEST_F(RenderBudget, PageAndPrintStayWithinTheBudgetWithTheSamePixels) {
  int64_t unlimited = 0, printing = 0, bounded = 0;
  const TBitmap32 whole = Render(unlimited);
  doc.CurrentPage()->FreeCaches();
  const TBitmap32 printedWhole = Print(printing);
  ASSERT_GT(unlimited, 2 * kSmallBudget) << "the shapes must need more than the budget";
  ASSERT_GT(printing, 2 * kSmallBudget);
  doc.CurrentPage()->FreeCaches();
  EXPECT_EQ(CacheCounters().Live, 0);

  SetCacheBudget(kSmallBudget);
  struct Case {
    const char* what;
    TBitmap32 (RenderBudget::*draw)(int64_t&);
    const TBitmap32* expected;
  };
  const Case cases[] = {
      {"page", &RenderBudget::Render, &whole},
      {"page again, caches built anew", &RenderBudget::Render, &whole},
      {"banded print", &RenderBudget::Print, &printedWhole},
  };
  for (const Case& c : cases) {
    const TBitmap32 out = (this->*c.draw)(bounded);
    EXPECT_LE(bounded, kSmallBudget) << c.what;
    EXPECT_LE(CacheCounters().Live, kSmallBudget) << c.what;
    ASSERT_EQ(out.Width(), c.expected->Width()) << c.what;
    ASSERT_EQ(out.Height(), c.expected->Height()) << c.what;
    EXPECT_EQ(CountDiffering(out, *c.expected), 0) << c.what;
  }
}

TEST_F(RenderBudget, ShapesGoingAwayLeaveTheCount) {
  int64_t peak = 0;
  Render(peak);
  ASSERT_GT(CacheCounters().Live, 0);
  doc.CurrentPage()->Clear();
  EXPECT_EQ(CacheCounters().Live, 0);
}

// Two documents drawn on two threads share the budget; making room for a new cache releases
// only the drawing document's own caches, never one another thread may be composing.
class RenderBudgetThreads : public ::testing::Test {
public:
  void SetUp() override {
    AddCachedShapes(first);
    AddCachedShapes(second);
  }
  void TearDown() override {
    first.CurrentPage()->FreeCaches();
    second.CurrentPage()->FreeCaches();
    SetCacheBudget(0);
  }
  static int CachesHeld(TdtpDocument& doc) {
    int held = 0;
    TdtpPage* page = doc.CurrentPage();
    for (int i = 0; i < page->ShapeCount(); ++i) held += page->Shapes(i)->CacheBitmap() != nullptr;
    return held;
  }

  TdtpDocument first, second;
};

TEST_F(RenderBudgetThreads, MakingRoomReleasesOnlyTheDrawingDocumentsCaches) {
  SetCacheBudget(kSmallBudget);
  test::RenderPageOnDesk(first, dtPrinter, kDpm);
  const int held = CachesHeld(first);
  ASSERT_GT(held, 0);
  std::thread other([&] { test::RenderPageOnDesk(second, dtPrinter, kDpm); });
  other.join();
  EXPECT_EQ(CachesHeld(first), held) << "the other thread's render freed this document's caches";
  EXPECT_GT(CachesHeld(second), 0);
}

TEST_F(RenderBudgetThreads, TwoDocumentsDrawnAtOnceGiveTheirSerialPixels) {
  const TBitmap32 expected = test::RenderPageOnDesk(first, dtPrinter, kDpm);
  first.CurrentPage()->FreeCaches();
  SetCacheBudget(kSmallBudget);
  constexpr int kRounds = 3;
  int differ[2] = {0, 0};
  const auto draw = [&](TdtpDocument& doc, int& out) {
    for (int round = 0; round < kRounds; ++round) {
      out += CountDiffering(test::RenderPageOnDesk(doc, dtPrinter, kDpm), expected);
      // A page built anew next round: its caches come and go against the other's.
      doc.CurrentPage()->FreeCaches();
    }
  };
  std::thread a([&] { draw(first, differ[0]); });
  std::thread b([&] { draw(second, differ[1]); });
  a.join();
  b.join();
  EXPECT_EQ(differ[0], 0);
  EXPECT_EQ(differ[1], 0);
}

} // namespace
} // namespace dtp
