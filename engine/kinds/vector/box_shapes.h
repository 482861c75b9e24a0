#pragma once
// The polygon kinds whose vertices follow from the box: rectangle, rounded rectangle and
// ellipse. Their points are regenerated before every use, with as many arc points as the
// painted size in pixels calls for.

#include <string>
#include <string_view>

#include "engine/kinds/vector/polygon_shape.h"

namespace dtp {

class TdtpRectangleShape : public TdtpPolygonShape {
public:
  TdtpRectangleShape();
  static std::string StaticClassName() { return "TdtpRectangleShape"; }
  std::string ClassName() const override { return StaticClassName(); }
  // (0, 0), (0, H), (W, H), (W, 0).
  void GeneratePoints() override;
};

class TdtpEllipseShape : public TdtpPolygonShape {
public:
  TdtpEllipseShape();
  static std::string StaticClassName() { return "TdtpEllipseShape"; }
  std::string ClassName() const override { return StaticClassName(); }
  // 4 n points clockwise on screen from the right end of the horizontal axis, with
  // n = ArcSegments(max(W, H) · 2π · DeviceScale).
  void GeneratePoints() override;
};

class TdtpRoundRectShape : public TdtpPolygonShape {
public:
  TdtpRoundRectShape();
  static std::string StaticClassName() { return "TdtpRoundRectShape"; }
  std::string ClassName() const override { return StaticClassName(); }
  // Radii are capped at half the width and half the height.
  void GeneratePoints() override;
  bool SetPropertyByName(std::string_view name, std::string_view text) override;
  void LoadFromXml(xml::TXmlNode node) override;
  void SaveToXml(xml::TXmlNode node) const override;

  // Millimetres, or percent of the width and height with CornerPropertiesArePercentage.
  float CornerWidth() const { return m_CornerWidth; }
  void SetCornerWidth(float v);
  float CornerHeight() const { return m_CornerHeight; }
  void SetCornerHeight(float v);
  bool CornerPropertiesArePercentage() const { return m_CornerPropertiesArePercentage; }

protected:
  float m_CornerWidth = 0;
  float m_CornerHeight = 0;
  bool m_CornerPropertiesArePercentage = false;
};

} // namespace dtp
