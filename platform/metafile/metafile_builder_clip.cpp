// The builder's records for clip paths and regions, regions drawn, extended pens and DIBs
// as they are.

#include <algorithm>
#include <stdexcept>

#include "platform/core/bytes.h"
#include "platform/metafile/metafile_builder.h"

namespace dtp {

uint32_t TMetafileBuilder::ExtCreatePen(uint32_t style, int width, uint32_t color,
                                        std::span<const uint32_t> dashes) {
  EmfOnly();
  const uint32_t h = NewHandle();
  std::vector<uint8_t> p;
  TByteWriter w(p);
  // Handle, then a zero offset and size for both the brush's bitmap info and its bits.
  w.UInt32(h).UInt32(0).UInt32(0).UInt32(0).UInt32(0); // no brush bitmap
  // Style, width, solid brush style, colour and hatch 0, then the count of dash and gap entries
  // and the entries themselves.
  w.UInt32(style).UInt32(static_cast<uint32_t>(width)).UInt32(BS_SOLID).UInt32(color).UInt32(0);
  w.UInt32(static_cast<uint32_t>(dashes.size()));
  for (const uint32_t d : dashes) w.UInt32(d);
  Emf(EMR_EXTCREATEPEN, p);
  return h;
}

void TMetafileBuilder::SelectClipPath(uint32_t mode) {
  EmfOnly();
  std::vector<uint8_t> p;
  TByteWriter(p).UInt32(mode);
  Emf(EMR_SELECTCLIPPATH, p);
}

void TMetafileBuilder::SetMiterLimit(float limit) {
  EmfOnly();
  std::vector<uint8_t> p;
  // The limit is stored as an integer, its fractional part truncated: 4.7 is written as 4.
  TByteWriter(p).UInt32(static_cast<uint32_t>(limit));
  Emf(EMR_SETMITERLIMIT, p);
}

namespace {

TRect BoundsOf(std::span<const TRect> rects) {
  // The union of all rectangles; with none, the result is 0, 0, 0, 0.
  int l = 0, t = 0, r = 0, b = 0;
  for (size_t i = 0; i < rects.size(); ++i) {
    const TRect& q = rects[i];
    l = i ? std::min(l, q.Left) : q.Left, t = i ? std::min(t, q.Top) : q.Top;
    r = i ? std::max(r, q.Right) : q.Right, b = i ? std::max(b, q.Bottom) : q.Bottom;
  }
  return {l, t, r, b};
}

// EMF region data: header (size, type, count, bytes, bounds), then the rectangles.
void RegionData(TByteWriter& w, std::span<const TRect> rects) {
  const auto n = static_cast<uint32_t>(rects.size());
  const TRect bounds = BoundsOf(rects);
  // A 32-byte header, type 1 (rectangles), the count, 16 bytes per rectangle, then the bounds.
  w.UInt32(32).UInt32(1).UInt32(n).UInt32(16 * n);
  w.Int32(bounds.Left).Int32(bounds.Top).Int32(bounds.Right).Int32(bounds.Bottom);
  for (const TRect& q : rects) w.Int32(q.Left).Int32(q.Top).Int32(q.Right).Int32(q.Bottom);
}

} // namespace

uint32_t TMetafileBuilder::CreateRegion(std::span<const TRect> rects) {
  if (m_Enhanced) throw std::logic_error("EMF has no region objects");
  const uint32_t h = NewHandle();
  const TRect bounds = BoundsOf(rects);
  std::vector<uint8_t> p;
  TByteWriter w(p);
  // One scan per rectangle: count 2, top, bottom, left, right, count 2.
  const auto n = static_cast<uint16_t>(rects.size());
  // Next-in-chain 0, object type 6, object count 0, the region's size (22 header bytes plus 12 per
  // scan) and its scan count, then a largest scan of 1.
  w.UInt16(0).UInt16(6).UInt32(0).UInt16(static_cast<uint16_t>(22 + 12 * n)).UInt16(n).UInt16(1);
  for (const int v : {bounds.Left, bounds.Top, bounds.Right, bounds.Bottom})
    w.Int16(static_cast<int16_t>(v));
  for (const TRect& q : rects)
    w.UInt16(2)
        .Int16(static_cast<int16_t>(q.Top))
        .Int16(static_cast<int16_t>(q.Bottom))
        .Int16(static_cast<int16_t>(q.Left))
        .Int16(static_cast<int16_t>(q.Right))
        .UInt16(2);
  Wmf(META_CREATEREGION, p);
  return h;
}

void TMetafileBuilder::SelectClipRegion(std::span<const TRect> rects, uint32_t mode) {
  std::vector<uint8_t> p;
  TByteWriter w(p);
  if (m_Enhanced) {
    // The region data's size, 32 header bytes plus 16 per rectangle, then the mode, then the data.
    w.UInt32(32 + 16 * static_cast<uint32_t>(rects.size())).UInt32(mode);
    RegionData(w, rects);
    Emf(EMR_EXTSELECTCLIPRGN, p);
    return;
  }
  if (mode != RGN_COPY) throw std::logic_error("WMF selects regions as they are");
  // The region gets a table slot only for the selection and is deleted right after, so the slot
  // can be reused at once.
  const uint32_t h = CreateRegion(rects);
  TByteWriter(p).UInt16(static_cast<uint16_t>(h));
  Wmf(META_SELECTCLIPREGION, p);
  DeleteObject(h);
}

void TMetafileBuilder::DrawRegion(uint32_t emfType, std::span<const TRect> rects, uint32_t brush,
                                  int w, int h) {
  std::vector<uint8_t> p;
  TByteWriter o(p);
  // Only fill and frame records carry a brush; paint uses the selected brush and invert uses none.
  const bool withBrush = emfType == EMR_FILLRGN || emfType == EMR_FRAMERGN;
  if (m_Enhanced) {
    const TRect bounds = BoundsOf(rects);
    // Bounds are inclusive, as in the EMF header.
    o.Int32(bounds.Left).Int32(bounds.Top).Int32(bounds.Right - 1).Int32(bounds.Bottom - 1);
    o.UInt32(32 + 16 * static_cast<uint32_t>(rects.size()));
    if (withBrush) o.UInt32(brush);
    if (emfType == EMR_FRAMERGN) o.Int32(w).Int32(h);
    RegionData(o, rects);
    Emf(emfType, p);
    return;
  }
  const uint32_t region = CreateRegion(rects);
  o.UInt16(static_cast<uint16_t>(region));
  if (withBrush) o.UInt16(static_cast<uint16_t>(brush));
  // WMF gives the frame's height before its width.
  if (emfType == EMR_FRAMERGN) o.Int16(static_cast<int16_t>(h)).Int16(static_cast<int16_t>(w));
  switch (emfType) {
  case EMR_FILLRGN:
    Wmf(META_FILLREGION, p);
    break;
  case EMR_FRAMERGN:
    Wmf(META_FRAMEREGION, p);
    break;
  case EMR_PAINTRGN:
    Wmf(META_PAINTREGION, p);
    break;
  default:
    Wmf(META_INVERTREGION, p);
  }
  DeleteObject(region);
}

void TMetafileBuilder::FillRegion(std::span<const TRect> rects, uint32_t brush) {
  DrawRegion(EMR_FILLRGN, rects, brush, 0, 0);
}
void TMetafileBuilder::FrameRegion(std::span<const TRect> rects, uint32_t brush, int w, int h) {
  DrawRegion(EMR_FRAMERGN, rects, brush, w, h);
}
void TMetafileBuilder::PaintRegion(std::span<const TRect> rects) {
  DrawRegion(EMR_PAINTRGN, rects, 0, 0, 0);
}
void TMetafileBuilder::InvertRegion(std::span<const TRect> rects) {
  DrawRegion(EMR_INVERTRGN, rects, 0, 0, 0);
}

void TMetafileBuilder::OffsetClipRgn(int x, int y) {
  std::vector<uint8_t> p;
  if (m_Enhanced) {
    TByteWriter(p).Int32(x).Int32(y);
    Emf(EMR_OFFSETCLIPRGN, p);
  } else {
    TByteWriter(p).Int16(static_cast<int16_t>(y)).Int16(static_cast<int16_t>(x));
    Wmf(META_OFFSETCLIPRGN, p);
  }
}

void TMetafileBuilder::StretchDib(int x, int y, int w, int h, const TRect& source,
                                  std::span<const uint8_t> info, std::span<const uint8_t> bits) {
  std::vector<uint8_t> p;
  TByteWriter o(p);
  const auto n = static_cast<uint32_t>(info.size());
  if (m_Enhanced) {
    o.Int32(x).Int32(y).Int32(x + w).Int32(y + h);
    o.Int32(x).Int32(y).Int32(source.Left).Int32(source.Top).Int32(source.Width());
    o.Int32(source.Height());
    // The info header starts right after the 80 bytes of header and fields, and the bits start at
    // the next 4-byte boundary: a 44-byte info puts them at 124.
    const uint32_t infoAt = 80, bitsAt = 80 + (n + 3) / 4 * 4;
    o.UInt32(infoAt).UInt32(n).UInt32(bitsAt).UInt32(static_cast<uint32_t>(bits.size()));
    o.UInt32(DIB_RGB_COLORS).UInt32(SRCCOPY).Int32(w).Int32(h);
    o.Span(info).Zeros(bitsAt - infoAt - n).Span(bits);
    while (p.size() % 4) o.UInt8(0);
    Emf(EMR_STRETCHDIBITS, p);
    return;
  }
  o.UInt32(SRCCOPY).UInt16(DIB_RGB_COLORS);
  // Source height, width, top and left, then destination height, width, y and x: the EMF order
  // reversed.
  for (int v : {source.Height(), source.Width(), source.Top, source.Left, h, w, y, x})
    o.Int16(static_cast<int16_t>(v));
  o.Span(info).Span(bits);
  // The payload is made even here, since WMF payloads must have an even length.
  if (p.size() % 2) o.UInt8(0);
  Wmf(META_STRETCHDIB, p);
}

} // namespace dtp
