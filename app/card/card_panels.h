#pragma once
// A card page's panels, the parts its folds divide it into, and the shapes that do not
// keep to them: a shape across a fold is folded with the card, one past the page's edge is
// cut off. The window marks such shapes and keeps a heading edited in place on its panel.

#include <optional>
#include <vector>

#include "app/card/card_formats.h"
#include "platform/core/geometry.h"

namespace dtp {
class TdtpPage;
class TdtpShape;
} // namespace dtp

namespace dtp::card {

// The panels of a page of `format` (mm from the page's top-left corner), row by row from
// the top, each row from the left; a page without folds is one panel.
std::vector<TFloatRect> PagePanels(TCardFormatId format, float pageWidth, float pageHeight);

// The panel of a page of `format` that holds `p` (page mm); none off the page.
std::optional<TFloatRect> PanelAt(TCardFormatId format, float pageWidth, float pageHeight,
                                  TFloatPoint p);

// How a shape keeps to its page's panels, judged by its box (a box that only touches a
// fold or an edge keeps to them).
struct TPanelOverrun {
  bool AcrossFold = false; // the box reaches across one of the page's folds
  bool PastEdge = false;   // the box reaches past the page's edge
  bool Any() const { return AcrossFold || PastEdge; }
};

// `shape` is one of `page`'s shapes. A hidden shape, which never prints, and the page's
// background, which is meant to cover the whole page, keep to the panels.
TPanelOverrun ShapeOverrun(TdtpShape& shape, TdtpPage& page, TCardFormatId format);

// The area a shape edited in place keeps inside (the document's OnGetEditArea): the panel
// of its page that holds the centre of its box. False for a shape that does not stand on
// a page or whose centre is off its page.
bool EditArea(TdtpShape& shape, TCardFormatId format, TFloatRect& area);

} // namespace dtp::card
