// The two print sheets: sizes, and where every card page lands on them and how it is turned.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "app/card/card_formats.h"
#include "app/card/print_sheets.h"
#include "engine/engine_classes.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"

namespace dtp::card {
namespace {

using enum TCardFormatId;

struct TRectMm {
  double Left, Top, Right, Bottom;
};

// The area a copy covers on its sheet: turned counter-clockwise on screen (y down) about
// its top-left corner.
TRectMm Covered(const TdtpShape& s) {
  const double a = s.DocAngle() * std::numbers::pi / 180;
  const double w = s.DocWidth(), h = s.DocHeight();
  const double xs[] = {0, w * std::cos(a), h * std::sin(a), w * std::cos(a) + h * std::sin(a)};
  const double ys[] = {0, -w * std::sin(a), h * std::cos(a), -w * std::sin(a) + h * std::cos(a)};
  TRectMm r{1e9, 1e9, -1e9, -1e9};
  for (int i = 0; i < 4; ++i) {
    r.Left = std::min(r.Left, s.DocLeft() + xs[i]);
    r.Right = std::max(r.Right, s.DocLeft() + xs[i]);
    r.Top = std::min(r.Top, s.DocTop() + ys[i]);
    r.Bottom = std::max(r.Bottom, s.DocTop() + ys[i]);
  }
  return r;
}

// The copies of a sheet as "Name a x y; …".
std::string Copies(const TdtpPage& sheet) {
  std::ostringstream s;
  for (int i = 0; i < sheet.ShapeCount(); ++i) {
    const TdtpShape& c = *sheet.Shapes(i);
    s << (i ? "; " : "") << c.Name() << " " << c.DocAngle() << " " << c.DocLeft() << " "
      << c.DocTop();
  }
  return s.str();
}

struct TSheetCase {
  TCardFormatId Format;
  float Width, Height; // both sheets
  const char* Inside;
  const char* Outside; // empty: no outside sheet
};

const TSheetCase kSheetCases[] = {
    {A4FoldedToA6Portrait, 210, 297, "Innenseite 0 0 0; Innenseite 0 0 149",
     "Rückseite 0 0 0; Vorderseite 0 105 0; Rückseite 0 0 149; Vorderseite 0 105 149"},
    {A4FoldedToA6Landscape, 210, 297, "Innenseite 90 0 148; Innenseite 90 0 297",
     "Rückseite 270 105 0; Vorderseite 90 105 148; Rückseite 270 105 149; "
     "Vorderseite 90 105 297"},
    {A4FoldedToA5Portrait, 210, 297, "Innenseite 270 210 0",
     "Rückseite 90 0 297; Vorderseite 90 0 148"},
    {A4FoldedToA5Landscape, 210, 297, "Innenseite 0 0 0",
     "Rückseite 0 0 148; Vorderseite 180 210 148"},
    {A4TwiceFoldedPortrait, 210, 297, "Innenseite 270 210 0",
     "Vorderseite 90 0 99; Rückseite 90 0 198; Klappseite 90 0 297"},
    {A4TwiceFoldedLandscape, 210, 297, "Innenseite 0 0 0",
     "Vorderseite 180 210 99; Rückseite 180 210 198; Klappseite 180 210 297"},
    {A5FoldedToA6Portrait, 148, 210, "Innenseite 270 148 0",
     "Rückseite 90 0 210; Vorderseite 90 0 105"},
    {A5FoldedToA6Landscape, 148, 210, "Innenseite 0 0 0",
     "Rückseite 0 0 105; Vorderseite 180 148 105"},
    {Postcard, 105, 148, "Vorderseite 90 0 148", ""},
};

class PrintSheets : public ::testing::Test {
protected:
  // A new card of the format with one shape on every page.
  void MakeCard(TCardFormatId format) {
    BuildNewCard(card, format);
    for (int i = 0; i < card.PageCount(); ++i) {
      auto s = std::make_unique<TdtpShape>();
      s->SetBounds(5, 5, 20, 10);
      card.Pages(i)->AddShape(std::move(s));
    }
  }
  // Every copy inside the sheet, none overlapping another, together covering it but for a
  // strip of 1 mm: two A6 or A5 panels are 1 mm shorter than the A-size sheet.
  static void ExpectTiled(const TdtpPage& sheet) {
    double area = 0;
    std::vector<TRectMm> seen;
    for (int i = 0; i < sheet.ShapeCount(); ++i) {
      const TRectMm r = Covered(*sheet.Shapes(i));
      SCOPED_TRACE(i);
      EXPECT_NEAR(r.Left, std::max(0.0, r.Left), 1e-3);
      EXPECT_NEAR(r.Top, std::max(0.0, r.Top), 1e-3);
      EXPECT_LE(r.Right, sheet.DocWidth() + 1e-3);
      EXPECT_LE(r.Bottom, sheet.DocHeight() + 1e-3);
      for (const TRectMm& o : seen)
        EXPECT_TRUE(r.Right <= o.Left + 1e-3 || o.Right <= r.Left + 1e-3 ||
                    r.Bottom <= o.Top + 1e-3 || o.Bottom <= r.Top + 1e-3);
      seen.push_back(r);
      area += (r.Right - r.Left) * (r.Bottom - r.Top);
    }
    const double full = double(sheet.DocWidth()) * sheet.DocHeight();
    EXPECT_LE(area, full + 1e-2);
    EXPECT_GE(area, full - std::max(sheet.DocWidth(), sheet.DocHeight()) - 1e-2);
  }

