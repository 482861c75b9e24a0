// The print dialog's two-sided printing: both sheets in one go, the printer's feed and
// offset learned by "Drucker einrichten …" and the offset shown under the sheets.

#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

#include "app/card/printer_setup.h"
#include "app/ui/print/feed_assistant.h"
#include "app/ui/print/print_preview_dialog.h"
#include "app/ui/print/printer_setup_dialog.h"
#include "app/ui/print/two_sided_printing.h"
#include "engine/model/document.h"
#include "engine/model/page.h"

namespace kartolino {

using dtp::card::ssInside;
using dtp::card::ssOutside;

bool PrintPreviewDialog::PrintBothSides() {
  if (m_Printing || !BuildSheet(ssOutside) || !BuildSheet(ssInside)) return false;
  const bool file = m_Printer.outputFormat() == QPrinter::PdfFormat;
  if (file) m_Printer.setOutputFileName(BothSidesFileName(m_CardFile));
  QPrintDialog dialog(&m_Printer, this);
  dialog.setWindowTitle(tr("Beide Seiten drucken"));
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  if (dialog.exec() != QDialog::Accepted) return false;
  UpdateMargins(); // the printer may have changed
  ShowOffset();

  if (PrintsBothSides(m_Printer)) {
    PrintLock lock(*this);
    ShiftInside(FeedWay::Duplex);
    PrintDuplexJob(m_Printer, DuplexModeFor(m_Format), *m_Outside, *m_Inside,
                   tr("Kartolino - beide Seiten"), m_Stop.get());
    return true;
  }
  return PrintBothSidesByHand();
}

bool PrintPreviewDialog::PrintBothSidesByHand() {
  if (m_Printing || !BuildSheet(ssOutside) || !BuildSheet(ssInside)) return false;
  const bool file = m_Printer.outputFormat() == QPrinter::PdfFormat;
  // The printer's feed decides how the sheet goes back and how the inside is sent.
  std::optional<dtp::card::TFeedAnswers> answers = LoadFeedAnswers(PrinterKey(m_Printer));
  if (!answers) {
    QMessageBox ask(QMessageBox::Question, tr("Beide Seiten drucken"),
                    tr("Dieser Drucker druckt nicht selbst beidseitig. Damit die Innenseite "
                       "richtig herum auf die Rückseite kommt, muss Kartolino einmal lernen, "
                       "wie der Drucker das Papier einzieht."),
                    QMessageBox::NoButton, this);
    QPushButton* setup = ask.addButton(tr("Drucker einrichten …"), QMessageBox::AcceptRole);
    ask.addButton(tr("Abbrechen"), QMessageBox::RejectRole);
    ask.setDefaultButton(setup);
    ask.exec();
    if (ask.clickedButton() != setup || !ShowPrinterAssistant()) return false;
    answers = LoadFeedAnswers(PrinterKey(m_Printer));
    if (!answers) return false;
  }
  const dtp::card::TFeedPlan plan = dtp::card::PlanSecondSide(*answers);
  // Into a file the two sheets go as two files: the second never overwrites the first.
  const QString chosen = m_Printer.outputFileName();
  {
    PrintLock lock(*this);
    if (file) m_Printer.setOutputFileName(SideFileName(chosen, false));
    PrintSheetJob(m_Printer, *m_Outside, false, JobTitle(ssOutside), m_Stop.get());
  }
  FeedAssistantDialog assistant(plan, this);
  if (assistant.exec() != QDialog::Accepted) return true;
  PrintLock lock(*this);
  ShiftInside(FeedWay::Manual);
  if (file) m_Printer.setOutputFileName(SideFileName(chosen, true));
  PrintSheetJob(m_Printer, *m_Inside, plan.TurnInside, JobTitle(ssInside), m_Stop.get());
  return true;
}

bool PrintPreviewDialog::ShowPrinterAssistant() {
  if (m_Printing) return false;
  PrinterSetupDialog assistant(m_Printer, this);
  assistant.exec();
  ShowOffset();
  return LoadFeedAnswers(PrinterKey(m_Printer)).has_value();
}

void PrintPreviewDialog::ShowOffset() {
  // The line keeps its place when empty: the sheets stay fitted to their views.
  m_OffsetLabel->setText(OffsetText(InsideOffset(m_Printer)));
}

void PrintPreviewDialog::ShiftInside(FeedWay way) {
  const QPointF offset = LoadInsideOffset(PrinterKey(m_Printer), way);
  if (offset.isNull()) return;
  m_InsideShifted = true;
  dtp::card::ShiftSheet(*m_Inside, float(offset.x()), float(offset.y()));
}

} // namespace kartolino
