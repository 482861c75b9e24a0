#include "app/ui/print/printer_margins.h"

#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/card/card_formats.h"
#include "app/card/page_raster.h"
#include "app/ui/card_texts.h"
#include "app/ui/view/document_view.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"
#include "platform/core/numeric.h"
#include "platform/raster/bitmap32.h"

namespace kartolino {

namespace {

using dtp::card::ssInside;
using dtp::card::ssOutside;
using dtp::card::TSheetSide;

// The sheets are looked at for ink at about 76 dpi: fine enough for a hairline, and quick.
constexpr float kProbeDpm = 3.0f;
// A pixel a shape changed by less than this on every channel (the fringe of a soft
// shadow) does not count as ink.
constexpr int kInkTolerance = 16;

bool Inked(dtp::TColor32 a, dtp::TColor32 b) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > kInkTolerance) return true;
  return false;
}

const QColor kHatch(200, 30, 30);

// A shape on a page of w × h mm that spans the page from edge to edge along one of the
// page's edges: a background, not something that could be moved inward.
constexpr float kEdgeMm = 0.5f;
bool RunsAlongEdge(const dtp::TdtpShape& s, float w, float h) {
  const dtp::TFloatRect b = s.GetBoundingBox(false);
  const bool left = b.Left <= kEdgeMm, right = b.Right >= w - kEdgeMm;
  const bool top = b.Top <= kEdgeMm, bottom = b.Bottom >= h - kEdgeMm;
  return (left && right && (top || bottom)) || (top && bottom && (left || right));
}

} // namespace

QRectF PrintableSheetArea(const QPageLayout& layout, int resolution, QSizeF sheetMm) {
  const QRectF sheet(QPointF(0, 0), sheetMm);
  if (sheetMm.isEmpty() || resolution <= 0 || !layout.isValid()) return sheet;
  const QRect paper = layout.fullRectPixels(resolution);
  const QRect paint = layout.paintRectPixels(resolution);
  if (paint.contains(paper) || paper.isEmpty()) return sheet;
  // As the document prints a page: fitted to the paper's pixels, turned a quarter
  // counter-clockwise where the turned sheet fits larger, centred in whole pixels.
  const int W = paper.width(), H = paper.height();
  const double w = sheetMm.width(), h = sheetMm.height();
  const bool turned = std::min(H / h, W / w) < std::min(W / h, H / w);
  const int rw = turned ? H : W, rh = turned ? W : H;
  const double f = std::min(rh / h, rw / w);
  const int dw = dtp::RoundToInt(f * w), dh = dtp::RoundToInt(f * h);
  const int dl = (rw - dw) / 2, dt = (rh - dh) / 2;
  // Paper pixels back to sheet millimetres.
  const auto toSheet = [&](double x, double y) {
    return turned ? QPointF((dt + dw - y) / f, (x - dl) / f) : QPointF((x - dl) / f, (y - dt) / f);
  };
  const QPointF a = toSheet(paint.left() - paper.left(), paint.top() - paper.top());
  const QPointF b = toSheet(paint.left() - paper.left() + paint.width(),
                            paint.top() - paper.top() + paint.height());
  return QRectF(a, b).normalized() & sheet;
}

