#pragma once
// The mouse cursors by the document's numbers: Qt's own for the platform's stock cursors,
// and the project's drawn cursors for the document's own (turning, moving a copy, and the
// insertion crosses of the shape kinds).

#include <QCursor>
#include <array>

#include "platform/host/host.h"

namespace kartolino {

// The document's cursors the application draws.
inline constexpr std::array kDrawnCursors = {
    dtp::crRotation,      dtp::crSizeCopy,   dtp::crInsertLine,   dtp::crInsertRectangle,
    dtp::crInsertEllipse, dtp::crInsertText, dtp::crInsertPicture};

QCursor DocumentCursor(int cursor);
// The drawn picture of one of kDrawnCursors, for looking at them.
QPixmap DrawnCursorPixmap(int cursor);

} // namespace kartolino
