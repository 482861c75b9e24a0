// The polygon shape's values in the card file and in undo records.

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/kinds/vector/polygon_shape.h"
#include "engine/model/document.h"
#include "platform/core/text.h"
#include "platform/xml/read_single.h"
#include "platform/xml/values.h"

namespace dtp {

namespace {

// Integer text, decimal or "$" hexadecimal; a float text is accepted too, since FillAlpha
// is recorded through the float form.
std::optional<int64_t> ParseWhole(std::string_view text) {
  // Integer spelling first; a float is rounded in the current rounding mode (nearest by default)
  // only when it fits int32, so "254.6" gives 255. NaN fails both comparisons.
  if (const auto v = xml::ParseInt(text)) return v;
  if (const auto f = xml::ParseFloat(text); f && *f >= -2147483648.0 && *f <= 2147483647.0)
    return static_cast<int64_t>(std::nearbyint(*f));
  return std::nullopt;
}

} // namespace

bool TdtpPolygonShape::SetPropertyByName(std::string_view name, std::string_view text) {
  // Each boolean property pairs its field with its setter, so undo and change handling run as for
  // an edit; the current field value goes to TextToBool along with the text.
  struct TBoolProperty {
    const char* Name;
    bool TdtpPolygonShape::*Field;
    void (TdtpPolygonShape::*Set)(bool);
  };
  static const TBoolProperty kBools[] = {
      {"IsClosed", &TdtpPolygonShape::m_IsClosed, &TdtpPolygonShape::SetIsClosed},
      {"UseFill", &TdtpPolygonShape::m_UseFill, &TdtpPolygonShape::SetUseFill},
      {"UseOutline", &TdtpPolygonShape::m_UseOutline, &TdtpPolygonShape::SetUseOutline},
      {"UseStipple", &TdtpPolygonShape::m_UseStipple, &TdtpPolygonShape::SetUseStipple},
  };
  // Names are compared with SameText; the first matching entry is used.
  for (const TBoolProperty& b : kBools)
    if (SameText(name, b.Name)) {
      (this->*b.Set)(xml::TextToBool(text, this->*b.Field));
      return true;
    }
  if (SameText(name, "OutlineWidth")) {
    if (const auto v = xml::ParseFloat(text)) SetOutlineWidth(static_cast<float>(*v));
    // A known name returns true even when its text does not parse, leaving the value unchanged.
    return true;
  }
  if (SameText(name, "FillAlpha")) {
    if (const auto v = ParseWhole(text))
      SetFillAlpha(static_cast<int>(std::clamp<int64_t>(*v, INT32_MIN, INT32_MAX)));
    return true;
  }
  if (SameText(name, "FillColor") || SameText(name, "OutlineColor")) {
    // Colours are 32-bit; "$FF000005" and its decimal form -16777211 name the same one.
    if (const auto v = xml::ParseInt(text)) {
      // The int64 is cut to its low 32 bits, which is why the hexadecimal and negative decimal
      // spellings meet.
      const auto c = static_cast<TColor>(static_cast<uint32_t>(*v));
      if (SameText(name, "FillColor"))
        SetFillColor(c);
      else
        SetOutlineColor(c);
    }
    return true;
  }
  // Names not handled here go to the base class.
  return TdtpEffectShape::SetPropertyByName(name, text);
}

void TdtpPolygonShape::SaveToXml(xml::TXmlNode node) const {
  TdtpEffectShape::SaveToXml(node);
  // Each key's third argument equals the default LoadFromXml reads it with.
  node.WriteFloat("OutlineWidth", m_OutlineWidth, 0);
  node.WriteInteger("FillAlpha", m_FillAlpha, 0);
  node.WriteColor("FillColor", m_FillColor, 0);
  node.WriteColor("OutlineColor", m_OutlineColor, 0);
  node.WriteBool("UseFill", m_UseFill, false);
  node.WriteBool("UseOutline", m_UseOutline, false);
  node.WriteBool("UseStipple", m_UseStipple, false);
  node.WriteFloat("StippleSize", m_StippleSize, 2);
  node.WriteBool("IsClosed", m_IsClosed, true);
  node.WriteBool("StorePoints", m_StorePoints, false);
  // Vertices are written only when stored; generated ones are rebuilt from the box on load.
  if (!m_StorePoints) return;
  xml::TXmlNode polygon = node.AddChild("Polygon");
  // Every contour becomes a Line, empty ones included, so the contour count survives a round trip.
  for (const TFloatContour& c : m_Points) {
    xml::TXmlNode line = polygon.AddChild("Line");
    for (const TFloatPoint& p : c) {
      xml::TXmlNode point = line.AddChild("Point");
      point.WriteFloat("X", p.X, 0);
      point.WriteFloat("Y", p.Y, 0);
    }
  }
}

void TdtpPolygonShape::LoadFromXml(xml::TXmlNode node) {
  TdtpEffectShape::LoadFromXml(node);
  // Undo is off for the rest of the load, so SetOutlineWidth records nothing and only sets the
  // width and curbs; the other fields are written directly.
  TDisableUndoGuard quiet(m_Document);
  SetOutlineWidth(ReadSingle(node, "OutlineWidth", 0));
  m_FillAlpha =
      static_cast<int>(std::clamp<int64_t>(node.ReadInteger("FillAlpha", 0), INT32_MIN, INT32_MAX));
  m_FillColor = node.ReadColor("FillColor", 0);
  m_OutlineColor = node.ReadColor("OutlineColor", 0);
  m_UseFill = node.ReadBool("UseFill", false);
  m_UseOutline = node.ReadBool("UseOutline", false);
  m_UseStipple = node.ReadBool("UseStipple", false);
  m_StippleSize = ReadSingle(node, "StippleSize", 2);
  m_IsClosed = node.ReadBool("IsClosed", true);
  m_FillPolygon.Closed = m_IsClosed;
  m_StorePoints = node.ReadBool("StorePoints", false);
  if (m_StorePoints) {
    // ClearPoints leaves one contour for the first Line; each later Line opens another with
    // NewLine.
    ClearPoints();
    bool firstLine = true;
    for (const xml::TXmlNode line : node.FindChild("Polygon").Elements("Line")) {
      if (!firstLine) NewLine();
      firstLine = false;
      for (const xml::TXmlNode point : line.Elements("Point"))
        AddPointXY(ReadSingle(point, "X", 0), ReadSingle(point, "Y", 0));
    }
  } else {
    GeneratePoints();
  }
  // The raster polygons are rebuilt by the next Paint.
  m_PolygonsStale = true;
  // The margins were computed before UseOutline and the points were read.
  UpdateMargins();
}

} // namespace dtp
