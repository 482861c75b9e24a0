/*
 * Computes snapping guides for a box dragged on a card page, and centres selections on the card's
 * panels. GuideCandidates collects vertical and horizontal lines from two sources: the centre
 * lines and margin lines of the panel under the box's middle, and the left, middle and right and
 * the top, middle and bottom of the other visible shapes. SnapToGuides then picks, on each axis on
 * its own, the candidate nearest to any of the box's three positions within the tolerance from
 * GuideTolerance. It returns the offset together with the lines the moved box lands on.
 * CentreSelectionOnPanel and CentreAcrossPanel use PanelNear to find the panel that holds, or lies
 * nearest to, the box's middle, then shift shapes so the two middles meet.
 */
#include "app/card/card_guides.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/card/card_objects.h"
#include "app/card/card_panels.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"

namespace dtp::card {

namespace {

// What counts as lying on a guide once snapped: rounding, not a visible gap.
constexpr float kOnLine = 0.01f;
// The snap distance at the view's standard scale (150 dpi).
constexpr float kToleranceMm = 1.5f;

TFloatPoint Middle(const TFloatRect& r) {
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// The panel of the page that holds `p`, or the nearest one when `p` is off the page.
std::optional<TFloatRect> PanelNear(TCardFormatId format, TdtpPage& page, TFloatPoint p) {
  // Uses the squared distance from the point to each rectangle, which is zero inside it. For a
  // panel with Left 0 and Right 100, p.X = 110 gives dx = max(-110, 0, 10) = 10. Because the
  // comparison is strict, the earlier panel wins a tie. An empty panel list gives no result.
  const std::vector<TFloatRect> panels = PagePanels(format, page.DocWidth(), page.DocHeight());
  std::optional<TFloatRect> best;
  float bestDistance = 0;
  for (const TFloatRect& panel : panels) {
    const float dx = std::max({panel.Left - p.X, 0.0f, p.X - panel.Right});
    const float dy = std::max({panel.Top - p.Y, 0.0f, p.Y - panel.Bottom});
    const float distance = dx * dx + dy * dy;
    if (!best || distance < bestDistance) {
      best = panel;
      bestDistance = distance;
    }
  }
  return best;
}

// The nearest candidate to one of `edges` on one axis, as the distance to go.
std::optional<float> Nearest(const std::vector<TGuideLine>& candidates, bool vertical,
                             const float (&edges)[3], float tolerance) {
  std::optional<float> best;
  for (const TGuideLine& line : candidates) {
    if (line.Vertical != vertical) continue;
    for (float edge : edges) {
      // `go` is signed, so adding it to the edge puts the edge on the line. With the line at 50
      // and tolerance 1.5, an edge at 48 gives 2 and is rejected, while an edge at 49 gives 1 and
      // is kept. On a tie the first line found stays.
      const float go = line.At - edge;
      if (std::fabs(go) <= tolerance && (!best || std::fabs(go) < std::fabs(*best))) best = go;
    }
  }
  return best;
}

} // namespace

TGuideSnap SnapToGuides(const TFloatRect& box, const std::vector<TGuideLine>& candidates,
                        float tolerance) {
  TGuideSnap snap;
  const TFloatPoint mid = Middle(box);
  const float xs[3] = {box.Left, mid.X, box.Right};
  const float ys[3] = {box.Top, mid.Y, box.Bottom};
  const std::optional<float> gx = Nearest(candidates, true, xs, tolerance);
  const std::optional<float> gy = Nearest(candidates, false, ys, tolerance);
  snap.Offset = {gx.value_or(0.0f), gy.value_or(0.0f)};
  // An axis that did not snap shows no line, even where an edge happens to lie on one.
  for (const TGuideLine& line : candidates) {
    // A line counts only if its own axis snapped.
    if (!(line.Vertical ? gx : gy)) continue;
    const float(&edges)[3] = line.Vertical ? xs : ys;
    const float shift = line.Vertical ? snap.Offset.X : snap.Offset.Y;
    bool on = false;
    // Every line the shifted box touches is reported, not just the one chosen. For example, after
    // snapping the left edge, the right edge may also fall on another shape's edge.
    for (float edge : edges) on = on || std::fabs(edge + shift - line.At) <= kOnLine;
    // The candidates repeat whenever two shapes share an edge, so each line is reported once.
    if (on && std::find(snap.Lines.begin(), snap.Lines.end(), line) == snap.Lines.end())
      snap.Lines.push_back(line);
  }
  return snap;
}

float GuideTolerance(float screenDpm) {
  // When screenDpm equals kDpm150 the result is 1.5 mm, and at twice those pixels per mm it is
  // 0.75 mm. The max keeps a zero or negative scale from dividing by zero.
  return kToleranceMm * kDpm150 / std::max(screenDpm, 1e-3f);
}

std::vector<TGuideLine> GuideCandidates(TdtpPage& page, TCardFormatId format, const TFloatRect& box,
                                        const std::vector<const TdtpShape*>& moving) {
  std::vector<TGuideLine> lines;
  const TFloatPoint mid = Middle(box);
  // With no panel under the middle, only the other shapes' lines are offered. The margins are
  // measured inward from the panel's edges.
  if (const std::optional<TFloatRect> panel =
          PanelAt(format, page.DocWidth(), page.DocHeight(), mid)) {
    const TFloatPoint centre = Middle(*panel);
    lines.push_back({true, centre.X});
    lines.push_back({false, centre.Y});
    lines.push_back({true, panel->Left + page.MarginLeft()});
    lines.push_back({true, panel->Right - page.MarginRight()});
    lines.push_back({false, panel->Top + page.MarginTop()});
    lines.push_back({false, panel->Bottom - page.MarginBottom()});
  }
  TdtpShape* background = PageBackground(page);
  for (int i = 0; i < page.ShapeCount(); ++i) {
    const TdtpShape* s = page.Shapes(i);
    // Skipping the shapes being moved stops the box from snapping to its own former position. The
    // match is by pointer.
    if (s == background || !s->Visible() ||
        std::find(moving.begin(), moving.end(), s) != moving.end())
      continue;
    const TFloatRect r = s->GetBoundingBox(false);
    const TFloatPoint m = Middle(r);
    for (float x : {r.Left, m.X, r.Right}) lines.push_back({true, x});
    for (float y : {r.Top, m.Y, r.Bottom}) lines.push_back({false, y});
  }
  return lines;
}

bool SelectionBox(TdtpDocument& doc, TFloatRect& box) {
  if (doc.SelectedCount() == 0) return false;
  for (int i = 0; i < doc.SelectedCount(); ++i) {
    const TFloatRect r = doc.SelectedShapes(i)->GetBoundingBox(false);
    // The first box starts the union. With nothing selected, `box` is left unchanged and false is
    // returned.
    if (i == 0) {
      box = r;
      continue;
    }
    box = {std::min(box.Left, r.Left), std::min(box.Top, r.Top), std::max(box.Right, r.Right),
           std::max(box.Bottom, r.Bottom)};
  }
  return true;
}

bool CentreSelectionOnPanel(TdtpDocument& doc, TCardFormatId format) {
  TdtpPage* page = doc.CurrentPage();
  TFloatRect box;
  if (!page || !SelectionBox(doc, box)) return false;
  // Every shape is checked before any moves, so the selection never moves in part.
  for (int i = 0; i < doc.SelectedCount(); ++i)
    if (!doc.SelectedShapes(i)->AllowMove()) return false;
  const std::optional<TFloatRect> panel = PanelNear(format, *page, Middle(box));
  if (!panel) return false;
  const TFloatPoint from = Middle(box), to = Middle(*panel);
  const float dx = to.X - from.X, dy = to.Y - from.Y;
  // An exact match means the selection is already centred, and false reports that nothing moved.
  if (dx == 0 && dy == 0) return false;
  // Each shape moves by the same dx and dy, and ForEachSelected makes this one undo step.
  ForEachSelected(doc, [&](TdtpShape* s) { s->SetPosition(s->DocLeft() + dx, s->DocTop() + dy); });
  return true;
}

void CentreAcrossPanel(TdtpShape& shape, TdtpPage& page, TCardFormatId format) {
  const TFloatRect box = shape.GetBoundingBox(false);
  const std::optional<TFloatRect> panel = PanelNear(format, page, Middle(box));
  if (!panel) return;
  // Only X changes; the shape keeps its vertical place.
  shape.SetPosition(shape.DocLeft() + Middle(*panel).X - Middle(box).X, shape.DocTop());
}

} // namespace dtp::card