TBorderPages PagesInkedOutside(dtp::TdtpDocument& card, dtp::card::TCardFormatId format,
                               TSheetSide side, const QRectF& printable) {
  const dtp::card::TSheetSize size = dtp::card::SheetSize(format, side);
  if (size.Width <= 0 || printable.contains(QRectF(0, 0, size.Width, size.Height))) return {};
  dtp::TdtpDocument sheet;
  dtp::card::PrepareSheetDocument(sheet);
  if (!dtp::card::BuildSheet(card, format, side, sheet)) return {};
  dtp::TdtpPage& page = *sheet.Pages(0);
  // The card page of each copy on the sheet, in the order they were added.
  std::vector<int> pageOfCopy;
  for (const dtp::card::TSheetPlacement& p : dtp::card::SheetPlacements(format, side))
    if (p.Page < card.PageCount()) pageOfCopy.push_back(p.Page);
  // A shape's ink is what the sheet shows with it and not without: the copies' own
  // backgrounds and textures cancel out. The sheet is looked at whole, without the shapes
  // that run along an edge, and bare.
  dtp::TBitmap32 full, inner, bare;
  dtp::card::RenderPageAsPrinted(page, kProbeDpm, full);
  bool edgeShapes = false;
  for (int i = 0; i < page.ShapeCount(); ++i) {
    dtp::TdtpShape& copy = *page.Shapes(i);
    for (int j = copy.ShapeCount() - 1; j >= 0; --j)
      if (RunsAlongEdge(*copy.Shapes(j), copy.DocWidth(), copy.DocHeight())) {
        copy.DeleteShape(j);
        edgeShapes = true;
      }
  }
  if (edgeShapes) dtp::card::RenderPageAsPrinted(page, kProbeDpm, inner);
  const dtp::TBitmap32& movable = edgeShapes ? inner : full;
  for (int i = 0; i < page.ShapeCount(); ++i) page.Shapes(i)->ClearShapes();
  dtp::card::RenderPageAsPrinted(page, kProbeDpm, bare);
  std::vector<bool> shapes(pageOfCopy.size(), false), backgrounds(pageOfCopy.size(), false);
  const int w = std::min({full.Width(), movable.Width(), bare.Width()});
  const int h = std::min({full.Height(), movable.Height(), bare.Height()});
  for (int y = 0; y < h; ++y) {
    const dtp::TColor32* a = full.ScanLine(y);
    const dtp::TColor32* m = movable.ScanLine(y);
    const dtp::TColor32* b = bare.ScanLine(y);
    const double my = (y + 0.5) / kProbeDpm;
    for (int x = 0; x < w; ++x) {
      const double mx = (x + 0.5) / kProbeDpm;
      if (printable.contains(mx, my)) continue;
      const bool shape = Inked(m[x], b[x]);
      const bool background = edgeShapes && Inked(a[x], m[x]);
      if (!shape && !background) continue;
      for (size_t i = 0; i < pageOfCopy.size() && static_cast<int>(i) < page.ShapeCount(); ++i) {
        const dtp::TFloatRect r = page.Shapes(static_cast<int>(i))->GetBoundingBox(false);
        if (mx < r.Left || mx >= r.Right || my < r.Top || my >= r.Bottom) continue;
        shapes[i] = shapes[i] || shape;
        backgrounds[i] = backgrounds[i] || background;
      }
    }
  }
  TBorderPages pages;
  for (size_t i = 0; i < pageOfCopy.size(); ++i) {
    const QString name = CardPageNameAt(card, pageOfCopy[i]);
    if (shapes[i] && !pages.Shapes.contains(name)) pages.Shapes << name;
    if (backgrounds[i] && !pages.Backgrounds.contains(name)) pages.Backgrounds << name;
  }
  return pages;
}

void PaintUnprintableBorder(QPainter& painter, const dtp::TdtpDocument& sheet,
                            const QRectF& printable) {
  const dtp::TdtpPage* page = sheet.PageCount() > 0 ? sheet.Pages(0) : nullptr;
  if (!page || !page->Visible()) return;
  const QRectF whole(0, 0, page->DocWidth(), page->DocHeight());
  const QRectF inner = printable & whole;
  if (inner == whole) return;
  const auto screen = [&](QPointF p) {
    const dtp::TFloatPoint s = sheet.DocToScreen(
        {page->DocLeft() + static_cast<float>(p.x()), page->DocTop() + static_cast<float>(p.y())});
    return QPointF(s.X, s.Y);
  };
  const QRectF outerPx(screen(whole.topLeft()), screen(whole.bottomRight()));
  QPainterPath border;
  border.addRect(outerPx);
  if (!inner.isEmpty()) {
    QPainterPath innerPath;
    const QRectF innerPx(screen(inner.topLeft()), screen(inner.bottomRight()));
    innerPath.addRect(innerPx);
    border = border.subtracted(innerPath);
  }
  painter.save();
  painter.setPen(Qt::NoPen);
  // Faded, then hatched: visible over white paper and over dark pictures alike.
  painter.setBrush(QColor(255, 255, 255, 120));
  painter.drawPath(border);
  painter.setBrush(QBrush(kHatch, Qt::BDiagPattern));
  painter.drawPath(border);
  painter.restore();
}

