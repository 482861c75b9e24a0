#pragma once
// The window a document is shown in: a scroll area that paints the page the document
// renders, hands mouse, wheel and keys to the document in its own terms, and serves
// everything else the document asks of a window (timers, cursors, the hint window, the
// clipboard, message boxes, popup menus, dragging out).

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <functional>
#include <memory>

#include "platform/host/host.h"
#include "platform/raster/bitmap32.h"

class QLabel;
class QPainter;
class QTimer;

namespace dtp {
class TdtpDocument;
}

namespace kartolino {

class DocumentView : public QAbstractScrollArea, public dtp::IDocumentHost {
  Q_OBJECT
public:
  explicit DocumentView(QWidget* parent = nullptr);
  ~DocumentView() override;

  // Shows `doc` (not owned; it must outlive the view or be detached with nullptr first).
  void SetDocument(dtp::TdtpDocument* doc);
  dtp::TdtpDocument* Document() const { return m_Doc; }

  // How long the last paint event took, in milliseconds.
  double LastPaintMs() const { return m_LastPaintMs; }
  int PaintCount() const { return m_PaintCount; }

  // Draws what the window shows over the page but never prints (the folds), in client
  // pixels, after the page and its handles.
  std::function<void(QPainter&)> PaintOverPage;

  // The Qt cursor for a document cursor number (drawn for the document's own, cursors.h).
  static QCursor CursorFor(int cursor);

  // IDocumentHost
  void Repaint(const dtp::TRect& rect) override;
  void RepaintAll() override;
  void ScrollPixels(int dx, int dy) override;
  dtp::TPoint ClientSize() const override;
  void SetScrollBars(const dtp::TScrollBarInfo& horizontal,
                     const dtp::TScrollBarInfo& vertical) override;
  void SetCursor(int cursor) override;
  void ShowHintWindow(dtp::TPoint clientPoint, const std::string& text) override;
  void SetHintWindowColor(uint32_t color) override;
  void HideHintWindow() override;
  int CreateTimer(int intervalMs, std::function<void()> onTick) override;
  void SetTimerInterval(int id, int intervalMs) override;
  void SetTimerEnabled(int id, bool enabled) override;
  void DestroyTimer(int id) override;
  uint32_t TickCount() const override;
  std::string ClipboardText() const override;
  void SetClipboardText(const std::string& text) override;
  void MessageBox(const std::string& text) override;
  void ProcessPendingMessages() override;
  bool IsAltDown() const override;
  void PopupMenu(dtp::TPoint clientPoint) override;
  void StartDrag() override;
  void TakeFocus() override;

signals:
  // The document asked for its popup menu at a point on the screen.
  void popupRequested(const QPoint& globalPos);
  // A paint event finished (its time in milliseconds).
  void painted(double ms);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool viewportEvent(QEvent* event) override;

private:
  void ScrollBarAction(Qt::Orientation orientation, int action);
  void EditMenu(const QPoint& globalPos);

  dtp::TdtpDocument* m_Doc = nullptr;
  dtp::TBitmap32 m_Frame; // the client area as last composed
  dtp::TBitmap32 m_PageClip;
  QHash<int, QTimer*> m_Timers;
  int m_NextTimerId = 1;
  QElapsedTimer m_Clock;
  QLabel* m_Hint = nullptr;
  uint32_t m_HintColor = 0xE0FFFF;
  bool m_SettingBars = false;
  double m_LastPaintMs = 0;
  int m_PaintCount = 0;
};

} // namespace kartolino
