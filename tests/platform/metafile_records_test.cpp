// Every record type the player handles, played from a builder-made file: each row draws
// with it and names pixels that must come out as expected ('.' untouched, 'P' pen red,
// 'B' brush blue, 'G' green, 'K' black, 'W' white).

#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/bytes.h"

#include "tests/platform/metafile_test_support.h"

namespace dtp {
namespace {

using test::Classify;
using test::kMfBlue;
using test::kMfGreen;
using test::kMfRed;
using test::MakePicture;
using test::PlayPicture;
using test::TDraw;

// Bit flags: fBoth is fEmf | fWmf, and CasesByFormat tests each bit on its own.
enum TFormats { fEmf = 1, fWmf = 2, fBoth = 3 };

// Formats says which formats have the records Draw writes. Probes names pixel positions and the
// class each must Classify as.
struct TRecordCase {
  const char* Name;
  int Formats;
  TDraw Draw;
  const char* Probes; // "x,y=C x,y=C ..."
};

// The apex is at the top, since y grows downwards; (50,70) lies inside and (15,20) outside.
const std::vector<TPoint> kTriangle = {{10, 90}, {50, 10}, {90, 90}};

// Half-open squares at opposite corners: pixel 39 is inside, 40 is outside, and the centre lies
// between them.
const TRect kTwoSquares[] = {{10, 10, 40, 40}, {60, 60, 90, 90}};

// The whole picture filled without an outline, in white or in green.
void Field(TMetafileBuilder& b, uint32_t color) {
  // A null pen makes the rectangle fill only, so no pen colour appears at its edge.
  b.SelectObject(b.CreatePen(PS_NULL, 0, 0));
  b.SelectObject(b.CreateBrush(BS_SOLID, color));
  b.Rectangle(0, 0, 91, 91);
}
void WhiteField(TMetafileBuilder& b) {
  Field(b, 0xFFFFFF);
}
void GreenField(TMetafileBuilder& b) {
  Field(b, kMfGreen);
}

std::vector<uint32_t> Quadrants() {
  // Top row red, green; bottom row blue, white (BGRA values).
  return {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
}

// A raw record's payload of 32-bit (EMF) or 16-bit (WMF) values.
std::vector<uint8_t> Values(bool enhanced, std::initializer_list<int> values) {
  // Each int is written as an Int32 for EMF, or cut to its low 16 bits for WMF.
  std::vector<uint8_t> out;
  TByteWriter w(out);
  for (int v : values)
    if (enhanced)
      w.Int32(v);
    else
      w.Int16(static_cast<int16_t>(v));
  return out;
}

// In each Probes string a point is x,y in the 100 × 100 played picture. Right and bottom edges are
// exclusive, so Rectangle(10, 10, 90, 90) paints column 89 but not column 90.
const TRecordCase kCases[] = {
    {"Rectangle", fBoth, [](auto& b) { b.Rectangle(10, 10, 90, 90); },
     "50,50=B 10,50=P 89,50=P 90,50=. 5,5=."},
    {"RoundRect", fBoth, [](auto& b) { b.RoundRect(10, 10, 90, 90, 40, 40); },
     "50,50=B 11,11=. 50,10=P"},
    {"Ellipse", fBoth, [](auto& b) { b.Ellipse(10, 10, 90, 90); }, "50,50=B 13,13=. 10,50=P"},
    {"Polygon", fBoth, [](auto& b) { b.Polygon(kTriangle); }, "50,70=B 15,20=. 50,90=P"},
    {"Polygon16", fEmf, [](auto& b) { b.Polygon(kTriangle, true); }, "50,70=B 15,20=."},
    {"Polyline", fBoth,
     [](auto& b) {
       const TPoint line[] = {{10, 50}, {90, 50}};
       // The last point is not drawn, so (90,50) stays untouched.
       b.Polyline(line);
     },
     "50,50=P 10,50=P 90,50=. 50,51=."},
    {"Polyline16", fEmf,
     [](auto& b) {
       const TPoint line[] = {{10, 50}, {90, 50}};
       b.Polyline(line, true);
     },
     "50,50=P 50,51=."},
    {"PolyPolygon", fBoth,
     [](auto& b) {
       const std::vector<std::vector<TPoint>> parts = {{{10, 10}, {40, 10}, {40, 40}, {10, 40}},
                                                       {{60, 60}, {90, 60}, {90, 90}, {60, 90}}};
       // Two disjoint squares in one record; the gap between them stays clear.
       b.PolyPolygon(parts);
     },
     "25,25=B 75,75=B 50,50=."},
    {"PolyPolygon16", fEmf,
     [](auto& b) {
       const std::vector<std::vector<TPoint>> parts = {{{10, 10}, {40, 10}, {40, 40}, {10, 40}}};
       b.PolyPolygon(parts, true);
     },
     "25,25=B 50,50=."},
    {"AlternateFillLeavesNestedHole", fBoth,
     [](auto& b) {
       const std::vector<std::vector<TPoint>> parts = {{{10, 10}, {90, 10}, {90, 90}, {10, 90}},
                                                       {{30, 30}, {70, 30}, {70, 70}, {30, 70}}};
       // Under ALTERNATE, a ray from inside the inner square crosses two edges, an even count, so
       // that area stays a hole.
       b.SetPolyFillMode(ALTERNATE);
       b.PolyPolygon(parts);
     },
     "20,20=B 50,50=."},
    {"WindingFillFillsNestedSameDirection", fBoth,
     [](auto& b) {
       const std::vector<std::vector<TPoint>> parts = {{{10, 10}, {90, 10}, {90, 90}, {10, 90}},
                                                       {{30, 30}, {70, 30}, {70, 70}, {30, 70}}};
       // Under WINDING, both squares run the same way, so the inner area has winding number 2 and
       // is filled.
       b.SetPolyFillMode(WINDING);
       b.PolyPolygon(parts);
     },
     "20,20=B 50,50=B"},
    {"MoveToLineTo", fBoth,
     [](auto& b) {
       b.MoveTo(10, 30);
       // Like Polyline, LineTo leaves its end pixel, (90,30), unpainted.
       b.LineTo(90, 30);
     },
     "10,30=P 50,30=P 90,30=. 50,31=."},
    {"Arc", fBoth, [](auto& b) { b.Arc(10, 10, 90, 90, 90, 50, 10, 50); },
     "50,10=P 50,89=. 50,50=."},
    {"Chord", fBoth, [](auto& b) { b.Chord(10, 10, 90, 90, 90, 50, 10, 50); }, "50,30=B 50,70=."},
    {"Pie", fBoth, [](auto& b) { b.Pie(10, 10, 90, 90, 90, 50, 50, 10); },
     "65,35=B 35,65=. 35,35=."},
    {"PolyBezier", fEmf,
     [](auto& b) {
       const TPoint pts[] = {{10, 50}, {30, 50}, {70, 50}, {90, 50}};
       // Control points on y = 50 make the curve a straight segment.
       b.PolyBezier(pts);
     },
     "50,50=P 50,40=."},
    {"PolyBezier16", fEmf,
     [](auto& b) {
       const TPoint pts[] = {{10, 50}, {30, 50}, {70, 50}, {90, 50}};
       b.PolyBezier(pts, true);
     },
     "50,50=P"},
    {"PolyBezierTo", fEmf,
     [](auto& b) {
       const TPoint pts[] = {{30, 20}, {70, 20}, {90, 20}};
       b.MoveTo(10, 20);
       // PolyBezierTo starts at the current position (10,20) and leaves it at (90,20), so the
       // LineTo runs down x = 90 and passes (90,40).
       b.PolyBezierTo(pts);
       b.LineTo(90, 60); // continues from the curve's end
     },
     "50,20=P 90,40=P"},
    {"PolyBezierTo16", fEmf,
     [](auto& b) {
       const TPoint pts[] = {{30, 20}, {70, 20}, {90, 20}};
       b.MoveTo(10, 20);
       b.PolyBezierTo(pts, true);
     },
     "50,20=P"},
    {"FillPath", fEmf,
     [](auto& b) {
       b.BeginPath();
       b.MoveTo(10, 10);
       b.LineTo(90, 10);
       b.LineTo(90, 90);
       b.LineTo(10, 90);
       b.CloseFigure();
       b.EndPath();
       // FillPath draws no outline, so the left edge at (10,50) is brush blue.
       b.FillPath();
     },
     "50,50=B 10,50=B 95,50=."},
    {"StrokePath", fEmf,
     [](auto& b) {
       b.BeginPath();
       b.MoveTo(10, 10);
       b.LineTo(90, 10);
       b.LineTo(90, 90);
       b.LineTo(10, 90);
       b.CloseFigure();
       b.EndPath();
       // StrokePath draws the outline only, so the inside stays untouched.
       b.StrokePath();
     },
     "50,50=. 10,50=P 50,10=P"},
    {"StrokeAndFillPathWithShapes", fEmf,
     [](auto& b) {
       b.BeginPath();
       // Shapes drawn inside a path become its figures and appear only through StrokeAndFillPath.
       b.Rectangle(10, 10, 50, 50);
       b.Ellipse(60, 60, 90, 90);
       b.EndPath();
       b.StrokeAndFillPath();
     },
     "30,30=B 10,30=P 75,75=B 55,55=."},
    {"NothingDrawnWhileRecordingAPath", fEmf,
     [](auto& b) {
       b.BeginPath();
       b.Rectangle(10, 10, 90, 90);
       // The path is ended but never stroked or filled, so nothing reaches the picture.
       b.EndPath();
     },
     "50,50=. 10,50=."},
    {"WindowAndViewportAnisotropic", fEmf,
     [](auto& b) {
       b.SetMapMode(MM_ANISOTROPIC);
       b.SetWindowOrg(100, 100);
       b.SetWindowExt(200, 200);
       b.SetViewportOrg(0, 0);
       b.SetViewportExt(100, 100);
       // A 200-unit window on a 100-unit viewport halves coordinates: (120 - 100) / 2 = 10 and
       // (160 - 100) / 2 = 30. Pixel 15 is therefore inside, and 9 and 31 are outside.
       b.Rectangle(120, 120, 160, 160);
     },
     "15,15=B 9,9=. 31,31=."},
    {"IsotropicKeepsTheSmallerScale", fEmf,
     [](auto& b) {
       b.SetMapMode(MM_ISOTROPIC);
       b.SetWindowExt(100, 50);
       b.SetViewportExt(100, 100);
       // The scales would be 1 across and 2 down. Isotropic mapping takes 1 for both, so the
       // 50-high rectangle fills only the top half.
       b.Rectangle(0, 0, 100, 50);
     },
     "50,25=B 50,75=."},
    {"MapModeTextIgnoresExtents", fEmf,
     [](auto& b) {
       b.SetWindowExt(200, 200);
       b.SetViewportExt(100, 100);
       // In the default text mode the extents have no effect, so the rectangle is drawn 1:1.
       b.Rectangle(10, 10, 90, 90);
     },
     "80,80=B"},
    {"MetricMapModePointsUp", fEmf,
     [](auto& b) {
       b.SetMapMode(MM_LOMETRIC); // 0.1 mm, y up: 100 units are 37.8 pixels
       // Negative y points down on screen, so the square runs from the top-left corner about 38
       // pixels each way.
       b.Rectangle(0, 0, 100, -100);
     },
     "20,20=B 45,20=. 20,45=."},
    {"WindowMapsOntoTheBox", fWmf,
     [](auto& b) {
       b.SetWindowOrg(100, 100);
       b.SetWindowExt(200, 200);
       // In WMF the window alone maps onto the box, which gives the same halving as the EMF
       // anisotropic case.
       b.Rectangle(120, 120, 160, 160);
     },
     "15,15=B 9,9=. 31,31=."},
    {"SetWorldTransform", fEmf,
     [](auto& b) {
       b.SetWorldTransform({1, 0, 0, 1, 50, 50});
       // Translation by (50,50) moves the square to 50..70.
       b.Rectangle(0, 0, 20, 20);
     },
     "60,60=B 10,10=."},
    {"ModifyWorldTransform", fEmf,
     [](auto& b) {
       b.SetWorldTransform({1, 0, 0, 1, 10, 10});
       b.ModifyWorldTransform({2, 0, 0, 2, 0, 0}, MWT_LEFTMULTIPLY); // scale, then translate
       // The square 0..20 is scaled to 0..40, then moved by 10 to 10..50, so 45 is inside and 55
       // is outside.
       b.Rectangle(0, 0, 20, 20);
     },
     "45,45=B 55,55=. 5,5=."},
    {"RotatedEllipseBecomesPolygon", fEmf,
     [](auto& b) {
       b.SetWorldTransform({0.7071f, 0.7071f, -0.7071f, 0.7071f, 50, 50});
       // A 45-degree turn about the origin, then a move to (50,50), lays the 80 × 20 ellipse along
       // the down-right diagonal. (70,70) is inside it and (70,30) is not.
       b.Ellipse(-40, -10, 40, 10);
     },
     "70,70=B 70,30=. 50,50=B"},
    {"SaveAndRestoreDC", fBoth,
     [](auto& b) {
       b.SaveDC();
       b.SelectObject(b.CreateBrush(BS_SOLID, kMfGreen));
       // Restoring to the last save brings the blue brush back, so the green one never draws.
       b.RestoreDC(-1);
       b.Rectangle(10, 10, 90, 90);
     },
     "50,50=B"},
    {"IntersectClipRect", fBoth,
     [](auto& b) {
       b.IntersectClipRect(0, 0, 50, 100);
       // Clipping to x < 50 keeps only the left half.
       b.Rectangle(10, 10, 90, 90);
     },
     "30,50=B 70,50=. 89,50=."},
    {"ExcludeClipRect", fBoth,
     [](auto& b) {
       b.ExcludeClipRect(0, 0, 50, 100);
       b.Rectangle(10, 10, 90, 90);
     },
     "30,50=. 70,50=B"},
    {"HatchBrushTransparent", fBoth,
     [](auto& b) {
       b.SetBkMode(TRANSPARENT);
       b.SelectObject(b.CreateBrush(BS_HATCHED, kMfBlue, HS_HORIZONTAL));
       // Transparent mode leaves the gaps between horizontal hatch lines unpainted. Lines fall on
       // y = 16 and y = 24, and 17 lies between them.
       b.Rectangle(10, 10, 90, 90);
     },
     "40,16=B 40,17=. 40,24=B"},
    {"HatchBrushOpaquePaintsBackground", fBoth,
     [](auto& b) {
       b.SelectObject(b.CreateBrush(BS_HATCHED, kMfBlue, HS_VERTICAL));
       // Opaque mode, the default, fills the gaps between the vertical lines with the white
       // background.
       b.Rectangle(10, 10, 90, 90);
     },
     "40,50=B 41,50=W"},
    {"DibPatternBrush", fBoth,
     [](auto& b) {
       const uint32_t green[] = {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00};
       // A 2 × 2 all-green pattern; the outline stays pen red.
       b.SelectObject(b.CreatePatternBrush(2, 2, green));
       b.Rectangle(10, 10, 90, 90);
     },
     "50,50=G 10,50=P"},
    {"NullPenAndBrushStyles", fBoth,
     [](auto& b) {
       b.SelectObject(b.CreatePen(PS_NULL, 1, kMfRed));
       b.SelectObject(b.CreateBrush(BS_NULL, kMfBlue));
       b.Rectangle(10, 10, 90, 90);
       b.SelectObject(b.CreateBrush(BS_SOLID, kMfGreen));
       // The pen is still null, so the green rectangle's edge pixel (60,65) takes the brush
       // colour.
       b.Rectangle(60, 60, 70, 70);
     },
     "50,50=. 10,50=. 65,65=G 60,65=G"},
    {"StockObjects", fEmf,
     [](auto& b) {
       b.SelectObject(TMetafileBuilder::StockObject(BLACK_BRUSH));
       b.SelectObject(TMetafileBuilder::StockObject(WHITE_PEN));
       // Stock objects are selected by their stock index, without a create record.
       b.Rectangle(10, 10, 90, 90);
     },
     "50,50=K 10,50=W"},
    {"WidePen", fBoth,
     [](auto& b) {
       // A 7-wide pen centred on y = 50 covers rows 47 to 53.
       b.SelectObject(b.CreatePen(PS_SOLID, 7, kMfRed));
       b.MoveTo(10, 50);
       b.LineTo(90, 50);
     },
     "50,47=P 50,53=P 50,44=."},
    {"DashedPen", fBoth,
     [](auto& b) {
       b.SelectObject(b.CreatePen(PS_DOT, 1, kMfRed)); // 3 on, 3 off
       b.MoveTo(10, 50);
       b.LineTo(90, 50);
     },
     "10,50=P 13,50=. 16,50=P"},
    {"DeletedObjectCannotBeSelected", fBoth,
     [](auto& b) {
       const uint32_t green = b.CreateBrush(BS_SOLID, kMfGreen);
       b.DeleteObject(green);
       b.SelectObject(green);
       // Selecting a deleted handle changes nothing, so the setup's blue brush fills the
       // rectangle.
       b.Rectangle(10, 10, 90, 90);
     },
     "50,50=B"},
    {"ExtSelectClipRgnWithoutRegionEndsClipping", fEmf,
     [](auto& b) {
       b.IntersectClipRect(0, 0, 50, 100);
       // A region size of 0 with RGN_COPY removes the clip, so the right half is drawn too.
       b.Raw(EMR_EXTSELECTCLIPRGN, Values(true, {0, RGN_COPY}));
       b.Rectangle(10, 10, 90, 90);
     },
     "70,50=B"},
    {"ExtSelectClipRgnByBoundingRectangle", fEmf,
     [](auto& b) {
       // 48 bytes of region data: a 32-byte header (type 1, one rectangle, bounds (0,0)-(49,99)),
       // then that rectangle. The clip keeps x below 49.
       b.Raw(EMR_EXTSELECTCLIPRGN,
             Values(true, {48, RGN_COPY, 32, 1, 1, 48, 0, 0, 49, 99, 0, 0, 49, 99}));
       b.Rectangle(10, 10, 90, 90);
     },
     "30,50=B 70,50=."},
    {"ScaleWindowExt", fEmf,
     [](auto& b) {
       b.SetMapMode(MM_ANISOTROPIC);
       b.SetWindowExt(100, 100);
       b.SetViewportExt(100, 100);
       b.Raw(EMR_SCALEWINDOWEXTEX, Values(true, {2, 1, 2, 1}));
       // Doubling the window extent to 200 on a viewport of 100 halves coordinates, so 100..180
       // becomes 50..90.
       b.Rectangle(100, 100, 180, 180);
     },
     "70,70=B 30,30=."},
    {"ScaleWindowExtWmf", fWmf,
     [](auto& b) {
       // WMF stores these parameters in the order y denominator, y numerator, x denominator, x
       // numerator. Both axes therefore scale by 2/1, and the rectangle lands where it does in the
       // EMF case.
       b.Raw(META_SCALEWINDOWEXT, Values(false, {1, 2, 1, 2}));
       b.Rectangle(100, 100, 180, 180);
     },
     "70,70=B 30,30=."},
    {"SetROP2XorPen", fBoth,
     [](auto& b) {
       b.Rectangle(10, 10, 90, 90);
       b.Raw(b.Enhanced() ? uint32_t(EMR_SETROP2) : uint32_t(META_SETROP2),
             Values(b.Enhanced(), {R2_XORPEN}));
       // Drawing the same red outline and blue fill over themselves with XOR cancels them to
       // black.
       b.Rectangle(10, 10, 90, 90);
     },
     "50,50=K 10,50=K"},
    {"ArcTo", fEmf,
     [](auto& b) {
       b.MoveTo(10, 90);
       // ArcTo draws a line from the current point (10,90) to the arc's start at (90,50), passing
       // (50,70). It then draws the upper half arc.
       b.Raw(EMR_ARCTO, Values(true, {10, 10, 90, 90, 90, 50, 10, 50}));
     },
     "50,70=P 50,10=P 50,89=."},
    {"AngleArc", fEmf,
     [](auto& b) {
       b.MoveTo(50, 50);
       std::vector<uint8_t> payload = Values(true, {50, 50, 40});
       TByteWriter(payload).Float32(0).Float32(90);
       // Centre (50,50), radius 40, start 0 degrees, sweep 90 degrees. This draws a line from
       // (50,50) to (90,50), then a quarter arc up to (50,10).
       b.Raw(EMR_ANGLEARC, payload);
     },
     "70,50=P 50,90=. 30,50=."},
    {"PolyDraw", fEmf,
     [](auto& b) {
       std::vector<uint8_t> payload = Values(true, {0, 0, 0, 0, 3, 10, 10, 90, 10, 90, 90});
       // Zero bounds, then 3 points, (10,10), (90,10) and (90,90), then one type byte per point.
       // The close flag draws the diagonal back to (10,10), passing through (50,50).
       TByteWriter(payload).UInt8(PT_MOVETO).UInt8(PT_LINETO).UInt8(PT_LINETO | PT_CLOSEFIGURE);
       b.Raw(EMR_POLYDRAW, payload);
     },
     "50,10=P 90,50=P 50,50=P 10,50=."},
    {"SetArcDirectionClockwise", fEmf,
     [](auto& b) {
       b.Raw(EMR_SETARCDIRECTION, Values(true, {AD_CLOCKWISE}));
       // Drawn clockwise, the same arc from (90,50) to (10,50) passes through the bottom instead
       // of the top.
       b.Arc(10, 10, 90, 90, 90, 50, 10, 50);
     },
     "50,90=P 50,10=."},
    {"SelectClipPath", fEmf,
     [](auto& b) {
       b.BeginPath();
       b.Rectangle(0, 0, 50, 100);
       b.EndPath();
       b.Raw(EMR_SELECTCLIPPATH, Values(true, {RGN_COPY}));
       // The 0..50 path becomes the clip, so only the left half of the rectangle shows.
       b.Rectangle(10, 10, 90, 90);
     },
     "30,50=B 70,50=."},
    {"StretchDIBits24", fBoth,
     [](auto& b) { b.StretchDIBits(0, 0, 100, 100, 2, 2, Quadrants(), 24); },
     "25,25=P 75,25=G 25,75=B 75,75=W"},
    {"StretchDIBits32Mirrored", fBoth,
     [](auto& b) { b.StretchDIBits(100, 0, -100, 100, 2, 2, Quadrants(), 32); },
     "25,25=G 75,25=P 25,75=W 75,75=B"},
    // Regions: EMF's in the device's pixels, WMF's region objects in logical units, which
    // here are the same.
    {"FillRgn", fBoth,
     [](auto& b) { b.FillRegion(kTwoSquares, b.CreateBrush(BS_SOLID, kMfGreen)); },
     "10,10=G 39,39=G 40,20=. 9,9=. 75,75=G 50,50=."},
    {"PaintRgnWithTheSelectedBrush", fBoth, [](auto& b) { b.PaintRegion(kTwoSquares); },
     "20,20=B 75,75=B 50,50=. 40,40=."},
    {"PaintRgnHatchedOnOpaqueBackground", fBoth,
     [](auto& b) {
       // (12,16) lies on a hatch line, (12,17) lies between lines and is filled white, and (9,17)
       // is outside the region.
       b.SelectObject(b.CreateBrush(BS_HATCHED, kMfBlue, HS_HORIZONTAL));
       b.PaintRegion(kTwoSquares);
     },
     "12,16=B 12,17=W 9,17=. 50,50=."},
    // Strokes 3 wide and 2 high inside the edge of [10, 90)².
    {"FrameRgn", fBoth,
     [](auto& b) {
       const TRect square[] = {{10, 10, 90, 90}};
       // Upright strokes 3 wide and level strokes 2 high, all inside the square.
       b.FrameRegion(square, b.CreateBrush(BS_SOLID, kMfGreen), 3, 2);
     },
     "10,50=G 12,50=G 13,50=. 87,50=G 89,50=G 86,50=. 90,50=. "
     "50,10=G 50,11=G 50,12=. 50,88=G 50,89=G 50,87=. 50,50=. 9,50=."},
    {"FrameRgnOfNoHeightHasOnlyUprightStrokes", fBoth,
     [](auto& b) {
       const TRect square[] = {{10, 10, 90, 90}};
       // A height of 0 leaves only the left and right strokes.
       b.FrameRegion(square, b.CreateBrush(BS_SOLID, kMfGreen), 3, 0);
     },
     "10,50=G 12,50=G 13,50=. 88,50=G 50,10=. 50,89=."},
    // White inverts to black, twice back to white; outside the region nothing changes.
    {"InvertRgn", fBoth,
     [](auto& b) {
       WhiteField(b);
       const TRect band[] = {{20, 20, 80, 40}};
       // The band 20..40 turns black.
       b.InvertRegion(band);
       const TRect lower[] = {{20, 30, 80, 60}};
       // Rows 30..40 are inverted a second time, back to white; rows 40..60 are inverted once and
       // turn black.
       b.InvertRegion(lower);
     },
     "50,25=K 50,35=W 50,50=K 50,65=W 10,10=W 95,95=."},
    {"RegionRecordsKeepToTheClip", fBoth,
     [](auto& b) {
       b.IntersectClipRect(0, 0, 30, 100);
       // The square reaching to x = 40 is cut off at x = 30.
       b.FillRegion(kTwoSquares, b.CreateBrush(BS_SOLID, kMfGreen));
     },
     "20,20=G 35,20=. 75,75=."},
    {"OffsetClipRgnMovesTheClipRectangle", fBoth,
     [](auto& b) {
       b.IntersectClipRect(10, 10, 40, 40);
       // The clip 10..40 moved by (50,10) becomes 60..90 across and 20..50 down.
       b.OffsetClipRgn(50, 10);
       GreenField(b);
     },
     "20,20=. 70,30=G 70,15=. 89,49=G 90,50=."},
    {"OffsetClipRgnMovesTheClipArea", fBoth,
     [](auto& b) {
       const TRect parts[] = {{10, 10, 40, 40}, {10, 50, 20, 60}};
       b.SelectClipRegion(parts, RGN_COPY);
       // Both clip parts move 50 across, to 60..90 and 60..70.
       b.OffsetClipRgn(50, 0);
       GreenField(b);
     },
     "20,20=. 70,20=G 15,55=. 65,55=G 75,55=."},
    {"OffsetClipRgnWithoutAClipChangesNothing", fBoth,
     [](auto& b) {
       // There is no clip to move, so the field fills everything.
       b.OffsetClipRgn(50, 50);
       GreenField(b);
     },
     "5,5=G 50,50=G"},
    // The text records' rectangle: filled in the background colour without any text.
    {"ExtTextOutOpaqueRectangle", fBoth,
     [](auto& b) {
       // ETO_OPAQUE fills the rectangle with the background colour even when the string is empty.
       b.TextOut(0, 0, u"", {}, ETO_OPAQUE, {10, 10, 60, 40});
     },
     "10,10=W 59,39=W 60,20=. 20,40=. 9,20=."},
    // Glyph indices are not drawn as characters, but their rectangle is filled.
    {"ExtTextOutOpaqueRectangleOfGlyphIndices", fEmf,
     [](auto& b) {
       b.SelectObject(b.CreateFont(-30, 400, false, "Liberation Sans"));
       // Every probe inside the rectangle stays background white.
       b.TextOut(12, 12, u"\x0024\x0025", {}, ETO_OPAQUE | ETO_GLYPH_INDEX, {10, 10, 60, 40});
     },
     "10,10=W 30,25=W 59,39=W 60,20=."},
    {"ExtTextOutRectangleIgnoredWithoutOptions", fBoth,
     [](auto& b) {
       // With neither ETO_OPAQUE nor ETO_CLIPPED set, the rectangle has no effect.
       b.TextOut(0, 0, u"", {}, 0, {10, 10, 60, 40});
     },
     "20,20=."},
    // PS_ALTERNATE: every other pixel, from the first.
    {"AlternatePen", fBoth,
     [](auto& b) {
       // EMF builds the pen with ExtCreatePen and a cosmetic style; WMF passes PS_ALTERNATE to
       // CreatePen.
       b.SelectObject(b.Enhanced() ? b.ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, kMfRed)
                                   : b.CreatePen(PS_ALTERNATE, 1, kMfRed));
       b.MoveTo(10, 50);
       b.LineTo(90, 50);
     },
     "10,50=P 11,50=. 12,50=P 13,50=. 50,50=P 51,50=."},
};

// Every case in each format that has its records.
std::vector<std::pair<TRecordCase, bool>> CasesByFormat() {
  std::vector<std::pair<TRecordCase, bool>> out;
  for (const TRecordCase& c : kCases)
    for (const bool enhanced : {true, false})
      if (c.Formats & (enhanced ? fEmf : fWmf)) out.emplace_back(c, enhanced);
  return out;
}

class MetafileRecordTest : public ::testing::TestWithParam<std::pair<TRecordCase, bool>> {};

TEST_P(MetafileRecordTest, RecordChangesThePixelsItShould) {
  const auto& [c, enhanced] = GetParam();
  const std::vector<uint8_t> file = MakePicture(enhanced, c.Draw);
  const TBitmap32 bitmap = PlayPicture(file);
  test::ExpectProbes(bitmap, c.Probes);
}

INSTANTIATE_TEST_SUITE_P(Records, MetafileRecordTest, ::testing::ValuesIn(CasesByFormat()),
                         [](const auto& info) {
                           // The suffix keeps the EMF and WMF runs of one case apart.
                           return std::string(info.param.first.Name) +
                                  (info.param.second ? "_Emf" : "_Wmf");
                         });

TEST(MetafileTextTest, TextIsDrawnInTheTextColourAtItsReferencePoint) {
  for (const bool enhanced : {true, false}) {
    const std::vector<uint8_t> file = MakePicture(enhanced, [](TMetafileBuilder& b) {
      // A negative height asks for a character height of 40 pixels, at bold weight 700.
      b.SelectObject(b.CreateFont(-40, 700, false, "Liberation Sans"));
      b.SetTextColor(kMfRed);
      b.TextOut(10, 30, u"HH");
    });
    const TBitmap32 bitmap = PlayPicture(file);
    int red = 0, above = 0, background = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const char c = Classify(bitmap.Pixel(x, y));
        if (c == 'P') ++red;
        if (c == 'W') ++background; // the default opaque background mode
        // Any touched pixel above the reference line counts. With top alignment, nothing may lie
        // above y = 30.
        if (c != '.' && y < 30) ++above;
      }
    EXPECT_GT(red, 100) << enhanced;
    EXPECT_GT(background, 100) << enhanced;
    EXPECT_EQ(above, 0) << enhanced;
    // Just inside the text cell's top-left corner is background, not glyph.
    EXPECT_EQ(Classify(bitmap.Pixel(11, 31)), 'W') << enhanced;
  }
}

// The stock palette's number lies among the stock fonts'; selecting it must not replace
// the font the text is drawn in.
TEST(MetafileStockObjectTest, SelectingTheDefaultPaletteKeepsTheFont) {
  const auto text = [](bool palette) {
    return PlayPicture(MakePicture(true, [&](TMetafileBuilder& b) {
      b.SelectObject(b.CreateFont(-40, 700, false, "Liberation Sans"));
      if (palette) b.SelectObject(TMetafileBuilder::StockObject(DEFAULT_PALETTE));
      b.SetTextColor(kMfRed);
      b.TextOut(10, 30, u"HH");
    }));
  };
  // The same picture with and without the palette select, compared pixel by pixel.
  const TBitmap32 with = text(true), without = text(false);
  int differing = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) differing += with.Pixel(x, y) != without.Pixel(x, y);
  EXPECT_EQ(differing, 0);
}

