/*
 * Builds the vertex lists of three polygon kinds from the box's current width and height: a
 * rectangle's four corners, an ellipse traced through four mirrored quarter arcs, and a rounded
 * rectangle handed to AddRoundRectPath with capped radii. Each constructor sets its insert cursor,
 * generates its points and then updates its margins. The rounded rectangle also has corner sizes
 * that go through undo records, named-property text and XML, and it regenerates its points after
 * loading unless the points are stored.
 */
#include "engine/kinds/vector/box_shapes.h"

#include <algorithm>

#include "platform/core/numeric.h"
#include "platform/core/text.h"
#include "platform/xml/read_single.h"
#include "platform/xml/values.h"

namespace dtp {

// ---------------------------------------------------------------------------------------
// rectangle

TdtpRectangleShape::TdtpRectangleShape() {
  m_InsertCursor = crInsertRectangle;
  GeneratePoints();
  UpdateMargins();
}

void TdtpRectangleShape::GeneratePoints() {
  ClearPoints();
  const float w = m_DocWidth, h = m_DocHeight;
  AddPointXY(0, 0);
  AddPointXY(0, h);
  AddPointXY(w, h);
  AddPointXY(w, 0);
}

// ---------------------------------------------------------------------------------------
// ellipse

TdtpEllipseShape::TdtpEllipseShape() {
  m_InsertCursor = crInsertEllipse;
  GeneratePoints();
  UpdateMargins();
}

void TdtpEllipseShape::GeneratePoints() {
  ClearPoints();
  const float w = m_DocWidth, h = m_DocHeight;
  // The arc count grows with the circumference of a circle over the longer side, in device pixels;
  // for w = 10 and h = 20 the argument is 20 · 2π · DeviceScale, about 125.7 times the scale.
  const int n = ArcSegments(static_cast<double>(std::max(h, w)) * 2 * kPi * DeviceScale(*this));
  const float a = w / 2, b = h / 2;
  const std::vector<TFloatPoint> arc = QuarterArc(n);
  const auto N = static_cast<size_t>(n);
  // Each loop adds n points. The loops alternate direction and mirror X or Y, so the four
  // quadrants join end to start and go round the ellipse once.
  for (size_t i = 0; i < N; ++i) AddPointXY(a + a * arc[i].X, b + b * arc[i].Y);
  for (size_t i = N; i >= 1; --i) AddPointXY(a - a * arc[i].X, b + b * arc[i].Y);
  for (size_t i = 0; i < N; ++i) AddPointXY(a - a * arc[i].X, b - b * arc[i].Y);
  for (size_t i = N; i >= 1; --i) AddPointXY(a + a * arc[i].X, b - b * arc[i].Y);
}

// ---------------------------------------------------------------------------------------
// rounded rectangle

TdtpRoundRectShape::TdtpRoundRectShape() {
  m_InsertCursor = crInsertRectangle;
  // The defaults are a quarter of the box. With the percentage flag off, these values count as
  // absolute sizes.
  m_CornerWidth = m_DocWidth * 0.25f;
  m_CornerHeight = m_DocHeight * 0.25f;
  GeneratePoints();
  UpdateMargins();
}

void TdtpRoundRectShape::GeneratePoints() {
  ClearPoints();
  const float w = m_DocWidth, h = m_DocHeight;
  float rx, ry;
  // For example, with w = 40, h = 20 and percentages of 25: rx = min(20, 10) = 10 and ry = min(10,
  // 5) = 5. With an absolute CornerWidth of 30, rx = min(20, 30) = 20.
  if (m_CornerPropertiesArePercentage) {
    rx = std::min(w / 2, w * m_CornerWidth / 100);
    ry = std::min(h / 2, h * m_CornerHeight / 100);
  } else {
    rx = std::min(w / 2, m_CornerWidth);
    ry = std::min(h / 2, m_CornerHeight);
  }
  AddRoundRectPath(m_Points, 0, 0, w, h, rx, ry, DeviceScale(*this));
}

void TdtpRoundRectShape::SetCornerWidth(float v) {
  // An unchanged value returns early, so it leaves no undo record.
  if (v == m_CornerWidth) return;
  RecordFloatUndo(ckProperty, "CornerWidth", m_CornerWidth);
  m_CornerWidth = v;
  PropertyChanged(false);
}

void TdtpRoundRectShape::SetCornerHeight(float v) {
  if (v == m_CornerHeight) return;
  RecordFloatUndo(ckProperty, "CornerHeight", m_CornerHeight);
  m_CornerHeight = v;
  PropertyChanged(false);
}

bool TdtpRoundRectShape::SetPropertyByName(std::string_view name, std::string_view text) {
  if (SameText(name, "CornerWidth") || SameText(name, "CornerHeight")) {
    // Text that does not parse changes nothing, but the name still counts as handled. The base
    // class never sees it.
    if (const auto v = xml::ParseFloat(text)) {
      if (SameText(name, "CornerWidth"))
        SetCornerWidth(static_cast<float>(*v));
      else
        SetCornerHeight(static_cast<float>(*v));
    }
    return true;
  }
  return TdtpPolygonShape::SetPropertyByName(name, text);
}

void TdtpRoundRectShape::SaveToXml(xml::TXmlNode node) const {
  TdtpPolygonShape::SaveToXml(node);
  node.WriteFloat("CornerWidth", m_CornerWidth, 0);
  node.WriteFloat("CornerHeight", m_CornerHeight, 0);
  node.WriteBool("CornerPropertiesArePercentage", m_CornerPropertiesArePercentage, false);
}

void TdtpRoundRectShape::LoadFromXml(xml::TXmlNode node) {
  TdtpPolygonShape::LoadFromXml(node);
  // A missing element reads as 0.
  m_CornerWidth = ReadSingle(node, "CornerWidth", 0);
  m_CornerHeight = ReadSingle(node, "CornerHeight", 0);
  m_CornerPropertiesArePercentage = node.ReadBool("CornerPropertiesArePercentage", false);
  // The polygon generated its points before the radii were known.
  if (!m_StorePoints) GeneratePoints();
}

} // namespace dtp
