#pragma once
// The scrolling base of the document: a view whose scrollable area is a floating-point
// "virtual" size in client pixels, larger than the window. Its window is the host; without
// one the area and position are kept but no scroll bar is shown.

#include "platform/host/host.h"

namespace dtp {

class TVirtScrollBox {
public:
  // Scroll bars show at most this many units; a larger area is scaled down to it.
  static constexpr float kMaxScrollUnits = 30000;
  // Pixels one click on a bar's arrow scrolls.
  static constexpr float kLineStep = 9;

  virtual ~TVirtScrollBox() = default;

  IDocumentHost* Host() const { return m_Host; }
  float VirtualWidth() const { return m_VirtualWidth; }
  float VirtualHeight() const { return m_VirtualHeight; }
  float ScrollX() const { return m_ScrollX; }
  float ScrollY() const { return m_ScrollY; }
  // Scroll-bar units per pixel: 1 unless the area is larger than kMaxScrollUnits.
  float ScrollScale() const { return m_ScrollScale; }

  // Off: the bars are emptied and the view goes back to the top-left; on: the bars return.
  bool AutoScroll() const { return m_AutoScroll; }
  void SetAutoScroll(bool v);

  // Scrolls by up to (dx, dy) pixels within the area; both come back as the whole pixels
  // actually scrolled (0 at an edge). The host moves the window's pixels.
  virtual void ScrollBy(int& dx, int& dy);
  // A message of one of the host's scroll bars; pos is the bar's thumb position.
  void ScrollBarMessage(TScrollBarKind bar, TScrollCode code, int pos);
  // The host's client area changed size.
  virtual void Resized() { UpdateScrollBars(); }

  // With a host and AutoScroll: the scale, the position clamped to 0 … area − client, and
  // both bars.
  void UpdateScrollBars();
  // Both bars empty.
  void ResetScrollBars();

protected:
  // Stores the scroll position and the area's size (nothing when all four are unchanged),
  // updates the bars (which clamp the position to the area) and reports the position.
  virtual void SetVirtualArea(float x, float y, float w, float h);
  // Runs whenever the scroll position may have moved.
  virtual void ScrollPositionChanged() {}
  // The bars from the current area, position and scale.
  void PushScrollBars();

  IDocumentHost* m_Host = nullptr;
  float m_ScrollX = 0, m_ScrollY = 0, m_VirtualWidth = 0, m_VirtualHeight = 0;
  float m_ScrollScale = 1;
  bool m_AutoScroll = true;
};

} // namespace dtp
