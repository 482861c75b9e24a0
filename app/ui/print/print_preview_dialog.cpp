#include "app/ui/print/print_preview_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "app/ui/card_texts.h"
#include "app/ui/error_messages.h"
#include "app/ui/print/pdf_export_dialog.h"
#include "app/ui/print/printer_margins.h"
#include "app/ui/print/qt_printer.h"
#include "app/ui/view/document_view.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "platform/core/numeric.h"

namespace kartolino {

namespace {

using dtp::card::ssInside;
using dtp::card::ssOutside;
using dtp::card::TSheetSide;

QPushButton* MakeButton(const QString& text, const QString& hint, const char* name,
                        QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setToolTip(hint);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

} // namespace

PrintPreviewDialog::PrintPreviewDialog(QWidget* parent)
    : QDialog(parent), m_Inside(std::make_unique<dtp::TdtpDocument>()),
      m_Outside(std::make_unique<dtp::TdtpDocument>()) {
  setObjectName(QStringLiteral("PrintPreviewDialog"));
  setWindowTitle(tr("Drucken"));
  resize(900, 640);

  m_Refresh =
      MakeButton(tr("Aktualisieren"), tr("Druckvorschau aktualisieren"), "refreshButton", this);
  m_Setup = MakeButton(tr("Einstellungen"), tr("Druckereinstellungen"), "setupButton", this);
  m_PrintInside = MakeButton(tr("Innenseite"), tr("Innenseite drucken"), "printInsideButton", this);
  m_PrintOutside =
      MakeButton(tr("Außenseite"), tr("Außenseite drucken"), "printOutsideButton", this);
  m_PrintBoth = MakeButton(tr("Beide Seiten"), tr("Beide Seiten drucken"), "printBothButton", this);
  m_PrinterAssistant =
      MakeButton(tr("Drucker einrichten …"),
                 tr("Wie der Drucker das Blatt für die zweite Seite einzieht und wie genau "
                    "er beide Seiten übereinander druckt"),
                 "printerAssistantButton", this);
  m_PrintInside->setEnabled(false);
  m_PrintOutside->setEnabled(false);
  m_PrintBoth->setEnabled(false);
  m_Close = MakeButton(tr("Schließen"), tr("Druckvorschau schließen (Esc)"), "closeButton", this);
  m_ExportPdf =
      MakeButton(tr("Als PDF …"), tr("Beide Seiten als PDF-Datei, z. B. für einen Copyshop"),
                 "exportPdfButton", this);
  m_CopyShopPdf = MakeButton(tr("Als PDF für den Copyshop …"),
                             tr("Beide Seiten als PDF-Datei, randlos gedruckt im Copyshop"),
                             "copyShopPdfButton", this);
  m_CopyShopPdf->hide();

  const struct {
    dtp::TdtpDocument& Doc;
    DocumentView*& View;
    QLabel*& Caption;
    const char* Name;
    const char* CaptionName;
    const char* Hint;
  } sheets[] = {{*m_Inside, m_InsideView, m_InsideCaption, "dtpPrintPreview", "insideCaption",
                 QT_TR_NOOP("Innenseite")},
                {*m_Outside, m_OutsideView, m_OutsideCaption, "dtpDocument1", "outsideCaption",
                 QT_TR_NOOP("Außenseite")}};
  for (const auto& s : sheets) {
    dtp::card::PrepareSheetDocument(s.Doc);
    s.Doc.SetDevice(dtp::dtScreen);
    s.Doc.SetMode(dtp::vmBrowse);
    s.Doc.SetHitSensitivity(1);
    s.Doc.SetShowHint(true);
    s.Doc.OnProgress = [this](dtp::TdtpDocument*, dtp::TdtpProgressType, int, int, float percent) {
      OnProgress(percent);
    };
    s.View = new DocumentView(this);
    s.View->setObjectName(QString::fromLatin1(s.Name));
    s.View->setToolTip(tr(s.Hint));
    s.View->SetDocument(&s.Doc);
    s.Caption = new QLabel(tr(s.Hint), this);
    s.Caption->setObjectName(QString::fromLatin1(s.CaptionName));
    s.Caption->setAlignment(Qt::AlignHCenter);
  }

  m_Progress = new QProgressBar(this);
  m_Progress->setObjectName(QStringLiteral("progressBar"));
  m_Progress->setRange(0, 100);
  m_Progress->setValue(0);
  m_Progress->setTextVisible(false);
  m_StopPrint = new QPushButton(tr("&Abbrechen"), this);
  m_StopPrint->setObjectName(QStringLiteral("stopPrintButton"));
  m_StopPrint->setToolTip(tr("Den Druck abbrechen"));
  m_StopPrint->setAutoDefault(false);
  m_StopPrint->hide();
  m_MarginWarning = new QLabel(this);
  m_Margins = new PrinterMargins(m_InsideView, m_OutsideView, m_MarginWarning, this);
  m_OffsetLabel = new QLabel(this);
  m_OffsetLabel->setObjectName(QStringLiteral("offsetLabel"));
  m_StatusBar = new QStatusBar(this);
  m_StatusBar->setObjectName(QStringLiteral("previewStatusBar"));
  m_StatusBar->setSizeGripEnabled(false);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b :
       {m_Refresh, m_Setup, m_PrinterAssistant, m_PrintInside, m_PrintOutside, m_PrintBoth})
    buttons->addWidget(b);
  buttons->addWidget(m_ExportPdf);
  buttons->addStretch(1);
  buttons->addWidget(m_Close);
  // The two sheets are of one size: each gets half the width, its caption above it.
  auto* sheetRow = new QHBoxLayout;
  for (const auto& s : sheets) {
    auto* column = new QVBoxLayout;
    column->addWidget(s.Caption);
    column->addWidget(s.View, 1);
    sheetRow->addLayout(column, 1);
  }
  auto* warningRow = new QHBoxLayout;
  warningRow->addWidget(m_MarginWarning, 1);
  warningRow->addWidget(m_CopyShopPdf, 0, Qt::AlignVCenter);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addLayout(sheetRow, 1);
  layout->addLayout(warningRow);
  layout->addWidget(m_OffsetLabel);
  auto* progressRow = new QHBoxLayout;
  progressRow->addWidget(m_Progress, 1);
  progressRow->addWidget(m_StopPrint);
  layout->addLayout(progressRow);
  layout->addWidget(m_StatusBar);

