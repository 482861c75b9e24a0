#pragma once
// Writes EMF and WMF files record by record, for clip art made in code, test pictures and
// fuzz seeds. Every call appends one record; Finish() fills in the header's totals.
//
//   TMetafileBuilder b(true, {0, 0, 200, 100});
//   const uint32_t pen = b.CreatePen(PS_SOLID, 3, 0x0000FF);
//   b.SelectObject(pen);
//   b.Rectangle(10, 10, 190, 90);
//   std::vector<uint8_t> emf = b.Finish();
//
// Calls that only EMF knows (Béziers, paths, world transforms) raise std::logic_error on a
// WMF builder. Handles are the object-table slots, the lowest free one first; EMF stock
// objects are StockObject(n). Record types, styles and modes are named in
// metafile_records.h.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/metafile/metafile_records.h"

namespace dtp {

class TMetafileBuilder {
public:
  // bounds: the picture in logical units; EMF takes them as pixels at 96 per inch, WMF
  // gets a placeable header with `unitsPerInch` (0: a plain WMF without one).
  TMetafileBuilder(bool enhanced, const TRect& bounds, int unitsPerInch = 96);

  bool Enhanced() const { return m_Enhanced; }

  // Any record as it is (type, payload without the size and type fields); for tests of
  // broken files. WMF payloads must have an even length.
  void Raw(uint32_t type, std::span<const uint8_t> payload);

  static uint32_t StockObject(uint32_t n) { return ENHMETA_STOCK_OBJECT | n; }
  uint32_t CreatePen(uint32_t style, int width, uint32_t color);
  // EMF: an extended pen (PS_GEOMETRIC with caps and joins, PS_USERSTYLE with its dash
  // and gap lengths) drawn with a solid brush.
  uint32_t ExtCreatePen(uint32_t style, int width, uint32_t color,
                        std::span<const uint32_t> dashes = {});
  uint32_t CreateBrush(uint32_t style, uint32_t color, uint32_t hatch = 0);
  // A DIB pattern brush from 32-bit BGRA rows, top row first.
  uint32_t CreatePatternBrush(int width, int height, std::span<const uint32_t> pixels);
  // escapement: the text's direction in tenths of a degree, counter-clockwise.
  uint32_t CreateFont(int height, int weight, bool italic, std::string_view face,
                      int escapement = 0);
  void SelectObject(uint32_t handle);
  void DeleteObject(uint32_t handle);

  void SetMapMode(uint32_t mode);
  void SetWindowOrg(int x, int y);
  void SetWindowExt(int x, int y);
  void SetViewportOrg(int x, int y);
  void SetViewportExt(int x, int y);
  // EMF: eM11, eM12, eM21, eM22, eDx, eDy.
  void SetWorldTransform(const float (&m)[6]);
  void ModifyWorldTransform(const float (&m)[6], uint32_t mode);
  void SaveDC();
  void RestoreDC(int relative);
  void SetPolyFillMode(uint32_t mode);
  void SetTextColor(uint32_t color);
  void SetBkMode(uint32_t mode);
  void IntersectClipRect(int l, int t, int r, int b);
  void ExcludeClipRect(int l, int t, int r, int b);
  // EMF: the path just ended combined with the clip by an RGN_* mode.
  void SelectClipPath(uint32_t mode);
  // A region of rectangles combined with the clip: EMF by the RGN_* mode, in the device's
  // pixels; WMF as a region object in logical units selected as the clip (the mode must
  // be RGN_COPY) and deleted.
  void SelectClipRegion(std::span<const TRect> rects, uint32_t mode);
  // The clip moved by (x, y) logical units.
  void OffsetClipRgn(int x, int y);
  // WMF: a region object of rectangles in logical units.
  uint32_t CreateRegion(std::span<const TRect> rects);
  // Regions of rectangles drawn (EMF: the device's pixels; WMF: a region object in logical
  // units, made and deleted around the record): filled with a brush, framed by it w wide
  // and h high, filled with the selected brush, inverted.
  void FillRegion(std::span<const TRect> rects, uint32_t brush);
  void FrameRegion(std::span<const TRect> rects, uint32_t brush, int w, int h);
  void PaintRegion(std::span<const TRect> rects);
  void InvertRegion(std::span<const TRect> rects);
  void SetMiterLimit(float limit);

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  // Polygon and polyline pick the 16-bit EMF records when `small` is set.
  void Polygon(std::span<const TPoint> points, bool small = false);
  void Polyline(std::span<const TPoint> points, bool small = false);
  void PolyPolygon(std::span<const std::vector<TPoint>> polygons, bool small = false);
  void PolyBezier(std::span<const TPoint> points, bool small = false);
  void PolyBezierTo(std::span<const TPoint> points, bool small = false);
  void Rectangle(int l, int t, int r, int b);
  void RoundRect(int l, int t, int r, int b, int w, int h);
  void Ellipse(int l, int t, int r, int b);
  void Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye);
  void Chord(int l, int t, int r, int b, int xs, int ys, int xe, int ye);
  void Pie(int l, int t, int r, int b, int xs, int ys, int xe, int ye);

  void BeginPath();
  void EndPath();
  void CloseFigure();
  void FillPath();
  void StrokePath();
  void StrokeAndFillPath();

  // ExtTextOutW in EMF, ExtTextOut with Latin-1 bytes in WMF; with spacing, the advance
  // of every character; with ETO_OPAQUE or ETO_CLIPPED in options, the rectangle.
  void TextOut(int x, int y, std::u16string_view text, std::span<const int> spacing = {},
               uint32_t options = 0, const TRect& box = {0, 0, -1, -1});
  // A 24- or 32-bit bottom-up DIB from BGRA rows (top row first) stretched to the rectangle.
  void StretchDIBits(int x, int y, int w, int h, int srcW, int srcH,
                     std::span<const uint32_t> pixels, int bitCount = 24);

  // A DIB as it is (header with colours, then the bits in any compression) stretched from
  // the source rectangle (its pixels, y counted from the bottom row) to the destination.
  void StretchDib(int x, int y, int w, int h, const TRect& source, std::span<const uint8_t> info,
                  std::span<const uint8_t> bits);

  // The file: EOF record added, header totals filled in.
  std::vector<uint8_t> Finish();

private:
  void Emf(uint32_t type, std::span<const uint8_t> payload);
  void Wmf(uint16_t function, std::span<const uint8_t> payload);
  void EmfOnly() const;
  uint32_t NewHandle();
  void DrawRegion(uint32_t emfType, std::span<const TRect> rects, uint32_t brush, int w, int h);
  void Box4(uint32_t emfType, uint16_t wmfFunction, int l, int t, int r, int b);
  void ArcLike(uint32_t emfType, uint16_t wmfFunction, int l, int t, int r, int b, int xs, int ys,
               int xe, int ye);
  void Poly(uint32_t emf32, uint32_t emf16, uint16_t wmf, std::span<const TPoint> points,
            bool small);
  static std::vector<uint8_t> Dib(int width, int height, std::span<const uint32_t> pixels,
                                  int bitCount);

  bool m_Enhanced;
  TRect m_Bounds;
  int m_UnitsPerInch;
  std::vector<uint8_t> m_Records;
  uint32_t m_RecordCount = 0;
  uint32_t m_MaxRecordWords = 0;
  std::vector<bool> m_Slots; // object-table slots in use (EMF slot 0 is reserved)
  size_t m_MaxSlots = 0;
};

} // namespace dtp
