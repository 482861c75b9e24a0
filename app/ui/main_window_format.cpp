// The card's format after it was made: "Kartenformat ändern …" gives the card the pages of
// another format as one undo step, and the view shows where the pages are folded.
#include <QPainter>
#include <QStatusBar>

#include "app/card/card_formats.h"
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
  const QString title = m_FormatDialog->windowTitle();
  m_FormatDialog->setWindowTitle(tr("Kartenformat ändern"));
  m_FormatDialog->SetTemplatesShown(false);
  m_FormatDialog->SetFormat(m_CardFormatIndex);
  const bool accepted = m_FormatDialog->exec() == QDialog::Accepted;
  m_FormatDialog->setWindowTitle(title);
  m_FormatDialog->SetTemplatesShown(true);
  return accepted && SetCardFormat(m_FormatDialog->Format());
}

bool MainWindow::SetCardFormat(int index) {
  if (!card::IsCardFormat(index) || index == m_CardFormatIndex) return false;
  card::ChangeCardFormat(*m_Card, index);
  FollowCardFormat();
  m_Card->ZoomToPage();
  statusBar()->showMessage(
      tr("Kartenformat geändert: %1").arg(QString::fromUtf8(card::CardFormat(index).Text)), 5000);
  return true;
}

void MainWindow::FollowCardFormat() {
  const int tagged = card::CardFormatOfTag(*m_Card);
  if (tagged < 0 || tagged == m_CardFormatIndex) return;
  m_CardFormatIndex = tagged;
  UpdateControls();
  m_View->viewport()->update();
}

void MainWindow::PaintFolds(QPainter& painter) const {
  const TdtpPage* page = m_Card->CurrentPage();
  if (!page || !card::IsCardFormat(m_CardFormatIndex)) return;
  const card::TCardFolds folds =
      card::PageFolds(m_CardFormatIndex, page->DocWidth(), page->DocHeight());
  if (folds.Vertical.empty() && folds.Horizontal.empty()) return;
  const auto screen = [this, page](float x, float y) {
    const TFloatPoint p = m_Card->DocToScreen({page->DocLeft() + x, page->DocTop() + y});
    return QPointF(p.X, p.Y);
  };
  // A dashed line a printed card never shows: dark on light pages, light on dark ones.
  QPen pen(QColor(90, 90, 110), 1, Qt::DashLine);
  pen.setDashPattern({6, 4});
  painter.setPen(pen);
  for (float x : folds.Vertical) painter.drawLine(screen(x, 0), screen(x, page->DocHeight()));
  for (float y : folds.Horizontal) painter.drawLine(screen(0, y), screen(page->DocWidth(), y));
}

} // namespace kartolino
