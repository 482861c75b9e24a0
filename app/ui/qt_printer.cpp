#include "app/ui/qt_printer.h"

#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include "platform/core/errors.h"

namespace kartolino {

QtPrinter::QtPrinter(QPrinter& printer) : m_Printer(printer) {}

QtPrinter::~QtPrinter() {
  // A job interrupted by an error is still closed, so a PDF file is complete.
  if (m_Painter && m_Painter->isActive()) m_Painter->end();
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
  if (!m_Painter || band.Empty() || device.Width() <= 0 || device.Height() <= 0) return;
  // 0xAARRGGBB words are Qt's RGB32 layout; the image only borrows the band's memory (the
  // print engines encode it at once). The alpha byte is ignored: bands carry colours, not
  // coverage.
  const QImage image(reinterpret_cast<const uchar*>(band.Bits()), band.Width(), band.Height(),
                     band.Width() * 4, QImage::Format_RGB32);
  const QRect target(device.Left, device.Top, device.Width(), device.Height());
  // A band rendered at the device's resolution is copied pixel for pixel; only a scaled
  // band is smoothed.
  const bool scaled = target.width() != image.width() || target.height() != image.height();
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
