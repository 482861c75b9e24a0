/*
 * Builds the status bar's hint, position and zoom fields and keeps them current by filtering the
 * events of the view and its viewport. Any input or resize event schedules one deferred Refresh,
 * which reads the document the view shows now: a mode hint or else an overrun warning, the
 * selection's box or else the pointer's page position, and the zoom. The zoom is reckoned against
 * the screen's logical DPI so that 100 % is real size. A typed or picked percentage is clamped and
 * applied as a ratio to the document's present zoom.
 */
#include "app/ui/status_line.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "app/card/card_objects.h"
#include "app/card/card_panels.h"
#include "app/ui/view/document_view.h"
#include "engine/kinds/text/text_base.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"

namespace kartolino {

using namespace dtp;

namespace {

constexpr double kMinZoom = 10;
constexpr double kMaxZoom = 1600;
constexpr int kZoomSteps[] = {25, 50, 75, 100, 150, 200, 300, 400};

// Pixels per millimetre at which the card shows at its real size on this screen.
double RealSizeDpm(const QWidget& widget) {
  const int dpi = widget.logicalDpiX();
  // A DPI of zero or less falls back to 96; at 96 dpi this gives about 3.78 pixels per millimetre.
  return (dpi > 0 ? dpi : 96) / 25.4;
}

QString Millimetres(const QWidget& w, double v) {
  // One decimal in the widget's locale, so 12.5 shows as "12,5" under a German locale.
  return w.locale().toString(v, 'f', 1);
}

} // namespace

StatusLine::StatusLine(QStatusBar* bar, DocumentView* view)
    : QObject(bar), m_View(view), m_Viewport(view->viewport()) {
  m_Hint = new QLabel(bar);
  m_Hint->setObjectName("statusHint");
  m_Position = new QLabel(bar);
  m_Position->setObjectName("statusPosition");
  // Sized for four values of the form "000,0" so the field keeps its width as the numbers change.
  m_Position->setMinimumWidth(m_Position->fontMetrics().horizontalAdvance(
      tr("X %1 mm  Y %2 mm  B %3 mm  H %4 mm").arg("000,0", "000,0", "000,0", "000,0")));
  m_Zoom = new QComboBox(bar);
  m_Zoom->setObjectName("zoomBox");
  m_Zoom->setEditable(true);
  m_Zoom->setInsertPolicy(QComboBox::NoInsert);
  m_Zoom->setToolTip(tr("Zoom: Prozentzahl eingeben oder aus der Liste wählen"));
  // Each entry carries its plain number as item data beside the translated text.
  for (int step : kZoomSteps) m_Zoom->addItem(tr("%1 %").arg(step), step);
  // A whole number, with or without the percent sign.
  m_Zoom->setValidator(
      new QRegularExpressionValidator(QRegularExpression(R"(\s*\d{0,4}\s*%?\s*)"), m_Zoom));
  // ClickFocus keeps Tab from moving into the field.
  m_Zoom->setFocusPolicy(Qt::ClickFocus);
  connect(m_Zoom, &QComboBox::textActivated, this, &StatusLine::ZoomEntered);
  // A typed percentage that is not in the list counts on Enter as well.
  connect(m_Zoom->lineEdit(), &QLineEdit::returnPressed, this,
          [this] { ZoomEntered(m_Zoom->lineEdit()->text()); });
  bar->addPermanentWidget(m_Hint);
  bar->addPermanentWidget(m_Position);
  bar->addPermanentWidget(m_Zoom);
  m_View->installEventFilter(this);
  m_Viewport->installEventFilter(this);
  Refresh();
}

double StatusLine::ZoomPercentOf(const DocumentView& view) {
  const TdtpDocument* doc = view.Document();
  // At 96 dpi a document drawing 7.56 pixels per mm gives 7.56 / 3.78 × 100 = 200 %; without a
  // document the zoom counts as 100.
  return doc ? doc->ScreenDpm() / RealSizeDpm(view) * 100 : 100;
}

void StatusLine::SetZoomPercent(DocumentView& view, double percent) {
  TdtpDocument* doc = view.Document();
  // Without a document or a positive scale there is nothing to take a ratio against.
  if (!doc || doc->ScreenDpm() <= 0) return;
  percent = std::clamp(percent, kMinZoom, kMaxZoom);
  // ZoomBy takes a factor on the present zoom: from 200 % to 50 % the factor is 50 / 200 = 0.25.
  doc->ZoomBy(static_cast<float>(percent / ZoomPercentOf(view)));
}

void StatusLine::ZoomEntered(const QString& text) {
  if (!m_View) return;
  QString digits = text;
  digits.remove('%');
  bool ok = false;
  // "150 %" becomes "150 " and then 150; text that gives no number or zero changes nothing, but
  // Refresh still rewrites the field with the real zoom.
  const int percent = digits.trimmed().toInt(&ok);
  if (ok && percent > 0) SetZoomPercent(*m_View, percent);
  m_View->setFocus();
  Refresh();
}

bool StatusLine::eventFilter(QObject* watched, QEvent* event) {
  // The view may be on its way out: only the pointers are compared.
  if (watched == m_Viewport) {
    // The pointer is taken only from the viewport; Leave clears it so the position text goes
    // blank.
    if (event->type() == QEvent::MouseMove)
      m_Pointer = static_cast<QMouseEvent*>(event)->position().toPoint();
    else if (event->type() == QEvent::Leave)
      m_Pointer.reset();
  }
  switch (event->type()) {
  case QEvent::MouseMove:
  case QEvent::MouseButtonRelease:
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
  case QEvent::Wheel:
  case QEvent::Resize:
  case QEvent::Leave:
    // After the view has acted on the event.
    if (!m_RefreshPending) {
      m_RefreshPending = true;
      QTimer::singleShot(0, this, [this] { Refresh(); });
    }
    break;
  default:
    break;
  }
  // Events are never consumed here; the view still gets each one.
  return QObject::eventFilter(watched, event);
}

void StatusLine::Refresh() {
  m_RefreshPending = false;
  if (!m_View) return;
  const TdtpDocument* doc = m_View->Document();
  QString hint = doc ? ModeHint(*doc) : QString();
  // A mode hint takes precedence; the overrun warning shows only when there is none.
  if (hint.isEmpty() && doc) hint = OverrunHint(*doc);
  m_Hint->setText(hint);
  m_Position->setText(doc ? PositionText(*doc) : QString());
  // While the user is typing in the field, their text is left alone.
  if (!m_Zoom->lineEdit()->hasFocus())
    m_Zoom->setEditText(tr("%1 %").arg(std::lround(ZoomPercentOf(*m_View))));
}

QString StatusLine::ModeHint(const TdtpDocument& doc) const {
  const TDragState state = doc.DragState();
  if (state == dsEditing) {
    const TdtpShape* edited = doc.EditShape();
    if (edited && edited->ClassName() == "TdtpFreehandShape")
      return tr("Mit gedrückter Maustaste zeichnen; Eingabe beendet, Esc verwirft die Zeichnung");
    // A photo being cropped ("Ausschnitt wählen").
    if (card::IsPicture(edited))
      return tr("Ausschnitt wählen: Foto mit der Maus verschieben, mit dem Mausrad vergrößern; "
                "Eingabe oder ein Klick daneben übernimmt, Esc verwirft die Änderung");
    const auto* text = dynamic_cast<const TdtpTextBaseShape*>(edited);
    if (text && text->Multiline())
      return tr("Text bearbeiten: Eingabe beginnt eine neue Zeile, Strg+Eingabe oder ein Klick "
                "daneben übernimmt, Esc verwirft die Änderung");
    return tr("Text bearbeiten: Eingabe übernimmt, Esc verwirft die Änderung");
  }
  // Only the armed and running insert states get a hint; every other state shows none.
  if (state != dsInsertArmed && state != dsInserting) return {};
  const TdtpShape* s = doc.PreparedShape();
  if (!s) return {};
  if (card::IsTextShape(s)) return tr("Klicken oder Rechteck aufziehen, um den Text einzufügen");
  if (card::IsPicture(s)) return tr("Rechteck aufziehen, um das Bild einzufügen");
  const std::string kind = s->ClassName();
  if (kind == "TdtpLineShape") return tr("Linie vom Anfang bis zum Ende aufziehen");
  if (kind == "TdtpEllipseShape") return tr("Rechteck aufziehen, um den Kreis einzufügen");
  // Any shape kind not named above gets the rectangle hint.
  return tr("Rechteck aufziehen, um das Rechteck einzufügen");
}

QString StatusLine::OverrunHint(const TdtpDocument& doc) const {
  TdtpPage* page = doc.CurrentPage();
  // Without a CardFormat callback or a current page there is no warning.
  if (!CardFormat || !page) return {};
  card::TPanelOverrun any;
  for (int i = 0; i < doc.SelectedCount(); ++i) {
    TdtpShape* s = doc.SelectedShapes(i);
    // Shapes that are not directly on the current page are not measured.
    if (s->Parent() != page) continue;
    const card::TPanelOverrun o = card::ShapeOverrun(*s, *page, CardFormat());
    any.AcrossFold |= o.AcrossFold;
    any.PastEdge |= o.PastEdge;
  }
  // Past the edge is the graver: that part is cut off.
  const bool one = doc.SelectedCount() == 1;
  if (any.PastEdge)
    return one ? tr("Dieses Objekt ragt über den Kartenrand.")
               : tr("Ein markiertes Objekt ragt über den Kartenrand.");
  if (any.AcrossFold)
    return one ? tr("Dieses Objekt ragt über den Falz.")
               : tr("Ein markiertes Objekt ragt über den Falz.");
  return {};
}

QString StatusLine::PositionText(const TdtpDocument& doc) const {
  const QWidget& w = *m_View;
  if (doc.SelectedCount() > 0) {
    // Start values that the first selected shape replaces; the result is the box around all
    // selected shapes.
    float left = 1e30f, top = 1e30f, right = -1e30f, bottom = -1e30f;
    for (int i = 0; i < doc.SelectedCount(); ++i) {
      const TdtpShape* s = doc.SelectedShapes(i);
      left = std::min(left, s->BoxLeft());
      top = std::min(top, s->BoxTop());
      right = std::max(right, s->BoxRight());
      bottom = std::max(bottom, s->BoxBottom());
    }
    return tr("X %1 mm  Y %2 mm  B %3 mm  H %4 mm")
        .arg(Millimetres(w, left), Millimetres(w, top), Millimetres(w, right - left),
             Millimetres(w, bottom - top));
  }
  const TdtpPage* page = doc.CurrentPage();
  if (!page || !m_Pointer) return {};
  const TFloatPoint p =
      doc.ScreenToDoc({static_cast<float>(m_Pointer->x()), static_cast<float>(m_Pointer->y())});
  return tr("Zeiger X %1 mm  Y %2 mm")
      .arg(Millimetres(w, p.X - page->DocLeft()), Millimetres(w, p.Y - page->DocTop()));
}

} // namespace kartolino
