// Whether the document differs from its saved state, as undo and redo move about it.
#include <gtest/gtest.h>

#include <random>

#include "engine/model/document.h"
#include "engine/model/page.h"
#include "platform/xml/xml.h"

namespace dtp {
namespace {

std::string PageXml(TdtpDocument& doc) {
  xml::TXmlDocument x;
  doc.CurrentPage()->SaveToXml(x.CreateRoot("Page"));
  return x.WriteIndented();
}

class SavedState : public ::testing::Test {
protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      auto s = std::make_unique<TdtpShape>();
      s->SetBounds(10.0f + 30 * i, 20, 25, 15);
      doc.AddShape(std::move(s));
    }
    doc.ClearUndo();
    MarkSaved();
    doc.OnUnsavedChange = [this](TdtpDocument* sender) {
      reports.push_back(sender->HasUnsavedChanges());
    };
  }
  void MarkSaved() {
    doc.SetModified(false);
    saved = PageXml(doc);
  }
  // One step of a script: a change the user makes, undo, redo, or a save.
  void Step(char op) {
    switch (op) {
    case 'a': // a property
      doc.Shapes(0)->SetMasterAlpha(doc.Shapes(0)->MasterAlpha() == 100 ? 200 : 100);
      break;
    case 'm': // a move
      doc.Shapes(1)->SetDocLeft(doc.Shapes(1)->DocLeft() + 7);
      break;
    case 'g': { // a grouped change: one step for undo
      TUndoGuard group(doc);
      doc.Shapes(2)->SetDocTop(doc.Shapes(2)->DocTop() + 3);
      doc.Shapes(2)->SetDocWidth(doc.Shapes(2)->DocWidth() + 4);
      break;
    }
    case 'i': { // an insert
      auto s = std::make_unique<TdtpShape>();
      s->SetBounds(5, 5, 5, 5);
      doc.AddShape(std::move(s));
      break;
    }
    case 'd': // a delete
      doc.DeleteShape(doc.ShapeCount() - 1);
      break;
    case 'n': // a change that files no undo record
      doc.Shapes(0)->SetName(doc.Shapes(0)->Name() + "x");
      break;
    case 'N':
      doc.CurrentPage()->SetName(doc.CurrentPage()->Name() + "x");
      break;
    case 'q': { // a change made with undo switched off
      TDisableUndoGuard quiet(doc);
      doc.Shapes(1)->SetDocTop(doc.Shapes(1)->DocTop() + 1);
      break;
    }
    case 'u':
      doc.Undo();
      break;
    case 'r':
      doc.Redo();
      break;
    case 's':
      MarkSaved();
      break;
    case 'c':
      doc.ClearUndo();
      break;
    default:
      FAIL() << "unknown step " << op;
    }
  }
  TdtpDocument doc;
  std::string saved;
  std::vector<bool> reports;
};

struct Script {
  const char* Name;
  const char* Steps;
  const char* Unsaved; // after each step: 1 unsaved, 0 saved
};

TEST_F(SavedState, FollowsUndoAndRedoAroundTheSavedState) {
  const Script scripts[] = {
      {"a change", "a", "1"},
      {"undo to the saved state", "au", "10"},
      {"redo away from it", "aur", "101"},
      {"two changes, two undos", "amuu", "1110"},
      {"a grouped change is one step", "gu", "10"},
      {"insert and delete", "iudu", "1010"},
      {"saved in the middle", "amsuru", "110101"},
      {"undo below the saved state", "asu", "101"},
      {"back up to it by redo", "asur", "1010"},
      {"a new change after undoing past the save", "asuau", "10111"},
      {"a change without a record", "nu", "11"},
      {"a change with undo off", "qu", "11"},
      {"a renamed shape among recorded changes", "anuu", "1111"},
      {"a renamed page", "N", "1"},
      {"saved again after all that", "nus", "110"},
      {"undo list cleared at the saved state", "c", "0"},
      {"cleared after a change", "acu", "111"},
      {"cleared after undo to the save", "auca", "1001"},
  };
  for (const Script& s : scripts) {
    SCOPED_TRACE(s.Name);
    doc.ClearUndo();
    MarkSaved();
    ASSERT_FALSE(doc.HasUnsavedChanges());
    std::string seen;
    for (const char* op = s.Steps; *op; ++op) {
      Step(*op);
      seen += doc.HasUnsavedChanges() ? '1' : '0';
    }
    EXPECT_EQ(seen, s.Unsaved);
  }
}

TEST_F(SavedState, ReportsEachFlipOnce) {
  for (char op : std::string("amuurs")) Step(op);
  // a: unsaved; m: still; u: still; u: saved; r: unsaved; s: saved.
  EXPECT_EQ(reports, (std::vector<bool>{true, false, true, false}));
}

TEST_F(SavedState, ModifiedKeepsItsMeaning) {
  Step('a');
  Step('u');
  EXPECT_FALSE(doc.HasUnsavedChanges());
  // Modified still says a change was made since it was last cleared: the pages that took
  // part are written on the next save.
  EXPECT_TRUE(doc.Modified());
  EXPECT_TRUE(doc.CurrentPage()->Modified());
}

// Whatever the user does, a document that says it is saved looks as it was saved. (Changes
// made with undo switched off are left out: the engine makes them as part of a recorded
// change, such as a text's automatic size, and undoing that change takes them back.)
TEST_F(SavedState, SavedMeansTheSavedContent) {
  const std::string ops = "amgidnNurrruuus";
  std::mt19937 rng(4711);
  for (int run = 0; run < 40; ++run) {
    doc.ClearUndo();
    MarkSaved();
    for (int i = 0; i < 30; ++i) {
      char op = ops[rng() % ops.size()];
      if (op == 'd' && doc.ShapeCount() <= 3) op = 'i';
      Step(op);
      if (!doc.HasUnsavedChanges()) {
        ASSERT_EQ(PageXml(doc), saved) << "run " << run << ", step " << i << " (" << op << ")";
      }
    }
  }
}

TEST_F(SavedState, RecordsDroppedForTheBudgetLoseTheSavedState) {
  Step('a');
  // Two records that together exceed the budget push the change out of the undo list.
  const std::string big(static_cast<size_t>(kUndoBudget / 2 + 1), 'x');
  doc.AddUndo(std::make_unique<TdtpCommand>(ckProperty, 0, "Big", big + "1"));
  doc.AddUndo(std::make_unique<TdtpCommand>(ckProperty, 0, "Big", big + "2"));
  ASSERT_LT(doc.UndoSize(), kUndoBudget);
  while (doc.CanUndo()) doc.Undo();
  EXPECT_TRUE(doc.HasUnsavedChanges()) << "the alpha change can no longer be undone";
}

TEST_F(SavedState, RecordsDroppedBelowTheSavedStateKeepIt) {
  const std::string big(static_cast<size_t>(kUndoBudget / 2 + 1), 'x');
  doc.AddUndo(std::make_unique<TdtpCommand>(ckProperty, 0, "Big", big + "1"));
  MarkSaved();
  Step('a');
  // The oldest record goes for this one; the saved state lies above it.
  doc.AddUndo(std::make_unique<TdtpCommand>(ckProperty, 0, "Big", big + "2"));
  ASSERT_EQ(doc.UndoCount(), 2);
  doc.Undo();
  EXPECT_TRUE(doc.HasUnsavedChanges());
  doc.Undo();
  EXPECT_FALSE(doc.HasUnsavedChanges());
  EXPECT_EQ(PageXml(doc), saved);
}

} // namespace
} // namespace dtp
