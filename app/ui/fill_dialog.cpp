/*
 * Runs the modeless "Text Effekte" dialog, which sets how selected texts and vector shapes are
 * filled (by a colour, a texture or a gradient) and their shadow. Open loads the first selected
 * shape under the host's update guard, disables the document and shows the dialog. Load fills the
 * controls and keeps the shape's values in m_Saved. Each control change calls an Apply method,
 * which through ForEachFilled writes to each filled shape of the selection under one undo guard;
 * the update guard keeps these methods idle while Load sets the controls. reject writes m_Saved
 * back to the target, and done enables the document again.
 */
#include "app/ui/fill_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>
#include <vector>

#include "app/card/card_objects.h"
#include "app/ui/dialog_widgets.h"
#include "engine/document/document.h"
#include "engine/graphics/effects/gradient_effect.h"
#include "engine/graphics/effects/shadow_effect.h"
#include "engine/graphics/effects/texture_effect.h"

namespace kartolino {

using dtp::card::kFillMarkColor;
using dtp::card::slGradient;
using dtp::card::SlotEffect;
using dtp::card::slShadow;
using dtp::card::slTexture;

namespace {

// Wraps the SpinBox constructor so that each shadow box gets its range and object name in one
// call.
SpinBox* Box(const char* name, double minimum, double maximum, QWidget* parent) {
  auto* box = new SpinBox(minimum, maximum, 1, 2, 2, parent);
  box->setObjectName(name);
  return box;
}

// The shapes whose letters or area the dialog fills: texts and vector shapes.
bool IsFilled(const dtp::TdtpShape* shape) {
  // Any text shape counts here, while IsLoadable below accepts only styled texts, so the actions
  // may change texts that the dialog could not be opened for.
  return dtp::card::IsTextShape(shape) || dtp::card::IsVectorShape(shape);
}

// The shapes the dialog is opened for.
bool IsLoadable(const dtp::TdtpShape* shape) {
  return dtp::card::IsStyledText(shape) || dtp::card::IsVectorShape(shape);
}

const char* const kTiledHint =
    "<b>Nebeneinander anordnen</b>\r\n\r\nFalls die gewählte Textur kleiner als das Textobjekt "
    "ist werden werden weitere\r\nGrafiken eingefügt. Andernfalls wird die Grafik auf die "
    "benötigte Größe \r\nvergrößert.";

} // namespace

FillDialog::FillDialog(DialogHost& host, QWidget* parent)
    : QDialog(parent, ToolWindowFlags(false)), m_Host(host) {
  setObjectName("fillDialog");
  setWindowTitle("Text Effekte");
  setModal(false);

  // "Füllung"
  auto* fillGroup = new QGroupBox("Füllung", this);
  m_ColorKind = new QRadioButton("Farbe", fillGroup);
  m_ColorKind->setObjectName("colorKind");
  m_ColorKind->setToolTip("<b>Ihr Text wird in der gewählten Farbe dargestellt</b>");
  m_TextureKind = new QRadioButton("Textur", fillGroup);
  m_TextureKind->setObjectName("textureKind");
  m_TextureKind->setToolTip("<b>Ihr Text wird mit der gewählten Textur dargestellt</b>");
  m_GradientKind = new QRadioButton("Farbverlauf", fillGroup);
  m_GradientKind->setObjectName("gradientKind");
  m_GradientKind->setToolTip("<b>Ihr Text wird mit dem gewählten Farbverlauf dargestellt.</b>");
  auto* kinds = new QButtonGroup(this);
  // The group makes the three kinds exclude each other; colour is checked before any signal is
  // connected, so nothing is applied while the dialog is built.
  for (QRadioButton* b : {m_ColorKind, m_TextureKind, m_GradientKind}) kinds->addButton(b);
  m_ColorKind->setChecked(true);
  m_Color = new ColorBox(fillGroup, true);
  m_Color->setObjectName("color");
  m_Color->setToolTip("Textfarbe\r\n\r\nIhr Text wird in der gewählten Farbe dargestellt.");
  m_ColorPicker = new ColorPicker(m_Color, fillGroup);
  m_Tiled = new QCheckBox("Nebeneinander anordnen", fillGroup);
  m_Tiled->setObjectName("tiled");
  m_Tiled->setToolTip(QString::fromUtf8(kTiledHint));
  m_File = new FileLabel(fillGroup);
  m_File->setObjectName("textureFile");
  m_Browse = new QPushButton("...", fillGroup);
  m_Browse->setObjectName("browse");
  m_Browse->setToolTip("<b>Textur laden</b>");
  m_Browse->setAutoDefault(false);
  // The button is made only as wide as its three dots plus 24 pixels.
  m_Browse->setMaximumWidth(m_Browse->fontMetrics().horizontalAdvance("...") + 24);
  m_Color1 = new ColorBox(fillGroup, true);
  m_Color1->setObjectName("color1");
  m_Color1->setToolTip("Erste Farbe im Farbverlauf.");
  // The first gradient colour shows white until Load sets it.
  m_Color1->ShowColor(dtp::clWhite);
  m_Color2 = new ColorBox(fillGroup, true);
  m_Color2->setObjectName("color2");
  m_Color2->setToolTip("Letzte Farbe im Farbverlauf.");
  m_Color1Picker = new ColorPicker(m_Color1, fillGroup);
  m_Color2Picker = new ColorPicker(m_Color2, fillGroup);
  m_Method = GradientMethodList(fillGroup);
  m_Method->setObjectName("method");
  m_Direction = GradientDirectionList(fillGroup);
  m_Direction->setObjectName("direction");

  // The grid has five columns: the kind buttons sit in column 0 and their controls span columns 1
  // to 4, while the gradient rows put labels in columns 1 and 3 and controls in columns 2 and 4.
  auto* fillGrid = new QGridLayout(fillGroup);
  int row = 0;
  fillGrid->addWidget(m_ColorKind, row, 0);
  auto* colorRow = new QHBoxLayout;
  colorRow->addWidget(m_Color, 1);
  colorRow->addWidget(m_ColorPicker);
  fillGrid->addLayout(colorRow, row++, 1, 1, 4);
  fillGrid->addWidget(m_TextureKind, row, 0);
  fillGrid->addWidget(m_Tiled, row++, 1, 1, 4);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(m_File, 1);
  fileRow->addWidget(m_Browse);
  fillGrid->addLayout(fileRow, row++, 1, 1, 4);
  fillGrid->addWidget(m_GradientKind, row, 0);
  fillGrid->addWidget(new QLabel("Farbe1", fillGroup), row, 1);
  auto* color1Row = new QHBoxLayout;
  color1Row->addWidget(m_Color1, 1);
  color1Row->addWidget(m_Color1Picker);
  fillGrid->addLayout(color1Row, row, 2);
  fillGrid->addWidget(new QLabel("Farbe2", fillGroup), row, 3);
  auto* color2Row = new QHBoxLayout;
  color2Row->addWidget(m_Color2, 1);
  color2Row->addWidget(m_Color2Picker);
  fillGrid->addLayout(color2Row, row++, 4);
  fillGrid->addWidget(new QLabel("Füllmethode", fillGroup), row, 1);
  fillGrid->addWidget(m_Method, row, 2);
  fillGrid->addWidget(new QLabel("Richtung", fillGroup), row, 3);
  fillGrid->addWidget(m_Direction, row++, 4);

  // "Schatten"
  auto* shadowGroup = new QGroupBox("Schatten", this);
  m_ShadowOn = new QCheckBox("Ein", shadowGroup);
  m_ShadowOn->setObjectName("shadowOn");
  m_Intensity = Box("intensity", 0, 10, shadowGroup);
  m_Blur = Box("blur", 0, 10, shadowGroup);
  m_DeltaX = Box("deltaX", -10, 10, shadowGroup);
  m_DeltaY = Box("deltaY", -10, 10, shadowGroup);
  auto* shadowGrid = new QGridLayout(shadowGroup);
  shadowGrid->addWidget(m_ShadowOn, 0, 0, 1, 4);
  shadowGrid->addWidget(new QLabel("Intensität", shadowGroup), 1, 0);
  shadowGrid->addWidget(m_Intensity, 1, 1);
  shadowGrid->addWidget(new QLabel("Verwaschung", shadowGroup), 1, 2);
  shadowGrid->addWidget(m_Blur, 1, 3);
  shadowGrid->addWidget(new QLabel("Verschiebung X", shadowGroup), 2, 0);
  shadowGrid->addWidget(m_DeltaX, 2, 1);
  shadowGrid->addWidget(new QLabel("Verschiebung Y", shadowGroup), 2, 2);
  shadowGrid->addWidget(m_DeltaY, 2, 3);

  m_Ok = new QPushButton("OK", this);
  m_Ok->setDefault(true);
  m_Cancel = new QPushButton("Abbruch", this);
  m_Cancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_Ok);
  buttons->addWidget(m_Cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fillGroup);
  layout->addWidget(shadowGroup);
  layout->addLayout(buttons);

