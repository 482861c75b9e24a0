/*
 * Builds an EMF or WMF file in memory: each drawing or object call encodes its parameters in the
 * chosen format's field order and appends one sized record to m_Records. Object calls take handles
 * from m_Slots, reusing the lowest free slot, and the largest table size reached goes into the
 * header. Finish must come last: it appends the EOF record, then writes the header from the
 * running totals (bytes, records, largest WMF record, handle count) in front of the records.
 */
#include "platform/metafile/metafile_builder.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/bytes.h"
#include "platform/metafile/metafile_records.h"

namespace dtp {

namespace {

using TBytes = std::vector<uint8_t>;

void Rectl(TByteWriter& w, int l, int t, int r, int b) {
  w.Int32(l).Int32(t).Int32(r).Int32(b);
}

// The bounds field the EMF drawing records carry; readers do not rely on it.
void PointBounds(TByteWriter& w, std::span<const TPoint> points) {
  // Starting at an empty rectangle means no points give 0, 0, -1, -1; otherwise the first point
  // seeds all four sides.
  int l = 0, t = 0, r = -1, b = -1;
  for (size_t i = 0; i < points.size(); ++i) {
    const TPoint& p = points[i];
    if (i == 0 || p.X < l) l = p.X;
    if (i == 0 || p.Y < t) t = p.Y;
    if (i == 0 || p.X > r) r = p.X;
    if (i == 0 || p.Y > b) b = p.Y;
  }
  Rectl(w, l, t, r, b);
}

} // namespace

TMetafileBuilder::TMetafileBuilder(bool enhanced, const TRect& bounds, int unitsPerInch)
    : m_Enhanced(enhanced), m_Bounds(bounds), m_UnitsPerInch(unitsPerInch) {
  // Slot 0 of the EMF object table is taken from the start, so the first EMF handle is 1 while the
  // first WMF handle is 0.
  if (m_Enhanced) m_Slots.push_back(true);
}

// The size field covers the 8-byte type and size header plus the payload rounded up to 4 bytes; a
// 6-byte payload gives 16, with 2 zero bytes of padding.
void TMetafileBuilder::Emf(uint32_t type, std::span<const uint8_t> payload) {
  // Records stay 4-aligned: the size field counts the padding.
  const size_t padded = 8 + (payload.size() + 3) / 4 * 4;
  TByteWriter(m_Records)
      .UInt32(type)
      .UInt32(static_cast<uint32_t>(padded))
      .Span(payload)
      .Zeros(padded - 8 - payload.size());
  ++m_RecordCount;
}

void TMetafileBuilder::Wmf(uint16_t function, std::span<const uint8_t> payload) {
  // A WMF record is counted in 16-bit words, including its 4-byte size and 2-byte function; a
  // 5-byte payload gives 12 bytes, that is 6 words, with 1 zero byte of padding.
  const size_t bytes = 6 + (payload.size() + 1) / 2 * 2;
  TByteWriter(m_Records)
      .UInt32(static_cast<uint32_t>(bytes / 2))
      .UInt16(function)
      .Span(payload)
      .Zeros(payload.size() % 2);
  // The largest record in words goes into the WMF header that Finish writes.
  m_MaxRecordWords = std::max(m_MaxRecordWords, static_cast<uint32_t>(bytes / 2));
  ++m_RecordCount;
}

// The type is cut to 16 bits for WMF, where it is the function number.
void TMetafileBuilder::Raw(uint32_t type, std::span<const uint8_t> payload) {
  if (m_Enhanced)
    Emf(type, payload);
  else
    Wmf(static_cast<uint16_t>(type), payload);
}

void TMetafileBuilder::EmfOnly() const {
  if (!m_Enhanced) throw std::logic_error("EMF-only record on a WMF builder");
}

// Handles freed by DeleteObject are used again before the table grows; m_MaxSlots only changes
// when a slot is added.
uint32_t TMetafileBuilder::NewHandle() {
  for (size_t i = 0; i < m_Slots.size(); ++i)
    if (!m_Slots[i]) {
      m_Slots[i] = true;
      return static_cast<uint32_t>(i);
    }
  m_Slots.push_back(true);
  m_MaxSlots = std::max(m_MaxSlots, m_Slots.size());
  return static_cast<uint32_t>(m_Slots.size() - 1);
}

uint32_t TMetafileBuilder::CreatePen(uint32_t style, int width, uint32_t color) {
  const uint32_t h = NewHandle();
  TBytes p;
  TByteWriter w(p);
  if (m_Enhanced) {
    // EMF pen: handle, style, width as a point's x with y 0, colour.
    w.UInt32(h).UInt32(style).Int32(width).Int32(0).UInt32(color);
    Emf(EMR_CREATEPEN, p);
  } else {
    // WMF pen: 16-bit style and width point, then the 32-bit colour.
    w.UInt16(static_cast<uint16_t>(style))
        .Int16(static_cast<int16_t>(width))
        .Int16(0)
        .UInt32(color);
    Wmf(META_CREATEPENINDIRECT, p);
  }
  return h;
}

uint32_t TMetafileBuilder::CreateBrush(uint32_t style, uint32_t color, uint32_t hatch) {
  const uint32_t h = NewHandle();
  TBytes p;
  TByteWriter w(p);
  if (m_Enhanced) {
    w.UInt32(h).UInt32(style).UInt32(color).UInt32(hatch);
    Emf(EMR_CREATEBRUSHINDIRECT, p);
  } else {
    w.UInt16(static_cast<uint16_t>(style)).UInt32(color).UInt16(static_cast<uint16_t>(hatch));
    Wmf(META_CREATEBRUSHINDIRECT, p);
  }
  return h;
}

uint32_t TMetafileBuilder::CreatePatternBrush(int width, int height,
                                              std::span<const uint32_t> pixels) {
  const uint32_t h = NewHandle();
  // Always 24 bits per pixel, so the alpha of the BGRA input is dropped.
  const TBytes dib = Dib(width, height, pixels, 24);
  TBytes p;
  TByteWriter w(p);
  if (m_Enhanced) {
    // ihBrush, iUsage, offBmi, cbBmi, offBits, cbBits; offsets from the record's start.
    w.UInt32(h)
        .UInt32(DIB_RGB_COLORS)
        .UInt32(32)
        .UInt32(40)
        .UInt32(72)
        .UInt32(static_cast<uint32_t>(dib.size() - 40));
    w.Span(dib);
    Emf(EMR_CREATEDIBPATTERNBRUSHPT, p);
  } else {
    w.UInt16(BS_DIBPATTERN).UInt16(DIB_RGB_COLORS).Span(dib);
    Wmf(META_DIBCREATEPATTERNBRUSH, p);
  }
  return h;
}

uint32_t TMetafileBuilder::CreateFont(int height, int weight, bool italic, std::string_view face,
                                      int escapement) {
  const uint32_t h = NewHandle();
  TBytes p;
  TByteWriter w(p);
  // EMF font records lead with the handle; WMF ones have none.
  if (m_Enhanced) w.UInt32(h);
  const auto i = [&](int v) {
    m_Enhanced ? void(w.Int32(v)) : void(w.Int16(static_cast<int16_t>(v)));
  };
  // Height, width 0, escapement, then orientation set to the escapement, then weight; 32-bit in
  // EMF, 16-bit in WMF.
  i(height), i(0), i(escapement), i(escapement), i(weight);
  // Italic, underline, strike-out, charset 1, then output precision, clip precision, quality and
  // pitch-and-family, all 0.
  w.UInt8(italic ? 1 : 0).UInt8(0).UInt8(0).UInt8(1).UInt8(0).UInt8(0).UInt8(0).UInt8(0);
  // At most 31 characters are copied, so the 32-character face field always ends in a zero; EMF
  // widens each byte to a UTF-16 unit.
  const size_t n = std::min<size_t>(face.size(), 31);
  for (size_t k = 0; k < 32; ++k) {
    const uint8_t c = k < n ? static_cast<uint8_t>(face[k]) : 0;
    if (m_Enhanced)
      w.UInt16(c);
    else
      w.UInt8(c);
  }
  if (m_Enhanced)
    Emf(EMR_EXTCREATEFONTINDIRECTW, p);
  else
    Wmf(META_CREATEFONTINDIRECT, p);
  return h;
}

void TMetafileBuilder::SelectObject(uint32_t handle) {
  TBytes p;
  if (m_Enhanced) {
    TByteWriter(p).UInt32(handle);
    Emf(EMR_SELECTOBJECT, p);
  } else {
    TByteWriter(p).UInt16(static_cast<uint16_t>(handle));
    Wmf(META_SELECTOBJECT, p);
  }
}

void TMetafileBuilder::DeleteObject(uint32_t handle) {
  // Freeing marks the slot unused, except EMF slot 0, which stays reserved; handles outside the
  // table, such as stock objects, leave it alone but still get a record.
  if (handle < m_Slots.size()) m_Slots[handle] = m_Enhanced && handle == 0;
  TBytes p;
  if (m_Enhanced) {
    TByteWriter(p).UInt32(handle);
    Emf(EMR_DELETEOBJECT, p);
  } else {
    TByteWriter(p).UInt16(static_cast<uint16_t>(handle));
    Wmf(META_DELETEOBJECT, p);
  }
}

namespace {

// Records with one 32-bit value in EMF and one 16-bit value in WMF.
template <class B> void One(B& b, uint32_t emf, uint16_t wmf, uint32_t v, bool enhanced) {
  TBytes p;
  if (enhanced) {
    TByteWriter(p).UInt32(v);
    b.Raw(emf, p);
  } else {
    TByteWriter(p).UInt16(static_cast<uint16_t>(v));
    b.Raw(wmf, p);
  }
}

// Records with a point or size: x, y in EMF; y, x in WMF.
template <class B> void Xy(B& b, uint32_t emf, uint16_t wmf, int x, int y, bool enhanced) {
  TBytes p;
  if (enhanced) {
    TByteWriter(p).Int32(x).Int32(y);
    b.Raw(emf, p);
  } else {
    TByteWriter(p).Int16(static_cast<int16_t>(y)).Int16(static_cast<int16_t>(x));
    b.Raw(wmf, p);
  }
}

} // namespace

// One and Xy route through Raw, so one call serves both formats.
void TMetafileBuilder::SetMapMode(uint32_t mode) {
  One(*this, EMR_SETMAPMODE, META_SETMAPMODE, mode, m_Enhanced);
}
void TMetafileBuilder::SetPolyFillMode(uint32_t mode) {
  One(*this, EMR_SETPOLYFILLMODE, META_SETPOLYFILLMODE, mode, m_Enhanced);
}
void TMetafileBuilder::SetBkMode(uint32_t mode) {
  One(*this, EMR_SETBKMODE, META_SETBKMODE, mode, m_Enhanced);
}
void TMetafileBuilder::SetTextColor(uint32_t color) {
  // The colour is 32 bits in both formats, so One, which narrows WMF values to 16 bits, is not
  // used.
  TBytes p;
  TByteWriter(p).UInt32(color);
  Raw(m_Enhanced ? uint32_t(EMR_SETTEXTCOLOR) : uint32_t(META_SETTEXTCOLOR), p);
}
void TMetafileBuilder::SetWindowOrg(int x, int y) {
  Xy(*this, EMR_SETWINDOWORGEX, META_SETWINDOWORG, x, y, m_Enhanced);
}
void TMetafileBuilder::SetWindowExt(int x, int y) {
  Xy(*this, EMR_SETWINDOWEXTEX, META_SETWINDOWEXT, x, y, m_Enhanced);
}
void TMetafileBuilder::SetViewportOrg(int x, int y) {
  Xy(*this, EMR_SETVIEWPORTORGEX, META_SETVIEWPORTORG, x, y, m_Enhanced);
}
void TMetafileBuilder::SetViewportExt(int x, int y) {
  Xy(*this, EMR_SETVIEWPORTEXTEX, META_SETVIEWPORTEXT, x, y, m_Enhanced);
}
void TMetafileBuilder::MoveTo(int x, int y) {
  Xy(*this, EMR_MOVETOEX, META_MOVETO, x, y, m_Enhanced);
}
void TMetafileBuilder::LineTo(int x, int y) {
  Xy(*this, EMR_LINETO, META_LINETO, x, y, m_Enhanced);
}

void TMetafileBuilder::SetWorldTransform(const float (&m)[6]) {
  EmfOnly();
  TBytes p;
  TByteWriter w(p);
  for (float v : m) w.Float32(v);
  Emf(EMR_SETWORLDTRANSFORM, p);
}

void TMetafileBuilder::ModifyWorldTransform(const float (&m)[6], uint32_t mode) {
  EmfOnly();
  TBytes p;
  TByteWriter w(p);
  for (float v : m) w.Float32(v);
  w.UInt32(mode);
  Emf(EMR_MODIFYWORLDTRANSFORM, p);
}

void TMetafileBuilder::SaveDC() {
  Raw(m_Enhanced ? uint32_t(EMR_SAVEDC) : uint32_t(META_SAVEDC), {});
}

void TMetafileBuilder::RestoreDC(int relative) {
  // A negative level survives the casts: -1 becomes 0xFFFF, which WMF reads back as a 16-bit -1.
  One(*this, EMR_RESTOREDC, META_RESTOREDC, static_cast<uint32_t>(relative), m_Enhanced);
}

// Rectangle-shaped records: left, top, right, bottom in EMF; bottom, right, top, left in WMF.
void TMetafileBuilder::Box4(uint32_t emfType, uint16_t wmfFunction, int l, int t, int r, int b) {
  TBytes p;
  TByteWriter w(p);
  if (m_Enhanced) {
    Rectl(w, l, t, r, b);
    Emf(emfType, p);
  } else {
    // WMF stores the parameters last first, so bottom leads.
    for (int v : {b, r, t, l}) w.Int16(static_cast<int16_t>(v));
    Wmf(wmfFunction, p);
  }
}

void TMetafileBuilder::IntersectClipRect(int l, int t, int r, int b) {
  Box4(EMR_INTERSECTCLIPRECT, META_INTERSECTCLIPRECT, l, t, r, b);
}
void TMetafileBuilder::ExcludeClipRect(int l, int t, int r, int b) {
  Box4(EMR_EXCLUDECLIPRECT, META_EXCLUDECLIPRECT, l, t, r, b);
}
void TMetafileBuilder::Rectangle(int l, int t, int r, int b) {
  Box4(EMR_RECTANGLE, META_RECTANGLE, l, t, r, b);
}
void TMetafileBuilder::Ellipse(int l, int t, int r, int b) {
  Box4(EMR_ELLIPSE, META_ELLIPSE, l, t, r, b);
}

void TMetafileBuilder::RoundRect(int l, int t, int r, int b, int cw, int ch) {
  TBytes p;
  TByteWriter w(p);
  if (m_Enhanced) {
    Rectl(w, l, t, r, b);
    w.Int32(cw).Int32(ch);
    Emf(EMR_ROUNDRECT, p);
  } else {
    // Corner height and width come before the rectangle in WMF, all in reverse.
    for (int v : {ch, cw, b, r, t, l}) w.Int16(static_cast<int16_t>(v));
    Wmf(META_ROUNDRECT, p);
  }
}

void TMetafileBuilder::ArcLike(uint32_t emfType, uint16_t wmfFunction, int l, int t, int r, int b,
                               int xs, int ys, int xe, int ye) {
  TBytes p;
  TByteWriter w(p);
  if (m_Enhanced) {
    Rectl(w, l, t, r, b);
    w.Int32(xs).Int32(ys).Int32(xe).Int32(ye);
    Emf(emfType, p);
  } else {
    // End point, start point, then the rectangle, each pair y first: the EMF order reversed.
    for (int v : {ye, xe, ys, xs, b, r, t, l}) w.Int16(static_cast<int16_t>(v));
    Wmf(wmfFunction, p);
  }
}

void TMetafileBuilder::Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  ArcLike(EMR_ARC, META_ARC, l, t, r, b, xs, ys, xe, ye);
}
void TMetafileBuilder::Chord(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  ArcLike(EMR_CHORD, META_CHORD, l, t, r, b, xs, ys, xe, ye);
}
void TMetafileBuilder::Pie(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  ArcLike(EMR_PIE, META_PIE, l, t, r, b, xs, ys, xe, ye);
}

