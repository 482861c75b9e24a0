#pragma once
// The application's own pictures, drawn in code: the fold diagrams the format dialog shows
// for each card format, and the application icon. Every picture depends only on its
// arguments, so a regenerated folder is byte-identical.

#include <cstdint>
#include <vector>

#include "platform/raster/bitmap32.h"

namespace previews {

constexpr int kPreviewWidth = 240;
constexpr int kPreviewHeight = 170;
constexpr int kIconSize = 256;

// The preview pictures there are: "<n>.bmp" for each n. Several formats share one picture
// (the once-folded ones differ only in paper size).
inline constexpr int kPreviewPictures[] = {0, 1, 4, 5, 8};

// The words on the fold diagrams: the panels, the captions under the flat sheet and the
// folded card, and under the post card's two faces. The format dialog shows the German ones;
// the English help shows the English ones.
struct TPreviewWords {
  const char16_t* Front;
  const char16_t* Back;
  const char16_t* Inside;
  const char16_t* Flap;
  const char16_t* Outside;
  const char16_t* Folded;
  const char16_t* Printed;
  const char16_t* Blank;
};
inline constexpr TPreviewWords kGermanWords{u"vorne",    u"hinten",         u"innen",
                                            u"Klappe",   u"Außenseite",     u"gefaltet",
                                            u"bedruckt", u"frei, ohne Falz"};
inline constexpr TPreviewWords kEnglishWords{u"front",   u"back",   u"inside",  u"flap",
                                             u"outside", u"folded", u"printed", u"blank, no fold"};

// The fold diagram of picture `picture` (one of kPreviewPictures), opaque, on white.
dtp::TBitmap32 FormatPreview(int picture, const TPreviewWords& words = kGermanWords);
// The icon: a folded greeting card with a heart, antialiased, on a transparent background.
dtp::TBitmap32 AppIcon();

// Antialiased drawing in pixel coordinates, blended by the bitmap's CombineMode.
struct TPt {
  double x = 0, y = 0;
};
using TPath = std::vector<TPt>;
void FillPath(dtp::TBitmap32& bitmap, const TPath& path, dtp::TColor32 color);
void StrokePath(dtp::TBitmap32& bitmap, const TPath& path, double width, dtp::TColor32 color,
                bool closed);
// The quadratic Bézier curve from a over c to b, in `steps` pieces.
TPath Curve(TPt a, TPt c, TPt b, int steps = 24);

} // namespace previews
