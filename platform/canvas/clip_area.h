#pragma once
// A clip area: any set of pixels drawing is limited to, held as one byte per pixel over a
// frame rectangle (nothing outside the frame is inside). Areas are made from rectangles
// and polygons (by the polygon's fill mode, aliased: a pixel is inside when at least half
// of it is covered) and combined the way the window system combines clip regions.

#include <cstdint>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/raster/polygon32.h"

namespace dtp {

// caAnd: both; caOr: either; caXor: exactly one; caDiff: this but not the other;
// caCopy: the other.
enum TClipCombine : uint8_t { caAnd, caOr, caXor, caDiff, caCopy };

class TClipArea {
public:
  // Empty (full: every pixel of the frame inside).
  explicit TClipArea(const TRect& frame, bool full = false);

  const TRect& Frame() const { return m_Frame; }
  bool Contains(int64_t x, int64_t y) const {
    return x >= m_Frame.Left && x < m_Frame.Right && y >= m_Frame.Top && y < m_Frame.Bottom &&
           m_In[Index(static_cast<int>(x), static_cast<int>(y))] != 0;
  }
  // The smallest rectangle holding every pixel inside (empty at the frame's corner when
  // nothing is inside).
  const TRect& Bounds() const { return m_Bounds; }

  void AddRect(const TRect& r);
  void AddPolygon(const TPolygon32& polygon);
  // Keeps only the pixels inside r.
  void IntersectRect(const TRect& r);
  // Moves every pixel inside by (dx, dy); what leaves the frame is lost, what comes in
  // from beyond it is outside.
  void Offset(int dx, int dy);
  // This area combined with another of the same frame (another frame counts as its part
  // inside this frame).
  void Combine(const TClipArea& other, TClipCombine mode);

private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y - m_Frame.Top) * static_cast<size_t>(m_Frame.Width()) +
           static_cast<size_t>(x - m_Frame.Left);
  }
  void FindBounds();

  TRect m_Frame;
  TRect m_Bounds;
  std::vector<uint8_t> m_In;
};

} // namespace dtp
