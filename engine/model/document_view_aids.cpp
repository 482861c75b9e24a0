// What helps the user find their way around the view: rulers kept in step with the scroll
// position and zoom, scrolling when the pointer rests near an edge, and shape hints.

#include <algorithm>
#include <cmath>

#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"
#include "platform/core/numeric.h"
#include "platform/host/host.h"

namespace dtp {

namespace {

constexpr int kHotzoneIntervalMs = 50;
// Pixels per second: a faster pointer is passing through, not resting near the edge.
constexpr float kHotzoneRestingSpeed = 30;
// Share of the client's width / height that forms each edge zone.
constexpr float kHotzoneShare = 0.07f;
// Milliseconds in a zone until scrolling reaches full speed.
constexpr float kHotzoneRampMs = 700;
constexpr TColor kHintColor = 0xE0FFFF;
// The hint window sits this far below the point it was asked for.
constexpr int kHintBelow = 24;

// How deep into an edge zone a coordinate lies: −1 … 0 at the near edge, 0 … 1 at the far.
float ZoneDepth(float p, int size) {
  const float zone = kHotzoneShare * static_cast<float>(size);
  if (zone <= 0) return 0;
  if (p < zone) return p / zone - 1;
  if (static_cast<float>(size) - p < zone) return 1 - (static_cast<float>(size) - p) / zone;
  return 0;
}

float Sign(float v) {
  return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

} // namespace

// ---------------------------------------------------------------------------------------
// rulers

void TdtpDocument::SetRulerTop(IRuler* ruler) {
  if (ruler == m_RulerTop) return;
  m_RulerTop = ruler;
  UpdateRulers();
}

void TdtpDocument::SetRulerLeft(IRuler* ruler) {
  if (ruler == m_RulerLeft) return;
  m_RulerLeft = ruler;
  UpdateRulers();
}

void TdtpDocument::SetRulerCorner(IRuler* ruler) {
  if (ruler == m_RulerCorner) return;
  m_RulerCorner = ruler;
  UpdateRulers();
}

void TdtpDocument::SetRulerUnits(TRulerUnits u) {
  if (u == m_RulerUnits) return;
  m_RulerUnits = u;
  UpdateRulers();
}

void TdtpDocument::UpdateRulers() {
  TdtpPage* page = CurrentPage();
  if ((!m_RulerTop && !m_RulerLeft && !m_RulerCorner) || !page) return;
  // The page's own millimetre at the client origin.
  const TFloatPoint doc = ScreenToDoc({0, 0});
  const TFloatPoint origin{doc.X - page->DocLeft(), doc.Y - page->DocTop()};
  if (m_RulerTop) {
    m_RulerTop->SetUnits(m_RulerUnits);
    m_RulerTop->SetOffset(origin.X);
    m_RulerTop->SetPixelsPerMm(m_ScreenDpm);
  }
  if (m_RulerLeft) {
    m_RulerLeft->SetUnits(m_RulerUnits);
    m_RulerLeft->SetOffset(origin.Y);
    m_RulerLeft->SetPixelsPerMm(m_ScreenDpm);
  }
  if (m_RulerCorner) m_RulerCorner->SetUnits(m_RulerUnits);
}

void TdtpDocument::SetRulerHairLines(TPoint clientPoint) {
  if (m_RulerTop) m_RulerTop->SetHairLine(clientPoint.X);
  if (m_RulerLeft) m_RulerLeft->SetHairLine(clientPoint.Y);
}

// ---------------------------------------------------------------------------------------
// edge scrolling

void TdtpDocument::SetHotzoneScrolling(TdtpHZScrollingType v) {
  if (v == m_HotzoneScrolling) return;
  if (m_Host && m_HotzoneTimer) m_Host->DestroyTimer(m_HotzoneTimer);
  m_HotzoneTimer = 0;
  m_HotzoneActive = false;
  m_HotzoneScrolling = v;
  AcquireViewTimers();
}

void TdtpDocument::ReleaseViewTimers() {
  HideShapeHint();
  if (m_Host && m_HotzoneTimer) m_Host->DestroyTimer(m_HotzoneTimer);
  m_HotzoneTimer = 0;
  m_HotzoneActive = false;
}

void TdtpDocument::AcquireViewTimers() {
  if (!m_Host || m_HotzoneScrolling == hzsNoScroll || m_HotzoneTimer) return;
  m_HotzoneActive = false;
  m_HotzoneTimer = m_Host->CreateTimer(kHotzoneIntervalMs, [this] {
    if (m_HotzoneActive) HotzoneStep();
  });
}

void TdtpDocument::HotzonePointerMoved(TPoint clientPoint) {
  m_HotzonePointer = clientPoint;
  if (!m_HotzoneActive) HotzoneStep();
}

void TdtpDocument::HotzoneStep() {
  if (m_HotzoneScrolling == hzsNoScroll || !m_Host || HotzoneBlocked()) return;
  const uint32_t now = TickCount();
  const float elapsed = std::clamp<float>(static_cast<float>(now - m_HotzoneTick), 1, 200);
  m_HotzoneTick = now;
  const TPoint p = m_HotzonePointer;
  const float distance =
      std::hypot(float(p.X - m_HotzoneLastPointer.X), float(p.Y - m_HotzoneLastPointer.Y));
  const float speed = distance / elapsed * 1000;
  m_HotzoneLastPointer = p;
  if (!m_HotzoneActive && speed > kHotzoneRestingSpeed) return;

  const TPoint client = m_Host->ClientSize();
  if (p.X >= 0 && p.Y >= 0 && p.X < client.X && p.Y < client.Y) {
    const float ex = ZoneDepth(float(p.X), client.X), ey = ZoneDepth(float(p.Y), client.Y);
    if (ex != 0 || ey != 0) {
      m_HotzoneAccumulator = m_HotzoneActive ? m_HotzoneAccumulator + elapsed : 10;
      const float vx = std::min(m_HotzoneAccumulator / kHotzoneRampMs, ex * ex);
      const float vy = std::min(m_HotzoneAccumulator / kHotzoneRampMs, ey * ey);
      int dx = RoundToInt(double(elapsed) * Sign(ex) * vx * 2);
      int dy = RoundToInt(double(elapsed) * Sign(ey) * vy * 2);
      if (MoveOutlineShown()) {
        ToggleMoveOutline();
        ScrollBy(dx, dy);
        Repaint();
        ToggleMoveOutline();
      } else if (m_HotzoneScrolling == hzsAlways) {
        ScrollBy(dx, dy);
      }
      m_HotzoneActive = true;
      return;
    }
  }
  m_HotzoneActive = false;
}

// ---------------------------------------------------------------------------------------
// hints

void TdtpDocument::ShowShapeHint(TPoint clientPoint, TdtpShape* shape, int delayMs) {
  HideShapeHint();
  if (!shape || !shape->WantsHint() || shape->HintText().empty() || !m_Host) return;
  m_HintShape = shape;
  m_HintPoint = clientPoint;
  m_HintTimer = m_Host->CreateTimer(delayMs, [this] { HintTimerFired(); });
}

void TdtpDocument::HintTimerFired() {
  if (!m_Host || !m_HintTimer) return;
  if (m_HintVisible || !m_HintShape) {
    // The hide pause is over.
    HideShapeHint();
    return;
  }
  m_Host->SetHintWindowColor(kHintColor);
  m_Host->ShowHintWindow({m_HintPoint.X, m_HintPoint.Y + kHintBelow}, m_HintShape->HintText());
  m_HintVisible = true;
  m_Host->SetTimerInterval(m_HintTimer, m_HintHidePause);
}

void TdtpDocument::HideShapeHint() {
  if (m_Host && m_HintVisible) m_Host->HideHintWindow();
  m_HintVisible = false;
  m_HintShape = nullptr;
  if (m_Host && m_HintTimer) m_Host->DestroyTimer(m_HintTimer);
  m_HintTimer = 0;
}

} // namespace dtp
