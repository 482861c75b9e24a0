#pragma once

#include <QLabel>

namespace kartolino {

// One line naming a chosen picture file: its own name and, for a picture it can read, its size
// in pixels ("rosen.jpg (1.200 × 800 Pixel)"), never the folders it lies in; shortened with an
// ellipsis in the middle when it does not fit (the whole line is its tool tip). FileName()
// is the full path it was given.
class FileLabel : public QLabel {
  Q_OBJECT
public:
  explicit FileLabel(QWidget* parent = nullptr);
  const QString& FileName() const { return m_FileName; }
  // What the label shows of the file.
  const QString& ShownName() const { return m_Shown; }
  void SetFileName(const QString& fileName);
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void Elide();
  QString m_FileName;
  QString m_Shown;
};

} // namespace kartolino
