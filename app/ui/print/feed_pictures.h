#pragma once
// The drawings that show a person at home how their printer feeds paper: the printed sheet
// going back into the tray for its second side, and the feed test page as it came out.

#include <QColor>
#include <QRectF>
#include <QWidget>
#include <optional>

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

// The feed test page as it came out of the printer, lying with the cross at its top edge:
// the arrow on the face with the cross (solid) or on the other face (dashed, as seen
// through the paper), pointing at the cross or away from it; a question mark while the
// answers are not given.
class FeedTestPicture : public QWidget {
  Q_OBJECT
public:
  explicit FeedTestPicture(QWidget* parent = nullptr);
  void SetAnswers(std::optional<bool> arrowOnMarkedFace, std::optional<bool> arrowTowardsMark);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  std::optional<bool> m_OnMarkedFace, m_TowardsMark;
};

} // namespace kartolino
