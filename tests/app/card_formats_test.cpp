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
  int Index;
  const char* Text;
  const char* Preview;
  const char* Pages;
};

const char* const kOncePortrait = "Vorderseite 105x148; Innenseite 210x148; Rückseite 105x148";
const char* const kOnceLandscape = "Vorderseite 148x105; Innenseite 148x210; Rückseite 148x105";

const TFormatCase kFormatCases[] = {
    {0, "DIN A4 (gefaltet A6) - hoch, 1 mal gefaltet, 2 Karten/Blatt", "0.bmp", kOncePortrait},
    {1, "DIN A4 (gefaltet A6) - quer, 1 mal gefaltet, 2 Karten/Blatt", "1.bmp", kOnceLandscape},
    {2, "DIN A4 (gefaltet A5) - hoch, 1 mal gefaltet, 1 Karte/Blatt", "0.bmp",
     "Vorderseite 148x210; Innenseite 297x210; Rückseite 148x210"},
    {3, "DIN A4 (gefaltet A5) - quer, 1 mal gefaltet, 1 Karte/Blatt", "1.bmp",
     "Vorderseite 210x148; Innenseite 210x297; Rückseite 210x148"},
    {4, "DIN A4 (210x297 mm) - hoch, 2 mal gefaltet, 1 Karte/Blatt", "4.bmp",
     "Vorderseite 99x210; Innenseite 297x210; Klappseite 99x210; Rückseite 99x210"},
    {5, "DIN A4 (210x297 mm) - quer, 2 mal gefaltet, 1 Karte/Blatt", "5.bmp",
     "Vorderseite 210x99; Innenseite 210x297; Klappseite 210x99; Rückseite 210x99"},
    {6, "DIN A5 (gefaltet A6) - hoch, 1 mal gefaltet", "0.bmp", kOncePortrait},
    {7, "DIN A5 (gefaltet A6) - quer, 1 mal gefaltet", "1.bmp", kOnceLandscape},
    {8, "Postkarte - DIN A6 (105x148 mm)", "8.bmp", "Vorderseite 148x105"},
};

class CardFormats : public ::testing::Test {
protected:
  TEngineScope engine;
};

TEST_F(CardFormats, RowsGiveTextPreviewAndNewCardPages) {
  for (const TFormatCase& c : kFormatCases) {
    SCOPED_TRACE(c.Index);
    const TCardFormat& f = CardFormat(c.Index);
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
    BuildNewCard(doc, c.Index);
    EXPECT_EQ(PageList(doc), c.Pages);
    EXPECT_EQ(doc.CurrentPageIndex(), 0);
    for (int i = 0; i < doc.PageCount(); ++i) EXPECT_EQ(doc.Pages(i)->ShapeCount(), 0) << i;
  }
}

TEST_F(CardFormats, UnknownFormatIsRefusedAndLeavesTheCard) {
  TdtpDocument doc;
  BuildStartupCard(doc);
  for (int bad : {-1, kCardFormatCount}) {
    EXPECT_FALSE(IsCardFormat(bad));
    EXPECT_THROW(CardFormat(bad), EDtpError);
    EXPECT_THROW(BuildNewCard(doc, bad), EDtpError);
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
  int From; // -1: the start-up card
  int To;
  const char* Pages; // "name w×h [shapes]; …"
};

const TChangeCase kChangeCases[] = {
    {"startup_to_A5_portrait", -1, 2,
     "Vorderseite 148x210 [1]; Innenseite 297x210 [2]; Rückseite 148x210 [3]"},
    {"A6_portrait_to_twice_folded", 0, 4,
     "Vorderseite 99x210 [1]; Innenseite 297x210 [2]; Klappseite 99x210 [0]; "
     "Rückseite 99x210 [3]"},
    {"twice_folded_back_to_A6", 4, 0,
     "Vorderseite 105x148 [1]; Innenseite 210x148 [2]; Rückseite 105x148 [4]; "
     "Klappseite 99x210 [3]"},
    {"A6_to_postcard_keeps_the_rest", 0, 8,
     "Vorderseite 148x105 [1]; Innenseite 210x148 [2]; Rückseite 105x148 [3]"},
    {"postcard_to_A6_landscape", 8, 1,
     "Vorderseite 148x105 [1]; Innenseite 148x210 [0]; Rückseite 148x105 [0]"},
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
  if (c.From < 0)
    BuildStartupCard(doc);
  else
    BuildNewCard(doc, c.From);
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
  // Shapes stay at their millimetres.
  for (int i = 0; i < doc.PageCount(); ++i) {
    if (doc.Pages(i)->ShapeCount() == 0) continue;
    EXPECT_EQ(doc.Pages(i)->Shapes(0)->DocLeft(), 12);
    EXPECT_EQ(doc.Pages(i)->Shapes(0)->DocTop(), 34);
  }
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(CardFormatOfTag(doc), c.From < 0 ? 0 : c.From);
  EXPECT_FALSE(doc.CanUndo());
}

INSTANTIATE_TEST_SUITE_P(Cases, CardFormatChange, ::testing::ValuesIn(kChangeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(CardFormatChange, RaisesForNoFormat) {
  TdtpDocument doc;
  BuildNewCard(doc, 0);
  EXPECT_THROW(ChangeCardFormat(doc, 9), EDtpError);
  EXPECT_EQ(doc.PageCount(), 3);
}

// Where the view draws the folds: between the panels a page spans.
struct TFoldCase {
  int Format;
  float Width, Height;
  std::vector<float> Vertical, Horizontal;
};

TEST(PageFolds, BetweenThePanelsAPageSpans) {
  const TFoldCase cases[] = {
      {0, 210, 148, {105}, {}}, {0, 105, 148, {}, {}},        {1, 148, 210, {}, {105}},
      {2, 297, 210, {148}, {}}, {4, 297, 210, {99, 198}, {}}, {5, 210, 297, {}, {99, 198}},
      {8, 148, 105, {}, {}},    {4, 99, 210, {}, {}},
  };
  for (const TFoldCase& c : cases) {
    const TCardFolds folds = PageFolds(c.Format, c.Width, c.Height);
    EXPECT_EQ(folds.Vertical, c.Vertical) << c.Format << " " << c.Width << "x" << c.Height;
    EXPECT_EQ(folds.Horizontal, c.Horizontal) << c.Format << " " << c.Width << "x" << c.Height;
  }
}

} // namespace
} // namespace dtp::card
