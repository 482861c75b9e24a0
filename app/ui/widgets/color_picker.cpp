/*
 * A tool button that opens the colour dialog preset with its box's colour and, on OK, passes the
 * result to the box through SetColor before emitting picked.
 */
#include "app/ui/widgets/color_picker.h"

#include "app/ui/widgets/color_box.h"

namespace kartolino {

ColorPicker::ColorPicker(ColorBox* box, QWidget* parent) : QToolButton(parent), m_Box(box) {
  setText("...");
  setToolTip(tr("Farbe wählen"));
  setFocusPolicy(Qt::TabFocus);
  connect(this, &QToolButton::clicked, this, [this] { Pick(); });
}

bool ColorPicker::Pick() {
  dtp::TColor color = m_Box->Color();
  if (!RunColorDialog(this, color)) return false;
  m_Box->SetColor(color);
  emit picked();
  return true;
}

} // namespace kartolino
