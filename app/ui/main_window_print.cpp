// The print command: the print preview with the card's two sheets.
#include "app/ui/main_window.h"
#include "app/ui/print_preview_dialog.h"
#include "engine/model/document.h"

namespace kartolino {

PrintPreviewDialog& MainWindow::PrintPreview() {
  // Made once and kept, so the printer set up in it stays for the next print.
  if (!m_PrintDialog) {
    m_PrintDialog = new PrintPreviewDialog(this);
  }
  return *m_PrintDialog;
}

void MainWindow::PrintCard() {
  if (m_Card->DragState() == dtp::dsEditing) m_Card->EndEdit(true);
  PrintPreview().Prepare(*m_Card, m_CardFormatIndex, m_Settings, m_FileName);
  PrintPreview().exec();
}

} // namespace kartolino
