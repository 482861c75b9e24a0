#pragma once
// Inside the metafile reader: the device-context state records change and the drawing
// core both formats play through. Coordinates arrive in logical units and leave as canvas
// pixels; everything a record draws becomes canvas calls.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/core/bytes.h"
#include "platform/metafile/metafile.h"
#include "platform/metafile/metafile_records.h"

namespace dtp::metafile {

// Raised by a record whose contents are bad; the player skips that record.
class ESkipRecord : public EDtpError {
public:
  using EDtpError::EDtpError;
};

// A reader of one record's payload: reading past it skips the record.
inline TByteReader RecordReader(std::span<const uint8_t> payload) {
  return TByteReader(payload, "bad record", RaiseAs<ESkipRecord>);
}

struct TRecord {
  uint32_t Type = 0;
  std::span<const uint8_t> Payload; // the bytes after the size and type fields
};

enum TObjectKind : uint8_t { okOther, okPen, okBrush, okFont, okRegion };

struct TGdiObject {
  TObjectKind Kind = okOther;
  TColor Color = clBlack;
  // Pens: the style's low bits and the width in logical units (0: one pixel).
  uint32_t PenStyle = 0;
  double PenWidth = 0;
  // Pens made by the extended record: their type, caps and joins count, and a user style's
  // on and off lengths (logical units for geometric pens, pixels for cosmetic ones).
  bool Extended = false;
  std::vector<float> StyleEntries;
  // Brushes: BS_* style, HS_* hatch, the pattern of a pattern brush.
  uint32_t BrushStyle = 0;
  uint32_t Hatch = 0;
  std::shared_ptr<TBitmap32> Pattern;
  // Fonts: height in logical units as LOGFONT has it, face and style bits.
  int32_t FontHeight = 0;
  std::string Face;
  uint8_t FontStyle = 0;
  int32_t Escapement = 0;          // tenths of a degree, counter-clockwise on the page
  mutable double AscentShare = -1; // ascent / (ascent + descent), found on first use
  // Regions: rectangles as left, top, right, bottom in logical units (right and bottom
  // excluded).
  std::vector<double> RegionRects;
};
using TObjectPtr = std::shared_ptr<const TGdiObject>;

TObjectPtr StockObject(uint32_t index);
// The canvas brush of a brush object (its pattern borrowed from the object).
TBrush BrushOf(const TGdiObject& brush);

struct TMatrix {
  double M11 = 1, M12 = 0, M21 = 0, M22 = 1, Dx = 0, Dy = 0;
  // This transform followed by next.
  TMatrix Then(const TMatrix& next) const;
  TFloatPoint Map(double x, double y) const;
};

struct TDcState {
  TObjectPtr Pen, Brush, Font;
  uint32_t MapMode = MM_TEXT;
  double WinOrgX = 0, WinOrgY = 0, WinExtX = 1, WinExtY = 1;
  double VpOrgX = 0, VpOrgY = 0, VpExtX = 1, VpExtY = 1;
  TMatrix World;
  TPolyFillMode FillMode = pfAlternate;
  TColor TextColor = clBlack, BkColor = clWhite;
  uint32_t BkMode = OPAQUE;
  uint32_t TextAlign = 0;
  uint32_t Rop2 = R2_COPYPEN; // R2_XORPEN draws with XOR, everything else copies
  bool ArcClockwise = false;
  double MiterLimit = 10;
  // The clip: the part of the rectangle (canvas pixels) inside the area, either one
  // standing alone when the other is unset.
  std::optional<TRect> Clip;
  std::shared_ptr<const TClipArea> Area;
  double CurX = 0, CurY = 0; // logical
};

// The picture's frame: for EMF the reference device's pixels the frame covers and that
// device's resolution; for WMF the logical window that maps onto the box and its units
// per millimetre.
struct TFrame {
  double Left = 0, Top = 0, Width = 1, Height = 1;
  double DevicePerMmX = 96 / 25.4, DevicePerMmY = 96 / 25.4;
};

class TPlayer {
public:
  TPlayer(TCanvas& canvas, const TRect& box, bool enhanced, const TFrame& frame, size_t objectSlots,
          const TMetafile::TRecordHook& hook);
  ~TPlayer();