void TMetafileBuilder::Poly(uint32_t emf32, uint32_t emf16, uint16_t wmf,
                            std::span<const TPoint> points, bool small) {
  TBytes p;
  TByteWriter w(p);
  if (m_Enhanced) {
    // Points are always 16-bit in WMF; `small` only chooses between the EMF record types.
    PointBounds(w, points);
    w.UInt32(static_cast<uint32_t>(points.size()));
    for (const TPoint& q : points)
      if (small)
        w.Int16(static_cast<int16_t>(q.X)).Int16(static_cast<int16_t>(q.Y));
      else
        w.Int32(q.X).Int32(q.Y);
    Emf(small ? emf16 : emf32, p);
  } else {
    w.UInt16(static_cast<uint16_t>(points.size()));
    for (const TPoint& q : points)
      w.Int16(static_cast<int16_t>(q.X)).Int16(static_cast<int16_t>(q.Y));
    Wmf(wmf, p);
  }
}

void TMetafileBuilder::Polygon(std::span<const TPoint> points, bool small) {
  Poly(EMR_POLYGON, EMR_POLYGON16, META_POLYGON, points, small);
}
void TMetafileBuilder::Polyline(std::span<const TPoint> points, bool small) {
  Poly(EMR_POLYLINE, EMR_POLYLINE16, META_POLYLINE, points, small);
}
void TMetafileBuilder::PolyBezier(std::span<const TPoint> points, bool small) {
  EmfOnly();
  // The WMF function 0 is never written, because EmfOnly has already raised.
  Poly(EMR_POLYBEZIER, EMR_POLYBEZIER16, 0, points, small);
}
void TMetafileBuilder::PolyBezierTo(std::span<const TPoint> points, bool small) {
  EmfOnly();
  Poly(EMR_POLYBEZIERTO, EMR_POLYBEZIERTO16, 0, points, small);
}

