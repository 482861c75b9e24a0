// The enabling rule of the commands: from what is selected (and whether a shape is being
// edited, what can be undone, redone and pasted) to the commands enabled and pressed; and
// how the rule reads the selection of a card.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/card/card_commands.h"
#include "app/card/card_objects.h"
#include "engine/engine_classes.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/model/document.h"
#include "engine/model/effect.h"
#include "engine/model/page.h"
#include "tests/app/card_page_fixture.h"

namespace dtp::card {
namespace {

using C = TCommand;
using K = TSelectedKind;

TCommandSet operator+(TCommandSet a, const TCommandSet& b) {
  a |= b;
  return a;
}

// Which commands differ between two sets, by number, for the failure message.
std::string Difference(const TCommandSet& expected, const TCommandSet& actual) {
  std::string out;
  for (size_t i = 0; i < kCommandCount; ++i) {
    const auto id = static_cast<C>(i);
    if (expected.Has(id) != actual.Has(id))
      out += " " + std::to_string(i) + (expected.Has(id) ? " missing" : " extra");
  }
  return out;
}

const TCommandSet kText = {C::Bold, C::Italic, C::Shadow, C::Opacity,
                           C::Fill, C::Font,   C::Frame,  C::Color};
const TCommandSet kVector = {C::Frame, C::Fill, C::Color, C::Shadow, C::Opacity};
const TCommandSet kPicture = {C::Frame, C::Shadow, C::Opacity, C::Brightness};
// A bitmap picture with its picture also has its fit and crop.
const TCommandSet kPhoto =
    kPicture + TCommandSet{C::CropPicture, C::PictureFill, C::PictureFit, C::PictureStretch};
// What any selection allows: arranging it and taking it to the clipboard or away.
const TCommandSet kAnySelection = ArrangingCommands() + TCommandSet{C::Cut, C::Copy, C::Delete};

TSelectionFacts Selected(K kind, bool shadow = false) {
  TSelectionFacts f;
  f.First = kind;
  f.Shadow = shadow;
  return f;
}

struct RuleCase {
  const char* Name;
  TSelectionFacts Facts;
  TCommandSet Enabled;
  TCommandSet Checked;
};

TSelectionFacts With(TSelectionFacts f, void (*change)(TSelectionFacts&)) {
  change(f);
  return f;
}

const RuleCase kRuleCases[] = {
    {"nothing selected", Selected(K::None), {}, {}},
    {"circle", Selected(K::Vector), kVector + kAnySelection, {}},
    {"circle with shadow", Selected(K::Vector, true), kVector + kAnySelection, {C::Shadow}},
    {"curved text", Selected(K::RoundText), kText + kAnySelection + TCommandSet{C::Rounding}, {}},
    {"curved text with shadow",
     Selected(K::RoundText, true),
     kText + kAnySelection + TCommandSet{C::Rounding},
     {C::Shadow}},
    {"text block", Selected(K::Text), kText + kAnySelection, {}},
    {"text block with shadow", Selected(K::Text, true), kText + kAnySelection, {C::Shadow}},
    {"picture", Selected(K::Picture), kPicture + kAnySelection, {}},
    {"picture with shadow", Selected(K::Picture, true), kPicture + kAnySelection, {C::Shadow}},
    {"photo covering its box",
     With(Selected(K::Picture),
          [](TSelectionFacts& f) {
            f.Photo = true;
            f.Fit = TPictureFit::Fill;
          }),
     kPhoto + kAnySelection,
     {C::PictureFill}},
    {"photo stretched, with shadow",
     With(Selected(K::Picture, true), [](TSelectionFacts& f) { f.Photo = true; }),
     kPhoto + kAnySelection,
     {C::Shadow, C::PictureStretch}},
    // A group or placeholder can be arranged, nothing more.
    {"other shape", Selected(K::Other, true), kAnySelection, {}},
    {"bold italic text",
     With(Selected(K::Text),
          [](TSelectionFacts& f) {
            f.Bold = true;
            f.Italic = true;
          }),
     kText + kAnySelection,
     {C::Bold, C::Italic}},
    // Only texts carry the marks.
    {"bold marks on a picture",
     With(Selected(K::Picture), [](TSelectionFacts& f) { f.Bold = f.Italic = true; }),
     kPicture + kAnySelection,
     {}},
    {"undo and redo",
     With(Selected(K::None), [](TSelectionFacts& f) { f.CanUndo = f.CanRedo = true; }),
     {C::Undo, C::Redo},
     {}},
    {"redo only",
     With(Selected(K::None), [](TSelectionFacts& f) { f.CanRedo = true; }),
     {C::Redo},
     {}},
    {"something to paste",
     With(Selected(K::None), [](TSelectionFacts& f) { f.CanPaste = true; }),
     {C::Paste},
     {}},
    // Editing in place, the clipboard commands serve the edited text.
    {"editing in place",
     With(Selected(K::None), [](TSelectionFacts& f) { f.DragState = dsEditing; }),
     {C::Cut, C::Copy, C::Paste, C::Delete},
     {}},
    {"moving a selection",
     With(Selected(K::Vector), [](TSelectionFacts& f) { f.DragState = dsMoving; }),
     kVector + kAnySelection,
     {}},
};

TEST(CommandRule, EnabledAndPressedCommands) {
  for (const RuleCase& c : kRuleCases) {
    SCOPED_TRACE(c.Name);
    const TCommandStates states = CommandStates(c.Facts);
    EXPECT_EQ(states.Enabled, c.Enabled) << Difference(c.Enabled, states.Enabled);
    EXPECT_EQ(states.Checked, c.Checked) << Difference(c.Checked, states.Checked);
  }
}

TEST(CommandRule, DecidesOnlyItsOwnCommands) {
  // The file, zoom, insert and help commands are always there: whatever the rule enables
  // lies within the commands it decides.
  const TCommandSet decided = ObjectCommands() + ArrangingCommands() + EditCommands();
  const TCommandSet twoState = {C::Bold,        C::Italic,     C::Shadow,
                                C::PictureFill, C::PictureFit, C::PictureStretch};
  for (const RuleCase& c : kRuleCases) {
    SCOPED_TRACE(c.Name);
    const TCommandStates states = CommandStates(c.Facts);
    EXPECT_EQ(states.Enabled + decided, decided);
    EXPECT_EQ(states.Checked + twoState, twoState);
  }
}

TEST(CommandRule, APhotoOffersItsOutlinesWithItsOwnPressed) {
  const TCommandSet outlines = OutlineCommands();
  EXPECT_EQ(outlines, (TCommandSet{C::OutlineRectangle, C::OutlineOval, C::OutlineHeart,
                                   C::OutlineStar, C::OutlineRoundRect, C::OutlineScallop}));
  const TCommandSet decided = ObjectCommands() + ArrangingCommands() + EditCommands();
  const RuleCase cases[] = {
      {"a photo",
       With(Selected(K::Picture), [](TSelectionFacts& f) { f.Outline = poRectangle; }),
       kPicture + outlines + kAnySelection,
       {C::OutlineRectangle}},
      {"a photo cut to a heart, with its shadow",
       With(Selected(K::Picture, true), [](TSelectionFacts& f) { f.Outline = poHeart; }),
       kPicture + outlines + kAnySelection,
       {C::Shadow, C::OutlineHeart}},
      {"a scalloped photo",
       With(Selected(K::Picture), [](TSelectionFacts& f) { f.Outline = poScallop; }),
       kPicture + outlines + kAnySelection,
       {C::OutlineScallop}},
      // Clip-art keeps its box: no outline is offered.
      {"clip-art", Selected(K::Picture), kPicture + kAnySelection, {}},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TCommandStates states = CommandStates(c.Facts);
    EXPECT_EQ(states.Enabled, c.Enabled) << Difference(c.Enabled, states.Enabled);
    EXPECT_EQ(states.Checked, c.Checked) << Difference(c.Checked, states.Checked);
    EXPECT_EQ(states.Enabled + decided, decided);
  }
  for (int k = 0; k < kPictureOutlineCount; ++k)
    EXPECT_EQ(OutlineOf(OutlineCommand(PictureOutlineFromInt(k))), k);
  EXPECT_EQ(OutlineOf(C::Brightness), poRectangle);
  EXPECT_EQ(OutlineOf(C::Help), poRectangle);
}

// Reading the selection of a card: the kind of the first selected shape and the shadow of
// its own chain.
class SelectionFacts : public CardPageTest {
protected:
  TdtpShape* Add(std::unique_ptr<TdtpShape> s) { return AddToPage(std::move(s)); }
};

std::unique_ptr<TdtpShape> Text(TTextKind kind) {
  TTextOptions o;
  o.Kind = kind;
  return MakeText(o);
}

std::unique_ptr<TdtpShape> Picture(const char* file) {
  return MakePicture(std::string(KARTOLINO_SOURCE_DIR) + "/assets/img/" + file);
}

TEST_F(SelectionFacts, KindAndShadowOfTheFirstSelectedShape) {
  EXPECT_EQ(ReadSelection(m_Doc).First, K::None);
  const struct {
    const char* Name;
    std::unique_ptr<TdtpShape> (*Make)();
    K Kind;
  } cases[] = {
      // A plain text is a curved text at angle 0, with a rounding to give it.
      {"text", [] { return Text(TTextKind::Normal); }, K::RoundText},
      {"perspective text", [] { return Text(TTextKind::Perspective); }, K::Text},
      {"curved text", [] { return Text(TTextKind::Round); }, K::RoundText},
      {"wavy text", [] { return Text(TTextKind::Wavy); }, K::RoundText},
      {"text block", [] { return MakeTextBlock({}); }, K::Text},
      {"picture", [] { return Picture("hintergrund-rosa.png"); }, K::Picture},
      {"clip-art", [] { return Picture("herz.emf"); }, K::Picture},
      {"circle", [] { return MakeVectorShape(TVectorKind::Circle); }, K::Vector},
      {"line", [] { return MakeVectorShape(TVectorKind::Line); }, K::Vector},
      {"group", [] { return std::unique_ptr<TdtpShape>(new TdtpGroupShape); }, K::Other},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    m_Doc.ClearSelection();
    TdtpShape* s = Add(c.Make());
    s->SetSelected(true);
    ASSERT_EQ(m_Doc.SelectedCount(), 1);
    // A fresh picture's brightness (its slot 0) is on, its shadow off.
    EXPECT_EQ(ReadSelection(m_Doc).First, c.Kind);
    EXPECT_FALSE(ReadSelection(m_Doc).Shadow);
    if (c.Kind == K::Other) continue;
    SetSelectionShadow(m_Doc, true);
    EXPECT_TRUE(ReadSelection(m_Doc).Shadow);
    m_Doc.DeleteSelection();
  }
}

TEST_F(SelectionFacts, APhotosOutlineAndClipArtsNone) {
  TdtpShape* clipArt = Add(Picture("herz.emf"));
  TdtpShape* photo = Add(Picture("hintergrund-rosa.png"));
  photo->SetSelected(true);
  EXPECT_EQ(ReadSelection(m_Doc).Outline, poRectangle);
  m_Doc.ClearUndo();
  SetSelectionOutline(m_Doc, poStar);
  EXPECT_EQ(ReadSelection(m_Doc).Outline, poStar);
  EXPECT_EQ(SelectionOutline(m_Doc), poStar);
  EXPECT_EQ(m_Doc.UndoCount(), 1);
  // Clip-art lowest in the selection rules the menu; the photo behind it is still cut.
  clipArt->SetSelected(true);
  EXPECT_EQ(ReadSelection(m_Doc).Outline, std::nullopt);
  EXPECT_EQ(SelectionOutline(m_Doc), poStar) << "the first selected photo";
  SetSelectionOutline(m_Doc, poOval);
  EXPECT_EQ(static_cast<TdtpBitmapShape*>(photo)->Outline(), poOval);
  EXPECT_EQ(m_Doc.UndoCount(), 2) << "one step for the whole selection";
  photo->SetSelected(false);
  EXPECT_EQ(SelectionOutline(m_Doc), std::nullopt);
}

TEST_F(SelectionFacts, MarksUndoAndTheLowestSelectedShape) {
  TdtpShape* text = Add(Text(TTextKind::Round));
  TdtpShape* picture = Add(Picture("hintergrund-rosa.png"));
  picture->SetSelected(true);
  text->SetSelected(true);
  m_Doc.ClearUndo();
  // The shape lowest in z-order rules, not the one selected first.
  TSelectionFacts facts = ReadSelection(m_Doc);
  EXPECT_EQ(facts.First, K::RoundText);
  EXPECT_FALSE(facts.Bold);
  EXPECT_FALSE(facts.CanUndo);
  SetSelectionBold(m_Doc, true);
  facts = ReadSelection(m_Doc);
  EXPECT_TRUE(facts.Bold);
  EXPECT_FALSE(facts.Italic);
  EXPECT_TRUE(facts.CanUndo);
  EXPECT_FALSE(facts.CanRedo);
  m_Doc.Undo();
  facts = ReadSelection(m_Doc);
  EXPECT_FALSE(facts.Bold);
  EXPECT_TRUE(facts.CanRedo);
  EXPECT_EQ(facts.DragState, dsIdle);
}

} // namespace
} // namespace dtp::card
