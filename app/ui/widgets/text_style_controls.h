#pragma once

#include "app/card/card_objects.h"

class QCheckBox;
class QGridLayout;
class QWidget;

namespace kartolino {

class ColorBox;
class ColorPicker;
class FontBox;
class SizeBox;

// The text properties both text dialogs share.
struct TextStyleControls {
  FontBox* Font = nullptr;
  SizeBox* Size = nullptr;
  QCheckBox* Bold = nullptr;
  QCheckBox* Italic = nullptr;
  ColorBox* Color = nullptr;
  ColorPicker* Picker = nullptr;

  // "Schriftart:" with the size beside it, "Fett", "Kursiv", "Textfarbe:" with its picker,
  // in three rows from `row` on in the group's grid.
  static TextStyleControls Create(QGridLayout* grid, int row, QWidget* parent);
  // Colour black and font "Arial" (or what the desktop gives for it); the rest stays.
  void Preset();
  // The font (when the desktop has it), colour, bold and italic of `style`; the size stays.
  void PresetLook(const dtp::card::TTextStyle& style);
  dtp::card::TTextStyle Style() const;
};

} // namespace kartolino
