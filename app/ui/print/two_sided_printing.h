#pragma once
// Printing two sheets back to back: as one two-page job on a printer that turns the paper
// itself, or as two jobs with the user putting the printed sheet back into the tray between
// them. The inside sheet goes with the offset learned for the printer and, where the
// printer's feed needs it, turned by 180°.

#include <QPointF>
#include <QPrinter>
#include <QString>

#include "app/card/card_formats.h"
#include "app/ui/settings_store.h"
#include "platform/host/printer.h"

namespace dtp {
class TCancel;
class TdtpDocument;
} // namespace dtp

namespace kartolino {

// Forwards a job to a printer, joining the documents printed through it into one job (each
// document after the first starts a new sheet) until Finish; the bands of a document printed
// while SetTurned(true) land turned by 180° on the paper.
class SheetJob : public dtp::IPrinter {
public:
  explicit SheetJob(dtp::IPrinter& target) : m_Target(target) {}
  void SetTurned(bool turned) { m_Turned = turned; }
  // Ends the job; a job never begun ends as nothing.
  void Finish();

  void SetTitle(const std::string& title) override { m_Target.SetTitle(title); }
  void BeginDocument() override;
  void NewPage() override { m_Target.NewPage(); }
  void EndDocument() override {}
  dtp::TPoint PhysicalSize() const override { return m_Target.PhysicalSize(); }
  dtp::TPoint PhysicalOffset() const override { return m_Target.PhysicalOffset(); }
  void StretchBand(const dtp::TBitmap32& band, const dtp::TRect& device) override;

private:
  dtp::IPrinter& m_Target;
  bool m_Begun = false;
  bool m_Turned = false;
};

// The name the printer's learned feed and offsets are kept under: the queue's name, "PDF"
// for a printer that writes a file.
QString PrinterKey(const QPrinter& printer);
// Whether one two-sided job suits the printer: a queue that reports a duplex unit, or a
// printer writing a PDF file (its two pages are the two sides).
bool PrintsBothSides(const QPrinter& printer);
// The duplex mode that turns the sheets of `format` as they must (none for one sheet).
QPrinter::DuplexMode DuplexModeFor(dtp::card::TCardFormatId format);
// The way the printer's inside sheets reach the paper's back, and the offset learned for it.
FeedWay WayOf(const QPrinter& printer);
QPointF InsideOffset(const QPrinter& printer);
// The offset as the print dialog states it ("Versatz der Innenseite: 1,5 mm nach rechts,
// 2,0 mm nach oben"), in the window's number form; empty for none.
QString OffsetText(QPointF offsetMm);

// The file a sheet of a two-sided job goes to when the job is written into two files: the
// chosen file's name without "-beidseitig", then "-aussen.pdf" or "-innen.pdf".
QString SideFileName(const QString& chosen, bool inside);
// "NAME-beidseitig.pdf" beside the card ("Unbenannt-…" in the home folder without a file).
QString BothSidesFileName(const QString& cardFile);

// Prints the first page of `sheet` as a job of its own, turned by 180° when asked. Once
// `cancel` is set, the job stops with ECancelled and is withdrawn (see QtPrinter::SetCancel).
void PrintSheetJob(QPrinter& printer, dtp::TdtpDocument& sheet, bool turned, const QString& title,
                   const dtp::TCancel* cancel = nullptr);
// Prints `outside`, then `inside`, as one two-page job turned over `mode`'s edge.
void PrintDuplexJob(QPrinter& printer, QPrinter::DuplexMode mode, dtp::TdtpDocument& outside,
                    dtp::TdtpDocument& inside, const QString& title,
                    const dtp::TCancel* cancel = nullptr);

} // namespace kartolino