  // Sets the canvas up for the next record and lets the hook have its say.
  void Begin(uint32_t type);

  TDcState Dc;
  std::vector<TObjectPtr> Objects;

  // Object table.
  // The object at the index (EMF: or the stock object it names); skips the record when
  // there is none.
  TObjectPtr Object(uint32_t index) const;
  void Select(uint32_t index);
  void Delete(uint32_t index);
  void Store(uint32_t index, TObjectPtr object); // EMF: at an index
  void StoreFree(TObjectPtr object);             // WMF: in the lowest free slot
  void SaveDC();
  void RestoreDC(int32_t which);
  void SetWorld(const TMatrix& m, uint32_t mode); // an MWT_* mode
  void IntersectClip(double l, double t, double r, double b);
  // A rectangle in the reference device's pixels (EMF regions).
  void IntersectDeviceClip(double l, double t, double r, double b);
  void ExcludeClip(double l, double t, double r, double b);
  // A region of rectangles (left, top, right, bottom; right and bottom excluded) combined
  // with the clip by an RGN_* mode; device: in the reference device's pixels (EMF),
  // otherwise in logical units.
  void SelectClipRects(std::span<const double> ltrb, uint32_t mode, bool device);
  // WMF: the region object at the index becomes the clip.
  void SelectClipRegion(uint32_t index);
  // The clip moved by (x, y) logical units.
  void OffsetClip(double x, double y);

  // Regions of rectangles (as for SelectClipRects) drawn: filled with a brush (the one
  // selected: null), framed inside their edge by strokes of the brush w wide and h high
  // (logical units), or with their colours inverted.
  void FillRegion(std::span<const double> ltrb, bool device, const TGdiObject* brush);
  void FrameRegion(std::span<const double> ltrb, bool device, const TGdiObject& brush, double w,
                   double h);
  void InvertRegion(std::span<const double> ltrb, bool device);
  // WMF: the rectangles of the region object at the index.
  const std::vector<double>& RegionAt(uint32_t index) const;

  // Drawing, in logical units. Points of poly records come in as flat (x, y) pairs.
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void Poly(std::span<const TFloatPoint> points, bool closed, bool fromCurrent);
  void PolyPoly(std::span<const TFloatPoint> points, std::span<const uint32_t> counts, bool closed);
  void Bezier(std::span<const TFloatPoint> points, bool fromCurrent);
  void Rectangle(double l, double t, double r, double b);
  void RoundRect(double l, double t, double r, double b, double w, double h);
  void Ellipse(double l, double t, double r, double b);
  // kind: 0 arc, 1 chord, 2 pie, 3 arc joined to the current position (which moves to its end).
  void ArcLike(int kind, double l, double t, double r, double b, double xs, double ys, double xe,
               double ye);
  // With spacing (one advance per character, logical units) every character is set at its
  // own place instead of by the font's advances.
  void Text(double x, double y, std::u16string_view text, bool useRef,
            std::span<const double> spacing = {});
  // DecodeDib and DecodePackedDib, the unpacking of compressed pictures charged to the
  // playback's work.
  std::shared_ptr<TBitmap32> Picture(std::span<const uint8_t> info, std::span<const uint8_t> bits);
  std::shared_ptr<TBitmap32> PackedPicture(std::span<const uint8_t> dib);
  // Text with the rectangle (l, t, r, b; logical units) of ExtTextOut: ETO_OPAQUE fills it
  // with the background colour first, ETO_CLIPPED keeps the text inside it.
  void BoxedText(double x, double y, std::u16string_view text, bool useRef,
                 std::span<const double> spacing, uint32_t options, const double (&box)[4]);
  // A picture stretched into the logical rectangle; rop decides copy or fill.
  void Blit(double x, double y, double w, double h, const TBitmap32* picture, uint32_t rop);

