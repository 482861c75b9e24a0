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
#include "tests/app/card_page_fixture.h"

namespace dtp::card {
namespace {

using enum TCardFormatId;

const std::string kTemplates = std::string(KARTOLINO_SOURCE_DIR) + "/assets/vorlagen/";

// Everything a saved card keeps of its pages: the tag, each page's name and size, and each
// page as the card file writes it (its values and every shape's).
std::string Snapshot(const TdtpDocument& doc, int pages = kMaxPageCount) {
  std::string s = doc.LayoutTag() + "\n";
  for (int i = 0; i < std::min(pages, doc.PageCount()); ++i) {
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

// A birthday card in the A6 format with one of each kind the designer makes: a page
// background, a turned rectangle, a turned heading, a diagonal line, a text block, a wavy
// text, a corner-shaped text, a banner across the inside fold and an arched text.
class ShapeKindsFormats : public CardPageTest {
protected:
  struct TShapes {
    TdtpShape *Background, *Rectangle, *Heading, *Line, *Block, *Wavy, *Corners, *Banner, *Arch;
  };

  TdtpShape* On(int page, std::unique_ptr<TdtpShape> shape) {
    m_Doc.SetCurrentPageIndex(page);
    TdtpShape* raw = shape.get();
    m_Doc.AddShape(std::move(shape));
    return raw;
  }

  static std::unique_ptr<TdtpShape> Text(const char16_t* text, TTextKind kind, float points) {
    TTextOptions o;
    o.Text = text;
    o.Kind = kind;
    o.Style = {"DejaVu Sans", clBlack, points, false, false};
    return MakeText(o);
  }

  TShapes Build() {
    DesignCardDocument(m_Doc);
    BuildNewCard(m_Doc, A4FoldedToA6Portrait);
    TShapes s{};
    m_Doc.SetCurrentPageIndex(0);
    SetBackground(m_Doc, DefaultTextureFile(), TPictureFit::Tile);
    s.Background = m_Doc.Pages(0)->Shapes(0);
    s.Rectangle = On(0, MakeVectorShape(TVectorKind::Rectangle));
    s.Rectangle->SetBoundsAndAngle(20, 30, 40, 20, 30);
    s.Heading = On(0, Text(u"Alles Gute", TTextKind::Normal, 20));
    s.Heading->SetPosition(15, 100);
    s.Heading->SetDocAngle(15);
    s.Line = On(1, MakeVectorShape(TVectorKind::Line));
    s.Line->SetBounds(10, 20, 60, 40);
    TTextBlockOptions block;
    block.Lines = {u"Herzlichen", u"Glückwunsch"};
    block.Style = {"DejaVu Serif", clBlack, 14, false, false};
    s.Block = On(1, MakeTextBlock(block));
    s.Block->SetPosition(120, 50);
    s.Wavy = On(1, Text(u"Hurra", TTextKind::Wavy, 18));
    s.Wavy->SetPosition(130, 100);
    s.Corners = On(1, Text(u"Feier", TTextKind::Perspective, 18));
    s.Corners->SetPosition(20, 90);
    s.Banner = On(1, Text(u"Zum Geburtstag", TTextKind::Normal, 24));
    s.Banner->SetPosition(105 - s.Banner->DocWidth() / 2, 10);
    s.Arch = On(2, Text(u"Für dich", TTextKind::Round, 16));
    s.Arch->SetPosition(20, 60);
    m_Doc.SetCurrentPageIndex(0);
    m_Doc.ClearUndo();
    return s;
  }
};

TFloatPoint Centre(const TdtpShape& s) {
  const TFloatRect b = s.GetBoundingBox(false);
  return {(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
}

float FontHeight(const TdtpShape& s) {
  return static_cast<const TdtpTextBaseShape&>(s).GetFontHeight();
}

struct TKindCase {
  TCardFormatId To;
  float Front;  // the front page's scale
  float Inside; // the inside page's
};

// The scales: the largest that lets every panel of a page fit its new panel; an inside
// page whose folds do not pair up (two panels to three) scales as a whole.
const TKindCase kKindCases[] = {
    {A4FoldedToA6Landscape, 105.f / 148, 105.f / 148},
    {A4FoldedToA5Portrait, 148.f / 105, 148.f / 105},
    {A4FoldedToA5Landscape, 1, 1},
    {A4TwiceFoldedPortrait, 99.f / 105, 297.f / 210},
    {A4TwiceFoldedLandscape, 99.f / 148, 1},
    {A5FoldedToA6Portrait, 1, 1},
    {A5FoldedToA6Landscape, 105.f / 148, 105.f / 148},
    {Postcard, 105.f / 148, 1},
};

TEST_F(ShapeKindsFormats, LettersAndPicturesKeepTheirProportionsAndComeBack) {
  for (const TKindCase& c : kKindCases) {
    SCOPED_TRACE(testing::Message() << "0 -> " << c.To);
    TdtpDocument& doc = m_Doc;
    const TShapes s = Build();
    const std::string original = Snapshot(doc);
    struct TWas {
      TFloatPoint Centre;
      float Width, Height, Angle, Font;
    };
    std::map<const TdtpShape*, TWas> was;
    for (TdtpShape* shape : {s.Rectangle, s.Heading, s.Line, s.Block, s.Wavy, s.Banner, s.Arch})
      was[shape] = {Centre(*shape), shape->DocWidth(), shape->DocHeight(), shape->DocAngle(),
                    IsTextShape(shape) ? FontHeight(*shape) : 0};
    const float fold = 105;
    TFormatMemory memory;
    ChangeCardFormat(doc, c.To, memory);

    // The background is the whole new page.
    const TdtpPage& front = *doc.Pages(0);
    EXPECT_EQ(s.Background->GetBoundingBox(false),
              (TFloatRect{0, 0, front.DocWidth(), front.DocHeight()}));
    // The turned rectangle: scaled, still turned, its centre where the panel puts it.
    const TWas& r = was[s.Rectangle];
    EXPECT_NEAR(s.Rectangle->DocWidth(), r.Width * c.Front, 1e-3);
    EXPECT_NEAR(s.Rectangle->DocHeight(), r.Height * c.Front, 1e-3);
    EXPECT_EQ(s.Rectangle->DocAngle(), r.Angle);
    const TFloatPoint rc = Centre(*s.Rectangle);
    EXPECT_NEAR(rc.X, front.DocWidth() / 2 + c.Front * (r.Centre.X - 52.5f), 1e-3);
    EXPECT_NEAR(rc.Y, front.DocHeight() / 2 + c.Front * (r.Centre.Y - 74), 1e-3);
    // Texts: the letters scale, and with them the box, the same both ways.
    const auto scaledAlike = [&](const TdtpShape* shape, float scale) {
      const TWas& w = was[shape];
      SCOPED_TRACE(shape->ClassName());
      EXPECT_EQ(shape->DocAngle(), w.Angle);
      if (w.Font > 0) {
        EXPECT_NEAR(FontHeight(*shape), w.Font * scale, w.Font * scale * 1e-5);
      }
      EXPECT_NEAR(shape->DocWidth() / w.Width, scale, 0.02 * scale);
      EXPECT_NEAR(shape->DocHeight() / w.Height, scale, 0.02 * scale);
    };
    scaledAlike(s.Heading, c.Front);
    if (c.To != Postcard) {
      for (const TdtpShape* shape : {s.Line, s.Block, s.Banner}) scaledAlike(shape, c.Inside);
      scaledAlike(s.Arch, c.Front);
      // The waves keep their millimetres (they are not undone with the shape).
      EXPECT_NEAR(FontHeight(*s.Wavy), was[s.Wavy].Font * c.Inside, 1e-4);
    }
    // The banner across the inside fold still crosses it where the fold stays upright.
    const TCardFolds folds = PageFolds(c.To, doc.Pages(1)->DocWidth(), doc.Pages(1)->DocHeight());
    if (folds.Vertical.size() == 1) {
      const TFloatRect b = s.Banner->GetBoundingBox(false);
      EXPECT_LT(b.Left, folds.Vertical[0]);
      EXPECT_GT(b.Right, folds.Vertical[0]);
      EXPECT_NEAR(Centre(*s.Banner).X - folds.Vertical[0],
                  c.Inside * (was[s.Banner].Centre.X - fold), 0.05);
    }

    const std::string changed = Snapshot(doc);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Difference(original, Snapshot(doc)), "") << "undo";
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(Difference(changed, Snapshot(doc)), "") << "redo";
    // Changing back; a page the other format added stays, empty, after the card's pages.
    ChangeCardFormat(doc, A4FoldedToA6Portrait, memory);
    EXPECT_EQ(Difference(original, Snapshot(doc, 3)), "") << "changing back";
    for (const TdtpShape* shape : {s.Heading, s.Block, s.Wavy, s.Banner, s.Arch})
      EXPECT_EQ(FontHeight(*shape), was[shape].Font) << shape->ClassName();
  }
}

// A shape the user moved after a change is carried from where it is now; the shapes left
// alone come back as they were.
TEST_F(ShapeKindsFormats, AShapeMovedInBetweenIsCarriedFromWhereItIs) {
  const TShapes s = Build();
  const TFloatPoint rectangle = Centre(*s.Rectangle), heading = Centre(*s.Heading);
  const float font = FontHeight(*s.Heading);
  TFormatMemory memory;
  ChangeCardFormat(m_Doc, A4FoldedToA5Portrait, memory);
  s.Rectangle->SetPosition(s.Rectangle->DocLeft() + 5, s.Rectangle->DocTop());
  ChangeCardFormat(m_Doc, A4FoldedToA6Portrait, memory);
  // There and back again from where it was moved to: the front scales by 148/105 to A5 and
  // by 148/210 back (each the largest that fits), not quite the inverse.
  const float there = 148.f / 105, back = 148.f / 210;
  EXPECT_NEAR(Centre(*s.Rectangle).X, 52.5f + back * (there * (rectangle.X - 52.5f) + 5), 1e-3);
  EXPECT_NEAR(Centre(*s.Rectangle).Y, 74 + back * there * (rectangle.Y - 74), 1e-3);
  EXPECT_NEAR(Centre(*s.Heading).X, heading.X, kTolerance);
  EXPECT_NEAR(Centre(*s.Heading).Y, heading.Y, kTolerance);
  EXPECT_EQ(FontHeight(*s.Heading), font);
}

} // namespace
} // namespace dtp::card
