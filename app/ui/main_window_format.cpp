// The card's format after it was made: "Kartenformat ändern …" gives the card the pages of
// another format, its design carried along, as one undo step, and the view shows where the
// pages are folded.
#include <QPainter>
#include <QStatusBar>

#include "app/card/card_formats.h"
#include "app/card/card_reformat.h"
#include "app/ui/dialogs/new_card_dialog.h"
#include "app/ui/main_window.h"
#include "app/ui/view/document_view.h"
#include "app/ui/view/page_list.h"
#include "engine/model/document.h"
#include "engine/model/page.h"

namespace kartolino {

using namespace dtp;

bool MainWindow::ChangeCardFormat() {
  if (m_Card->DragState() == dsEditing) m_Card->EndEdit(true);
  const QString title = m_NewCardDialog->windowTitle();
  m_NewCardDialog->setWindowTitle(tr("Kartenformat ändern"));
  m_NewCardDialog->SetTemplatesShown(false);
  m_NewCardDialog->SetFormat(m_CardFormat);
  const bool accepted = m_NewCardDialog->exec() == QDialog::Accepted;
  m_NewCardDialog->setWindowTitle(title);
  m_NewCardDialog->SetTemplatesShown(true);
  const std::optional<card::TCardFormatId> format = m_NewCardDialog->Format();
  return accepted && format && SetCardFormat(*format);
}

bool MainWindow::SetCardFormat(card::TCardFormatId format) {
  if (format == m_CardFormat) return false;
  card::ChangeCardFormat(*m_Card, format, m_FormatMemory);
  FollowCardFormat();
  m_Card->ZoomToPage();
  statusBar()->showMessage(
      tr("Kartenformat geändert: %1").arg(QString::fromUtf8(card::CardFormat(format).Text)), 5000);
  return true;
}

void MainWindow::FollowCardFormat() {
  const std::optional<card::TCardFormatId> tagged = card::CardFormatOfTag(*m_Card);
  if (!tagged || *tagged == m_CardFormat) return;
  m_CardFormat = *tagged;
  UpdateControls();
  m_View->viewport()->update();
}

void MainWindow::PaintFolds(QPainter& painter) const {
  const TdtpPage* page = m_Card->CurrentPage();
  if (!page) return;
  const card::TCardFolds folds = card::PageFolds(m_CardFormat, page->DocWidth(), page->DocHeight());
  if (folds.Vertical.empty() && folds.Horizontal.empty()) return;
  const auto screen = [this, page](float x, float y) {
    const TFloatPoint p = m_Card->DocToScreen({page->DocLeft() + x, page->DocTop() + y});
    return QPointF(p.X, p.Y);
  };
  // A dashed line a printed card never shows, seen on any paper: half see-through dark
  // dashes over a half see-through light line, so it is dark on light pages, light on dark
  // ones.
  QPen under(QColor(255, 255, 255, 140), 1);
  QPen dashes(QColor(30, 30, 50, 200), 1, Qt::DashLine);
  dashes.setDashPattern({6, 4});
  for (const QPen& pen : {under, dashes}) {
    painter.setPen(pen);
    for (float x : folds.Vertical) painter.drawLine(screen(x, 0), screen(x, page->DocHeight()));
    for (float y : folds.Horizontal) painter.drawLine(screen(0, y), screen(page->DocWidth(), y));
  }
}

} // namespace kartolino
