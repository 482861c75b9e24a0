#pragma once
// The border of the paper the printer cannot print on, as it falls on the print sheets:
// drawn hatched over the sheets in the print preview (never printed), and the card pages
// whose shapes reach into it named in a warning. Printing moves and scales nothing for it:
// what lies in the border is simply missing on paper.

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include "app/card/print_sheets.h"

class QLabel;
class QPageLayout;
class QPainter;

namespace dtp {
class TdtpDocument;
}

namespace kartolino {

class DocumentView;

// The part of a sheet of `sheetMm` the printer reaches, in mm from the sheet's top-left
// corner, with the sheet put on the paper as printing puts it (fitted to the paper, turned
// a quarter when that fits better, centred) at `resolution` device pixels per inch. The
// whole sheet when the layout has no margins.
QRectF PrintableSheetArea(const QPageLayout& layout, int resolution, QSizeF sheetMm);

// The card pages (their names as the page list shows them, in the sheet's order) with ink
// on `side`'s sheet outside `printable` (sheet mm), split by what can be done about it.
// A shape that runs along the page's edge (a picture or colour area spanning the page
// from edge to edge, the background of many a template) cannot move inward: its page is
// among the backgrounds. Any other shape there could: its page is among the shapes. A page
// may be in both. The page's own colour and texture do not count: a white edge around them
// is what every home printer leaves.
struct TBorderPages {
  QStringList Shapes;
  QStringList Backgrounds;
};
TBorderPages PagesInkedOutside(dtp::TdtpDocument& card, dtp::card::TCardFormatId format,
                               dtp::card::TSheetSide side, const QRectF& printable);

// Hatches what of `sheet`'s page lies outside `printable` (sheet mm), in the view's pixels.
void PaintUnprintableBorder(QPainter& painter, const dtp::TdtpDocument& sheet,
                            const QRectF& printable);

// The warning the print preview shows: which pages reach into the border and what to do
// (move a shape inward; for a background, which this printer leaves with a white edge,
// have the PDF printed by a copy shop). Empty for none.
QString BorderWarning(const TBorderPages& pages);

// Keeps a print preview's two sheet views and its warning line in step with its printer.
class PrinterMargins : public QObject {
  Q_OBJECT
public:
  // Draws over the views (their PaintOverPage) and fills `warning`, all owned by `parent`.
  PrinterMargins(DocumentView* insideView, DocumentView* outsideView, QLabel* warning,
                 QObject* parent);

  // Recomputes the border of each sheet for `layout` and the pages in it; `card` null (no
  // card prepared) clears both.
  void Update(dtp::TdtpDocument* card, dtp::card::TCardFormatId format, const QPageLayout& layout,
              int resolution);

  // The printable part of a sheet in sheet mm (the whole sheet without a border).
  QRectF Printable(dtp::card::TSheetSide side) const;
  // Every page with ink in the border, and those of them whose background runs into it.
  QStringList PagesInBorder() const { return m_Pages; }
  QStringList BackgroundsInBorder() const { return m_Backgrounds; }

signals:
  // The border and the warning are recomputed.
  void updated();

private:
  DocumentView* m_Views[2];
  QLabel* m_Warning;
  QRectF m_Printable[2];
  QStringList m_Pages;
  QStringList m_Backgrounds;
};

} // namespace kartolino