void TMetafileBuilder::PolyPolygon(std::span<const std::vector<TPoint>> polygons, bool small) {
  TBytes p;
  TByteWriter w(p);
  size_t total = 0;
  for (const auto& poly : polygons) total += poly.size();
  // EMF adds a bounds rectangle and a total point count ahead of the per-polygon counts; WMF has
  // only the polygon count.
  if (m_Enhanced) {
    std::vector<TPoint> all;
    for (const auto& poly : polygons) all.insert(all.end(), poly.begin(), poly.end());
    PointBounds(w, all);
    w.UInt32(static_cast<uint32_t>(polygons.size())).UInt32(static_cast<uint32_t>(total));
    for (const auto& poly : polygons) w.UInt32(static_cast<uint32_t>(poly.size()));
  } else {
    w.UInt16(static_cast<uint16_t>(polygons.size()));
    for (const auto& poly : polygons) w.UInt16(static_cast<uint16_t>(poly.size()));
    // WMF has no 32-bit form, so the points loop below writes 16-bit points.
    small = true;
  }
  for (const auto& poly : polygons)
    for (const TPoint& q : poly)
      if (small)
        w.Int16(static_cast<int16_t>(q.X)).Int16(static_cast<int16_t>(q.Y));
      else
        w.Int32(q.X).Int32(q.Y);
  if (m_Enhanced)
    Emf(small ? EMR_POLYPOLYGON16 : EMR_POLYPOLYGON, p);
  else
    Wmf(META_POLYPOLYGON, p);
}