  void BeginPath();
  void EndPath();
  void CloseFigure();
  // An arc of a circle from the current position's line onwards, angles in degrees.
  void AngleArc(double x, double y, double radius, double start, double sweep);
  // Points with PT_* types: moves, lines, Bézier points, closing marks.
  void PolyDraw(std::span<const TFloatPoint> points, std::span<const uint8_t> types);
  // Combines the clip with the path's area (by the fill mode) by an RGN_* mode and forgets
  // the path.
  void ClipToPath(uint32_t mode);
  // Fill, stroke or both, then forget the path.
  void DrawPath(bool fill, bool stroke);

private:
  struct TFigure {
    std::vector<TFloatPoint> Points; // canvas pixels, unrounded
    bool Closed = false;
  };
  TMatrix Transform() const;
  void PenShape(const TGdiObject& pen, TPen& p) const;
  TFloatPoint Dev(double x, double y) const { return m_Xf.Map(x, y); }
  // A shape in canvas pixels: into the path while one is recorded, drawn otherwise.
  void Shape(std::vector<TFloatPoint> points, bool closed);
  void DrawFigures(const std::vector<TFigure>& figures, bool fill, bool stroke);
  // Counts what the next canvas call over these pixel points will cost (its mask, the pen
  // along every segment, the fill's edges) and raises once the playback's budget is spent.
  // A closed path is filled unless the brush is clear.
  void Charge(std::span<const TPoint> points, bool closed);
  // Several parts drawn in one call (closed: a poly-polygon; no counts: one open path).
  void ChargeParts(std::span<const TPoint> points, std::span<const int> counts, bool closed);
  // The same for a call that touches the pixels of `area` (text, pictures).
  void ChargeArea(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t extra = 0);
  void Spend(int64_t cost);
  void FillBackground(const std::function<void()>& draw);
  void ApplyClip();
  // The logical-to-pixel transform of the reference device's pixels.
  TMatrix DeviceTransform();
  // The clip as an area over the pixels that can be seen, combined with `area`.
  void CombineClip(const TClipArea& area, uint32_t mode);
  TRect ClipFrame() const;
  // The pixels of a region's rectangles, moved by (dx, dy) pixels.
  TClipArea RegionArea(std::span<const double> ltrb, bool device, int dx = 0, int dy = 0);
  // Fills the pixels of the area the clip lets through with the brush, or inverts them.
  void PaintArea(const TClipArea& area, const TBrush& brush, bool invert);

  TCanvas& m_Canvas;
  TRect m_Box;
  bool m_Enhanced;
  TFrame m_Frame;
  const TMetafile::TRecordHook& m_Hook;
  TMatrix m_Xf;               // logical units to canvas pixels for the current record
  bool m_BrushForced = false; // the hook replaced the brush for this record
  double m_Scale;             // how much that transform enlarges lengths
  std::vector<TDcState> m_Saved;
  bool m_InPath = false;
  std::vector<TFigure> m_Path;
  std::optional<TRect> m_CanvasClip; // the caller's clip, restored at the end
  std::shared_ptr<const TClipArea> m_CanvasArea;
  int64_t m_Budget = 0; // the work this playback may do, in pixels touched
  int64_t m_Spent = 0;
};

// Canvas pixels of points, a run of points in one pixel kept once: the zero-length
// segments between them draw nothing. A path that had two points or more keeps two, so a
// wide pen still draws its dot.
std::vector<TPoint> PixelPath(std::span<const TFloatPoint> points);

// A DIB (header, colours, then bits) as a top-down bitmap; null when it is not one we can
// read or breaks the picture limits.
std::shared_ptr<TBitmap32> DecodeDib(std::span<const uint8_t> info, std::span<const uint8_t> bits);
// A packed DIB: header and colours followed by the bits.
std::shared_ptr<TBitmap32> DecodePackedDib(std::span<const uint8_t> dib);
// The pixels a JPEG or PNG DIB with this header unpacks to; 0 for any other DIB.
int64_t DibImagePixels(std::span<const uint8_t> info);
// Whether the DIB with this header stores its bottom row first.
bool DibBottomUp(std::span<const uint8_t> info);
// The source rectangle [x, x + w) × [y, y + h) of a decoded DIB, cut to the picture; y
// counts from the bottom row for a bottom-up DIB. An empty rectangle (w or h not
// positive) stands for the whole picture; a rectangle outside it gives null.
std::shared_ptr<TBitmap32> SourcePart(std::shared_ptr<TBitmap32> picture, int64_t x, int64_t y,
                                      int64_t w, int64_t h, bool fromBottom);

void PlayEmfRecord(TPlayer& player, const TRecord& record);
void PlayWmfRecord(TPlayer& player, const TRecord& record);

} // namespace dtp::metafile
