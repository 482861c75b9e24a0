// Pages whose width or height is 0, NaN, infinite or negative (a card can claim any of them):
// every producer treats such a page as an empty page and never turns its size into pixels.
// Under the sanitizers a NaN or infinite size reaching an integer conversion fails the test
// by itself; the expectations say what the empty page looks like.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/model/document.h"
#include "engine/model/page.h"
#include "platform/host/fake_host.h"
#include "platform/xml/xml.h"
#include "tests/support/recording_printer.h"
#include "tests/support/solid_shape.h"

namespace dtp {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Gives one page size to try. The what text labels each failure message, and width and height go
// unchanged to SetPageWidth and SetPageHeight.
struct SizeCase {
  const char* what;
  float width, height;
};

// Built once on the first call and shared by every test below. PrintToSendsNothing checks that
// HasArea is false for each entry, including those that pair a normal 100 with one bad side.
const std::vector<SizeCase>& Sizes() {
  static const std::vector<SizeCase> cases = {
      {"0 x 0 (sizes that do not parse)", 0, 0},
      {"NaN x NaN", kNaN, kNaN},
      {"NaN wide", kNaN, 100},
      {"NaN high", 100, kNaN},
      {"infinitely wide", kInf, 100},
      {"minus infinity high", 100, -kInf},
      {"negative width", -50, 100},
      {"0 high", 100, 0},
  };
  return cases;
}

// A document whose first page carries a shape (so that anything painted would show) and has
// the case's size; a second page is an ordinary one.
struct TCard {
  // Order matters here. AddShape puts the shape on the document's existing page before AddPage
  // appends the ordinary second page. The current page is set back to 0 last, so document-level
  // calls such as PaintPage and UpdateScrollRange act on the page without area.
  explicit TCard(const SizeCase& c) {
    doc.SetHost(&host);
    auto shape = std::make_unique<test::TSolidShape>();
    shape->SetBounds(5, 5, 20, 10);
    doc.AddShape(std::move(shape));
    doc.AddPage(nullptr);
    page = doc.Pages(0);
    page->SetPageWidth(c.width);
    page->SetPageHeight(c.height);
    doc.SetCurrentPageIndex(0);
  }
  // Clears the document's host pointer before the members go. Since host is declared before doc,
  // host is also destroyed after doc.
  ~TCard() { doc.SetHost(nullptr); }
  TFakeHost host;
  TdtpDocument doc;
  TdtpPage* page = nullptr;
};

// The sizes arrive as text through LoadFromXml. 10[ and 1$8 do not parse, 1e39 is beyond the
// largest float, -5 is negative and 0 is zero, so none of those pages has area. The page given 0,5
// by 1E-3 is expected to keep its area.
TEST(PageWithoutArea, SizesACardCanGiveHaveNoArea) {
  struct Case {
    const char* width;
    const char* height;
    bool area;
  };
  const Case cases[] = {
      {"105", "148", true}, {"10[", "1$8", false}, {"1e39", "148", false},
      {"-5", "148", false}, {"105", "0", false},   {"0,5", "1E-3", true},
  };
  for (const Case& c : cases) {
    xml::TXmlDocument x;
    x.Parse(std::string("<Page><DocWidth>") + c.width + "</DocWidth><DocHeight>" + c.height +
            "</DocHeight></Page>");
    TdtpPage page;
    page.LoadFromXml(x.Root());
    EXPECT_EQ(page.HasArea(), c.area) << c.width << " x " << c.height;
  }
}

// Each case is tried at rotations 0 and 1 and with a dpm of 0 and kDpm150. No band may reach the
// printer, and IsPrinting must be false afterwards.
TEST(PageWithoutArea, PrintToSendsNothing) {
  for (const SizeCase& c : Sizes()) {
    TCard card(c);
    EXPECT_FALSE(card.page->HasArea()) << c.what;
    for (const int rotation : {0, 1}) {
      for (const float dpm : {0.0f, kDpm150}) {
        test::TRecordingPrinter printer(24, 32);
        card.page->PrintTo(printer, TRect{0, 0, 24, 32}, false, true, rotation, dpm);
        EXPECT_TRUE(printer.Bands.empty()) << c.what << ", rotation " << rotation;
      }
    }
    EXPECT_FALSE(card.doc.IsPrinting()) << c.what;
  }
}

// Two sheets means the page without area still takes its sheet. Every recorded band belongs to
// sheet 2, the ordinary page, so sheet 1 stays blank.
TEST(PageWithoutArea, PrintingKeepsItsSheetEmpty) {
  for (const SizeCase& c : Sizes()) {
    TCard card(c);
    test::TRecordingPrinter printer(100, 140);
    card.doc.PrintAll(printer);
    EXPECT_EQ(printer.Sheets, 2) << c.what;
    ASSERT_FALSE(printer.Bands.empty()) << c.what << ": the second page prints";
    for (const auto& band : printer.Bands) EXPECT_EQ(band.Sheet, 2) << c.what;
  }
}

TEST(PageWithoutArea, DrawToAndTheThumbnailShowOnlyTheBackground) {
  for (const SizeCase& c : Sizes()) {
    TCard card(c);
    TBitmap32 target(30, 20);
    // A marker colour: DrawTo must leave all 600 pixels as they were.
    target.Clear(0xFF123456u);
    card.page->DrawTo(target, TRect{0, 0, 30, 20}, kDpm150, true);
    for (int i = 0; i < 30 * 20; ++i)
      ASSERT_EQ(target.Bits()[i], 0xFF123456u) << c.what << ", pixel " << i;

    card.doc.SetThumbnailWidth(16);
    card.doc.SetThumbnailHeight(12);
    // The thumbnail must be the document colour alone, with no black frame and no page colour. The
    // loop uses the bitmap's own size rather than 16 x 12.
    const TBitmap32* thumb = card.page->Thumbnail();
    ASSERT_NE(thumb, nullptr) << c.what;
    const TColor32 view = Color32FromColor(card.doc.Color());
    for (int i = 0; i < thumb->Width() * thumb->Height(); ++i)
      ASSERT_EQ(thumb->Bits()[i], view) << c.what << ": no page and no frame, pixel " << i;
  }
}

TEST(PageWithoutArea, ScreenPaintingShowsTheViewColourAlone) {
  for (const SizeCase& c : Sizes()) {
    TCard card(c);
    // The grid helper is switched on so that a grid drawn over a page would fail the check.
    card.doc.SetHelperMethod(hmGrid);
    TBitmap32 view;
    ASSERT_TRUE(card.doc.PaintPage(TRect{0, 0, 40, 30}, view)) << c.what;
    const TColor32 colour = Color32FromColor(card.doc.Color());
    for (int i = 0; i < 40 * 30; ++i)
      ASSERT_EQ(view.Bits()[i], colour) << c.what << ", pixel " << i;
  }
}

TEST(PageWithoutArea, ScrollsAsAPageOfNoSize) {
  for (const SizeCase& c : Sizes()) {
    TCard card(c);
    card.host.Client = {50, 40};
    card.doc.SetViewStyle(vsPrintLayout);
    card.doc.UpdateScrollRange();
    // In print layout the 50 x 40 client gets a 20 x 20 virtual area with no page extent added.
    // The horizontal range of 20 is under the 50-pixel width, and the bar is expected to be
    // disabled.
    EXPECT_FLOAT_EQ(card.doc.VirtualWidth(), 20) << c.what << ": the surround only";
    EXPECT_FLOAT_EQ(card.doc.VirtualHeight(), 20) << c.what;
    EXPECT_EQ(card.host.HorizontalBar.Range, 20) << c.what;
    EXPECT_FALSE(card.host.HorizontalBar.Enabled) << c.what;
    // There is no second UpdateScrollRange call: switching to normal view alone must bring the
    // virtual size and the vertical range to 0.
    card.doc.SetViewStyle(vsNormal);
    EXPECT_FLOAT_EQ(card.doc.VirtualWidth(), 0) << c.what;
    EXPECT_FLOAT_EQ(card.doc.VirtualHeight(), 0) << c.what;
    EXPECT_EQ(card.host.VerticalBar.Range, 0) << c.what;
  }
}

} // namespace
} // namespace dtp
