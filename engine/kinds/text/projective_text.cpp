#include <algorithm>

#include "engine/kinds/text/polygon_text.h"
#include "engine/model/document.h"
#include "platform/core/text.h"
#include "platform/xml/read_single.h"
#include "platform/xml/values.h"

namespace dtp {

namespace {

// The box's fit runs inside an update bracket with InAutoSize set; both are undone also
// when a step raises.
class TFitBracket {
public:
  TFitBracket(TdtpShape& shape, bool& inAutoSize) : m_Shape(shape), m_InAutoSize(inAutoSize) {
    m_Shape.BeginUpdate();
    m_InAutoSize = true;
  }
  ~TFitBracket() noexcept(false) {
    struct TClear {
      bool& Flag;
      ~TClear() { Flag = false; }
    } clear{m_InAutoSize};
    m_Shape.EndUpdate();
  }
  TFitBracket(const TFitBracket&) = delete;
  TFitBracket& operator=(const TFitBracket&) = delete;

private:
  TdtpShape& m_Shape;
  bool& m_InAutoSize;
};

} // namespace

TdtpProjectiveText::TdtpProjectiveText() {
  m_Normalize = false;
  SetAutoSize(false);
  SetDocWidth(40);
  SetDocHeight(30);
  const float w = m_DocWidth, h = m_DocHeight;
  m_Corners = {TFloatPoint{0, 0}, TFloatPoint{w, 0}, TFloatPoint{0, h}, TFloatPoint{w, h}};
}

// ---------------------------------------------------------------------------------------
// corners

void TdtpProjectiveText::SetCorner(int i, TFloatPoint p) {
  if (i < 0 || i > 3) return;
  m_Corners[static_cast<size_t>(i)] = p;
  Invalidate();
  FitToPoints();
  RebuildAll();
  Changed();
}

void TdtpProjectiveText::FitToPoints() {
  if (m_InAutoSize) return;
  TFitBracket bracket(*this, m_InAutoSize);
  if (!(m_DocWidth * m_DocHeight > 0)) return;
  float minX = m_Corners[0].X, minY = m_Corners[0].Y, maxX = minX, maxY = minY;
  for (const TFloatPoint& c : m_Corners) {
    minX = std::min(minX, c.X);
    minY = std::min(minY, c.Y);
    maxX = std::max(maxX, c.X);
    maxY = std::max(maxY, c.Y);
  }
  const TFloatPoint p = LocalToParent({minX, minY});
  const float bw = maxX - minX, bh = maxY - minY;
  if (bh == 0) return;
  for (TFloatPoint& c : m_Corners) c = {c.X - minX, c.Y - minY};
  if (bh != m_DocHeight)
    SetFontHeight(GetFontHeight() * bh / m_DocHeight);
  else
    Relayout();
  SetBounds(p.X, p.Y, bw, bh);
}

void TdtpProjectiveText::TransformOutline(TFixed w, TFixed h) {
  std::array<TFixedPoint, 4> corners;
  for (size_t i = 0; i < 4; ++i) corners[i] = FixedPoint(m_Corners[i].X, m_Corners[i].Y);
  ProjectOutline(m_TextOutline, corners, w, h);
}

// ---------------------------------------------------------------------------------------
// geometry

float TdtpProjectiveText::GetFontHeight() const {
  return ((m_Corners[2].Y - m_Corners[0].Y) + (m_Corners[3].Y - m_Corners[1].Y)) / 2;
}

void TdtpProjectiveText::SetFontHeight(float x) {
  if (m_InAutoSize) {
    TdtpTextBaseShape::SetFontHeight(x);
    return;
  }
  const float current = GetFontHeight();
  if (current == x || current == 0) return;
  // The quadrilateral grows about its top-left corner; SetDocSize scales the corners.
  const float q = x / current;
  SetBounds(m_DocLeft, m_DocTop, q * m_DocWidth, q * m_DocHeight);
}

void TdtpProjectiveText::SetDocSize(float w, float h) {
  float sx = 1, sy = 1;
  if (m_DocWidth * m_DocHeight > 0) {
    sx = w / m_DocWidth;
    sy = h / m_DocHeight;
  }
  TdtpTextBaseShape::SetDocSize(w, h);
  if (m_InAutoSize || (sx == 1 && sy == 1)) return;
  Invalidate();
  for (TFloatPoint& c : m_Corners) c = {sx * c.X, sy * c.Y};
  FitToPoints();
  Changed();
}

// ---------------------------------------------------------------------------------------
// handles and dragging

void TdtpProjectiveText::UpdateHandles() {
  TdtpHandlePainter& painter = EnsureHandlePainter();
  // The painter's own layout is not used: the corners are the handles.
  std::vector<TdtpHandle>& handles = painter.Handles();
  handles.assign(5, TdtpHandle{});
  for (size_t i = 0; i < 4; ++i)
    handles[i] = {static_cast<uint8_t>(hkPoint), m_Corners[i], m_Corners[i]};
  const TFloatPoint rotate{(m_Corners[1].X + m_Corners[3].X) / 2 + 0.03f * m_DocWidth,
                           (m_Corners[1].Y + m_Corners[3].Y) / 2};
  handles[4] = {static_cast<uint8_t>(hkRotate), rotate, rotate};
  // The edges resize the box as for any shape: top, right, bottom, left.
  std::vector<TdtpDragLine>& lines = painter.Lines();
  const auto line = [](int from, int to, THandleKind kind) {
    TdtpDragLine l;
    l.StartHandle = from;
    l.EndHandle = to;
    l.Code = static_cast<uint8_t>(kind);
    return l;
  };
  lines.assign({line(0, 1, hkTop), line(1, 3, hkRight), line(3, 2, hkBottom), line(2, 0, hkLeft)});
}

void TdtpProjectiveText::ApplyDrag() {
  if (m_DragHandle < 0 || m_DragHandle > 3 || !m_HandlePainter ||
      m_HandlePainter->Handles().size() <= static_cast<size_t>(m_DragHandle)) {
    TdtpPolygonText::ApplyDrag();
    return;
  }
  // One undo step for the font height and the bounds the corner's move records.
  TUndoGuard group(m_Document);
  Invalidate();
  SetCorner(m_DragHandle,
            m_HandlePainter->Handles()[static_cast<size_t>(m_DragHandle)].DragPosition);
}

// The only "FontHeight" records are the ones FitToPoints makes for the stored height, next
// to the bounds records that put the box back. Restoring one must not scale the box a
// second time (by the ratio of the stored height to the corners' height), so it stores
// the value as the fit did.
bool TdtpProjectiveText::SetPropertyByName(std::string_view name, std::string_view text) {
  if (SameText(name, "FontHeight")) {
    if (const auto v = xml::ParseFloat(text))
      TdtpTextBaseShape::SetFontHeight(static_cast<float>(*v));
    return true;
  }
  return TdtpPolygonText::SetPropertyByName(name, text);
}

// ---------------------------------------------------------------------------------------
// persistence

// The corners come ahead of everything else the shape writes, its class name included,
// as the page writes its values ahead of the common ones; readers find every element by
// name.
void TdtpProjectiveText::SaveToXml(xml::TXmlNode node) const {
  for (const TFloatPoint& c : m_Corners) {
    xml::TXmlNode point = node.AddChild("Point");
    point.WriteFloat("X", c.X, 0);
    point.WriteFloat("Y", c.Y, 0);
  }
  TdtpPolygonText::SaveToXml(node);
}

void TdtpProjectiveText::LoadFromXml(xml::TXmlNode node) {
  TdtpPolygonText::LoadFromXml(node);
  const std::vector<xml::TXmlNode> points = node.Elements("Point");
  for (size_t i = 0; i < std::min<size_t>(4, points.size()); ++i)
    m_Corners[i] = {ReadSingle(points[i], "X", 0), ReadSingle(points[i], "Y", 0)};
}

} // namespace dtp