  // The fill kinds and their controls.
  connect(m_ColorKind, &QRadioButton::toggled, this, [this](bool on) {
    if (on) ApplyColor();
  });
  connect(m_TextureKind, &QRadioButton::toggled, this, [this](bool on) {
    if (on) ApplyTexture();
  });
  connect(m_GradientKind, &QRadioButton::toggled, this, [this](bool on) {
    if (on) ApplyGradient();
  });
  // A change in a kind's own control applies that kind at once, whichever kind button is checked.
  connect(m_Color, &ColorBox::colorChanged, this, &FillDialog::ApplyColor);
  connect(m_Tiled, &QCheckBox::toggled, this, &FillDialog::ApplyTexture);
  connect(m_Browse, &QPushButton::clicked, this, &FillDialog::Browse);
  for (ColorBox* box : {m_Color1, m_Color2})
    connect(box, &ColorBox::colorChanged, this, &FillDialog::ApplyGradient);
  for (QComboBox* list : {m_Method, m_Direction})
    connect(list, &QComboBox::currentIndexChanged, this, &FillDialog::ApplyGradient);

  // Entering a kind's controls chooses that kind; so does a colour picked for it.
  connect(m_Color, &ColorBox::entered, this, [this] { m_ColorKind->setChecked(true); });
  // OnEntered serves the widgets that have no entered signal of their own, here the check box and
  // the two lists.
  OnEntered(m_Tiled, [this] { m_TextureKind->setChecked(true); });
  for (ColorBox* box : {m_Color1, m_Color2})
    connect(box, &ColorBox::entered, this, [this] { m_GradientKind->setChecked(true); });
  for (QComboBox* list : {m_Method, m_Direction})
    OnEntered(list, [this] { m_GradientKind->setChecked(true); });
  // setChecked(true) on a button that is already checked emits no toggled, so entering or picking
  // within the current kind does not apply it a second time.
  connect(m_ColorPicker, &ColorPicker::picked, this, [this] { m_ColorKind->setChecked(true); });
  for (ColorPicker* picker : {m_Color1Picker, m_Color2Picker})
    connect(picker, &ColorPicker::picked, this, [this] { m_GradientKind->setChecked(true); });

