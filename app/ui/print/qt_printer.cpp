#include "app/ui/print/qt_printer.h"

#include <QFile>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include "platform/core/errors.h"
#include "platform/core/task_pool.h"

namespace kartolino {

QtPrinter::QtPrinter(QPrinter& printer) : m_Printer(printer) {}

QtPrinter::~QtPrinter() {
  if (!m_Painter || !m_Painter->isActive()) return;
  if (m_Cancel && m_Cancel->Cancelled()) {
    // A cancelled job is withdrawn where the printer allows it; a file of half a sheet goes.
    const bool aborted = m_Printer.abort();
    if (m_Painter->isActive()) m_Painter->end();
    const QString file = m_Printer.outputFileName();
    if (!file.isEmpty() && (aborted || m_Printer.outputFormat() == QPrinter::PdfFormat))
      QFile::remove(file);
    return;
  }
  // A job interrupted by an error is still closed, so a PDF file is complete.
  m_Painter->end();
}

void QtPrinter::SetTitle(const std::string& title) {
  m_Printer.setDocName(QString::fromStdString(title));
}

void QtPrinter::BeginDocument() {
  m_Painter = std::make_unique<QPainter>();
  m_Sheets = 0;
  if (!m_Painter->begin(&m_Printer)) {
    m_Painter.reset();
    throw dtp::EDtpError("The printer cannot start the print job");
  }
  // A PDF (and a CUPS job, which Qt sends as PDF) would otherwise carry the bands as JPEG,
  // blurring the edges of letters and lines.
  m_Painter->setRenderHint(QPainter::LosslessImageRendering);
  m_Sheets = 1;
}

void QtPrinter::NewPage() {
  // The first sheet is begun with the job; the engine asks only between pages.
  if (!m_Painter) return;
  dtp::CheckCancel(m_Cancel);
  if (!m_Printer.newPage()) throw dtp::EDtpError("The printer cannot start a new page");
  ++m_Sheets;
}

void QtPrinter::EndDocument() {
  if (!m_Painter) return;
  const bool ok = m_Painter->end();
  m_Painter.reset();
  if (!ok) throw dtp::EDtpError("The printer cannot finish the print job");
}

dtp::TPoint QtPrinter::PhysicalSize() const {
  const QRectF paper = m_Printer.paperRect(QPrinter::DevicePixel);
  return {qRound(paper.width()), qRound(paper.height())};
}

dtp::TPoint QtPrinter::PhysicalOffset() const {
  // The painter's origin is the printable area's top-left (the paper's in full-page mode).
  const QRectF paper = m_Printer.paperRect(QPrinter::DevicePixel);
  const QRectF page = m_Printer.pageRect(QPrinter::DevicePixel);
  return {qRound(page.left() - paper.left()), qRound(page.top() - paper.top())};
}

void QtPrinter::StretchBand(const dtp::TBitmap32& band, const dtp::TRect& device) {
  dtp::CheckCancel(m_Cancel);
  if (!m_Painter || band.Empty() || device.Width() <= 0 || device.Height() <= 0) return;
  // Bands lie side by side as pictures of their own. Where a band's edge falls inside a
  // pixel of whoever rasterises the job (a printer at a lower resolution, a viewer), the
  // pixel is covered only partly and blended with the paper: a faint grey line, 254 on
  // white, around every part of the sheet that has content. Paper-white pixels are
  // therefore left transparent, so the paper shows there and no edge falls on white.
  const int w = band.Width(), h = band.Height();
  QImage image(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y) {
    const dtp::TColor32* from = band.ScanLine(y);
    auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
    // Bands carry colours, not coverage.
    for (int x = 0; x < w; ++x) {
      const dtp::TColor32 c = from[x] & 0xFFFFFFu;
      to[x] = c == 0xFFFFFFu ? c : c | 0xFF000000u;
    }
  }
  const QRect target(device.Left, device.Top, device.Width(), device.Height());
  // A band rendered at the device's resolution is copied pixel for pixel; only a scaled
  // band is smoothed.
  const bool scaled = target.width() != w || target.height() != h;
  m_Painter->setRenderHint(QPainter::SmoothPixmapTransform, scaled);
  m_Painter->drawImage(target, image);
}

void SetUpPdfPrinter(QPrinter& printer, const QString& fileName, double widthMm, double heightMm,
                     int dpi) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(fileName);
  printer.setResolution(dpi);
  printer.setFullPage(true);
  const QPageSize size(QSizeF(widthMm, heightMm), QPageSize::Millimeter, QString(),
                       QPageSize::ExactMatch);
  printer.setPageLayout(
      QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

} // namespace kartolino
