/*
 * A QDoubleSpinBox set up from a range, a step, a number of decimals and an initial value. It
 * emits entered() when it gains the focus in a way IsEntering accepts. MakeSpinBox adds the object
 * name.
 */
#include "app/ui/widgets/spin_box.h"

#include <QFocusEvent>

#include "app/ui/widgets/dialog_helpers.h"

namespace kartolino {

SpinBox::SpinBox(double minimum, double maximum, double step, int decimals, double initial,
                 QWidget* parent)
    : QDoubleSpinBox(parent) {
  setRange(minimum, maximum);
  setSingleStep(step);
  setDecimals(decimals);
  // The range and the decimals are set first, so the initial value is clamped and rounded against
  // them rather than against the defaults.
  setValue(initial);
  // Typed numbers act at once, as the arrows do.
  setKeyboardTracking(true);
  // A typed number outside the range becomes the nearest bound instead of being dropped.
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

void SpinBox::focusInEvent(QFocusEvent* event) {
  QDoubleSpinBox::focusInEvent(event);
  if (IsEntering(event)) emit entered();
}

SpinBox* MakeSpinBox(const char* name, double minimum, double maximum, double step, int decimals,
                     double initial, QWidget* parent) {
  auto* box = new SpinBox(minimum, maximum, step, decimals, initial, parent);
  box->setObjectName(name);
  return box;
}

} // namespace kartolino
