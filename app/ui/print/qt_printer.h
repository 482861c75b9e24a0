#pragma once
// The document's printer over a Qt printer: a CUPS queue or a PDF file. Bands arrive as
// 32-bit bitmaps and are drawn onto the printer's page in device pixels.

#include <QString>
#include <memory>

#include "platform/host/printer.h"

class QPainter;
class QPrinter;

namespace dtp {
class TCancel;
}

namespace kartolino {

class QtPrinter : public dtp::IPrinter {
public:
  // The printer must outlive this object; its settings are taken as they are.
  explicit QtPrinter(QPrinter& printer);
  ~QtPrinter() override;
  QtPrinter(const QtPrinter&) = delete;
  QtPrinter& operator=(const QtPrinter&) = delete;

  void SetTitle(const std::string& title) override;
  // Raises EDtpError when the printer cannot start a job (e.g. the file cannot be written).
  void BeginDocument() override;
  void NewPage() override;
  void EndDocument() override;
  dtp::TPoint PhysicalSize() const override;
  dtp::TPoint PhysicalOffset() const override;
  void StretchBand(const dtp::TBitmap32& band, const dtp::TRect& device) override;

  // The number of sheets begun in the current or last job.
  int SheetCount() const { return m_Sheets; }
  // Polled before every band and page: once set, the job stops with ECancelled, and the
  // printer is asked to drop what it received (a file printed into is removed).
  void SetCancel(const dtp::TCancel* cancel) { m_Cancel = cancel; }

private:
  QPrinter& m_Printer;
  std::unique_ptr<QPainter> m_Painter;
  int m_Sheets = 0;
  const dtp::TCancel* m_Cancel = nullptr;
};

// Sets the printer up to write one sheet of `widthMm` × `heightMm` (portrait, the whole
// sheet printable) to the PDF file `fileName` at `dpi` device pixels per inch.
void SetUpPdfPrinter(QPrinter& printer, const QString& fileName, double widthMm, double heightMm,
                     int dpi);

} // namespace kartolino
