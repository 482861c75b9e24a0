#pragma once
// Pictures coming to the card from outside the insert command: a picture file dropped on the
// page or pasted from the system clipboard, and the preview the picture dialog shows.

#include <string>

#include "platform/raster/bitmap32.h"

namespace dtp {
class TdtpDocument;
class TdtpShape;
} // namespace dtp

namespace dtp::card {

// Whether the program reads `fileName` as a picture, judged by its extension: every raster
// format of the codec registry and clip-art (WMF, EMF).
bool IsPictureFile(const std::string& fileName);

// Puts the picture of `fileName` on the current page of `doc`, its top-left corner at
// (`x`, `y`) mm from the page's corner, at the size the picture comes in (one larger than the
// page fitted within the page's margins, in its proportions), and selects it:
// one undo step. Raises EDtpError for a file that is no picture (the card stays as it was).
TdtpShape* PlacePicture(TdtpDocument& doc, const std::string& fileName, float x, float y);

// Shrinks `picture` (not yet on the card) to fit within the margins of `doc`'s current page,
// in its proportions, when it comes in larger than that room; a camera's photo at its own
// size is over a metre wide. Smaller pictures keep their size.
void FitPictureToPage(const TdtpDocument& doc, TdtpShape& picture);

// Draws the picture of `fileName` as the card shows it (clip-art played through the engine),
// fitted into `width` × `height` pixels on white. Raises EDtpError for no picture.
void DrawPicturePreview(const std::string& fileName, int width, int height, TBitmap32& out);

} // namespace dtp::card
