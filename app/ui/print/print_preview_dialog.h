#pragma once
// The print dialog "Drucken": the card's inside and outside sheets side by side, each a
// one-page document of its own, and the buttons that rebuild them, set the printer up and
// print either sheet.

#include <QDialog>
#include <QPrinter>
#include <functional>
#include <memory>
#include <optional>

#include "app/card/card_settings.h"
#include "app/card/print_sheets.h"
#include "app/ui/settings_store.h"
#include "platform/core/task_pool.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace dtp {
class TdtpDocument;
}

namespace kartolino {

class DocumentView;
class PrinterMargins;

class PrintPreviewDialog : public QDialog {
  Q_OBJECT
public:
  explicit PrintPreviewDialog(QWidget* parent = nullptr);
  ~PrintPreviewDialog() override;

  // Takes the print filter and quality from `settings` and builds both sheets of `card`
  // (which must outlive the dialog's use) in `cardFormat`. `cardFile` (empty for a
  // card without a file) names the files the sheets are printed into.
  void Prepare(dtp::TdtpDocument& card, dtp::card::TCardFormatId cardFormat,
               const dtp::card::TCardSettings& settings, const QString& cardFile = QString());

  // Rebuilds the inside sheet, then the outside sheet ("Aktualisieren").
  void RefreshSheets();
  // Rebuilds one sheet; returns whether it has content (its print button says the same).
  bool BuildSheet(dtp::card::TSheetSide side);
  // Rebuilds the sheet, asks for the printer and prints the sheet on OK. A printer that
  // writes a file is offered the sheet's own file (see SheetFileName). Returns whether a
  // job was printed; a cancelled printer dialog or a sheet without content prints nothing.
  // Printer errors propagate.
  bool PrintSheet(dtp::card::TSheetSide side);
  // "Beide Seiten drucken": asks for the printer, then prints the outside and the inside
  // sheet as one two-sided job on a printer that turns the paper itself; else prints the
  // outside, shows how to put it back and prints the inside (offering "Drucker einrichten"
  // first when the printer's feed is not learned). Returns whether a job was printed.
  bool PrintBothSides();
  // The way by hand on the printer as it is set up (no print dialog): the outside, the feed
  // assistant, the inside; into a file, the sheets go into two files ("…-aussen.pdf",
  // "…-innen.pdf" after the file set). Returns whether a job was printed.
  bool PrintBothSidesByHand();

  dtp::TdtpDocument& Sheet(dtp::card::TSheetSide side);
  DocumentView* SheetView(dtp::card::TSheetSide side) const;
  QPushButton* PrintButton(dtp::card::TSheetSide side) const;
  // The printer's unprintable border over the sheets and the warning line below them.
  PrinterMargins& Margins() const { return *m_Margins; }
  // Recomputes the border for the printer as it is now set up (none for a file) and offers
  // what suits it: the PDF for a copy shop where a background runs into the border, the
  // printer's set-up only for a printer.
  void UpdateMargins();
  // The printer the dialogs set up and the sheets are printed on.
  QPrinter& Printer() { return m_Printer; }
  bool IsPrinting() const { return m_Printing; }

  // The job titles of the two sheets.
  static QString JobTitle(dtp::card::TSheetSide side);

public slots:
  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  // Locks the dialog while a job runs: nothing may rebuild or empty the sheets being printed.
  class PrintLock {
  public:
    explicit PrintLock(PrintPreviewDialog& dialog);
    ~PrintLock();

  private:
    PrintPreviewDialog& m_Dialog;
  };

  void ShowPrinterSetup();
  // "Als PDF …": exports the card and says where the file went.
  void ExportPdf();
  // "Außenseite: Rückseite · Vorderseite": the sheet and the card's pages on it.
  QString SheetCaption(dtp::card::TSheetSide side) const;
  // "Drucker einrichten …"; whether the printer's feed is learned afterwards.
  bool ShowPrinterAssistant();
  void ShowOffset();
  // Moves the inside sheet's content by the printer's offset learned for `way`; the lock
  // rebuilds it when the job is done.
  void ShiftInside(FeedWay way);
  void PrintClicked(dtp::card::TSheetSide side);
  void PrintBothClicked();
  // Shows a progress report (a fraction of the job, or 100 at its end) on the bar; the
  // window goes on meanwhile, and "Abbrechen" ("stopPrintButton") stops the job.
  void OnProgress(float percent);
  // Runs a print command; says so when the job was cancelled, shows its errors.
  void RunPrint(const std::function<void()>& print);
  void ZoomSheets();
  void EmptySheets();

  std::unique_ptr<dtp::TdtpDocument> m_Inside;
  std::unique_ptr<dtp::TdtpDocument> m_Outside;
  dtp::TdtpDocument* m_Card = nullptr;
  dtp::card::TCardFormatId m_Format = dtp::card::TCardFormatId::A4FoldedToA6Portrait;
  // The card format the printer's paper was last chosen for (none yet at first).
  std::optional<dtp::card::TCardFormatId> m_PaperFormat;
  QString m_CardFile;
  dtp::card::TCardSettings m_Settings;
  QPrinter m_Printer{QPrinter::HighResolution};
  bool m_Printing = false;
  // Set by "Abbrechen" while a job runs (one per job).
  std::unique_ptr<dtp::TCancel> m_Stop;
  bool m_InsideShifted = false;

  DocumentView* m_InsideView = nullptr;
  DocumentView* m_OutsideView = nullptr;
  QPushButton* m_Refresh = nullptr;
  QPushButton* m_Setup = nullptr;
  QPushButton* m_PrintInside = nullptr;
  QPushButton* m_PrintOutside = nullptr;
  QPushButton* m_PrintBoth = nullptr;
  QPushButton* m_PrinterAssistant = nullptr;
  QLabel* m_OffsetLabel = nullptr;
  QPushButton* m_Close = nullptr;
  QProgressBar* m_Progress = nullptr;
  QPushButton* m_StopPrint = nullptr;
  QPushButton* m_ExportPdf = nullptr;
  QPushButton* m_CopyShopPdf = nullptr;
  QLabel* m_InsideCaption = nullptr;
  QLabel* m_OutsideCaption = nullptr;
  QStatusBar* m_StatusBar = nullptr;
  QLabel* m_MarginWarning = nullptr;
  PrinterMargins* m_Margins = nullptr;
};

} // namespace kartolino
