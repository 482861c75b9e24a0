#include "engine/kinds/vector/freehand_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/model/document.h"
#include "engine/model/edit_keys.h"
#include "platform/core/text.h"
#include "platform/xml/values.h"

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
    RecordStrokesUndo();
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
    if (undoDoc) {
      // The finished strokes too, so that redo puts them back exactly instead of through
      // the two resizes of undoing and redoing the box.
      RecordStrokesUndo();
      undoDoc->EndUndo();
    }
    return;
  }
  // Removing the shape from its page destroys it: nothing of it may be touched after this.
  TdtpDocument* doc = m_Document;
  doc->RemoveShape(this);
  if (undoDoc) undoDoc->EndUndo();
}

void TdtpFreehandShape::KeyDown(uint16_t& key, TShiftState /*shift*/) {
  if (!IsEditing()) return;
  if (key == kSpaceKey) {
    // Space closes the outline and keeps it.
    SetIsClosed(true);
    m_Document->EndEdit(true);
  } else if (const std::optional<bool> keep = EditEndKey(key)) {
    m_Document->EndEdit(*keep);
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
// undo
//
// The strokes are the shape's data, but only the box has undo records of its own; undoing
// an edit must bring back the strokes it started with, not the new ones squeezed into the
// old box. Text form: every sub-path ends with '|', its points "x,y" separated by ';'.

std::string TdtpFreehandShape::StrokesText() const {
  std::string text;
  for (const TFloatContour& c : m_Points) {
    for (size_t i = 0; i < c.size(); ++i) {
      if (i) text += ';';
      text += xml::FloatToText(c[i].X, 9) + ',' + xml::FloatToText(c[i].Y, 9);
    }
    text += '|';
  }
  return text;
}

void TdtpFreehandShape::RecordStrokesUndo() {
  RecordUndo(ckProperty, "Strokes", StrokesText());
}

bool TdtpFreehandShape::SetStrokesText(std::string_view text) {
  TFloatPath path;
  const auto number = [](std::string_view t, float& out) {
    const auto v = xml::ParseFloat(t);
    if (!v || !(std::fabs(*v) <= std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(*v);
    return true;
  };
  while (!text.empty()) {
    const size_t end = text.find('|');
    if (end == std::string_view::npos) return false;
    std::string_view stroke = text.substr(0, end);
    text.remove_prefix(end + 1);
    path.emplace_back();
    while (!stroke.empty()) {
      const size_t stop = std::min(stroke.find(';'), stroke.size());
      const std::string_view point = stroke.substr(0, stop);
      stroke.remove_prefix(std::min(stop + 1, stroke.size()));
      const size_t comma = point.find(',');
      TFloatPoint p;
      if (comma == std::string_view::npos || !number(point.substr(0, comma), p.X) ||
          !number(point.substr(comma + 1), p.Y))
        return false;
      path.back().push_back(p);
    }
  }
  RecordStrokesUndo();
  Invalidate();
  m_Points = std::move(path);
  m_PolygonsStale = true;
  Rebuild();
  Changed();
  return true;
}

bool TdtpFreehandShape::SetPropertyByName(std::string_view name, std::string_view text) {
  if (SameText(name, "Strokes")) {
    SetStrokesText(text);
    return true;
  }
  return TdtpPolygonShape::SetPropertyByName(name, text);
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
