#pragma once
// The right-hand part of the main window's status bar: what the next click does, where the
// selection (or the pointer) is on the page in millimetres, and the zoom as a field that
// takes a typed percentage or one picked from its list.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "app/card/card_formats.h"

class QComboBox;
class QLabel;
class QStatusBar;
class QWidget;

namespace dtp {
class TdtpDocument;
}

namespace kartolino {

class DocumentView;

class StatusLine : public QObject {
  Q_OBJECT
public:
  // Adds its fields to the bar as permanent widgets; follows whatever document the view
  // shows.
  StatusLine(QStatusBar* bar, DocumentView* view);

  // Shows the state of the view's document now.
  void Refresh();

  // The zoom as the user counts it: 100 % shows the card at its real size.
  static double ZoomPercentOf(const DocumentView& view);
  // Zooms the view's document to `percent` of the real size (kept to 10 … 1600 %), the
  // middle of the window staying on the same point of the page.
  static void SetZoomPercent(DocumentView& view, double percent);

  // The format of the card the view shows, for the warnings about shapes that leave their
  // panel; without it there are none.
  std::function<dtp::card::TCardFormatId()> CardFormat;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QString ModeHint(const dtp::TdtpDocument& doc) const;
  // Whether a selected shape reaches across a fold or past the card's edge.
  QString OverrunHint(const dtp::TdtpDocument& doc) const;
  QString PositionText(const dtp::TdtpDocument& doc) const;
  void ZoomEntered(const QString& text);

  QPointer<DocumentView> m_View;
  QObject* m_Viewport; // compared only
  QLabel* m_Hint;
  QLabel* m_Position;
  QComboBox* m_Zoom;
  bool m_RefreshPending = false;
  std::optional<QPoint> m_Pointer; // over the page, in the view's pixels
};

} // namespace kartolino
