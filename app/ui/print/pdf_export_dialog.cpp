#include "app/ui/print/pdf_export_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <thread>

#include "app/card/page_raster.h"
#include "app/card/print_sheets.h"
#include "app/ui/error_messages.h"
#include "app/ui/settings_store.h"
#include "app/ui/widgets/dialog_helpers.h"
#include "app/ui/widgets/spin_box.h"
#include "engine/model/document.h"
#include "engine/persistence/memory_stream.h"
#include "platform/core/task_pool.h"

namespace kartolino {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kLevelDpi[] = {150, 300, 600};
constexpr double kMaximalDpi = 1200;
constexpr double kMaximalStep = 100;
constexpr int kSavedNoticeMs = 15000;

const char* const kQualities[] = {
    QT_TRANSLATE_NOOP("kartolino::PdfExportDialog", "minimal (150 dpi)"),
    QT_TRANSLATE_NOOP("kartolino::PdfExportDialog", "mittel (300 dpi)"),
    QT_TRANSLATE_NOOP("kartolino::PdfExportDialog", "hoch (600 dpi)"),
    QT_TRANSLATE_NOOP("kartolino::PdfExportDialog", "maximal (bis 1200 dpi, große Datei)")};

// Writes the PDF of `bytes` (a copy of the card) on a thread of its own, so the window
// keeps drawing and "Abbrechen" is heard while the sheets render; the progress dialog shows
// how far it got. The card itself stays with the window's thread: the worker reads its own
// document loaded from the copy. Returns once the worker is done; raises what it raised
// (ECancelled once the person cancelled before the file was complete).
void ExportOnWorker(QWidget* parent, dtp::TvqMemoryStream bytes, const std::string& cardFile,
                    bool outsideFiles, dtp::card::TCardFormatId format,
                    const dtp::card::TCardSettings& settings, dtp::card::TSheetPdfOptions options,
                    const std::string& file) {
  QProgressDialog progress(parent);
  progress.setObjectName("pdfProgressDialog");
  progress.setLabelText(PdfExportDialog::tr("Das PDF wird erstellt …"));
  auto* stop = new QPushButton(PdfExportDialog::tr("&Abbrechen"), &progress);
  stop->setObjectName("cancelButton");
  progress.setCancelButton(stop);
  progress.setRange(0, 100);
  progress.setWindowTitle(PdfExportDialog::tr("Als PDF exportieren"));
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setMinimumDuration(0);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  progress.setValue(0);
  progress.show();

  dtp::TCancel cancel;
  // The dialog hides itself when cancelled (button, Esc or closed); it stays up, the window
  // locked, until the worker has stopped.
  QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&cancel, &progress, stop] {
    cancel.Cancel();
    progress.setLabelText(PdfExportDialog::tr("Wird abgebrochen …"));
    stop->setEnabled(false);
    progress.show();
  });
  QEventLoop waiting;
  // The last percentage sent to the window, so that it is not flooded with the same one.
  std::atomic<int> shown{0};
  QPointer<QProgressDialog> bar(&progress);
  options.Cancel = &cancel;
  options.Progress = [&shown, bar](double done) {
    const int percent = std::clamp(static_cast<int>(std::lround(done * 100)), 0, 100);
    if (shown.exchange(percent) == percent) return;
    // Queued to the window's thread; dropped should the dialog be gone by then.
    QMetaObject::invokeMethod(
        bar.data(),
        [bar, percent] {
          if (bar && !bar->wasCanceled()) bar->setValue(percent);
        },
        Qt::QueuedConnection);
  };
  std::exception_ptr failure;
  std::jthread worker([&] {
    try {
      dtp::TdtpDocument copy;
      copy.LoadFromStream(bytes);
      copy.SetCardFileName(cardFile);
      copy.SetOutsideFilesAllowed(outsideFiles);
      dtp::card::ExportSheetPdf(copy, format, settings, options, file);
    } catch (...) {
      failure = std::current_exception();
    }
    QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
  });
  // Window events (and the "Abbrechen" button) go on while the worker renders; the progress
  // dialog is modal, so nothing else of the card can be changed meanwhile.
  waiting.exec();
  worker.join();
  if (failure) std::rethrow_exception(failure);
  // A cancel clicked after the last band came too late: the file is complete and written.
}

} // namespace

double ExportDpi(dtp::TPrintQualityType quality, dtp::card::TCardFormatId format, double bleedMm) {
  if (static_cast<size_t>(quality) < std::size(kLevelDpi)) return kLevelDpi[quality];
  double dpi = kMaximalDpi;
  for (dtp::card::TSheetSide side : {dtp::card::ssOutside, dtp::card::ssInside}) {
    const dtp::card::TSheetSize size = dtp::card::SheetSize(format, side);
    // The sheet's picture with the bleed around it.
    while (dpi > kLevelDpi[2] &&
           !dtp::card::PageFitsPictureLimits(size.Width + 2 * bleedMm, size.Height + 2 * bleedMm,
                                             dpi / kMmPerInch))
      dpi -= kMaximalStep;
  }
  return dpi;
}

