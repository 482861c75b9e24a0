// Text drawn with the platform's text output: measuring at 300 dots per inch, fitting the
// font at any resolution, coverage of the font colour; the text block and its lines; the
// polygon text block; the placeholder.
#include <gtest/gtest.h>

#include "engine/font/font_engine.h"
#include "engine/kinds/text/text_shape.h"
#include "engine/model/document.h"
#include "engine/model/line_edit.h"
#include "engine/model/page.h"
#include "engine/model/placeholder.h"
#include "engine/model/render.h"
#include "platform/fonts/font_face.h"
#include "tests/support/golden.h"
#include "tests/support/render_page.h"

namespace dtp {
namespace {

using test::MatchesGolden;
using test::RenderPageOnDesk;

constexpr double kDpm300 = 11.8110236220472;

// Ink bounds of a render in millimetres: pixels darker than the page's white.
TFloatRect InkBounds(const TBitmap32& b, float dpm) {
  int x0 = b.Width(), y0 = b.Height(), x1 = -1, y1 = -1;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if ((b.Pixel(x, y) & 0xFF) < 160) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  return {x0 / dpm, y0 / dpm, (x1 + 1) / dpm, (y1 + 1) / dpm};
}

class TextShapes : public testing::Test {
protected:
  void SetUp() override {
    doc.SetPageWidth(80);
    doc.SetPageHeight(40);
    doc.SetShowMargins(false);
    doc.AddPage();
  }
  template <class T> T* Add(std::u16string text, float x = 5, float y = 5) {
    auto s = std::make_unique<T>();
    T* p = s.get();
    doc.AddShape(std::move(s));
    p->SetPosition(x, y);
    p->SetText(text);
    return p;
  }
  TdtpDocument doc;
};

TEST_F(TextShapes, MeasuresAtPrintResolution) {
  auto* t = Add<TdtpTextShape>(u"Hallo Welt");
  TTextFont font;
  font.Name = "Arial";
  font.Height = -static_cast<int>(std::nearbyint(12 * kDpm300));
  const TPoint e = TextExtent(font, u"Hallo Welt");
  EXPECT_NEAR(t->DocWidth(), e.X / kDpm300, 1e-3);
  EXPECT_NEAR(t->DocHeight(), e.Y / kDpm300, 1e-3);
  EXPECT_TRUE(t->AlwaysCached());
}

TEST_F(TextShapes, EmptyTextTakesTheSizeOfW) {
  auto* empty = Add<TdtpTextShape>(u"x");
  empty->SetText(u"");
  auto* w = Add<TdtpTextShape>(u"W");
  EXPECT_FLOAT_EQ(empty->DocWidth(), w->DocWidth());
  EXPECT_FLOAT_EQ(empty->DocHeight(), w->DocHeight());
  EXPECT_GT(w->DocWidth(), 5);
}

TEST_F(TextShapes, FitFontKeepsTheLayoutAtEveryResolution) {
  auto* t = Add<TdtpTextShape>(u"Herzlichen Glückwunsch");
  t->SetFontHeight(6);
  t->SetFontColor(0x000000);
  const TFloatRect at150 = InkBounds(RenderPageOnDesk(doc, dtPrinter, 150 / 25.4f), 150 / 25.4f);
  const TFloatRect at600 = InkBounds(RenderPageOnDesk(doc, dtPrinter, 600 / 25.4f), 600 / 25.4f);
  EXPECT_NEAR(at150.Left, at600.Left, 0.4);
  EXPECT_NEAR(at150.Top, at600.Top, 0.4);
  // The letters take the largest whole-pixel size that fits: at 150 dpi one pixel of em
  // height is 3 % of these letters, so they may come out up to that much narrower.
  const float right = t->DocLeft() + t->DocWidth();
  for (const TFloatRect& ink : {at150, at600}) {
    EXPECT_GE(ink.Left, t->DocLeft() - 0.1);
    EXPECT_LE(ink.Right, right + 0.1);
    EXPECT_GE(ink.Right, right - 0.04 * t->DocWidth());
  }
}

TEST_F(TextShapes, PaintGivesCoverageOfTheFontColour) {
  auto* t = Add<TdtpTextShape>(u"Ag");
  t->SetFontColor(0x0000FF); // red
  TBitmap32 b(200, 100);
  TDeviceContext c = test::GoldenContext(dtPrinter, 8);
  t->SetDeviceTransform({8, 0, 0, 8, 0, 0});
  t->Paint(b, c);
  int opaque = 0, partial = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const TColor32 p = b.Pixel(x, y);
      ASSERT_EQ(p & 0xFFFFFF, 0xFF0000u) << x << "," << y;
      opaque += (p >> 24) == 255;
      partial += (p >> 24) > 0 && (p >> 24) < 255;
    }
  EXPECT_GT(opaque, 50);
  EXPECT_GT(partial, 10) << "antialiased edges";
}

TEST_F(TextShapes, GoldenStylesAndResolutions) {
  auto* plain = Add<TdtpTextShape>(u"Liebe Grüße", 4, 3);
  plain->SetFontHeight(7);
  plain->SetFontColor(0x602010);
  auto* styled = Add<TdtpTextShape>(u"unterstrichen & durch", 4, 14);
  styled->SetFontName("Liberation Serif");
  styled->SetFontHeight(6);
  styled->SetFontStyle(1 | 2 | 4 | 8);
  styled->SetFontColor(0x2020C0);
  auto* block = Add<TdtpMemoShape>(u"Zeile eins\r\nZeile zwei", 44, 24);
  block->SetFontHeight(5);
  block->SetAlignment(2);
  for (float dpi : {150.0f, 600.0f}) {
    const std::string name = "text_shape_" + std::to_string(int(dpi));
    EXPECT_TRUE(MatchesGolden(name, RenderPageOnDesk(doc, dtPrinter, dpi / 25.4f, 1), 8)) << name;
  }
}

TEST_F(TextShapes, TextWithAwkwardCharactersDraws) {
  std::u16string text = u"a\U0001F600b\x01\x02\t";
  text += std::u16string(10000, u'x');
  auto* t = Add<TdtpTextShape>(text);
  t->SetFontHeight(1);
  auto* m = Add<TdtpMemoShape>(text);
  m->SetFontHeight(1);
  m->SetAutoSize(false);
  m->SetBounds(5, 5, 60, 30);
  m->SetWordWrap(true);
  EXPECT_GT(t->DocWidth(), 1000);
  EXPECT_GT(m->SpanCount(), 20);
  EXPECT_GE(m->SpanCount(), 1);
  RenderPageOnDesk(doc, dtScreen, 1);
}

// --- the text block ----------------------------------------------------------------------

TEST_F(TextShapes, BlockLinesMirrorTheText) {
  auto* m = Add<TdtpMemoShape>(u"a\r\nb");
  EXPECT_EQ(m->SpanCount(), 2);
  ASSERT_EQ(m->Lines().Count(), 2);
  EXPECT_EQ(m->Lines().Strings(1), u"b");
  m->SetText(u"a\nb");
  EXPECT_EQ(m->Lines().Count(), 2);
  EXPECT_EQ(m->Text(), u"a\nb");
  m->SetText(u"a\r\nb\r\n");
  EXPECT_EQ(m->SpanCount(), 2);
  EXPECT_EQ(m->Lines().Count(), 2);
}

TEST_F(TextShapes, AddingALineSetsTheTextWithOneUndoEntry) {
  auto* m = Add<TdtpMemoShape>(u"a\r\nb");
  doc.ClearUndo();
  m->Lines().Add(u"c");
  EXPECT_EQ(m->Text(), u"a\r\nb\r\nc");
  ASSERT_EQ(doc.UndoCount(), 1);
  EXPECT_EQ(doc.UndoItems(0)->Name, "Text");
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(m->Text(), u"a\r\nb");
  EXPECT_EQ(m->Lines().Count(), 2);
}

TEST_F(TextShapes, BlockHeightIsLinesTimesFontHeight) {
  auto* m = Add<TdtpMemoShape>(u"eins\r\nzwei\r\ndrei");
  m->SetFontHeight(5);
  EXPECT_FLOAT_EQ(m->DocHeight(), 15);
}

TEST_F(TextShapes, EnterInABlockStartsALine) {
  auto* m = Add<TdtpMemoShape>(u"abcd");
  const float h = m->DocHeight();
  doc.EditShape(m);
  uint16_t key = vkHome;
  m->KeyDown(key, 0);
  for (int i = 0; i < 2; ++i) {
    key = vkRight;
    m->KeyDown(key, 0);
  }
  key = vkReturn;
  m->KeyDown(key, 0);
  EXPECT_EQ(m->Text(), u"ab\r\ncd");
  EXPECT_EQ(doc.EditShape(), m) << "Enter stays in the block";
  EXPECT_FLOAT_EQ(m->DocHeight(), 2 * h);
  key = vkEnd;
  m->KeyDown(key, 0);
  key = vkReturn;
  m->KeyDown(key, 0);
  EXPECT_EQ(m->SpanCount(), 2) << "a final break opens no line yet";
  char16_t c = u'e';
  m->KeyPress(c);
  EXPECT_EQ(m->SpanCount(), 3);
  key = vkEscape;
  m->KeyDown(key, 0);
  EXPECT_EQ(m->Text(), u"abcd");
  doc.EditShape(m);
  c = u'z';
  m->KeyPress(c);
  key = vkTab;
  m->KeyDown(key, 0);
  EXPECT_EQ(m->Text(), u"z");
  EXPECT_EQ(doc.EditShape(), nullptr);
}

// Enter in a block breaks the line and the edit goes on, the caret at the start of the new
// line; Ctrl+Enter ends the edit and keeps the text, as a click outside does.
TEST_F(TextShapes, EnterBreaksABlocksLineCtrlEnterEndsTheEdit) {
  auto* m = Add<TdtpMemoShape>(u"abcd");
  doc.EditShape(m);
  uint16_t key = vkEnd;
  m->KeyDown(key, 0);
  key = vkReturn;
  m->KeyDown(key, 0);
  EXPECT_EQ(m->Text(), u"abcd\r\n");
  EXPECT_EQ(doc.EditShape(), m);
  ASSERT_EQ(m->CaretIndex(), 6);
  EXPECT_FLOAT_EQ(m->CharPositions()[6].X, 0);
  EXPECT_FLOAT_EQ(m->CharPositions()[6].Y, m->LineHeight());
  key = vkReturn;
  m->KeyDown(key, ssCtrl);
  EXPECT_EQ(doc.EditShape(), nullptr);
  EXPECT_EQ(doc.DragState(), dsIdle);
  EXPECT_EQ(m->Text(), u"abcd\r\n");
}

TEST_F(TextShapes, PolygonBlockSpacesLinesByAscentPlusDescent) {
  auto* m = Add<TdtpPolygonMemo>(u"eins\r\nzwei\r\ndrei");
  m->SetFontHeight(5);
  ASSERT_NE(m->OutlineFont(), nullptr);
  const TdtpFont& f = *m->OutlineFont();
  EXPECT_NEAR(m->DocHeight(), 3 * (f.Ascent + f.Descent) * 5 / 1000.0, 1e-4);
  EXPECT_FALSE(m->AlwaysCached());
}

TEST_F(TextShapes, PolygonBlockReadFromAFileSpacesLinesByItsOwnFont) {
  auto* m = Add<TdtpPolygonMemo>(u"eins\r\nzwei");
  m->SetFontName("DejaVu Sans");
  m->SetFontHeight(5);
  const float second = m->Spans(1)->Y;
  xml::TXmlDocument x;
  m->SaveToXml(x.CreateRoot("Shape"));
  // As when a page is read: the shape joins the document with its default font first.
  auto* back = Add<TdtpPolygonMemo>(u"");
  back->LoadFromXml(x.Root());
  ASSERT_EQ(back->SpanCount(), 2);
  EXPECT_FLOAT_EQ(back->Spans(1)->Y, second);
}

TEST_F(TextShapes, PolygonBlockWithoutDocumentMeasuresNothing) {
  TdtpPolygonMemo m;
  m.SetText(u"abc");
  EXPECT_FLOAT_EQ(m.LineHeight(), 0);
  float w = 1, h = 1;
  m.MeasureText(1, 3, w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

TEST_F(TextShapes, RightAlignedPolygonBlockEndsItsInkAtTheRightEdge) {
  auto* m = Add<TdtpPolygonMemo>(u"kurz\r\netwas länger\r\nmittel", 10, 5);
  m->SetFontHeight(6);
  m->SetAlignment(1);
  m->SetFontColor(0);
  const float dpm = 20;
  TBitmap32 page = RenderPageOnDesk(doc, dtPrinter, dpm);
  const float right = m->DocLeft() + m->DocWidth();
  for (int i = 0; i < m->SpanCount(); ++i) {
    const TdtpTextSpan& s = *m->Spans(i);
    // The rightmost ink of the line's band.
    int x1 = -1;
    const int y0 = int((m->DocTop() + s.Y) * dpm), y1 = int((m->DocTop() + s.Y + s.Height) * dpm);
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < page.Width(); ++x)
        if ((page.Pixel(x, y) & 0xFF) < 128) x1 = std::max(x1, x);
    EXPECT_NEAR((x1 + 1) / dpm, right, 0.15) << i;
  }
}

TEST_F(TextShapes, GoldenTurnedPolygonBlock) {
  auto* m = Add<TdtpPolygonMemo>(u"Alles Gute\r\nzum Geburtstag", 10, 26);
  m->SetFontName("DejaVu Serif");
  m->SetFontHeight(6);
  m->SetAlignment(2);
  m->SetFontColor(0x208020);
  m->SetBoundsAndAngle(m->DocLeft(), m->DocTop(), m->DocWidth(), m->DocHeight(), 30);
  EXPECT_TRUE(m->NeedsCache());
  EXPECT_TRUE(MatchesGolden("polygon_memo_turned", RenderPageOnDesk(doc, dtPrinter, 6, 1), 8));
}

// A letter pasted into a block as one paragraph: laid out into its lines (or kept as one
// line without word wrap), then the page that shows the block's start rendered at 300 DPI.
TEST_F(TextShapes, LongPastedBlocksLayOutAndDrawTheirFirstLines) {
  struct Case {
    bool Outline; // the polygon block, else the block of platform text
    bool Wrap;
    int64_t Characters;
  };
  // Word wrap at a million characters is checked on every kind of measure by the layout
  // tests; here each block once at the sizes of the cards found.
  const Case cases[] = {{false, true, 100'000},
                        {false, true, 1'000'000},
                        {true, true, 100'000},
                        {true, false, 1'000'000}};
  const std::u16string unit = u"Herzliche Grüße und alles Gute zum Geburtstag! ";
  for (const Case& c : cases) {
    std::u16string text;
    while (static_cast<int64_t>(text.size()) < c.Characters) text += unit;
    text.resize(static_cast<size_t>(c.Characters));
    TdtpMemoShape* m = c.Outline ? Add<TdtpPolygonMemo>(u"") : Add<TdtpMemoShape>(u"");
    m->SetFontName("Liberation Sans");
    m->SetFontHeight(4);
    m->SetFontColor(0);
    m->SetAutoSize(!c.Wrap);
    m->SetBounds(5, 5, 70, 30);
    m->SetWordWrap(c.Wrap);
    m->SetText(text);
    const std::string row = std::string(c.Outline ? "polygon block " : "block ") +
                            (c.Wrap ? "wrapped, " : "one line, ") + std::to_string(c.Characters);
    if (c.Wrap) {
      // About 35 characters to a line of 70 mm at 4 mm: every line is used.
      EXPECT_GT(m->SpanCount(), c.Characters / 60) << row;
      EXPECT_LT(m->SpanCount(), c.Characters / 20) << row;
    } else {
      EXPECT_EQ(m->SpanCount(), 1) << row;
    }
    const TdtpTextSpan& last = *m->Spans(m->SpanCount() - 1);
    EXPECT_EQ(last.CharPos + last.CharCount - 1, c.Characters) << row << ": the text's end";
    const float dpm = 300 / 25.4f;
    const TBitmap32 page = RenderPageOnDesk(doc, dtPrinter, dpm);
    // Ink in the band of the first line, left of the box's middle.
    int64_t ink = 0;
    const int y0 = int(5 * dpm), y1 = int((5 + m->Spans(0)->Height) * dpm);
    for (int y = y0; y < y1; ++y)
      for (int x = int(5 * dpm); x < int(40 * dpm); ++x) ink += (page.Pixel(x, y) & 0xFF) < 128;
    EXPECT_GT(ink, 200) << row;
    doc.ExtractShape(m);
  }
}

// --- the placeholder ---------------------------------------------------------------------

TEST_F(TextShapes, PlaceholderIsARectangleAndWords) {
  TdtpPlaceHolder p;
  EXPECT_FLOAT_EQ(p.DocWidth(), 40);
  EXPECT_FLOAT_EQ(p.DocHeight(), 30);
  ASSERT_EQ(p.ShapeCount(), 2);
  auto* words = dynamic_cast<TdtpMemoShape*>(p.Shapes(1));
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(words->Text(), u"Place image here");
  EXPECT_FALSE(words->AllowEdit());
  EXPECT_FLOAT_EQ(words->DocLeft(), 2);
  EXPECT_FLOAT_EQ(words->DocWidth(), 36);
  EXPECT_TRUE(p.Grouped());
  EXPECT_FALSE(p.Shapes(0)->CanSelect());
}

TEST_F(TextShapes, PlaceholderShowsWhileTheTextIsEmpty) {
  auto* t = Add<TdtpTextShape>(u"abc");
  t->AddPlaceHolder();
  ASSERT_NE(dynamic_cast<TdtpPlaceHolder*>(t->Shapes(0)), nullptr);
  t->SetText(u"");
  EXPECT_TRUE(t->Shapes(0)->Visible());
  t->SetText(u"wieder da");
  EXPECT_FALSE(t->Shapes(0)->Visible());
}

} // namespace
} // namespace dtp
