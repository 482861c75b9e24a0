#pragma once
// Guides for placing shapes by hand: a shape dragged with the mouse snaps to the middle of
// its panel, to the panel's margins and to the edges and middles of the page's other shapes
// when it comes near them, and the view draws a thin line where it snaps (never printed).
// "Auf Seite zentrieren" puts the selection in the middle of the panel it stands on: on a
// folded card the panel is the page a person sees.

#include <vector>

#include "app/card/card_formats.h"
#include "platform/core/geometry.h"

namespace dtp {
class TdtpDocument;
class TdtpPage;
class TdtpShape;
} // namespace dtp

namespace dtp::card {

// A line a box may snap to (page mm): a vertical one at x = At, a horizontal one at y = At.
struct TGuideLine {
  bool Vertical = true;
  float At = 0;
  bool operator==(const TGuideLine&) const = default;
};

struct TGuideSnap {
  TFloatPoint Offset{0, 0};      // what to add to the box's position
  std::vector<TGuideLine> Lines; // the lines the snapped box's edges or middle lie on
};

// Snaps `box` on each axis, on its own, to the candidate nearest to one of its edges or its
// middle, when that is at most `tolerance` mm away.
TGuideSnap SnapToGuides(const TFloatRect& box, const std::vector<TGuideLine>& candidates,
                        float tolerance);

// How near (mm) a box must come to a guide to snap, for the view's pixels per mm: what is
// 1.5 mm at the view's standard scale, the same distance on the screen at any zoom.
float GuideTolerance(float screenDpm);

// The guides of `page` (a card of `format`) for a box moving to `box`: the middle lines and
// the margins of the panel that holds the box's middle, and the edges and middles of every
// visible shape of the page that is not in `moving` (the background aside).
std::vector<TGuideLine> GuideCandidates(TdtpPage& page, TCardFormatId format, const TFloatRect& box,
                                        const std::vector<const TdtpShape*>& moving);

// The box around the selected shapes (page mm); false when nothing is selected.
bool SelectionBox(TdtpDocument& doc, TFloatRect& box);

// Moves the selection, as one undo step, so that its box is in the middle of the panel of
// the current page that holds the box's middle (the nearest panel when the middle is off the
// page). Nothing moves when a selected shape may not move. False when nothing moved.
bool CentreSelectionOnPanel(TdtpDocument& doc, TCardFormatId format);

// Moves `shape` sideways so that its box is in the middle of the panel that holds its
// box's middle (a verse chosen from the book lands in the middle of its panel).
void CentreAcrossPanel(TdtpShape& shape, TdtpPage& page, TCardFormatId format);

} // namespace dtp::card
