#pragma once
// A straight bar between two end points with an arrow head at each end. The end points are
// the line's data, kept as fractions of the box so that moving and resizing the box carries
// them along; bar and heads are regenerated as one closed contour that the polygon fills.
// The box always fits the end points (a horizontal or vertical line gets a box 1 mm thick),
// and a turn is applied to the points rather than kept as an angle.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/kinds/vector/polygon_shape.h"

namespace dtp {

class TCanvas;
class TdtpLineShape;

// Head styles; the card file stores them by name (ArrowStyleName).
enum TdtpArrowStyle : uint8_t {
  asNoArrow,
  asArrow,
  asOpenArrow,
  asStealthArrow,
  asDiamond,
  asOval,
  asRectangle,
};
constexpr int kArrowStyleCount = 7;
// "NoArrow", "Arrow", …; empty for a value outside the table.
std::string_view ArrowStyleName(uint8_t style);

// One head of a line, owned by it.
class TdtpArrow {
public:
  explicit TdtpArrow(TdtpLineShape* line);
  virtual ~TdtpArrow() = default;
  TdtpArrow(const TdtpArrow&) = delete;
  TdtpArrow& operator=(const TdtpArrow&) = delete;

  // A missing value reads as 0; a style name that is none of the seven (compared with
  // case) keeps the style.
  virtual void LoadFromXml(xml::TXmlNode node);
  virtual void SaveToXml(xml::TXmlNode node) const;

  // Appends the head with its tip at `tip`, pointing away from `other`, to the owning line's
  // last sub-path (in the line's parent frame): the bar's corner on one side at the head's
  // base, the head's outline, the corner on the other side. Nothing without a line or when
  // the two points coincide.
  void BuildArrowHead(TFloatPoint tip, TFloatPoint other) const;

  uint8_t Style() const { return m_Style; }
  // Repaints and regenerates the line; not recorded for undo.
  void SetStyle(uint8_t s);
  // The full width of the head across the line, mm.
  float Width() const { return m_Width; }
  void SetWidth(float w) { m_Width = w; }
  // The head's length along the line, mm (at most 70 % of the line is used).
  float Length() const { return m_Length; }
  void SetLength(float l) { m_Length = l; }
  TdtpLineShape* LineShape() const { return m_LineShape; }

private:
  TdtpLineShape* m_LineShape;
  uint8_t m_Style = asNoArrow;
  float m_Width = 5;
  float m_Length = 7;
};

class TdtpLineShape : public TdtpPolygonShape {
public:
  TdtpLineShape();
  ~TdtpLineShape() override;

  static std::string StaticClassName() { return "TdtpLineShape"; }
  std::string ClassName() const override { return StaticClassName(); }

  // --- end points -------------------------------------------------------------------
  virtual int PointCount() const { return static_cast<int>(m_LinePoints.size()); }
  // The point in the parent's frame; (0, 0) for an index outside the list.
  TFloatPoint GetPoint(int i) const;
  // Points 0 and 1 only (other indices do nothing): stores p, refits the box, regenerates.
  void SetPoint(int i, TFloatPoint p);
  void AppendPoint(TFloatPoint p);
  // Null for an index other than 0 and 1.
  TdtpArrow* Arrow(int i) const;
  // The box around the end points (at least 1 mm each way), the points stored anew as
  // fractions of it.
  void RefitBox();
  // The stored fractions of the box.
  const std::vector<TFloatPoint>& LinePoints() const { return m_LinePoints; }

  float LineWidth() const { return m_LineWidth; }
  void SetLineWidth(float w);

  // --- shape overrides --------------------------------------------------------------
  // One point handle per end point, and the bar between them, which moves the line.
  void UpdateHandles() override;
  // A dragged point handle moves its end point only; anything else as for any shape.
  void ApplyDrag() override;
  // A rectangle dragged from right to left or from bottom to top starts the line where the
  // drag started.
  void SetBoundsFromRect(const TFloatRect& r) override;
  // Turns the end points by `a` degrees about the box's top-left corner; the shape itself
  // stays unturned.
  void SetDocAngle(float a) override;
  // The bar and both heads as one closed contour; a line whose ends coincide keeps what it
  // had.
  void GeneratePoints() override;
  bool SetPropertyByName(std::string_view name, std::string_view text) override;
  void LoadFromXml(xml::TXmlNode node) override;
  void SaveToXml(xml::TXmlNode node) const override;

  // While the line is inserted by mouse the view shows the line it would get instead of a
  // rectangle: a dotted XOR line from (r.Left, r.Top) to (r.Right, r.Bottom), no brush.
  void DrawDragRect(TCanvas& canvas, const TRect& r, TColor color) override;

protected:
  // The fractions as text ("x0;y0;x1;y1"), for undo records.
  std::string LinePointsText() const;
  void RecordLinePointsUndo();
  // False (and nothing changed) for text that is not pairs of numbers.
  bool SetLinePointsText(std::string_view text);

  std::array<std::unique_ptr<TdtpArrow>, 2> m_Arrows;
  std::vector<TFloatPoint> m_LinePoints;
  float m_LineWidth = 1;
};

} // namespace dtp
