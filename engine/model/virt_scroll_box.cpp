/*
 * Keeps the scroll position and the virtual area as floats and mirrors them onto the host's
 * integer scroll bars. Each path that moves the position clamps it to 0 … area − client, reports
 * it through ScrollPositionChanged, and has the host scroll or repaint the pixels. PushScrollBars
 * then multiplies range, page and position by m_ScrollScale, which UpdateScrollBars computes, so a
 * very large area still fits the bars. PushScrollBars uses m_Host without checking it, so its
 * callers check for a host first.
 */
#include "engine/model/virt_scroll_box.h"

#include <algorithm>
#include <cmath>

#include "platform/core/numeric.h"

namespace dtp {

namespace {

// The farthest a view may scroll along one axis.
float MaxScroll(float virtualSize, int clientSize) {
  // Zero when the area fits in the client: an area of 800 in a 1000-pixel client pins the position
  // at 0.
  return std::max(virtualSize - static_cast<float>(clientSize), 0.0f);
}

} // namespace

void TVirtScrollBox::SetAutoScroll(bool v) {
  // Turning it on again only rebuilds the bars; the position stays where it was until
  // UpdateScrollBars clamps it.
  if (v == m_AutoScroll) return;
  m_AutoScroll = v;
  if (v) {
    UpdateScrollBars();
    return;
  }
  ResetScrollBars();
  m_ScrollX = m_ScrollY = 0;
}

void TVirtScrollBox::SetVirtualArea(float x, float y, float w, float h) {
  // Exact float comparison; when nothing changed, both the bar update and the report are skipped.
  if (x == m_ScrollX && y == m_ScrollY && w == m_VirtualWidth && h == m_VirtualHeight) return;
  m_ScrollX = x;
  m_ScrollY = y;
  m_VirtualWidth = w;
  m_VirtualHeight = h;
  // The bars are updated first, so the report sees the position after any clamping.
  UpdateScrollBars();
  ScrollPositionChanged();
}

void TVirtScrollBox::UpdateScrollBars() {
  if (!m_Host || !m_AutoScroll) return;
  const TPoint client = m_Host->ClientSize();
  const float biggest = std::max(m_VirtualWidth, m_VirtualHeight);
  // An area of 60000 pixels gives a scale of 0.5, so the bars see 30000 units.
  m_ScrollScale = biggest > kMaxScrollUnits ? kMaxScrollUnits / biggest : 1;
  const float x = std::clamp(m_ScrollX, 0.0f, MaxScroll(m_VirtualWidth, client.X));
  const float y = std::clamp(m_ScrollY, 0.0f, MaxScroll(m_VirtualHeight, client.Y));
  if (x != m_ScrollX || y != m_ScrollY) {
    m_ScrollX = x;
    m_ScrollY = y;
    ScrollPositionChanged();
    // A position moved by clamping is not a pixel scroll, so the whole client is repainted.
    m_Host->RepaintAll();
  }
  PushScrollBars();
}

void TVirtScrollBox::PushScrollBars() {
  const TPoint client = m_Host->ClientSize();
  const float scale = m_ScrollScale;
  const auto bar = [scale](float size, int clientSize, float pos) {
    TScrollBarInfo b;
    b.Range = RoundToInt(double(size) * scale);
    b.Page = RoundToInt(double(clientSize) * scale);
    b.Position = RoundToInt(double(pos) * scale);
    // Enabled compares unscaled pixels, so scaling never hides a bar that is needed.
    b.Enabled = size > clientSize;
    return b;
  };
  m_Host->SetScrollBars(bar(m_VirtualWidth, client.X, m_ScrollX),
                        bar(m_VirtualHeight, client.Y, m_ScrollY));
}

void TVirtScrollBox::ResetScrollBars() {
  if (m_Host) m_Host->SetScrollBars({}, {});
}

void TVirtScrollBox::ScrollBy(int& dx, int& dy) {
  const TPoint client = m_Host ? m_Host->ClientSize() : TPoint{};
  // Without a host the client counts as 0 × 0, so the whole area is scrollable: at ScrollX 10, a
  // dx of −25 stops at 0 and dx comes back as −10.
  const float x = std::min(std::max(m_ScrollX + dx, 0.0f), MaxScroll(m_VirtualWidth, client.X));
  const float y = std::min(std::max(m_ScrollY + dy, 0.0f), MaxScroll(m_VirtualHeight, client.Y));
  // Deltas are rounded to whole pixels, while the stored position keeps its fraction.
  dx = RoundToInt(double(x) - m_ScrollX);
  dy = RoundToInt(double(y) - m_ScrollY);
  if (dx == 0 && dy == 0) return;
  m_ScrollX = x;
  m_ScrollY = y;
  ScrollPositionChanged();
  if (!m_Host) return;
  // The content moves opposite to the view: scrolling right by 10 moves the pixels left by 10.
  m_Host->ScrollPixels(-dx, -dy);
  PushScrollBars();
}

void TVirtScrollBox::ScrollBarMessage(TScrollBarKind bar, TScrollCode code, int pos) {
  if (!m_AutoScroll || !m_Host) return;
  const bool horizontal = bar == sbHorizontal;
  const TPoint client = m_Host->ClientSize();
  const int clientSize = horizontal ? client.X : client.Y;
  const float size = horizontal ? m_VirtualWidth : m_VirtualHeight;
  float& scroll = horizontal ? m_ScrollX : m_ScrollY;
  float wanted = scroll;
  switch (code) {
  case scLineUp:
    wanted = scroll - kLineStep;
    break;
  case scLineDown:
    wanted = scroll + kLineStep;
    break;
  case scPageUp:
    wanted = scroll - clientSize;
    break;
  case scPageDown:
    wanted = scroll + clientSize;
    break;
  case scPosition:
  case scTrack:
    // Thumb positions are in bar units; dividing by the scale returns to pixels, so 15000 at scale
    // 0.5 is 30000.
    wanted = pos / m_ScrollScale;
    break;
  case scTop:
    wanted = 0;
    break;
  case scBottom:
    // When the area fits, this is negative, and the clamp below turns it into 0.
    wanted = size - clientSize;
    break;
  default:
    // Other codes leave the position, the bars and the report untouched.
    return;
  }
  const float now = std::clamp(wanted, 0.0f, MaxScroll(size, clientSize));
  // Pixels move by the rounded difference, while the stored scroll keeps the exact clamped value.
  const int moved = RoundToInt(double(now) - scroll);
  scroll = now;
  if (moved != 0) m_Host->ScrollPixels(horizontal ? -moved : 0, horizontal ? 0 : -moved);
  ScrollPositionChanged();
  // The bar shows where the view went, not the unclamped request (a thumb past the end).
  PushScrollBars();
}

} // namespace dtp