TEST(MetafileHookTest, HookOverridesPenAndBrushForEveryRecord) {
  const std::vector<uint8_t> file =
      MakePicture(true, [](TMetafileBuilder& b) { b.Rectangle(10, 10, 90, 90); });
  std::vector<uint32_t> types;
  // The hook runs once per record with that record's type. The pen and brush it forces are what
  // the record draws with.
  const TBitmap32 bitmap = PlayPicture(file, 100, [&](TCanvas& canvas, uint32_t type) {
    types.push_back(type);
    canvas.Brush = TBrush{static_cast<TColor>(kMfGreen), bsSolid, nullptr};
    canvas.Pen.Color = 0;
  });
  EXPECT_EQ(Classify(bitmap.Pixel(50, 50)), 'G');
  EXPECT_EQ(Classify(bitmap.Pixel(10, 50)), 'K');
  // Only the setup records and the rectangle reach the hook; the header and the end record do not.
  EXPECT_EQ(types, (std::vector<uint32_t>{EMR_CREATEPEN, EMR_SELECTOBJECT, EMR_CREATEBRUSHINDIRECT,
                                          EMR_SELECTOBJECT, EMR_RECTANGLE}));
}

// Region records name their own brush; one the hook forces replaces it, a hook that only
// changes the pen leaves it.
TEST(MetafileHookTest, ForcedBrushFillsAndFramesRegions) {
  for (const bool enhanced : {true, false})
    for (const bool forceBrush : {true, false}) {
      const std::vector<uint8_t> file = MakePicture(enhanced, [](TMetafileBuilder& b) {
        const uint32_t red = b.CreateBrush(BS_SOLID, kMfRed);
        const TRect left[] = {{10, 10, 40, 90}}, right[] = {{60, 10, 90, 90}};
        b.FillRegion(left, red);
        // Frame strokes 5 wide inside 60..90: (61,50) is on a stroke, and (75,50) inside the frame
        // is untouched.
        b.FrameRegion(right, red, 5, 5);
      });
      const TBitmap32 bitmap = PlayPicture(file, 100, [&](TCanvas& canvas, uint32_t) {
        if (forceBrush) canvas.Brush = TBrush{static_cast<TColor>(kMfGreen), bsSolid, nullptr};
        // Changing only the pen leaves the region record's own red brush in use.
        canvas.Pen.Color = 0;
      });
      SCOPED_TRACE(std::string(enhanced ? "EMF" : "WMF") + (forceBrush ? " forced" : " own"));
      test::ExpectProbes(bitmap,
                         forceBrush ? "25,50=G 61,50=G 75,50=." : "25,50=P 61,50=P 75,50=.");
    }
}

