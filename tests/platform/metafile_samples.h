/*
 * Builds the sample pictures: each Draw routine issues its records on a TMetafileBuilder, and
 * MakeSample runs one into a fresh 200 × 150 builder and returns the finished bytes. Each routine
 * creates a pen, brush or font and selects it before the shapes that use it. Fill mode, background
 * mode, clips and transforms stay in force until changed, so the order of calls decides how every
 * shape is drawn. SaveDC and RestoreDC(-1) bracket the changes that must not leak into later
 * shapes.
 */
#pragma once
// Sample pictures of 200 × 150 units, one per record family, for the golden pictures, the
// fuzz seeds and the benchmark. Curves use EMF-only records.

#include <string>
#include <vector>

#include "platform/metafile/metafile_builder.h"

namespace dtp::test {

struct TMetafileSample {
  const char* Name;
  bool EmfOnly;
  void (*Draw)(TMetafileBuilder& b);
};

inline void DrawSampleShapes(TMetafileBuilder& b) {
  const uint32_t outline = b.CreatePen(PS_SOLID, 2, 0x202020);
  b.SelectObject(outline);
  b.SelectObject(b.CreateBrush(BS_SOLID, 0x30A0F0));
  b.Rectangle(5, 5, 60, 45);
  b.SelectObject(b.CreateBrush(BS_HATCHED, 0xA03000, HS_DIAGCROSS));
  b.RoundRect(70, 5, 130, 45, 20, 16);
  // The first hatched shape is drawn in the default background mode and the second one
  // transparent, so the two hatches cover both modes.
  b.SetBkMode(TRANSPARENT);
  b.SelectObject(b.CreateBrush(BS_HATCHED, 0x008000, HS_FDIAGONAL));
  b.Ellipse(140, 5, 195, 45);
  b.SelectObject(b.CreateBrush(BS_SOLID, 0x40C040));
  const std::vector<TPoint> star = {{30, 55}, {40, 90}, {5, 68}, {55, 68}, {20, 90}};
  // WINDING fills the star's centre, where its edges cross, and ALTERNATE then leaves the inner
  // square of the frame as a hole.
  b.SetPolyFillMode(WINDING);
  b.Polygon(star);
  b.SetPolyFillMode(ALTERNATE);
  const std::vector<std::vector<TPoint>> frame = {{{70, 55}, {130, 55}, {130, 95}, {70, 95}},
                                                  {{85, 65}, {115, 65}, {115, 85}, {85, 85}}};
  b.PolyPolygon(frame);
  b.SelectObject(b.CreatePen(PS_DASH, 1, 0x0000C0));
  // The start and end points are the box's right and left midpoints, so the arc covers half the
  // ellipse.
  b.Arc(140, 55, 195, 95, 195, 75, 140, 75);
  b.SelectObject(b.CreatePen(PS_SOLID, 1, 0x000000));
  b.SelectObject(b.CreateBrush(BS_SOLID, 0x00C0FF));
  b.Chord(5, 100, 60, 145, 60, 120, 5, 140);
  b.Pie(70, 100, 130, 145, 130, 122, 100, 100);
  b.SelectObject(b.CreatePen(PS_DOT, 1, 0x800080));
  const std::vector<TPoint> zigzag = {{140, 145}, {150, 105}, {160, 145}, {170, 105}, {195, 145}};
  b.Polyline(zigzag);
}

inline void DrawSampleCurves(TMetafileBuilder& b) {
  b.SelectObject(b.CreatePen(PS_SOLID, 3, 0x0060C0));
  b.SelectObject(b.CreateBrush(BS_SOLID, 0xC0E0FF));
  const std::vector<TPoint> wave = {{5, 40},  {30, 0},   {60, 80}, {95, 40},
                                    {130, 0}, {160, 80}, {195, 40}};
  // Seven points are a start point plus two cubic segments of three points each.
  b.PolyBezier(wave);
  b.BeginPath();
  b.MoveTo(20, 60);
  const std::vector<TPoint> lobe = {{60, 50}, {80, 110}, {40, 120}};
  // The three points form one cubic segment that starts at the current point, (20, 60).
  b.PolyBezierTo(lobe);
  b.LineTo(10, 100);
  b.CloseFigure();
  b.Ellipse(100, 60, 140, 100);
  b.EndPath();
  b.StrokeAndFillPath();
  b.SaveDC();
  // 0.866 and 0.5 are the cosine and sine of 30°, so the rectangle is turned about its centre and
  // then moved to (160, 110).
  b.SetWorldTransform({0.866f, 0.5f, -0.5f, 0.866f, 160, 110});
  b.SelectObject(b.CreateBrush(BS_SOLID, 0x2080FF));
  b.Rectangle(-25, -12, 25, 12);
  b.RestoreDC(-1);
  b.SaveDC();
  b.SetMapMode(MM_ANISOTROPIC);
  b.SetWindowOrg(0, 0);
  // A window of 1000 mapped onto a viewport of 50 scales by 0.05, so the ellipse lands at 100..150
  // × 100..140.
  b.SetWindowExt(1000, 1000);
  b.SetViewportOrg(100, 100);
  b.SetViewportExt(50, 50);
  b.SelectObject(b.CreateBrush(BS_SOLID, 0x808000));
  b.Ellipse(0, 0, 1000, 800);
  b.RestoreDC(-1);
}

inline std::vector<uint32_t> SamplePixels(int w, int h) {
  std::vector<uint32_t> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px.push_back(0xFF000000u | uint32_t(x * 255 / w) << 16 | uint32_t(y * 255 / h) << 8 | 0x60);
  return px;
}

inline void DrawSampleTextAndPictures(TMetafileBuilder& b) {
  b.StretchDIBits(5, 5, 90, 60, 8, 6, SamplePixels(8, 6), 24);
  b.StretchDIBits(105, 5, 90, 60, 4, 4, SamplePixels(4, 4), 32);
  const std::vector<uint32_t> checks = {0xFFFF8000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF8000};
  b.SelectObject(b.CreatePatternBrush(2, 2, checks));
  b.SelectObject(b.CreatePen(PS_SOLID, 1, 0x000000));
  b.SaveDC();
  // The ellipse shows only inside 5..100 × 70..100, and RestoreDC removes the clip before the text
  // is drawn.
  b.IntersectClipRect(5, 70, 100, 100);
  b.Ellipse(5, 70, 195, 130);
  b.RestoreDC(-1);
  b.SetTextColor(0x0000A0);
  b.SelectObject(b.CreateFont(-22, 700, false, "Liberation Sans"));
  b.TextOut(10, 110, u"Gr\u00fc\u00dfe");
  b.SelectObject(b.CreateFont(-16, 400, true, "Liberation Serif"));
  b.TextOut(110, 120, u"Karte");
}

// Regions filled, framed, painted and inverted, a clip moved, text on and in its
// rectangle, an alternate pen.
inline void DrawSampleRegions(TMetafileBuilder& b) {
  const TRect ell[] = {{10, 10, 60, 90}, {10, 90, 110, 140}};
  b.FillRegion(ell, b.CreateBrush(BS_SOLID, 0x60C060));
  b.FrameRegion(ell, b.CreateBrush(BS_SOLID, 0x900000), 4, 3);
  b.SelectObject(b.CreateBrush(BS_HATCHED, 0x0060C0, HS_CROSS));
  const TRect corner[] = {{120, 10, 190, 40}, {160, 40, 190, 70}};
  b.PaintRegion(corner);
  const TRect band[] = {{5, 60, 195, 75}};
  b.InvertRegion(band);
  b.SaveDC();
  b.IntersectClipRect(70, 90, 110, 120);
  // The clip moves to 130..170 × 110..140, so only that part of the ellipse is painted.
  b.OffsetClipRgn(60, 20);
  b.SelectObject(b.CreateBrush(BS_SOLID, 0xC08000));
  b.Ellipse(110, 90, 195, 145);
  b.RestoreDC(-1);
  b.SetTextColor(0x600060);
  b.SelectObject(b.CreateFont(-20, 700, false, "Liberation Sans"));
  b.TextOut(70, 82, u"Gruß", {}, ETO_OPAQUE | ETO_CLIPPED, {68, 80, 110, 98});
  // Only the enhanced form gets ExtCreatePen with PS_COSMETIC; the other form gets CreatePen with
  // PS_ALTERNATE.
  b.SelectObject(b.Enhanced() ? b.ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, 0x000000)
                              : b.CreatePen(PS_ALTERNATE, 1, 0x000000));
  b.MoveTo(5, 145);
  b.LineTo(195, 145);
}

inline const TMetafileSample kMetafileSamples[] = {
    {"shapes", false, DrawSampleShapes},
    {"curves", true, DrawSampleCurves},
    {"text", false, DrawSampleTextAndPictures},
    {"regions", false, DrawSampleRegions},
};

inline std::vector<uint8_t> MakeSample(const TMetafileSample& s, bool enhanced) {
  // The same Draw routine yields either file form, depending on enhanced.
  TMetafileBuilder b(enhanced, {0, 0, 200, 150});
  s.Draw(b);
  return b.Finish();
}

} // namespace dtp::test
