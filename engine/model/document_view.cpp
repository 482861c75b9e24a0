/*
 * Maps points between document millimetres and client pixels, and sizes the scroll area, zoom and
 * fit of the current page. m_ScreenDpm (pixels per mm) and the window origin in mm (m_WindowLeft,
 * m_WindowTop) are shared by every conversion. ScrollPositionChanged derives that origin from the
 * pixel scroll position. UpdateScrollRange turns the page's bounding box into the virtual area.
 * The zoom methods change m_ScreenDpm and the virtual area together, and the fit methods measure
 * the client again after scroll bars appear or vanish.
 */
#include "engine/model/document.h"

#include <algorithm>
#include <cmath>

#include "engine/model/page.h"
#include "engine/model/shape.h"
#include "platform/core/errors.h"
#include "platform/host/host.h"

namespace dtp {

// ---------------------------------------------------------------------------------------
// view scale and scroll area

TFloatPoint TdtpDocument::DocToScreen(TFloatPoint p) const {
  // Shift by the window origin in mm, then scale to pixels: with the origin at X 10 mm and 4
  // px/mm, X 15 mm lands on pixel 20; ScreenToDoc is the exact inverse.
  return {(p.X - m_WindowLeft) * m_ScreenDpm, (p.Y - m_WindowTop) * m_ScreenDpm};
}

TFloatPoint TdtpDocument::ScreenToDoc(TFloatPoint p) const {
  return {p.X / m_ScreenDpm + m_WindowLeft, p.Y / m_ScreenDpm + m_WindowTop};
}

void TdtpDocument::SetScreenDpm(float dpm) {
  if (dpm == m_ScreenDpm) return;
  m_ScreenDpm = dpm;
  // The render resolution follows the screen only when m_RenderAtScreenRes is set.
  if (m_RenderAtScreenRes) SetRenderDpm(dpm);
  if (!IsPrinting()) Repaint();
}

void TdtpDocument::ScrollPositionChanged() {
  // Scroll offsets are pixels, so dividing by pixels per mm gives the origin in mm: 200 px at 4
  // px/mm is 50 mm.
  m_WindowLeft = m_ScrollX / m_ScreenDpm;
  m_WindowTop = m_ScrollY / m_ScreenDpm;
  UpdateRulers();
  if (OnUpdateScrollPosition) OnUpdateScrollPosition(this);
}

void TdtpDocument::UpdateScrollRange() {
  TdtpPage* page = CurrentPage();
  if (!page || m_InUpdateScrollRange) return;
  // The flag turns away a nested call while this one runs; TReset clears it on every way out,
  // including an exception.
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
    // Print layout adds 20 px to each extent, and the page is offset 10 px (converted to mm),
    // giving a 10 px border on each side: a 210 mm page at 4 px/mm gets an 860 px wide area.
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
  // The host is only ever asked for pixels of its own client area.
  const TRect b = shape->GetScreenBounds();
  const TPoint client = m_Host->ClientSize();
  const TRect r{std::max(b.Left, 0), std::max(b.Top, 0), std::min(b.Right, client.X),
                std::min(b.Bottom, client.Y)};
  if (r.Left < r.Right && r.Top < r.Bottom) m_Host->Repaint(r);
}

// ---------------------------------------------------------------------------------------
// zoom

void TdtpDocument::ZoomBy(float factor) {
  const TPoint client = m_Host ? m_Host->ClientSize() : TPoint{};
  const float halfW = client.X * 0.5f, halfH = client.Y * 0.5f;
  // This keeps the document point under the client centre in place: with a client 800 wide, scroll
  // 100 and factor 1.1, (400 + 100) · 1.1 − 400 = 150.
  float x = (halfW + m_ScrollX) * factor - halfW;
  float y = (halfH + m_ScrollY) * factor - halfH;
  // A view scrolled to the top-left corner stays there instead of moving to the centred position.
  if (m_ScrollX == 0 && m_ScrollY == 0) x = y = 0;
  const float w = m_VirtualWidth * factor, h = m_VirtualHeight * factor;
  SetScreenDpm(m_ScreenDpm * factor);
  SetVirtualArea(x, y, w, h);
  Repaint();
}

void TdtpDocument::ZoomIn() {
  // The percentage is stored, not set: the setter would fit and zoom a second time.
  m_ZoomPercent *= 1.1f;
  ZoomBy(1.1f);
}

void TdtpDocument::ZoomOut() {
  m_ZoomPercent /= 1.1f;
  // This factor is the float nearest 1/1.1, so one ZoomOut reverses one ZoomIn.
  ZoomBy(0.90909094f);
}

void TdtpDocument::ZoomToWidth() {
  TdtpPage* page = CurrentPage();
  if (!page) return;
  const bool layout = m_ViewStyle == vsPrintLayout;
  const float width = layout ? page->PageWidth() : page->GetBoundingBox(false).Width();
  if (width <= 0) return;
  const auto fit = [&] {
    ResetScrollBars();
    const int clientWidth = m_Host ? m_Host->ClientSize().X : 0;
    // A client 862 px wide in print layout leaves 840 px, so a 210 mm page gets 4 px/mm.
    const int room = clientWidth - (layout ? 22 : 2);
    if (room > 0) SetScreenDpm(room / width);
    UpdateScrollRange();
    return clientWidth;
  };
  const int before = fit();
  // A vertical bar that appeared took some of the width: fit once more.
  if (m_Host && m_Host->ClientSize().X < before) fit();
}

void TdtpDocument::ZoomToPage() {
  TdtpPage* page = CurrentPage();
  if (!page) return;
  const int surround = m_ViewStyle == vsPrintLayout ? 23 : 1;
  const float pw = page->PageWidth(), ph = page->PageHeight();
  int room = 0;
  // The second pass measures the client again after the first pass's zoom has shown or hidden the
  // scroll bars.
  for (int pass = 0; pass < 2; ++pass) {
    ResetScrollBars();
    const TPoint client = m_Host ? m_Host->ClientSize() : TPoint{};
    room = client.X - surround;
    // The smaller of the two ratios is used, so both the page's width and its height fit.
    const float dpm = std::min(float(room) / pw, float(client.Y - surround) / ph);
    if (pw > 0 && ph > 0 && dpm > 0) SetScreenDpm(dpm);
    UpdateScrollRange();
  }
  // The percentage is the page's width in pixels over the room: a page fitted by its height to 630
  // of 840 px gives 75.
  if (pw > 0 && room > 0) m_ZoomPercent = pw * m_ScreenDpm / room * 100;
}

void TdtpDocument::ResetZoom() {
  m_ZoomPercent = 100;
  ZoomToWidth();
}

void TdtpDocument::SetZoomPercent(float percent) {
  // Without auto width the call is ignored; otherwise the zoom is fitted to the width first and
  // then scaled by the percentage.
  if (!m_AutoWidth) return;
  m_ZoomPercent = percent;
  ZoomToWidth();
  ZoomBy(percent / 100);
}

void TdtpDocument::Resized() {
  const int width = m_Host ? m_Host->ClientSize().X : 0;
  if (width != m_LastResizeWidth) {
    m_LastResizeWidth = width;
    // Only a change of width re-fits, and only while auto width is on at 100 %.
    if (m_AutoWidth && m_ZoomPercent == 100) SetZoomPercent(100);
  }
  TVirtScrollBox::Resized();
}

} // namespace dtp
