/*
 * Pairs a slider with a SpinBox in one row, both showing the same whole number. The spin box holds
 * the value and is the only source of change signals to act on, while the slider mirrors it.
 * ShowQuietly sets both with every signal blocked.
 */
#include "app/ui/widgets/slider_field.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <cmath>

#include "app/ui/widgets/spin_box.h"

namespace kartolino {

SliderField::SliderField(const char* name, int minimum, int maximum, int initial,
                         const QString& suffix, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QString(name) + "Row");
  m_Slider = new QSlider(Qt::Horizontal, this);
  m_Slider->setObjectName(QString(name) + "Slider");
  m_Slider->setRange(minimum, maximum);
  m_Slider->setValue(initial);
  // The page step is a tenth of the range, but at least 1. A range of 0..5 gives 0 by integer
  // division, so it becomes 1; a range of -180..180 gives 36.
  m_Slider->setPageStep(std::max(1, (maximum - minimum) / 10));
  // A slider that has 0 in its middle marks it.
  if (minimum < 0 && maximum > 0) {
    m_Slider->setTickPosition(QSlider::TicksBelow);
    m_Slider->setTickInterval(std::max(-minimum, maximum));
  }
  m_Slider->setMinimumWidth(160);
  m_Field = MakeSpinBox(name, minimum, maximum, 1, 0, initial, this);
  m_Field->setSuffix(suffix);
  m_Slider->setAccessibleName(m_Field->accessibleName());
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(m_Slider, 1);
  row->addWidget(m_Field);
  // The slider sets the field, whose change is the one to act on; the field moves the
  // slider quietly.
  connect(m_Slider, &QSlider::valueChanged, m_Field, [this](int v) { m_Field->setValue(v); });
  connect(m_Field, &SpinBox::valueChanged, m_Slider, [this](double v) {
    const QSignalBlocker quiet(m_Slider);
    // The field is a double box, so its value is rounded before it reaches the integer slider; the
    // signal blocker stops the slider from setting the field again.
    m_Slider->setValue(static_cast<int>(std::lround(v)));
  });
}

int SliderField::Value() const {
  // The field is the value's owner; rounding turns its double into the whole number the slider
  // also shows.
  return static_cast<int>(std::lround(m_Field->value()));
}

void SliderField::SetValue(int value) {
  m_Field->setValue(value);
}

void SliderField::ShowQuietly(int value) {
  const QSignalBlocker quietField(m_Field);
  const QSignalBlocker quietSlider(m_Slider);
  m_Field->setValue(value);
  // The slider takes the field's value after the field has clamped it to its range, so a value
  // outside the range leaves both showing the same bound.
  m_Slider->setValue(Value());
}

} // namespace kartolino
