#pragma once
// Warnings the view shows over the page and a printed card never does: every shape of the
// current page that reaches across a fold or past the card's edge gets a dashed outline
// around its box and a warning sign in its corner.

#include <QColor>

#include "app/card/card_formats.h"

class QPainter;

namespace dtp {
class TdtpDocument;
}

namespace kartolino {

// The colour of the outline and the sign.
QColor OverrunMarkColor();

// Paints the marks of `doc`'s current page, a card of `format`, in the view's pixels.
void PaintOverrunMarks(QPainter& painter, dtp::TdtpDocument& doc, dtp::card::TCardFormatId format);

} // namespace kartolino