void TMetafileBuilder::BeginPath() {
  EmfOnly();
  Emf(EMR_BEGINPATH, {});
}
void TMetafileBuilder::EndPath() {
  EmfOnly();
  Emf(EMR_ENDPATH, {});
}
void TMetafileBuilder::CloseFigure() {
  EmfOnly();
  Emf(EMR_CLOSEFIGURE, {});
}
void TMetafileBuilder::FillPath() {
  EmfOnly();
  TBytes p;
  TByteWriter w(p);
  // The empty rectangle 0, 0, -1, -1 fills the bounds field, as in PointBounds for no points.
  Rectl(w, 0, 0, -1, -1);
  Emf(EMR_FILLPATH, p);
}
void TMetafileBuilder::StrokePath() {
  EmfOnly();
  TBytes p;
  TByteWriter w(p);
  Rectl(w, 0, 0, -1, -1);
  Emf(EMR_STROKEPATH, p);
}
void TMetafileBuilder::StrokeAndFillPath() {
  EmfOnly();
  TBytes p;
  TByteWriter w(p);
  Rectl(w, 0, 0, -1, -1);
  Emf(EMR_STROKEANDFILLPATH, p);
}

void TMetafileBuilder::TextOut(int x, int y, std::u16string_view text, std::span<const int> spacing,
                               uint32_t options, const TRect& box) {
  TBytes p;
  TByteWriter w(p);
  if (m_Enhanced) {
    // bounds, graphics mode, scales, then the EMRTEXT: reference, count, string offset,
    // options, rectangle, dx offset. Offsets count from the record's start.
    Rectl(w, 0, 0, -1, -1);
    // Graphics mode 1, then x and y scales of 0.
    w.UInt32(1).Float32(0).Float32(0);
    // 8-byte record header, 16-byte bounds, 12 bytes of mode and scales, then the 40-byte EMRTEXT,
    // so the string starts at byte 76.
    const uint32_t offString = 8 + 16 + 12 + 40;
    w.Int32(x).Int32(y).UInt32(static_cast<uint32_t>(text.size())).UInt32(offString);
    w.UInt32(options);
    Rectl(w, box.Left, box.Top, box.Right, box.Bottom);
    // UTF-16 text padded to 4 bytes: 3 characters take 6 bytes, rounded to 8, so the spacing array
    // starts at 84; the offset is 0 when there is no spacing.
    const size_t textBytes = (text.size() * 2 + 3) / 4 * 4;
    w.UInt32(spacing.empty() ? 0 : static_cast<uint32_t>(offString + textBytes));
    for (char16_t c : text) w.UInt16(c);
    w.Zeros(textBytes - text.size() * 2);
    for (const int d : spacing) w.Int32(d);
    Emf(EMR_EXTTEXTOUTW, p);
  } else {
    w.Int16(static_cast<int16_t>(y)).Int16(static_cast<int16_t>(x));
    w.UInt16(static_cast<uint16_t>(text.size())).UInt16(static_cast<uint16_t>(options));
    // The WMF rectangle is only present with ETO_OPAQUE or ETO_CLIPPED, which is how readers know
    // whether to expect it.
    if (options & (ETO_OPAQUE | ETO_CLIPPED))
      for (const int v : {box.Left, box.Top, box.Right, box.Bottom})
        w.Int16(static_cast<int16_t>(v));
    // Characters above 255 have no Latin-1 byte and become '?'.
    for (char16_t c : text) w.UInt8(c < 256 ? static_cast<uint8_t>(c) : uint8_t('?'));
    // Odd-length strings get a pad byte, so the spacing values that follow start on a 16-bit
    // boundary.
    if (text.size() % 2) w.UInt8(0);
    for (const int d : spacing) w.Int16(static_cast<int16_t>(d));
    Wmf(META_EXTTEXTOUT, p);
  }
}

