/*
 * Converts between document coordinates and screen pixels using m_ScreenDpm (pixels per document
 * unit) and a window origin derived from the scroll offsets. Sizes the scroll area from the
 * current page's bounding box. Sends repaints to the host except while loading or printing.
 */
#include "engine/document/document.h"

#include <algorithm>
#include <cmath>

#include "engine/document/page.h"
#include "engine/shapes/shape.h"
#include "platform/core/errors.h"
#include "platform/host/host.h"

namespace dtp {

// ---------------------------------------------------------------------------------------
// view scale and scroll area

TFloatPoint TdtpDocument::DocToScreen(TFloatPoint p) const {
  // With a dpm of 2 and a window left of 10, document x 15 maps to screen x 10; ScreenToDoc
  // reverses this.
  return {(p.X - m_WindowLeft) * m_ScreenDpm, (p.Y - m_WindowTop) * m_ScreenDpm};
}

TFloatPoint TdtpDocument::ScreenToDoc(TFloatPoint p) const {
  return {p.X / m_ScreenDpm + m_WindowLeft, p.Y / m_ScreenDpm + m_WindowTop};
}

void TdtpDocument::SetScreenDpm(float dpm) {
  // An unchanged scale causes no repaint. When rendering follows screen resolution, the render dpm
  // is kept equal to the screen dpm.
  if (dpm == m_ScreenDpm) return;
  m_ScreenDpm = dpm;
  if (m_RenderAtScreenRes) SetRenderDpm(dpm);
  if (!IsPrinting()) Repaint();
}

void TdtpDocument::ScrollPositionChanged() {
  // Scroll offsets are in screen pixels, so dividing by dpm gives the document point at the
  // window's top-left.
  m_WindowLeft = m_ScrollX / m_ScreenDpm;
  m_WindowTop = m_ScrollY / m_ScreenDpm;
  if (OnUpdateScrollPosition) OnUpdateScrollPosition(this);
}

void TdtpDocument::UpdateScrollRange() {
  TdtpPage* page = CurrentPage();
  // The flag stops reentry while this runs. TReset clears it on every exit, including an
  // exception.
  if (!page || m_InUpdateScrollRange) return;
  m_InUpdateScrollRange = true;
  struct TReset {
    bool& flag;
    ~TReset() { flag = false; }
  } reset{m_InUpdateScrollRange};
  // A page without area scrolls as a page of no size.
  const auto extent = [page](const TFloatRect& b) {
    return page->HasArea() ? TFloatPoint{b.Width(), b.Height()} : TFloatPoint{0, 0};
  };
  if (m_ViewStyle == vsPrintLayout) {
    const TFloatPoint b = extent(page->GetBoundingBox(false));
    // Print layout adds a 10-pixel margin on each side. With dpm 2 and a page 100 wide, the area
    // is 220 pixels and the page offset is 5 document units.
    SetVirtualArea(0, 0, b.X * m_ScreenDpm + 20, b.Y * m_ScreenDpm + 20);
    page->SetViewOffset(10 / m_ScreenDpm, 10 / m_ScreenDpm);
  } else {
    page->SetViewOffset(0, 0);
    const TFloatPoint b = extent(page->GetBoundingBox(false));
    SetVirtualArea(0, 0, b.X * m_ScreenDpm, b.Y * m_ScreenDpm);
  }
}

void TdtpDocument::Repaint() {
  if (m_Host && !IsLoading() && !IsPrinting()) m_Host->RepaintAll();
}

void TdtpDocument::RepaintShape(TdtpShape* shape) {
  if (!m_Host || !shape || IsLoading() || IsPrinting()) return;
  m_Host->Repaint(shape->GetScreenBounds());
}

} // namespace dtp
