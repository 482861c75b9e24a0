/*
 * Builds the fill and shadow groups that two dialogs share, as plain structs of widget pointers.
 * Create makes each control with the group box as parent (the button group with the dialog as
 * parent), gives the controls object names, lays them in a grid and returns the struct by value.
 * Qt's parent chain owns the widgets, not the struct, so every copy points at the same controls. A
 * dialog calls Create, may add rows from Grid->rowCount() on, and may call ChooseKindOnEntry so
 * that touching a kind's controls checks its radio button. ShowLoadedColor keeps the fill marker
 * colour out of the colour box when a dialog loads.
 */
#include "app/ui/widgets/fill_controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "app/card/card_objects.h"
#include "app/ui/widgets/color_box.h"
#include "app/ui/widgets/color_picker.h"
#include "app/ui/widgets/dialog_helpers.h"
#include "app/ui/widgets/file_label.h"
#include "app/ui/widgets/spin_box.h"
#include "engine/kinds/effects/gradient_effect.h"

namespace kartolino {

namespace {
// The engine's captions of the two gradient lists, for lupdate: shown translated in the
// context "Gradient" (a caption without a translation is shown as it is).
[[maybe_unused]] const char* const kGradientCaptions[] = {
    QT_TRANSLATE_NOOP("Gradient", "links"),
    QT_TRANSLATE_NOOP("Gradient", "oben"),
    QT_TRANSLATE_NOOP("Gradient", "diagonal oben"),
    QT_TRANSLATE_NOOP("Gradient", "diagonal unten"),
    QT_TRANSLATE_NOOP("Gradient", "links oben"),
    QT_TRANSLATE_NOOP("Gradient", "rechts oben"),
    QT_TRANSLATE_NOOP("Gradient", "links unten"),
    QT_TRANSLATE_NOOP("Gradient", "rechts unten"),
    QT_TRANSLATE_NOOP("Gradient", "Mitte"),
    QT_TRANSLATE_NOOP("Gradient", "Farbe 1 → Farbe 2"),
    QT_TRANSLATE_NOOP("Gradient", "Farbe 2 → Farbe 1"),
    QT_TRANSLATE_NOOP("Gradient", "Farbe 1 → Farbe 2 → Farbe 1"),
    QT_TRANSLATE_NOOP("Gradient", "Farbe 2 → Farbe 1 → Farbe 2"),
};

// A fill method's caption as the window writes it: the engine's "Farbe1 -> Farbe2" reads
// "Farbe 1 → Farbe 2", the colours named as their boxes are.
QString MethodCaption(const char* engineCaption) {
  QString caption = QString::fromUtf8(engineCaption);
  // Example: the engine's "Farbe1 -> Farbe2" becomes "Farbe 1 → Farbe 2". That matches an entry
  // marked above, so the lookup finds its translation; a caption with no entry comes back
  // unchanged.
  caption.replace("Farbe1", "Farbe 1").replace("Farbe2", "Farbe 2").replace(" -> ", " → ");
  return QCoreApplication::translate("Gradient", caption.toUtf8().constData());
}

// A fixed list of the captions of the gradient's fill methods or directions, in the order
// of their values.
QComboBox* GradientMethodList(QWidget* parent) {
  auto* list = new QComboBox(parent);
  // Items are added in the order of the engine's table, so list index n is entry n of that table.
  for (const auto& choice : dtp::kGradientFillMethods) list->addItem(MethodCaption(choice.Caption));
  return list;
}

QComboBox* GradientDirectionList(QWidget* parent) {
  auto* list = new QComboBox(parent);
  // Direction captions need no rewriting; they are looked up as they stand.
  for (const auto& choice : dtp::kGradientDirections)
    list->addItem(QCoreApplication::translate("Gradient", choice.Caption));
  return list;
}

QRadioButton* Kind(const char* caption, const char* name, QWidget* parent) {
  auto* button = new QRadioButton(QCoreApplication::translate("Dialogs", caption), parent);
  button->setObjectName(name);
  return button;
}

ColorBox* NamedColorBox(const char* name, QWidget* parent) {
  // true: each fill colour box ends with the "Weitere Farben ..." entry.
  auto* box = new ColorBox(parent, true);
  box->setObjectName(name);
  return box;
}

// A colour box stretched, its picker beside it.
QHBoxLayout* ColorRow(ColorBox* box, ColorPicker* picker) {
  auto* row = new QHBoxLayout;
  row->addWidget(box, 1);
  row->addWidget(picker);
  return row;
}

SpinBox* ShadowBox(const char* name, double minimum, QWidget* parent) {
  // Range from the minimum to 10, step 1, two decimals, starting at 2; only the minimum differs
  // between the shadow boxes.
  auto* box = new SpinBox(minimum, 10, 1, 2, 2, parent);
  box->setObjectName(name);
  return box;
}

} // namespace

FillControls FillControls::Create(QWidget* dialog, const char* colorName) {
  FillControls c;
  QGroupBox* group = c.Group =
      new QGroupBox(QCoreApplication::translate("Dialogs", "Füllung"), dialog);
  c.ColorKind = Kind(QT_TRANSLATE_NOOP("Dialogs", "Farbe"), "colorKind", group);
  c.TextureKind = Kind(QT_TRANSLATE_NOOP("Dialogs", "Textur"), "textureKind", group);
  c.GradientKind = Kind(QT_TRANSLATE_NOOP("Dialogs", "Farbverlauf"), "gradientKind", group);
  // The three kinds are joined in one button group; checking ColorKind afterwards makes "Farbe"
  // the starting choice.
  auto* kinds = new QButtonGroup(dialog);
  for (QRadioButton* b : {c.ColorKind, c.TextureKind, c.GradientKind}) kinds->addButton(b);
  c.ColorKind->setChecked(true);
  // The plain colour box takes the caller's name so each dialog's box can be found by its own
  // name; the other controls share fixed names.
  c.Color = NamedColorBox(colorName, group);
  c.Picker = new ColorPicker(c.Color, group);
  c.Tiled = new QCheckBox(QCoreApplication::translate("Dialogs", "Nebeneinander anordnen"), group);
  c.Tiled->setObjectName("tiled");
  c.File = new FileLabel(group);
  c.File->setObjectName("textureFile");
  c.Browse = new QPushButton("...", group);
  c.Browse->setObjectName("browse");
  // So that "..." does not become the default button when it takes the focus, which leaves Enter
  // to the dialog's own default.
  c.Browse->setAutoDefault(false);
  // The button is kept just wider than its "..." (text width plus 24 pixels), so the file label
  // stretches over the rest of the row.
  c.Browse->setMaximumWidth(c.Browse->fontMetrics().horizontalAdvance("...") + 24);
  c.Color1 = NamedColorBox("color1", group);
  // ShowColor, not SetColor: no colorChanged fires while the controls are being built; Color2
  // keeps the colour the box starts with.
  c.Color1->ShowColor(dtp::clWhite);
  c.Color2 = NamedColorBox("color2", group);
  c.Color1Picker = new ColorPicker(c.Color1, group);
  c.Color2Picker = new ColorPicker(c.Color2, group);
  c.Method = GradientMethodList(group);
  c.Method->setObjectName("method");
  c.Direction = GradientDirectionList(group);
  c.Direction->setObjectName("direction");

  QGridLayout* grid = c.Grid = new QGridLayout(group);
  // Rows: 0 colour, 1 tiled check box, 2 file and browse, 3 gradient colours, 4 method and
  // direction. The first three rows span columns 1 to 4, and the gradient rows split those columns
  // into label and control pairs. row++ in a row's last call moves on only after that call has
  // used the row.
  int row = 0;
  grid->addWidget(c.ColorKind, row, 0);
  grid->addLayout(ColorRow(c.Color, c.Picker), row++, 1, 1, 4);
  grid->addWidget(c.TextureKind, row, 0);
  grid->addWidget(c.Tiled, row++, 1, 1, 4);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(c.File, 1);
  fileRow->addWidget(c.Browse);
  grid->addLayout(fileRow, row++, 1, 1, 4);
  grid->addWidget(c.GradientKind, row, 0);
  grid->addWidget(new QLabel(QCoreApplication::translate("Dialogs", "Farbe 1"), group), row, 1);
  grid->addLayout(ColorRow(c.Color1, c.Color1Picker), row, 2);
  grid->addWidget(new QLabel(QCoreApplication::translate("Dialogs", "Farbe 2"), group), row, 3);
  grid->addLayout(ColorRow(c.Color2, c.Color2Picker), row++, 4);
  grid->addWidget(new QLabel(QCoreApplication::translate("Dialogs", "Füllmethode"), group), row, 1);
  grid->addWidget(c.Method, row, 2);
  grid->addWidget(new QLabel(QCoreApplication::translate("Dialogs", "Richtung"), group), row, 3);
  grid->addWidget(c.Direction, row, 4);
  return c;
}

void FillControls::ChooseKindOnEntry() const {
  // choose yields a separate lambda per radio button. Each is connected with that button as
  // context, so the connection ends when the button is destroyed.
  const auto choose = [](QRadioButton* kind) { return [kind] { kind->setChecked(true); }; };
  QObject::connect(Color, &ColorBox::entered, ColorKind, choose(ColorKind));
  // The check box and the two lists have no entered signal, so OnEntered watches their focus
  // instead.
  OnEntered(Tiled, choose(TextureKind));
  for (ColorBox* box : {Color1, Color2})
    QObject::connect(box, &ColorBox::entered, GradientKind, choose(GradientKind));
  for (QComboBox* list : {Method, Direction}) OnEntered(list, choose(GradientKind));
  // picked fires after the box has already taken the chosen colour, so choosing the kind comes
  // last.
  QObject::connect(Picker, &ColorPicker::picked, ColorKind, choose(ColorKind));
  for (ColorPicker* picker : {Color1Picker, Color2Picker})
    QObject::connect(picker, &ColorPicker::picked, GradientKind, choose(GradientKind));
}

void FillControls::ShowLoadedColor(dtp::TColor color, bool textureOrGradient) const {
  // Example: a textured shape loads with kFillMarkColor; the call returns and the box keeps its
  // earlier colour. Any other colour, or the marker colour on a plain colour fill, goes to
  // SetColor, which may fire colorChanged.
  if (textureOrGradient && color == dtp::card::kFillMarkColor) return;
  Color->SetColor(color);
}

ShadowControls ShadowControls::Create(QWidget* dialog, const char* blurCaption) {
  ShadowControls c;
  QGroupBox* group = c.Group =
      new QGroupBox(QCoreApplication::translate("Dialogs", "Schatten"), dialog);
  c.On = new QCheckBox(QCoreApplication::translate("Dialogs", "Ein"), group);
  c.On->setObjectName("shadowOn");
  // Intensity and blur start at 0 and the two offsets at -10; all four end at 10.
  c.Intensity = ShadowBox("intensity", 0, group);
  c.Blur = ShadowBox("blur", 0, group);
  c.DeltaX = ShadowBox("deltaX", -10, group);
  c.DeltaY = ShadowBox("deltaY", -10, group);
  // Only the blur and the offsets are shown with " mm"; the intensity has no unit.
  for (SpinBox* box : {c.Blur, c.DeltaX, c.DeltaY}) box->setSuffix(" mm");
  auto* grid = new QGridLayout(group);
  grid->addWidget(c.On, 0, 0, 1, 4);
  grid->addWidget(new QLabel(QCoreApplication::translate("Dialogs", "Intensität"), group), 1, 0);
  grid->addWidget(c.Intensity, 1, 1);
  // blurCaption is translated at run time in the context "Dialogs": a caption marked for that
  // context gets its translation, any other is shown as passed.
  grid->addWidget(new QLabel(QCoreApplication::translate("Dialogs", blurCaption), group), 1, 2);
  grid->addWidget(c.Blur, 1, 3);
  grid->addWidget(new QLabel(QCoreApplication::translate("Dialogs", "Verschiebung X"), group), 2,
                  0);
  grid->addWidget(c.DeltaX, 2, 1);
  grid->addWidget(new QLabel(QCoreApplication::translate("Dialogs", "Verschiebung Y"), group), 2,
                  2);
  grid->addWidget(c.DeltaY, 2, 3);
  return c;
}

} // namespace kartolino
