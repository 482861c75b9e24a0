#include "app/ui/view/overrun_marks.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>

#include "app/card/card_panels.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"

namespace kartolino {

using namespace dtp;

namespace {

constexpr int kSign = 16; // the warning sign's side, pixels

// A triangle with an exclamation mark, its top-left corner at `at`.
void PaintSign(QPainter& painter, QPointF at) {
  QPainterPath triangle;
  triangle.moveTo(at + QPointF(kSign / 2.0, 0));
  triangle.lineTo(at + QPointF(kSign, kSign));
  triangle.lineTo(at + QPointF(0, kSign));
  triangle.closeSubpath();
  painter.fillPath(triangle, OverrunMarkColor());
  painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::FlatCap));
  const double x = at.x() + kSign / 2.0;
  painter.drawLine(QPointF(x, at.y() + 5), QPointF(x, at.y() + kSign - 6));
  painter.drawPoint(QPointF(x, at.y() + kSign - 3));
}

} // namespace

QColor OverrunMarkColor() {
  return QColor(230, 70, 0);
}

void PaintOverrunMarks(QPainter& painter, TdtpDocument& doc, card::TCardFormatId format) {
  TdtpPage* page = doc.CurrentPage();
  if (!page) return;
  painter.save();
  for (int i = 0; i < page->ShapeCount(); ++i) {
    TdtpShape& shape = *page->Shapes(i);
    if (!card::ShapeOverrun(shape, *page, format).Any()) continue;
    // Everything inside the shape's own box, which the view repaints whenever the shape
    // changes, so no mark is left behind when it moves back onto its panel.
    const float in = std::min(
        {1.5f / std::max(doc.ScreenDpm(), 1e-3f), shape.DocWidth() / 2, shape.DocHeight() / 2});
    const float l = in, t = in, r = shape.DocWidth() - in, b = shape.DocHeight() - in;
    QPolygonF box;
    for (const TFloatPoint p : {TFloatPoint{l, t}, {r, t}, {r, b}, {l, b}}) {
      const TFloatPoint s = shape.LocalToScreen(p);
      box << QPointF(s.X, s.Y);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen outline(OverrunMarkColor(), 2, Qt::DashLine);
    outline.setDashPattern({4, 3});
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(box);
    // The sign in the top right corner of what the view shows of the box.
    const QRectF bounds = box.boundingRect().intersected(
        QRectF(0, 0, painter.device()->width(), painter.device()->height()));
    if (bounds.width() < kSign + 6 || bounds.height() < kSign + 6) continue;
    painter.setRenderHint(QPainter::Antialiasing, true);
    PaintSign(painter, QPointF(bounds.right() - kSign - 3, bounds.top() + 3));
  }
  painter.restore();
}

} // namespace kartolino
