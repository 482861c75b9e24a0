// Guides for placing by hand: a box snaps on each axis to the nearest guide within reach and
// names the lines it then lies on; the guides of a page are its panel's middle and margins
// and the other shapes' edges and middles; "Auf Seite zentrieren" puts the selection in the
// middle of its panel as one undo step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/card/card_guides.h"
#include "app/card/card_objects.h"
#include "engine/kinds/vector/box_shapes.h"
#include "tests/app/card_page_fixture.h"

namespace dtp::card {

void PrintTo(const TGuideLine& l, std::ostream* os) {
  *os << (l.Vertical ? "x=" : "y=") << l.At;
}

namespace {

using enum TCardFormatId;

constexpr TGuideLine X(float at) {
  return {true, at};
}
constexpr TGuideLine Y(float at) {
  return {false, at};
}

TEST(SnapToGuides, EachAxisSnapsToTheNearestGuideWithinReach) {
  // A 20 × 10 mm box; guides at x = 50 and y = 40 unless a case says otherwise.
  const struct {
    const char* What;
    TFloatRect Box;
    std::vector<TGuideLine> Guides;
    TFloatPoint Offset;
    std::vector<TGuideLine> Lines;
  } cases[] = {
      {"middle 1 mm left of the guide", {29, 0, 49, 10}, {X(40)}, {1, 0}, {X(40)}},
      {"left edge 0.5 mm right of it", {50.5f, 0, 70.5f, 10}, {X(50)}, {-0.5f, 0}, {X(50)}},
      {"right edge on it already", {30, 0, 50, 10}, {X(50)}, {0, 0}, {X(50)}},
      {"too far", {52, 0, 72, 10}, {X(50)}, {0, 0}, {}},
      {"just within reach", {51.5f, 0, 71.5f, 10}, {X(50)}, {-1.5f, 0}, {X(50)}},
      {"the nearer of two wins", {49, 0, 69, 10}, {X(50), X(48)}, {1, 0}, {X(50)}},
      {"both axes on their own", {29, 34, 49, 44}, {X(40), Y(40)}, {1, 1}, {X(40), Y(40)}},
      {"a horizontal guide does not move x", {29, 39.5f, 49, 49.5f}, {Y(40)}, {0, 0.5f}, {Y(40)}},
      // Once snapped, every guide the box lies on shows, not only the one it went to.
      {"edge and middle on guides at once",
       {29.2f, 0, 49.2f, 10},
       {X(40), X(30)},
       {0.8f, 0},
       {X(40), X(30)}},
      {"an axis that did not snap shows no line",
       {10, 39.8f, 30, 49.8f},
       {X(32), Y(40)},
       {0, 0.2f},
       {Y(40)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const TGuideSnap snap = SnapToGuides(c.Box, c.Guides, 1.5f);
    EXPECT_NEAR(snap.Offset.X, c.Offset.X, 1e-4f);
    EXPECT_NEAR(snap.Offset.Y, c.Offset.Y, 1e-4f);
    EXPECT_EQ(snap.Lines, c.Lines);
  }
}

TEST(SnapToGuides, TheReachIsTheSameOnTheScreenAtAnyZoom) {
  EXPECT_NEAR(GuideTolerance(kDpm150), 1.5f, 1e-4f);
  EXPECT_NEAR(GuideTolerance(kDpm150 * 2), 0.75f, 1e-4f);
  EXPECT_NEAR(GuideTolerance(kDpm150 / 4), 6, 1e-4f);
}

// The inside of a card folded once from A4 to A6: 210 × 148 mm, folded at 105 mm, margins of
// 5 mm.
class PanelGuides : public CardPageTest {
protected:
  void SetUp() override {
    CardPageTest::SetUp();
    TdtpPage& page = *m_Doc.CurrentPage();
    page.SetDocSize(210, 148);
    page.SetMarginLeft(5);
    page.SetMarginTop(5);
    page.SetMarginRight(5);
    page.SetMarginBottom(5);
  }
  TdtpShape* Box(float x, float y, float w, float h) {
    auto s = std::make_unique<TdtpRectangleShape>();
    s->SetBounds(x, y, w, h);
    return AddToPage(std::move(s));
  }
  TdtpPage& Page() { return *m_Doc.CurrentPage(); }
};

TEST_F(PanelGuides, ThePanelsMiddleAndMarginsAndTheOtherShapes) {
  TdtpShape* moving = Box(120, 20, 20, 10);
  Box(150, 100, 10, 20);
  const std::vector<TGuideLine> guides =
      GuideCandidates(Page(), A4FoldedToA6Portrait, moving->GetBoundingBox(false), {moving});
  const std::vector<TGuideLine> expected = {
      // The right panel (the box's middle is on it): its middle, then its margins.
      X(157.5f), Y(74), X(110), X(205), Y(5), Y(143),
      // The other shape: its edges and middle.
      X(150), X(155), X(160), Y(100), Y(110), Y(120)};
  EXPECT_EQ(guides, expected);
  // On the left panel the left panel's guides.
  const std::vector<TGuideLine> left =
      GuideCandidates(Page(), A4FoldedToA6Portrait, {10, 10, 30, 20}, {moving});
  ASSERT_GE(left.size(), 6u);
  EXPECT_EQ(std::vector<TGuideLine>(left.begin(), left.begin() + 6),
            (std::vector<TGuideLine>{X(52.5f), Y(74), X(5), X(100), Y(5), Y(143)}));
}

TEST_F(PanelGuides, TheBackgroundAndHiddenShapesGiveNoGuides) {
  SetBackground(m_Doc, DefaultTextureFile(), TPictureFit::Tile);
  TdtpShape* hidden = Box(150, 100, 10, 20);
  hidden->SetVisible(false);
  TdtpShape* moving = Box(120, 20, 20, 10);
  EXPECT_EQ(
      GuideCandidates(Page(), A4FoldedToA6Portrait, moving->GetBoundingBox(false), {moving}).size(),
      6u);
}

TEST_F(PanelGuides, CentreOnPanelIsOneUndoStep) {
  TdtpShape* a = Box(120, 20, 20, 10);
  TdtpShape* b = Box(150, 40, 10, 10);
  TdtpShape* other = Box(10, 10, 10, 10);
  m_Doc.ClearSelection();
  a->SetSelected(true);
  b->SetSelected(true);
  m_Doc.ClearUndo();
  ASSERT_TRUE(CentreSelectionOnPanel(m_Doc, A4FoldedToA6Portrait));
  // The pair's box, 120 … 160 × 20 … 50, now has its middle at the right panel's (157.5, 74).
  EXPECT_FLOAT_EQ(a->DocLeft(), 137.5f);
  EXPECT_FLOAT_EQ(a->DocTop(), 59);
  EXPECT_FLOAT_EQ(b->DocLeft(), 167.5f);
  EXPECT_FLOAT_EQ(b->DocTop(), 79);
  EXPECT_FLOAT_EQ(other->DocLeft(), 10);
  // Centred already: nothing to do.
  EXPECT_FALSE(CentreSelectionOnPanel(m_Doc, A4FoldedToA6Portrait));
  m_Doc.Undo();
  EXPECT_FLOAT_EQ(a->DocLeft(), 120);
  EXPECT_FLOAT_EQ(a->DocTop(), 20);
  EXPECT_FLOAT_EQ(b->DocLeft(), 150);
  EXPECT_FLOAT_EQ(b->DocTop(), 40);
  EXPECT_FALSE(m_Doc.CanUndo());
}

TEST_F(PanelGuides, CentreOnPanelLeavesAShapeThatMayNotMove) {
  TdtpShape* fixed = Box(120, 20, 20, 10);
  fixed->SetAllowMove(false);
  m_Doc.ClearSelection();
  fixed->SetSelected(true);
  EXPECT_FALSE(CentreSelectionOnPanel(m_Doc, A4FoldedToA6Portrait));
  EXPECT_FLOAT_EQ(fixed->DocLeft(), 120);
  // A shape off the page goes to the nearest panel.
  TdtpShape* off = Box(215, 20, 10, 10);
  m_Doc.ClearSelection();
  off->SetSelected(true);
  ASSERT_TRUE(CentreSelectionOnPanel(m_Doc, A4FoldedToA6Portrait));
  EXPECT_FLOAT_EQ(off->DocLeft(), 152.5f);
}

} // namespace
} // namespace dtp::card
