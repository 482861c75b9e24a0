/*
 * A scroll area that hosts an engine document: it forwards Qt's mouse, wheel and key events in the
 * engine's terms and serves the document's host calls (repaint, pixel scrolling, scroll bars,
 * cursors, hint window, timers, clipboard, message box, menus, drag). SetDocument connects a
 * document as host and detaches the previous one; the destructor detaches too. The document
 * renders an exposed area into m_PageClip; paintEvent copies that into a client-sized frame, lets
 * the document draw handles and outlines over it and shows only that area. The scroll bars show
 * values the document sets, and user actions on them go back as scroll codes.
 */
#include "app/ui/view/document_view.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

#include "app/ui/error_messages.h"
#include "app/ui/view/cursors.h"
#include "app/ui/view/key_map.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/model/document.h"
#include "platform/canvas/canvas.h"

namespace kartolino {

using namespace dtp;

namespace {

// The engine's pixels are 0xAARRGGBB words: Qt reads the same words without conversion.
QImage WrapBitmap(const TBitmap32& bitmap) {
  // No pixels are copied: the image points into the bitmap's memory, with a row stride of width ×
  // 4 bytes, and is only valid while the bitmap lives unchanged.
  return QImage(reinterpret_cast<const uchar*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(),
                bitmap.Width() * 4, QImage::Format_RGB32);
}

QRect ToQRect(const TRect& r) {
  return QRect(r.Left, r.Top, r.Width(), r.Height());
}

// 0xBBGGRR as the document gives colours.
QColor FromBgr(uint32_t c) {
  // 0x0000FF gives red 255, green 0, blue 0.
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

} // namespace

DocumentView::DocumentView(QWidget* parent) : QAbstractScrollArea(parent) {
  // TickCount counts from here.
  m_Clock.start();
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::NoFrame);
  // Moves without a pressed button also reach the document.
  viewport()->setMouseTracking(true);
  // Every paint fills its whole area, so Qt need not clear the background first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAttribute(Qt::WA_NoSystemBackground);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { ScrollBarAction(Qt::Horizontal, action); });
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { ScrollBarAction(Qt::Vertical, action); });
}

DocumentView::~DocumentView() {
  // Detaching keeps the document from calling this host once it is gone.
  SetDocument(nullptr);
  qDeleteAll(m_Timers);
}

void DocumentView::SetDocument(TdtpDocument* doc) {
  if (m_Doc == doc) return;
  if (m_Doc) m_Doc->SetHost(nullptr);
  m_Doc = doc;
  if (m_Doc) {
    // The new document is told of the viewport's size straight after it gets its host.
    m_Doc->SetHost(this);
    m_Doc->Resized();
  }
  viewport()->update();
}

// ---------------------------------------------------------------------------------------
// painting

void DocumentView::paintEvent(QPaintEvent* event) {
  QElapsedTimer timer;
  timer.start();
  QPainter painter(viewport());
  const QRect area = event->rect().intersected(viewport()->rect());
  if (area.isEmpty()) return;
  // The engine's right and bottom lie one past the last pixel, unlike QRect's: a 10 × 10 area at
  // the origin gives Right = Bottom = 10.
  const TRect clip{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
  // Without a document, or when PaintPage reports failure, the area is filled with the palette's
  // dark colour.
  if (!m_Doc || !m_Doc->PaintPage(clip, m_PageClip)) {
    painter.fillRect(area, palette().color(QPalette::Dark));
    return;
  }
  // The handles and drag outlines are drawn in client pixels over the freshly rendered
  // clip; only the clip is shown, so the rest of the frame never needs to be current.
  const QSize client = viewport()->size();
  // The frame is resized only when the client size changes.
  if (m_Frame.Width() != client.width() || m_Frame.Height() != client.height())
    m_Frame.SetSize(client.width(), client.height());
  // Opaque at full alpha, so the clip replaces the frame's pixels instead of blending with them.
  m_PageClip.DrawMode = dmOpaque;
  m_PageClip.MasterAlpha = 255;
  m_Frame.Draw(clip.Left, clip.Top, m_PageClip);
  TCanvas canvas(m_Frame);
  canvas.SetClipRect(clip);
  m_Doc->PaintHandles(canvas);
  m_Doc->PaintDragOutlines(canvas);
  // Only `area` of the frame is drawn, matching the one part rendered just now.
  painter.drawImage(area.topLeft(), WrapBitmap(m_Frame), area);
  if (PaintOverPage) {
    painter.setClipRect(area);
    PaintOverPage(painter);
  }
  // Nanoseconds turned into milliseconds for the painted signal.
  m_LastPaintMs = timer.nsecsElapsed() / 1e6;
  ++m_PaintCount;
  emit painted(m_LastPaintMs);
}

void DocumentView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (m_Doc) m_Doc->Resized();
}

