// The line shape: its arrow heads, the box that fits its end points, insertion by mouse,
// turning, point and bar drags, and its values in the card file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/kinds/vector/line_shape.h"
#include "engine/model/document.h"
#include "platform/canvas/canvas.h"
#include "tests/engine/kinds/vector/vector_fixture.h"

namespace dtp {
namespace {

using test::ShapeXml;

// Tolerance for positions that pass through rotation or scaling, where exact float equality cannot
// hold.
constexpr float kEps = 1e-4f;

// A line from a to b (parent frame).
std::unique_ptr<TdtpLineShape> MakeLine(TFloatPoint a, TFloatPoint b) {
  // Point 0 is set before point 1. The later tests read the box and the polygon straight after
  // this, with no rebuild, so each SetPoint keeps them current.
  auto s = std::make_unique<TdtpLineShape>();
  s->SetPoint(0, a);
  s->SetPoint(1, b);
  return s;
}

// Both coordinates are compared within kEps, and `what` names the failing case.
void ExpectPoint(TFloatPoint actual, TFloatPoint expected, const std::string& what) {
  EXPECT_NEAR(actual.X, expected.X, kEps) << what;
  EXPECT_NEAR(actual.Y, expected.Y, kEps) << what;
}

TEST(LineShape, NewLine) {
  TdtpLineShape s;
  EXPECT_EQ(CreateShape("TdtpLineShape")->ClassName(), "TdtpLineShape");
  EXPECT_EQ(s.InsertCursor(), -33);
  EXPECT_EQ(s.FillColor(), 0);
  EXPECT_TRUE(s.UseFill() && s.IsClosed());
  EXPECT_FALSE(s.UseOutline() || s.StorePoints());
  EXPECT_EQ(s.LineWidth(), 1);
  ASSERT_EQ(s.PointCount(), 2);
  // The default box is 40 × 30, so point 1 sits at box-local (40, 30).
  ExpectPoint(s.GetPoint(1), {40, 30}, "point 1 at the box's far corner");
  // An index past the two ends yields (0, 0) rather than failing.
  ExpectPoint(s.GetPoint(2), {0, 0}, "an index outside the list");
  for (int i : {0, 1}) {
    ASSERT_NE(s.Arrow(i), nullptr);
    EXPECT_EQ(s.Arrow(i)->Style(), asNoArrow);
    EXPECT_EQ(s.Arrow(i)->Width(), 5);
    EXPECT_EQ(s.Arrow(i)->Length(), 7);
  }
  // Only heads 0 and 1 exist, so any other index gives null.
  EXPECT_EQ(s.Arrow(2), nullptr);
  // The bar alone: one closed contour of four corners.
  ASSERT_EQ(s.Points().size(), 1u);
  // Both heads default to asNoArrow, so nothing is added beyond the bar's corners.
  EXPECT_EQ(s.Points()[0].size(), 4u);
}

// A horizontal line of length `len` with head 1 configured; head 0 is a square end, so
// the contour is q0, p0 and then head 1's points from its bar corner q1 to p1.
TEST(LineShape, ArrowHeadsReachTheEndPointAndTheBarMeetsTheirBase) {
  // headLength is 0 for every case where no head is drawn, and the checks below branch on that.
  struct Case {
    const char* name;
    uint8_t style;
    float len, width, length, lineWidth;
    float headLength; // how far back from the tip the bar ends
    float widestX;    // distance back from the tip of the head's widest points
  };
  // Worked numbers: on the short line (len 5) a length of 7 exceeds the line, so the head takes 70
  // % of 5, which is 3.5. Its widest points are at its base, 3.5 back from the tip. Diamond and
  // oval are widest halfway along their 7, at 3.5. A head no wider than the 1 mm bar is not drawn
  // at all.
  const Case cases[] = {
      {"arrow on a short line: 70 % of it", asArrow, 5, 5, 7, 1, 3.5f, 3.5f},
      {"arrow of its own length", asArrow, 20, 5, 7, 1, 7, 7},
      {"head as wide as the bar: square end", asArrow, 20, 1, 7, 1, 0, 0},
      {"head narrower than the bar: square end", asArrow, 20, 0.5f, 7, 1, 0, 0},
      {"no head", asNoArrow, 20, 5, 7, 1, 0, 0},
      {"open arrow", asOpenArrow, 20, 5, 7, 1, 7, 7},
      {"stealth arrow", asStealthArrow, 20, 5, 7, 1, 7, 7},
      {"diamond", asDiamond, 20, 5, 7, 1, 7, 3.5f},
      {"oval", asOval, 20, 5, 7, 1, 7, 3.5f},
      {"rectangle", asRectangle, 20, 5, 7, 1, 7, 7},
  };
  for (const Case& c : cases) {
    // The line is horizontal and starts at the box's left edge, so box-local X runs along it from
    // 0 to len, and the bar spans Y from -half to +half.
    auto s = MakeLine({10, 10}, {10 + c.len, 10});
    s->SetLineWidth(c.lineWidth);
    TdtpArrow& a = *s->Arrow(1);
    a.SetWidth(c.width);
    a.SetLength(c.length);
    a.SetStyle(c.style);
    // Width, length and style are all set before reading the contour, so a rebuild makes it
    // reflect all three together.
    s->RebuildPolygons();
    ASSERT_EQ(s->Points().size(), 1u) << c.name;
    const TFloatContour& all = s->Points()[0];
    ASSERT_GE(all.size(), 4u) << c.name;
    const float half = c.lineWidth / 2;
    ExpectPoint(all[0], {0, half}, std::string(c.name) + ": square start");
    ExpectPoint(all[1], {0, -half}, std::string(c.name) + ": square start");
    // The first two points are the square end at point 0; everything after them belongs to head 1.
    const TFloatContour head(all.begin() + 2, all.end());
    // For example, len 20 with headLength 7 puts the bar's end and the head's base at x = 13.
    const float base = c.len - c.headLength;
    ExpectPoint(head.front(), {base, -half}, std::string(c.name) + ": bar corner q");
    ExpectPoint(head.back(), {base, half}, std::string(c.name) + ": bar corner p");
    // maxY collects |Y|, so it starts at 0. widestX starts high so that the first widest point
    // replaces it.
    float maxX = -1e9f, maxY = 0, widestX = 1e9f;
    for (const TFloatPoint& p : head) {
      maxX = std::max(maxX, p.X);
      maxY = std::max(maxY, std::fabs(p.Y));
    }
    // A head counts as drawn only when the bar stops short of the tip.
    const bool drawn = c.headLength > 0;
    EXPECT_NEAR(maxX, c.len, kEps) << c.name << ": the head ends at the end point";
    // A drawn head spans its own width, for example 5 / 2 = 2.5. Otherwise the widest points are
    // the bar's corners at ±0.5.
    EXPECT_NEAR(maxY, drawn ? c.width / 2 : half, kEps) << c.name;
    // Among the points at the widest |Y|, the smallest X is the one furthest back from the tip.
    for (const TFloatPoint& p : head)
      if (std::fabs(std::fabs(p.Y) - maxY) < kEps) widestX = std::min(widestX, p.X);
    // Arrow, len 20, length 7: the widest points are at x = 13, so 20 − 13 = 7. Diamond: widest at
    // x = 16.5, giving 3.5. With no head the widest points are the bar corners at x = 20, giving
    // 0.
    EXPECT_NEAR(c.len - widestX, c.widestX, kEps) << c.name;
    if (!drawn) {
      // With no head, only the bar's two end corners q1 and p1 remain.
      EXPECT_EQ(head.size(), 2u) << c.name;
    }
  }
}

TEST(LineShape, CoincidentEndsKeepThePreviousPolygon) {
  auto s = MakeLine({10, 10}, {30, 20});
  const TFloatPath before = s->Points();
  // Point 1 now lands exactly on point 0, which leaves a line of zero length.
  s->SetPoint(1, {10, 10});
  EXPECT_EQ(s->Points(), before);
  // The box keeps a floor of 1 mm on each side, so zero extents become 1 × 1.
  EXPECT_EQ(s->DocWidth(), 1);
  EXPECT_EQ(s->DocHeight(), 1);
}

TEST(LineShape, BoxFitsTheEndPoints) {
  struct Case {
    const char* name;
    TFloatPoint a, b;
    TFloatRect box; // left, top, width, height as right/bottom
    TFloatPoint f0, f1;
  };
  // Horizontal: (10, 20) to (30, 20) gives left 10, top 20, width 20, and a height of 0 raised to
  // 1. LinePoints holds each end as a fraction of the box. In the diagonal case, (30, 5) becomes
  // ((30−10)/20, (5−5)/20) = (1, 0).
  const Case cases[] = {
      {"horizontal: 1 mm high", {10, 20}, {30, 20}, {10, 20, 20, 1}, {0, 0}, {1, 0}},
      {"vertical: 1 mm wide", {5, 40}, {5, 10}, {5, 10, 1, 30}, {0, 1}, {0, 0}},
      {"diagonal", {30, 5}, {10, 25}, {10, 5, 20, 20}, {1, 0}, {0, 1}},
  };
  for (const Case& c : cases) {
    auto s = MakeLine(c.a, c.b);
    EXPECT_FLOAT_EQ(s->DocLeft(), c.box.Left) << c.name;
    EXPECT_FLOAT_EQ(s->DocTop(), c.box.Top) << c.name;
    EXPECT_FLOAT_EQ(s->DocWidth(), c.box.Right) << c.name;
    EXPECT_FLOAT_EQ(s->DocHeight(), c.box.Bottom) << c.name;
    ExpectPoint(s->LinePoints()[0], c.f0, c.name);
    ExpectPoint(s->LinePoints()[1], c.f1, c.name);
    // GetPoint maps the fractions back through the box, so the parent-frame ends come back
    // unchanged.
    ExpectPoint(s->GetPoint(0), c.a, c.name);
    ExpectPoint(s->GetPoint(1), c.b, c.name);
  }
}

TEST(LineShape, InsertionRunsFromWhereTheDragStarted) {
  struct Case {
    const char* name;
    TFloatRect dragged;
    TFloatPoint p0, p1;
  };
  // The rectangle holds the drag's start corner as left/top and its end corner as right/bottom,
  // unsorted. Point 0 goes where the drag began.
  const Case cases[] = {
      {"left to right, downwards", {20, 10, 50, 30}, {20, 10}, {50, 30}},
      {"right to left", {50, 10, 20, 30}, {50, 10}, {20, 30}},
      {"bottom to top", {20, 30, 50, 10}, {20, 30}, {50, 10}},
      {"right to left, upwards", {50, 30, 20, 10}, {50, 30}, {20, 10}},
  };
  for (const Case& c : cases) {
    TdtpLineShape s;
    s.SetBoundsFromRect(c.dragged);
    ExpectPoint(s.GetPoint(0), c.p0, c.name);
    ExpectPoint(s.GetPoint(1), c.p1, c.name);
    // The polygon follows at once: the tip of the bar at point 0 lies at its box corner.
    s.RebuildPolygons();
    // Point 0 in box coordinates. For "right to left" the box is at (20, 10), so (50, 10) becomes
    // (30, 0).
    const TFloatPoint local0{c.p0.X - s.DocLeft(), c.p0.Y - s.DocTop()};
    // The first two contour points are the bar's square end at point 0, and their midpoint lies on
    // the line's end.
    const TFloatPoint mid{(s.Points()[0][0].X + s.Points()[0][1].X) / 2,
                          (s.Points()[0][0].Y + s.Points()[0][1].Y) / 2};
    ExpectPoint(mid, local0, std::string(c.name) + ": bar end 0");
  }
}

TEST(LineShape, DragLineIsADottedXorLine) {
  // A solid black background lets an XOR with white turn pixels white and then back again.
  TBitmap32 bmp(20, 20);
  bmp.Clear(0xFF000000u);
  TCanvas canvas(bmp);
  TdtpLineShape s;
  // The rectangle is read as a line from (15, 2) to (3, 14), not as a box outline.
  s.DrawDragRect(canvas, {15, 2, 3, 14}, clWhite);
  EXPECT_EQ(canvas.Pen.Mode, pmXor);
  EXPECT_EQ(canvas.Pen.Style, psDot);
  EXPECT_EQ(canvas.Brush.Style, bsClear);
  // On the diagonal from (15, 2) towards (3, 14), off it nothing.
  EXPECT_EQ(canvas.Pixel(15, 2), clWhite);
  // (3, 2) and (15, 14) are the other two corners of the box. They stay black, which shows that
  // only the diagonal was drawn.
  EXPECT_EQ(canvas.Pixel(3, 2), clBlack);
  EXPECT_EQ(canvas.Pixel(15, 14), clBlack);
  // The same line drawn again undoes itself.
  s.DrawDragRect(canvas, {15, 2, 3, 14}, clWhite);
  // XOR applied twice restores the background, which is what lets a drag erase its previous line.
  EXPECT_EQ(canvas.Pixel(15, 2), clBlack);
}

TEST(LineShape, TurningMovesThePointsAndRefitsTheBox) {
  struct Case {
    const char* name;
    float angle;
    TFloatPoint a, b, a2, b2;
  };
  // The turn is about the box's top-left corner, and positive angles turn upwards on screen. For
  // 30°, the offset (10, 0) becomes (10·cos 30°, −10·sin 30°) = (8.66, −5), so point 1 lands at
  // (18.66, 5).
  const Case cases[] = {
      // 10 mm right of the box's corner becomes 10 mm above it.
      {"90 degrees", 90, {10, 10}, {20, 10}, {10, 10}, {10, 0}},
      {"-90 degrees", -90, {10, 10}, {20, 10}, {10, 10}, {10, 20}},
      {"180 degrees", 180, {10, 10}, {20, 15}, {10, 10}, {0, 5}},
      {"30 degrees", 30, {10, 10}, {20, 10}, {10, 10}, {10 + 8.660254f, 5}},
  };
  for (const Case& c : cases) {
    auto s = MakeLine(c.a, c.b);
    s->SetDocAngle(c.angle);
    // The turn is applied to the points themselves, and the stored angle goes back to 0.
    EXPECT_EQ(s->DocAngle(), 0) << c.name << ": the angle is not kept";
    ExpectPoint(s->GetPoint(0), c.a2, c.name);
    ExpectPoint(s->GetPoint(1), c.b2, c.name);
    EXPECT_NEAR(s->DocLeft(), std::min(c.a2.X, c.b2.X), kEps) << c.name;
    EXPECT_NEAR(s->DocTop(), std::min(c.a2.Y, c.b2.Y), kEps) << c.name;
    // The refitted box spans the turned ends, with the same 1 mm floor as an unturned line.
    EXPECT_NEAR(s->DocWidth(), std::max(1.0f, std::fabs(c.a2.X - c.b2.X)), kEps) << c.name;
    EXPECT_NEAR(s->DocHeight(), std::max(1.0f, std::fabs(c.a2.Y - c.b2.Y)), kEps) << c.name;
  }
}

TEST(LineShape, PointHandlesMoveOneEndAndTheBarMovesTheLine) {
  TdtpDocument doc;
  // At 10 screen pixels per mm, the rounding in `at` still lands within the handles.
  doc.SetScreenDpm(10);
  auto made = MakeLine({10, 10}, {30, 20});
  TdtpLineShape* s = made.get();
  doc.AddShape(std::move(made));
  s->SetSelected(true);
  s->UpdateHandles();
  ASSERT_EQ(s->HandlePainter()->Handles().size(), 2u);
  // Handle positions are box-local. Point 1 at (30, 20) minus the box corner (10, 10) gives (20,
  // 10).
  ExpectPoint(s->HandlePainter()->Handles()[1].Position, {20, 10}, "handle 1 rests at point 1");
  ASSERT_EQ(s->HandlePainter()->Lines().size(), 1u);
  // The single handle line is the bar itself, which is what lets the bar be grabbed for a
  // whole-line move.
  EXPECT_EQ(s->HandlePainter()->Lines()[0].Code, hkBody);

  // Converts a point in the parent frame to whole screen pixels, as a mouse event would give them.
  const auto at = [s](float x, float y) {
    const TFloatPoint p = s->Parent()->LocalToScreen({x, y});
    return TPoint{static_cast<int>(std::lround(p.X)), static_cast<int>(std::lround(p.Y))};
  };
  struct Case {
    const char* name;
    TFloatPoint grab;
    THandleKind kind;
    int handle;
    TFloatPoint p0, p1; // after a drag by (5, -4)
  };
  const Case cases[] = {
      {"point handle 0", {10, 10}, hkPoint, 0, {15, 6}, {30, 20}},
      {"point handle 1", {30, 20}, hkPoint, 1, {10, 10}, {35, 16}},
      {"the bar", {20, 15}, hkBody, -1, {15, 6}, {35, 16}},
  };
  for (const Case& c : cases) {
    // The previous case's ApplyDrag moved the points, so both ends and the handles are reset
    // before each grab.
    s->SetPoint(0, {10, 10});
    s->SetPoint(1, {30, 20});
    s->UpdateHandles();
    // The hit test also records which handle was grabbed: the point's index, or −1 for the bar.
    ASSERT_EQ(s->HitTestHandle(at(c.grab.X, c.grab.Y)), c.kind) << c.name;
    EXPECT_EQ(s->DragHandle(), c.handle) << c.name;
    // The drag is previewed first and then committed by ApplyDrag. A point handle moves only its
    // own end, while the bar moves both ends by (5, −4).
    s->DragPreview({5, -4}, c.kind, false);
    s->ApplyDrag();
    ExpectPoint(s->GetPoint(0), c.p0, c.name);
    ExpectPoint(s->GetPoint(1), c.p1, c.name);
  }
}

TEST(LineShape, MirroredHandlesSitWhereThePictureShowsTheEnds) {
  auto s = MakeLine({10, 10}, {30, 20});
  s->SetMirrored(true);
  s->SetFlipped(true);
  s->UpdateHandles();
  // With both mirroring and flipping, each handle is reflected across the 20 × 10 box: point 0 at
  // local (0, 0) shows at (20, 10), and point 1 shows at (0, 0).
  ExpectPoint(s->HandlePainter()->Handles()[0].Position, {20, 10}, "handle 0");
  ExpectPoint(s->HandlePainter()->Handles()[1].Position, {0, 0}, "handle 1");
}

TEST(LineShape, ArrowStyleChangeRegeneratesTheLine) {
  auto s = MakeLine({0, 0}, {30, 0});
  const size_t before = s->Points()[0].size();
  int changes = 0;
  s->OnChange = [&changes](TdtpShape*) { ++changes; };
  s->Arrow(0)->SetStyle(asArrow);
  // Turning head 0 into an arrow grows the contour by three points, from the two square-end
  // corners to the bar corners plus the head's outline.
  EXPECT_EQ(s->Points()[0].size(), before + 3);
  EXPECT_EQ(changes, 1);
  s->Arrow(0)->SetStyle(asArrow);
  // Setting the same style again neither rebuilds nor fires OnChange.
  EXPECT_EQ(changes, 1) << "same style: nothing";
}

// ---------------------------------------------------------------------------------------
// card file

TEST(LinePersistence, LoadsBackWithEveryValueAwayFromTheDefaults) {
  auto s = MakeLine({40, 12.5f}, {12, 30});
  s->Arrow(0)->SetStyle(asStealthArrow);
  s->Arrow(0)->SetWidth(4.5f);
  s->Arrow(0)->SetLength(6.25f);
  s->Arrow(1)->SetStyle(asOval);
  s->Arrow(1)->SetWidth(3);
  s->Arrow(1)->SetLength(2.5f);
  s->SetLineWidth(0.75f);
  s->SetOutlineWidth(0.2f);
  s->SetFillColor(0x123456);
  s->SetFillAlpha(200);
  // Every value is set away from its default, so a load that dropped any one of them would change
  // the text that ShapeXml gives.
  const std::string saved = ShapeXml(*s);
  // The line's own values come first.
  EXPECT_LT(saved.find("<Arrow0>"), saved.find("<ClassName>"));
  EXPECT_NE(saved.find("<Style>StealthArrow</Style>"), std::string::npos);
  xml::TXmlDocument x;
  x.Parse(saved);
  auto copy = TdtpShape::CreateFromXml(x.Root());
  ASSERT_EQ(copy->ClassName(), "TdtpLineShape");
  // Saving the loaded copy must reproduce the text exactly, which covers every value the save
  // writes.
  EXPECT_EQ(ShapeXml(*copy), saved);
  const auto& c = dynamic_cast<const TdtpLineShape&>(*copy);
  EXPECT_EQ(c.Arrow(0)->Style(), asStealthArrow);
  EXPECT_EQ(c.Arrow(0)->Width(), 4.5f);
  EXPECT_EQ(c.Arrow(0)->Length(), 6.25f);
  EXPECT_EQ(c.Arrow(1)->Style(), asOval);
  EXPECT_EQ(c.LineWidth(), 0.75f);
  ExpectPoint(c.GetPoint(0), {40, 12.5f}, "point 0");
  ExpectPoint(c.GetPoint(1), {12, 30}, "point 1");
  // The loaded copy rebuilds the same contour from its arrows, width and points.
  EXPECT_EQ(c.Points(), s->Points());
}

TEST(LinePersistence, ArrowValuesAndOddFiles) {
  // Wraps the given elements in a minimal card with a 10 × 10 box at (5, 5) and loads it as a
  // line.
  const auto load = [](const std::string& inner) {
    const std::string text = "<shape><ClassName>TdtpLineShape</ClassName><DocLeft>5</DocLeft>"
                             "<DocTop>5</DocTop><DocWidth>10</DocWidth><DocHeight>10</DocHeight>" +
                             inner + "</shape>";
    xml::TXmlDocument x;
    x.Parse(text);
    auto made = TdtpShape::CreateFromXml(x.Root());
    return std::unique_ptr<TdtpLineShape>(dynamic_cast<TdtpLineShape*>(made.release()));
  };
  // The names are listed in style order, so the index read back must equal the style value.
  const char* names[] = {"NoArrow", "Arrow", "OpenArrow", "StealthArrow",
                         "Diamond", "Oval",  "Rectangle"};
  for (int i = 0; i < 7; ++i) {
    auto s = load(std::string("<Arrow1><Style>") + names[i] + "</Style></Arrow1>");
    EXPECT_EQ(s->Arrow(1)->Style(), i) << names[i];
    // An arrow element that is present but lacks Width reads as 0, while an absent Arrow0 element
    // leaves head 0 at its default of 5.
    EXPECT_EQ(s->Arrow(1)->Width(), 0) << names[i] << ": a missing width reads as 0";
    EXPECT_EQ(s->Arrow(0)->Width(), 5) << "a missing arrow element keeps the arrow";
  }
  auto s = load("<Arrow0><Style>arrow</Style><Width>3</Width></Arrow0>");
  EXPECT_EQ(s->Arrow(0)->Style(), asNoArrow) << "names compare with case";
  EXPECT_EQ(s->Arrow(0)->Width(), 3);
  // This file has no line width element, so the width falls to 0 instead of keeping the default of
  // 1.
  EXPECT_EQ(s->LineWidth(), 0) << "a missing line width reads as 0";

  // A third point stays at the box's corner: only points 0 and 1 can be set.
  s = load("<Points><Point><X>20</X><Y>10</Y></Point><Point><X>30</X><Y>40</Y></Point>"
           "<Point><X>1</X><Y>1</Y></Point></Points>");
  ASSERT_EQ(s->PointCount(), 3);
  ExpectPoint(s->GetPoint(0), {20, 10}, "point 0");
  ExpectPoint(s->GetPoint(1), {30, 40}, "point 1");
  // LinePoints()[2] stays at fraction (0, 0), which is the box's top-left corner.
  ExpectPoint(s->LinePoints()[2], {0, 0}, "point 2");
}

TEST(LinePersistence, LineWidthChangeUndoes) {
  TdtpDocument doc;
  auto made = MakeLine({10, 10}, {30, 20});
  TdtpLineShape* s = made.get();
  doc.AddShape(std::move(made));
  // Adding the shape may itself record history, so clearing it leaves the width change as the only
  // undoable step.
  doc.ClearUndo();
  s->SetLineWidth(2.5f);
  doc.Undo();
  EXPECT_EQ(s->LineWidth(), 1);
}

TEST(LineShape, PointMovesAndTurnsUndoAndRedoAsOneStep) {
  struct Case {
    const char* name;
    std::function<void(TdtpLineShape&)> act;
    TFloatPoint p0, p1; // after the change
  };
  const Case cases[] = {
      {"point 0 dragged past point 1",
       [](TdtpLineShape& s) {
         s.SetPoint(0, {40, 25});
       },
       {40, 25},
       {30, 20}},
      {"turned by 90 degrees", [](TdtpLineShape& s) { s.SetDocAngle(90); }, {10, 10}, {20, -10}},
  };
  for (const Case& c : cases) {
    TdtpDocument doc;
    auto made = MakeLine({10, 10}, {30, 20});
    TdtpLineShape* s = made.get();
    doc.AddShape(std::move(made));
    doc.ClearUndo();
    c.act(*s);
    ExpectPoint(s->GetPoint(0), c.p0, c.name);
    ExpectPoint(s->GetPoint(1), c.p1, c.name);
    ASSERT_TRUE(doc.Undo()) << c.name;
    ExpectPoint(s->GetPoint(0), {10, 10}, std::string(c.name) + ": undone");
    ExpectPoint(s->GetPoint(1), {30, 20}, std::string(c.name) + ": undone");
    // The turn changes both points and the box, yet it is recorded as a single undo step.
    EXPECT_FALSE(doc.CanUndo()) << c.name << ": one step";
    ASSERT_TRUE(doc.Redo()) << c.name;
    ExpectPoint(s->GetPoint(0), c.p0, std::string(c.name) + ": redone");
    ExpectPoint(s->GetPoint(1), c.p1, std::string(c.name) + ": redone");
  }
}

} // namespace
} // namespace dtp
