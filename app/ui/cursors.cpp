/*
 * Maps the document's cursor numbers to Qt cursors. Stock numbers go straight to Qt's own shapes.
 * Rotation, size-copy and the five insertion cursors are painted with antialiasing into a
 * transparent 32-pixel pixmap and cached. Every drawn picture is made of paths passed through
 * Stroke, and HotSpot gives each drawn cursor the point it acts at. A new drawn cursor needs its
 * number in IsDrawnCursor, a drawing branch, and a hot spot unless it points with the cross.
 */
#include "app/ui/cursors.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "platform/host/host.h"

namespace kartolino {

namespace {

constexpr int kSize = 32;
constexpr QPoint kCrossHotSpot{8, 8};

// Black strokes with a white halo read on any page colour.
void Stroke(QPainter& p, const QPainterPath& path) {
  p.setBrush(Qt::NoBrush);
  // The wide white pen goes first so the thin black line lies on top of it; the other way round,
  // the halo would cover the line.
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
  p.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
}

QPainterPath Arrowhead(QPointF tip, QPointF from, double size) {
  // Makes an open V with its point at tip: the axis from tip toward from is cut to size and turned
  // 30 degrees either way to give the two barbs. For tip (22,12), from (12,12) and size 4, the
  // barbs end near (18.5,10) and (18.5,14).
  const QLineF axis(tip, from);
  QLineF a = axis;
  a.setLength(size);
  QLineF left = a, right = a;
  left.setAngle(a.angle() + 30);
  right.setAngle(a.angle() - 30);
  QPainterPath path;
  path.moveTo(left.p2());
  path.lineTo(tip);
  path.lineTo(right.p2());
  return path;
}

void DrawCross(QPainter& p) {
  // Each arm runs from 1 to 15 through 8 on the other axis, so the arms meet exactly at
  // kCrossHotSpot.
  QPainterPath cross;
  cross.moveTo(kCrossHotSpot.x(), 1);
  cross.lineTo(kCrossHotSpot.x(), 15);
  cross.moveTo(1, kCrossHotSpot.y());
  cross.lineTo(15, kCrossHotSpot.y());
  Stroke(p, cross);
}

// The symbol of what the cross inserts, in the lower right corner.
void DrawSymbol(QPainter& p, int cursor) {
  // The box spans 16 to 29 across and 16 to 27 down, so the symbol sits beside the cross and
  // inside the 32-pixel picture.
  const QRectF box(16, 16, 13, 11);
  QPainterPath path;
  switch (cursor) {
  case dtp::crInsertLine:
    path.moveTo(box.bottomLeft());
    path.lineTo(box.topRight());
    break;
  case dtp::crInsertRectangle:
    path.addRect(box);
    break;
  case dtp::crInsertEllipse:
    path.addEllipse(box);
    break;
  case dtp::crInsertText: {
    QFont font("DejaVu Sans");
    font.setPixelSize(14);
    font.setBold(true);
    path.addText(box.left() + 1, box.bottom() + 1, font, "A");
    break;
  }
  case dtp::crInsertPicture: // a frame with a hill and the sun
    path.addRect(box);
    path.moveTo(box.left() + 1, box.bottom() - 1);
    path.lineTo(box.left() + 5, box.top() + 5);
    path.lineTo(box.left() + 8, box.bottom() - 3);
    path.lineTo(box.left() + 10, box.top() + 7);
    path.lineTo(box.right() - 1, box.bottom() - 1);
    path.addEllipse(QPointF(box.right() - 3, box.top() + 3), 1.5, 1.5);
    break;
  default:
    return;
  }
  Stroke(p, path);
}

void DrawRotation(QPainter& p) {
  // Three quarters of a circle with an arrowhead at its end.
  const QRectF circle(6, 6, 20, 20);
  QPainterPath arc;
  // The arc starts at the circle's top (16,6) and turns 270 degrees counter-clockwise to the
  // rightmost point (26,16), where the arrowhead goes.
  arc.arcMoveTo(circle, 90);
  arc.arcTo(circle, 90, 270);
  const QPointF end = arc.currentPosition();
  arc.addPath(Arrowhead(end, end + QPointF(-6, 0), 6));
  Stroke(p, arc);
}

void DrawSizeCopy(QPainter& p) {
  const QPointF c(12, 12);
  QPainterPath arrows;
  for (const QPointF d : {QPointF(0, -10), QPointF(0, 10), QPointF(-10, 0), QPointF(10, 0)}) {
    arrows.moveTo(c);
    arrows.lineTo(c + d);
    arrows.addPath(Arrowhead(c + d, c, 4));
  }
  Stroke(p, arrows);
  // The small plus says the shapes are copied.
  QPainterPath plus;
  plus.moveTo(25, 19);
  plus.lineTo(25, 29);
  plus.moveTo(20, 24);
  plus.lineTo(30, 24);
  Stroke(p, plus);
}

// Only numbers listed here are drawn and cached; every other number falls through to Qt's shapes.
bool IsDrawnCursor(int cursor) {
  switch (cursor) {
  case dtp::crRotation:
  case dtp::crSizeCopy:
  case dtp::crInsertLine:
  case dtp::crInsertRectangle:
  case dtp::crInsertEllipse:
  case dtp::crInsertText:
  case dtp::crInsertPicture:
    return true;
  default:
    return false;
  }
}

QPoint HotSpot(int cursor) {
  switch (cursor) {
  case dtp::crRotation:
    return {16, 16};
  case dtp::crSizeCopy:
    return {12, 12};
  default:
    return kCrossHotSpot;
  }
}

} // namespace

QPixmap DrawnCursorPixmap(int cursor) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  if (cursor == dtp::crRotation) {
    DrawRotation(p);
  } else if (cursor == dtp::crSizeCopy) {
    DrawSizeCopy(p);
  } else {
    DrawCross(p);
    DrawSymbol(p, cursor);
  }
  return pixmap;
}

QCursor DocumentCursor(int cursor) {
  if (IsDrawnCursor(cursor)) {
    // Each drawn cursor is built on its first request and kept for the rest of the process, so
    // later calls only look it up.
    static QHash<int, QCursor> drawn;
    auto it = drawn.find(cursor);
    if (it == drawn.end()) {
      const QPoint hot = HotSpot(cursor);
      it = drawn.insert(cursor, QCursor(DrawnCursorPixmap(cursor), hot.x(), hot.y()));
    }
    return *it;
  }
  switch (cursor) {
  case -1:
    return Qt::BlankCursor;
  case dtp::crCross:
    return Qt::CrossCursor;
  case -4:
    return Qt::IBeamCursor;
  case dtp::crSizeNESW:
    return Qt::SizeBDiagCursor;
  case dtp::crSizeNS:
    return Qt::SizeVerCursor;
  case dtp::crSizeNWSE:
    return Qt::SizeFDiagCursor;
  case dtp::crSizeWE:
    return Qt::SizeHorCursor;
  case -10:
    return Qt::UpArrowCursor;
  case dtp::crHourGlass:
    return Qt::WaitCursor;
  case -12:
  case -16:
    return Qt::DragCopyCursor;
  case -18:
    return Qt::ForbiddenCursor;
  case dtp::crAppStart:
    return Qt::BusyCursor;
  case dtp::crHandPoint:
    return Qt::PointingHandCursor;
  case dtp::crSizeAll:
    return Qt::SizeAllCursor;
  // A number matched neither here nor by IsDrawnCursor gets the plain arrow.
  default:
    return Qt::ArrowCursor;
  }
}

} // namespace kartolino
