// Placing by hand: the guides a shape moved with the mouse snaps to, drawn thinly over the
// view while it moves (never printed), and the look and occasion the text dialogs start
// with, taken from the card.
#include <QPainter>

#include "app/card/card_guides.h"
#include "app/card/card_text_look.h"
#include "app/ui/dialogs/text_block_dialog.h"
#include "app/ui/dialogs/text_dialog.h"
#include "app/ui/main_window.h"
#include "app/ui/view/document_view.h"
#include "engine/model/document.h"
#include "engine/model/page.h"

namespace kartolino {

using namespace dtp;

// With Alt held, no current page or no selection box, nothing snaps: delta comes back as given and
// the guides are cleared. Otherwise the selection box is moved by delta to where the drag would
// put it. It is then snapped against candidates from the page, the card format and the selected
// shapes, and the snap offset is added to delta.
TFloatPoint MainWindow::GuideMove(TFloatPoint delta, bool alt) {
  std::vector<card::TGuideLine> lines;
  TdtpPage* page = m_Card->CurrentPage();
  TFloatRect box;
  if (!alt && page && card::SelectionBox(*m_Card, box)) {
    box = {box.Left + delta.X, box.Top + delta.Y, box.Right + delta.X, box.Bottom + delta.Y};
    std::vector<const TdtpShape*> moving;
    for (int i = 0; i < m_Card->SelectedCount(); ++i) moving.push_back(m_Card->SelectedShapes(i));
    const card::TGuideSnap snap =
        card::SnapToGuides(box, card::GuideCandidates(*page, m_CardFormat, box, moving),
                           card::GuideTolerance(m_Card->ScreenDpm()));
    delta = {delta.X + snap.Offset.X, delta.Y + snap.Offset.Y};
    lines = snap.Lines;
  }
  // Repaints only when the set of guides changes, so a move that keeps the same guides draws
  // nothing extra.
  if (lines != m_Guides) {
    m_Guides = std::move(lines);
    m_View->viewport()->update();
  }
  return delta;
}

void MainWindow::PaintGuides(QPainter& painter) const {
  const TdtpPage* page = m_Card->CurrentPage();
  // Guides show only while a move is under way; lines still held in m_Guides after it ends are not
  // drawn.
  if (!page || m_Guides.empty() || m_Card->DragState() != dsMoving) return;
  const auto screen = [this, page](float x, float y) {
    const TFloatPoint p = m_Card->DocToScreen({page->DocLeft() + x, page->DocTop() + y});
    return QPointF(p.X, p.Y);
  };
  painter.save();
  // Turned off so the one-pixel lines stay sharp; the save and restore around it keep this and the
  // pen from reaching later painting.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(GuideColor(), 1));
  for (const card::TGuideLine& line : m_Guides) {
    if (line.Vertical)
      painter.drawLine(screen(line.At, 0), screen(line.At, page->DocHeight()));
    else
      painter.drawLine(screen(0, line.At), screen(page->DocWidth(), line.At));
  }
  painter.restore();
}

QColor MainWindow::GuideColor() {
  return QColor(236, 0, 140);
}

// Preset runs first so that a look taken from the card, when there is one, overrides it in both
// dialogs; the occasion is set either way.
void MainWindow::PresetTextLook() {
  m_TextDialog->Preset();
  m_TextBlockDialog->Preset();
  if (const std::optional<card::TTextLook> look = m_TextLooks.ForNewText(*m_Card)) {
    m_TextDialog->PresetLook(*look);
    m_TextBlockDialog->PresetLook(*look);
  }
  m_TextDialog->SetOccasion(m_CardOccasion);
  m_TextBlockDialog->SetOccasion(m_CardOccasion);
}

} // namespace kartolino
