#pragma once
// "Text einfügen": one line of text, its style and how it is bent. The dialog keeps its
// values from one use to the next, apart from what the command presets.

#include <QDialog>

#include "app/card/card_objects.h"
#include "app/card/card_text_look.h"
#include "app/ui/widgets/text_style_controls.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kartolino {

class SpinBox;

class TextDialog : public QDialog {
  Q_OBJECT
public:
  explicit TextDialog(QWidget* parent = nullptr);
  void Preset() { m_Style.Preset(); }
  // The look of the card's texts (its alignment aside: a line has none).
  void PresetLook(const dtp::card::TTextLook& look) { m_Style.PresetLook(look.Style); }
  // The card's occasion, which "Spruch auswählen" starts with (-1: none).
  void SetOccasion(int occasion) { m_Occasion = occasion; }
  dtp::card::TTextOptions Options() const;

  const TextStyleControls& StyleControls() const { return m_Style; }
  QRadioButton* KindButton(dtp::card::TTextKind kind) const;

protected:
  // Opens with its text selected, so typing replaces it.
  void showEvent(QShowEvent* event) override;

private:
  QLineEdit* m_Text;
  QPushButton* m_Greeting;
  TextStyleControls m_Style;
  QButtonGroup* m_Kinds;
  SpinBox* m_Angle;
  SpinBox* m_WaveXAmplitude;
  SpinBox* m_WaveXLength;
  SpinBox* m_WaveYAmplitude;
  SpinBox* m_WaveYLength;
  int m_Occasion = -1;
};

} // namespace kartolino
