/*
 * Builds the filled arrow outlines the feed pictures draw.
 */
#include "app/ui/print/feed_drawing.h"

#include <QLineF>

namespace kartolino::feed {

QPainterPath Arrow(QPointF from, QPointF to, double shaft, double head) {
  const QLineF line(from, to);
  const QLineF unit = line.unitVector();
  const QPointF d = unit.p2() - unit.p1();
  // n is d turned a quarter turn. The shaft is shaft wide up to base, which lies head short of to,
  // and there the outline widens to 0.8 times head on either side.
  const QPointF n(-d.y(), d.x());
  const QPointF base = to - d * head;
  QPainterPath path;
  path.moveTo(from + n * shaft / 2);
  path.lineTo(base + n * shaft / 2);
  path.lineTo(base + n * head * 0.8);
  path.lineTo(to);
  path.lineTo(base - n * head * 0.8);
  path.lineTo(base - n * shaft / 2);
  path.lineTo(from - n * shaft / 2);
  path.closeSubpath();
  return path;
}

} // namespace kartolino::feed