  connect(m_Refresh, &QPushButton::clicked, this, [this] { RefreshSheets(); });
  connect(m_Setup, &QPushButton::clicked, this, [this] { ShowPrinterSetup(); });
  connect(m_StopPrint, &QPushButton::clicked, this, [this] {
    if (m_Stop) m_Stop->Cancel();
    m_StopPrint->setEnabled(false);
  });
  connect(m_PrintInside, &QPushButton::clicked, this, [this] { PrintClicked(ssInside); });
  connect(m_PrintOutside, &QPushButton::clicked, this, [this] { PrintClicked(ssOutside); });
  connect(m_PrintBoth, &QPushButton::clicked, this, [this] { PrintBothClicked(); });
  connect(m_PrinterAssistant, &QPushButton::clicked, this, [this] { ShowPrinterAssistant(); });
  connect(m_Close, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_ExportPdf, &QPushButton::clicked, this, [this] { ExportPdf(); });
  connect(m_CopyShopPdf, &QPushButton::clicked, this, [this] { ExportPdf(); });
  // Where a background runs into the printer's border, the copy shop's PDF is offered.
  connect(m_Margins, &PrinterMargins::updated, this,
          [this] { m_CopyShopPdf->setVisible(!m_Margins->BackgroundsInBorder().isEmpty()); });
  // The sheet views take every key they get; Esc closes the dialog whichever has the focus.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, &QDialog::reject);
}

PrintPreviewDialog::~PrintPreviewDialog() {
  // The views are children and outlive the documents they show.
  m_InsideView->SetDocument(nullptr);
  m_OutsideView->SetDocument(nullptr);
}

void PrintPreviewDialog::Prepare(dtp::TdtpDocument& card, dtp::card::TCardFormatId cardFormat,
                                 const dtp::card::TCardSettings& settings,
                                 const QString& cardFile) {
  m_Card = &card;
  m_CardFile = cardFile;
  m_Format = cardFormat;
  m_Settings = settings;
  // A sheet prints fitted to the paper, so an A5 sheet on A4 paper would come out half as
  // large again. Each format therefore starts on paper of its sheet's size (A4, A5 or A6
  // for the post card); what the user then chooses in the printer's dialog stays for the
  // next print of the same format.
  if (cardFormat != m_PaperFormat) {
    m_PaperFormat = cardFormat;
    const dtp::card::TSheetSize sheet = dtp::card::SheetSize(cardFormat, ssInside);
    const QPageSize paper(QSizeF(sheet.Width, sheet.Height), QPageSize::Millimeter, QString(),
                          QPageSize::FuzzyMatch);
    if (paper.id() != QPageSize::Custom) m_Printer.setPageSize(paper);
  }
  dtp::card::ApplyPrintSettings(*m_Inside, settings);
  dtp::card::ApplyPrintSettings(*m_Outside, settings);
  RefreshSheets();
  ShowOffset();
}

void PrintPreviewDialog::RefreshSheets() {
  BuildSheet(ssInside);
  BuildSheet(ssOutside);
  UpdateMargins();
}

void PrintPreviewDialog::UpdateMargins() {
  // A file cuts nothing off: its sheets have no border, whatever margins the printer chosen
  // before had. Nor is there a feed to learn.
  const bool file = m_Printer.outputFormat() == QPrinter::PdfFormat;
  m_Margins->Update(m_Card, m_Format, file ? QPageLayout() : m_Printer.pageLayout(),
                    m_Printer.resolution());
  m_PrinterAssistant->setVisible(!file);
}

void PrintPreviewDialog::ExportPdf() {
  if (!m_Card || m_Printing) return;
  const QString file = ExportCardPdf(this, *m_Card, m_Format, m_Settings, m_CardFile);
  if (!file.isEmpty()) ShowPdfSaved(*m_StatusBar, file);
}

QString PrintPreviewDialog::SheetCaption(TSheetSide side) const {
  const QString name = side == ssInside ? tr("Innenseite") : tr("Außenseite");
  QStringList pages;
  if (m_Card)
    for (int page : dtp::card::SheetPages(m_Format, side))
      if (page < m_Card->PageCount()) pages << CardPageNameAt(*m_Card, page);
  if (pages.isEmpty()) return tr("%1: leer").arg(name);
  return tr("%1: %2").arg(name, pages.join(QStringLiteral(" · ")));
}

bool PrintPreviewDialog::BuildSheet(TSheetSide side) {
  QPushButton* button = PrintButton(side);
  button->setEnabled(false);
  if (!m_Card || m_Printing) return false;
  dtp::TdtpDocument& sheet = Sheet(side);
  const bool content = dtp::card::BuildSheet(*m_Card, m_Format, side, sheet);
  (side == ssInside ? m_InsideCaption : m_OutsideCaption)->setText(SheetCaption(side));
  sheet.ZoomToPage();
  SheetView(side)->viewport()->update();
  button->setEnabled(content);
  m_PrintBoth->setVisible(m_Outside->Pages(0)->Visible());
  m_PrintBoth->setEnabled(m_Inside->Pages(0)->Visible() && m_Outside->Pages(0)->Visible());
  return content;
}

bool PrintPreviewDialog::PrintSheet(TSheetSide side) {
  if (m_Printing || !BuildSheet(side)) return false;
  // Printing into a file: the sheet's own file, never the one the other sheet went to.
  if (m_Printer.outputFormat() == QPrinter::PdfFormat)
    m_Printer.setOutputFileName(QString::fromStdString(
        dtp::card::SheetFileName(m_CardFile.toStdString(), side, QDir::homePath().toStdString())));
  QPrintDialog dialog(&m_Printer, this);
  dialog.setWindowTitle(tr("Drucken"));
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false); // a sheet is one page
  if (dialog.exec() != QDialog::Accepted) return false;
  UpdateMargins(); // the printer may have changed
  ShowOffset();
  PrintLock lock(*this);
  // The inside sheet printed alone goes into the tray by hand.
  if (side == ssInside) ShiftInside(FeedWay::Manual);
  QtPrinter printer(m_Printer);
  printer.SetCancel(m_Stop.get());
  printer.SetTitle(JobTitle(side).toStdString());
  Sheet(side).PrintAll(printer);
  return true;
}

