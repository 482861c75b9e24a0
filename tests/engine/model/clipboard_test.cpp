/*
 * Exercises the document's clipboard commands on a fixture with two pages, the first holding one
 * selected shape that has a child. SelectionToXml writes the selection as indented XML with Base64
 * lines, and copy, cut, paste and delete all act on that selection. The fake host's Clipboard
 * string is the system clipboard text that the document writes and CanPaste reads, unless
 * SetUseClipboard(false) switches to an internal store. PasteFromXml refuses foreign or damaged
 * text, and every command throws while the document is busy.
 */
#include <gtest/gtest.h>

#include "engine/model/document.h"
#include "engine/model/page.h"
#include "platform/core/errors.h"
#include "platform/host/fake_host.h"

namespace dtp {
namespace {

class Clipboard : public ::testing::Test {
protected:
  // SetHost comes first so that copying and CanPaste reach the fake host's clipboard; the second
  // page lets the paste test switch pages.
  void SetUp() override {
    doc.SetHost(&host);
    doc.SetPageCount(2);
    auto s = std::make_unique<TdtpShape>();
    // Left 20, top 30: a first paste on this page lands at 30, 40, ten further right and ten
    // further down.
    s->SetBounds(20, 30, 40, 10);
    s->SetName("Gruß");
    // The child lets the paste tests check that nested shapes travel with their parent.
    s->AddShape(std::make_unique<TdtpShape>());
    doc.AddShape(std::move(s));
    doc.Shapes(0)->SetSelected(true);
  }
  TFakeHost host;
  TdtpDocument doc;
};

TEST_F(Clipboard, SelectionTextIsIndentedXmlWithBase64Lines) {
  const std::string text = doc.SelectionToXml();
  ASSERT_EQ(text.rfind("<?xml", 0), 0u);
  EXPECT_NE(text.find("<Selection>\r\n  <shape>"), std::string::npos);
  EXPECT_NE(text.find("<ClassName>TdtpShape</ClassName>"), std::string::npos);
  // Every Base64 line holds at most 76 characters.
  size_t start = text.find("<shape>") + 7;
  const size_t end = text.find("<ClassName>");
  std::string line;
  for (size_t i = start; i < end; ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      EXPECT_LE(line.size(), 76u);
      line.clear();
    } else if (text[i] != ' ') {
      line += text[i];
    }
  }
  doc.ClearSelection();
  EXPECT_EQ(doc.SelectionToXml(), "");
}

TEST_F(Clipboard, CopyThenPasteOffsetsOnTheSamePageOnly) {
  doc.CopySelection();
  EXPECT_TRUE(doc.CanPaste());
  doc.Paste();
  ASSERT_EQ(doc.ShapeCount(), 2);
  EXPECT_FLOAT_EQ(doc.Shapes(1)->DocLeft(), 30);
  EXPECT_FLOAT_EQ(doc.Shapes(1)->DocTop(), 40);
  EXPECT_EQ(doc.Shapes(1)->Name(), "Gruß");
  EXPECT_EQ(doc.Shapes(1)->ShapeCount(), 1);
  EXPECT_TRUE(doc.Shapes(1)->Selected());
  EXPECT_FALSE(doc.Shapes(0)->Selected());
  EXPECT_NE(doc.Shapes(1)->ID(), doc.Shapes(0)->ID());
  doc.Paste();
  ASSERT_EQ(doc.ShapeCount(), 3);
  EXPECT_FLOAT_EQ(doc.Shapes(2)->DocLeft(), 40);

  // On the empty second page no offset is added: the copy lands at left 40, the left the last
  // paste on page 0 reached.
  doc.SetCurrentPageIndex(1);
  doc.Paste();
  ASSERT_EQ(doc.ShapeCount(), 1);
  EXPECT_FLOAT_EQ(doc.Shapes(0)->DocLeft(), 40) << "another page: where it was copied";
}

TEST_F(Clipboard, CutRemovesAndUndoBringsBack) {
  doc.CutSelection();
  EXPECT_EQ(doc.ShapeCount(), 0);
  ASSERT_TRUE(doc.Undo());
  ASSERT_EQ(doc.ShapeCount(), 1);
  EXPECT_EQ(doc.Shapes(0)->Name(), "Gruß");
  // Pasting after the cut adds no offset, so the copy keeps the original left of 20.
  doc.Paste();
  EXPECT_EQ(doc.ShapeCount(), 2);
  EXPECT_FLOAT_EQ(doc.Shapes(1)->DocLeft(), 20) << "the source page was forgotten by the cut";
}

TEST_F(Clipboard, DeleteSelectionSparesProtectedShapes) {
  auto keep = std::make_unique<TdtpShape>();
  keep->SetAllowDelete(false);
  doc.AddShape(std::move(keep));
  // Both shapes end up selected; DeleteSelection removes only the deletable one, leaving the
  // protected shape alone at index 0.
  doc.Shapes(1)->SetSelected(true);
  doc.DeleteSelection();
  ASSERT_EQ(doc.ShapeCount(), 1);
  EXPECT_FALSE(doc.Shapes(0)->AllowDelete());
}

TEST_F(Clipboard, InternalClipboardWithoutTheSystemOne) {
  doc.SetUseClipboard(false);
  EXPECT_FALSE(doc.CanPaste());
  doc.CopySelection();
  EXPECT_TRUE(doc.CanPaste());
  EXPECT_TRUE(host.Clipboard.empty());
  doc.Paste();
  EXPECT_EQ(doc.ShapeCount(), 2);
}

TEST_F(Clipboard, ForeignOrDamagedTextPastesNothing) {
  struct Case {
    const char* what;
    std::string text;
    int pasted;
  };
  const std::string good = doc.SelectionToXml();
  std::string damaged = good;
  // Overwrites the first eight Base64 characters after "<shape>" with characters outside the
  // Base64 alphabet.
  damaged.replace(damaged.find("<shape>") + 7, 8, "!!!!!!!!");
  const Case cases[] = {
      {"plain text", "Hallo", 0},
      {"blank before the declaration", " " + good, 1},
      {"other root", "<?xml version=\"1.0\"?><Other><shape/></Other>", 0},
      {"empty selection", "<?xml version=\"1.0\"?><Selection/>", 0},
      {"damaged Base64", damaged, 0},
      {"lying binary form",
       "<Selection><shape>AAAAAP///38=<ClassName>TdtpShape</ClassName>"
       "</shape></Selection>",
       0},
      {"good", good, 1},
  };
  // PasteFromXml returns how many shapes it added; comparing with the count taken before each case
  // proves a refused text adds nothing, while accepted cases keep adding to the page.
  for (const Case& c : cases) {
    const int before = doc.ShapeCount();
    EXPECT_EQ(doc.PasteFromXml(c.text), c.pasted) << c.what;
    EXPECT_EQ(doc.ShapeCount(), before + c.pasted) << c.what;
  }
  // PasteFromXml accepts a leading blank, yet CanPaste refuses the same text when it sits on the
  // host clipboard.
  host.Clipboard = " " + good;
  EXPECT_FALSE(doc.CanPaste());
  host.Clipboard = good;
  EXPECT_TRUE(doc.CanPaste());
}

TEST_F(Clipboard, CommandsRefuseWhileBusy) {
  // The guard keeps the document busy for the whole loop; each command is called through a member
  // pointer and must throw EDtpError instead of returning.
  TBusyGuard busy(doc, crHourGlass);
  for (void (TdtpDocument::*cmd)() : {&TdtpDocument::CopySelection, &TdtpDocument::CutSelection,
                                      &TdtpDocument::Paste, &TdtpDocument::DeleteSelection}) {
    try {
      (doc.*cmd)();
      ADD_FAILURE() << "no exception";
    } catch (const EDtpError& e) {
      EXPECT_STREQ(e.what(), "Threading error (working already)");
    }
  }
}

} // namespace
} // namespace dtp
