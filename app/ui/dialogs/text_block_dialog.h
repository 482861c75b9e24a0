#pragma once
// "Mehrzeiligen Text einfügen": a text block, its style and alignment. The dialog keeps its
// values from one use to the next, apart from what the command presets.

#include <QDialog>

#include "app/card/card_objects.h"
#include "app/ui/widgets/text_style_controls.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace kartolino {

class TextBlockDialog : public QDialog {
  Q_OBJECT
public:
  explicit TextBlockDialog(QWidget* parent = nullptr);
  void Preset() { m_Style.Preset(); }
  dtp::card::TTextBlockOptions Options() const;

  const TextStyleControls& StyleControls() const { return m_Style; }

private:
  QPlainTextEdit* m_Text;
  QPushButton* m_Greeting;
  TextStyleControls m_Style;
  QComboBox* m_Align;
  QPushButton* m_Add;
};

} // namespace kartolino
