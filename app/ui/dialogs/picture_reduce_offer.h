#pragma once
// The offer made when a photo comes onto the card with far more pixels than the highest
// print quality needs at the size it was placed at: "Bild verkleinern (empfohlen)" stores
// a picture with just enough pixels for that size, "Original behalten" the photo as it is.

#include <QString>

#include "app/card/picture_reduce.h"

class QWidget;

namespace dtp {
class TdtpShape;
} // namespace dtp

namespace kartolino {

// Asks over `parent` when `shape` is a raster picture larger than needed at its size on
// the page; on "verkleinern" the shape keeps its place and size and stores the reduced
// picture instead (part of the insertion: no undo step of its own). True when it was
// reduced. A clip-art, a picture that is not larger than needed or one that does not
// decode asks nothing.
bool OfferPictureReduce(QWidget* parent, dtp::TdtpShape* shape);

// The question: the picture's own pixels (`original`, as in its file), its size on the card
// and the pixels the reduced picture keeps.
QString PictureReduceQuestion(dtp::card::TPixelSize original, dtp::card::TPixelSize reduced,
                              double widthMm, double heightMm);

} // namespace kartolino
