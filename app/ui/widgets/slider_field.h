#pragma once

#include <QWidget>

class QSlider;

namespace kartolino {

class SpinBox;

// A slider with its number field beside it, both always showing the same whole number, the
// field with its unit (" %", "°"). Dragging the slider sets the field as it moves, typing in
// the field moves the slider; the field's valueChanged is the one signal to act on, so the
// dialogs connect to Field() as to any number box. The field is named `name`, the slider
// `name` + "Slider".
class SliderField : public QWidget {
  Q_OBJECT
public:
  SliderField(const char* name, int minimum, int maximum, int initial, const QString& suffix,
              QWidget* parent);

  SpinBox* Field() const { return m_Field; }
  QSlider* Slider() const { return m_Slider; }
  int Value() const;
  void SetValue(int value);
  // Shows `value` in both without a signal (a loaded value that must not act).
  void ShowQuietly(int value);

private:
  SpinBox* m_Field;
  QSlider* m_Slider;
};

} // namespace kartolino
