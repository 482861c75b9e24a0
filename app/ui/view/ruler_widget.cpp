/*
 * Paints a millimetre ruler whose offset, scale, units and hair line the document pushes through
 * the IRuler setters. Each setter stores its value and repaints only on a real change. paintEvent
 * then either draws the corner's unit label or hands off to PaintScale, which derives tick and
 * number spacing from the current scale. The hair line is drawn last, over the ticks.
 */
#include "app/ui/view/ruler_widget.h"

#include <QPainter>
#include <cmath>

namespace kartolino {

using namespace dtp;

RulerWidget::RulerWidget(Kind kind, QWidget* parent) : QWidget(parent), m_Kind(kind) {
  if (kind == Horizontal)
    setFixedHeight(kThickness);
  else if (kind == Vertical)
    setFixedWidth(kThickness);
  else
    setFixedSize(kThickness, kThickness);
  // paintEvent fills its whole rectangle first, so Qt need not clear the background.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void RulerWidget::SetUnits(TRulerUnits units) {
  if (units == m_Units) return;
  m_Units = units;
  update();
}

void RulerWidget::SetOffset(float mm) {
  if (mm == m_Offset) return;
  m_Offset = mm;
  update();
}

void RulerWidget::SetPixelsPerMm(float pixelsPerMm) {
  // Zero, negative and NaN scales are ignored, which keeps the divisions by m_PixelsPerMm in
  // PaintScale defined.
  if (pixelsPerMm == m_PixelsPerMm || !(pixelsPerMm > 0)) return;
  m_PixelsPerMm = pixelsPerMm;
  update();
}

void RulerWidget::SetHairLine(int pixels) {
  if (pixels == m_HairLine) return;
  const int old = m_HairLine;
  m_HairLine = pixels;
  // Only the two thin strips change.
  const auto strip = [this](int at) {
    // A 3-pixel strip centred on the line; the old value -1 (no line) gives a strip that lies
    // mostly off the widget.
    return m_Kind == Horizontal ? QRect(at - 1, 0, 3, height()) : QRect(0, at - 1, width(), 3);
  };
  update(strip(old));
  update(strip(pixels));
}

void RulerWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Button));
  p.setPen(palette().color(QPalette::Mid));
  if (m_Kind == Corner) {
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(rect(), Qt::AlignCenter, m_Units == ruMilli ? "mm" : "");
    return;
  }
  PaintScale(p);
}

void RulerWidget::PaintScale(QPainter& p) {
  const bool horizontal = m_Kind == Horizontal;
  const int length = horizontal ? width() : height();
  const int depth = kThickness;
  const auto line = [&](double at, int from, int to) {
    if (horizontal)
      p.drawLine(QPointF(at, from), QPointF(at, to));
    else
      p.drawLine(QPointF(from, at), QPointF(to, at));
  };
  p.setPen(palette().color(QPalette::Mid));
  if (horizontal)
    p.drawLine(0, depth - 1, length, depth - 1);
  else
    p.drawLine(depth - 1, 0, depth - 1, length);

  // The finest step whose ticks stay 4 pixels apart, numbers at least 40 pixels apart.
  static constexpr double kSteps[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
  // At the default 5.9 px/mm, ticks are 1 mm apart (5.9 px) and numbers 10 mm apart (59 px). At
  // 0.5 px/mm, ticks are 10 mm apart and numbers 100 mm apart. If no step qualifies, both stay at
  // 1.
  double tick = kSteps[0], label = kSteps[0];
  for (double s : kSteps)
    if (s * m_PixelsPerMm >= 4) {
      tick = s;
      break;
    }
  for (double s : kSteps)
    if (s >= 10 && s * m_PixelsPerMm >= 40) {
      label = s;
      break;
    }
  QFont f = font();
  f.setPixelSize(9);
  p.setFont(f);
  const QColor ink = palette().color(QPalette::ButtonText);
  p.setPen(ink);
  // Starts at the tick at or before the offset: offset 13.4 with tick 5 gives 10, so the first
  // tick lies at or left of the edge.
  const double first = std::floor(m_Offset / tick) * tick;
  const double last = m_Offset + length / m_PixelsPerMm;
  for (double mm = first; mm <= last; mm += tick) {
    const double at = (mm - m_Offset) * m_PixelsPerMm;
    const long n = std::lround(mm);
    // Numbered ticks fall on multiples of the label step. Other multiples of 5 get half-length
    // ticks, and the rest get quarter-length ones.
    const bool numbered = std::fmod(std::abs(static_cast<double>(n)), label) == 0;
    const bool half = !numbered && n % 5 == 0;
    const int tickLength = numbered ? depth - 2 : half ? depth / 2 : depth / 4;
    // Adding 0.5 centres the one-pixel line on a pixel, so it is drawn sharp.
    line(std::floor(at) + 0.5, depth - 1 - tickLength, depth - 1);
    if (numbered) {
      const QString text = QString::number(n);
      if (horizontal) {
        p.drawText(QPointF(std::floor(at) + 3, 10), text);
      } else {
        p.save();
        // Vertical numbers are rotated to read upward and placed just above their tick.
        p.translate(10, std::floor(at) - 3);
        p.rotate(-90);
        p.drawText(QPointF(0, 0), text);
        p.restore();
      }
    }
  }
  if (m_HairLine >= 0) {
    p.setPen(QPen(Qt::red, 1));
    line(m_HairLine + 0.5, 0, depth);
  }
}

} // namespace kartolino