// Progress handling lets the dialog repaint; nothing may rebuild or empty the sheets while
// they are being printed.
PrintPreviewDialog::PrintLock::PrintLock(PrintPreviewDialog& dialog) : m_Dialog(dialog) {
  m_Dialog.m_Printing = true;
  m_Dialog.m_Stop = std::make_unique<dtp::TCancel>();
  for (QPushButton* b : {m_Dialog.m_Refresh, m_Dialog.m_Setup, m_Dialog.m_PrinterAssistant,
                         m_Dialog.m_PrintInside, m_Dialog.m_PrintOutside, m_Dialog.m_PrintBoth,
                         m_Dialog.m_ExportPdf, m_Dialog.m_CopyShopPdf})
    b->setEnabled(false);
  // The sheets being printed take no clicks; "Abbrechen" does.
  m_Dialog.m_InsideView->setEnabled(false);
  m_Dialog.m_OutsideView->setEnabled(false);
  m_Dialog.m_StopPrint->setEnabled(true);
  m_Dialog.m_StopPrint->show();
}

PrintPreviewDialog::PrintLock::~PrintLock() {
  PrintPreviewDialog& d = m_Dialog;
  // The bar is empty again for the next job.
  d.m_Progress->setValue(0);
  d.m_Printing = false;
  d.m_StopPrint->hide();
  d.m_InsideView->setEnabled(true);
  d.m_OutsideView->setEnabled(true);
  d.m_Refresh->setEnabled(true);
  d.m_Setup->setEnabled(true);
  d.m_PrinterAssistant->setEnabled(true);
  d.m_ExportPdf->setEnabled(true);
  d.m_CopyShopPdf->setEnabled(true);
  // A sheet is visible exactly when it has content.
  d.m_PrintInside->setEnabled(d.Sheet(ssInside).Pages(0)->Visible());
  d.m_PrintOutside->setEnabled(d.Sheet(ssOutside).Pages(0)->Visible());
  d.m_PrintBoth->setEnabled(d.m_PrintInside->isEnabled() && d.m_PrintOutside->isEnabled());
  // The inside sheet shows the card again, not the offset it was printed with.
  if (d.m_InsideShifted) {
    d.m_InsideShifted = false;
    try {
      d.BuildSheet(ssInside);
    } catch (const std::exception&) {
      // It was built a moment ago; should that fail now, no moved copy stays on show.
      d.m_Inside->Pages(0)->ClearShapes();
    }
  }
}

