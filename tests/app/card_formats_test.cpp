// The card formats: the dialog's texts, preview files and the pages of a new card.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/card/card_formats.h"
#include "engine/engine_classes.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"
#include "platform/core/errors.h"

namespace dtp::card {
namespace {

using enum TCardFormatId;

// The pages of a document as "Name w×h; …".
std::string PageList(const TdtpDocument& doc) {
  std::ostringstream s;
  for (int i = 0; i < doc.PageCount(); ++i) {
    const TdtpPage& p = *doc.Pages(i);
    s << (i ? "; " : "") << p.Name() << " " << p.DocWidth() << "x" << p.DocHeight();
  }
  return s.str();
}

struct TFormatCase {
  int Number; // as stored
  TCardFormatId Format;
  const char* Text;
  const char* Preview;
  const char* Pages;
};

const char* const kOncePortrait = "Vorderseite 105x148; Innenseite 210x148; Rückseite 105x148";
const char* const kOnceLandscape = "Vorderseite 148x105; Innenseite 148x210; Rückseite 148x105";

const TFormatCase kFormatCases[] = {
    {0, A4FoldedToA6Portrait, "DIN A4 (gefaltet A6) - hoch, einmal gefaltet, 2 Karten/Blatt",
     "0.bmp", kOncePortrait},
    {1, A4FoldedToA6Landscape, "DIN A4 (gefaltet A6) - quer, einmal gefaltet, 2 Karten/Blatt",
     "1.bmp", kOnceLandscape},
    {2, A4FoldedToA5Portrait, "DIN A4 (gefaltet A5) - hoch, einmal gefaltet, 1 Karte/Blatt",
     "0.bmp", "Vorderseite 148x210; Innenseite 297x210; Rückseite 148x210"},
    {3, A4FoldedToA5Landscape, "DIN A4 (gefaltet A5) - quer, einmal gefaltet, 1 Karte/Blatt",
     "1.bmp", "Vorderseite 210x148; Innenseite 210x297; Rückseite 210x148"},
    {4, A4TwiceFoldedPortrait, "DIN A4 (210 × 297 mm) - hoch, zweimal gefaltet, 1 Karte/Blatt",
     "4.bmp", "Vorderseite 99x210; Innenseite 297x210; Klappseite 99x210; Rückseite 99x210"},
    {5, A4TwiceFoldedLandscape, "DIN A4 (210 × 297 mm) - quer, zweimal gefaltet, 1 Karte/Blatt",
     "5.bmp", "Vorderseite 210x99; Innenseite 210x297; Klappseite 210x99; Rückseite 210x99"},
    {6, A5FoldedToA6Portrait, "DIN A5 (gefaltet A6) - hoch, einmal gefaltet", "0.bmp",
     kOncePortrait},
    {7, A5FoldedToA6Landscape, "DIN A5 (gefaltet A6) - quer, einmal gefaltet", "1.bmp",
     kOnceLandscape},
    {8, Postcard, "Postkarte - DIN A6 (105 × 148 mm)", "8.bmp", "Vorderseite 148x105"},
};

class CardFormats : public ::testing::Test {
protected:
  TEngineScope engine;
};

TEST_F(CardFormats, RowsGiveTextPreviewAndNewCardPages) {
  size_t row = 0;
  for (const TFormatCase& c : kFormatCases) {
    SCOPED_TRACE(c.Number);
    // Card files, settings and the command line store the number: it never changes.
    EXPECT_EQ(CardFormatNumber(c.Format), c.Number);
    EXPECT_EQ(CardFormatFromNumber(c.Number), c.Format);
    EXPECT_EQ(kCardFormats[row++], c.Format);
    const TCardFormat& f = CardFormat(c.Format);
    EXPECT_STREQ(f.Text, c.Text);
    EXPECT_STREQ(f.Preview, c.Preview);

    // A card with more pages than any format, shapes on every page and a later page
    // current: nothing of it survives the new card.
    TdtpDocument doc;
    doc.SetPageCount(5);
    for (int i = 0; i < 5; ++i) {
      doc.Pages(i)->SetName("alt");
      doc.Pages(i)->AddShape(std::make_unique<TdtpShape>());
    }
    doc.SetCurrentPageIndex(4);
    BuildNewCard(doc, c.Format);
    EXPECT_EQ(PageList(doc), c.Pages);
    EXPECT_EQ(doc.CurrentPageIndex(), 0);
    for (int i = 0; i < doc.PageCount(); ++i) EXPECT_EQ(doc.Pages(i)->ShapeCount(), 0) << i;
  }
}

TEST_F(CardFormats, UnknownFormatIsRefusedAndLeavesTheCard) {
  TdtpDocument doc;
  BuildStartupCard(doc);
  // A number outside the table names no format, also one that would wrap to a row.
  for (int bad : {-1, kCardFormatCount, 256}) EXPECT_EQ(CardFormatFromNumber(bad), std::nullopt);
  // A value cast from an unchecked number.
  for (int bad : {-1, kCardFormatCount}) {
    const auto format = static_cast<TCardFormatId>(bad);
    EXPECT_THROW(CardFormat(format), EDtpError);
    EXPECT_THROW(BuildNewCard(doc, format), EDtpError);
  }
  EXPECT_EQ(doc.PageCount(), 3);
}

TEST_F(CardFormats, StartupCardHasItsOwnNames) {
  TdtpDocument doc;
  BuildStartupCard(doc);
  EXPECT_EQ(PageList(doc),
            "Außenseite, vorne 105x148; Innenseite 210x148; Außenseite, hinten 105x148");
  EXPECT_EQ(doc.CurrentPageIndex(), 0);
}

// Changing a card's format: the format's pages in its order, each the card's page of that
// name (the start-up card's front and back count as Vorderseite and Rückseite) with its
// shapes, or a new empty page; every other page of the card after them, unchanged.
struct TChangeCase {
  const char* Name;
  std::optional<TCardFormatId> From; // none: the start-up card
  TCardFormatId To;
  const char* Pages; // "name w×h [shapes]; …"
  const char* At;    // the first shape's top-left on each page with shapes, from (12, 34)
};

const TChangeCase kChangeCases[] = {
    {"startup_to_A5_portrait", std::nullopt, A4FoldedToA5Portrait,
     "Vorderseite 148x210 [1]; Innenseite 297x210 [2]; Rückseite 148x210 [3]",
     "16.91 48.62; 16.91 48.62; 16.91 48.62"},
    {"A6_portrait_to_twice_folded", A4FoldedToA6Portrait, A4TwiceFoldedPortrait,
     "Vorderseite 99x210 [1]; Innenseite 297x210 [2]; Klappseite 99x210 [0]; "
     "Rückseite 99x210 [3]",
     "11.31 67.29; 16.97 48.43; 11.31 67.29"},
    {"twice_folded_back_to_A6", A4TwiceFoldedPortrait, A4FoldedToA6Portrait,
     "Vorderseite 105x148 [1]; Innenseite 210x148 [2]; Rückseite 105x148 [4]; "
     "Klappseite 99x210 [3]",
     "26.07 23.96; 8.80 23.96; 26.07 23.96; 12.00 34.00"},
    {"A6_to_postcard_keeps_the_rest", A4FoldedToA6Portrait, Postcard,
     "Vorderseite 148x105 [1]; Innenseite 210x148 [2]; Rückseite 105x148 [3]",
     "45.27 24.12; 12.00 34.00; 12.00 34.00"},
    {"postcard_to_A6_landscape", Postcard, A4FoldedToA6Landscape,
     "Vorderseite 148x105 [1]; Innenseite 148x210 [0]; Rückseite 148x105 [0]", "12.00 34.00"},
};

class CardFormatChange : public ::testing::TestWithParam<TChangeCase> {};

std::string PagesAndShapes(const TdtpDocument& doc) {
  std::ostringstream s;
  for (int i = 0; i < doc.PageCount(); ++i) {
    const TdtpPage& p = *doc.Pages(i);
    s << (i ? "; " : "") << p.Name() << " " << p.DocWidth() << "x" << p.DocHeight() << " ["
      << p.ShapeCount() << "]";
  }
  return s.str();
}

TEST_P(CardFormatChange, KeepsPagesByName) {
  const TChangeCase& c = GetParam();
  TEngineScope engine;
  TdtpDocument doc;
  DesignCardDocument(doc);
  if (!c.From)
    BuildStartupCard(doc);
  else
    BuildNewCard(doc, *c.From);
  // Page i gets i + 1 shapes, the first at (12, 34) mm.
  for (int i = 0; i < doc.PageCount(); ++i) {
    doc.SetCurrentPageIndex(i);
    for (int k = 0; k <= i; ++k) {
      auto s = std::make_unique<TdtpShape>();
      s->SetBounds(12, 34, 20, 10);
      doc.AddShape(std::move(s));
    }
  }
  doc.SetCurrentPageIndex(0);
  doc.ClearUndo();
  ChangeCardFormat(doc, c.To);
  EXPECT_EQ(PagesAndShapes(doc), c.Pages);
  EXPECT_EQ(CardFormatOfTag(doc), c.To);
  // Shapes stay at their millimetres on pages that keep their size, and move with their
  // panel on pages that change it (card_reformat_test.cpp has the rules).
  std::ostringstream at;
  at.setf(std::ios::fixed);
  at.precision(2);
  for (int i = 0; i < doc.PageCount(); ++i) {
    if (doc.Pages(i)->ShapeCount() == 0) continue;
    const TdtpShape& s = *doc.Pages(i)->Shapes(0);
    at << (at.tellp() > 0 ? "; " : "") << s.DocLeft() << " " << s.DocTop();
  }
  EXPECT_EQ(at.str(), c.At);
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(CardFormatOfTag(doc), c.From.value_or(A4FoldedToA6Portrait));
  EXPECT_FALSE(doc.CanUndo());
}

INSTANTIATE_TEST_SUITE_P(Cases, CardFormatChange, ::testing::ValuesIn(kChangeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(CardFormatChange, RaisesForNoFormat) {
  TdtpDocument doc;
  BuildNewCard(doc, A4FoldedToA6Portrait);
  EXPECT_THROW(ChangeCardFormat(doc, static_cast<TCardFormatId>(9)), EDtpError);
  EXPECT_EQ(doc.PageCount(), 3);
}

// Where the view draws the folds: between the panels a page spans.
struct TFoldCase {
  TCardFormatId Format;
  float Width, Height;
  std::vector<float> Vertical, Horizontal;
};

TEST(PageFolds, BetweenThePanelsAPageSpans) {
  const TFoldCase cases[] = {
      {A4FoldedToA6Portrait, 210, 148, {105}, {}},
      {A4FoldedToA6Portrait, 105, 148, {}, {}},
      {A4FoldedToA6Landscape, 148, 210, {}, {105}},
      {A4FoldedToA5Portrait, 297, 210, {148}, {}},
      {A4TwiceFoldedPortrait, 297, 210, {99, 198}, {}},
      {A4TwiceFoldedLandscape, 210, 297, {}, {99, 198}},
      {Postcard, 148, 105, {}, {}},
      {A4TwiceFoldedPortrait, 99, 210, {}, {}},
  };
  for (const TFoldCase& c : cases) {
    const TCardFolds folds = PageFolds(c.Format, c.Width, c.Height);
    EXPECT_EQ(folds.Vertical, c.Vertical) << c.Format << " " << c.Width << "x" << c.Height;
    EXPECT_EQ(folds.Horizontal, c.Horizontal) << c.Format << " " << c.Width << "x" << c.Height;
  }
}

} // namespace
} // namespace dtp::card
