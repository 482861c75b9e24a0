#pragma once
// Marks a text of a Qt-free table for translation: the text itself here, found by lupdate
// under `context` and translated by the window where it is shown. The definition is the one
// Qt's own header gives, so both may be included in either order.

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif
