/*
 * Builds the multi-line text dialog: a text box, the shared style controls, an alignment list, and
 * a button that fills the box from the greeting book. A chosen verse replaces the text, centres it
 * and is remembered in m_Verse. VerseChosen therefore stays true only while the box still holds
 * exactly that verse, and any edit ends it. Options splits the box into one line per newline.
 */
#include "app/ui/dialogs/text_block_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/dialogs/greeting_dialog.h"
#include "app/ui/widgets/dialog_helpers.h"

namespace kartolino {

using namespace dtp::card;

TextBlockDialog::TextBlockDialog(QWidget* parent) : QDialog(parent) {
  SetUpModalTool(*this, "textBlockDialog",
                 QT_TRANSLATE_NOOP("Dialogs", "Mehrzeiligen Text einfügen"), false);
  auto* layout = new QVBoxLayout(this);
  auto* properties = new QGroupBox(tr("Texteigenschaften"), this);
  auto* grid = new QGridLayout(properties);
  m_Text = new QPlainTextEdit(tr("Text"), properties);
  m_Text->setObjectName("textBox");
  m_Text->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_Text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_Text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_Greeting = MakeGreetingButton(properties);
  grid->addWidget(new QLabel(tr("Text:"), properties), 0, 0, Qt::AlignTop);
  grid->addWidget(m_Text, 0, 1);
  grid->addWidget(m_Greeting, 1, 1, Qt::AlignRight);
  // Create starts its rows at grid row 2, and the alignment goes on row 5 below them.
  m_Style = TextStyleControls::Create(grid, 2, properties);
  m_Align = new QComboBox(properties);
  m_Align->setObjectName("alignmentList");
  // The row order is TBlockAlign's numbering: PresetLook and Options convert between index and
  // value directly.
  m_Align->addItems({tr("links"), tr("zentriert"), tr("rechts")});
  grid->addWidget(new QLabel(tr("Ausrichtung:"), properties), 5, 0);
  grid->addWidget(m_Align, 5, 1);
  layout->addWidget(properties);
  connect(m_Greeting, &QPushButton::clicked, this, [this] {
    const QString text = ChooseGreeting(this, gkVerse, m_Occasion);
    if (text.isEmpty()) return;
    m_Text->setPlainText(text);
    // A verse is centred, as verses are.
    m_Verse = m_Text->toPlainText();
    m_Align->setCurrentIndex(static_cast<int>(TBlockAlign::Centre));
    m_Add->setFocus();
  });
  QPushButton* cancel = nullptr;
  layout->addLayout(
      AcceptRejectButtons(*this, QT_TRANSLATE_NOOP("Dialogs", "Hinzufügen"), m_Add, cancel));
}

void TextBlockDialog::Preset() {
  m_Style.Preset();
  // The verse is forgotten so that one chosen in an earlier use does not count for new text.
  m_Verse.clear();
}

void TextBlockDialog::PresetLook(const TTextLook& look) {
  m_Style.PresetLook(look.Style);
  m_Align->setCurrentIndex(static_cast<int>(look.Align));
}

bool TextBlockDialog::VerseChosen() const {
  return !m_Verse.isEmpty() && m_Text->toPlainText() == m_Verse;
}

TTextBlockOptions TextBlockDialog::Options() const {
  TTextBlockOptions o;
  o.Lines.clear();
  // The box's lines, as typed (an empty box gives one empty line).
  for (const QString& line : m_Text->toPlainText().split('\n'))
    o.Lines.push_back(line.toStdU16String());
  o.Style = m_Style.Style();
  // With no row selected (-1), the first row, left, is used.
  o.Align = static_cast<TBlockAlign>(std::max(0, m_Align->currentIndex()));
  return o;
}

} // namespace kartolino
