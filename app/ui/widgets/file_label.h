#pragma once

#include <QLabel>

namespace kartolino {

// One line showing a file path, shortened with an ellipsis in the middle when it does not
// fit (the whole path is its tool tip).
class FileLabel : public QLabel {
  Q_OBJECT
public:
  explicit FileLabel(QWidget* parent = nullptr);
  const QString& FileName() const { return m_FileName; }
  void SetFileName(const QString& fileName);
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void Elide();
  QString m_FileName;
};

} // namespace kartolino
