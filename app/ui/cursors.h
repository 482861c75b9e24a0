#pragma once
// The mouse cursors by the document's numbers: Qt's own for the platform's stock cursors,
// and the project's drawn cursors for the document's own (crRotation, crSizeCopy and the
// insertion crosses crInsertLine … crInsertPicture of the shape kinds, platform/host/host.h).

#include <QCursor>

namespace kartolino {

QCursor DocumentCursor(int cursor);
// The drawn picture of one of the document's own cursors, for looking at them.
QPixmap DrawnCursorPixmap(int cursor);

} // namespace kartolino
