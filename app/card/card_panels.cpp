/*
 * Splits a card page into panels at the folds its format gives, and judges shapes against those
 * panels. Stretches cuts each side of the page at its folds. PagePanels crosses the row stretches
 * with the column stretches to make rectangles, and PanelAt searches them for a point. EditArea
 * uses PanelAt with the centre of a shape's box. ShapeOverrun checks a box against the page's
 * edges and each fold, letting up to kTolerance mm of overreach pass.
 */
#include "app/card/card_panels.h"

#include "app/card/card_objects.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"

namespace dtp::card {

namespace {

// How far (mm) a box may reach over a fold or an edge before it counts: what placing by
// hand and rounding leave of a box meant to end there.
constexpr float kTolerance = 0.1f;

// The stretches a side of `length` mm is cut into at `folds`.
std::vector<std::pair<float, float>> Stretches(const std::vector<float>& folds, float length) {
  std::vector<std::pair<float, float>> out;
  float from = 0;
  for (float fold : folds) {
    out.emplace_back(from, fold);
    from = fold;
  }
  // The last stretch runs from the last fold (or from 0 with no folds) to the side's end, so n
  // folds give n+1 stretches: folds {50, 100} on a side of 150 give (0,50), (50,100), (100,150).
  out.emplace_back(from, length);
  return out;
}

} // namespace

std::vector<TFloatRect> PagePanels(TCardFormatId format, float pageWidth, float pageHeight) {
  const TCardFolds folds = PageFolds(format, pageWidth, pageHeight);
  std::vector<TFloatRect> panels;
  // Rows form the outer loop, which gives the row-by-row order. A 148×105 page with one vertical
  // fold at 74 and no horizontal fold gives {0,0,74,105} and then {74,0,148,105}.
  for (const auto& [top, bottom] : Stretches(folds.Horizontal, pageHeight))
    for (const auto& [left, right] : Stretches(folds.Vertical, pageWidth))
      panels.push_back({left, top, right, bottom});
  return panels;
}

std::optional<TFloatRect> PanelAt(TCardFormatId format, float pageWidth, float pageHeight,
                                  TFloatPoint p) {
  for (const TFloatRect& panel : PagePanels(format, pageWidth, pageHeight))
    if (p.X >= panel.Left && p.X <= panel.Right && p.Y >= panel.Top && p.Y <= panel.Bottom)
      return panel;
  return std::nullopt;
}

TPanelOverrun ShapeOverrun(TdtpShape& shape, TdtpPage& page, TCardFormatId format) {
  TPanelOverrun overrun;
  // The early return leaves both flags false.
  if (!shape.Visible() || &shape == PageBackground(page)) return overrun;
  const TFloatRect box = shape.GetBoundingBox(false);
  const float w = page.DocWidth(), h = page.DocHeight();
  overrun.PastEdge = box.Left < -kTolerance || box.Top < -kTolerance ||
                     box.Right > w + kTolerance || box.Bottom > h + kTolerance;
  const TCardFolds folds = PageFolds(format, w, h);
  const auto across = [](const std::vector<float>& at, float from, float to) {
    for (float fold : at)
      if (from < fold - kTolerance && to > fold + kTolerance) return true;
    return false;
  };
  overrun.AcrossFold =
      across(folds.Vertical, box.Left, box.Right) || across(folds.Horizontal, box.Top, box.Bottom);
  return overrun;
}

bool EditArea(TdtpShape& shape, TCardFormatId format, TFloatRect& area) {
  const auto* page = dynamic_cast<const TdtpPage*>(shape.Parent());
  if (!page) return false;
  const TFloatRect box = shape.GetBoundingBox(false);
  const std::optional<TFloatRect> panel =
      PanelAt(format, page->DocWidth(), page->DocHeight(),
              {(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2});
  if (!panel) return false;
  area = *panel;
  return true;
}

} // namespace dtp::card
