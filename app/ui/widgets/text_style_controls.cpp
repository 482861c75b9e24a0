/*
 * Builds and reads the font, size, bold, italic and colour controls that the text dialogs share.
 * Create places them in three grid rows starting at `row` and returns the widget pointers. Preset
 * and PresetLook fill the controls, and Style reads them back into a TTextStyle. The size box is
 * tied to the font box, so its list follows the chosen family.
 */
#include "app/ui/widgets/text_style_controls.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "app/ui/widgets/color_box.h"
#include "app/ui/widgets/color_picker.h"
#include "app/ui/widgets/font_box.h"
#include "app/ui/widgets/size_box.h"

namespace kartolino {

using namespace dtp::card;

TextStyleControls TextStyleControls::Create(QGridLayout* grid, int row, QWidget* parent) {
  TextStyleControls c;
  c.Font = new FontBox(parent);
  c.Font->setObjectName("fontBox");
  // The font box must exist first, because the SizeBox constructor reads its family and connects
  // to its font-change signal.
  c.Size = new SizeBox(c.Font, parent);
  c.Size->setObjectName("sizeBox");
  auto* fontRow = new QHBoxLayout;
  fontRow->addWidget(c.Font, 1);
  fontRow->addWidget(c.Size);
  // Labels go in column 0 and the controls in column 1; the bold and italic row has no label.
  grid->addWidget(new QLabel(QCoreApplication::translate("Dialogs", "Schriftart:"), parent), row,
                  0);
  grid->addLayout(fontRow, row, 1);
  c.Bold = new QCheckBox(QCoreApplication::translate("Dialogs", "Fett"), parent);
  c.Bold->setObjectName("boldBox");
  c.Italic = new QCheckBox(QCoreApplication::translate("Dialogs", "Kursiv"), parent);
  c.Italic->setObjectName("italicBox");
  auto* styleRow = new QHBoxLayout;
  styleRow->addWidget(c.Bold);
  styleRow->addWidget(c.Italic);
  styleRow->addStretch(1);
  grid->addLayout(styleRow, row + 1, 1);
  c.Color = new ColorBox(parent);
  c.Color->setObjectName("colorBox");
  c.Picker = new ColorPicker(c.Color, parent);
  c.Picker->setObjectName("colorPicker");
  auto* colorRow = new QHBoxLayout;
  colorRow->addWidget(c.Color, 1);
  colorRow->addWidget(c.Picker);
  grid->addWidget(new QLabel(QCoreApplication::translate("Dialogs", "Textfarbe:"), parent), row + 2,
                  0);
  grid->addLayout(colorRow, row + 2, 1);
  return c;
}

void TextStyleControls::Preset() {
  Color->SetColor(dtp::clBlack);
  // Without Arial installed, the face the desktop puts in its place.
  if (!Font->SetFamily("Arial")) Font->SetFamily(QFontInfo(QFont("Arial")).family());
}

void TextStyleControls::PresetLook(const TTextStyle& style) {
  Font->SetFamily(QString::fromStdString(style.FontName));
  Color->SetColor(style.Color);
  Bold->setChecked(style.Bold);
  Italic->setChecked(style.Italic);
}

TTextStyle TextStyleControls::Style() const {
  TTextStyle style;
  style.FontName = Font->Family().toStdString();
  style.Color = Color->Color();
  // Size() gives -1 for text that is not a number, and that -1 is passed on into Points unchanged.
  style.Points = static_cast<float>(Size->Size());
  style.Bold = Bold->isChecked();
  style.Italic = Italic->isChecked();
  return style;
}

} // namespace kartolino
