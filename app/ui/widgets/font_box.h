#pragma once

#include <QFontComboBox>

namespace kartolino {

// The installed font families, each shown by its name and the example text "Abc" at size 16
// in the font itself.
class FontBox : public QFontComboBox {
  Q_OBJECT
public:
  explicit FontBox(QWidget* parent = nullptr);
  QString Family() const { return currentFont().family(); }
  // A family that is not installed keeps the current one; false then.
  bool SetFamily(const QString& family);

signals:
  void entered();

protected:
  void focusInEvent(QFocusEvent* event) override;
};

} // namespace kartolino