dtp::TdtpDocument& PrintPreviewDialog::Sheet(TSheetSide side) {
  return side == ssInside ? *m_Inside : *m_Outside;
}

DocumentView* PrintPreviewDialog::SheetView(TSheetSide side) const {
  return side == ssInside ? m_InsideView : m_OutsideView;
}

QPushButton* PrintPreviewDialog::PrintButton(TSheetSide side) const {
  return side == ssInside ? m_PrintInside : m_PrintOutside;
}

QString PrintPreviewDialog::JobTitle(TSheetSide side) {
  return side == ssInside ? tr("Kartolino - Innenseite") : tr("Kartolino - Außenseite");
}

void PrintPreviewDialog::done(int result) {
  if (m_Printing) return; // the job finishes first
  EmptySheets();
  QDialog::done(result);
}

void PrintPreviewDialog::closeEvent(QCloseEvent* event) {
  if (m_Printing) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// The sheets are built before the views have their sizes; they fit the views once shown.
void PrintPreviewDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ZoomSheets();
}

void PrintPreviewDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  ZoomSheets();
}

void PrintPreviewDialog::ShowPrinterSetup() {
  QPageSetupDialog dialog(&m_Printer, this);
  if (dialog.exec() == QDialog::Accepted) UpdateMargins();
}

void PrintPreviewDialog::RunPrint(const std::function<void()>& print) {
  try {
    print();
  } catch (const dtp::ECancelled&) {
    m_StatusBar->showMessage(tr("Der Druck wurde abgebrochen."), 5000);
  } catch (const std::exception& e) {
    ShowErrorReport(this, DescribeError(e, {ErrorAction::Print}));
  }
}

void PrintPreviewDialog::PrintClicked(TSheetSide side) {
  RunPrint([this, side] { PrintSheet(side); });
}

void PrintPreviewDialog::PrintBothClicked() {
  RunPrint([this] { PrintBothSides(); });
}

void PrintPreviewDialog::OnProgress(float percent) {
  // The document reports a fraction of the job; its very last report says 100 for done.
  const float done = percent > 1 ? 1.0f : std::max(0.0f, percent);
  m_Progress->setValue(dtp::RoundToInt(done * 100));
  // The print lock keeps every button but "Abbrechen" (and the sheets) from clicks, and the
  // dialog from closing, while the job runs.
  QApplication::processEvents(m_Printing ? QEventLoop::AllEvents
                                         : QEventLoop::ExcludeUserInputEvents);
}

void PrintPreviewDialog::ZoomSheets() {
  if (m_Printing) return;
  m_Inside->ZoomToPage();
  m_Outside->ZoomToPage();
}

void PrintPreviewDialog::EmptySheets() {
  for (TSheetSide side : {ssInside, ssOutside}) {
    dtp::TdtpDocument& sheet = Sheet(side);
    if (sheet.PageCount() > 0) sheet.Pages(0)->ClearShapes();
    SheetView(side)->viewport()->update();
  }
}

} // namespace kartolino
