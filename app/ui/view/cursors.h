#pragma once
// The mouse cursors by the document's numbers: Qt's own for the platform's stock cursors,
// and the project's drawn cursors for the document's (-30 rotation, -31 size-and-copy,
// -32 … -38 the insertion crosses of the shape kinds).

#include <QCursor>

namespace kartolino {

QCursor DocumentCursor(int cursor);
// The drawn picture of one of the document's own cursors (-30 … -38), for looking at them.
QPixmap DrawnCursorPixmap(int cursor);

} // namespace kartolino
