/*
 * Builds the one-line text dialog: a line edit with a greeting button, the shared style controls,
 * and four radio buttons that choose the text kind. Round text takes an angle, and wavy text takes
 * an amplitude and a length in X and in Y. The radio ids 0 … 3 are the TTextKind numbers, which
 * KindButton and Options rely on. The widgets keep their values between uses, and each show
 * selects the whole text so that typing replaces it.
 */
#include "app/ui/dialogs/text_dialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "app/ui/dialogs/greeting_dialog.h"
#include "app/ui/widgets/dialog_helpers.h"
#include "app/ui/widgets/spin_box.h"

namespace kartolino {

using namespace dtp::card;

TextDialog::TextDialog(QWidget* parent) : QDialog(parent) {
  SetUpModalTool(*this, "textDialog", QT_TRANSLATE_NOOP("Dialogs", "Text einfügen"), true);
  auto* layout = new QVBoxLayout(this);

  auto* properties = new QGroupBox(tr("Texteigenschaften"), this);
  auto* grid = new QGridLayout(properties);
  m_Text = new QLineEdit(tr("Text"), properties);
  m_Text->setObjectName("textBox");
  m_Greeting = MakeGreetingButton(properties);
  auto* textRow = new QHBoxLayout;
  textRow->addWidget(m_Text, 1);
  textRow->addWidget(m_Greeting);
  grid->addWidget(new QLabel(tr("Text:"), properties), 0, 0);
  grid->addLayout(textRow, 0, 1);
  m_Style = TextStyleControls::Create(grid, 1, properties);
  layout->addWidget(properties);
  // A verse on one line: its lines follow each other.
  connect(m_Greeting, &QPushButton::clicked, this, [this] {
    // The verse is chosen with gkFront and flattened by GreetingAsOneLine, since the box holds a
    // single line. An empty result changes nothing.
    const QString text = ChooseGreeting(this, gkFront, m_Occasion);
    if (text.isEmpty()) return;
    m_Text->setText(GreetingAsOneLine(text));
    m_Text->setFocus();
  });

  auto* kinds = new QGroupBox(tr("Textart"), this);
  auto* kindGrid = new QGridLayout(kinds);
  m_Kinds = new QButtonGroup(this);
  const QString names[] = {tr("Normaler Text"), tr("Runder Text"), tr("Perspektive"),
                           tr("Wellenförmiger Text")};
  for (int i = 0; i < 4; ++i) {
    auto* button = new QRadioButton(names[i], kinds);
    button->setObjectName(QString("kind%1").arg(i));
    m_Kinds->addButton(button, i);
  }
  // The group is exclusive and starts on normal text, so a button is checked from here on.
  m_Kinds->button(0)->setChecked(true);
  m_Angle = new SpinBox(0, 180, 1, 2, 20, kinds);
  m_Angle->setObjectName("angleBox");
  m_WaveXAmplitude = new SpinBox(0, 10, 1, 2, 2, kinds);
  m_WaveXLength = new SpinBox(0, 200, 1, 2, 20, kinds);
  m_WaveYAmplitude = new SpinBox(0, 10, 1, 2, 0, kinds);
  m_WaveYLength = new SpinBox(0, 200, 1, 2, 0, kinds);
  m_WaveXAmplitude->setObjectName("waveXAmplitude");
  m_WaveXLength->setObjectName("waveXLength");
  m_WaveYAmplitude->setObjectName("waveYAmplitude");
  m_WaveYLength->setObjectName("waveYLength");
  // Round text shares row 1 with its angle. The wave fields take rows 4 … 6 under the wavy-text
  // button, with amplitude and length columns.
  kindGrid->addWidget(m_Kinds->button(0), 0, 0, 1, 3);
  kindGrid->addWidget(m_Kinds->button(1), 1, 0);
  kindGrid->addWidget(new QLabel(tr("Winkel:"), kinds), 1, 1);
  kindGrid->addWidget(m_Angle, 1, 2);
  kindGrid->addWidget(m_Kinds->button(2), 2, 0, 1, 3);
  kindGrid->addWidget(m_Kinds->button(3), 3, 0, 1, 3);
  kindGrid->addWidget(new QLabel(tr("Amplitude:"), kinds), 4, 1);
  kindGrid->addWidget(new QLabel(tr("Länge:"), kinds), 4, 2);
  kindGrid->addWidget(new QLabel(tr("Welle in X:"), kinds), 5, 0, Qt::AlignRight);
  kindGrid->addWidget(m_WaveXAmplitude, 5, 1);
  kindGrid->addWidget(m_WaveXLength, 5, 2);
  kindGrid->addWidget(new QLabel(tr("Welle in Y:"), kinds), 6, 0, Qt::AlignRight);
  kindGrid->addWidget(m_WaveYAmplitude, 6, 1);
  kindGrid->addWidget(m_WaveYLength, 6, 2);
  layout->addWidget(kinds);
  QPushButton* add = nullptr;
  QPushButton* cancel = nullptr;
  layout->addLayout(
      AcceptRejectButtons(*this, QT_TRANSLATE_NOOP("Dialogs", "Hinzufügen"), add, cancel));
}

void TextDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Selecting all on each show means typing replaces the text left from the last use.
  m_Text->selectAll();
  m_Text->setFocus();
}

QRadioButton* TextDialog::KindButton(TTextKind kind) const {
  // The cast holds because every button in the group is a QRadioButton. A kind outside 0 … 3 has
  // no button and gives null.
  return static_cast<QRadioButton*>(m_Kinds->button(static_cast<int>(kind)));
}

TTextOptions TextDialog::Options() const {
  TTextOptions o;
  o.Text = m_Text->text().toStdU16String();
  o.Style = m_Style.Style();
  // max turns a checkedId of -1 into 0, normal text.
  o.Kind = static_cast<TTextKind>(std::max(0, m_Kinds->checkedId()));
  // Every field is copied, whichever kind is chosen.
  o.Angle = static_cast<float>(m_Angle->value());
  o.WaveXAmplitude = static_cast<float>(m_WaveXAmplitude->value());
  o.WaveXLength = static_cast<float>(m_WaveXLength->value());
  o.WaveYAmplitude = static_cast<float>(m_WaveYAmplitude->value());
  o.WaveYLength = static_cast<float>(m_WaveYLength->value());
  return o;
}

} // namespace kartolino
