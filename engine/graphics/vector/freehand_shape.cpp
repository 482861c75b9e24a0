#include "engine/graphics/vector/freehand_shape.h"

#include "engine/document/document.h"

namespace dtp {

namespace {

constexpr uint16_t kSpaceKey = 32;
// Squared distance (mm²) the mouse must exceed before another point is taken: 0.5 mm.
constexpr float kMinStepSquared = 0.25f;

} // namespace

TdtpFreehandShape::TdtpFreehandShape() {
  m_StorePoints = true;
  SetIsClosed(false);
  SetUseFill(false);
}

// ---------------------------------------------------------------------------------------
// in-place editing

void TdtpFreehandShape::BeginEdit() {
  // Not the base's: that one refuses editing in place.
  if (m_Document && !m_UndoDocument) {
    m_Document->BeginUndo();
    m_UndoDocument = m_Document;
  }
}

void TdtpFreehandShape::EndEdit(bool accept) {
  TdtpDocument* undoDoc = m_UndoDocument;
  m_UndoDocument = nullptr;
  m_Drawing = false;
  const bool empty = m_Points.empty() || (m_Points.size() == 1 && m_Points[0].empty());
  if ((accept && !empty) || !m_Document) {
    while (!m_Points.empty() && m_Points.back().size() <= 1) m_Points.pop_back();
    m_PolygonsStale = true;
    Invalidate();
    if (undoDoc) undoDoc->EndUndo();
    return;
  }
  // Removing the shape from its page destroys it: nothing of it may be touched after this.
  TdtpDocument* doc = m_Document;
  doc->RemoveShape(this);
  if (undoDoc) undoDoc->EndUndo();
}

void TdtpFreehandShape::KeyDown(uint16_t& key, TShiftState /*shift*/) {
  if (!IsEditing()) return;
  switch (key) {
  case vkEscape:
  case vkCancel:
    m_Document->EndEdit(false);
    break;
  case kSpaceKey:
    SetIsClosed(true);
    m_Document->EndEdit(true);
    break;
  case vkTab:
  case vkReturn:
  case vkExecute:
  case vkF2:
    m_Document->EndEdit(true);
    break;
  default:
    break;
  }
}

void TdtpFreehandShape::EditMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbRight || (shift & ssRight)) {
    if (IsEditing()) m_Document->EndEdit(true);
    return;
  }
  m_Drawing = true;
  const TFloatPoint p = ScreenToLocal({static_cast<float>(x), static_cast<float>(y)});
  m_LastPoint = p;
  NewLine();
  AddPointAndRefit(p);
}

void TdtpFreehandShape::EditMouseMove(TShiftState /*shift*/, int x, int y) {
  if (!m_Drawing) return;
  const TFloatPoint p = ScreenToLocal({static_cast<float>(x), static_cast<float>(y)});
  const float dx = p.X - m_LastPoint.X, dy = p.Y - m_LastPoint.Y;
  if (dx * dx + dy * dy <= kMinStepSquared) return;
  m_LastPoint = p;
  AddPointAndRefit(p);
}

void TdtpFreehandShape::EditMouseUp(TMouseButton /*button*/, TShiftState /*shift*/, int x, int y) {
  if (!m_Drawing) return;
  const TFloatPoint p = ScreenToLocal({static_cast<float>(x), static_cast<float>(y)});
  if (p.X != m_LastPoint.X || p.Y != m_LastPoint.Y) AddPointAndRefit(p);
  m_Drawing = false;
  if (!m_Document) return;
  if (m_AutoRestart)
    NewLine();
  else if (IsEditing())
    m_Document->EndEdit(true);
}

void TdtpFreehandShape::PaintSelection(TCanvas& canvas) {
  if (IsEditing()) return;
  TdtpPolygonShape::PaintSelection(canvas);
}

// ---------------------------------------------------------------------------------------
// strokes

void TdtpFreehandShape::NewLine() {
  if (!m_Points.empty() && m_Points.back().size() < 2)
    m_Points.back().clear();
  else
    m_Points.emplace_back();
}

void TdtpFreehandShape::AddPointAndRefit(TFloatPoint p) {
  AddPoint(p);
  RefitToPoints();
  m_PolygonsStale = true;
  if (NeedsCache())
    Rebuild();
  else
    Invalidate();
}

void TdtpFreehandShape::RefitToPoints() {
  const TFloatRect b = GetPointBounds();
  if (!(b.Right > b.Left && b.Bottom > b.Top)) return;
  TranslatePoints(-b.Left, -b.Top);
  // The last mouse point moves with the frame, so that the next step is measured from
  // where it really was.
  m_LastPoint = {m_LastPoint.X - b.Left, m_LastPoint.Y - b.Top};
  m_Refitting = true;
  try {
    SetBounds(m_DocLeft + b.Left, m_DocTop + b.Top, b.Right - b.Left, b.Bottom - b.Top);
  } catch (...) {
    m_Refitting = false;
    throw;
  }
  m_Refitting = false;
}

void TdtpFreehandShape::SetDocSize(float w, float h) {
  // The box follows the strokes here; scaling them to the new size would move them.
  if (m_Refitting)
    TdtpEffectShape::SetDocSize(w, h);
  else
    TdtpPolygonShape::SetDocSize(w, h);
}

// ---------------------------------------------------------------------------------------
// persistence

void TdtpFreehandShape::SaveToXml(xml::TXmlNode node) const {
  TdtpPolygonShape::SaveToXml(node);
  node.WriteBool("AutoRestart", m_AutoRestart, false);
}

void TdtpFreehandShape::LoadFromXml(xml::TXmlNode node) {
  TdtpPolygonShape::LoadFromXml(node);
  m_AutoRestart = node.ReadBool("AutoRestart", false);
}

} // namespace dtp
