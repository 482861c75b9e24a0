#pragma once
// The drawing that shows a person at home how their printer takes the printed sheet back for
// its second side.

#include <QColor>
#include <QRectF>
#include <QWidget>

#include "app/card/printer_setup.h"

namespace kartolino {

// The paper tray under the printer seen from above, with the printed sheet in it as the plan
// says it goes back: the edge "OBEN" towards the printer, the printed face (shaded, with a
// little of the card on it) up, or down with one corner lifted to show it; an arrow into
// the printer; and, when the program turns the inside sheet, a turn mark on the printer.
class FeedPicture : public QWidget {
  Q_OBJECT
public:
  explicit FeedPicture(const dtp::card::TFeedPlan& plan, QWidget* parent = nullptr);
  const dtp::card::TFeedPlan& Plan() const { return m_Plan; }

  // Where the sheet lies and where the turn mark stands (widget coordinates), and their
  // colours: for finding them in a grabbed picture.
  static QRectF SheetRect();
  static QRectF TurnMarkRect();
  static QColor PrintedFaceColor();
  static QColor TurnMarkColor();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  dtp::card::TFeedPlan m_Plan;
};

} // namespace kartolino