TEST(MetafileSizeTest, SizeInScreenPixelsFromFrameOrPlaceableHeader) {
  TMetafileBuilder emf(true, {0, 0, 300, 150});
  const auto e = TMetafile::Load(emf.Finish());
  EXPECT_TRUE(e->Enhanced());
  EXPECT_EQ(e->Width(), 300);
  EXPECT_EQ(e->Height(), 150);
  TMetafileBuilder wmf(false, {0, 0, 1440, 720}, 1440); // one inch by half an inch
  const auto w = TMetafile::Load(wmf.Finish());
  EXPECT_FALSE(w->Enhanced());
  // 1440 units at 1440 per inch is one inch, which is 96 pixels at 96 per inch; 720 units give 48.
  EXPECT_EQ(w->Width(), 96);
  EXPECT_EQ(w->Height(), 48);
  TMetafileBuilder plain(false, {0, 0, 0, 0}, 0);
  plain.SetWindowExt(640, 480);
  plain.Rectangle(0, 0, 10, 10);
  const auto p = TMetafile::Load(plain.Finish());
  // Without a placeable header, the size comes from the window extent.
  EXPECT_EQ(p->Width(), 640);
  EXPECT_EQ(p->Height(), 480);
  // The two records are SetWindowExt and Rectangle; the end record is not counted.
  EXPECT_EQ(p->RecordCount(), 2u);
}

TEST(MetafilePlayTest, PictureScalesIntoTheBox) {
  const std::vector<uint8_t> file =
      MakePicture(true, [](TMetafileBuilder& b) { b.Rectangle(50, 50, 100, 100); });
  TBitmap32 bitmap(60, 60);
  bitmap.Clear(test::kMfBack);
  TCanvas canvas(bitmap);
  // Playing the 100-wide picture into a 50-pixel box at (10,10) halves it, so the square lands at
  // 35..60.
  TMetafile::Load(file)->Play(canvas, {10, 10, 60, 60});
  EXPECT_EQ(Classify(bitmap.Pixel(45, 45)), 'B');
  EXPECT_EQ(Classify(bitmap.Pixel(30, 30)), '.');
}

} // namespace
} // namespace dtp
