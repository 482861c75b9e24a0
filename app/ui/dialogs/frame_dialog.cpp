/*
 * Builds and drives the "Rahmen" dialog, which edits a single shape's frame, its fill (colour,
 * texture or gradient, with an opacity) and its shadow. That shape is the target Load found: a
 * picture or styled text that has all four frame slots. Every edit goes through Change, which
 * looks up the target's Parts again, does nothing without a target, and runs the edit under an
 * undo guard, sending any error to the error box. Load saves the target's values in m_Saved before
 * setting the controls. reject hands them back through Restore, while OK and the title bar's close
 * keep the changes. Choosing a texture or gradient, or ticking the shadow, switches the frame on;
 * switching the frame off switches its shadow off.
 */
#include "app/ui/dialogs/frame_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <exception>

#include "app/card/card_objects.h"
#include "app/card/percent_scales.h"
#include "app/ui/widgets/color_box.h"
#include "app/ui/widgets/color_picker.h"
#include "app/ui/widgets/dialog_helpers.h"
#include "app/ui/widgets/file_label.h"
#include "app/ui/widgets/spin_box.h"
#include "engine/kinds/effects/frame_effect.h"
#include "engine/kinds/effects/gradient_effect.h"
#include "engine/kinds/effects/shadow_effect.h"
#include "engine/kinds/effects/texture_effect.h"
#include "engine/model/document.h"

