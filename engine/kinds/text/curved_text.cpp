/*
 * Text bent along an arc of 2 × CurveAngle degrees: BuildOutline calls TransformOutline with the
 * laid-out size, which turns each character whole from its glyph placement unless the transform
 * method is 0, when every point is bent alone. Code, properties by name and XML all set the angle
 * through SetCurveAngle.
 */
#include "engine/kinds/text/polygon_text.h"
#include "engine/model/document.h"
#include "platform/core/text.h"
#include "platform/xml/read_single.h"
#include "platform/xml/values.h"

namespace dtp {

TdtpCurvedText::TdtpCurvedText() {
  // Rigid bending by default; normalising then moves the bent outline, which lies around the
  // circle's centre, back to the origin.
  m_TransformMethod = 1;
  m_Normalize = true;
  m_Subdivide = true;
}

void TdtpCurvedText::SetCurveAngle(float a) {
  if (a == m_CurveAngle) return;
  RecordFloatUndo(ckProperty, "CurveAngle", m_CurveAngle);
  m_CurveAngle = a;
  Update();
}

void TdtpCurvedText::TransformOutline(TFixed w, TFixed h) {
  if (m_TransformMethod != 0)
    BendOutlineRigid(m_TextOutline, m_Placements, w, h, m_CurveAngle);
  else
    BendOutlinePointwise(m_TextOutline, w, h, m_CurveAngle);
}

bool TdtpCurvedText::SetPropertyByName(std::string_view name, std::string_view text) {
  if (SameText(name, "CurveAngle")) {
    // Unreadable text leaves the angle as it is but still counts as handled.
    if (const auto v = xml::ParseFloat(text)) SetCurveAngle(static_cast<float>(*v));
    return true;
  }
  return TdtpPolygonText::SetPropertyByName(name, text);
}

void TdtpCurvedText::SaveToXml(xml::TXmlNode node) const {
  TdtpPolygonText::SaveToXml(node);
  node.WriteFloat("CurveAngle", m_CurveAngle, 0);
}

void TdtpCurvedText::LoadFromXml(xml::TXmlNode node) {
  TdtpPolygonText::LoadFromXml(node);
  // A file without the value keeps the current angle.
  if (node.FindChild("CurveAngle")) {
    TDisableUndoGuard quiet(m_Document);
    SetCurveAngle(ReadSingle(node, "CurveAngle", m_CurveAngle));
  }
}

} // namespace dtp