QString BorderWarning(const TBorderPages& pages) {
  const auto quoted = [](const QStringList& names) {
    QStringList q;
    for (const QString& n : names) q << PrinterMargins::tr("„%1“").arg(n);
    return q.join(QStringLiteral(", "));
  };
  QStringList text;
  if (!pages.Shapes.isEmpty() && pages.Backgrounds.isEmpty())
    text << PrinterMargins::tr(
                "Was im schraffierten Rand liegt, kann dieser Drucker nicht drucken "
                "– betroffen: %1. Rücken Sie es nach innen, oder exportieren Sie die "
                "Karte als PDF für einen Copyshop.")
                .arg(quoted(pages.Shapes));
  else if (!pages.Shapes.isEmpty())
    text << PrinterMargins::tr("Was im schraffierten Rand liegt, kann dieser Drucker nicht drucken "
                               "– betroffen: %1. Rücken Sie es nach innen.")
                .arg(quoted(pages.Shapes));
  // A background that runs to the edge cannot move inward; only a print without a border
  // keeps it.
  if (!pages.Backgrounds.isEmpty())
    text << PrinterMargins::tr("Hintergründe, die bis an die Kante reichen, bleiben bei diesem "
                               "Drucker am Rand weiß – betroffen: %1. Randlos druckt sie ein "
                               "Copyshop: Exportieren Sie die Karte dafür als PDF.")
                .arg(quoted(pages.Backgrounds));
  return text.join(QLatin1Char(' '));
}

PrinterMargins::PrinterMargins(DocumentView* insideView, DocumentView* outsideView, QLabel* warning,
                               QObject* parent)
    : QObject(parent), m_Views{insideView, outsideView}, m_Warning(warning) {
  m_Warning->setObjectName(QStringLiteral("marginWarning"));
  m_Warning->setWordWrap(true);
  m_Warning->setStyleSheet(QStringLiteral("color: #a01818;"));
  m_Warning->hide();
  for (TSheetSide side : {ssInside, ssOutside}) {
    DocumentView* view = m_Views[side];
    view->PaintOverPage = [this, view, side](QPainter& painter) {
      // A null area: no printer looked at yet.
      if (view->Document() && !m_Printable[side].isNull())
        PaintUnprintableBorder(painter, *view->Document(), m_Printable[side]);
    };
  }
}

void PrinterMargins::Update(dtp::TdtpDocument* card, dtp::card::TCardFormatId format,
                            const QPageLayout& layout, int resolution) {
  m_Pages.clear();
  m_Backgrounds.clear();
  TBorderPages found;
  for (TSheetSide side : {ssOutside, ssInside}) {
    m_Printable[side] = QRectF();
    if (!card) continue;
    const dtp::card::TSheetSize size = dtp::card::SheetSize(format, side);
    m_Printable[side] = PrintableSheetArea(layout, resolution, QSizeF(size.Width, size.Height));
    const TBorderPages pages = PagesInkedOutside(*card, format, side, m_Printable[side]);
    for (const auto& [from, to] : {std::pair{&pages.Shapes, &found.Shapes},
                                   std::pair{&pages.Backgrounds, &found.Backgrounds}})
      for (const QString& name : *from) {
        if (!to->contains(name)) *to << name;
        if (!m_Pages.contains(name)) m_Pages << name;
      }
  }
  m_Backgrounds = found.Backgrounds;
  const QString text = BorderWarning(found);
  m_Warning->setText(text);
  m_Warning->setVisible(!text.isEmpty());
  for (DocumentView* view : m_Views) view->viewport()->update();
  emit updated();
}

QRectF PrinterMargins::Printable(TSheetSide side) const {
  return m_Printable[side];
}

} // namespace kartolino