std::vector<uint8_t> TMetafileBuilder::Dib(int width, int height, std::span<const uint32_t> pixels,
                                           int bitCount) {
  TBytes d;
  TByteWriter w(d);
  // Rows are padded to 4 bytes: 5 pixels at 24 bits take 15 bytes, padded to 16.
  const size_t stride = (size_t(width) * size_t(bitCount) / 8 + 3) / 4 * 4;
  // BITMAPINFOHEADER: size 40, a positive height for bottom-up rows, 1 plane, bit count, then
  // BI_RGB, image size, 3780 pixels per metre (about 96 per inch), and no colour-table entries.
  w.UInt32(40).Int32(width).Int32(height).UInt16(1).UInt16(static_cast<uint16_t>(bitCount));
  w.UInt32(0).UInt32(static_cast<uint32_t>(stride * size_t(height))).Int32(3780).Int32(3780);
  w.UInt32(0).UInt32(0);
  for (int y = height - 1; y >= 0; --y) { // bottom-up
    size_t written = 0;
    for (int x = 0; x < width; ++x) {
      const size_t i = size_t(y) * size_t(width) + size_t(x);
      // Pixels the span does not reach are written black, so a short span still gives full rows.
      const uint32_t c = i < pixels.size() ? pixels[i] : 0;
      // Blue, green, red are the low three bytes of each value; alpha, the top byte, is only
      // written at 32 bits.
      w.UInt8(uint8_t(c)).UInt8(uint8_t(c >> 8)).UInt8(uint8_t(c >> 16));
      written += 3;
      if (bitCount == 32) w.UInt8(uint8_t(c >> 24)), ++written;
    }
    w.Zeros(stride - written);
  }
  return d;
}

