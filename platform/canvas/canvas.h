#pragma once
// A drawing canvas on a TBitmap32 in the manner of the window system's device contexts:
// integer pixel coordinates, aliased drawing, right and bottom edges of rectangles and
// ellipses excluded, a line's last pixel not drawn. Like those contexts it writes colours
// with alpha 0 (or XORs only the colour bits); callers that want the touched pixels
// opaque invert the alpha bytes around the drawing.
//
// Pens of width 1 draw one-pixel lines with the dash styles; wider pens are solid and
// centred on the path. A dash pattern starts at the first pixel of every drawing call and
// runs on from segment to segment within it. Brushes fill the inside of rectangles, ellipses and
// polygons (by FillMode, even-odd unless set). The pen and brush modes apply to both.
// With a clip rectangle set nothing outside it is touched; with a clip area set, nothing
// outside that area either (the two apply together).

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/canvas/clip_area.h"
#include "platform/core/color.h"
#include "platform/core/geometry.h"
#include "platform/fonts/font_face.h"
#include "platform/raster/bitmap32.h"
#include "platform/raster/polygon32.h"

namespace dtp {

enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
// pmCopy writes the pen colour, pmXor exclusive-ors it into the pixel.
enum TPenMode : uint8_t { pmCopy, pmXor };
// Hatches draw the brush colour on an 8-pixel grid and leave the rest alone.
enum TBrushStyle : uint8_t {
  bsSolid,
  bsClear,
  bsDiagCross,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
};

struct TPen {
  TColor Color = clBlack;
  int Width = 1; // 0 counts as 1
  TPenStyle Style = psSolid;
  TPenMode Mode = pmCopy;
  // A geometric pen: wide lines end and turn as Stroke says instead of round ends and
  // mitred corners.
  bool Geometric = false;
  TStrokeStyle Stroke = {};
  // On and off lengths in pixels, in turn; when set they dash the line whatever its
  // width or Style (one-pixel lines by the lengths rounded).
  std::vector<float> Dashes = {};
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
  // A pattern: when set, fills tile it from the canvas origin instead of using Color.
  const TBitmap32* Bitmap = nullptr;
};

class TCanvas {
public:
  explicit TCanvas(TBitmap32& bitmap) : m_Bitmap(bitmap) {}

  TPen Pen;
  TBrush Brush;

  TBitmap32& Bitmap() { return m_Bitmap; }

  TPoint PenPos() const { return m_PenPos; }
  void MoveTo(int x, int y);
  // A line from the pen position to (x, y), the end pixel excluded; the pen moves there.
  void LineTo(int x, int y);
  // Lines through the points, the last pixel excluded; the pen position is not used.
  void Polyline(std::span<const TPoint> points);
  // The closed outline through the points with the pen, its inside with the brush.
  void Polygon(std::span<const TPoint> points);
  // [x1, x2) × [y1, y2): outline with the pen, inside with the brush.
  void Rectangle(int x1, int y1, int x2, int y2);
  // The ellipse inscribed in [x1, x2) × [y1, y2).
  void Ellipse(int x1, int y1, int x2, int y2);
  // Fills [Left, Right) × [Top, Bottom) with the brush colour (copy, whatever the mode).
  void FillRect(const TRect& r);

  // Several closed polygons filled as one area by FillMode, each outlined with the pen;
  // counts[i] points of `points` belong to polygon i (counts beyond the points are cut).
  void PolyPolygon(std::span<const TPoint> points, std::span<const int> counts);
  // Cubic Bézier segments: a start point and three points per segment, drawn with the pen.
  void PolyBezier(std::span<const TPoint> points);
  // The part of the ellipse inscribed in [x1, x2) × [y1, y2) counter-clockwise from the ray
  // towards (xs, ys) to the ray towards (xe, ye): Arc with the pen only, Chord closed by a
  // straight line, Pie by two radii, both filled with the brush.
  void Arc(int x1, int y1, int x2, int y2, int xs, int ys, int xe, int ye);
  void Chord(int x1, int y1, int x2, int y2, int xs, int ys, int xe, int ye);
  void Pie(int x1, int y1, int x2, int y2, int xs, int ys, int xe, int ye);
  // Text with its cell's top-left at (x, y), in the font's colour, clipped like the rest.
  void TextOut(int x, int y, std::u16string_view text, const TTextFont& font);
  // The same turned by `degrees` counter-clockwise about the cell's top-left (x, y).
  void TextOutTurned(double x, double y, std::u16string_view text, const TTextFont& font,
                     double degrees);
  // The source stretched onto dst by nearest pixels; a dst with Right < Left or
  // Bottom < Top mirrors the picture. Copies the colour, not the alpha.
  void StretchDraw(const TRect& dst, const TBitmap32& source);

  TPolyFillMode FillMode = pfAlternate;
  // Drawing stays inside r (limited to the bitmap) until ClearClip().
  void SetClipRect(const TRect& r) { m_Clip = r; }
  void ClearClip() { m_Clip.reset(); }
  std::optional<TRect> ClipRect() const { return m_Clip; }
  // Drawing stays inside the area as well (null: no area) until it is set anew.
  void SetClipArea(std::shared_ptr<const TClipArea> area) { m_Area = std::move(area); }
  const std::shared_ptr<const TClipArea>& ClipArea() const { return m_Area; }

  // The pixel's colour as a TColor (0x00BBGGRR); -1 outside the bitmap.
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);

private:
  class TMask;
  void PenLine(TMask& mask, TPoint a, TPoint b, bool lastPixel);
  void PenPath(TMask& mask, std::span<const TPoint> points, bool closed);
  // A wide pen along its dashes (Pen.Dashes), the line in pixel coordinates.
  void DashedPath(TMask& mask, std::vector<TFloatPoint> line, bool closed);
  TPolygon32 StrokeOf(const TPolygon32& path) const;
  void PreparePattern();
  void Apply(const TMask& mask);
  bool BrushAt(int x, int y, TColor32& color) const;
  TRect Visible() const;
  // Whether drawing may touch a pixel inside Visible().
  bool InArea(int x, int y) const { return !m_Area || m_Area->Contains(x, y); }

  TBitmap32& m_Bitmap;
  TPoint m_PenPos;
  int64_t m_DashPos = 0;      // position in the dash pattern within one drawing call
  std::vector<int> m_Pattern; // the one-pixel pen's on and off runs in this call
  std::optional<TRect> m_Clip;
  std::shared_ptr<const TClipArea> m_Area;
};

// The polyline of cubic Bézier segments (start point, then three points per segment), in
// steps short enough for pixel drawing; a trailing incomplete segment is left out.
std::vector<TPoint> FlattenBezier(std::span<const TPoint> points);
// Points of the elliptic arc in the box, counter-clockwise (y down, as on the screen) from
// the ray towards start to the ray towards end; a full turn when the rays coincide.
std::vector<TFloatPoint> EllipseArcPoints(double x1, double y1, double x2, double y2, double xs,
                                          double ys, double xe, double ye);

} // namespace dtp
