#pragma once
// The gallery's pictures of the templates: the front page of each template drawn by the
// engine, kept as PNG files in the user's cache folder so the gallery shows them at once the
// next time. A kept picture belongs to one state of the template's file (its path, size and
// time of change) and one picture size; a changed template is drawn anew.

#include <QImage>
#include <QString>

namespace kartolino {

// The kept picture of `cardFile` with its longer side `side` pixels; null when none is kept
// for the file as it is now.
QImage CachedTemplateFront(const QString& cardFile, int side);
// Draws the front of `cardFile`, its longer side `side` pixels, and keeps it in the cache (a
// cache that cannot be written only costs the next drawing). Null when the card cannot be
// read or drawn.
QImage DrawTemplateFront(const QString& cardFile, int side);
// Where the picture of `cardFile` in its present state is kept; empty when the file is gone.
QString TemplateFrontCacheFile(const QString& cardFile, int side);

} // namespace kartolino