  // The shadow: entering one of its boxes switches it on.
  connect(m_ShadowOn, &QCheckBox::toggled, this, &FillDialog::ApplyShadow);
  // A change in any of the four boxes applies all five shadow values together, the switch
  // included.
  for (SpinBox* box : {m_Intensity, m_Blur, m_DeltaX, m_DeltaY}) {
    connect(box, &SpinBox::valueChanged, this, &FillDialog::ApplyShadow);
    connect(box, &SpinBox::entered, this, [this] { m_ShadowOn->setChecked(true); });
  }

  connect(m_Ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_Cancel, &QPushButton::clicked, this, &FillDialog::reject);
}

void FillDialog::Open() {
  // A second Open while the dialog is showing returns here, so m_Saved keeps the values from the
  // first load.
  if (m_Host.UpdateGuard() || isVisible()) return;
  QString error;
  {
    GuardScope guard(m_Host);
    try {
      dtp::TdtpDocument& doc = m_Host.Card();
      // Only the first selected shape is loaded; with none selected, Load gets a null shape.
      Load(doc.SelectedCount() > 0 ? doc.SelectedShapes(0) : nullptr);
    } catch (const std::exception& e) {
      error = QString::fromUtf8(e.what());
    }
    // The dialog is shown even when loading failed; the document stays disabled until done enables
    // it again, on OK and on Abbruch alike.
    m_Host.SetDocumentEnabled(false);
    CentreOnFirstShow(*this);
    show();
    raise();
  }
  // The error is shown only after GuardScope has ended, so the guard is no longer held.
  if (!error.isEmpty()) m_Host.ShowError(error);
}

