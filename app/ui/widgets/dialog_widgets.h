#pragma once
// The small controls the property and insert dialogs are made of.

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QLabel>
#include <QToolButton>
#include <functional>

#include "platform/core/color.h"

class QColorDialog;
class QHBoxLayout;
class QPushButton;

namespace kartolino {

// --- the foot of a dialog --------------------------------------------------------------

// The default button (`okText`, marked for translation in the context "Dialogs") and, when
// `cancel` is given, "Abbrechen" after it, right-aligned in a row; the caller connects them.
QHBoxLayout* FootButtons(QWidget* parent, const char* okText, QPushButton*& ok,
                         QPushButton** cancel = nullptr);

// --- hints --------------------------------------------------------------------------------

// Hints are written with CR LF line breaks; a rich-text hint (one starting with a tag) would
// lose them, so there they become <br>.
void SetHint(QWidget* widget, QString hint);

// The hint of every "Nebeneinander anordnen" box, in the window's language.
QString TiledHint();

// --- colours ------------------------------------------------------------------------------

// A platform colour (0x00BBGGRR; system colours resolved to their current RGB) as a QColor.
QColor ToQColor(dtp::TColor color);
// The platform colour of a QColor (its alpha dropped).
dtp::TColor FromQColor(const QColor& color);
// A colour box's colour as a gradient colour: opaque, system colours resolved.
dtp::TColor32 ToColor32(dtp::TColor color);
// A gradient colour as a colour box shows it: its alpha dropped.
dtp::TColor FromColor32(dtp::TColor32 color);

// Whether a focus event is the user (or code) entering the control: not the window coming
// back to the front, nor a popup of the control closing.
bool IsEntering(const QFocusEvent* event);

// Runs `entered` whenever `widget` is entered (IsEntering); the watcher lives as long as
// the widget.
void OnEntered(QWidget* widget, std::function<void()> entered);

// Flags of the small property dialogs: a tool window on top of the main window, with a close
// button in its title bar only where asked for.
Qt::WindowFlags ToolWindowFlags(bool closeButton);
// Keeps a dialog's place: the first time it is shown it is centred over its parent's window
// (on the screen without one); every later time it opens exactly where it was last, frame
// or no frame, so it never creeps down the screen. Installing it again does nothing.
void KeepPlace(QWidget& dialog);
// A fixed list of the captions of the gradient's fill methods or directions, in the order
// of their values.
QComboBox* GradientMethodList(QWidget* parent);
QComboBox* GradientDirectionList(QWidget* parent);

// --- spin box -----------------------------------------------------------------------------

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

// --- colour box ---------------------------------------------------------------------------

// A drop-down list of the standard colours that also holds any other colour (shown as an
// extra entry at the top while it is the box's colour). Its value is a platform colour;
// colorChanged fires whenever the colour really changes, by the user or by SetColor.
// With `customEntry` the list ends with "Weitere Farben ..." which opens the colour dialog
// (Qt's own, fully expanded, any colour) preset with the box's colour.
class ColorBox : public QComboBox {
  Q_OBJECT
public:
  explicit ColorBox(QWidget* parent = nullptr, bool customEntry = false);

  dtp::TColor Color() const { return m_Color; }
  // Takes the colour; colorChanged fires when it differs from the current one.
  void SetColor(dtp::TColor color);
  // Takes the colour without firing colorChanged (a box that only shows a value).
  void ShowColor(dtp::TColor color);
  bool HasCustomEntry() const { return m_CustomEntry; }
  // The index of "Weitere Farben …", -1 without it.
  int CustomEntryIndex() const;
  // Opens the colour dialog as the custom entry does; true when it ended with OK.
  bool ChooseColor();

  // The standard colours in list order and their names in the window's language.
  static QList<QPair<dtp::TColor, QString>> StandardColors();

signals:
  void colorChanged(dtp::TColor color);
  void entered();

protected:
  void focusInEvent(QFocusEvent* event) override;

private:
  void Store(dtp::TColor color);
  void IndexChosen(int index);

  dtp::TColor m_Color = dtp::clBlack;
  bool m_CustomEntry = false;
  bool m_HasOther = false; // the first entry holds a colour that is not standard
  bool m_Choosing = false;
};

// A small button beside a colour box: opens the colour dialog preset with the box's colour;
// on OK the box takes the chosen colour (its colorChanged fires when it differs), then
// picked() fires (also when the colour stayed the same).
class ColorPicker : public QToolButton {
  Q_OBJECT
public:
  explicit ColorPicker(ColorBox* box, QWidget* parent = nullptr);
  ColorBox* Box() const { return m_Box; }
  // What a click does; true when the dialog ended with OK.
  bool Pick();

signals:
  void picked();

private:
  ColorBox* m_Box;
};

// The colour dialog the boxes and pickers open: Qt's own, preset with `color`; true and
// the chosen colour when it ended with OK.
bool RunColorDialog(QWidget* parent, dtp::TColor& color);

// --- fonts --------------------------------------------------------------------------------

// The installed font families, each shown by its name and the example text "Abc" at size 16
// in the font itself.
class FontBox : public QFontComboBox {
  Q_OBJECT
public:
  explicit FontBox(QWidget* parent = nullptr);
  QString Family() const { return currentFont().family(); }
  // A family that is not installed keeps the current one; false then.
  bool SetFamily(const QString& family);

signals:
  void entered();

protected:
  void focusInEvent(QFocusEvent* event) override;
};

// The sizes the chosen font offers; the size can also be typed. Starts at 10.
class SizeBox : public QComboBox {
  Q_OBJECT
public:
  // With a font box the list follows its family.
  explicit SizeBox(FontBox* font = nullptr, QWidget* parent = nullptr);
  // The size typed or chosen, rounded to a whole number; -1 when the text is not a number.
  int Size() const;
  void SetSize(int size);
  // Lists the sizes of the family; the text stays as it is.
  void SetFamily(const QString& family);

signals:
  void entered();

protected:
  void focusInEvent(QFocusEvent* event) override;
};

// --- file label ---------------------------------------------------------------------------

// One line showing a file path, shortened with an ellipsis in the middle when it does not
// fit (the whole path is its tool tip).
class FileLabel : public QLabel {
  Q_OBJECT
public:
  explicit FileLabel(QWidget* parent = nullptr);
  const QString& FileName() const { return m_FileName; }
  void SetFileName(const QString& fileName);
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void Elide();
  QString m_FileName;
};

} // namespace kartolino
