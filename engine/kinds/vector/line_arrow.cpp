// The arrow heads of a line: their contour points and their values in the card file.

#include <algorithm>
#include <cmath>

#include "engine/kinds/vector/line_shape.h"
#include "platform/xml/read_single.h"

namespace dtp {

namespace {

constexpr std::string_view kStyleNames[kArrowStyleCount] = {
    "NoArrow", "Arrow", "OpenArrow", "StealthArrow", "Diamond", "Oval", "Rectangle"};

TFloatPoint operator+(TFloatPoint a, TFloatPoint b) {
  return {a.X + b.X, a.Y + b.Y};
}
TFloatPoint operator-(TFloatPoint a, TFloatPoint b) {
  return {a.X - b.X, a.Y - b.Y};
}
TFloatPoint operator*(TFloatPoint a, float f) {
  return {a.X * f, a.Y * f};
}

// Which side of the direction u a vector lies on.
float Cross(TFloatPoint v, TFloatPoint u) {
  return v.X * u.Y - v.Y * u.X;
}

} // namespace

std::string_view ArrowStyleName(uint8_t style) {
  return style < kArrowStyleCount ? kStyleNames[style] : std::string_view();
}

TdtpArrow::TdtpArrow(TdtpLineShape* line) : m_LineShape(line) {}

void TdtpArrow::SetStyle(uint8_t s) {
  if (s == m_Style) return;
  if (m_LineShape) m_LineShape->Invalidate();
  m_Style = s;
  if (!m_LineShape) return;
  m_LineShape->RebuildAll();
  m_LineShape->Changed();
}

void TdtpArrow::SaveToXml(xml::TXmlNode node) const {
  node.WriteString("Style", ArrowStyleName(m_Style));
  node.WriteFloat("Width", m_Width, 0);
  node.WriteFloat("Length", m_Length, 0);
}

void TdtpArrow::LoadFromXml(xml::TXmlNode node) {
  const std::string name = node.ReadString("Style");
  for (int i = 0; i < kArrowStyleCount; ++i)
    if (name == kStyleNames[i]) SetStyle(static_cast<uint8_t>(i));
  m_Width = ReadSingle(node, "Width", 0);
  m_Length = ReadSingle(node, "Length", 0);
}

// ---------------------------------------------------------------------------------------
// head contours
//
// u points along the line towards the tip, n across it; B is the middle of the head's
// base, q and p the bar's corners there. Every style starts at q and ends at p, so the two
// heads of a line and the bar's sides between them make one closed contour.

void TdtpArrow::BuildArrowHead(TFloatPoint T, TFloatPoint O) const {
  if (!m_LineShape) return;
  TdtpLineShape& line = *m_LineShape;
  const TFloatPoint d = T - O;
  const float len = std::sqrt(d.X * d.X + d.Y * d.Y);
  if (len == 0) return;
  const TFloatPoint u = d * (1 / len);
  const TFloatPoint n{-u.Y, u.X};
  const float lw = line.LineWidth();
  const TFloatPoint h = n * (lw / 2);
  const TFloatPoint e = n * (m_Width / 2);
  // A head that is not wider than the bar is not drawn; nor is a style beyond the table.
  const uint8_t style = m_Width <= lw || m_Style >= kArrowStyleCount ? uint8_t(asNoArrow) : m_Style;
  float L = 0;
  TFloatPoint B = T;
  if (style != asNoArrow) {
    L = std::min(0.7f * len, m_Length);
    B = T - u * L;
  }
  const TFloatPoint q = B - h, p = B + h;
  const auto add = [&line](TFloatPoint pt) { line.AddPoint(pt); };

  // The arms of the open and stealth heads: where the bar leaves the inside of the V.
  const float f = 2 * L / m_Width;
  const float k = std::max(0.0f, L - (std::sqrt(f * f + 1) + f / 2) * lw);

  switch (style) {
  case asArrow:
    for (const TFloatPoint pt : {q, B - e, T, B + e, p}) add(pt);
    break;
  case asOpenArrow:
    add(q);
    if (k > 0) {
      add(q + u * k);
      add(q - n * (k / f));
    }
    for (const TFloatPoint pt : {B - e, T, B + e}) add(pt);
    if (k > 0) {
      add(p + n * (k / f));
      add(p + u * k);
    }
    add(p);
    break;
  case asStealthArrow: {
    const float g = m_Width / 2 - 0.75f * lw - k / f;
    std::vector<TFloatPoint> arc;
    if (k > 0) arc = QuarterArc(ArcSegments(static_cast<double>(DeviceScale(line) * k)));
    add(q);
    for (const TFloatPoint& cs : arc)
      add(q + u * (k * cs.X) - n * (g * cs.Y) - n * (k * (1 - cs.X) / f));
    for (const TFloatPoint pt : {B - e, T, B + e}) add(pt);
    for (auto it = arc.rbegin(); it != arc.rend(); ++it)
      add(p + u * (k * it->X) + n * (g * it->Y) + n * (k * (1 - it->X) / f));
    add(p);
    break;
  }
  case asDiamond: {
    const TFloatPoint mid = B + u * (L / 2);
    for (const TFloatPoint pt : {q, mid - e, T, mid + e, p}) add(pt);
    break;
  }
  case asOval: {
    const float a = L / 2, r = m_Width / 2;
    const int m = ArcSegments(static_cast<double>(DeviceScale(line) * std::max(r, a)));
    const std::vector<TFloatPoint> arc = QuarterArc(m);
    const auto M = static_cast<size_t>(m);
    const auto at = [&](size_t i, float along, float side) {
      return B + u * (a * (1 + along * arc[i].X)) + n * (side * r * arc[i].Y);
    };
    add(q);
    // The back half of the oval only where it lies outside the bar.
    for (size_t i = 1; i < M; ++i)
      if (const TFloatPoint x = at(i, -1, -1); Cross(x - q, u) > 0) add(x);
    for (size_t i = M; i >= 1; --i) add(at(i, 1, -1));
    for (size_t i = 0; i < M; ++i) add(at(i, 1, 1));
    for (size_t i = M; i >= 1; --i)
      if (const TFloatPoint x = at(i, -1, 1); Cross(x - p, u) < 0) add(x);
    add(p);
    break;
  }
  case asRectangle:
    for (const TFloatPoint pt : {q, B - e, T - e, T + e, B + e, p}) add(pt);
    break;
  default:
    // No head: the bar ends square.
    add(q);
    add(p);
    break;
  }
}

} // namespace dtp
