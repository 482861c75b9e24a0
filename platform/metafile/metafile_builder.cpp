#include "platform/metafile/metafile_builder.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/bytes.h"

namespace dtp {

namespace {

using TBytes = std::vector<uint8_t>;

// EMF record types.
enum : uint32_t {
  kEmrHeader = 1,
  kEmrPolyBezier = 2,
  kEmrPolygon = 3,
  kEmrPolyline = 4,
  kEmrPolyBezierTo = 5,
  kEmrPolyPolygon = 8,
  kEmrSetWindowExtEx = 9,
  kEmrSetWindowOrgEx = 10,
  kEmrSetViewportExtEx = 11,
  kEmrSetViewportOrgEx = 12,
  kEmrEof = 14,
  kEmrSetMapMode = 17,
  kEmrSetBkMode = 18,
  kEmrSetPolyFillMode = 19,
  kEmrSetTextColor = 24,
  kEmrMoveToEx = 27,
  kEmrExcludeClipRect = 29,
  kEmrIntersectClipRect = 30,
  kEmrSaveDC = 33,
  kEmrRestoreDC = 34,
  kEmrSetWorldTransform = 35,
  kEmrModifyWorldTransform = 36,
  kEmrSelectObject = 37,
  kEmrCreatePen = 38,
  kEmrCreateBrushIndirect = 39,
  kEmrDeleteObject = 40,
  kEmrEllipse = 42,
  kEmrRectangle = 43,
  kEmrRoundRect = 44,
  kEmrArc = 45,
  kEmrChord = 46,
  kEmrPie = 47,
  kEmrLineTo = 54,
  kEmrBeginPath = 59,
  kEmrEndPath = 60,
  kEmrCloseFigure = 61,
  kEmrFillPath = 62,
  kEmrStrokeAndFillPath = 63,
  kEmrStrokePath = 64,
  kEmrStretchDIBits = 81,
  kEmrExtCreateFontIndirectW = 82,
  kEmrExtTextOutW = 84,
  kEmrPolyBezier16 = 85,
  kEmrPolygon16 = 86,
  kEmrPolyline16 = 87,
  kEmrPolyBezierTo16 = 88,
  kEmrPolyPolygon16 = 91,
  kEmrCreateDibPatternBrushPt = 94,
};

// WMF record functions.
enum : uint16_t {
  kWmfEof = 0x0000,
  kWmfSaveDC = 0x001E,
  kWmfSetBkMode = 0x0102,
  kWmfSetMapMode = 0x0103,
  kWmfSetPolyFillMode = 0x0106,
  kWmfRestoreDC = 0x0127,
  kWmfSelectObject = 0x012D,
  kWmfDibCreatePatternBrush = 0x0142,
  kWmfDeleteObject = 0x01F0,
  kWmfSetTextColor = 0x0209,
  kWmfSetWindowOrg = 0x020B,
  kWmfSetWindowExt = 0x020C,
  kWmfSetViewportOrg = 0x020D,
  kWmfSetViewportExt = 0x020E,
  kWmfLineTo = 0x0213,
  kWmfMoveTo = 0x0214,
  kWmfCreatePenIndirect = 0x02FA,
  kWmfCreateFontIndirect = 0x02FB,
  kWmfCreateBrushIndirect = 0x02FC,
  kWmfPolygon = 0x0324,
  kWmfPolyline = 0x0325,
  kWmfExcludeClipRect = 0x0415,
  kWmfIntersectClipRect = 0x0416,
  kWmfEllipse = 0x0418,
  kWmfRectangle = 0x041B,
  kWmfPolyPolygon = 0x0538,
  kWmfRoundRect = 0x061C,
  kWmfArc = 0x0817,
  kWmfPie = 0x081A,
  kWmfChord = 0x0830,
  kWmfExtTextOut = 0x0A32,
  kWmfStretchDib = 0x0F43,
};

void Rectl(TByteWriter& w, int l, int t, int r, int b) {
  w.Int32(l).Int32(t).Int32(r).Int32(b);
}

// The bounds field the EMF drawing records carry; readers do not rely on it.
void PointBounds(TByteWriter& w, std::span<const TPoint> points) {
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
  if (m_Enhanced) m_Slots.push_back(true);
}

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
  const size_t bytes = 6 + (payload.size() + 1) / 2 * 2;
  TByteWriter(m_Records)
      .UInt32(static_cast<uint32_t>(bytes / 2))
      .UInt16(function)
      .Span(payload)
      .Zeros(payload.size() % 2);
  m_MaxRecordWords = std::max(m_MaxRecordWords, static_cast<uint32_t>(bytes / 2));
  ++m_RecordCount;
}

void TMetafileBuilder::Raw(uint32_t type, std::span<const uint8_t> payload) {
  if (m_Enhanced)
    Emf(type, payload);
  else
    Wmf(static_cast<uint16_t>(type), payload);
}

void TMetafileBuilder::EmfOnly() const {
  if (!m_Enhanced) throw std::logic_error("EMF-only record on a WMF builder");
}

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
    w.UInt32(h).UInt32(style).Int32(width).Int32(0).UInt32(color);
    Emf(kEmrCreatePen, p);
  } else {
    w.UInt16(static_cast<uint16_t>(style))
        .Int16(static_cast<int16_t>(width))
        .Int16(0)
        .UInt32(color);
    Wmf(kWmfCreatePenIndirect, p);
  }
  return h;
}

