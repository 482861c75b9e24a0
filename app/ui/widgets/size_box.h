#pragma once

#include <QComboBox>

namespace kartolino {

class FontBox;

// The sizes the chosen font offers; the size can also be typed. Starts at 10.
class SizeBox : public QComboBox {
  Q_OBJECT
public:
  // With a font box the list follows its family.
  explicit SizeBox(FontBox* font = nullptr, QWidget* parent = nullptr);
  // The size typed or chosen, rounded to a whole number; -1 when the text is not a number.
  int Size() const;
  void SetSize(int size);
  // Lists the sizes of the family; the text stays as it is.
  void SetFamily(const QString& family);

signals:
  void entered();

protected:
  void focusInEvent(QFocusEvent* event) override;
};

} // namespace kartolino