namespace kartolino {

using dtp::card::kFillMarkColor;

namespace {

// Every box steps by 1. Spacing, width and radius run from 0 to 10 mm with two decimals, and the
// opacity from 0 to 100 % with none.
SpinBox* Box(const char* name, double minimum, double maximum, int decimals, double initial,
             QWidget* parent) {
  auto* box = new SpinBox(minimum, maximum, 1, decimals, initial, parent);
  box->setObjectName(name);
  return box;
}

// Pictures (clip-art among them) and the styled texts (text blocks among them) carry a frame.
bool HasFrame(const dtp::TdtpShape* shape) {
  return dtp::card::IsStyledText(shape) || dtp::card::IsPicture(shape);
}

} // namespace

FrameDialog::FrameDialog(DialogHost& host, QWidget* parent)
    : QDialog(parent, ToolWindowFlags(true)), m_Host(host) {
  setObjectName("frameDialog");
  setWindowTitle(tr("Rahmen"));
  setModal(false);

  m_FrameOn = new QCheckBox(tr("Ein"), this);
  m_FrameOn->setObjectName("frameOn");

  // "Rahmen"
  auto* frameGroup = new QGroupBox(tr("Rahmen"), this);
  m_FrameColor = new ColorBox(frameGroup, true);
  m_FrameColor->setObjectName("frameColor");
  m_FrameColorPicker = new ColorPicker(m_FrameColor, frameGroup);
  m_FrameColorPicker->setObjectName("frameColorPicker");
  // These initial values (spacing 2, width 1, radius 2) stay shown until a target is loaded.
  m_Spacing = Box("spacing", 0, 10, 2, 2, frameGroup);
  m_Width = Box("width", 0, 10, 2, 1, frameGroup);
  m_Radius = Box("radius", 0, 10, 2, 2, frameGroup);
  for (SpinBox* box : {m_Spacing, m_Width, m_Radius}) box->setSuffix(" mm");
  auto* frameGrid = new QGridLayout(frameGroup);
  frameGrid->addWidget(new QLabel(tr("Farbe des Rahmens:"), frameGroup), 0, 0);
  auto* frameColorRow = new QHBoxLayout;
  frameColorRow->addWidget(m_FrameColor, 1);
  frameColorRow->addWidget(m_FrameColorPicker);
  frameGrid->addLayout(frameColorRow, 0, 1, 1, 5);
  frameGrid->addWidget(new QLabel(tr("Abstand:"), frameGroup), 1, 0);
  frameGrid->addWidget(m_Spacing, 1, 1);
  frameGrid->addWidget(new QLabel(tr("Breite:"), frameGroup), 1, 2);
  frameGrid->addWidget(m_Width, 1, 3);
  frameGrid->addWidget(new QLabel(tr("Rundung:"), frameGroup), 1, 4);
  frameGrid->addWidget(m_Radius, 1, 5);

  // "Füllung", with the frame's opacity below the kinds.
  m_Fill = FillControls::Create(this, "fillColor");
  QGroupBox* fillGroup = m_Fill.Group;
  // White is shown until Load puts the target's fill colour in.
  m_Fill.Color->ShowColor(dtp::clWhite);
  // The frame's opacity in percent; the frame keeps its 0 … 255.
  m_FillAlpha = Box("fillAlpha", 0, 100, 0, 100, fillGroup);
  m_FillAlpha->setSuffix(tr(" %"));
  QGridLayout* fillGrid = m_Fill.Grid;
  // The opacity goes below whatever rows FillControls built; row++ puts the "durchsichtig …
  // deckend" words on the row under it.
  int row = fillGrid->rowCount();
  fillGrid->addWidget(new QLabel(tr("Deckkraft der Füllung:"), fillGroup), row, 0);
  fillGrid->addWidget(m_FillAlpha, row++, 1, 1, 4);
  auto* alphaWords = new QHBoxLayout;
  alphaWords->addWidget(new QLabel(tr("durchsichtig"), fillGroup));
  alphaWords->addStretch();
  alphaWords->addWidget(new QLabel(tr("deckend"), fillGroup));
  fillGrid->addLayout(alphaWords, row, 1, 1, 4);

  m_Shadow = ShadowControls::Create(this, QT_TRANSLATE_NOOP("Dialogs", "Unschärfe"));

  QHBoxLayout* buttons = FootButtons(this, QT_TRANSLATE_NOOP("Dialogs", "OK"), m_Ok, &m_Cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_FrameOn);
  layout->addWidget(frameGroup);
  layout->addWidget(m_Fill.Group);
  layout->addWidget(m_Shadow.Group);
  layout->addLayout(buttons);

  // Frame on or off, the frame's line and shape.
  connect(m_FrameOn, &QCheckBox::toggled, this, &FrameDialog::FrameOnChanged);
  connect(m_FrameColor, &ColorBox::colorChanged, this, [this](dtp::TColor color) {
    // The guard check keeps Load's setting of the box from writing the colour back.
    if (!m_Host.UpdateGuard()) Change([&](Parts& p) { p.F->SetFrameColor(color); });
  });
  // A number box of the frame (`part` F) or its shadow (H): `set` on the target.
  const auto value = [this](SpinBox* box, auto part, auto set) {
    // part picks the frame or shadow pointer out of Parts, and set picks its setter. For example,
    // the width box at 1.5 calls p.F->SetFrameWidth(1.5f).
    connect(box, &SpinBox::valueChanged, this, [this, part, set](double v) {
      if (!m_Host.UpdateGuard())
        Change([&](Parts& p) { ((p.*part)->*set)(static_cast<float>(v)); });
    });
  };
  // These three go to the frame effect; the shadow's four boxes go through the same helper further
  // down.
  value(m_Spacing, &Parts::F, &dtp::TdtpFrameEffect::SetFrameSpacing);
  value(m_Width, &Parts::F, &dtp::TdtpFrameEffect::SetFrameWidth);
  value(m_Radius, &Parts::F, &dtp::TdtpFrameEffect::SetFrameRadius);

  // The fill.
  connect(m_Fill.ColorKind, &QRadioButton::toggled, this, [this](bool on) {
    // The test makes a click run only the newly chosen kind's action, not that of the kind
    // switched off.
    if (on) ColorKindChosen();
  });
  connect(m_Fill.TextureKind, &QRadioButton::toggled, this, [this](bool on) {
    if (on) TextureKindChosen();
  });
  connect(m_Fill.GradientKind, &QRadioButton::toggled, this, [this](bool on) {
    if (on) GradientKindChosen();
  });
  // A new colour always applies the colour kind, switching the texture and gradient off.
  connect(m_Fill.Color, &ColorBox::colorChanged, this, [this] { ColorKindChosen(); });
  // Only the tiling changes; whether the texture shows is left to the kind chosen.
  connect(m_Fill.Tiled, &QCheckBox::toggled, this,
          [this](bool on) { Change([&](Parts& p) { p.X->SetTiled(on); }); });
  connect(m_Fill.Browse, &QPushButton::clicked, this, &FrameDialog::Browse);
  // Each gradient control writes only its own part, leaving the others stored in the frame as they
  // are.
  connect(m_Fill.Color1, &ColorBox::colorChanged, this,
          [this] { GradientPartChanged(GradientPart::Color1); });
  connect(m_Fill.Color2, &ColorBox::colorChanged, this,
          [this] { GradientPartChanged(GradientPart::Color2); });
  connect(m_Fill.Method, &QComboBox::currentIndexChanged, this,
          [this] { GradientPartChanged(GradientPart::Method); });
  connect(m_Fill.Direction, &QComboBox::currentIndexChanged, this,
          [this] { GradientPartChanged(GradientPart::Direction); });
  connect(m_FillAlpha, &SpinBox::valueChanged, this, [this](double v) {
    // A frame whose own value the box shows keeps it (its 0 … 255 may lie between two
    // percents), so loading the box changes nothing.
    const int percent = static_cast<int>(std::lround(v));
    Change([&](Parts& p) {
      if (dtp::card::AlphaToPercent(p.F->FillAlpha()) != percent)
        p.F->SetFillAlpha(dtp::card::PercentToAlpha(percent));
    });
  });

  m_Fill.ChooseKindOnEntry();

  // The frame's shadow.
  connect(m_Shadow.On, &QCheckBox::toggled, this, &FrameDialog::ShadowOnChanged);
  // The shadow's boxes write to the shadow effect through the same guarded helper.
  value(m_Shadow.Intensity, &Parts::H, &dtp::TdtpShadowEffect::SetIntensity);
  value(m_Shadow.Blur, &Parts::H, &dtp::TdtpShadowEffect::SetBlur);
  value(m_Shadow.DeltaX, &Parts::H, &dtp::TdtpShadowEffect::SetDeltaX);
  value(m_Shadow.DeltaY, &Parts::H, &dtp::TdtpShadowEffect::SetDeltaY);

  connect(m_Ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_Cancel, &QPushButton::clicked, this, &FrameDialog::reject);
}

FrameDialog::Parts FrameDialog::PartsOf(dtp::TdtpShape* shape) {
  using namespace dtp::card;
  // All four effects or none: callers test only F, since an empty Parts has every pointer null.
  Parts p{SlotEffect<dtp::TdtpFrameEffect>(shape, TFrameSlot::Frame),
          SlotEffect<dtp::TdtpShadowEffect>(shape, TFrameSlot::Shadow),
          SlotEffect<dtp::TdtpGradientEffect>(shape, TFrameSlot::Gradient),
          SlotEffect<dtp::TdtpTextureEffect>(shape, TFrameSlot::Texture)};
  if (!p.F || !p.H || !p.G || !p.X) return {};
  return p;
}

FrameDialog::Parts FrameDialog::TargetParts() const {
  // Resolved on each call, so no effect pointer is kept between edits.
  return m_Target.IsSet() ? PartsOf(m_Target.Get(m_Host.Card())) : Parts{};
}

template <class F> void FrameDialog::Change(F&& change) {
  try {
    Parts p = TargetParts();
    // No target means no undo step and no change.
    if (!p.F) return;
    dtp::TUndoGuard undo(&m_Host.Card());
    // Anything the edit raises ends it part-way and is shown in the error box.
    change(p);
  } catch (const std::exception& e) {
    m_Host.ShowError(DescribeError(e));
  }
}

void FrameDialog::Open() {
  RunOpener(
      m_Host, *this,
      [this](dtp::TdtpShape* s) {
        Load(s);
        return true;
      },
      ShowWhen::Always);
}

void FrameDialog::Load(dtp::TdtpShape* shape) {
  // A shape without a frame, or missing one of the four slots, leaves p empty.
  const Parts p = HasFrame(shape) ? PartsOf(shape) : Parts{};
  if (!p.F) {
    // Nothing to act on: the controls keep what they showed, and change nothing.
    m_Target = ShapeRef();
    return;
  }
  m_Target = ShapeRef(shape);
  // Taken before the controls are set, because some of the actions those setters run write to the
  // target.
  m_Saved.FrameColor = p.F->FrameColor();
  m_Saved.FillColor = p.F->FillColor();
  m_Saved.FillAlpha = p.F->FillAlpha();
  m_Saved.FrameSpacing = p.F->FrameSpacing();
  m_Saved.FrameWidth = p.F->FrameWidth();
  m_Saved.FrameRadius = p.F->FrameRadius();
  m_Saved.FrameEnabled = p.F->Enabled();
  m_Saved.ShadowEnabled = p.H->Enabled();
  m_Saved.DeltaX = p.H->DeltaX();
  m_Saved.DeltaY = p.H->DeltaY();
  m_Saved.Blur = p.H->Blur();
  m_Saved.Intensity = p.H->Intensity();
  m_Saved.Color1 = FromColor32(p.G->Color1());
  m_Saved.Color2 = FromColor32(p.G->Color2());
  m_Saved.GradientEnabled = p.G->Enabled();
  m_Saved.Tiled = p.X->Tiled();
  m_Saved.TextureEnabled = p.X->Enabled();

  // Set as the user would: only the unguarded actions run.
  m_FrameColor->SetColor(p.F->FrameColor());
  m_Fill.ShowLoadedColor(p.F->FillColor(), p.X->Enabled() || p.G->Enabled());
  m_Fill.Color1->SetColor(m_Saved.Color1);
  m_Fill.Color2->SetColor(m_Saved.Color2);
  // The percent is shown, while the frame keeps its own 0 … 255 value through the check in the
  // opacity handler.
  m_FillAlpha->setValue(dtp::card::AlphaToPercent(p.F->FillAlpha()));
  m_Spacing->setValue(p.F->FrameSpacing());
  m_Width->setValue(p.F->FrameWidth());
  m_Radius->setValue(p.F->FrameRadius());
  // Runs FrameOnChanged without a guard check; unticking switches the target's shadow off, which
  // Restore can give back from m_Saved.
  m_FrameOn->setChecked(p.F->Enabled());
  m_Fill.Tiled->setChecked(p.X->Tiled());
  // Read after frame "Ein": unticking it has just switched the shadow off.
  m_Shadow.On->setChecked(p.H->Enabled());
  m_Shadow.Intensity->setValue(p.H->Intensity());
  m_Shadow.Blur->setValue(p.H->Blur());
  m_Shadow.DeltaX->setValue(p.H->DeltaX());
  m_Shadow.DeltaY->setValue(p.H->DeltaY());
  // Shows the texture's stored file name; nothing is loaded here.
  m_Fill.File->SetFileName(QString::fromStdString(p.X->Texture().FileName()));
}

void FrameDialog::Restore() {
  // The picture, the fill method and the direction stay as they are now.
  Change([this](Parts& p) {
    p.F->SetFrameColor(m_Saved.FrameColor);
    p.F->SetFillColor(m_Saved.FillColor);
    // The raw 0 … 255 value, not a rounded percent.
    p.F->SetFillAlpha(m_Saved.FillAlpha);
    p.F->SetFrameSpacing(m_Saved.FrameSpacing);
    p.F->SetFrameWidth(m_Saved.FrameWidth);
    p.F->SetFrameRadius(m_Saved.FrameRadius);
    p.F->SetEnabled(m_Saved.FrameEnabled);
    p.H->SetEnabled(m_Saved.ShadowEnabled);
    p.H->SetDeltaX(m_Saved.DeltaX);
    p.H->SetDeltaY(m_Saved.DeltaY);
    p.H->SetBlur(m_Saved.Blur);
    p.H->SetIntensity(m_Saved.Intensity);
    p.G->SetColor1(ToColor32(m_Saved.Color1));
    p.G->SetColor2(ToColor32(m_Saved.Color2));
    p.G->SetEnabled(m_Saved.GradientEnabled);
    p.X->SetTiled(m_Saved.Tiled);
    p.X->SetEnabled(m_Saved.TextureEnabled);
  });
}

void FrameDialog::reject() {
  // Only a shown dialog is reverted.
  if (isVisible()) Restore();
  QDialog::reject();
}

void FrameDialog::closeEvent(QCloseEvent* event) {
  // The title bar's close button keeps every change.
  if (isVisible()) accept();
  event->accept();
}

void FrameDialog::FrameOnChanged(bool on) {
  // The frame and its shadow are written in one Change, so they form one guarded step.
  Change([on](Parts& p) {
    p.F->SetEnabled(on);
    if (!on) p.H->SetEnabled(false);
  });
  // A frame that is off has no shadow.
  if (!on) m_Shadow.On->setChecked(false);
}

void FrameDialog::ShadowOnChanged(bool on) {
  // Load ticks this box after the frame box, so without the test it would write the shadow state
  // and may switch the frame on.
  if (m_Host.UpdateGuard()) return;
  Change([on](Parts& p) {
    p.H->SetEnabled(on);
    // The shadow belongs to the frame.
    if (on) p.F->SetEnabled(true);
  });
  // Ticking the frame box runs FrameOnChanged(true) when it was off, which writes the frame on a
  // second time.
  if (on) m_FrameOn->setChecked(true);
}

void FrameDialog::ColorKindChosen() {
  // Loading the colour or kind controls writes nothing.
  if (m_Host.UpdateGuard()) return;
  const dtp::TColor color = m_Fill.Color->Color();
  Change([color](Parts& p) {
    p.X->SetEnabled(false);
    p.G->SetEnabled(false);
    p.F->SetFillColor(color);
  });
}

void FrameDialog::TextureKindChosen() {
  // Leaves the picture as it is; Browse loads it.
  Change([](Parts& p) {
    p.F->SetFillColor(kFillMarkColor);
    p.G->SetEnabled(false);
    p.X->SetEnabled(true);
    // The fill belongs to the frame.
    p.F->SetEnabled(true);
  });
  // When the frame box was off, this runs FrameOnChanged(true).
  m_FrameOn->setChecked(true);
}

void FrameDialog::GradientKindChosen() {
  if (m_Host.UpdateGuard()) return;
  const dtp::TColor32 color1 = ToColor32(m_Fill.Color1->Color());
  const dtp::TColor32 color2 = ToColor32(m_Fill.Color2->Color());
  // Only the colours are written; method and direction keep the frame's values until their lists
  // change.
  Change([&](Parts& p) {
    p.X->SetEnabled(false);
    p.F->SetFillColor(kFillMarkColor);
    p.G->SetEnabled(true);
    p.G->SetColor1(color1);
    p.G->SetColor2(color2);
    p.F->SetEnabled(true);
  });
  m_FrameOn->setChecked(true);
}

void FrameDialog::GradientPartChanged(GradientPart which) {
  if (m_Host.UpdateGuard()) return;
  const dtp::TColor32 color1 = ToColor32(m_Fill.Color1->Color());
  const dtp::TColor32 color2 = ToColor32(m_Fill.Color2->Color());
  const int method = m_Fill.Method->currentIndex();
  const int direction = m_Fill.Direction->currentIndex();
  // Any part switches the fill to the gradient. For example, choosing direction 2 sets only the
  // direction, and the colours and method stay as stored.
  Change([&](Parts& p) {
    p.X->SetEnabled(false);
    p.G->SetEnabled(true);
    p.F->SetFillColor(kFillMarkColor);
    switch (which) {
    case GradientPart::Color1:
      p.G->SetColor1(color1);
      break;
    case GradientPart::Color2:
      p.G->SetColor2(color2);
      break;
    case GradientPart::Method:
      p.G->SetFillMethod(method);
      break;
    case GradientPart::Direction:
      p.G->SetDirection(direction);
      break;
    }
  });
}

void FrameDialog::Browse() {
  // An empty answer means the chooser was cancelled: neither the label nor the texture changes.
  const QString chosen = m_Host.ChooseTexture(this);
  if (chosen.isEmpty()) return;
  const QString file = QFileInfo(chosen).absoluteFilePath();
  m_Fill.File->SetFileName(file);
  // Only the picture: whether the texture shows stays the user's choice of the fill kind.
  Change([&](Parts& p) { p.X->Texture().LoadFromFile(file.toStdString()); });
}

} // namespace kartolino
