#include "app/ui/widgets/file_label.h"

#include <algorithm>

namespace kartolino {

FileLabel::FileLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FileLabel::SetFileName(const QString& fileName) {
  m_FileName = fileName;
  setToolTip(fileName);
  updateGeometry();
  Elide();
}

QSize FileLabel::minimumSizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  return QSize(metrics.horizontalAdvance("...") + 4, metrics.height());
}

QSize FileLabel::sizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  const int wanted = metrics.horizontalAdvance(m_FileName) + 4;
  return QSize(std::clamp(wanted, 100, 240), metrics.height());
}

void FileLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

void FileLabel::Elide() {
  const int room = std::max(0, contentsRect().width());
  setText(fontMetrics().elidedText(m_FileName, Qt::ElideMiddle, room));
}

} // namespace kartolino
