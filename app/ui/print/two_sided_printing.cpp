/*
 * Implements the helpers for printing two sheets back to back. SheetJob sits between a document
 * and a target printer: only the first BeginDocument starts a job, later ones start a new page,
 * and its own EndDocument does nothing, so the caller must call Finish to end the job. When
 * turning is on, it mirrors both each band's rectangle and its pixels. The free functions choose
 * how a printer is keyed, fed and offset, and name the side files. PrintSheetJob and
 * PrintDuplexJob wire a QtPrinter, a SheetJob and the documents together in that order.
 */
#include "app/ui/print/two_sided_printing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

#include "app/card/print_sheets.h"
#include "app/ui/print/qt_printer.h"
#include "engine/model/document.h"
#include "platform/raster/bitmap32.h"

namespace kartolino {

void SheetJob::BeginDocument() {
  // A second document printed through the same job becomes the next page, so outside and inside
  // end up as the two pages of one job.
  if (m_Begun) {
    m_Target.NewPage();
    return;
  }
  m_Target.BeginDocument();
  m_Begun = true;
}

void SheetJob::Finish() {
  if (!m_Begun) return;
  // Cleared before ending, so a second Finish after a failed EndDocument does nothing.
  m_Begun = false;
  m_Target.EndDocument();
}

void SheetJob::StretchBand(const dtp::TBitmap32& band, const dtp::TRect& device) {
  if (!m_Turned) {
    m_Target.StretchBand(band, device);
    return;
  }
  // Turned about the paper's centre: the rectangle's paper coordinates mirror in both
  // directions, and so do the band's rows and columns.
  const dtp::TPoint paper = PhysicalSize(), offset = PhysicalOffset();
  // Device rectangles are relative to the printable origin, so the offset is added, the coordinate
  // is mirrored on the paper, and the offset is taken off again. Example: with paper X 2480,
  // offset X 50 and Left 0, Right 100, the result is Left 2280, Right 2380, still 100 wide.
  const dtp::TRect turned{paper.X - (device.Right + offset.X) - offset.X,
                          paper.Y - (device.Bottom + offset.Y) - offset.Y,
                          paper.X - (device.Left + offset.X) - offset.X,
                          paper.Y - (device.Top + offset.Y) - offset.Y};
  const int w = band.Width(), h = band.Height();
  dtp::TBitmap32 copy(w, h);
  for (int y = 0; y < h; ++y) {
    // Reading the rows from the bottom up and reversing each one turns the pixels by 180°,
    // matching the mirrored rectangle.
    const dtp::TColor32* from = band.ScanLine(h - 1 - y);
    std::reverse_copy(from, from + w, copy.ScanLine(y));
  }
  m_Target.StretchBand(copy, turned);
}

QString PrinterKey(const QPrinter& printer) {
  if (printer.outputFormat() == QPrinter::PdfFormat) return QStringLiteral("PDF");
  return printer.printerName();
}

bool PrintsBothSides(const QPrinter& printer) {
  // A file holds both sides as its two pages; there is no paper to put back. (Qt keeps no
  // duplex mode for a PDF printer, and its print dialog offers none.)
  if (printer.outputFormat() == QPrinter::PdfFormat) return true;
  // Asked by queue name on every call; a queue that reports no duplex mode counts as Manual in
  // WayOf.
  const QList<QPrinter::DuplexMode> modes =
      QPrinterInfo::printerInfo(printer.printerName()).supportedDuplexModes();
  return modes.contains(QPrinter::DuplexLongSide) || modes.contains(QPrinter::DuplexShortSide) ||
         modes.contains(QPrinter::DuplexAuto);
}

QPrinter::DuplexMode DuplexModeFor(dtp::card::TCardFormatId format) {
  switch (dtp::card::DuplexEdge(format)) {
  case dtp::card::deLongEdge:
    return QPrinter::DuplexLongSide;
  case dtp::card::deShortEdge:
    return QPrinter::DuplexShortSide;
  case dtp::card::deNone:
    break;
  }
  // Reached by deNone and by any value not covered by the switch.
  return QPrinter::DuplexNone;
}

FeedWay WayOf(const QPrinter& printer) {
  return PrintsBothSides(printer) ? FeedWay::Duplex : FeedWay::Manual;
}

QPointF InsideOffset(const QPrinter& printer) {
  return LoadInsideOffset(PrinterKey(printer), WayOf(printer));
}

QString OffsetText(QPointF offsetMm) {
  QStringList parts;
  const QLocale locale;
  const auto add = [&](double v, const char* positive, const char* negative) {
    // Below 0.05 mm the value would print as 0,0, so that direction is left out; with both left
    // out the text is empty.
    if (std::abs(v) < 0.05) return;
    parts << QCoreApplication::translate("TwoSidedPrinting", v > 0 ? positive : negative)
                 .arg(locale.toString(std::abs(v), 'f', 1));
  };
  add(offsetMm.x(), QT_TRANSLATE_NOOP("TwoSidedPrinting", "%1 mm nach rechts"),
      QT_TRANSLATE_NOOP("TwoSidedPrinting", "%1 mm nach links"));
  add(offsetMm.y(), QT_TRANSLATE_NOOP("TwoSidedPrinting", "%1 mm nach unten"),
      QT_TRANSLATE_NOOP("TwoSidedPrinting", "%1 mm nach oben"));
  if (parts.isEmpty()) return {};
  return QCoreApplication::translate("TwoSidedPrinting", "Versatz der Innenseite: %1")
      .arg(parts.join(QStringLiteral(", ")));
}

QString SideFileName(const QString& chosen, bool inside) {
  QString stem = chosen;
  // Example: "Karte-beidseitig.PDF" becomes "Karte", then "Karte-innen.pdf". The "-beidseitig"
  // check is case-sensitive, and 11 is its length.
  if (stem.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) stem.chop(4);
  if (stem.endsWith(QLatin1String("-beidseitig"))) stem.chop(11);
  return stem + (inside ? QStringLiteral("-innen.pdf") : QStringLiteral("-aussen.pdf"));
}

QString BothSidesFileName(const QString& cardFile) {
  QString outside = QString::fromStdString(dtp::card::SheetFileName(
      cardFile.toStdString(), dtp::card::ssOutside, QDir::homePath().toStdString()));
  // Removes as many characters as "-aussen.pdf" has; sizeof counts the terminating zero, hence the
  // minus one.
  outside.chop(int(sizeof("-aussen.pdf")) - 1);
  return outside + QStringLiteral("-beidseitig.pdf");
}

void PrintSheetJob(QPrinter& printer, dtp::TdtpDocument& sheet, bool turned, const QString& title,
                   const dtp::TCancel* cancel) {
  QtPrinter device(printer);
  device.SetCancel(cancel);
  SheetJob job(device);
  job.SetTitle(title.toStdString());
  job.SetTurned(turned);
  // Only page 0 is printed. If an exception leaves the job open, the QtPrinter destructor still
  // closes or withdraws it.
  sheet.Print({0}, job);
  job.Finish();
}

void PrintDuplexJob(QPrinter& printer, QPrinter::DuplexMode mode, dtp::TdtpDocument& outside,
                    dtp::TdtpDocument& inside, const QString& title, const dtp::TCancel* cancel) {
  // Set before the job begins, so the painter's begin starts the job with this mode; no turning is
  // needed here because the printer turns the paper itself.
  printer.setDuplex(mode);
  QtPrinter device(printer);
  device.SetCancel(cancel);
  SheetJob job(device);
  job.SetTitle(title.toStdString());
  outside.Print({0}, job);
  inside.Print({0}, job);
  job.Finish();
}

} // namespace kartolino
