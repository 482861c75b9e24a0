/*
 * Keeps a virtual area in pixels and a scroll position clamped to it, and reports both to the host
 * as scroll bars, scaled so the largest side fits within kMaxScrollUnits.
 */
#include "engine/document/virt_scroll_box.h"

#include <algorithm>
#include <cmath>

#include "platform/core/numeric.h"

namespace dtp {

void TVirtScrollBox::SetVirtualArea(float x, float y, float w, float h) {
  // Unchanged values do nothing; otherwise the bars are refreshed before listeners hear of the new
  // position.
  if (x == m_ScrollX && y == m_ScrollY && w == m_VirtualWidth && h == m_VirtualHeight) return;
  m_ScrollX = x;
  m_ScrollY = y;
  m_VirtualWidth = w;
  m_VirtualHeight = h;
  UpdateScrollBars();
  ScrollPositionChanged();
}

void TVirtScrollBox::UpdateScrollBars() {
  if (!m_Host) return;
  const TPoint client = m_Host->ClientSize();
  const float biggest = std::max(m_VirtualWidth, m_VirtualHeight);
  // An area twice kMaxScrollUnits gives a scale of 0.5, halving range, page and position.
  m_ScrollScale = biggest > kMaxScrollUnits ? kMaxScrollUnits / biggest : 1;
  // When the area is narrower than the client, the position is clamped to 0.
  m_ScrollX = std::clamp(m_ScrollX, 0.0f, std::max(m_VirtualWidth - client.X, 0.0f));
  m_ScrollY = std::clamp(m_ScrollY, 0.0f, std::max(m_VirtualHeight - client.Y, 0.0f));
  const float scale = m_ScrollScale;
  const auto bar = [scale](float size, int clientSize, float pos) {
    TScrollBarInfo b;
    b.Range = RoundToInt(double(size) * scale);
    b.Page = RoundToInt(double(clientSize) * scale);
    b.Position = RoundToInt(double(pos) * scale);
    b.Enabled = size > clientSize;
    return b;
  };
  m_Host->SetScrollBars(bar(m_VirtualWidth, client.X, m_ScrollX),
                        bar(m_VirtualHeight, client.Y, m_ScrollY));
}

} // namespace dtp
