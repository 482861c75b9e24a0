// The page list changed as a whole: pages kept by ID in a new order, new empty pages, pages
// dropped, names and sizes set; one undo step that gives back every page with its ID (so the
// records of later changes still find their pages), and redo that does it again.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/model/document.h"
#include "engine/model/page.h"

namespace dtp {
namespace {

using TLayout = std::vector<TdtpDocument::TPageLayoutEntry>;

// "name w×h [shapes]" of every page, and the tag.
std::string Describe(const TdtpDocument& doc) {
  std::ostringstream s;
  for (int i = 0; i < doc.PageCount(); ++i) {
    const TdtpPage& p = *doc.Pages(i);
    s << p.Name() << " " << p.DocWidth() << "x" << p.DocHeight() << " [" << p.ShapeCount() << "]; ";
  }
  return s.str() + "tag " + doc.LayoutTag();
}

std::vector<int32_t> PageIds(const TdtpDocument& doc) {
  std::vector<int32_t> ids;
  for (int i = 0; i < doc.PageCount(); ++i) ids.push_back(doc.Pages(i)->ID());
  return ids;
}

// Three pages A, B, C; A has one shape, B two, C none.
void Build(TdtpDocument& doc) {
  doc.SetPageCount(3);
  const char* names[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    doc.Pages(i)->SetName(names[i]);
    doc.Pages(i)->SetDocWidth(100.0f + 10 * i);
    doc.Pages(i)->SetDocHeight(50);
  }
  doc.SetCurrentPageIndex(0);
  doc.AddShape(std::make_unique<TdtpShape>());
  doc.SetCurrentPageIndex(1);
  doc.AddShape(std::make_unique<TdtpShape>());
  doc.AddShape(std::make_unique<TdtpShape>());
  doc.SetCurrentPageIndex(0);
  doc.SetLayoutTag("old");
  doc.ClearUndo();
  doc.SetModified(false);
}

struct TLayoutCase {
  const char* Name;
  // Entries by the old page's letter ('A' … 'C') or '+' for a new page.
  const char* Pages;
  const char* After;
};

const TLayoutCase kCases[] = {
    {"same pages, new names and sizes", "ABC", "X 10x20 [1]; Y 10x20 [2]; Z 10x20 [0]; tag new"},
    {"reordered", "CAB", "X 10x20 [0]; Y 10x20 [1]; Z 10x20 [2]; tag new"},
    {"a page added", "A+BC", "X 10x20 [1]; Y 10x20 [0]; Z 10x20 [2]; W 10x20 [0]; tag new"},
    {"an empty page dropped", "BA", "X 10x20 [2]; Y 10x20 [1]; tag new"},
};

class PageLayout : public ::testing::TestWithParam<TLayoutCase> {};

TEST_P(PageLayout, IsOneStepUndoneAndRedone) {
  const TLayoutCase& c = GetParam();
  TdtpDocument doc;
  Build(doc);
  const std::string before = Describe(doc);
  const std::vector<int32_t> ids = PageIds(doc);
  TLayout layout;
  const char* names[] = {"X", "Y", "Z", "W"};
  for (size_t i = 0; c.Pages[i]; ++i) {
    const int32_t id = c.Pages[i] == '+' ? 0 : ids[size_t(c.Pages[i] - 'A')];
    layout.push_back({id, names[i], 10, 20});
  }
  doc.ChangePageLayout(layout, "new");
  EXPECT_EQ(Describe(doc), c.After);
  EXPECT_TRUE(doc.HasUnsavedChanges());
  const std::vector<int32_t> changedIds = PageIds(doc);
  for (size_t i = 0; c.Pages[i]; ++i) {
    if (c.Pages[i] != '+') {
      EXPECT_EQ(changedIds[i], ids[size_t(c.Pages[i] - 'A')]);
    }
  }

  ASSERT_EQ(doc.UndoCount(), 1);
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(Describe(doc), before);
  EXPECT_EQ(PageIds(doc), ids);
  EXPECT_FALSE(doc.HasUnsavedChanges());
  EXPECT_EQ(doc.CurrentPageIndex(), 0);

  ASSERT_TRUE(doc.Redo());
  EXPECT_EQ(Describe(doc), c.After);
  EXPECT_EQ(PageIds(doc), changedIds); // new pages come back as themselves
  EXPECT_TRUE(doc.HasUnsavedChanges());
}

INSTANTIATE_TEST_SUITE_P(Cases, PageLayout, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string n = info.param.Name;
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

// A shape put on a page the change added is taken away again by undo, and comes back on the
// same page by redo, after the page itself came back.
TEST(PageLayoutRecords, ChangesOnANewPageSurviveUndoAndRedo) {
  TdtpDocument doc;
  Build(doc);
  TLayout layout = doc.PageLayout();
  layout.push_back({0, "neu", 40, 40});
  doc.ChangePageLayout(layout, "new");
  doc.SetCurrentPageIndex(3);
  doc.AddShape(std::make_unique<TdtpShape>());
  ASSERT_TRUE(doc.Undo()); // the shape
  ASSERT_TRUE(doc.Undo()); // the page
  EXPECT_EQ(doc.PageCount(), 3);
  ASSERT_TRUE(doc.Redo());
  ASSERT_TRUE(doc.Redo());
  ASSERT_EQ(doc.PageCount(), 4);
  EXPECT_EQ(doc.Pages(3)->ShapeCount(), 1);
  EXPECT_EQ(doc.Pages(3)->Name(), "neu");
}

TEST(PageLayoutRecords, TooManyPagesAreRefused) {
  TdtpDocument doc;
  Build(doc);
  TLayout layout(size_t(kMaxPageCount + 1), {0, "x", 10, 10});
  EXPECT_THROW(doc.ChangePageLayout(layout, "new"), EDtpError);
  EXPECT_EQ(doc.PageCount(), 3);
  EXPECT_FALSE(doc.CanUndo());
}

} // namespace
} // namespace dtp
