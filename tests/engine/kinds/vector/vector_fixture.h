#pragma once
// Helpers of the vector shape tests: a stored polygon made the way a card file makes one,
// a shape painted straight into a bitmap, a shape's XML.

#include <memory>
#include <string>

#include "engine/kinds/vector/polygon_shape.h"
#include "engine/model/render.h"
#include "platform/xml/xml.h"

namespace dtp::test {

// Loads `path` into the shape as its stored points (StorePoints only changes by loading).
inline void LoadStoredPoints(TdtpPolygonShape& shape, const TFloatPath& path, float w, float h) {
  xml::TXmlDocument x;
  xml::TXmlNode root = x.CreateRoot("shape");
  shape.SaveToXml(root);
  root.RemoveChild(root.FindChild("DocWidth"));
  root.RemoveChild(root.FindChild("DocHeight"));
  root.RemoveChild(root.FindChild("StorePoints"));
  root.WriteFloat("DocWidth", w, 0);
  root.WriteFloat("DocHeight", h, 0);
  root.WriteBool("StorePoints", true, false);
  xml::TXmlNode polygon = root.AddChild("Polygon");
  for (const TFloatContour& c : path) {
    xml::TXmlNode line = polygon.AddChild("Line");
    for (const TFloatPoint& p : c) {
      xml::TXmlNode point = line.AddChild("Point");
      point.WriteFloat("X", p.X, 0);
      point.WriteFloat("Y", p.Y, 0);
    }
  }
  shape.LoadFromXml(root);
}

inline std::string ShapeXml(const TdtpShape& shape) {
  xml::TXmlDocument x;
  shape.SaveToXml(x.CreateRoot("shape"));
  return x.WriteIndented();
}

// The shape painted straight (uncached) at d pixels per mm, `pad` mm of transparent room
// around its box.
inline TBitmap32 PaintAt(TdtpShape& shape, float d, float pad) {
  const TFloatRect area{-pad, -pad, shape.DocWidth() + pad, shape.DocHeight() + pad};
  TBitmap32 bmp(static_cast<int>((area.Right - area.Left) * d + 0.5f),
                static_cast<int>((area.Bottom - area.Top) * d + 0.5f));
  TDeviceContext c;
  c.ScreenDpm = c.RenderDpm = d;
  PaintInto(shape, bmp, area, c);
  return bmp;
}

} // namespace dtp::test
