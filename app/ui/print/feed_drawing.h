#pragma once
// What the two feed pictures draw alike: the paper, the edge that goes in first, and arrows.

#include <QColor>
#include <QPainterPath>
#include <QPointF>

namespace kartolino::feed {

inline const QColor kPaperColor(Qt::white);
inline const QColor kEdgeColor(0xd0, 0x20, 0x20);

// An arrow from `from` to `to` with a head `head` long, as a filled outline.
QPainterPath Arrow(QPointF from, QPointF to, double shaft, double head);

} // namespace kartolino::feed
