// The builder's records for clip paths and regions, extended pens and DIBs as they are.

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
  w.UInt32(h).UInt32(0).UInt32(0).UInt32(0).UInt32(0); // no brush bitmap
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
  TByteWriter(p).UInt32(static_cast<uint32_t>(limit));
  Emf(EMR_SETMITERLIMIT, p);
}

void TMetafileBuilder::SelectClipRegion(std::span<const TRect> rects, uint32_t mode) {
  int l = 0, t = 0, r = 0, b = 0;
  for (size_t i = 0; i < rects.size(); ++i) {
    const TRect& q = rects[i];
    l = i ? std::min(l, q.Left) : q.Left, t = i ? std::min(t, q.Top) : q.Top;
    r = i ? std::max(r, q.Right) : q.Right, b = i ? std::max(b, q.Bottom) : q.Bottom;
  }
  std::vector<uint8_t> p;
  TByteWriter w(p);
  if (m_Enhanced) {
    const auto n = static_cast<uint32_t>(rects.size());
    w.UInt32(32 + 16 * n).UInt32(mode);
    w.UInt32(32).UInt32(1).UInt32(n).UInt32(16 * n);
    w.Int32(l).Int32(t).Int32(r).Int32(b);
    for (const TRect& q : rects) w.Int32(q.Left).Int32(q.Top).Int32(q.Right).Int32(q.Bottom);
    Emf(EMR_EXTSELECTCLIPRGN, p);
    return;
  }
  if (mode != RGN_COPY) throw std::logic_error("WMF selects regions as they are");
  const uint32_t h = NewHandle();
  // One scan per rectangle: count 2, top, bottom, left, right, count 2.
  const auto n = static_cast<uint16_t>(rects.size());
  w.UInt16(0).UInt16(6).UInt32(0).UInt16(static_cast<uint16_t>(22 + 12 * n)).UInt16(n).UInt16(1);
  w.Int16(static_cast<int16_t>(l)).Int16(static_cast<int16_t>(t));
  w.Int16(static_cast<int16_t>(r)).Int16(static_cast<int16_t>(b));
  for (const TRect& q : rects)
    w.UInt16(2)
        .Int16(static_cast<int16_t>(q.Top))
        .Int16(static_cast<int16_t>(q.Bottom))
        .Int16(static_cast<int16_t>(q.Left))
        .Int16(static_cast<int16_t>(q.Right))
        .UInt16(2);
  Wmf(META_CREATEREGION, p);
  std::vector<uint8_t> s;
  TByteWriter(s).UInt16(static_cast<uint16_t>(h));
  Wmf(META_SELECTCLIPREGION, s);
  DeleteObject(h);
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
    const uint32_t infoAt = 80, bitsAt = 80 + (n + 3) / 4 * 4;
    o.UInt32(infoAt).UInt32(n).UInt32(bitsAt).UInt32(static_cast<uint32_t>(bits.size()));
    o.UInt32(DIB_RGB_COLORS).UInt32(SRCCOPY).Int32(w).Int32(h);
    o.Span(info).Zeros(bitsAt - infoAt - n).Span(bits);
    while (p.size() % 4) o.UInt8(0);
    Emf(EMR_STRETCHDIBITS, p);
    return;
  }
  o.UInt32(SRCCOPY).UInt16(DIB_RGB_COLORS);
  for (int v : {source.Height(), source.Width(), source.Top, source.Left, h, w, y, x})
    o.Int16(static_cast<int16_t>(v));
  o.Span(info).Span(bits);
  if (p.size() % 2) o.UInt8(0);
  Wmf(META_STRETCHDIB, p);
}

} // namespace dtp
