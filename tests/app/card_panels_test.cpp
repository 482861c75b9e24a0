// A card page's panels and the shapes that do not keep to them: across a fold, past the
// page's edge; and the panel a heading edited in place keeps to.

#include <gtest/gtest.h>

#include <string>

#include "app/card/card_objects.h"
#include "app/card/card_panels.h"
#include "engine/kinds/vector/box_shapes.h"
#include "tests/app/card_page_fixture.h"

namespace dtp::card {
namespace {

using enum TCardFormatId;

struct TPanelCase {
  TCardFormatId Format;
  float Width, Height;
  std::vector<TFloatRect> Panels;
};

TEST(PagePanels, TheFoldsCutThePageIntoPanels) {
  const TPanelCase cases[] = {
      {A4FoldedToA6Portrait, 210, 148, {{0, 0, 105, 148}, {105, 0, 210, 148}}},
      {A4FoldedToA6Portrait, 105, 148, {{0, 0, 105, 148}}},
      {A4FoldedToA6Landscape, 148, 210, {{0, 0, 148, 105}, {0, 105, 148, 210}}},
      {A4TwiceFoldedPortrait, 297, 210, {{0, 0, 99, 210}, {99, 0, 198, 210}, {198, 0, 297, 210}}},
      {Postcard, 148, 105, {{0, 0, 148, 105}}},
  };
  for (const TPanelCase& c : cases)
    EXPECT_EQ(PagePanels(c.Format, c.Width, c.Height), c.Panels)
        << c.Format << " " << c.Width << "x" << c.Height;
  EXPECT_EQ(PanelAt(A4FoldedToA6Portrait, 210, 148, {150, 20}), (TFloatRect{105, 0, 210, 148}));
  EXPECT_EQ(PanelAt(A4FoldedToA6Portrait, 210, 148, {-1, 20}), std::nullopt);
}

// The inside of a card folded once from A4 to A6: 210 × 148 mm, folded at 105 mm.
class PanelOverrun : public CardPageTest {
protected:
  void SetUp() override {
    CardPageTest::SetUp();
    m_Doc.CurrentPage()->SetDocSize(210, 148);
  }
  TdtpShape* Box(float x, float y, float w, float h, float angle = 0) {
    auto s = std::make_unique<TdtpRectangleShape>();
    s->SetBoundsAndAngle(x, y, w, h, angle);
    return AddToPage(std::move(s));
  }
  TPanelOverrun Of(TdtpShape* s) {
    return ShapeOverrun(*s, *m_Doc.CurrentPage(), A4FoldedToA6Portrait);
  }
};

TEST_F(PanelOverrun, AcrossAFoldOrPastTheEdge) {
  const struct {
    const char* What;
    float X, Y, W, H, Angle;
    bool Fold, Edge;
  } cases[] = {
      {"on the left panel", 10, 10, 80, 30, 0, false, false},
      {"on the right panel", 110, 10, 90, 30, 0, false, false},
      {"ending at the fold", 20, 10, 85, 30, 0, false, false},
      {"starting at the fold", 105, 10, 30, 30, 0, false, false},
      {"across the fold", 90, 10, 30, 30, 0, true, false},
      {"past the left edge", -1.6f, 10, 30, 30, 0, false, true},
      {"past the bottom edge", 20, 140, 30, 10, 0, false, true},
      {"past the right edge and across the fold", 100, 10, 111, 30, 0, true, true},
      // 60 mm long but turned upright beside the fold: its box is 10 mm wide.
      {"turned upright beside the fold", 90, 70, 60, 10, 90, false, false},
  };
  for (const auto& c : cases) {
    TdtpShape* s = Box(c.X, c.Y, c.W, c.H, c.Angle);
    const TPanelOverrun o = Of(s);
    EXPECT_EQ(o.AcrossFold, c.Fold) << c.What;
    EXPECT_EQ(o.PastEdge, c.Edge) << c.What;
    EXPECT_EQ(o.Any(), c.Fold || c.Edge) << c.What;
  }
}

TEST_F(PanelOverrun, HiddenShapesAndTheBackgroundKeepToThePanels) {
  TdtpShape* hidden = Box(90, 10, 30, 30);
  hidden->SetVisible(false);
  EXPECT_FALSE(Of(hidden).Any());
  SetBackground(m_Doc, std::string(KARTOLINO_SOURCE_DIR) + "/assets/img/hintergrund-rosa.png",
                TPictureFit::Tile);
  TdtpShape* background = PageBackground(*m_Doc.CurrentPage());
  ASSERT_NE(background, nullptr);
  EXPECT_FLOAT_EQ(background->DocWidth(), 210);
  EXPECT_FALSE(Of(background).Any());
}

// A heading edited in place keeps to the panel that holds the middle of its box.
TEST_F(PanelOverrun, EditAreaIsThePanelOfTheBoxsMiddle) {
  const struct {
    const char* What;
    float X, W;
    bool Found;
    TFloatRect Area;
  } cases[] = {
      {"left", 10, 80, true, {0, 0, 105, 148}},
      {"right, reaching over the fold", 100, 30, true, {105, 0, 210, 148}},
      {"middle off the page", 200, 40, false, {}},
  };
  for (const auto& c : cases) {
    TFloatRect area{-7, -7, -7, -7};
    EXPECT_EQ(EditArea(*Box(c.X, 20, c.W, 10), A4FoldedToA6Portrait, area), c.Found) << c.What;
    if (c.Found) {
      EXPECT_EQ(area, c.Area) << c.What;
    }
  }
  // A shape that stands in a group is not placed on the page's panels directly.
  auto group = std::make_unique<TdtpGroupShape>();
  group->SetBounds(10, 10, 50, 50);
  TdtpGroupShape* g = group.get();
  AddToPage(std::move(group));
  auto inner = std::make_unique<TdtpRectangleShape>();
  inner->SetBounds(5, 5, 10, 10);
  TdtpShape* child = inner.get();
  g->AddShape(std::move(inner));
  TFloatRect area;
  EXPECT_FALSE(EditArea(*child, A4FoldedToA6Portrait, area));
}

} // namespace
} // namespace dtp::card