// The document moves the pixels itself when it scrolls (ScrollPixels).
void DocumentView::scrollContentsBy(int, int) {}

void DocumentView::ScrollBarAction(Qt::Orientation orientation, int action) {
  // While SetScrollBars is setting the bars, nothing is passed back to the document.
  if (!m_Doc || m_SettingBars) return;
  QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
  TScrollCode code;
  switch (action) {
  case QAbstractSlider::SliderSingleStepAdd:
    code = scLineDown;
    break;
  case QAbstractSlider::SliderSingleStepSub:
    code = scLineUp;
    break;
  case QAbstractSlider::SliderPageStepAdd:
    code = scPageDown;
    break;
  case QAbstractSlider::SliderPageStepSub:
    code = scPageUp;
    break;
  case QAbstractSlider::SliderToMinimum:
    code = scTop;
    break;
  case QAbstractSlider::SliderToMaximum:
    code = scBottom;
    break;
  case QAbstractSlider::SliderMove:
    code = scTrack;
    break;
  default:
    return;
  }
  // The slider position is passed with every code; it matters for scTrack.
  m_Doc->ScrollBarMessage(orientation == Qt::Horizontal ? sbHorizontal : sbVertical, code,
                          bar->sliderPosition());
}

// ---------------------------------------------------------------------------------------
// mouse, wheel, keys

void DocumentView::mousePressEvent(QMouseEvent* event) {
  if (!m_Doc) return;
  const QPoint p = event->position().toPoint();
  m_Doc->MouseDown(MouseButtonOf(event->button()),
                   ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

void DocumentView::mouseMoveEvent(QMouseEvent* event) {
  if (!m_Doc) return;
  const QPoint p = event->position().toPoint();
  m_Doc->MouseMove(ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

void DocumentView::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_Doc) return;
  const QPoint p = event->position().toPoint();
  // The state still names the released button, as the document expects.
  const TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons() | event->button());
  m_Doc->MouseUp(MouseButtonOf(event->button()), shift, p.x(), p.y());
  // The context popup comes after the release has reached the document.
  if (event->button() == Qt::RightButton) m_Doc->ContextPopup(p.x(), p.y());
}

void DocumentView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!m_Doc) return;
  // Any other button's double click counts as another press.
  if (event->button() == Qt::LeftButton)
    m_Doc->DblClick();
  else
    mousePressEvent(event);
}

void DocumentView::wheelEvent(QWheelEvent* event) {
  if (!m_Doc) return;
  // 120 units make one notch; smaller deltas from fine-grained devices become 0 by integer
  // division.
  const QPoint steps = event->angleDelta() / 120;
  // A picture whose crop is being chosen zooms it.
  if (auto* picture = dynamic_cast<TdtpBitmapShape*>(m_Doc->EditShape());
      picture && picture->EditMouseWheel(steps.y())) {
    event->accept();
    return;
  }
  if (event->modifiers() & Qt::ControlModifier) {
    if (steps.y() == 0) return;
    // The page point under the pointer stays under it.
    const QPointF pos = event->position();
    const TFloatPoint before =
        m_Doc->ScreenToDoc({static_cast<float>(pos.x()), static_cast<float>(pos.y())});
    // 1.1 per notch: two notches up give 1.21, one down gives 1 / 1.1.
    m_Doc->ZoomBy(std::pow(1.1f, static_cast<float>(steps.y())));
    const TFloatPoint after = m_Doc->DocToScreen(before);
    int dx = static_cast<int>(std::lround(after.X - pos.x()));
    int dy = static_cast<int>(std::lround(after.Y - pos.y()));
    // If the point sat at x 100 before and at 110 after, scrolling by 10 brings it back under the
    // pointer.
    m_Doc->ScrollBy(dx, dy);
    event->accept();
    return;
  }
  // Three lines a notch; Shift turns the wheel sideways.
  const int lines = 3 * static_cast<int>(TVirtScrollBox::kLineStep);
  // Negated so that turning the wheel away (positive delta) scrolls up.
  int dx = -steps.x() * lines, dy = -steps.y() * lines;
  if (event->modifiers() & Qt::ShiftModifier) std::swap(dx, dy);
  m_Doc->ScrollBy(dx, dy);
  event->accept();
}

