#pragma once
// "Als PDF exportieren …": the card's two sheets as one PDF file, for a copy shop or a
// printer far away. A small dialog asks the print quality, the trim and fold marks and the
// bleed; a file dialog asks where; the file is written whole or not at all.

#include <QDialog>
#include <QString>

#include "app/card/card_settings.h"
#include "app/card/sheet_pdf.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QStatusBar;

namespace dtp {
class TdtpDocument;
}

namespace kartolino {

// The resolution print quality `quality` exports `format`'s sheets at: 150, 300 or 600 dpi;
// "maximal" (pqDevice) has no device to follow and takes 1200 dpi, less in steps of 100 dpi
// where a sheet (with `bleedMm` around it) would exceed the picture limit.
double ExportDpi(dtp::TPrintQualityType quality, dtp::card::TCardFormatId format, double bleedMm);

class PdfExportDialog : public QDialog {
  Q_OBJECT
public:
  explicit PdfExportDialog(QWidget* parent = nullptr);

  // Presets the quality (the card's settings; a value naming no quality chooses "mittel").
  void SetQualityLevel(dtp::TPrintQualityType quality);
  dtp::TPrintQualityType QualityLevel() const;
  bool Marks() const;
  double BleedMm() const;

private:
  QComboBox* m_Quality = nullptr;
  QCheckBox* m_Marks = nullptr;
  QDoubleSpinBox* m_Bleed = nullptr;
  QPushButton* m_Ok = nullptr;
  QPushButton* m_Cancel = nullptr;
};

// Asks the options (quality preset from `settings`) and the file (the card's name with
// ".pdf" in the folder PDF files were last written to), then writes both sheets of `card` in
// `format`. `cardFile` is the card's file, empty for a card without one. The sheets render
// from a copy of the card on a thread of their own while a progress dialog
// ("pdfProgressDialog") shows how far they got; its "Abbrechen" stops the export. A failure
// is shown to the user; a failure or a cancel leaves an existing file as it was and no
// temporary file behind. Returns the file written, empty when nothing was written.
QString ExportCardPdf(QWidget* parent, dtp::TdtpDocument& card, dtp::card::TCardFormatId format,
                      const dtp::card::TCardSettings& settings, const QString& cardFile);

// Says in `bar` where the PDF `file` went ("Gespeichert: NAME.pdf"), with a button
// ("openPdfFolderButton") that opens its folder; the button goes when the message does.
void ShowPdfSaved(QStatusBar& bar, const QString& file);

} // namespace kartolino