uint32_t TMetafileBuilder::CreateBrush(uint32_t style, uint32_t color, uint32_t hatch) {
  const uint32_t h = NewHandle();
  TBytes p;
  TByteWriter w(p);
  if (m_Enhanced) {
    w.UInt32(h).UInt32(style).UInt32(color).UInt32(hatch);
    Emf(kEmrCreateBrushIndirect, p);
  } else {
    w.UInt16(static_cast<uint16_t>(style)).UInt32(color).UInt16(static_cast<uint16_t>(hatch));
    Wmf(kWmfCreateBrushIndirect, p);
  }
  return h;
}

uint32_t TMetafileBuilder::CreatePatternBrush(int width, int height,
                                              std::span<const uint32_t> pixels) {
  const uint32_t h = NewHandle();
  const TBytes dib = Dib(width, height, pixels, 24);
  TBytes p;
  TByteWriter w(p);
  if (m_Enhanced) {
    // ihBrush, iUsage, offBmi, cbBmi, offBits, cbBits; offsets from the record's start.
    w.UInt32(h).UInt32(0).UInt32(32).UInt32(40).UInt32(72).UInt32(
        static_cast<uint32_t>(dib.size() - 40));
    w.Span(dib);
    Emf(kEmrCreateDibPatternBrushPt, p);
  } else {
    w.UInt16(5).UInt16(0).Span(dib); // BS_DIBPATTERN, DIB_RGB_COLORS
    Wmf(kWmfDibCreatePatternBrush, p);
  }
  return h;
}

uint32_t TMetafileBuilder::CreateFont(int height, int weight, bool italic, std::string_view face) {
  const uint32_t h = NewHandle();
  TBytes p;
  TByteWriter w(p);
  if (m_Enhanced) w.UInt32(h);
  const auto i = [&](int v) {
    m_Enhanced ? void(w.Int32(v)) : void(w.Int16(static_cast<int16_t>(v)));
  };
  i(height), i(0), i(0), i(0), i(weight);
  w.UInt8(italic ? 1 : 0).UInt8(0).UInt8(0).UInt8(1).UInt8(0).UInt8(0).UInt8(0).UInt8(0);
  const size_t n = std::min<size_t>(face.size(), 31);
  for (size_t k = 0; k < 32; ++k) {
    const uint8_t c = k < n ? static_cast<uint8_t>(face[k]) : 0;
    if (m_Enhanced)
      w.UInt16(c);
    else
      w.UInt8(c);
  }
  if (m_Enhanced)
    Emf(kEmrExtCreateFontIndirectW, p);
  else
    Wmf(kWmfCreateFontIndirect, p);
  return h;
}

void TMetafileBuilder::SelectObject(uint32_t handle) {
  TBytes p;
  if (m_Enhanced) {
    TByteWriter(p).UInt32(handle);
    Emf(kEmrSelectObject, p);
  } else {
    TByteWriter(p).UInt16(static_cast<uint16_t>(handle));
    Wmf(kWmfSelectObject, p);
  }
}