void FillDialog::Load(dtp::TdtpShape* shape) {
  auto* h = SlotEffect<dtp::TdtpShadowEffect>(shape, slShadow);
  auto* g = SlotEffect<dtp::TdtpGradientEffect>(shape, slGradient);
  auto* x = SlotEffect<dtp::TdtpTextureEffect>(shape, slTexture);
  // All three effects must exist for a target to be kept, because Restore sets each of them.
  if (!IsLoadable(shape) || !h || !g || !x) {
    // Nothing to give back on "Abbruch"; the actions still reach the selection.
    m_Target = ShapeRef();
    return;
  }
  m_Target = ShapeRef(shape);
  m_Saved.DeltaX = h->DeltaX();
  m_Saved.DeltaY = h->DeltaY();
  m_Saved.Blur = h->Blur();
  m_Saved.Intensity = h->Intensity();
  m_Saved.ShadowEnabled = h->Enabled();
  m_Saved.GradientEnabled = g->Enabled();
  m_Saved.TextureEnabled = x->Enabled();
  m_Saved.Tiled = x->Tiled();
  // The plain fill colour is kept as well, because the texture and gradient actions overwrite it
  // with kFillMarkColor.
  m_Saved.Color = dtp::card::FillColorOf(shape);
  m_Saved.Color1 = FromColor32(g->Color1());
  m_Saved.Color2 = FromColor32(g->Color2());
  m_Saved.Direction = g->Direction();
  m_Saved.FillMethod = g->FillMethod();

  // The guard is set: setting the controls runs none of their actions.
  m_Color->SetColor(m_Saved.Color);
  m_Color1->SetColor(m_Saved.Color1);
  m_Color2->SetColor(m_Saved.Color2);
  m_Tiled->setChecked(x->Tiled());
  m_ShadowOn->setChecked(h->Enabled());
  (x->Enabled() ? m_TextureKind : g->Enabled() ? m_GradientKind : m_ColorKind)->setChecked(true);
  m_File->SetFileName(QString::fromStdString(x->Texture().FileName()));
  m_Intensity->setValue(h->Intensity());
  m_Blur->setValue(h->Blur());
  m_DeltaX->setValue(h->DeltaX());
  m_DeltaY->setValue(h->DeltaY());
  // The engine's method and direction numbers are used as list indexes here, and the other way
  // round in ApplyGradient, so the order of the lists must match those numbers.
  m_Method->setCurrentIndex(g->FillMethod());
  m_Direction->setCurrentIndex(g->Direction());
}

void FillDialog::Restore() {
  // The target is looked up again on the card, so a shape removed meanwhile is not touched.
  dtp::TdtpShape* shape = m_Target.IsSet() ? m_Target.Get(m_Host.Card()) : nullptr;
  auto* h = SlotEffect<dtp::TdtpShadowEffect>(shape, slShadow);
  auto* g = SlotEffect<dtp::TdtpGradientEffect>(shape, slGradient);
  auto* x = SlotEffect<dtp::TdtpTextureEffect>(shape, slTexture);
  if (!h || !g || !x) return;
  try {
    // The whole giving back runs under one undo guard, as the changes it reverses do.
    dtp::TUndoGuard undo(&m_Host.Card());
    // The picture stays the one loaded last.
    h->SetDeltaX(m_Saved.DeltaX);
    h->SetDeltaY(m_Saved.DeltaY);
    h->SetBlur(m_Saved.Blur);
    h->SetIntensity(m_Saved.Intensity);
    h->SetEnabled(m_Saved.ShadowEnabled);
    g->SetEnabled(m_Saved.GradientEnabled);
    x->SetEnabled(m_Saved.TextureEnabled);
    x->SetTiled(m_Saved.Tiled);
    dtp::card::SetFillColorOf(shape, m_Saved.Color);
    g->SetColor1(ToColor32(m_Saved.Color1));
    g->SetColor2(ToColor32(m_Saved.Color2));
    g->SetDirection(m_Saved.Direction);
    g->SetFillMethod(m_Saved.FillMethod);
  } catch (const std::exception& e) {
    m_Host.ShowError(QString::fromUtf8(e.what()));
  }
  // The window's "Schatten" button follows the shadow given back.
  m_Host.UpdateControls();
}

void FillDialog::reject() {
  // Only a dialog on screen gives values back; rejecting a hidden one changes nothing on the card.
  if (isVisible()) Restore();
  QDialog::reject();
}

void FillDialog::done(int result) {
  // QDialog's accept and reject both end here, so the document is enabled again however the dialog
  // closes.
  QDialog::done(result);
  m_Host.SetDocumentEnabled(true);
}

template <class F> bool FillDialog::ForEachFilled(F&& action) {
  // Returns false without doing anything while the guard is set, as it is during Load, so setting
  // the controls never writes back to the shapes.
  if (m_Host.UpdateGuard()) return false;
  QString error;
  {
    GuardScope guard(m_Host);
    try {
      dtp::TdtpDocument& doc = m_Host.Card();
      // Taken before anything changes.
      std::vector<dtp::TdtpShape*> shapes;
      for (int i = 0; i < doc.SelectedCount(); ++i)
        if (IsFilled(doc.SelectedShapes(i))) shapes.push_back(doc.SelectedShapes(i));
      // One undo guard covers every shape of this change.
      dtp::TUndoGuard undo(&doc);
      for (dtp::TdtpShape* s : shapes)
        action(s, SlotEffect<dtp::TdtpShadowEffect>(s, slShadow),
               SlotEffect<dtp::TdtpGradientEffect>(s, slGradient),
               SlotEffect<dtp::TdtpTextureEffect>(s, slTexture));
    } catch (const std::exception& e) {
      error = QString::fromUtf8(e.what());
    }
  }
  // True means every shape was handled; an error is shown once the guard is released, and the
  // result is then false.
  if (error.isEmpty()) return true;
  m_Host.ShowError(error);
  return false;
}

