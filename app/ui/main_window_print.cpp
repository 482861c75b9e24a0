// The print command: the print preview with the card's two sheets; the help window.
#include "app/ui/help_window.h"
#include "app/ui/main_window.h"
#include "app/ui/print/print_preview_dialog.h"
#include "app/ui/widgets/dialog_helpers.h"
#include "engine/model/document.h"

namespace kartolino {

PrintPreviewDialog& MainWindow::PrintPreview() {
  // Made once and kept, so the printer set up in it stays for the next print.
  if (!m_PrintDialog) {
    m_PrintDialog = new PrintPreviewDialog(this);
    KeepPlace(*m_PrintDialog);
  }
  return *m_PrintDialog;
}

void MainWindow::PrintCard() {
  if (m_Card->DragState() == dtp::dsEditing) m_Card->EndEdit(true);
  PrintPreview().Prepare(*m_Card, m_CardFormat, m_Settings, m_FileName);
  PrintPreview().exec();
}

void MainWindow::ShowHelp() {
  if (!m_Help) {
    m_Help = new HelpWindow(this);
    KeepPlace(*m_Help);
  }
  m_Help->ShowHelp();
}

} // namespace kartolino