void TMetafileBuilder::DeleteObject(uint32_t handle) {
  if (handle < m_Slots.size()) m_Slots[handle] = m_Enhanced && handle == 0;
  TBytes p;
  if (m_Enhanced) {
    TByteWriter(p).UInt32(handle);
    Emf(kEmrDeleteObject, p);
  } else {
    TByteWriter(p).UInt16(static_cast<uint16_t>(handle));
    Wmf(kWmfDeleteObject, p);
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

void TMetafileBuilder::SetMapMode(uint32_t mode) {
  One(*this, kEmrSetMapMode, kWmfSetMapMode, mode, m_Enhanced);
}
void TMetafileBuilder::SetPolyFillMode(uint32_t mode) {
  One(*this, kEmrSetPolyFillMode, kWmfSetPolyFillMode, mode, m_Enhanced);
}
void TMetafileBuilder::SetBkMode(uint32_t mode) {
  One(*this, kEmrSetBkMode, kWmfSetBkMode, mode, m_Enhanced);
}
void TMetafileBuilder::SetTextColor(uint32_t color) {
  TBytes p;
  TByteWriter(p).UInt32(color);
  Raw(m_Enhanced ? uint32_t(kEmrSetTextColor) : uint32_t(kWmfSetTextColor), p);
}
void TMetafileBuilder::SetWindowOrg(int x, int y) {
  Xy(*this, kEmrSetWindowOrgEx, kWmfSetWindowOrg, x, y, m_Enhanced);
}
void TMetafileBuilder::SetWindowExt(int x, int y) {
  Xy(*this, kEmrSetWindowExtEx, kWmfSetWindowExt, x, y, m_Enhanced);
}
void TMetafileBuilder::SetViewportOrg(int x, int y) {
  Xy(*this, kEmrSetViewportOrgEx, kWmfSetViewportOrg, x, y, m_Enhanced);
}
void TMetafileBuilder::SetViewportExt(int x, int y) {
  Xy(*this, kEmrSetViewportExtEx, kWmfSetViewportExt, x, y, m_Enhanced);
}
void TMetafileBuilder::MoveTo(int x, int y) {
  Xy(*this, kEmrMoveToEx, kWmfMoveTo, x, y, m_Enhanced);
}
void TMetafileBuilder::LineTo(int x, int y) {
  Xy(*this, kEmrLineTo, kWmfLineTo, x, y, m_Enhanced);
}

void TMetafileBuilder::SetWorldTransform(const float (&m)[6]) {
  EmfOnly();
  TBytes p;
  TByteWriter w(p);
  for (float v : m) w.Float32(v);
  Emf(kEmrSetWorldTransform, p);
}

void TMetafileBuilder::ModifyWorldTransform(const float (&m)[6], uint32_t mode) {
  EmfOnly();
  TBytes p;
  TByteWriter w(p);
  for (float v : m) w.Float32(v);
  w.UInt32(mode);
  Emf(kEmrModifyWorldTransform, p);
}

void TMetafileBuilder::SaveDC() {
  Raw(m_Enhanced ? uint32_t(kEmrSaveDC) : uint32_t(kWmfSaveDC), {});
}

void TMetafileBuilder::RestoreDC(int relative) {
  One(*this, kEmrRestoreDC, kWmfRestoreDC, static_cast<uint32_t>(relative), m_Enhanced);
}

// Rectangle-shaped records: left, top, right, bottom in EMF; bottom, right, top, left in WMF.
void TMetafileBuilder::Box4(uint32_t emfType, uint16_t wmfFunction, int l, int t, int r, int b) {
  TBytes p;
  TByteWriter w(p);
  if (m_Enhanced) {
    Rectl(w, l, t, r, b);
    Emf(emfType, p);
  } else {
    for (int v : {b, r, t, l}) w.Int16(static_cast<int16_t>(v));
    Wmf(wmfFunction, p);
  }
}

void TMetafileBuilder::IntersectClipRect(int l, int t, int r, int b) {
  Box4(kEmrIntersectClipRect, kWmfIntersectClipRect, l, t, r, b);
}
void TMetafileBuilder::ExcludeClipRect(int l, int t, int r, int b) {
  Box4(kEmrExcludeClipRect, kWmfExcludeClipRect, l, t, r, b);
}
void TMetafileBuilder::Rectangle(int l, int t, int r, int b) {
  Box4(kEmrRectangle, kWmfRectangle, l, t, r, b);
}
void TMetafileBuilder::Ellipse(int l, int t, int r, int b) {
  Box4(kEmrEllipse, kWmfEllipse, l, t, r, b);
}

void TMetafileBuilder::RoundRect(int l, int t, int r, int b, int cw, int ch) {
  TBytes p;
  TByteWriter w(p);
  if (m_Enhanced) {
    Rectl(w, l, t, r, b);
    w.Int32(cw).Int32(ch);
    Emf(kEmrRoundRect, p);
  } else {
    for (int v : {ch, cw, b, r, t, l}) w.Int16(static_cast<int16_t>(v));
    Wmf(kWmfRoundRect, p);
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
    for (int v : {ye, xe, ys, xs, b, r, t, l}) w.Int16(static_cast<int16_t>(v));
    Wmf(wmfFunction, p);
  }
}

void TMetafileBuilder::Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  ArcLike(kEmrArc, kWmfArc, l, t, r, b, xs, ys, xe, ye);
}
void TMetafileBuilder::Chord(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  ArcLike(kEmrChord, kWmfChord, l, t, r, b, xs, ys, xe, ye);
}
void TMetafileBuilder::Pie(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  ArcLike(kEmrPie, kWmfPie, l, t, r, b, xs, ys, xe, ye);
}

void TMetafileBuilder::Poly(uint32_t emf32, uint32_t emf16, uint16_t wmf,
                            std::span<const TPoint> points, bool small) {
  TBytes p;
  TByteWriter w(p);
  if (m_Enhanced) {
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
  Poly(kEmrPolygon, kEmrPolygon16, kWmfPolygon, points, small);
}
void TMetafileBuilder::Polyline(std::span<const TPoint> points, bool small) {
  Poly(kEmrPolyline, kEmrPolyline16, kWmfPolyline, points, small);
}
void TMetafileBuilder::PolyBezier(std::span<const TPoint> points, bool small) {
  EmfOnly();
  Poly(kEmrPolyBezier, kEmrPolyBezier16, 0, points, small);
}
void TMetafileBuilder::PolyBezierTo(std::span<const TPoint> points, bool small) {
  EmfOnly();
  Poly(kEmrPolyBezierTo, kEmrPolyBezierTo16, 0, points, small);
}

void TMetafileBuilder::PolyPolygon(std::span<const std::vector<TPoint>> polygons, bool small) {
  TBytes p;
  TByteWriter w(p);
  size_t total = 0;
  for (const auto& poly : polygons) total += poly.size();
  if (m_Enhanced) {
    std::vector<TPoint> all;
    for (const auto& poly : polygons) all.insert(all.end(), poly.begin(), poly.end());
    PointBounds(w, all);
    w.UInt32(static_cast<uint32_t>(polygons.size())).UInt32(static_cast<uint32_t>(total));
    for (const auto& poly : polygons) w.UInt32(static_cast<uint32_t>(poly.size()));
  } else {
    w.UInt16(static_cast<uint16_t>(polygons.size()));
    for (const auto& poly : polygons) w.UInt16(static_cast<uint16_t>(poly.size()));
    small = true;
  }
  for (const auto& poly : polygons)
    for (const TPoint& q : poly)
      if (small)
        w.Int16(static_cast<int16_t>(q.X)).Int16(static_cast<int16_t>(q.Y));
      else
        w.Int32(q.X).Int32(q.Y);
  if (m_Enhanced)
    Emf(small ? kEmrPolyPolygon16 : kEmrPolyPolygon, p);
  else
    Wmf(kWmfPolyPolygon, p);
}

void TMetafileBuilder::BeginPath() {
  EmfOnly();
  Emf(kEmrBeginPath, {});
}
void TMetafileBuilder::EndPath() {
  EmfOnly();
  Emf(kEmrEndPath, {});
}
void TMetafileBuilder::CloseFigure() {
  EmfOnly();
  Emf(kEmrCloseFigure, {});
}
void TMetafileBuilder::FillPath() {
  EmfOnly();
  TBytes p;
  TByteWriter w(p);
  Rectl(w, 0, 0, -1, -1);
  Emf(kEmrFillPath, p);
}
void TMetafileBuilder::StrokePath() {
  EmfOnly();
  TBytes p;
  TByteWriter w(p);
  Rectl(w, 0, 0, -1, -1);
  Emf(kEmrStrokePath, p);
}
void TMetafileBuilder::StrokeAndFillPath() {
  EmfOnly();
  TBytes p;
  TByteWriter w(p);
  Rectl(w, 0, 0, -1, -1);
  Emf(kEmrStrokeAndFillPath, p);
}

void TMetafileBuilder::TextOut(int x, int y, std::u16string_view text) {
  TBytes p;
  TByteWriter w(p);
  if (m_Enhanced) {
    // bounds, graphics mode, scales, then the EMRTEXT: reference, count, string offset,
    // options, rectangle, dx offset. Offsets count from the record's start.
    Rectl(w, 0, 0, -1, -1);
    w.UInt32(1).Float32(0).Float32(0);
    const uint32_t offString = 8 + 16 + 12 + 40;
    w.Int32(x).Int32(y).UInt32(static_cast<uint32_t>(text.size())).UInt32(offString).UInt32(0);
    Rectl(w, 0, 0, -1, -1);
    w.UInt32(0);
    for (char16_t c : text) w.UInt16(c);
    Emf(kEmrExtTextOutW, p);
  } else {
    w.Int16(static_cast<int16_t>(y)).Int16(static_cast<int16_t>(x));
    w.UInt16(static_cast<uint16_t>(text.size())).UInt16(0);
    for (char16_t c : text) w.UInt8(c < 256 ? static_cast<uint8_t>(c) : uint8_t('?'));
    Wmf(kWmfExtTextOut, p);
  }
}

std::vector<uint8_t> TMetafileBuilder::Dib(int width, int height, std::span<const uint32_t> pixels,
                                           int bitCount) {
  TBytes d;
  TByteWriter w(d);
  const size_t stride = (size_t(width) * size_t(bitCount) / 8 + 3) / 4 * 4;
  w.UInt32(40).Int32(width).Int32(height).UInt16(1).UInt16(static_cast<uint16_t>(bitCount));
  w.UInt32(0).UInt32(static_cast<uint32_t>(stride * size_t(height))).Int32(3780).Int32(3780);
  w.UInt32(0).UInt32(0);
  for (int y = height - 1; y >= 0; --y) { // bottom-up
    size_t written = 0;
    for (int x = 0; x < width; ++x) {
      const size_t i = size_t(y) * size_t(width) + size_t(x);
      const uint32_t c = i < pixels.size() ? pixels[i] : 0;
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
  const uint32_t srcCopy = 0x00CC0020;
  if (m_Enhanced) {
    Rectl(o, x, y, x + w, y + h);
    o.Int32(x).Int32(y).Int32(0).Int32(0).Int32(srcW).Int32(srcH);
    o.UInt32(80).UInt32(40).UInt32(120).UInt32(static_cast<uint32_t>(dib.size() - 40));
    o.UInt32(0).UInt32(srcCopy).Int32(w).Int32(h);
    o.Span(dib);
    Emf(kEmrStretchDIBits, p);
  } else {
    o.UInt32(srcCopy).UInt16(0);
    for (int v : {srcH, srcW, 0, 0, h, w, y, x}) o.Int16(static_cast<int16_t>(v));
    o.Span(dib);
    Wmf(kWmfStretchDib, p);
  }
}

std::vector<uint8_t> TMetafileBuilder::Finish() {
  TBytes out;
  TByteWriter w(out);
  if (m_Enhanced) {
    TBytes eof;
    TByteWriter(eof).UInt32(0).UInt32(16).UInt32(20);
    Emf(kEmrEof, eof);
    // Reference device of 96 pixels per inch: 960 pixels are 254 mm.
    const auto frame = [](int v) { return static_cast<int32_t>(int64_t(v) * 2540 / 96); };
    w.UInt32(kEmrHeader).UInt32(88);
    Rectl(w, m_Bounds.Left, m_Bounds.Top, m_Bounds.Right - 1, m_Bounds.Bottom - 1);
    Rectl(w, frame(m_Bounds.Left), frame(m_Bounds.Top), frame(m_Bounds.Right),
          frame(m_Bounds.Bottom));
    w.UInt32(0x464D4520).UInt32(0x10000);
    w.UInt32(static_cast<uint32_t>(88 + m_Records.size())).UInt32(m_RecordCount + 1);
    w.UInt16(static_cast<uint16_t>(std::max<size_t>(m_MaxSlots, 1))).UInt16(0);
    w.UInt32(0).UInt32(0).UInt32(0);
    w.Int32(960).Int32(960).Int32(254).Int32(254);
  } else {
    Wmf(kWmfEof, {});
    if (m_UnitsPerInch > 0) {
      TBytes head;
      TByteWriter h(head);
      h.UInt32(0x9AC6CDD7).UInt16(0);
      for (int v : {m_Bounds.Left, m_Bounds.Top, m_Bounds.Right, m_Bounds.Bottom})
        h.Int16(static_cast<int16_t>(v));
      h.UInt16(static_cast<uint16_t>(m_UnitsPerInch)).UInt32(0);
      uint16_t sum = 0;
      for (size_t i = 0; i < head.size(); i += 2) sum ^= uint16_t(head[i] | head[i + 1] << 8);
      h.UInt16(sum);
      w.Span(head);
    }
    w.UInt16(1).UInt16(9).UInt16(0x300);
    w.UInt32(static_cast<uint32_t>((18 + m_Records.size()) / 2));
    w.UInt16(static_cast<uint16_t>(m_MaxSlots)).UInt32(m_MaxRecordWords).UInt16(0);
  }
  w.Span(m_Records);
  return out;
}

} // namespace dtp
