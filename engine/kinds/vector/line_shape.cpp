/*
 * Keeps a line's end points as fractions of its box and regenerates a single filled contour of bar
 * and heads from them. A change to the ends (SetPoint, a handle drag, SetDocAngle) records the old
 * fractions for undo inside one undo group. It then refits the box to the ends, regenerates and
 * reports the change. The LinePoints text carries the fractions through undo, while XML stores the
 * end points in the parent frame and rebuilds them through AppendPoint.
 */
#include "engine/kinds/vector/line_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/model/document.h"
#include "platform/canvas/canvas.h"
#include "platform/core/numeric.h"
#include "platform/core/text.h"
#include "platform/host/host.h"
#include "platform/xml/read_single.h"
#include "platform/xml/values.h"

namespace dtp {

namespace {

// A fraction of a span, 0 when the span is not positive.
float Fraction(float offset, float span) {
  // For example, an offset of 5 in a span of 10 gives 0.5, while a span of 0 gives 0 rather than a
  // division by zero.
  return span > 0 ? offset / span : 0;
}

} // namespace

TdtpLineShape::TdtpLineShape() {
  // Head 0 belongs to point 0 and head 1 to point 1. Each head keeps this line to append its
  // contour to.
  m_Arrows = {std::make_unique<TdtpArrow>(this), std::make_unique<TdtpArrow>(this)};
  // Runs diagonally from the box's top-left to its bottom-right.
  m_LinePoints = {{0, 0}, {1, 1}};
  // The line is painted by its fill alone; the outline width only sets the curbs.
  m_FillColor = 0;
  // Closed, so that the bar's sides and the two heads make one contour that is filled.
  m_IsClosed = true;
  m_FillPolygon.Closed = true;
  m_StorePoints = false;
  m_UseOutline = false;
  m_UseFill = true;
  m_InsertCursor = crInsertLine;
  GeneratePoints();
  UpdateMargins();
}

TdtpLineShape::~TdtpLineShape() = default;

// ---------------------------------------------------------------------------------------
// end points

TFloatPoint TdtpLineShape::GetPoint(int i) const {
  if (i < 0 || i >= PointCount()) return {};
  const TFloatPoint& f = m_LinePoints[static_cast<size_t>(i)];
  // For example, the fraction (0.5, 1) in a box at left 10, top 20 with size 40 × 6 gives (30,
  // 26).
  return {f.X * m_DocWidth + m_DocLeft, f.Y * m_DocHeight + m_DocTop};
}

void TdtpLineShape::SetPoint(int i, TFloatPoint p) {
  if (i < 0 || i > 1 || i >= PointCount()) return;
  // The fractions and the box the refit records undo as one step.
  TUndoGuard group(m_Document);
  // The old fractions are recorded before they change, so undo restores them.
  RecordLinePointsUndo();
  TFloatPoint& f = m_LinePoints[static_cast<size_t>(i)];
  // The fractions are taken against the old box, so a point outside it gives a value below 0 or
  // above 1. RefitBox then normalises them.
  f = {Fraction(p.X - m_DocLeft, m_DocWidth), Fraction(p.Y - m_DocTop, m_DocHeight)};
  RefitBox();
  m_PolygonsStale = true;
  RebuildAll();
  Changed();
}

void TdtpLineShape::AppendPoint(TFloatPoint p) {
  m_LinePoints.emplace_back();
  // The new entry is at the last index. While loading, the first append sets index 0 and the
  // second sets index 1.
  SetPoint(PointCount() - 1, p);
}

TdtpArrow* TdtpLineShape::Arrow(int i) const {
  return i == 0 || i == 1 ? m_Arrows[static_cast<size_t>(i)].get() : nullptr;
}

void TdtpLineShape::RefitBox() {
  if (m_LinePoints.empty()) return;
  std::vector<TFloatPoint> points;
  for (int i = 0; i < PointCount(); ++i) points.push_back(GetPoint(i));
  float minX = points[0].X, minY = points[0].Y, maxX = minX, maxY = minY;
  for (const TFloatPoint& p : points) {
    minX = std::min(minX, p.X);
    minY = std::min(minY, p.Y);
    maxX = std::max(maxX, p.X);
    maxY = std::max(maxY, p.Y);
  }
  // A horizontal or vertical line still gets a box to hold on to.
  if (maxX - minX == 0) maxX = minX + 1;
  // For example, ends (10, 5) and (30, 5) give maxY = 6, so h = 1 and both Y fractions are 0.
  if (maxY - minY == 0) maxY = minY + 1;
  const float w = maxX - minX, h = maxY - minY;
  for (size_t i = 0; i < points.size(); ++i)
    m_LinePoints[i] = {Fraction(points[i].X - minX, w), Fraction(points[i].Y - minY, h)};
  SetBounds(minX, minY, w, h);
}

void TdtpLineShape::SetLineWidth(float w) {
  if (w == m_LineWidth) return;
  RecordFloatUndo(ckProperty, "LineWidth", m_LineWidth);
  // Invalidate runs while the old width is still in place.
  Invalidate();
  m_LineWidth = w;
  PropertyChanged(true);
}

// ---------------------------------------------------------------------------------------
// interaction

void TdtpLineShape::UpdateHandles() {
  TdtpHandlePainter& painter = EnsureHandlePainter();
  // The painter's own layout is not used: the end points are the handles.
  std::vector<TdtpHandle>& handles = painter.Handles();
  handles.clear();
  for (int i = 0; i < PointCount(); ++i) {
    TFloatPoint p = GetPoint(i);
    // Handles are in the box's local frame, and mirroring or flipping reflects them within the
    // box.
    p = {p.X - m_DocLeft, p.Y - m_DocTop};
    if (m_Mirrored) p.X = m_DocWidth - p.X;
    if (m_Flipped) p.Y = m_DocHeight - p.Y;
    handles.push_back({static_cast<uint8_t>(hkPoint), p, p});
  }
  std::vector<TdtpDragLine>& lines = painter.Lines();
  lines.clear();
  // There is one drag line per consecutive pair of points, so two points give the single bar.
  for (int i = 0; i + 1 < PointCount(); ++i) {
    TdtpDragLine l;
    l.StartHandle = i;
    l.EndHandle = i + 1;
    l.Code = static_cast<uint8_t>(hkBody);
    lines.push_back(l);
  }
}

void TdtpLineShape::ApplyDrag() {
  // The base class handles the case with no dragged handle, no painter, or an index beyond the
  // handles.
  if (m_DragHandle < 0 || !m_HandlePainter ||
      m_HandlePainter->Handles().size() <= static_cast<size_t>(m_DragHandle)) {
    TdtpPolygonShape::ApplyDrag();
    return;
  }
  // This keeps SetPoint's fraction record and the refit's box change in one undo step.
  TUndoGuard group(m_Document);
  const TFloatPoint p = m_HandlePainter->Handles()[static_cast<size_t>(m_DragHandle)].DragPosition;
  // The drag position is local, so the box's corner is added back to reach the parent frame.
  SetPoint(m_DragHandle, {p.X + m_DocLeft, p.Y + m_DocTop});
}

void TdtpLineShape::SetBoundsFromRect(const TFloatRect& r) {
  if (PointCount() >= 2) {
    // For example, a drag from x = 50 to x = 10 gives point 0 the fraction X = 1 and point 1 the
    // fraction X = 0, so the line starts at 50.
    if (r.Right < r.Left) {
      m_LinePoints[0].X = 1;
      m_LinePoints[1].X = 0;
    }
    if (r.Bottom < r.Top) {
      m_LinePoints[0].Y = 1;
      m_LinePoints[1].Y = 0;
    }
  }
  TdtpPolygonShape::SetBoundsFromRect(r);
  // The box may not have changed while the fractions did.
  GeneratePoints();
  m_PolygonsStale = true;
}

void TdtpLineShape::DrawDragRect(TCanvas& canvas, const TRect& r, TColor color) {
  canvas.Pen.Color = color;
  canvas.Pen.Width = 1;
  canvas.Pen.Style = psDot;
  // In XOR mode, drawing the same line twice erases it again.
  canvas.Pen.Mode = pmXor;
  canvas.Brush.Style = bsClear;
  canvas.MoveTo(r.Left, r.Top);
  canvas.LineTo(r.Right, r.Bottom);
}

void TdtpLineShape::SetDocAngle(float a) {
  TUndoGuard group(m_Document);
  // Rotates in millimetres about the box's top-left corner, then divides by the same box. At 90°
  // in a 10 × 5 box, the fraction (1, 1) becomes (0.5, −2), and RefitBox then normalises it.
  RecordLinePointsUndo();
  const double rad = DegToRad(a);
  const auto c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
  for (TFloatPoint& f : m_LinePoints) {
    const float X = f.X * m_DocWidth, Y = f.Y * m_DocHeight;
    f = {Fraction(X * c + Y * s, m_DocWidth), Fraction(-X * s + Y * c, m_DocHeight)};
  }
  RefitBox();
  m_PolygonsStale = true;
  RebuildAll();
  Changed();
}

// ---------------------------------------------------------------------------------------
// polygon

void TdtpLineShape::GeneratePoints() {
  const TFloatPoint p0 = GetPoint(0), p1 = GetPoint(1);
  if (p0 == p1) return;
  ClearPoints();
  // Each head appends its points from one bar corner round to the other, so head 1 follows head 0
  // and closes the contour.
  m_Arrows[0]->BuildArrowHead(p0, p1);
  m_Arrows[1]->BuildArrowHead(p1, p0);
  // The heads are built in the parent frame, so they are shifted into the box's own frame.
  TranslatePoints(-m_DocLeft, -m_DocTop);
}

// ---------------------------------------------------------------------------------------
// persistence

// Undo restores the box through its own records; the fractions within it are recorded
// here, or a point dragged past the other one would come back with the ends (and their
// heads) exchanged, and a turned line would come back squeezed into the old box.
std::string TdtpLineShape::LinePointsText() const {
  std::string text;
  for (const TFloatPoint& f : m_LinePoints) {
    if (!text.empty()) text += ';';
    // Two values for each point, every value separated by ';'.
    text += xml::FloatToText(f.X, 9) + ';' + xml::FloatToText(f.Y, 9);
  }
  return text;
}

void TdtpLineShape::RecordLinePointsUndo() {
  RecordUndo(ckProperty, "LinePoints", LinePointsText());
}

bool TdtpLineShape::SetLinePointsText(std::string_view text) {
  std::vector<float> values;
  while (!text.empty()) {
    const size_t end = std::min(text.find(';'), text.size());
    const auto v = xml::ParseFloat(text.substr(0, end));
    // Rejects text that does not parse and values beyond float range, including NaN, because the
    // comparison fails. Nothing has changed yet when it returns.
    if (!v || !(std::fabs(*v) <= std::numeric_limits<float>::max())) return false;
    values.push_back(static_cast<float>(*v));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  // An odd count cannot form pairs. Empty text passes this check and leaves the line with no
  // points.
  if (values.size() % 2) return false;
  // The current fractions are recorded before they are replaced, so the restore can itself be
  // undone.
  RecordLinePointsUndo();
  Invalidate();
  m_LinePoints.clear();
  for (size_t i = 0; i < values.size(); i += 2) m_LinePoints.push_back({values[i], values[i + 1]});
  m_PolygonsStale = true;
  RebuildAll();
  Changed();
  return true;
}

bool TdtpLineShape::SetPropertyByName(std::string_view name, std::string_view text) {
  if (SameText(name, "LinePoints")) {
    // The result is ignored, and the name counts as handled even for bad text.
    SetLinePointsText(text);
    return true;
  }
  if (SameText(name, "LineWidth")) {
    if (const auto v = xml::ParseFloat(text)) SetLineWidth(static_cast<float>(*v));
    return true;
  }
  return TdtpPolygonShape::SetPropertyByName(name, text);
}

// The line's own values come ahead of everything the polygon writes; readers find every
// element by name.
void TdtpLineShape::SaveToXml(xml::TXmlNode node) const {
  // The heads go into their own child elements, and the points are written in the parent frame.
  m_Arrows[0]->SaveToXml(node.AddChild("Arrow0"));
  m_Arrows[1]->SaveToXml(node.AddChild("Arrow1"));
  xml::TXmlNode points = node.AddChild("Points");
  for (int i = 0; i < PointCount(); ++i) {
    const TFloatPoint p = GetPoint(i);
    xml::TXmlNode point = points.AddChild("Point");
    point.WriteFloat("X", p.X, 0);
    point.WriteFloat("Y", p.Y, 0);
  }
  node.WriteFloat("LineWidth", m_LineWidth, 0);
  TdtpPolygonShape::SaveToXml(node);
}

void TdtpLineShape::LoadFromXml(xml::TXmlNode node) {
  TdtpPolygonShape::LoadFromXml(node);
  // Loading leaves no undo records from the SetPoint calls that AppendPoint makes.
  TDisableUndoGuard quiet(m_Document);
  if (const xml::TXmlNode a = node.FindChild("Arrow0")) m_Arrows[0]->LoadFromXml(a);
  if (const xml::TXmlNode a = node.FindChild("Arrow1")) m_Arrows[1]->LoadFromXml(a);
  m_LinePoints.clear();
  for (const xml::TXmlNode point : node.FindChild("Points").Elements("Point"))
    AppendPoint({ReadSingle(point, "X", 0), ReadSingle(point, "Y", 0)});
  m_LineWidth = ReadSingle(node, "LineWidth", 0);
  // AppendPoint regenerated the contour with the old line width, so it is rebuilt now that the
  // loaded width is set.
  GeneratePoints();
  m_PolygonsStale = true;
  UpdateMargins();
}

} // namespace dtp