void FillDialog::ApplyColor() {
  const dtp::TColor color = m_Color->Color();
  ForEachFilled([color](dtp::TdtpShape* s, dtp::TdtpShadowEffect*, dtp::TdtpGradientEffect* g,
                        dtp::TdtpTextureEffect* x) {
    // A plain colour turns both the gradient and the texture off, so only the colour shows.
    dtp::card::SetFillColorOf(s, color);
    if (g) g->SetEnabled(false);
    if (x) x->SetEnabled(false);
  });
}

void FillDialog::ApplyTexture() {
  const std::string file = m_File->FileName().toStdString();
  const bool tiled = m_Tiled->isChecked();
  const bool done = ForEachFilled([&](dtp::TdtpShape* s, dtp::TdtpShadowEffect*,
                                      dtp::TdtpGradientEffect* g, dtp::TdtpTextureEffect* x) {
    // The mark colour is set and the gradient turned off before the texture check, so a shape
    // without a texture effect still loses its plain colour.
    dtp::card::SetFillColorOf(s, kFillMarkColor);
    if (g) g->SetEnabled(false);
    if (!x) return;
    // Without a file name the texture keeps its picture (one kept in the card has no file
    // to load it from again).
    if (!file.empty()) x->Texture().LoadFromFile(file);
    x->SetTiled(tiled);
    x->SetEnabled(true);
  });
  // Only after a run that made its change does the colour box show the mark colour instead of the
  // last plain colour.
  if (done) m_Color->ShowColor(kFillMarkColor);
}

void FillDialog::ApplyGradient() {
  const dtp::TColor32 color1 = ToColor32(m_Color1->Color());
  const dtp::TColor32 color2 = ToColor32(m_Color2->Color());
  // The list indexes go to the engine as the method and direction numbers.
  const int method = m_Method->currentIndex();
  const int direction = m_Direction->currentIndex();
  const bool done = ForEachFilled([&](dtp::TdtpShape* s, dtp::TdtpShadowEffect*,
                                      dtp::TdtpGradientEffect* g, dtp::TdtpTextureEffect* x) {
    dtp::card::SetFillColorOf(s, kFillMarkColor);
    if (x) x->SetEnabled(false);
    if (!g) return;
    g->SetColor1(color1);
    g->SetColor2(color2);
    g->SetFillMethod(method);
    g->SetDirection(direction);
    g->SetEnabled(true);
  });
  // As with the texture, the colour box shows the mark colour once the gradient has been applied.
  if (done) m_Color->ShowColor(kFillMarkColor);
}

void FillDialog::ApplyShadow() {
  const bool on = m_ShadowOn->isChecked();
  const auto intensity = static_cast<float>(m_Intensity->value());
  const auto blur = static_cast<float>(m_Blur->value());
  const auto dx = static_cast<float>(m_DeltaX->value());
  const auto dy = static_cast<float>(m_DeltaY->value());
  // Returning here while the guard is set also skips UpdateControls, not only the changes to the
  // shapes.
  if (m_Host.UpdateGuard()) return;
  ForEachFilled([&](dtp::TdtpShape*, dtp::TdtpShadowEffect* h, dtp::TdtpGradientEffect*,
                    dtp::TdtpTextureEffect*) {
    if (!h) return;
    h->SetEnabled(on);
    h->SetIntensity(intensity);
    h->SetBlur(blur);
    h->SetDeltaX(dx);
    h->SetDeltaY(dy);
  });
  // With the guard cleared, so the window's "Schatten" button follows.
  m_Host.UpdateControls();
}

void FillDialog::Browse() {
  if (m_Host.UpdateGuard()) return;
  const QString chosen = m_Host.ChooseTexture();
  // An empty choice leaves both the texture and the file label unchanged.
  if (chosen.isEmpty()) return;
  // The label gets the absolute path, which ApplyTexture then loads into the texture of every
  // selected filled shape.
  m_File->SetFileName(QFileInfo(chosen).absoluteFilePath());
  ApplyTexture();
}

} // namespace kartolino
