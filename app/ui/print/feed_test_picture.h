#pragma once
// The drawing of the feed test page as it came out of the printer.

#include <QWidget>
#include <optional>

namespace kartolino {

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
