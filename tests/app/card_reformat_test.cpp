// Changing a card's format carries its design along: shapes move with their panels, scaled
// alike, and changing back (or one undo) gives the card back exactly.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/card/card_formats.h"
#include "app/card/card_objects.h"
#include "app/card/card_reformat.h"
#include "app/card/card_templates.h"
#include "engine/engine_classes.h"
#include "engine/kinds/text/polygon_text.h"
#include "engine/kinds/text/text_shape.h"
#include "engine/kinds/vector/box_shapes.h"
#include "engine/kinds/vector/line_shape.h"
#include "engine/model/document.h"
#include "engine/model/page.h"

namespace dtp::card {
namespace {

using enum TCardFormatId;

const std::string kTemplates = std::string(KARTOLINO_SOURCE_DIR) + "/assets/vorlagen/";

// Everything a saved card keeps of its pages: the tag, each page's name and size, and each
// page as the card file writes it (its values and every shape's).
std::string Snapshot(const TdtpDocument& doc) {
  std::string s = doc.LayoutTag() + "\n";
  for (int i = 0; i < doc.PageCount(); ++i) {
    const TdtpPage& page = *doc.Pages(i);
    std::ostringstream head;
    head << page.Name() << " " << page.DocWidth() << "x" << page.DocHeight() << " #" << page.ID()
         << "\n";
    s += head.str();
    xml::TXmlDocument form;
    page.SaveToXml(form.CreateRoot("page"));
    s += form.WriteIndented();
  }
  return s;
}

// The panels of a page between the folds the view draws, as the user sees them.
std::vector<TFloatRect> PanelsOf(TCardFormatId format, const TdtpPage& page) {
  const float w = page.DocWidth(), h = page.DocHeight();
  const TCardFolds folds = PageFolds(format, w, h);
  std::vector<float> xs{0}, ys{0};
  xs.insert(xs.end(), folds.Vertical.begin(), folds.Vertical.end());
  ys.insert(ys.end(), folds.Horizontal.begin(), folds.Horizontal.end());
  xs.push_back(w);
  ys.push_back(h);
  std::vector<TFloatRect> panels;
  for (size_t j = 0; j + 1 < ys.size(); ++j)
    for (size_t i = 0; i + 1 < xs.size(); ++i)
      panels.push_back({xs[i], ys[j], xs[i + 1], ys[j + 1]});
  return panels;
}

constexpr float kTolerance = 0.01f; // mm

// Whether two snapshots agree: every line the same, except that a box or a text line's
// extent may differ by kTolerance (a text's box is measured from its letters anew). The
// first line that differs otherwise.
std::string Difference(const std::string& a, const std::string& b) {
  std::istringstream sa(a), sb(b);
  std::string la, lb;
  int line = 0;
  while (true) {
    const bool moreA = static_cast<bool>(std::getline(sa, la));
    const bool moreB = static_cast<bool>(std::getline(sb, lb));
    ++line;
    if (!moreA || !moreB) return moreA == moreB ? "" : "one is longer";
    for (std::string* l : {&la, &lb})
      if (!l->empty() && l->back() == '\r') l->pop_back();
    if (la == lb) continue;
    static const std::regex measure(
        R"(\s*<(DocLeft|DocTop|DocWidth|DocHeight|Width|Height|X|Y)>([-0-9.e]+)</\1>)");
    std::smatch ma, mb;
    if (std::regex_match(la, ma, measure) && std::regex_match(lb, mb, measure) && ma[1] == mb[1] &&
        std::fabs(std::stof(ma[2]) - std::stof(mb[2])) <= kTolerance)
      continue;
    return "line " + std::to_string(line) + ": " + la + " / " + lb;
  }
}

bool Inside(const TFloatRect& box, const TFloatRect& panel) {
  return box.Left >= panel.Left - kTolerance && box.Top >= panel.Top - kTolerance &&
         box.Right <= panel.Right + kTolerance && box.Bottom <= panel.Bottom + kTolerance;
}

// The panel a box lies in, -1 when it lies in none.
int PanelOf(const std::vector<TFloatRect>& panels, const TFloatRect& box) {
  for (size_t k = 0; k < panels.size(); ++k)
    if (Inside(box, panels[k])) return static_cast<int>(k);
  return -1;
}

std::string Describe(const TFloatRect& r) {
  std::ostringstream s;
  s << "(" << r.Left << ", " << r.Top << ") – (" << r.Right << ", " << r.Bottom << ")";
  return s.str();
}

// The formats whose pages are called as `format`'s are, in the same order.
std::vector<TCardFormatId> SamePageNames(TCardFormatId format) {
  std::vector<TCardFormatId> out;
  const auto names = [](TCardFormatId f) {
    std::vector<std::string> n;
    for (const TCardPageSpec& p : CardFormat(f).Pages) n.emplace_back(p.Name);
    return n;
  };
  for (TCardFormatId other : kCardFormats)
    if (other != format && names(other) == names(format)) out.push_back(other);
  return out;
}

// Where each shape of the card's format pages lies: page index, shape ID, box, panel.
struct TShapeAt {
  int Page;
  int32_t ID;
  TFloatRect Box;
  int Panel;
};

std::vector<TShapeAt> ShapesAt(const TdtpDocument& doc, TCardFormatId format) {
  std::vector<TShapeAt> out;
  for (size_t i = 0; i < CardFormat(format).Pages.size(); ++i) {
    const TdtpPage& page = *doc.Pages(static_cast<int>(i));
    const std::vector<TFloatRect> panels = PanelsOf(format, page);
    for (int k = 0; k < page.ShapeCount(); ++k) {
      const TdtpShape& s = *page.Shapes(k);
      const TFloatRect box = s.GetBoundingBox(false);
      out.push_back({static_cast<int>(i), s.ID(), box, PanelOf(panels, box)});
    }
  }
  return out;
}

class BundledTemplateFormats : public testing::TestWithParam<TCardTemplate> {
protected:
  static void SetUpTestSuite() { RegisterEngineClasses(); }
};

// Every bundled template into every format with the same pages and back: what lay in a
// panel lies in the same panel of the new page; one undo, or changing back, gives the card
// back as it was, byte for byte.
TEST_P(BundledTemplateFormats, ShapesFollowTheirPanelsAndComeBack) {
  const TCardTemplate& t = GetParam();
  TdtpDocument doc;
  doc.LoadFromFile(TemplateCardFile(kTemplates, t));
  for (int i = 0; i < doc.PageCount(); ++i) doc.Pages(i)->EnsureLoaded();
  SetCardFormatTag(doc, t.Format);
  doc.ClearUndo();
  const std::string original = Snapshot(doc);
  const std::vector<TShapeAt> before = ShapesAt(doc, t.Format);
  TFormatMemory memory;
  for (TCardFormatId to : SamePageNames(t.Format)) {
    SCOPED_TRACE(testing::Message() << t.Id << " " << t.Format << " -> " << to);
    ChangeCardFormat(doc, to, memory);
    EXPECT_EQ(CardFormatOfTag(doc), to);
    const std::vector<TShapeAt> after = ShapesAt(doc, to);
    ASSERT_EQ(after.size(), before.size());
    int inPanels = 0;
    for (size_t k = 0; k < before.size(); ++k) {
      ASSERT_EQ(after[k].ID, before[k].ID);
      if (before[k].Panel < 0) continue;
      ++inPanels;
      EXPECT_EQ(after[k].Panel, before[k].Panel)
          << "page " << before[k].Page << " shape " << before[k].ID << " was "
          << Describe(before[k].Box) << ", is " << Describe(after[k].Box);
    }
    EXPECT_GT(inPanels, 0);
    const std::string changed = Snapshot(doc);

    // One undo step.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(CardFormatOfTag(doc), t.Format);
    EXPECT_EQ(Difference(original, Snapshot(doc)), "") << "undo";
    EXPECT_FALSE(doc.CanUndo());
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(Difference(changed, Snapshot(doc)), "") << "redo";

    // Changing back.
    ChangeCardFormat(doc, t.Format, memory);
    EXPECT_EQ(CardFormatOfTag(doc), t.Format);
    EXPECT_EQ(Difference(original, Snapshot(doc)), "") << "changing back";
    doc.ClearUndo();
  }
}

INSTANTIATE_TEST_SUITE_P(Bundled, BundledTemplateFormats,
                         testing::ValuesIn(LoadTemplateIndex(kTemplates)), [](const auto& info) {
                           std::string name = info.param.Id;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

} // namespace
} // namespace dtp::card