  TEngineScope engine;
  TdtpDocument card;
  TdtpDocument inside, outside;
};

TEST_F(PrintSheets, EveryFormatPlacesTurnsAndTilesItsPages) {
  for (const TSheetCase& c : kSheetCases) {
    SCOPED_TRACE(c.Format);
    MakeCard(c.Format);
    for (TdtpDocument* d : {&inside, &outside}) PrepareSheetDocument(*d);
    EXPECT_TRUE(BuildSheet(card, c.Format, ssInside, inside));
    EXPECT_EQ(BuildSheet(card, c.Format, ssOutside, outside), *c.Outside != 0);
    const TdtpPage& in = *inside.Pages(0);
    EXPECT_EQ(Copies(in), c.Inside);
    EXPECT_EQ(in.DocWidth(), c.Width);
    EXPECT_EQ(in.DocHeight(), c.Height);
    ExpectTiled(in);
    const TdtpPage& out = *outside.Pages(0);
    EXPECT_EQ(Copies(out), c.Outside);
    EXPECT_EQ(out.Visible(), *c.Outside != 0);
    if (*c.Outside) {
      EXPECT_EQ(out.DocWidth(), c.Width);
      EXPECT_EQ(out.DocHeight(), c.Height);
      ExpectTiled(out);
      // Every outside panel lies on the paper of one inside copy: the back of a card is
      // printed where its inside is, not a millimetre beside it.
      for (int i = 0; i < out.ShapeCount(); ++i) {
        const TRectMm r = Covered(*out.Shapes(i));
        bool within = false;
        for (int j = 0; j < in.ShapeCount(); ++j) {
          const TRectMm o = Covered(*in.Shapes(j));
          within = within || (r.Left >= o.Left - 1e-3 && r.Top >= o.Top - 1e-3 &&
                              r.Right <= o.Right + 1e-3 && r.Bottom <= o.Bottom + 1e-3);
        }
        EXPECT_TRUE(within) << "outside copy " << i;
      }
    }
    // Copies carry the card page's content and no margins; the card is left as it was.
    for (TdtpDocument* d : {&inside, &outside}) {
      TdtpPage& sheet = *d->Pages(0);
      EXPECT_FALSE(sheet.IsDefaultPage());
      EXPECT_EQ(sheet.MarginLeft() + sheet.MarginTop() + sheet.MarginRight() + sheet.MarginBottom(),
                0)
          << !sheet.Visible();
      for (int i = 0; i < sheet.ShapeCount(); ++i) {
        auto& copy = static_cast<TdtpPage&>(*sheet.Shapes(i));
        EXPECT_EQ(copy.ShapeCount(), 1);
        EXPECT_EQ(copy.MarginLeft() + copy.MarginTop() + copy.MarginRight() + copy.MarginBottom(),
                  0);
      }
    }
    for (int i = 0; i < card.PageCount(); ++i) {
      EXPECT_EQ(card.Pages(i)->DocAngle(), 0);
      EXPECT_EQ(card.Pages(i)->ShapeCount(), 1);
    }
  }
}

TEST_F(PrintSheets, PostcardKeepsThePreviousOutsideSheetSizeAndEmptiesIt) {
  MakeCard(A5FoldedToA6Portrait);
  PrepareSheetDocument(outside);
  ASSERT_TRUE(BuildSheet(card, A5FoldedToA6Portrait, ssOutside, outside));
  MakeCard(Postcard);
  EXPECT_FALSE(BuildSheet(card, Postcard, ssOutside, outside));
  const TdtpPage& out = *outside.Pages(0);
  EXPECT_EQ(out.ShapeCount(), 0);
  EXPECT_FALSE(out.Visible());
  EXPECT_EQ(out.DocWidth(), 148);
  EXPECT_EQ(out.DocHeight(), 210);
}

TEST_F(PrintSheets, MissingPagePositionsYieldNoCopy) {
  const struct {
    TCardFormatId CardFormat, SheetFormat;
    const char* Inside;
    const char* Outside;
  } cases[] = {
      // A one-page card laid out as a once-folded card: only the front exists.
      {Postcard, A4FoldedToA6Portrait, "", "Vorderseite 0 105 0; Vorderseite 0 105 149"},
      // A three-page card laid out as a twice-folded one: no back.
      {A4FoldedToA6Portrait, A4TwiceFoldedPortrait, "Innenseite 270 210 0",
       "Vorderseite 90 0 99; Rückseite 90 0 297"},
      // A four-page card in a once-folded format: the flap stands where the back goes.
      {A4TwiceFoldedPortrait, A4FoldedToA6Portrait, "Innenseite 0 0 0; Innenseite 0 0 149",
       "Klappseite 0 0 0; Vorderseite 0 105 0; Klappseite 0 0 149; Vorderseite 0 105 149"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.CardFormat);
    MakeCard(c.CardFormat);
    PrepareSheetDocument(inside);
    PrepareSheetDocument(outside);
    BuildSheet(card, c.SheetFormat, ssInside, inside);
    BuildSheet(card, c.SheetFormat, ssOutside, outside);
    EXPECT_EQ(Copies(*inside.Pages(0)), c.Inside);
    EXPECT_EQ(Copies(*outside.Pages(0)), c.Outside);
  }
}

TEST_F(PrintSheets, RebuildingReplacesTheCopies) {
  MakeCard(A4FoldedToA6Portrait);
  PrepareSheetDocument(inside);
  BuildSheet(card, A4FoldedToA6Portrait, ssInside, inside);
  BuildSheet(card, A4FoldedToA6Portrait, ssInside, inside);
  EXPECT_EQ(inside.Pages(0)->ShapeCount(), 2);
}

// Each sheet printed into a file gets a name of its own, so printing the second sheet never
// overwrites the first.
TEST(SheetFileName, NamedAfterTheCardAndTheSheet) {
  const struct {
    const char* Card;
    const char* Folder;
    TSheetSide Side;
    const char* Expected;
  } cases[] = {
      {"/home/anna/Karten/Geburtstag.wqx", "/home/anna", ssInside,
       "/home/anna/Karten/Geburtstag-innen.pdf"},
      {"/home/anna/Karten/Geburtstag.wqx", "/home/anna", ssOutside,
       "/home/anna/Karten/Geburtstag-aussen.pdf"},
      {"/tmp/Grüße zum Fest.wqx", "/home/anna", ssOutside, "/tmp/Grüße zum Fest-aussen.pdf"},
      {"/tmp/karte.v2.wqx", "/x", ssInside, "/tmp/karte.v2-innen.pdf"},
      {"", "/home/anna", ssInside, "/home/anna/Unbenannt-innen.pdf"},
      {"", "/home/anna", ssOutside, "/home/anna/Unbenannt-aussen.pdf"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SheetFileName(c.Card, c.Side, c.Folder), c.Expected) << c.Card << " " << c.Side;
  EXPECT_NE(SheetFileName("/a/k.wqx", ssInside, "/"), SheetFileName("/a/k.wqx", ssOutside, "/"));
}

} // namespace
} // namespace dtp::card
