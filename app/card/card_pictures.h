#pragma once
// Pictures coming to the card from outside the insert command: a picture file dropped on the
// page or pasted from the system clipboard, and the preview the picture dialog shows.

#include <string>

#include "platform/core/geometry.h"
#include "platform/raster/bitmap32.h"

namespace dtp {
class TdtpDocument;
class TdtpShape;
class TdtpSnapBitmap;
} // namespace dtp

namespace dtp::card {

// Whether the program reads `fileName` as a picture, judged by its extension: every raster
// format of the codec registry and clip-art (WMF, EMF).
bool IsPictureFile(const std::string& fileName);

// The room of a panel of `doc`'s current page: the panel (between the folds of the card's
// format, as its layout tag names it; a card without a format is one panel a page) holding
// `at` (mm from the page's corner; the nearest panel for a point outside the page), less the
// page's margins on every side, so nothing put there crosses a fold. Empty without a page.
TFloatRect PanelRoom(const TdtpDocument& doc, TFloatPoint at);

// Puts the picture of `fileName` on the current page of `doc`, its top-left corner at
// (`x`, `y`) mm from the page's corner, at the size the picture comes in (one larger than the
// room of the panel there fitted within it, in its proportions), and selects it:
// one undo step. Raises EDtpError for a file that is no picture (the card stays as it was).
TdtpShape* PlacePicture(TdtpDocument& doc, const std::string& fileName, float x, float y);
// The same with the picture's middle at (`x`, `y`), moved as little as needed to lie
// within the room of the panel there.
TdtpShape* PlacePictureCentred(TdtpDocument& doc, const std::string& fileName, float x, float y);

// The empty photo placeholder (a picture frame still without its picture) lying at `at` (mm
// from the current page's corner) directly on the page, the topmost; null when none.
TdtpSnapBitmap* PlaceholderAt(TdtpDocument& doc, TFloatPoint at);
// Puts the picture of `fileName` into `placeholder`, a shape of the current page: the
// placeholder keeps its box, which the picture covers, centred; it is selected; one undo
// step. Raises EDtpError for a file that is no raster picture (the card stays as it was).
TdtpShape* FillPlaceholder(TdtpDocument& doc, TdtpSnapBitmap& placeholder,
                           const std::string& fileName);

// Where a picture pasted without a pointer goes (mm from the current page's corner): the
// middle of what `visible` (the part of the page the view shows) shows of the panel it
// shows most of, the first of equals; the first panel's middle when it shows none.
TFloatPoint PastePoint(const TdtpDocument& doc, const TFloatRect& visible);

// Shrinks `picture` (not yet on the card) to fit within PanelRoom(doc, at), in its
// proportions, when it comes in larger than that room; a camera's photo at its own size is
// over a metre wide. Smaller pictures keep their size.
void FitPictureToPanel(const TdtpDocument& doc, TdtpShape& picture, TFloatPoint at = {});

// Draws the picture of `fileName` as the card shows it (clip-art played through the engine),
// fitted into `width` × `height` pixels on white. Raises EDtpError for no picture.
void DrawPicturePreview(const std::string& fileName, int width, int height, TBitmap32& out);

} // namespace dtp::card