void TMetafileBuilder::StretchDIBits(int x, int y, int w, int h, int srcW, int srcH,
                                     std::span<const uint32_t> pixels, int bitCount) {
  const TBytes dib = Dib(srcW, srcH, pixels, bitCount);
  TBytes p;
  TByteWriter o(p);
  if (m_Enhanced) {
    // Bounds, destination origin, a source origin of 0, 0 and the source size.
    Rectl(o, x, y, x + w, y + h);
    o.Int32(x).Int32(y).Int32(0).Int32(0).Int32(srcW).Int32(srcH);
    // offBmi 80 is the 8-byte record header plus the 72 bytes of fields; the bits follow the
    // 40-byte info header at 120.
    o.UInt32(80).UInt32(40).UInt32(120).UInt32(static_cast<uint32_t>(dib.size() - 40));
    o.UInt32(DIB_RGB_COLORS).UInt32(SRCCOPY).Int32(w).Int32(h);
    o.Span(dib);
    Emf(EMR_STRETCHDIBITS, p);
  } else {
    o.UInt32(SRCCOPY).UInt16(DIB_RGB_COLORS);
    // Source height and width, source origin 0, 0, destination height and width, then y and x: the
    // EMF order reversed.
    for (int v : {srcH, srcW, 0, 0, h, w, y, x}) o.Int16(static_cast<int16_t>(v));
    o.Span(dib);
    Wmf(META_STRETCHDIB, p);
  }
}

