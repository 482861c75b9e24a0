#pragma once
// The "Füllung" and "Schatten" groups the frame dialog "Rahmen" and the fill dialog
// "Füllung und Schatten" both show: the same controls in the same grid. Each dialog connects them
// to its own actions and adds its own hints and rows.

#include "platform/core/color.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QWidget;

namespace kartolino {

class ColorBox;
class ColorPicker;
class FileLabel;
class SpinBox;

// "Farbe" with its colour box, "Textur" with "Nebeneinander anordnen" and the file with
// "...", "Farbverlauf" with "Farbe 1", "Farbe 2", "Füllmethode" and "Richtung".
struct FillControls {
  QGroupBox* Group = nullptr;
  // The group's grid: the kinds in column 0, their controls in columns 1 to 4. Rows a
  // dialog adds go from Grid->rowCount() on.
  QGridLayout* Grid = nullptr;
  QRadioButton* ColorKind = nullptr;
  QRadioButton* TextureKind = nullptr;
  QRadioButton* GradientKind = nullptr;
  ColorBox* Color = nullptr;
  ColorPicker* Picker = nullptr;
  QCheckBox* Tiled = nullptr;
  FileLabel* File = nullptr;
  QPushButton* Browse = nullptr;
  ColorBox* Color1 = nullptr;
  ColorBox* Color2 = nullptr;
  ColorPicker* Color1Picker = nullptr;
  ColorPicker* Color2Picker = nullptr;
  QComboBox* Method = nullptr;
  QComboBox* Direction = nullptr;

  // The group in `dialog`, "Farbe" chosen and "Farbe 1" showing white; the colour box is
  // named `colorName` (the dialogs' tests and sessions find it by that).
  static FillControls Create(QWidget* dialog, const char* colorName);
  // Entering a kind's controls chooses that kind; so does a colour picked for it (after the
  // box has taken the colour and run its action).
  void ChooseKindOnEntry() const;
  // Shows a loaded fill colour. The red that marks a shape filled by its texture or gradient
  // is no colour the user chose: the box keeps the colour it has, so that going back to
  // "Farbe" gives the letters that colour again.
  void ShowLoadedColor(dtp::TColor color, bool textureOrGradient) const;
};

// "Ein" and the four boxes, 2 each: "Intensität" and the blur (0 to 10), "Verschiebung X"
// and "Verschiebung Y" (-10 to 10).
struct ShadowControls {
  QGroupBox* Group = nullptr;
  QCheckBox* On = nullptr;
  SpinBox* Intensity = nullptr;
  SpinBox* Blur = nullptr;
  SpinBox* DeltaX = nullptr;
  SpinBox* DeltaY = nullptr;

  // The group in `dialog`; the two dialogs name the blur differently.
  static ShadowControls Create(QWidget* dialog, const char* blurCaption);
};

} // namespace kartolino
