#pragma once

#include <QDoubleSpinBox>

namespace kartolino {

// A number box with arrows that also takes a typed number in the user's number form (a
// decimal comma in German); what cannot become a number in its range is refused as it is
// typed. valueChanged fires only when the value really changes, for a typed number as soon
// as it is one; entered() when the box gets the focus.
class SpinBox : public QDoubleSpinBox {
  Q_OBJECT
public:
  SpinBox(double minimum, double maximum, double step, int decimals, double initial,
          QWidget* parent = nullptr);

signals:
  void entered();

protected:
  void focusInEvent(QFocusEvent* event) override;
};

// A SpinBox named `name` (how tests and the hint texts find it).
SpinBox* MakeSpinBox(const char* name, double minimum, double maximum, double step, int decimals,
                     double initial, QWidget* parent);

} // namespace kartolino
