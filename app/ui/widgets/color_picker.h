#pragma once

#include <QToolButton>

namespace kartolino {

class ColorBox;

// A small button beside a colour box: opens the colour dialog preset with the box's colour;
// on OK the box takes the chosen colour (its colorChanged fires when it differs), then
// picked() fires (also when the colour stayed the same).
class ColorPicker : public QToolButton {
  Q_OBJECT
public:
  explicit ColorPicker(ColorBox* box, QWidget* parent = nullptr);
  // What a click does; true when the dialog ended with OK.
  bool Pick();

signals:
  void picked();

private:
  ColorBox* m_Box;
};

} // namespace kartolino
