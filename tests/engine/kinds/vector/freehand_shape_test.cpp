// The freehand shape: strokes drawn while the document edits it in place, the keys and
// buttons that end the edit, what an ended edit keeps or removes, and the card file.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/kinds/vector/freehand_shape.h"
#include "engine/model/document.h"
#include "tests/engine/kinds/vector/vector_fixture.h"

namespace dtp {
namespace {

using test::ShapeXml;

// A document at 10 pixels per mm with a freehand shape inserted at (20, 20) and edited.
struct Editing {
  TdtpDocument doc;
  // This points into the document, which owns the shape after AddShape; it is left dangling in
  // cases where the edit removes the shape.
  TdtpFreehandShape* shape = nullptr;
  // Counts the document's OnShapeListChanged calls.
  int listChanges = 0;

  // The order matters. The screen is set to 10 pixels per mm before any conversion, and the bounds
  // are set before the shape joins the document. The handler is attached after AddShape, so the
  // insertion itself is not counted. Only then does the edit start.
  explicit Editing(bool autoRestart = true) {
    doc.SetScreenDpm(10);
    auto made = std::make_unique<TdtpFreehandShape>();
    shape = made.get();
    shape->SetAutoRestart(autoRestart);
    shape->SetBounds(20, 20, 10, 10);
    doc.AddShape(std::move(made));
    doc.OnShapeListChanged = [this](TdtpDocument*) { ++listChanges; };
    doc.EditShape(shape);
  }
  // Rounds the document point to the nearest whole screen pixel, as the editing mouse calls take
  // integer coordinates.
  TPoint Screen(TFloatPoint mm) const {
    const TFloatPoint p = doc.DocToScreen(mm);
    return {static_cast<int>(std::lround(p.X)), static_cast<int>(std::lround(p.Y))};
  }
  // Drawing is done by editing operations; the shape may be gone after any of them.
  void Down(TFloatPoint mm, TShiftState shift = ssLeft) {
    const TPoint p = Screen(mm);
    shape->EditMouseDown(mbLeft, shift, p.X, p.Y);
  }
  void Move(TFloatPoint mm) {
    const TPoint p = Screen(mm);
    shape->EditMouseMove(ssLeft, p.X, p.Y);
  }
  void Up(TFloatPoint mm) {
    const TPoint p = Screen(mm);
    shape->EditMouseUp(mbLeft, 0, p.X, p.Y);
  }
  // The first point is the press and the last is the release; only the points between them are
  // moves, so a two-point list is a click or drag with no move.
  void Stroke(const std::vector<TFloatPoint>& mm) {
    Down(mm.front());
    for (size_t i = 1; i + 1 < mm.size(); ++i) Move(mm[i]);
    Up(mm.back());
  }
  void Key(uint16_t key) { shape->KeyDown(key, 0); }
  // True only while the document holds exactly one shape, which here can only be the freehand
  // shape.
  bool OnPage() const { return doc.ShapeCount() == 1; }
  // The stroke points on the page.
  std::vector<std::vector<TFloatPoint>> PagePoints() const {
    std::vector<std::vector<TFloatPoint>> out;
    for (const TFloatContour& c : shape->Points()) {
      out.emplace_back();
      for (const TFloatPoint& p : c) out.back().push_back(shape->LocalToDoc(p));
    }
    return out;
  }
};

// The ASSERTs on counts return from this helper only, so a wrong count stops the point-by-point
// comparison before it indexes past the end.
void ExpectPoints(const std::vector<std::vector<TFloatPoint>>& actual,
                  const std::vector<std::vector<TFloatPoint>>& expected, const char* name) {
  ASSERT_EQ(actual.size(), expected.size()) << name;
  for (size_t i = 0; i < actual.size(); ++i) {
    ASSERT_EQ(actual[i].size(), expected[i].size()) << name << " stroke " << i;
    for (size_t j = 0; j < actual[i].size(); ++j) {
      EXPECT_NEAR(actual[i][j].X, expected[i][j].X, 1e-3) << name << " " << i << "/" << j;
      EXPECT_NEAR(actual[i][j].Y, expected[i][j].Y, 1e-3) << name << " " << i << "/" << j;
    }
  }
}

// Covers creation by class name and the defaults: AutoRestart and StorePoints are on, while
// closing, fill and drawing are off.
TEST(FreehandShape, NewShape) {
  TdtpFreehandShape s;
  EXPECT_EQ(CreateShape("TdtpFreehandShape")->ClassName(), "TdtpFreehandShape");
  EXPECT_TRUE(s.AutoRestart() && s.StorePoints());
  EXPECT_FALSE(s.IsClosed() || s.UseFill() || s.Drawing());
}

TEST(FreehandShape, StrokesTakePointsMoreThanHalfAMillimetreApart) {
  struct Case {
    const char* name;
    std::vector<std::vector<TFloatPoint>> strokes; // press, moves, release
    std::vector<std::vector<TFloatPoint>> kept;
  };
  // A worked case from the first row: (25.3, 25.4) lies exactly 0.5 mm from the taken (25, 25),
  // since sqrt(0.09 + 0.16) = 0.5, so it is not taken. In the third row, (14.6, 14.8) lies about
  // 0.45 mm from (15, 15) and is taken only as the release.
  const Case cases[] = {
      {"moves of 0.5 mm or less add nothing, the release adds its point",
       {{{25, 25}, {25.5f, 25}, {25, 25.3f}, {25.3f, 25.4f}, {26, 27}}},
       {{{25, 25}, {26, 27}}}},
      {"a move beyond 0.5 mm adds a point",
       {{{25, 25}, {25.6f, 25}, {27, 28}}},
       {{{25, 25}, {25.6f, 25}, {27, 28}}}},
      // The box moves up and left with the stroke; steps are still measured on the page.
      {"leftwards past the box: small steps still add nothing",
       {{{25, 25}, {15, 15}, {14.7f, 15}, {14.6f, 14.8f}, {14.6f, 14.8f}}},
       {{{25, 25}, {15, 15}, {14.6f, 14.8f}}}},
      {"a release where the last point was taken adds nothing",
       {{{25, 25}, {28, 29}, {28, 29}}},
       {{{25, 25}, {28, 29}}}},
      {"two strokes are two sub-paths",
       {{{25, 25}, {27, 26}}, {{30, 30}, {31, 33}}},
       {{{25, 25}, {27, 26}}, {{30, 30}, {31, 33}}}},
  };
  for (const Case& c : cases) {
    Editing e;
    for (const auto& stroke : c.strokes) e.Stroke(stroke);
    // Accepts the edit, so the kept points and the fitted box can be read from the page.
    e.doc.EndEdit(true);
    ASSERT_TRUE(e.OnPage()) << c.name;
    ExpectPoints(e.PagePoints(), c.kept, c.name);
    // The box hugs the strokes.
    const TFloatRect b = e.shape->GetPointBounds();
    EXPECT_NEAR(b.Left, 0, 1e-4) << c.name;
    EXPECT_NEAR(b.Top, 0, 1e-4) << c.name;
    EXPECT_NEAR(b.Right, e.shape->DocWidth(), 1e-4) << c.name;
    EXPECT_NEAR(b.Bottom, e.shape->DocHeight(), 1e-4) << c.name;
  }
}

TEST(FreehandShape, EndingTheEdit) {
  struct Case {
    const char* name;
    bool autoRestart;
    // Runs on an Editing that was built with this case's autoRestart.
    std::function<void(Editing&)> act;
    bool stillEditing, onPage, closed;
    // Checked only when the shape stays on the page and the edit has ended.
    size_t strokes; // when on the page
  };
  const std::vector<TFloatPoint> stroke{{25, 25}, {26, 27}, {28, 28}};
  const Case cases[] = {
      {"Escape removes the shape", true,
       [&](Editing& e) {
         e.Stroke(stroke);
         e.Key(vkEscape);
       },
       false, false, false, 0},
      {"Cancel removes the shape", true,
       [&](Editing& e) {
         e.Stroke(stroke);
         e.Key(vkCancel);
       },
       false, false, false, 0},
      {"Space closes the strokes and accepts", true,
       [&](Editing& e) {
         e.Stroke(stroke);
         // 32 is the key code of the space bar.
         e.Key(32);
       },
       false, true, true, 1},
      {"Enter accepts", true,
       [&](Editing& e) {
         e.Stroke(stroke);
         e.Key(vkReturn);
       },
       false, true, false, 1},
      {"Tab, Execute and F2 accept", true,
       [&](Editing& e) {
         e.Stroke(stroke);
         e.Key(vkTab);
         // The previous key ended the edit, so editing is started again before each next key is
         // tried.
         e.doc.EditShape(e.shape);
         e.Key(vkExecute);
         e.doc.EditShape(e.shape);
         e.Key(vkF2);
       },
       false, true, false, 1},
      {"other keys do nothing", true,
       [&](Editing& e) {
         e.Stroke(stroke);
         e.Key(vkDelete);
         e.Key('A');
       },
       true, true, false, 1},
      {"with AutoRestart the release goes on editing", true, [&](Editing& e) { e.Stroke(stroke); },
       true, true, false, 1},
      {"without AutoRestart the first release ends the edit", false,
       [&](Editing& e) { e.Stroke(stroke); }, false, true, false, 1},
      {"a press with the right button held accepts", true,
       [&](Editing& e) {
         e.Stroke(stroke);
         e.Down({40, 40}, ssLeft | ssRight);
       },
       false, true, false, 1},
      {"accepting with nothing drawn removes the shape", true,
       [&](Editing& e) { e.doc.EndEdit(true); }, false, false, false, 0},
      {"a click alone is dropped when the next stroke starts", true,
       [&](Editing& e) {
         // A press and release at one point with no move between them make a click.
         e.Stroke({{25, 25}, {25, 25}});
         e.doc.EndEdit(true);
       },
       false, false, false, 0},
      {"a single-point stroke stays on the page without points", false,
       [&](Editing& e) {
         e.Stroke({{25, 25}, {25, 25}});
       },
       false, true, false, 0},
      {"a single-point tail stroke is dropped", false,
       [&](Editing& e) {
         // AutoRestart is on for the first stroke so that the edit goes on; it is then turned off
         // so that the release of the single-point stroke ends the edit. That stroke is dropped,
         // which leaves one stroke.
         e.shape->SetAutoRestart(true);
         e.Stroke(stroke);
         e.shape->SetAutoRestart(false);
         e.Stroke({{40, 40}, {40, 40}});
       },
       false, true, false, 1},
  };
  for (const Case& c : cases) {
    Editing e(c.autoRestart);
    c.act(e);
    EXPECT_EQ(e.doc.EditShape() != nullptr, c.stillEditing) << c.name;
    ASSERT_EQ(e.OnPage(), c.onPage) << c.name;
    if (!c.stillEditing) {
      // Zero shows that any update group the edit opened has been closed again.
      EXPECT_EQ(e.doc.UpdateCount(), 0) << c.name << ": undo group closed";
    }
    if (!c.onPage) {
      // The handler was attached after the insertion, so exactly one list change means the shape's
      // removal.
      EXPECT_EQ(e.listChanges, 1) << c.name;
      continue;
    }
    EXPECT_EQ(e.shape->IsClosed(), c.closed) << c.name;
    if (!c.stillEditing) {
      EXPECT_EQ(e.shape->Points().size(), c.strokes) << c.name;
    }
  }
}

// The first edit makes a shape and the undo list is then cleared. Two more strokes closed with
// Space must then come back as a single undo step and a single redo step.
TEST(FreehandShape, OneEditUndoesAndRedoesAsOneStep) {
  Editing e;
  e.Stroke({{25, 25}, {28, 26}, {30, 32}});
  e.Key(vkReturn);
  e.doc.ClearUndo();
  const TFloatPath before = e.shape->Points();
  const float left = e.shape->DocLeft(), width = e.shape->DocWidth();
  e.doc.EditShape(e.shape);
  e.Stroke({{21, 21}, {35, 36}});
  e.Stroke({{22, 30}, {24, 24}});
  e.Key(32);
  const TFloatPath after = e.shape->Points();
  // This rect is filled with left, top, width and height rather than with two corners, so Right
  // holds the width.
  const TFloatRect box{e.shape->DocLeft(), e.shape->DocTop(), e.shape->DocWidth(),
                       e.shape->DocHeight()};

  ASSERT_TRUE(e.doc.Undo());
  // The undo list was cleared before this edit, so nothing left to undo means one step took back
  // the whole edit.
  EXPECT_FALSE(e.doc.CanUndo()) << "one step took back every record of the edit";
  EXPECT_FALSE(e.shape->IsClosed());
  EXPECT_EQ(e.shape->DocLeft(), left);
  EXPECT_EQ(e.shape->DocWidth(), width);
  EXPECT_EQ(e.shape->Points(), before) << "the strokes the edit started with";

  ASSERT_TRUE(e.doc.Redo());
  EXPECT_TRUE(e.shape->IsClosed());
  EXPECT_EQ(e.shape->DocLeft(), box.Left);
  EXPECT_EQ(e.shape->DocWidth(), box.Right);
  ASSERT_EQ(e.shape->Points().size(), after.size());
  for (size_t i = 0; i < after.size(); ++i) {
    ASSERT_EQ(e.shape->Points()[i].size(), after[i].size());
    for (size_t j = 0; j < after[i].size(); ++j) {
      EXPECT_NEAR(e.shape->Points()[i][j].X, after[i][j].X, 1e-4);
      EXPECT_NEAR(e.shape->Points()[i][j].Y, after[i][j].Y, 1e-4);
    }
  }
}

// Without a document, the mouse coordinates are used directly in the shape's frame.
TEST(FreehandShape, EditingInputWithoutADocument) {
  // No document: points are taken in the shape's frame and nothing ends.
  TdtpFreehandShape s;
  s.SetBounds(0, 0, 10, 10);
  s.EditMouseDown(mbLeft, ssLeft, 2, 2);
  s.EditMouseMove(ssLeft, 6, 5);
  s.EditMouseUp(mbLeft, 0, 8, 9);
  EXPECT_FALSE(s.Drawing());
  ASSERT_EQ(s.Points().size(), 1u);
  EXPECT_EQ(s.Points()[0].size(), 3u);
  // The release at (8, 9) is taken in the frame the first move left: (2, 2, 4, 3).
  EXPECT_EQ(s.DocLeft(), 2);
  EXPECT_EQ(s.DocWidth(), 8);
  EXPECT_EQ(s.DocHeight(), 9);
  // Following the strokes with the box does not scale them.
  const TFloatContour expected{{0, 0}, {4, 3}, {8, 9}};
  EXPECT_EQ(s.Points()[0], expected);
  s.EndEdit(false);
  EXPECT_EQ(s.Points().size(), 1u) << "kept: there is no page to take it from";
}

// AutoRestart is forced on while drawing so that both strokes fall in one edit. The case's value
// is then restored before accepting, so it is the value that gets saved and must load back.
TEST(FreehandPersistence, SavedAndLoadedKeepsItsStrokes) {
  for (const bool autoRestart : {true, false}) {
    Editing e(autoRestart);
    e.shape->SetAutoRestart(true);
    e.Stroke({{25, 25}, {26, 27}, {28, 28}, {24, 30}});
    e.Stroke({{30, 22}, {31, 29}});
    e.shape->SetAutoRestart(autoRestart);
    e.Key(vkReturn);
    e.shape->SetOutlineWidth(0.8f);
    e.shape->SetOutlineColor(0x00FF00);
    const std::string saved = ShapeXml(*e.shape);
    EXPECT_NE(saved.find("<Polygon>"), std::string::npos);
    xml::TXmlDocument x;
    x.Parse(saved);
    auto copy = TdtpShape::CreateFromXml(x.Root());
    ASSERT_EQ(copy->ClassName(), "TdtpFreehandShape");
    // Saving the loaded copy must give the same XML text as the original did.
    EXPECT_EQ(ShapeXml(*copy), saved);
    const auto& c = dynamic_cast<const TdtpFreehandShape&>(*copy);
    EXPECT_EQ(c.AutoRestart(), autoRestart);
    EXPECT_TRUE(c.StorePoints());
    ASSERT_EQ(c.Points().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      ASSERT_EQ(c.Points()[i].size(), e.shape->Points()[i].size());
      for (size_t j = 0; j < c.Points()[i].size(); ++j) {
        EXPECT_NEAR(c.Points()[i][j].X, e.shape->Points()[i][j].X, 1e-4);
        EXPECT_NEAR(c.Points()[i][j].Y, e.shape->Points()[i][j].Y, 1e-4);
      }
    }
  }
}

} // namespace
} // namespace dtp
