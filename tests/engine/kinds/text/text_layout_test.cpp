// Layout of the text base on a kind with fixed advances (every character 2 mm wide, the
// empty request 3 mm, lines one font height high): spans, word wrap, line breaks,
// alignment, automatic sizing, resizing, stored spans and undo of every property.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/kinds/text/text_base.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "platform/core/text.h"
#include "platform/xml/xml.h"

namespace dtp {
namespace {

// Test kind with fixed advances: MeasureText returns 2 mm per character, 3 mm for a zero count and
// the font height as line height, and counts its calls and characters so tests can bound the
// layout's work.
class TFixedText : public TdtpTextBaseShape {
public:
  explicit TFixedText(bool multiline = false, bool wrap = false) {
    m_Multiline = multiline;
    m_WordWrap = wrap;
    // Multiline shapes stop scaling the font on resize; ResizingABlockRelaysItOut depends on this
    // to keep the font height at 12.
    if (multiline) m_ScaleFontOnResize = false;
  }
  static std::string StaticClassName() { return "TFixedText"; }
  std::string ClassName() const override { return StaticClassName(); }
  void MeasureText(int, int count, float& width, float& height) override {
    ++Measures;
    MeasuredCharacters += count;
    width = count == 0 ? 3.0f : 2.0f * static_cast<float>(count);
    height = GetFontHeight();
  }
  // Writes CharCount + 1 positions starting at index CharPos - 1, so CharPos is 1-based and the
  // last position is the span's end edge; for CharPos 3 and CharCount 2, indices 2, 3 and 4 get 0,
  // 2 and 4.
  void GetSpanCharPositions(TdtpTextSpan& span, float) override {
    for (int i = 0; i <= span.CharCount; ++i)
      m_CharPositions[static_cast<size_t>(span.CharPos - 1 + i)].X = 2.0f * static_cast<float>(i);
  }
  int Measures = 0;
  int64_t MeasuredCharacters = 0;
};

// Collects the text of every span in order, so whole layouts can be compared with one EXPECT_EQ.
std::vector<std::u16string> SpanTexts(const TdtpTextBaseShape& s) {
  std::vector<std::u16string> out;
  for (int i = 0; i < s.SpanCount(); ++i) out.push_back(s.Spans(i)->SpanText());
  return out;
}

// 12 pt is 12 × 25.4 / 72 ≈ 4.2333 mm, and 25.4 mm (one inch) is 72 pt.
TEST(TextSizes, PointsAndMillimetres) {
  TFixedText t;
  t.SetFontSizePt(12);
  EXPECT_NEAR(t.GetFontHeight(), 4.2333f, 1e-4);
  t.SetFontHeight(25.4f);
  EXPECT_NEAR(t.FontSizePt(), 72.0f, 1e-4);
}

struct TSpanCase {
  const char* Name;
  std::u16string Text;
  bool Multiline;
  bool Wrap;
  float Width; // DocWidth before the layout (auto-size off)
  std::vector<std::u16string> Spans;
};
// Gives each parameter its case name in failure messages instead of a byte dump.
void PrintTo(const TSpanCase& c, std::ostream* os) {
  *os << c.Name;
}

class SpanSplitting : public testing::TestWithParam<TSpanCase> {};

TEST_P(SpanSplitting, GivesTheLines) {
  const TSpanCase& c = GetParam();
  TFixedText t(c.Multiline, c.Wrap);
  t.SetAutoSize(false);
  t.SetBounds(0, 0, c.Width, 10);
  t.SetText(u"?"); // a new shape has not been laid out yet
  t.SetText(c.Text);
  EXPECT_EQ(SpanTexts(t), c.Spans);
}

// Widths are compared strictly: "Alpha Beta" is 20 mm, so it wraps at 15 but fits at 21; at 7,
// "abc" (6 mm) is the longest piece; "well-known" is cut before the hyphen, which then starts the
// next line.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpanSplitting,
    testing::Values(
        TSpanCase{"SingleLineKeepsBreaks", u"a\r\nb", false, false, 50, {u"a\r\nb"}},
        TSpanCase{"SingleLineEmptyHasOneSpan", u"", false, false, 50, {u""}},
        TSpanCase{"CrLf", u"a\r\nb", true, false, 50, {u"a", u"b"}},
        TSpanCase{"CrAlone", u"a\rb", true, false, 50, {u"a", u"b"}},
        TSpanCase{"LfAlone", u"a\nb", true, false, 50, {u"a", u"b"}},
        TSpanCase{"FinalBreakOpensNoLine", u"a\r\n", true, false, 50, {u"a"}},
        TSpanCase{"EmptyLineBetween", u"a\r\n\r\nb", true, false, 50, {u"a", u"", u"b"}},
        TSpanCase{"LfCrIsTwoBreaks", u"a\n\rb", true, false, 50, {u"a", u"", u"b"}},
        TSpanCase{"EmptyMultilineHasNone", u"", true, false, 50, {}},
        TSpanCase{"WrapAtBlank", u"Alpha Beta", true, true, 15, {u"Alpha", u"Beta"}},
        TSpanCase{"WrapAtHyphen", u"well-known", true, true, 15, {u"well", u"-known"}},
        TSpanCase{"WrapFitsWhole", u"Alpha Beta", true, true, 21, {u"Alpha Beta"}},
        TSpanCase{
            "WrapWithoutBlankCutsCharacters", u"abcdefgh", true, true, 7, {u"abc", u"def", u"gh"}},
        TSpanCase{"WrapSkipsBlanksAfterCut", u"ab   cd", true, true, 5, {u"ab", u"cd"}},
        TSpanCase{"WrapZeroWidthOneCharacterEach", u"abc", true, true, 0, {u"a", u"b", u"c"}},
        TSpanCase{"WrapKeepsLines", u"ab cd\r\nef", true, true, 5, {u"ab", u"cd", u"ef"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Builds about ten thousand characters of repeated words in a 100 mm box; fewer than 40
// MeasureText calls per span shows the cut is found without measuring each word in turn.
TEST(TextLayout, WordWrapMeasuresFewTimesOnLongText) {
  // Ten thousand characters of words: the cut is found by bisection, not word by word.
  std::u16string text;
  while (text.size() < 10000) text += u"lorem ipsum ";
  TFixedText t(true, true);
  t.SetAutoSize(false);
  t.SetBounds(0, 0, 100, 10);
  t.Measures = 0;
  t.SetText(text);
  EXPECT_GT(t.SpanCount(), 100);
  EXPECT_LT(t.Measures, 40 * t.SpanCount());
  for (int i = 0; i < t.SpanCount(); ++i) EXPECT_LT(t.Spans(i)->Width, 100.0f) << i;
}

// The spans a wrapped single line must get, found the plain way: for every span the
// candidates from the whole rest down (the part before the last blank or hyphen, trailing
// blanks trimmed, then one character less at a time), the first one that fits or is one
// character long; blanks after the cut are skipped. Characters are 2 mm wide.
std::vector<std::u16string> PlainWrap(const std::u16string& text, float width) {
  std::vector<std::u16string> spans;
  const auto n = static_cast<int64_t>(text.size());
  // One character or none always fits, so every line takes at least one character even in a
  // zero-width box.
  const auto fits = [&](int64_t length) { return length <= 1 || 2.0f * length < width; };
  int64_t a = 0;
  while (a < n) {
    int64_t c = n - a;
    while (!fits(c)) {
      int64_t d = c - 1;
      while (d > 0 && text[size_t(a + d)] != u' ' && text[size_t(a + d)] != u'-') --d;
      if (d == 0) {
        --c; // no cut left: one character less
        // A lone leading blank in a box too narrow becomes an empty span; for " abc" at width 0
        // the first span is "".
        if (c == 1 && text[size_t(a)] == u' ') c = 0;
        continue;
      }
      while (d > 0 && text[size_t(a + d - 1)] == u' ') --d;
      c = d;
    }
    spans.push_back(text.substr(size_t(a), size_t(c)));
    int64_t k = c;
    while (a + k < n && text[size_t(a + k)] == u' ') ++k;
    // Moves past the span and the blanks after it, at least one character so the loop always ends.
    a += std::max<int64_t>(k, 1);
  }
  return spans;
}

TEST(TextLayout, WordWrapAgreesWithThePlainCandidateWalk) {
  // Random lines of letters, blanks and hyphens, long enough that the measured window
  // grows several times, in boxes from a single character to wider than the line.
  uint32_t seed = 7;
  // A fixed seed gives the same texts and widths every run, so a failure can be repeated.
  const auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int round = 0; round < 200; ++round) {
    std::u16string text;
    // The first 100 rounds use lines up to 40 characters in boxes under 30 mm; the rest use lines
    // up to 700 characters in boxes under 600 mm, including width 0.
    const uint32_t length = 1 + next(round < 100 ? 40 : 700);
    for (uint32_t i = 0; i < length; ++i) {
      const uint32_t r = next(10);
      // About two in ten characters are blanks, one in ten a hyphen and the rest lowercase
      // letters.
      text += r < 2 ? u' ' : r == 2 ? u'-' : static_cast<char16_t>(u'a' + next(26));
    }
    const float width = static_cast<float>(next(round < 100 ? 30 : 600));
    TFixedText t(true, true);
    t.SetAutoSize(false);
    t.SetBounds(0, 0, width, 10);
    t.SetText(text);
    // ASSERT stops at the first mismatch and prints the width and text so the case can be rebuilt.
    ASSERT_EQ(SpanTexts(t), PlainWrap(text, width))
        << "width " << width << ", text " << Utf16ToUtf8(text);
  }
}

// A pasted letter of up to a million characters in one paragraph: every character is
// measured a bounded number of times, however long the paragraph.
TEST(TextLayout, WordWrapOfALongParagraphMeasuresEachCharacterFewTimes) {
  struct Case {
    const char* Name;
    std::u16string Unit;
    int64_t Length;
  };
  const Case cases[] = {
      {"words", u"Herzliche Grüße und alles Gute ", 100'000},
      {"words", u"Herzliche Grüße und alles Gute ", 1'000'000},
      {"hyphens", u"Geburtstags-Grüße-", 1'000'000},
      {"no blank", u"x", 1'000'000},
      {"blank runs", u"ab      ", 1'000'000},
  };
  for (const Case& c : cases) {
    std::u16string text;
    while (static_cast<int64_t>(text.size()) < c.Length) text += c.Unit;
    // Cuts the repeated unit to exactly Length characters, so the text may end in the middle of a
    // word or blank run.
    text.resize(static_cast<size_t>(c.Length));
    TFixedText t(true, true);
    t.SetAutoSize(false);
    t.SetBounds(0, 0, 100, 10);
    t.MeasuredCharacters = 0;
    t.SetText(text);
    // Bounds the total characters passed to MeasureText at 64 per text character, whatever the
    // unit pattern.
    EXPECT_LT(t.MeasuredCharacters, 64 * c.Length) << c.Name << " " << c.Length;
    // The spans cover the text in order, each fits, and only blanks lie between them.
    int64_t expected = 1;
    for (int i = 0; i < t.SpanCount(); ++i) {
      const TdtpTextSpan& span = *t.Spans(i);
      while (expected < span.CharPos) {
        ASSERT_EQ(text[size_t(expected - 1)], u' ') << c.Name << " span " << i;
        ++expected;
      }
      ASSERT_EQ(span.CharPos, expected) << c.Name << " span " << i;
      ASSERT_LT(span.Width, 100.0f) << c.Name << " span " << i;
      expected += span.CharCount;
    }
    while (expected <= c.Length && text[size_t(expected - 1)] == u' ') ++expected;
    EXPECT_EQ(expected, c.Length + 1) << c.Name << ": the last line ends the text";
  }
}

TEST(TextLayout, AwkwardCharactersLayOut) {
  // A surrogate pair, control characters, a tab and a noncharacter followed by a long run, laid
  // out both as one line and as a wrapped block; the test only requires at least one span and that
  // character positions build.
  std::u16string text = u"a\U0001F600b";
  text += std::u16string(u"\x01\x02\t\x7f\xfffe");
  text += std::u16string(10000, u'x');
  for (bool multiline : {false, true}) {
    TFixedText t(multiline, multiline);
    t.SetText(text);
    EXPECT_GE(t.SpanCount(), 1);
    t.BuildCharPositions();
  }
}

struct TGrowCase {
  const char* Name;
  uint8_t Alignment;
  float Left, Right; // expected after "abc" grows to "abcdef" (6 mm → 12 mm)
};
void PrintTo(const TGrowCase& c, std::ostream* os) {
  *os << c.Name;
}

class AutoSizeGrowth : public testing::TestWithParam<TGrowCase> {};

// "abc" is placed at left 20 with its own 6 mm width, so right edge 26 and centre 23; after
// growing to 12 mm, left keeps 20 (20 to 32), right keeps 26 (14 to 26) and centred keeps 23 (17
// to 29).
TEST_P(AutoSizeGrowth, KeepsTheAlignedEdge) {
  const TGrowCase& c = GetParam();
  TFixedText t;
  t.SetText(u"abc");
  t.SetAlignment(c.Alignment);
  t.SetBounds(20, 5, t.DocWidth(), t.DocHeight());
  ASSERT_FLOAT_EQ(t.DocWidth(), 6);
  t.SetText(u"abcdef");
  EXPECT_FLOAT_EQ(t.DocLeft(), c.Left);
  EXPECT_FLOAT_EQ(t.DocLeft() + t.DocWidth(), c.Right);
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoSizeGrowth,
                         testing::Values(TGrowCase{"Left", 0, 20, 32},
                                         TGrowCase{"Right", 1, 14, 26},
                                         TGrowCase{"Centred", 2, 17, 29}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Empty text takes the 3 mm that MeasureText returns for a zero count, and keeps one line of the
// 12 mm font height.
TEST(TextLayout, EmptyAutoSizedTextTakesTheEmptyRequest) {
  TFixedText t;
  t.SetText(u"x");
  t.SetText(u"");
  EXPECT_FLOAT_EQ(t.DocWidth(), 3);
  EXPECT_FLOAT_EQ(t.DocHeight(), 12);
}

// On a single-line shape, doubling the height from 12 to 24 doubles the font height instead of
// adding space.
TEST(TextLayout, BottomHandleDragScalesTheFont) {
  TFixedText t;
  t.SetText(u"abc");
  ASSERT_FLOAT_EQ(t.DocHeight(), 12);
  t.SetBounds(t.DocLeft(), t.DocTop(), t.DocWidth(), 24);
  EXPECT_FLOAT_EQ(t.GetFontHeight(), 24);
  EXPECT_FLOAT_EQ(t.DocHeight(), 24);
}

// At 30 mm "Alpha Beta Gamma" (32 mm) wraps after "Alpha Beta" (20 mm); at 12 mm each 8 to 10 mm
// word gets its own line.
TEST(TextLayout, ResizingABlockRelaysItOut) {
  TFixedText t(true, true);
  t.SetAutoSize(false);
  t.SetBounds(0, 0, 30, 40);
  t.SetText(u"Alpha Beta Gamma");
  EXPECT_EQ(t.SpanCount(), 2);
  t.SetBounds(0, 0, 12, 40);
  EXPECT_EQ(SpanTexts(t), (std::vector<std::u16string>{u"Alpha", u"Beta", u"Gamma"}));
  EXPECT_FLOAT_EQ(t.GetFontHeight(), 12) << "blocks do not scale their font";
}

// Spans are 4 and 8 mm wide and 12 mm high in a 20 by 60 box; right alignment gives 20 - 4 = 16
// and 20 - 8 = 12, centring gives 8 and 6, and vertical centring and bottom alignment give (60 -
// 24) / 2 = 18 and 60 - 24 = 36.
TEST(TextLayout, AlignmentPlacesSpans) {
  TFixedText t(true, false);
  t.SetAutoSize(false);
  t.SetBounds(0, 0, 20, 60);
  t.SetText(u"ab\r\nabcd");
  const struct {
    uint8_t H, V;
    float X0, X1, Y0;
  } cases[] = {{0, 0, 0, 0, 0}, {1, 0, 16, 12, 0}, {2, 1, 8, 6, 18}, {0, 2, 0, 0, 36}};
  for (const auto& c : cases) {
    t.SetAlignment(c.H);
    t.SetVertAlign(c.V);
    EXPECT_FLOAT_EQ(t.Spans(0)->X, c.X0) << int(c.H);
    EXPECT_FLOAT_EQ(t.Spans(1)->X, c.X1) << int(c.H);
    EXPECT_FLOAT_EQ(t.Spans(0)->Y, c.Y0) << int(c.V);
    EXPECT_FLOAT_EQ(t.Spans(1)->Y, c.Y0 + 12) << int(c.V);
  }
}

TEST(TextPersistence, StoredSpansAreKeptAsRead) {
  TFixedText t(true, false);
  t.SetText(u"ab\r\ncd");
  xml::TXmlDocument x;
  xml::TXmlNode root = x.CreateRoot("Shape");
  t.SaveToXml(root);
  // The font now measures differently: the stored widths still hold.
  for (xml::TXmlNode span : root.Elements("Span")) {
    span.RemoveChild(span.FindChild("Width"));
    span.WriteFloat("Width", 33, 0);
  }
  TFixedText back(true, false);
  back.LoadFromXml(root);
  ASSERT_EQ(back.SpanCount(), 2);
  EXPECT_FLOAT_EQ(back.Spans(0)->Width, 33);
  EXPECT_FLOAT_EQ(back.Spans(1)->Width, 33);
  EXPECT_EQ(back.Text(), u"ab\r\ncd");
}

// Sets each property away from its default before saving, so a property that is not read back
// shows up as a mismatch.
TEST(TextPersistence, RoundTripsEveryValue) {
  TFixedText t;
  t.SetText(u"Grüße \U0001F600");
  t.SetFontName("Liberation Serif");
  t.SetFontStyle(1 | 4 | 8);
  t.SetFontColor(0x123456);
  t.SetFontHeight(7.5f);
  t.SetAlignment(2);
  t.SetVertAlign(1);
  t.SetCharacterSpacing(0.25f);
  t.SetWordSpacing(1.5f);
  t.SetUseKerning(true);
  xml::TXmlDocument x;
  t.SaveToXml(x.CreateRoot("Shape"));
  TFixedText back;
  back.LoadFromXml(x.Root());
  EXPECT_EQ(back.Text(), t.Text());
  EXPECT_EQ(back.GetFontName(), "Liberation Serif");
  EXPECT_EQ(back.GetFontStyle(), 1 | 4 | 8);
  EXPECT_EQ(back.GetFontColor(), 0x123456u);
  EXPECT_FLOAT_EQ(back.GetFontHeight(), 7.5f);
  EXPECT_EQ(back.Alignment(), 2);
  EXPECT_EQ(back.VertAlign(), 1);
  EXPECT_FLOAT_EQ(back.CharacterSpacing(), 0.25f);
  EXPECT_FLOAT_EQ(back.WordSpacing(), 1.5f);
  EXPECT_TRUE(back.UseKerning());
  EXPECT_TRUE(back.AutoSize());
}

TEST(TextPersistence, MissingFontElementGivesArialBlackPlain) {
  xml::TXmlDocument x;
  xml::TXmlNode root = x.CreateRoot("Shape");
  // Only ClassName and Text are stored; the font name and style set before the load must be
  // replaced, not kept.
  root.WriteString("ClassName", "TFixedText");
  root.WriteString("Text", "ab");
  TFixedText back;
  back.SetFontName("Other");
  back.SetFontStyle(3);
  back.LoadFromXml(root);
  EXPECT_EQ(back.GetFontName(), "Arial");
  EXPECT_EQ(back.GetFontStyle(), 0);
  EXPECT_FLOAT_EQ(back.GetFontHeight(), 0) << "absent values read their file defaults";
  EXPECT_FALSE(back.AutoSize());
}

class TextUndo : public testing::Test {
protected:
  // The shape is added to a page of the document, which then owns it through the moved unique_ptr;
  // text stays a plain pointer to it, and clearing undo after SetText lets each test start with
  // "abc" and no undo items.
  void SetUp() override {
    doc.AddPage();
    auto t = std::make_unique<TFixedText>();
    text = t.get();
    doc.AddShape(std::move(t));
    text->SetText(u"abc");
    doc.ClearUndo();
  }
  TdtpDocument doc;
  TFixedText* text = nullptr;
};

// Each step clears undo, changes one property, expects exactly one item named after that property,
// undoes it and checks the value before the change.
TEST_F(TextUndo, EveryPropertyRecordsItsOldValueAndUndoes) {
  struct TStep {
    const char* Name;
    std::function<void()> Change;
    std::function<bool()> Restored;
  };
  const std::vector<TStep> steps = {
      {"Text", [&] { text->SetText(u"xyz"); }, [&] { return text->Text() == u"abc"; }},
      {"FontName", [&] { text->SetFontName("DejaVu Sans"); },
       [&] { return text->GetFontName() == "Arial"; }},
      {"FontHeight", [&] { text->SetFontHeight(20); }, [&] { return text->GetFontHeight() == 12; }},
      {"FontStyle", [&] { text->SetFontStyle(1 | 2); }, [&] { return text->GetFontStyle() == 0; }},
      {"FontColor", [&] { text->SetFontColor(0xFF); }, [&] { return text->GetFontColor() == 0; }},
      {"Alignment", [&] { text->SetAlignment(1); }, [&] { return text->Alignment() == 0; }},
      {"VertAlign", [&] { text->SetVertAlign(2); }, [&] { return text->VertAlign() == 0; }},
      {"AutoSize", [&] { text->SetAutoSize(false); }, [&] { return text->AutoSize(); }},
      {"WordWrap", [&] { text->SetWordWrap(true); }, [&] { return !text->WordWrap(); }},
      {"CharacterSpacing", [&] { text->SetCharacterSpacing(0.5f); },
       [&] { return text->CharacterSpacing() == 0; }},
      {"WordSpacing", [&] { text->SetWordSpacing(2); }, [&] { return text->WordSpacing() == 0; }},
      {"UseKerning", [&] { text->SetUseKerning(true); }, [&] { return !text->UseKerning(); }},
  };
  for (const TStep& s : steps) {
    doc.ClearUndo();
    s.Change();
    ASSERT_EQ(doc.UndoCount(), 1) << s.Name;
    EXPECT_EQ(doc.UndoItems(0)->Name, s.Name);
    ASSERT_TRUE(doc.Undo()) << s.Name;
    EXPECT_TRUE(s.Restored()) << s.Name;
  }
}

// Both changes are recorded, but TFixedText::MeasureText ignores kerning and word spacing, so the
// width and span position stay the same.
TEST_F(TextUndo, KerningAndWordSpacingDoNotMoveTheLetters) {
  const float w = text->DocWidth(), x = text->Spans(0)->X;
  text->SetUseKerning(true);
  text->SetWordSpacing(3);
  EXPECT_EQ(doc.UndoCount(), 2);
  EXPECT_FLOAT_EQ(text->DocWidth(), w);
  EXPECT_FLOAT_EQ(text->Spans(0)->X, x);
}

// Growing "abc" to "abcdef" auto-sizes the bounds, yet only the Text item is recorded.
TEST_F(TextUndo, AutoSizingRecordsNoBoundsOfItsOwn) {
  text->SetText(u"abcdef");
  ASSERT_EQ(doc.UndoCount(), 1);
  EXPECT_EQ(doc.UndoItems(0)->Name, "Text");
}

// Names are matched regardless of case; the return value reports a known name, so an unparseable
// FontHeight still returns true while leaving the height at 12.
TEST_F(TextUndo, SetPropertyByNameKnowsTheTextNames) {
  EXPECT_TRUE(text->SetPropertyByName("fontstyle", "BS"));
  EXPECT_EQ(text->GetFontStyle(), 1 | 8);
  EXPECT_TRUE(text->SetPropertyByName("AUTOSIZE", "yes"));
  EXPECT_TRUE(text->AutoSize());
  EXPECT_TRUE(text->SetPropertyByName("WordWrap", "False"));
  EXPECT_FALSE(text->WordWrap());
  EXPECT_TRUE(text->SetPropertyByName("Text", "Grüße"));
  EXPECT_EQ(text->Text(), u"Grüße");
  EXPECT_TRUE(text->SetPropertyByName("FontHeight", "not a number"));
  EXPECT_FLOAT_EQ(text->GetFontHeight(), 12);
  EXPECT_FALSE(text->SetPropertyByName("NoSuchName", "1"));
}

// Pasted text is offset one font height (12 mm) down and not across.
TEST_F(TextUndo, PasteOffsetIsOneLineDown) {
  const TFloatPoint p = text->GetPasteOffset();
  EXPECT_FLOAT_EQ(p.X, 0);
  EXPECT_FLOAT_EQ(p.Y, 12);
}

} // namespace
} // namespace dtp
