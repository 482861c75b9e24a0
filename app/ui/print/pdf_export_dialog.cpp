#include "app/ui/print/pdf_export_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "app/card/page_raster.h"
#include "app/card/print_sheets.h"
#include "app/ui/error_messages.h"
#include "app/ui/settings_store.h"
#include "app/ui/widgets/dialog_helpers.h"
#include "app/ui/widgets/spin_box.h"
#include "engine/model/document.h"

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

// Restores the cursor however the export ends.
struct TWaitCursor {
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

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
    const TWaitCursor wait;
    dtp::card::ExportSheetPdf(card, format, quality, pdf, QFile::encodeName(file).toStdString());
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