std::vector<uint8_t> TMetafileBuilder::Finish() {
  TBytes out;
  TByteWriter w(out);
  if (m_Enhanced) {
    TBytes eof;
    // No palette entries, their offset 16, and the record's own size of 20 repeated at its end.
    TByteWriter(eof).UInt32(0).UInt32(16).UInt32(20);
    // EOF is appended before the header is built, so the totals below count it.
    Emf(EMR_EOF, eof);
    // Reference device of 96 pixels per inch: 960 pixels are 254 mm.
    const auto frame = [](int v) { return static_cast<int32_t>(int64_t(v) * 2540 / 96); };
    w.UInt32(EMR_HEADER).UInt32(88);
    // The header's bounds are inclusive, hence Right - 1 and Bottom - 1.
    Rectl(w, m_Bounds.Left, m_Bounds.Top, m_Bounds.Right - 1, m_Bounds.Bottom - 1);
    Rectl(w, frame(m_Bounds.Left), frame(m_Bounds.Top), frame(m_Bounds.Right),
          frame(m_Bounds.Bottom));
    w.UInt32(ENHMETA_SIGNATURE).UInt32(0x10000);
    // Bytes include the 88-byte header, and the record count includes the header record itself.
    w.UInt32(static_cast<uint32_t>(88 + m_Records.size())).UInt32(m_RecordCount + 1);
    // With no objects made the table still counts the reserved slot 0, hence at least 1.
    w.UInt16(static_cast<uint16_t>(std::max<size_t>(m_MaxSlots, 1))).UInt16(0);
    w.UInt32(0).UInt32(0).UInt32(0);
    w.Int32(960).Int32(960).Int32(254).Int32(254);
  } else {
    // Appended before the header, so the file size and the largest record include EOF.
    Wmf(META_EOF, {});
    if (m_UnitsPerInch > 0) {
      TBytes head;
      TByteWriter h(head);
      h.UInt32(META_PLACEABLE_KEY).UInt16(0);
      for (int v : {m_Bounds.Left, m_Bounds.Top, m_Bounds.Right, m_Bounds.Bottom})
        h.Int16(static_cast<int16_t>(v));
      h.UInt16(static_cast<uint16_t>(m_UnitsPerInch)).UInt32(0);
      uint16_t sum = 0;
      // The placeable header's checksum XORs its first ten little-endian 16-bit words, that is all
      // 20 bytes written so far.
      for (size_t i = 0; i < head.size(); i += 2) sum ^= uint16_t(head[i] | head[i + 1] << 8);
      h.UInt16(sum);
      w.Span(head);
    }
    // The standard header is 9 words; the file size in words counts its 18 bytes plus the records.
    w.UInt16(MEMORYMETAFILE).UInt16(9).UInt16(METAVERSION300);
    w.UInt32(static_cast<uint32_t>((18 + m_Records.size()) / 2));
    // WMF has no record count; the object count is the table size reached, followed by the largest
    // record in words.
    w.UInt16(static_cast<uint16_t>(m_MaxSlots)).UInt32(m_MaxRecordWords).UInt16(0);
  }
  w.Span(m_Records);
  return out;
}

} // namespace dtp
