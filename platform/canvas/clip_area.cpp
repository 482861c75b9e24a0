/*
 * TClipArea's edits each rewrite the byte-per-pixel mask m_In, held row by row over the frame and
 * reached through Index, and then call FindBounds so that Bounds() matches the mask again.
 * Rectangles are first cut to the frame with Meet, so every index they produce stays inside the
 * mask. Combine reads the other area only through Contains, which is why its frame may differ from
 * this one.
 */
#include "platform/canvas/clip_area.h"

#include <algorithm>

namespace dtp {

namespace {

// The intersection of two rectangles; when they are disjoint, Right and Bottom are raised to Left
// and Top. For [0,10) and [20,30) this gives Left 20 and Right 20, width 0, so fill loops and
// fill_n counts never go negative.
TRect Meet(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
  r.Right = std::max(r.Right, r.Left), r.Bottom = std::max(r.Bottom, r.Top);
  return r;
}

} // namespace

TClipArea::TClipArea(const TRect& frame, bool full) : m_Frame(frame) {
  // Normalised before the mask is sized, so a reversed frame gives an empty mask rather than a
  // negative size.
  m_Frame.Right = std::max(m_Frame.Right, m_Frame.Left);
  m_Frame.Bottom = std::max(m_Frame.Bottom, m_Frame.Top);
  m_In.assign(static_cast<size_t>(m_Frame.Width()) * static_cast<size_t>(m_Frame.Height()),
              full ? 1 : 0);
  FindBounds();
}

void TClipArea::FindBounds() {
  // Starts with left and top at the far edges and right and bottom at the near ones, so the first
  // row with a pixel inside sets all four.
  int l = m_Frame.Right, t = m_Frame.Bottom, r = m_Frame.Left, b = m_Frame.Top;
  for (int y = m_Frame.Top; y < m_Frame.Bottom; ++y) {
    const uint8_t* row = m_In.data() + Index(m_Frame.Left, y);
    const int w = m_Frame.Width();
    int first = 0;
    while (first < w && !row[first]) ++first;
    if (first == w) continue;
    // Needs no bound check: row[first] is known to be set, so this scan stops at first or later.
    int last = w - 1;
    while (!row[last]) --last;
    l = std::min(l, m_Frame.Left + first), r = std::max(r, m_Frame.Left + last + 1);
    // Rows ascend, so the last row that has a pixel inside sets the bottom.
    t = std::min(t, y), b = y + 1;
  }
  m_Bounds =
      l < r ? TRect{l, t, r, b} : TRect{m_Frame.Left, m_Frame.Top, m_Frame.Left, m_Frame.Top};
}

void TClipArea::AddRect(const TRect& rect) {
  const TRect r = Meet(rect, m_Frame);
  for (int y = r.Top; y < r.Bottom; ++y)
    std::fill_n(m_In.begin() + static_cast<ptrdiff_t>(Index(r.Left, y)), r.Width(), uint8_t(1));
  FindBounds();
}

void TClipArea::AddPolygon(const TPolygon32& polygon) {
  TPolygon32 aliased = polygon;
  aliased.Antialiased = false;
  // Spans arrive as (y, x, length, coverage). The coverage is ignored because the polygon is
  // aliased, and each span is cut to the frame before it is filled.
  aliased.Render(m_Frame, [&](int y, int x, int length, uint8_t) {
    const int from = std::max(x, m_Frame.Left), to = std::min(x + length, m_Frame.Right);
    if (y < m_Frame.Top || y >= m_Frame.Bottom || from >= to) return;
    std::fill_n(m_In.begin() + static_cast<ptrdiff_t>(Index(from, y)), to - from, uint8_t(1));
  });
  FindBounds();
}

void TClipArea::IntersectRect(const TRect& rect) {
  const TRect r = Meet(rect, m_Frame);
  // Visits every pixel of the frame and clears those outside r.
  for (int y = m_Frame.Top; y < m_Frame.Bottom; ++y)
    for (int x = m_Frame.Left; x < m_Frame.Right; ++x)
      if (y < r.Top || y >= r.Bottom || x < r.Left || x >= r.Right) m_In[Index(x, y)] = 0;
  FindBounds();
}

void TClipArea::Offset(int dx, int dy) {
  const int w = m_Frame.Width(), h = m_Frame.Height();
  std::vector<uint8_t> moved(m_In.size(), 0);
  // Rows and columns of the frame that have a source inside it.
  const int64_t x0 = std::clamp<int64_t>(dx, 0, w), x1 = std::clamp<int64_t>(int64_t(w) + dx, 0, w);
  const int64_t y0 = std::clamp<int64_t>(dy, 0, h), y1 = std::clamp<int64_t>(int64_t(h) + dy, 0, h);
  for (int64_t y = y0; y < y1; ++y)
    for (int64_t x = x0; x < x1; ++x)
      moved[static_cast<size_t>(y * w + x)] = m_In[static_cast<size_t>((y - dy) * w + (x - dx))];
  m_In = std::move(moved);
  FindBounds();
}

void TClipArea::Combine(const TClipArea& other, TClipCombine mode) {
  for (int y = m_Frame.Top; y < m_Frame.Bottom; ++y)
    for (int x = m_Frame.Left; x < m_Frame.Right; ++x) {
      uint8_t& a = m_In[Index(x, y)];
      const bool b = other.Contains(x, y);
      // Each case stores a bool, so mask bytes stay 0 or 1.
      switch (mode) {
      case caAnd:
        a = a && b;
        break;
      case caOr:
        a = a || b;
        break;
      case caXor:
        a = (a != 0) != b;
        break;
      case caDiff:
        a = a && !b;
        break;
      case caCopy:
        a = b;
        break;
      }
    }
  FindBounds();
}

} // namespace dtp
