// The vector shapes in the card file: every class with its values away from the defaults
// (and at the new-shape defaults, which differ from the written ones) loads back and saves
// byte-identical; values are written in their fixed order; loading records no undo.
#include <gtest/gtest.h>

#include <functional>

#include "engine/kinds/vector/box_shapes.h"
#include "engine/kinds/vector/polygon_shape.h"
#include "engine/model/document.h"
#include "tests/engine/kinds/vector/vector_fixture.h"

namespace dtp {
namespace {

using test::LoadStoredPoints;
using test::ShapeXml;

// Sets every value of the shape away from its new-shape default.
void Unusual(TdtpPolygonShape& s) {
  // StippleSize and CornerPropertiesArePercentage are set by editing the shape's own saved XML and
  // loading it back. Every other value goes through a setter afterwards, so nothing the reload
  // reads can override them.
  xml::TXmlDocument x;
  xml::TXmlNode root = x.CreateRoot("shape");
  s.SaveToXml(root);
  // 3.5 is away from the StippleSize of 2 that a missing element reads as.
  root.WriteFloat("StippleSize", 3.5, 2);
  root.WriteBool("CornerPropertiesArePercentage", true, false);
  s.LoadFromXml(root);
  s.SetOutlineWidth(1.25f);
  s.SetFillAlpha(128);
  s.SetFillColor(0x123456);
  s.SetOutlineColor(0x654321);
  s.SetUseFill(false);
  s.SetUseOutline(false);
  s.SetUseStipple(true);
  s.SetIsClosed(false);
  s.SetBounds(3, 4, 50, 20);
  // Only the round rectangle has corner sizes. For the other kinds the cast yields null and the
  // block is skipped.
  if (auto* rr = dynamic_cast<TdtpRoundRectShape*>(&s)) {
    rr->SetCornerWidth(30);
    rr->SetCornerHeight(12.5f);
  }
}

// Each kind is saved both at its new-shape defaults and at unusual values, then parsed, recreated
// from the XML alone and saved again. The second text must equal the first byte for byte.
TEST(VectorPersistence, EveryClassLoadsBackAndSavesByteIdentical) {
  struct Kind {
    const char* name;
    bool storePoints;
  };
  // The polygon appears twice so that both StorePoints states round-trip: points loaded as stored,
  // and points generated from the box.
  const Kind kinds[] = {{"TdtpPolygonShape", true},
                        {"TdtpPolygonShape", false},
                        {"TdtpRectangleShape", false},
                        {"TdtpEllipseShape", false},
                        {"TdtpRoundRectShape", false}};
  for (const Kind& k : kinds) {
    for (const bool unusual : {false, true}) {
      std::unique_ptr<TdtpShape> made = CreateShape(k.name);
      auto& s = dynamic_cast<TdtpPolygonShape&>(*made);
      // The stored path has an empty middle contour, a negative coordinate and fractional values,
      // so the cases the text form must keep are all present.
      if (k.storePoints)
        LoadStoredPoints(s, {{{0, 0}, {40, 0}, {20, 30.5f}}, {}, {{1.25f, 2}, {3, -4}}}, 40, 30);
      if (unusual) Unusual(s);
      const std::string saved = ShapeXml(s);
      xml::TXmlDocument x;
      x.Parse(saved);
      // CreateFromXml picks the class from the saved ClassName, so the next line checks that the
      // factory rebuilt the same kind.
      auto copy = TdtpShape::CreateFromXml(x.Root());
      EXPECT_EQ(copy->ClassName(), k.name);
      EXPECT_EQ(ShapeXml(*copy), saved) << k.name << (unusual ? " unusual" : " new");
      const auto& c = dynamic_cast<const TdtpPolygonShape&>(*copy);
      // Points keep the six digits of their text.
      ASSERT_EQ(c.Points().size(), s.Points().size()) << k.name;
      // Sizes are asserted before any point is read, so a contour that grew or shrank stops the
      // case instead of indexing past its end.
      for (size_t i = 0; i < s.Points().size(); ++i) {
        ASSERT_EQ(c.Points()[i].size(), s.Points()[i].size()) << k.name;
        for (size_t j = 0; j < s.Points()[i].size(); ++j) {
          EXPECT_NEAR(c.Points()[i][j].X, s.Points()[i][j].X, 1e-4) << k.name;
          EXPECT_NEAR(c.Points()[i][j].Y, s.Points()[i][j].Y, 1e-4) << k.name;
        }
      }
      EXPECT_EQ(c.StorePoints(), k.storePoints) << k.name;
      EXPECT_EQ(c.CurbLeft(), s.CurbLeft()) << k.name;
      EXPECT_EQ(c.OuterLeft(), s.OuterLeft()) << k.name;
      // A freshly loaded shape reports its polygons stale, so painting rebuilds them from the
      // values just read.
      EXPECT_TRUE(c.PolygonsStale()) << k.name;
      if (unusual) {
        EXPECT_EQ(c.StippleSize(), 3.5f) << k.name;
        EXPECT_EQ(c.UseStipple(), true) << k.name;
        EXPECT_EQ(c.FillColor(), 0x123456) << k.name;
      }
    }
  }
}

// Names are collected from the first OutlineWidth onward. Whatever the effect-shape part writes
// before it is ignored, and only this class's own order is pinned.
TEST(VectorPersistence, ValuesAreWrittenInTheirOrderAfterTheEffectShape) {
  TdtpRoundRectShape s;
  Unusual(s);
  s.SetUseFill(true); // "True" is written, "False" is the written default
  xml::TXmlDocument x;
  xml::TXmlNode root = x.CreateRoot("shape");
  s.SaveToXml(root);
  std::vector<std::string> names;
  // mine turns true at OutlineWidth and stays true for every later element.
  bool mine = false;
  for (const xml::TXmlNode& e : root.Elements()) {
    mine = mine || e.Name() == "OutlineWidth";
    if (mine) names.push_back(e.Name());
  }
  const std::vector<std::string> expected{"OutlineWidth",
                                          "FillAlpha",
                                          "FillColor",
                                          "OutlineColor",
                                          "UseFill",
                                          "UseStipple",
                                          "StippleSize",
                                          "IsClosed",
                                          "CornerWidth",
                                          "CornerHeight",
                                          "CornerPropertiesArePercentage"};
  EXPECT_EQ(names, expected);
  // Booleans are written as the words True and False. Colours are written as a dollar sign and
  // eight hex digits, so 0x123456 becomes $00123456.
  EXPECT_EQ(root.ReadString("UseFill"), "True");
  EXPECT_EQ(root.ReadString("IsClosed"), "False");
  EXPECT_EQ(root.ReadString("FillColor"), "$00123456");
}

// Each contour becomes a Line element holding Point elements. An empty contour is still written
// and read back as an empty sub-path.
TEST(VectorPersistence, StoredPointsAreLinesOfPointsAndReadWithNewLines) {
  TdtpPolygonShape s;
  LoadStoredPoints(s, {{{1, 2}}, {}, {{0, 0}, {5, 6}}}, 40, 30);
  ASSERT_EQ(s.Points().size(), 3u) << "an empty line stays a sub-path";
  EXPECT_EQ(s.Points()[0], (TFloatContour{{1, 2}}));
  EXPECT_TRUE(s.Points()[1].empty());
  EXPECT_EQ(s.Points()[2], (TFloatContour{{0, 0}, {5, 6}}));
  const std::string text = ShapeXml(s);
  // The carriage-return line ends and nested indentation come from WriteIndented. The first
  // point's X of 1 is written.
  EXPECT_NE(text.find("<Line>\r\n      <Point>\r\n        <X>1</X>"), std::string::npos) << text;
  // The point (0, 0) writes no X element, and reading it back fills in 0.
  EXPECT_EQ(text.find("<X>0</X>"), std::string::npos) << "0 is the written default";
}

// Only the class name, size and an out-of-range StippleSize are given. Every other value must come
// from the written defaults.
TEST(VectorPersistence, MissingValuesReadAsTheirWrittenDefaults) {
  TdtpRectangleShape s;
  xml::TXmlDocument x;
  x.Parse("<shape><ClassName>TdtpRectangleShape</ClassName><DocWidth>10</DocWidth>"
          "<DocHeight>5</DocHeight><StippleSize>1E999</StippleSize></shape>");
  s.LoadFromXml(x.Root());
  EXPECT_EQ(s.OutlineWidth(), 0);
  EXPECT_EQ(s.CurbLeft(), 0.1f) << "the width goes through its setter";
  EXPECT_EQ(s.FillAlpha(), 0);
  EXPECT_EQ(s.FillColor(), 0);
  EXPECT_FALSE(s.UseFill() || s.UseOutline() || s.UseStipple() || s.StorePoints());
  EXPECT_TRUE(s.IsClosed());
  EXPECT_EQ(s.StippleSize(), 2) << "a value beyond the float range reads as the default";
  // With StorePoints false, the rectangle's points are generated from DocWidth 10 and DocHeight 5.
  // They start at the origin and run down the left side first.
  EXPECT_EQ(s.Points()[0], (TFloatContour{{0, 0}, {0, 5}, {10, 5}, {10, 0}})) << "generated";
  EXPECT_FLOAT_EQ(s.OuterLeft(), 0.1f) << "margins follow the values read (no outline)";
}

TEST(VectorPersistence, LoadingRecordsNoUndo) {
  TdtpDocument doc;
  auto s = std::make_unique<TdtpRoundRectShape>();
  TdtpRoundRectShape* shape = s.get();
  doc.AddShape(std::move(s));
  TdtpRoundRectShape source;
  Unusual(source);
  // Undo is cleared after AddShape, so only the load itself could raise the count above zero.
  doc.ClearUndo();
  xml::TXmlDocument x;
  source.SaveToXml(x.CreateRoot("shape"));
  shape->LoadFromXml(x.Root());
  EXPECT_EQ(doc.UndoCount(), 0);
  EXPECT_EQ(shape->OutlineWidth(), 1.25f);
  // One setter call after loading must add exactly one step.
  shape->SetOutlineWidth(2);
  EXPECT_EQ(doc.UndoCount(), 1) << "recording is back on after loading";
}

} // namespace
} // namespace dtp