PdfExportDialog::PdfExportDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("pdfExportDialog");
  setWindowTitle(tr("Als PDF exportieren"));
  setModal(true);
  m_Quality = new QComboBox(this);
  m_Quality->setObjectName("qualityList");
  for (const char* text : kQualities) m_Quality->addItem(tr(text));
  m_Marks = new QCheckBox(tr("Schnitt- und Falzmarken"), this);
  m_Marks->setObjectName("marksBox");
  m_Marks->setToolTip(tr("Die Seite wird ringsum %1 mm größer; dort zeigen Striche, wo "
                         "geschnitten und gefalzt wird.")
                          .arg(locale().toString(dtp::card::kMarksMarginMm)));
  m_Bleed = new SpinBox(0, dtp::card::kMaxBleedMm, 0.5, 1, 0, this);
  m_Bleed->setObjectName("bleedBox");
  m_Bleed->setSuffix(tr(" mm"));
  m_Bleed->setToolTip(tr("So weit reicht der Seitenhintergrund über den Rand hinaus, damit "
                         "beim Schneiden kein weißer Streifen bleibt."));
  auto* form = new QFormLayout;
  form->addRow(tr("Druckqualität:"), m_Quality);
  form->addRow(m_Marks);
  form->addRow(tr("Beschnittzugabe:"), m_Bleed);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(
      FootButtons(this, QT_TRANSLATE_NOOP("Dialogs", "Exportieren …"), m_Ok, &m_Cancel));
  connect(m_Ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  SetQualityLevel(dtp::pqMedium);
}

void PdfExportDialog::SetQualityLevel(dtp::TPrintQualityType quality) {
  m_Quality->setCurrentIndex(dtp::card::PrintQualityFromNumber(quality).value_or(dtp::pqMedium));
}

dtp::TPrintQualityType PdfExportDialog::QualityLevel() const {
  return dtp::card::PrintQualityFromNumber(m_Quality->currentIndex()).value_or(dtp::pqMedium);
}

bool PdfExportDialog::Marks() const {
  return m_Marks->isChecked();
}

double PdfExportDialog::BleedMm() const {
  return m_Bleed->value();
}

QString ExportCardPdf(QWidget* parent, dtp::TdtpDocument& card, dtp::card::TCardFormatId format,
                      const dtp::card::TCardSettings& settings, const QString& cardFile) {
  PdfExportDialog options(parent);
  options.SetQualityLevel(settings.PrintQualityLevel);
  if (options.exec() != QDialog::Accepted) return {};

  const QFileInfo cardInfo(cardFile);
  const bool named = !cardFile.isEmpty() && !cardInfo.completeBaseName().isEmpty();
  const QString folder =
      LastFolder(FileKind::Pdf, named ? cardInfo.absolutePath() : QDir::homePath());
  const QString offered = (named ? cardInfo.completeBaseName() : PdfExportDialog::tr("Unbenannt")) +
                          QStringLiteral(".pdf");
  QString file;
  {
    QFileDialog dialog(parent, PdfExportDialog::tr("Als PDF exportieren"),
                       QDir(folder).filePath(offered), PdfExportDialog::tr("PDF-Dateien (*.pdf)"));
    dialog.setObjectName("pdfSaveDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("pdf");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    file = dialog.selectedFiles().first();
  }
  RememberFolder(FileKind::Pdf, file);
  // The file dialog leaves the screen before the sheets take their while to render.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

  if (card.DragState() == dtp::dsEditing) card.EndEdit(true);
  dtp::card::TSheetPdfOptions pdf;
  pdf.Marks = options.Marks();
  pdf.BleedMm = options.BleedMm();
  pdf.Dpi = ExportDpi(options.QualityLevel(), format, pdf.BleedMm);
  // The card's name; a card without a file is called as its PDF is.
  pdf.Title =
      (named ? cardInfo.completeBaseName() : QFileInfo(file).completeBaseName()).toStdString();
  dtp::card::TCardSettings quality = settings;
  quality.PrintQualityLevel = options.QualityLevel();
  // The old file is replaced only by a complete new one.
  const bool existed = QFileInfo::exists(file);
  try {
    // The card's bytes as they are now; the worker draws from its own copy.
    dtp::TvqMemoryStream bytes;
    card.SaveCopyToStream(bytes);
    ExportOnWorker(parent, std::move(bytes), card.CardFileName(), card.OutsideFilesAllowed(),
                   format, quality, pdf, QFile::encodeName(file).toStdString());
  } catch (const dtp::ECancelled&) {
    return {};
  } catch (const std::exception& e) {
    ShowErrorReport(parent, DescribeError(e, {ErrorAction::ExportPdf, file, existed}));
    return {};
  }
  return file;
}

} // namespace kartolino

namespace kartolino {

void ShowPdfSaved(QStatusBar& bar, const QString& file) {
  static const QString kButtonName = QStringLiteral("openPdfFolderButton");
  auto* open = bar.findChild<QPushButton*>(kButtonName, Qt::FindDirectChildrenOnly);
  if (!open) {
    open = new QPushButton(PdfExportDialog::tr("Ordner öffnen"), &bar);
    open->setObjectName(kButtonName);
    open->setAutoDefault(false);
    bar.addPermanentWidget(open);
    QObject::connect(open, &QPushButton::clicked, open,
                     [open] { QDesktopServices::openUrl(open->property("folder").toUrl()); });
    QObject::connect(&bar, &QStatusBar::messageChanged, open, [open](const QString& message) {
      if (message != open->property("message").toString()) open->hide();
    });
  }
  const QFileInfo info(file);
  const QString message = PdfExportDialog::tr("Gespeichert: %1").arg(info.fileName());
  open->setProperty("message", message);
  open->setProperty("folder", QUrl::fromLocalFile(info.absolutePath()));
  open->setToolTip(PdfExportDialog::tr("Den Ordner %1 öffnen")
                       .arg(QDir::toNativeSeparators(info.absolutePath())));
  bar.showMessage(message, kSavedNoticeMs);
  open->show();
}

} // namespace kartolino
