#pragma once
// "Mehrzeiligen Text einfügen": a text block, its style and alignment. The dialog keeps its
// values from one use to the next, apart from what the command presets.

#include <QDialog>

#include "app/card/card_objects.h"
#include "app/card/card_text_look.h"
#include "app/ui/widgets/text_style_controls.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace kartolino {

class TextBlockDialog : public QDialog {
  Q_OBJECT
public:
  explicit TextBlockDialog(QWidget* parent = nullptr);
  void Preset();
  // The look of the card's texts: font, colour and alignment.
  void PresetLook(const dtp::card::TTextLook& look);
  // The card's occasion, which "Spruch auswählen" starts with (-1: none).
  void SetOccasion(int occasion) { m_Occasion = occasion; }
  // Whether the text is a verse chosen from the book, as chosen: it goes in the middle of
  // its panel, centred.
  bool VerseChosen() const;
  dtp::card::TTextBlockOptions Options() const;

  const TextStyleControls& StyleControls() const { return m_Style; }

private:
  QPlainTextEdit* m_Text;
  QPushButton* m_Greeting;
  TextStyleControls m_Style;
  QComboBox* m_Align;
  QPushButton* m_Add;
  int m_Occasion = -1;
  QString m_Verse; // the verse last chosen from the book
};

} // namespace kartolino