void DocumentView::keyPressEvent(QKeyEvent* event) {
  if (!m_Doc) return;
  const TShiftState shift = ShiftStateOf(event->modifiers(), Qt::NoButton);
  uint16_t key = VirtualKeyOf(event->key());
  // Taken before the key reaches the document, to tell if the key ended a move.
  const bool moving = m_Doc->DragState() == dsMoving;
  if (key) m_Doc->KeyDown(key, shift);
  // The key goes in as KeyDown first, then each character it produced as KeyPress.
  for (char16_t ch : CharactersOf(*event)) m_Doc->KeyPress(ch);
  // A move given up (Esc) takes along what was drawn over the page for it (guide lines).
  if (moving && m_Doc->DragState() != dsMoving) viewport()->update();
  event->accept();
}

void DocumentView::keyReleaseEvent(QKeyEvent* event) {
  if (!m_Doc) return;
  uint16_t key = VirtualKeyOf(event->key());
  if (key) m_Doc->KeyUp(key, ShiftStateOf(event->modifiers(), Qt::NoButton));
  event->accept();
}

// Tab belongs to a text being edited (it ends the edit) and otherwise steps through the
// page's shapes, as long as there are any; it leaves the view only from an empty page.
bool DocumentView::focusNextPrevChild(bool next) {
  // Returning false keeps focus here, and Qt then passes the Tab key on to keyPressEvent.
  if (m_Doc && (m_Doc->DragState() == dsEditing || m_Doc->ShapeCount() > 0)) return false;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

bool DocumentView::viewportEvent(QEvent* event) {
  // The document shows its own hints; Qt's tooltip would cover them.
  if (event->type() == QEvent::ToolTip) return true;
  return QAbstractScrollArea::viewportEvent(event);
}

// ---------------------------------------------------------------------------------------
// IDocumentHost

void DocumentView::Repaint(const TRect& rect) {
  viewport()->update(ToQRect(rect));
}

void DocumentView::RepaintAll() {
  viewport()->update();
}

void DocumentView::ScrollPixels(int dx, int dy) {
  viewport()->scroll(dx, dy);
}

TPoint DocumentView::ClientSize() const {
  const QSize s = viewport()->size();
  return {s.width(), s.height()};
}

void DocumentView::SetScrollBars(const TScrollBarInfo& horizontal, const TScrollBarInfo& vertical) {
  // Set for the duration of the updates below so ScrollBarAction ignores the bars meanwhile.
  m_SettingBars = true;
  const auto apply = [](QScrollBar* bar, const TScrollBarInfo& info) {
    // The page step is at least 1; the maximum is Range minus Page, so Range 1000 with Page 300
    // lets the bar run from 0 to 700.
    bar->setPageStep(std::max(1, info.Page));
    bar->setSingleStep(static_cast<int>(TVirtScrollBox::kLineStep));
    bar->setRange(0, std::max(0, info.Range - info.Page));
    bar->setValue(info.Position);
    bar->setEnabled(info.Enabled);
  };
  apply(horizontalScrollBar(), horizontal);
  apply(verticalScrollBar(), vertical);
  m_SettingBars = false;
}

void DocumentView::SetCursor(int cursor) {
  viewport()->setCursor(CursorFor(cursor));
}

QCursor DocumentView::CursorFor(int cursor) {
  return DocumentCursor(cursor);
}

void DocumentView::ShowHintWindow(TPoint clientPoint, const std::string& text) {
  if (!m_Hint) {
    m_Hint = new QLabel(this, Qt::ToolTip);
    m_Hint->setObjectName("documentHint");
    m_Hint->setWordWrap(true);
    m_Hint->setMargin(3);
    m_Hint->setFrameShape(QFrame::Box);
  }
  m_Hint->setStyleSheet(
      QStringLiteral("QLabel { background: %1; color: black; }").arg(FromBgr(m_HintColor).name()));
  m_Hint->setText(QString::fromStdString(text));
  // The hint wraps at half the screen's width.
  const QScreen* screen = this->screen();
  // Without a screen the hint wraps at 640 pixels.
  const int maxWidth = screen ? screen->availableGeometry().width() / 2 : 640;
  m_Hint->setMaximumWidth(maxWidth);
  m_Hint->adjustSize();
  // The label is a top-level tooltip window, so the client point is mapped to global coordinates.
  m_Hint->move(viewport()->mapToGlobal(QPoint(clientPoint.X, clientPoint.Y)));
  m_Hint->show();
}

void DocumentView::SetHintWindowColor(uint32_t color) {
  m_HintColor = color;
}

void DocumentView::HideHintWindow() {
  if (m_Hint) m_Hint->hide();
}

int DocumentView::CreateTimer(int intervalMs, std::function<void()> onTick) {
  // Ids come from a counter and are not reused after DestroyTimer.
  const int id = m_NextTimerId++;
  auto* timer = new QTimer(this);
  timer->setInterval(intervalMs);
  // The callback is moved into the slot; an empty function makes the tick do nothing.
  connect(timer, &QTimer::timeout, this, [tick = std::move(onTick)] {
    if (tick) tick();
  });
  m_Timers.insert(id, timer);
  // A document's timers run from their creation (the page pictures' update, the caret, the
  // hint); it stops them itself where it needs to.
  timer->start();
  return id;
}

void DocumentView::SetTimerInterval(int id, int intervalMs) {
  // An unknown id yields nullptr and is ignored, here and in SetTimerEnabled.
  if (QTimer* t = m_Timers.value(id)) t->setInterval(intervalMs);
}

void DocumentView::SetTimerEnabled(int id, bool enabled) {
  QTimer* t = m_Timers.value(id);
  if (!t) return;
  // start() only when inactive, since starting a running timer restarts its countdown.
  if (enabled && !t->isActive())
    t->start();
  else if (!enabled)
    t->stop();
}

void DocumentView::DestroyTimer(int id) {
  // A timer may be destroyed from its own tick: Qt deletes it once the tick returns.
  if (QTimer* t = m_Timers.take(id)) {
    t->stop();
    t->deleteLater();
  }
}

uint32_t DocumentView::TickCount() const {
  // Milliseconds since construction, cut to 32 bits and so wrapping after about 49.7 days.
  return static_cast<uint32_t>(m_Clock.elapsed());
}

std::string DocumentView::ClipboardText() const {
  return QGuiApplication::clipboard()->text().toStdString();
}

void DocumentView::SetClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void DocumentView::MessageBox(const std::string& text) {
  ShowErrorReport(window(), DescribeCardMessage(text), QStringLiteral("cardMessage"),
                  QMessageBox::Information);
}

void DocumentView::ProcessPendingMessages() {
  // Handles pending events now, so other handlers may run before this returns.
  QCoreApplication::processEvents();
}

bool DocumentView::IsAltDown() const {
  // Asks the keyboard's present state instead of reading it from an event.
  return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
}

void DocumentView::PopupMenu(TPoint clientPoint) {
  const QPoint global = viewport()->mapToGlobal(QPoint(clientPoint.X, clientPoint.Y));
  // The document decides whether its own edit menu applies; otherwise the window gets the signal.
  if (m_Doc && m_Doc->EditMenuPopup())
    EditMenu(global);
  else
    emit popupRequested(global);
}

// The text being edited gets the familiar Cut, Copy and Paste.
void DocumentView::EditMenu(const QPoint& globalPos) {
  QMenu menu(this);
  menu.setObjectName("editMenu");
  const struct {
    const char* caption;
    TClipboardKey key;
  } entries[] = {{QT_TR_NOOP("Ausschneiden"), cbCut},
                 {QT_TR_NOOP("Kopieren"), cbCopy},
                 {QT_TR_NOOP("Einfügen"), cbPaste}};
  for (const auto& e : entries) {
    const TClipboardKey key = e.key;
    // The document is checked when the entry is chosen, since it may have been replaced meanwhile.
    menu.addAction(tr(e.caption), this, [this, key] {
      if (m_Doc) m_Doc->EditMenuCommand(key);
    });
  }
  // exec blocks until the menu closes; the menu lives on the stack.
  menu.exec(globalPos);
}

void DocumentView::StartDrag() {
  if (!m_Doc) return;
  auto* drag = new QDrag(this);
  auto* mime = new QMimeData;
  // The selection travels as XML in the drag's text.
  mime->setText(QString::fromStdString(m_Doc->SelectionToXml()));
  drag->setMimeData(mime);
  // exec blocks until the drop ends; only copying is offered.
  drag->exec(Qt::CopyAction);
}

void DocumentView::TakeFocus() {
  setFocus(Qt::MouseFocusReason);
}

} // namespace kartolino
