#pragma once
// A ruler beside the document view, in millimetres of the page: ticks, numbers every few
// centimetres and a hair line where the pointer is. The document pushes the scale and
// the offset; the corner piece only shows the unit.

#include <QWidget>

#include "platform/host/ruler.h"

namespace kartolino {

class RulerWidget : public QWidget, public dtp::IRuler {
  Q_OBJECT
public:
  enum Kind { Horizontal, Vertical, Corner };
  explicit RulerWidget(Kind kind, QWidget* parent = nullptr);

  void SetUnits(dtp::TRulerUnits units) override;
  void SetOffset(float mm) override;
  void SetPixelsPerMm(float pixelsPerMm) override;
  void SetHairLine(int pixels) override;

  float Offset() const { return m_Offset; }
  float PixelsPerMm() const { return m_PixelsPerMm; }
  int HairLine() const { return m_HairLine; }

  static constexpr int kThickness = 22;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void PaintScale(class QPainter& p);

  Kind m_Kind;
  dtp::TRulerUnits m_Units = dtp::ruMilli;
  float m_Offset = 0;
  float m_PixelsPerMm = 5.9f;
  int m_HairLine = -1;
};

} // namespace kartolino
