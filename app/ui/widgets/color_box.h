#pragma once

#include <QColor>
#include <QComboBox>
#include <QList>
#include <QPair>

#include "platform/core/color.h"

namespace kartolino {

// A platform colour (0x00BBGGRR; system colours resolved to their current RGB) as a QColor.
QColor ToQColor(dtp::TColor color);
// The platform colour of a QColor (its alpha dropped).
dtp::TColor FromQColor(const QColor& color);
// A colour box's colour as a gradient colour: opaque, system colours resolved.
dtp::TColor32 ToColor32(dtp::TColor color);
// A gradient colour as a colour box shows it: its alpha dropped.
dtp::TColor FromColor32(dtp::TColor32 color);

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

// The colour dialog the boxes and pickers open: Qt's own, preset with `color`; true and
// the chosen colour when it ended with OK.
bool RunColorDialog(QWidget* parent, dtp::TColor& color);

} // namespace kartolino
