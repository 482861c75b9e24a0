/*
 * Builds the three insert dialogs from shared pieces. SetUpWindow makes each a modal tool window,
 * Buttons wires the default and cancel buttons to accept and reject, and AddStyleRows fills three
 * grid rows with the font, style and colour controls held in a TextStyleControls. Each dialog only
 * holds controls; the caller reads them after exec through Options, Style or the background
 * getters, which turn the widgets' values into the card structures. Both text dialogs have a
 * greeting button that runs ChooseGreeting: the single-line dialog joins a verse onto one line,
 * and the block dialog takes it as it is.
 */
#include "app/ui/dialogs/insert_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/ui/widgets/dialog_widgets.h"
#include "app/ui/dialogs/greeting_dialog.h"

namespace kartolino {

using namespace dtp::card;

namespace {

// Small tool windows with a close button; `onTop` keeps them over the main window. The
// caption is marked for translation in the context "Dialogs".
void SetUpWindow(QDialog& dialog, const char* name, const char* caption, bool onTop) {
  dialog.setObjectName(name);
  dialog.setWindowTitle(QCoreApplication::translate("Dialogs", caption));
  // Tool windows get a title bar with only a close button; WindowStaysOnTopHint is added only for
  // the on-top dialogs.
  Qt::WindowFlags flags = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  if (onTop) flags |= Qt::WindowStaysOnTopHint;
  dialog.setWindowFlags(flags);
  dialog.setModal(true);
}

// The default button ("Hinzufügen" or "OK") ends the dialog with OK, "Abbrechen" with Cancel.
QHBoxLayout* Buttons(QDialog& dialog, const char* okText, QPushButton*& ok, QPushButton*& cancel) {
  // FootButtons creates the two buttons and returns their row; the connections make the default
  // button accept and the other reject, so exec reports which one ended the dialog.
  QHBoxLayout* row = FootButtons(&dialog, okText, ok, &cancel);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  return row;
}

// "Schriftart:" with the size beside it, "Fett", "Kursiv", "Textfarbe:" with its picker,
// from `row` on in the group's grid.
void AddStyleRows(QGridLayout* grid, int row, QWidget* parent, TextStyleControls& c) {
  c.Font = new FontBox(parent);
  c.Font->setObjectName("fontBox");
  // The size box is built with the font box it belongs to.
  c.Size = new SizeBox(c.Font, parent);
  c.Size->setObjectName("sizeBox");
  auto* fontRow = new QHBoxLayout;
  fontRow->addWidget(c.Font, 1);
  fontRow->addWidget(c.Size);
  grid->addWidget(new QLabel(QCoreApplication::translate("Dialogs", "Schriftart:"), parent), row,
                  0);
  grid->addLayout(fontRow, row, 1);
  c.Bold = new QCheckBox(QCoreApplication::translate("Dialogs", "Fett"), parent);
  c.Bold->setObjectName("boldBox");
  c.Italic = new QCheckBox(QCoreApplication::translate("Dialogs", "Kursiv"), parent);
  c.Italic->setObjectName("italicBox");
  auto* styleRow = new QHBoxLayout;
  styleRow->addWidget(c.Bold);
  styleRow->addWidget(c.Italic);
  styleRow->addStretch(1);
  // The Bold and Italic row has no label and sits under the font in column 1; the grid ends up
  // using rows `row` to `row + 2`.
  grid->addLayout(styleRow, row + 1, 1);
  c.Color = new ColorBox(parent);
  c.Color->setObjectName("colorBox");
  c.Picker = new ColorPicker(c.Color, parent);
  c.Picker->setObjectName("colorPicker");
  auto* colorRow = new QHBoxLayout;
  colorRow->addWidget(c.Color, 1);
  colorRow->addWidget(c.Picker);
  grid->addWidget(new QLabel(QCoreApplication::translate("Dialogs", "Textfarbe:"), parent), row + 2,
                  0);
  grid->addLayout(colorRow, row + 2, 1);
}

// "Spruch auswählen …", which opens the book of greetings.
QPushButton* MakeGreetingButton(QWidget* parent) {
  // A local copy in this file, with the same caption, tooltip and object name as the chooser's
  // own.
  auto* button =
      new QPushButton(QCoreApplication::translate("Dialogs", "Spruch auswählen …"), parent);
  button->setObjectName("greetingButton");
  button->setToolTip(
      QCoreApplication::translate("Dialogs", "Einen Spruch für den Anlass der Karte wählen"));
  return button;
}

} // namespace

void TextStyleControls::Preset() {
  Color->SetColor(dtp::clBlack);
  // Without Arial installed, the face the desktop puts in its place.
  if (!Font->SetFamily("Arial")) Font->SetFamily(QFontInfo(QFont("Arial")).family());
}

TTextStyle TextStyleControls::Style() const {
  TTextStyle style;
  style.FontName = Font->Family().toStdString();
  style.Color = Color->Color();
  // The size box's value becomes the point size as float.
  style.Points = static_cast<float>(Size->Size());
  style.Bold = Bold->isChecked();
  style.Italic = Italic->isChecked();
  return style;
}

// --- "Text einfügen" -------------------------------------------------------------------------

TextDialog::TextDialog(QWidget* parent) : QDialog(parent) {
  // Kept above the main window (onTop true), unlike the text block dialog.
  SetUpWindow(*this, "textDialog", QT_TRANSLATE_NOOP("Dialogs", "Text einfügen"), true);
  auto* layout = new QVBoxLayout(this);

  auto* properties = new QGroupBox(tr("Texteigenschaften"), this);
  auto* grid = new QGridLayout(properties);
  // The field starts with the translated word "Text".
  m_Text = new QLineEdit(tr("Text"), properties);
  m_Text->setObjectName("textBox");
  m_Greeting = MakeGreetingButton(properties);
  auto* textRow = new QHBoxLayout;
  textRow->addWidget(m_Text, 1);
  textRow->addWidget(m_Greeting);
  grid->addWidget(new QLabel(tr("Text:"), properties), 0, 0);
  grid->addLayout(textRow, 0, 1);
  // The style controls take grid rows 1 to 3, under the text row.
  AddStyleRows(grid, 1, properties, m_Style);
  layout->addWidget(properties);
  // A verse on one line: its lines follow each other.
  connect(m_Greeting, &QPushButton::clicked, this, [this] {
    // Opens the chooser on front lines; no occasion is passed, so the chooser keeps its last one.
    const QString text = ChooseGreeting(this, gkFront);
    // An empty result means the user cancelled or the book could not be read, and the field keeps
    // its text.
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
    // Button ids 0 to 3 are used directly as TTextKind values by KindButton and Options, so the
    // order of `names` follows that enum.
    m_Kinds->addButton(button, i);
  }
  // Normal text is checked from the start.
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
  // Only the round text button shares its row, with the angle; the other kinds span all three
  // columns, and the wave boxes sit in rows 5 and 6 under the "Amplitude:" and "Länge:" headings.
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
  layout->addLayout(Buttons(*this, QT_TRANSLATE_NOOP("Dialogs", "Hinzufügen"), m_Add, m_Cancel));
}

QRadioButton* TextDialog::KindButton(TTextKind kind) const {
  return static_cast<QRadioButton*>(m_Kinds->button(static_cast<int>(kind)));
}

SpinBox* TextDialog::WaveBox(bool x, bool length) const {
  // `x` picks the X or Y wave, and `length` picks length over amplitude: WaveBox(false, true) is
  // the Y length.
  return x ? (length ? m_WaveXLength : m_WaveXAmplitude)
           : (length ? m_WaveYLength : m_WaveYAmplitude);
}

TTextOptions TextDialog::Options() const {
  TTextOptions o;
  o.Text = m_Text->text().toStdU16String();
  o.Style = m_Style.Style();
  // checkedId is -1 when no button is checked; that case maps to kind 0.
  o.Kind = static_cast<TTextKind>(std::max(0, m_Kinds->checkedId()));
  o.Angle = static_cast<float>(m_Angle->value());
  o.WaveXAmplitude = static_cast<float>(m_WaveXAmplitude->value());
  o.WaveXLength = static_cast<float>(m_WaveXLength->value());
  o.WaveYAmplitude = static_cast<float>(m_WaveYAmplitude->value());
  o.WaveYLength = static_cast<float>(m_WaveYLength->value());
  return o;
}

// --- "Mehrzeiligen Text einfügen" ------------------------------------------------------------

TextBlockDialog::TextBlockDialog(QWidget* parent) : QDialog(parent) {
  // Not kept on top, unlike the other two dialogs.
  SetUpWindow(*this, "textBlockDialog", QT_TRANSLATE_NOOP("Dialogs", "Mehrzeiligen Text einfügen"),
              false);
  auto* layout = new QVBoxLayout(this);
  auto* properties = new QGroupBox(tr("Texteigenschaften"), this);
  auto* grid = new QGridLayout(properties);
  m_Text = new QPlainTextEdit(tr("Text"), properties);
  m_Text->setObjectName("textBox");
  // No wrapping, so each visible line is one line of the block; long lines scroll sideways
  // instead.
  m_Text->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_Text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_Text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_Greeting = MakeGreetingButton(properties);
  grid->addWidget(new QLabel(tr("Text:"), properties), 0, 0, Qt::AlignTop);
  grid->addWidget(m_Text, 0, 1);
  grid->addWidget(m_Greeting, 1, 1, Qt::AlignRight);
  // Style rows 2 to 4, below the text box and the greeting button, leaving row 5 for the
  // alignment.
  AddStyleRows(grid, 2, properties, m_Style);
  m_Align = new QComboBox(properties);
  m_Align->setObjectName("alignmentList");
  // Item index 0, 1 or 2 (left, centred, right) becomes the TBlockAlign value in Options, so the
  // order matches that enum.
  m_Align->addItems({tr("links"), tr("zentriert"), tr("rechts")});
  grid->addWidget(new QLabel(tr("Ausrichtung:"), properties), 5, 0);
  grid->addWidget(m_Align, 5, 1);
  layout->addWidget(properties);
  connect(m_Greeting, &QPushButton::clicked, this, [this] {
    // Opens the chooser on verses; the verse replaces the whole text with its line breaks kept,
    // and focus moves to the add button.
    const QString text = ChooseGreeting(this, gkVerse);
    if (text.isEmpty()) return;
    m_Text->setPlainText(text);
    m_Add->setFocus();
  });
  layout->addLayout(Buttons(*this, QT_TRANSLATE_NOOP("Dialogs", "Hinzufügen"), m_Add, m_Cancel));
}

TTextBlockOptions TextBlockDialog::Options() const {
  TTextBlockOptions o;
  // Cleared first so only the box's lines end up in the options.
  o.Lines.clear();
  // The box's lines, as typed (an empty box gives one empty line).
  for (const QString& line : m_Text->toPlainText().split('\n'))
    o.Lines.push_back(line.toStdU16String());
  o.Style = m_Style.Style();
  // An empty combo box gives index -1, which maps to 0.
  o.Align = static_cast<TBlockAlign>(std::max(0, m_Align->currentIndex()));
  return o;
}

// --- "Hintergrund" -----------------------------------------------------------------------------

BackgroundDialog::BackgroundDialog(std::function<QString(QWidget*)> chooseFile, QWidget* parent)
    : QDialog(parent), m_ChooseFile(std::move(chooseFile)) {
  // On top and modal like the text dialog; the file chooser is supplied by the caller.
  SetUpWindow(*this, "backgroundDialog", QT_TRANSLATE_NOOP("Dialogs", "Hintergrund"), true);
  auto* layout = new QVBoxLayout(this);
  m_None = new QRadioButton(tr("kein Hintergrund"), this);
  m_None->setObjectName("noneButton");
  m_None->setToolTip(tr("<b>Die Seite bekommt keinen Hintergrund.</b>"));
  // "kein Hintergrund" is the starting choice until Preset or the user changes it.
  m_None->setChecked(true);
  m_Texture = new QRadioButton(tr("Textur / Hintergrundgrafik"), this);
  m_Texture->setObjectName("textureButton");
  m_Texture->setToolTip(
      tr("<b>Die Seite wird mit der gewählten Textur oder Grafik hinterlegt.</b>"));
  m_Tiled = new QCheckBox(tr("Nebeneinander anordnen"), this);
  m_Tiled->setObjectName("tiledBox");
  // Tiling starts ticked.
  m_Tiled->setChecked(true);
  SetHint(m_Tiled, TiledHint());
  m_File = new FileLabel(this);
  m_File->setObjectName("fileLabel");
  m_Browse = new QPushButton("...", this);
  m_Browse->setObjectName("browseButton");
  m_Browse->setToolTip(tr("Textur / Grafik laden"));
  m_Browse->setFixedWidth(32);
  layout->addWidget(m_None);
  layout->addWidget(m_Texture);
  layout->addWidget(m_Tiled);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(m_File, 1);
  fileRow->addWidget(m_Browse);
  layout->addLayout(fileRow);
  layout->addLayout(Buttons(*this, QT_TRANSLATE_NOOP("Dialogs", "OK"), m_Ok, m_Cancel));
  setMinimumWidth(360);

  // Choosing a picture or the tiling is choosing the picture background.
  connect(m_Browse, &QPushButton::clicked, this, [this] {
    // Without a chooser function the button does nothing; an empty name (cancelled) leaves the
    // file and the choice unchanged.
    const QString file = m_ChooseFile ? m_ChooseFile(this) : QString();
    if (file.isEmpty()) return;
    m_File->SetFileName(file);
    // Picking a file switches to the picture background.
    m_Texture->setChecked(true);
  });
  // clicked comes only from the user, not from setChecked, so Preset changing the tick does not
  // select the picture background.
  connect(m_Tiled, &QCheckBox::clicked, this, [this] { m_Texture->setChecked(true); });
}

void BackgroundDialog::Preset(const TBackgroundInfo& background) {
  // The file name is shown even when the page has no background.
  m_File->SetFileName(QString::fromStdString(background.FileName));
  if (background.Present) {
    m_Texture->setChecked(true);
    // Tiling is taken only from a present background; otherwise the box keeps its last state.
    m_Tiled->setChecked(background.Tiled);
  } else {
    m_None->setChecked(true);
  }
}

bool BackgroundDialog::TextureChosen() const {
  // These getters report the controls as they stand after exec, whether the dialog was accepted or
  // not.
  return m_Texture->isChecked();
}

QString BackgroundDialog::FileName() const {
  return m_File->FileName();
}

bool BackgroundDialog::Tiled() const {
  return m_Tiled->isChecked();
}

} // namespace kartolino
