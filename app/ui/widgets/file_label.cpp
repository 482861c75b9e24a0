/*
 * Shows a picture file as its bare name, plus its size in pixels when Qt can read the image
 * header. SetFileName builds that line once and sets it as the tool tip. Elide cuts it to the
 * label's current width, both right after it is built and on every resize, so the shown text keeps
 * following the width while the tool tip keeps the whole line.
 */
#include "app/ui/widgets/file_label.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace kartolino {

FileLabel::FileLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FileLabel::SetFileName(const QString& fileName) {
  m_FileName = fileName;
  // The name after the last folder, whichever way a card wrote its separators.
  m_Shown = fileName.section(QRegularExpression("[/\\\\]"), -1);
  // An empty name skips the size probe and leaves the line empty. That happens for an empty path
  // or one ending in a separator.
  if (!m_Shown.isEmpty()) {
    QImageReader reader(fileName);
    const QSize size = reader.canRead() ? reader.size() : QSize();
    if (size.isValid()) {
      const QLocale locale;
      m_Shown = QCoreApplication::translate("Dialogs", "%1 (%2 × %3 Pixel)")
                    .arg(m_Shown, locale.toString(size.width()), locale.toString(size.height()));
    }
  }
  setToolTip(m_Shown);
  // sizeHint depends on the new line's width, so the layout is told to ask again before the text
  // is elided.
  updateGeometry();
  Elide();
}

QSize FileLabel::minimumSizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  return QSize(metrics.horizontalAdvance("...") + 4, metrics.height());
}

QSize FileLabel::sizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  const int wanted = metrics.horizontalAdvance(m_Shown) + 4;
  // The whole line's width plus 4, held between 100 and 240: a 300-pixel line asks for 240 and is
  // elided, and a short name still gets 100.
  return QSize(std::clamp(wanted, 100, 240), metrics.height());
}

void FileLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

void FileLabel::Elide() {
  const int room = std::max(0, contentsRect().width());
  setText(fontMetrics().elidedText(m_Shown, Qt::ElideMiddle, room));
}

} // namespace kartolino
