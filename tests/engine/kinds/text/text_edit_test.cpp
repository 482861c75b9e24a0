// Editing text in place: the line editor on its own, and a text shape edited through the
// document with a fake host (caret timer, clipboard, keys, navigation, cancel and commit).
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/kinds/text/text_base.h"
#include "engine/model/document.h"
#include "engine/model/line_edit.h"
#include "engine/model/page.h"
#include "platform/canvas/canvas.h"
#include "platform/host/fake_host.h"

namespace dtp {
namespace {

// Every character 2 mm wide, lines one font height high.
class TFixedText : public TdtpTextBaseShape {
public:
  explicit TFixedText(bool multiline = false) { m_Multiline = multiline; }
  std::string ClassName() const override { return "TFixedText"; }
  void MeasureText(int, int count, float& width, float& height) override {
    width = 2.0f * static_cast<float>(count == 0 ? 1 : count);
    height = GetFontHeight();
  }
  void GetSpanCharPositions(TdtpTextSpan& span, float) override {
    for (int i = 0; i <= span.CharCount; ++i)
      m_CharPositions[static_cast<size_t>(span.CharPos - 1 + i)].X = 2.0f * static_cast<float>(i);
  }
};

struct TEditStep {
  enum { Key, Char } Kind;
  uint16_t Code;
  TShiftState Shift = 0;
};

struct TLineEditCase {
  const char* Name;
  std::u16string Text;
  int Caret, SelStart, SelLength, MaxLength;
  std::vector<TEditStep> Steps;
  std::u16string ExpectText;
  int ExpectCaret, ExpectSelStart, ExpectSelLength;
};
void PrintTo(const TLineEditCase& c, std::ostream* os) {
  *os << c.Name;
}

class LineEditor : public testing::TestWithParam<TLineEditCase> {};

TEST_P(LineEditor, Edits) {
  const TLineEditCase& c = GetParam();
  TFakeHost host;
  host.Clipboard = "CLIP";
  TdtpLineEdit e(&host);
  e.SetText(c.Text);
  e.SetMaxLength(c.MaxLength);
  e.SetCaretPos(c.Caret);
  e.SetSelection(c.SelStart, c.SelLength);
  for (const TEditStep& s : c.Steps) {
    if (s.Kind == TEditStep::Key)
      e.KeyDown(s.Code, s.Shift);
    else
      e.KeyPress(static_cast<char16_t>(s.Code));
  }
  EXPECT_EQ(e.Text(), c.ExpectText);
  EXPECT_EQ(e.CaretPos(), c.ExpectCaret);
  EXPECT_EQ(e.SelStart(), c.ExpectSelStart);
  EXPECT_EQ(e.SelLength(), c.ExpectSelLength);
}

constexpr auto K = TEditStep::Key;
constexpr auto C = TEditStep::Char;

INSTANTIATE_TEST_SUITE_P(
    Cases, LineEditor,
    testing::Values(
        TLineEditCase{"MaxLengthCuts",
                      u"",
                      0,
                      0,
                      0,
                      5,
                      {{C, 'a'}, {C, 'b'}, {C, 'c'}, {C, 'd'}, {C, 'e'}, {C, 'f'}, {C, 'g'}},
                      u"abcde",
                      5,
                      5,
                      0},
        TLineEditCase{
            "BackspaceAtStartChangesNothing", u"abc", 0, 0, 0, 0, {{K, vkBack}}, u"abc", 0, 0, 0},
        TLineEditCase{"BackspaceDeletesBefore", u"abc", 2, 2, 0, 0, {{K, vkBack}}, u"ac", 1, 1, 0},
        TLineEditCase{"DeleteDeletesAt", u"abc", 1, 1, 0, 0, {{K, vkDelete}}, u"ac", 1, 1, 0},
        TLineEditCase{
            "DeleteRemovesSelection", u"abcdef", 4, 1, 3, 0, {{K, vkDelete}}, u"aef", 1, 1, 0},
        TLineEditCase{
            "TypingReplacesSelection", u"abcdef", 4, 1, 3, 0, {{C, 'X'}}, u"aXef", 2, 2, 0},
        TLineEditCase{"EnterInsertsCrLf", u"ab", 1, 1, 0, 0, {{K, vkReturn}}, u"a\r\nb", 3, 3, 0},
        TLineEditCase{"ShiftRightSelects",
                      u"abcd",
                      1,
                      1,
                      0,
                      0,
                      {{K, vkRight, ssShift}, {K, vkRight, ssShift}},
                      u"abcd",
                      3,
                      1,
                      2},
        TLineEditCase{"ShiftLeftSelectsBackwards",
                      u"abcd",
                      3,
                      3,
                      0,
                      0,
                      {{K, vkLeft, ssShift}, {K, vkLeft, ssShift}},
                      u"abcd",
                      1,
                      1,
                      2},
        TLineEditCase{"ShiftBackOverAnchorFlips",
                      u"abcd",
                      2,
                      2,
                      0,
                      0,
                      {{K, vkRight, ssShift}, {K, vkLeft, ssShift}, {K, vkLeft, ssShift}},
                      u"abcd",
                      1,
                      1,
                      1},
        TLineEditCase{
            "ArrowWithoutShiftClears", u"abcd", 3, 1, 2, 0, {{K, vkLeft}}, u"abcd", 2, 2, 0},
        TLineEditCase{
            "HomeEnd", u"abcd", 2, 2, 0, 0, {{K, vkHome}, {K, vkEnd, ssShift}}, u"abcd", 4, 0, 4},
        TLineEditCase{
            "ControlCharactersAreNotInserted", u"ab", 2, 2, 0, 0, {{C, 1}, {C, 9}}, u"ab", 2, 2, 0},
        TLineEditCase{"CopyKeepsText", u"abcd", 3, 1, 2, 0, {{C, 3}}, u"abcd", 3, 1, 2},
        TLineEditCase{"PasteInsertsClipboard", u"ab", 1, 1, 0, 0, {{C, 22}}, u"aCLIPb", 5, 5, 0},
        TLineEditCase{"CutRemovesSelection", u"abcd", 3, 1, 2, 0, {{C, 24}}, u"ad", 1, 1, 0},
        TLineEditCase{
            "CutWithCaretAtSelectionStart", u"abcd", 1, 1, 2, 0, {{C, 24}}, u"ad", 1, 1, 0},
        TLineEditCase{"SurrogatePairsAreTwoUnits",
                      u"",
                      0,
                      0,
                      0,
                      0,
                      {{C, 0xD83D}, {C, 0xDE00}},
                      u"\U0001F600",
                      2,
                      2,
                      0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(LineEditor, CaseModeConvertsTypedText) {
  TdtpLineEdit e;
  e.SetCaseMode(1);
  e.KeyPress(u'a');
  e.KeyPress(u'ß');
  e.KeyPress(u'ä');
  e.SetCaseMode(2);
  e.KeyPress(u'Q');
  EXPECT_EQ(e.Text(), u"AßÄq");
}

TEST(LineEditor, CutAndCopyReachTheClipboard) {
  TFakeHost host;
  TdtpLineEdit e(&host);
  e.SetText(u"Grüße");
  e.SetSelection(2, 3);
  e.KeyPress(cbCopy);
  EXPECT_EQ(host.Clipboard, "üße");
  e.KeyPress(cbCut);
  EXPECT_EQ(e.Text(), u"Gr");
  int notified = 0;
  e.OnChange = [&](TdtpLineEdit*) { ++notified; };
  e.KeyDown(vkF5, 0); // not an editing key
  EXPECT_EQ(notified, 0);
}

class InPlaceEditing : public testing::Test {
protected:
  void SetUp() override {
    doc.SetHost(&host);
    doc.AddPage();
    auto t = std::make_unique<TFixedText>(true);
    text = t.get();
    doc.AddShape(std::move(t));
    text->SetText(u"ab\r\ncdef");
    doc.ClearUndo();
  }
  void TearDown() override { doc.SetHost(nullptr); }
  void Key(uint16_t k, TShiftState s = 0) { text->KeyDown(k, s); }
  int CaretTimers() const {
    int n = 0;
    for (const auto& [id, t] : host.Timers) n += t.Interval == 400;
    return n;
  }
  void Type(std::u16string_view s) {
    for (char16_t c : s) text->KeyPress(c);
  }

  TFakeHost host;
  TdtpDocument doc;
  TFixedText* text = nullptr;
};

TEST_F(InPlaceEditing, BeginSelectsAllAndBlinks) {
  doc.EditShape(text);
  ASSERT_EQ(doc.EditShape(), text);
  ASSERT_NE(text->Editor(), nullptr);
  EXPECT_EQ(text->SelStart(), 0);
  EXPECT_EQ(text->SelLength(), 8);
  EXPECT_EQ(text->CaretIndex(), 8);
  EXPECT_EQ(CaretTimers(), 1);
  EXPECT_FALSE(text->CaretBlinkOff());
  host.FireTimers(400);
  EXPECT_TRUE(text->CaretBlinkOff());
  host.FireTimers(400);
  EXPECT_FALSE(text->CaretBlinkOff());
}

TEST_F(InPlaceEditing, CharacterPositionsFollowSpans) {
  doc.EditShape(text);
  const auto& pos = text->CharPositions();
  const auto& span = text->CharSpan();
  ASSERT_EQ(pos.size(), 9u);
  EXPECT_EQ(span, (std::vector<int32_t>{0, 0, 0, -1, 1, 1, 1, 1, 1}));
  EXPECT_FLOAT_EQ(pos[2].X, 4);
  EXPECT_FLOAT_EQ(pos[5].X, 2);
  EXPECT_FLOAT_EQ(pos[5].Y, 12);
}

TEST_F(InPlaceEditing, NavigationByLines) {
  doc.EditShape(text);
  const struct {
    int From;
    uint16_t Key;
    int To;
  } cases[] = {{5, vkHome, 4}, {5, vkEnd, 8},   {4, vkLeft, 2}, {2, vkRight, 4},
               {0, vkLeft, 0}, {8, vkRight, 8}, {6, vkUp, 2},   {1, vkDown, 5},
               {5, vkDown, 5}, {1, vkUp, 1},    {3, vkHome, 3}, {5, vkF2, 5}};
  for (const auto& c : cases)
    EXPECT_EQ(text->NavigateCaret(c.From, c.Key), c.To) << c.From << " key " << c.Key;
}

TEST_F(InPlaceEditing, TypeSelectCutPasteThenEscapeRestores) {
  doc.EditShape(text);
  Type(u"Hallo");
  EXPECT_EQ(text->Text(), u"Hallo");
  Key(vkLeft, ssShift);
  Key(vkLeft, ssShift);
  EXPECT_EQ(text->SelLength(), 2);
  Type(u"\x18"); // Ctrl+X
  EXPECT_EQ(text->Text(), u"Hal");
  EXPECT_EQ(host.Clipboard, "lo");
  Key(vkHome);
  Type(u"\x16"); // Ctrl+V
  EXPECT_EQ(text->Text(), u"loHal");
  Key(vkEscape);
  EXPECT_EQ(doc.EditShape(), nullptr);
  EXPECT_EQ(text->Text(), u"ab\r\ncdef");
  EXPECT_EQ(text->Editor(), nullptr);
  EXPECT_EQ(CaretTimers(), 0);
}

TEST_F(InPlaceEditing, CommittingKeysKeepTheText) {
  for (uint16_t key : {vkF2, vkTab, vkReturn, vkExecute}) {
    doc.EditShape(text);
    Type(u"x");
    Key(key);
    EXPECT_EQ(doc.EditShape(), nullptr) << key;
    EXPECT_EQ(text->Text(), u"x") << key;
    text->SetText(u"ab");
  }
}

TEST_F(InPlaceEditing, ClickOutsideCommits) {
  doc.EditShape(text);
  Type(u"neu");
  text->EditMouseDown(mbLeft, 0, -5000, -5000);
  EXPECT_EQ(doc.EditShape(), nullptr);
  EXPECT_EQ(text->Text(), u"neu");
}

TEST_F(InPlaceEditing, NotEditableEndsAtOnce) {
  text->SetAllowEdit(false);
  doc.EditShape(text);
  EXPECT_EQ(doc.EditShape(), nullptr);
  EXPECT_EQ(text->Editor(), nullptr);
}

// An edit in place is one undo step from entering the shape to leaving it, whatever the keys
// did in between; a cancelled edit leaves no step at all.
TEST_F(InPlaceEditing, AnEditIsOneUndoStep) {
  const struct {
    const char* What;
    std::u16string_view Typed;
    uint16_t LeaveKey;
    std::u16string_view After; // the text once the edit ended
    int Steps;                 // undo steps the edit left
  } cases[] = {
      {"typed and left with F2", u"Hallo", vkF2, u"Hallo", 1},
      {"typed and left with Tab", u"Hallo", vkTab, u"Hallo", 1},
      {"typed words and left with Return", u"Hallo Welt", vkReturn, u"Hallo Welt", 1},
      {"cancelled with Esc", u"Hallo", vkEscape, u"ab\r\ncdef", 0},
      {"typed the same text back", u"", vkF2, u"ab\r\ncdef", 0},
  };
  for (const auto& c : cases) {
    text->SetText(u"ab\r\ncdef");
    doc.ClearUndo();
    doc.EditShape(text);
    if (c.Typed.empty()) {
      Key(vkEnd); // nothing replaced: the text stays as it was
    } else {
      Type(c.Typed);
    }
    Key(c.LeaveKey);
    ASSERT_EQ(doc.EditShape(), nullptr) << c.What;
    EXPECT_EQ(text->Text(), c.After) << c.What;
    EXPECT_EQ(doc.UndoCount() > 0 ? 1 : 0, c.Steps) << c.What;
    if (c.Steps == 0) {
      EXPECT_FALSE(doc.CanUndo()) << c.What;
      continue;
    }
    // One undo takes the whole edit back, one redo brings it again.
    ASSERT_TRUE(doc.Undo()) << c.What;
    EXPECT_EQ(text->Text(), u"ab\r\ncdef") << c.What;
    EXPECT_FALSE(doc.CanUndo()) << c.What;
    ASSERT_TRUE(doc.Redo()) << c.What;
    EXPECT_EQ(text->Text(), c.After) << c.What;
  }
}

// An edit begun at the saved state ends there when it changed nothing, one undo step above
// it when it did; a change besides the edit's keys that undo cannot take back (a page
// renamed meanwhile) keeps the card changed.
TEST_F(InPlaceEditing, AnEditKeepsTheSavedState) {
  const struct {
    const char* What;
    std::u16string_view Typed;
    uint16_t LeaveKey;
    bool Renamed; // a page gets a new name during the edit
    bool Unsaved; // once the edit ended
  } cases[] = {
      {"cancelled with Esc", u"Hallo", vkEscape, false, false},
      {"left unchanged", u"", vkF2, false, false},
      {"typed and left with Return", u"Hallo", vkReturn, false, true},
      {"cancelled after a page was renamed", u"Hallo", vkEscape, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    text->SetText(u"ab\r\ncdef");
    doc.ClearUndo();
    doc.SetModified(false);
    doc.EditShape(text);
    if (c.Typed.empty())
      Key(vkEnd);
    else
      Type(c.Typed);
    if (c.Renamed) doc.Pages(0)->SetName(std::string(c.What));
    Key(c.LeaveKey);
    ASSERT_EQ(doc.EditShape(), nullptr);
    EXPECT_EQ(doc.HasUnsavedChanges(), c.Unsaved);
    if (!c.Unsaved || c.Renamed) continue;
    // Undo goes back to the saved card, redo away from it.
    ASSERT_TRUE(doc.Undo());
    EXPECT_FALSE(doc.HasUnsavedChanges());
    ASSERT_TRUE(doc.Redo());
    EXPECT_TRUE(doc.HasUnsavedChanges());
  }
}

// Two edits of the same shape are two steps, undone one after the other.
TEST_F(InPlaceEditing, TwoEditsAreTwoSteps) {
  doc.EditShape(text);
  Type(u"Hallo");
  Key(vkF2);
  doc.EditShape(text);
  Key(vkEnd);
  Type(u" Welt");
  text->EditMouseDown(mbLeft, 0, -5000, -5000); // a click outside ends the edit
  EXPECT_EQ(text->Text(), u"Hallo Welt");
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(text->Text(), u"Hallo");
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(text->Text(), u"ab\r\ncdef");
  EXPECT_FALSE(doc.CanUndo());
}

TEST_F(InPlaceEditing, SelectionAndCaretArePainted) {
  text->SetBounds(10, 10, text->DocWidth(), text->DocHeight());
  doc.EditShape(text);
  TBitmap32 view(800, 600);
  view.Clear(0xFFFFFFFFu);
  TCanvas canvas(view);
  text->PaintSelection(canvas);
  // The selected run is tinted, not hatched: white under it turns light blue
  // (0x3399FF over white at 96 of 255), and nothing is left grey.
  int tinted = 0, grey = 0, caret = 0;
  for (int y = 0; y < view.Height(); ++y)
    for (int x = 0; x < view.Width(); ++x) {
      const TColor32 p = view.Pixel(x, y) & 0xFFFFFF;
      tinted += p == 0xB2D9FF;
      grey += p == 0x808080;
      caret += p == 0x000080;
    }
  EXPECT_GT(tinted, 0);
  EXPECT_EQ(grey, 0);
  EXPECT_GT(caret, 0);
  host.FireTimers(400); // blink off: no caret
  view.Clear(0xFFFFFFFFu);
  text->PaintSelection(canvas);
  caret = 0;
  for (int y = 0; y < view.Height(); ++y)
    for (int x = 0; x < view.Width(); ++x) caret += (view.Pixel(x, y) & 0xFFFFFF) == 0x000080;
  EXPECT_EQ(caret, 0);
}

// A caret after a final line break stands at the start of the line the break opens, by the
// block's alignment, although that line is laid out only once a character follows; its
// rectangle on the view is there too.
TEST_F(InPlaceEditing, CaretAfterAFinalBreakStandsOnTheNextLine) {
  const struct {
    const char* What;
    uint8_t Alignment;
    float X; // of the caret, as a share of the box's width
  } cases[] = {{"left", 0, 0}, {"right", 1, 1}, {"centred", 2, 0.5f}};
  for (const auto& c : cases) {
    text->SetText(u"ab\r\ncdef\r\n");
    text->SetAlignment(c.Alignment);
    text->SetBounds(10, 10, text->DocWidth(), text->DocHeight());
    doc.EditShape(text);
    ASSERT_EQ(text->CaretIndex(), 10) << c.What;
    ASSERT_EQ(text->SpanCount(), 2) << c.What;
    const TCharPosition at = text->CharPositions()[10];
    EXPECT_FLOAT_EQ(at.Y, 24) << c.What;
    EXPECT_FLOAT_EQ(at.X, c.X * text->DocWidth()) << c.What;
    const TFloatPoint top = text->LocalToScreen({at.X, 24}),
                      bottom = text->LocalToScreen({at.X, 36});
    const TRect caret = text->CaretRect();
    EXPECT_NEAR(caret.Top, top.Y, 3) << c.What; // the pen's width above
    EXPECT_NEAR(caret.Bottom, bottom.Y, 4) << c.What;
    EXPECT_LE(caret.Left, top.X) << c.What;
    EXPECT_GE(caret.Right, top.X) << c.What;
    // The view repaints the caret where it stands, below the box.
    const TRect shown = text->GetScreenBounds();
    EXPECT_LE(shown.Bottom, caret.Bottom + 2) << c.What;
    EXPECT_GE(shown.Bottom, caret.Bottom) << c.What;
    Key(vkEscape);
  }
}

// A heading whose line is as wide as its letters: every character half a font height
// wide, the line one font height high, so the box scales exactly with the font.
class TScaledText : public TdtpTextBaseShape {
public:
  std::string ClassName() const override { return "TScaledText"; }
  void MeasureText(int, int count, float& width, float& height) override {
    width = 0.5f * GetFontHeight() * static_cast<float>(count == 0 ? 1 : count);
    height = GetFontHeight();
  }
};

// A single-line heading edited in place keeps the centre of its box, and when its text
// would carry it off the panel the document names, its letters shrink until the box fits.
constexpr TFloatRect kPanel{0, 0, 105, 148};

// "Hallo" at a 10 mm font, turned by `angle`, its box centred at (x, y); the document names
// kPanel as the area an edited text keeps inside when `panel` is set.
struct THeadingScene {
  TFakeHost host;
  TdtpDocument doc;
  TScaledText* text = nullptr;
  THeadingScene(uint8_t alignment, float angle, float x, float y, bool panel) {
    doc.SetHost(&host);
    doc.AddPage();
    auto t = std::make_unique<TScaledText>();
    text = t.get();
    doc.AddShape(std::move(t));
    text->SetFontHeight(10);
    text->SetText(u"Hallo");
    text->SetAlignment(alignment);
    text->SetDocAngle(angle);
    text->CentreAt(x, y);
    if (panel)
      doc.OnGetEditArea = [](TdtpDocument*, TdtpShape*, TFloatRect& area) {
        area = kPanel;
        return true;
      };
    doc.ClearUndo();
  }
  ~THeadingScene() { doc.SetHost(nullptr); }
  void Type(std::u16string_view s) {
    for (char16_t c : s) text->KeyPress(c);
  }
  void Key(uint16_t k) { text->KeyDown(k, 0); }
};

bool Inside(const TFloatRect& box, const TFloatRect& area) {
  constexpr float e = 1e-3f;
  return box.Left >= area.Left - e && box.Top >= area.Top - e && box.Right <= area.Right + e &&
         box.Bottom <= area.Bottom + e;
}

TEST(EditedHeading, KeepsItsCentreAndShrinksIntoItsPanel) {
  const struct {
    const char* What;
    uint8_t Alignment;
    float Angle;
    float X, Y; // the box's centre
    bool Panel; // whether the document names the panel
    std::u16string_view Typed;
    float Font; // the font height once typed
  } cases[] = {
      {"centred, too long for the panel", 2, 0, 52.5f, 30, true, u"Lass dich feiern, Jördis!",
       8.4f},
      {"left-aligned keeps its centre as well", 0, 0, 52.5f, 30, true, u"Lass dich feiern, Jördis!",
       8.4f},
      {"right-aligned, close to the fold", 1, 0, 95, 30, true, u"Lass dich feiern, Jördis!", 1.6f},
      {"turned a quarter: its length runs down the panel", 2, 90, 52.5f, 40, true,
       u"Lass dich feiern, Jördis!", 6.4f},
      {"fits its panel", 0, 0, 52.5f, 30, true, u"Liebe Jördis", 10},
      {"no panel named: grows about its centre", 0, 0, 52.5f, 30, false,
       u"Lass dich feiern, Jördis!", 10},
  };
  for (const auto& c : cases) {
    THeadingScene scene(c.Alignment, c.Angle, c.X, c.Y, c.Panel);
    TdtpDocument& doc = scene.doc;
    TScaledText& text = *scene.text;
    const float left = text.DocLeft(), top = text.DocTop();
    doc.EditShape(&text);
    scene.Type(c.Typed);
    ASSERT_EQ(text.Text(), c.Typed) << c.What;
    const auto check = [&](const char* when) {
      const TFloatRect box = text.GetBoundingBox(false);
      EXPECT_NEAR((box.Left + box.Right) / 2, c.X, 1e-3) << c.What << when;
      EXPECT_NEAR((box.Top + box.Bottom) / 2, c.Y, 1e-3) << c.What << when;
      EXPECT_NEAR(text.GetFontHeight(), c.Font, 1e-3) << c.What << when;
      // Shrunk as a whole: the box keeps the proportions of its letters.
      EXPECT_NEAR(text.DocWidth() / text.DocHeight(), 0.5 * c.Typed.size(), 1e-3) << c.What << when;
      if (c.Panel) {
        EXPECT_TRUE(Inside(box, kPanel)) << c.What << when;
      }
    };
    check(" while typing");
    scene.Key(vkF2);
    ASSERT_EQ(doc.EditShape(), nullptr) << c.What;
    check(" once kept");
    // One step takes text, size and place back, and brings them again.
    ASSERT_TRUE(doc.Undo()) << c.What;
    EXPECT_EQ(text.Text(), u"Hallo") << c.What;
    EXPECT_NEAR(text.GetFontHeight(), 10, 1e-4) << c.What;
    EXPECT_NEAR(text.DocLeft(), left, 1e-3) << c.What;
    EXPECT_NEAR(text.DocTop(), top, 1e-3) << c.What;
    EXPECT_FALSE(doc.CanUndo()) << c.What;
    ASSERT_TRUE(doc.Redo()) << c.What;
    check(" after redo");
  }
}

// The letters shrink from the size the edit began with: a text made shorter again grows
// back, and Esc puts text, size and place back as they were.
TEST(EditedHeading, ShorterTextGrowsBackAndEscRestores) {
  THeadingScene scene(2, 0, 52.5f, 30, true);
  TScaledText& text = *scene.text;
  const float left = text.DocLeft(), top = text.DocTop();
  scene.doc.EditShape(&text);
  scene.Type(u"Lass dich feiern, Jördis!");
  EXPECT_NEAR(text.GetFontHeight(), 8.4f, 1e-3);
  scene.Key(vkHome);
  for (int i = 0; i < 10; ++i) scene.Key(vkDelete);
  EXPECT_EQ(text.Text(), u"feiern, Jördis!");
  EXPECT_FLOAT_EQ(text.GetFontHeight(), 10);
  scene.Key(vkEscape);
  EXPECT_EQ(text.Text(), u"Hallo");
  EXPECT_FLOAT_EQ(text.GetFontHeight(), 10);
  EXPECT_FLOAT_EQ(text.DocLeft(), left);
  EXPECT_FLOAT_EQ(text.DocTop(), top);
  EXPECT_FALSE(scene.doc.CanUndo());
}

} // namespace
} // namespace dtp
