/*
 * Builds and drives the "Füllung und Schatten" dialog. The constructor wires each fill kind,
 * colour, gradient and shadow control to an Apply action. Each action writes into the effects of
 * every selected text and vector shape through ForEachFilled. Open records the undo position for a
 * single selection, switches the document's input off and calls Load, which copies the target's
 * shadow, gradient, texture and colour into m_Saved and then into the controls. reject rolls the
 * card back to that position and lets Restore write m_Saved into the target; done switches the
 * input on again however the dialog ends.
 */
#include "app/ui/dialogs/fill_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>
#include <vector>

#include "app/card/card_objects.h"
#include "app/ui/widgets/color_box.h"
#include "app/ui/widgets/dialog_helpers.h"
#include "app/ui/widgets/file_label.h"
#include "app/ui/widgets/spin_box.h"
#include "engine/kinds/effects/gradient_effect.h"
#include "engine/kinds/effects/shadow_effect.h"
#include "engine/kinds/effects/texture_effect.h"
#include "engine/model/document.h"

namespace kartolino {

using dtp::card::kFillMarkColor;
using dtp::card::SlotEffect;
using dtp::card::TTextSlot;

namespace {

// The shapes whose letters or area the dialog fills: texts and vector shapes.
bool IsFilled(const dtp::TdtpShape* shape) {
  return dtp::card::IsTextShape(shape) || dtp::card::IsVectorShape(shape);
}

// The shapes the dialog is opened for.
bool IsLoadable(const dtp::TdtpShape* shape) {
  // Narrower than IsFilled on texts: a text that is not a styled text still takes every action,
  // but it can never become the fill target that "Abbrechen" gives back.
  return dtp::card::IsStyledText(shape) || dtp::card::IsVectorShape(shape);
}

} // namespace

FillDialog::FillDialog(DialogHost& host, QWidget* parent)
    : QDialog(parent, ToolWindowFlags(false)), m_Host(host) {
  setObjectName("fillDialog");
  setWindowTitle(tr("Füllung und Schatten"));
  setModal(false);

  // "Füllung", with the hints of the letters' fill.
  m_Fill = FillControls::Create(this, "color");
  m_Fill.ColorKind->setToolTip(tr("<b>Das Objekt wird in der gewählten Farbe dargestellt.</b>"));
  m_Fill.TextureKind->setToolTip(
      tr("<b>Das Objekt wird mit der gewählten Textur dargestellt.</b>"));
  m_Fill.GradientKind->setToolTip(
      tr("<b>Das Objekt wird mit dem gewählten Farbverlauf dargestellt.</b>"));
  SetHint(m_Fill.Color, tr("Farbe\n\nDas Objekt wird in der gewählten Farbe dargestellt."));
  SetHint(m_Fill.Tiled, TiledHint());
  m_Fill.Browse->setToolTip(tr("<b>Textur laden</b>"));
  m_Fill.Color1->setToolTip(tr("Erste Farbe im Farbverlauf."));
  m_Fill.Color2->setToolTip(tr("Letzte Farbe im Farbverlauf."));

  m_Shadow = ShadowControls::Create(this, QT_TRANSLATE_NOOP("Dialogs", "Unschärfe"));

  QHBoxLayout* buttons = FootButtons(this, QT_TRANSLATE_NOOP("Dialogs", "OK"), m_Ok, &m_Cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_Fill.Group);
  layout->addWidget(m_Shadow.Group);
  layout->addLayout(buttons);

  // The fill kinds and their controls.
  connect(m_Fill.ColorKind, &QRadioButton::toggled, this, [this](bool on) {
    // toggled fires for the kind switched off as well as the one switched on; the test makes a
    // click on a kind run exactly one action, that of the new kind.
    if (on) ApplyColor();
  });
  connect(m_Fill.TextureKind, &QRadioButton::toggled, this, [this](bool on) {
    if (on) ApplyTexture();
  });
  connect(m_Fill.GradientKind, &QRadioButton::toggled, this, [this](bool on) {
    if (on) ApplyGradient();
  });
  // A new colour applies the colour fill at once, which switches gradient and texture off on each
  // filled shape.
  connect(m_Fill.Color, &ColorBox::colorChanged, this, &FillDialog::ApplyColor);
  // Ticking or unticking the tiling applies the whole texture kind: the texture is switched on and
  // the gradient off.
  connect(m_Fill.Tiled, &QCheckBox::toggled, this, &FillDialog::ApplyTexture);
  connect(m_Fill.Browse, &QPushButton::clicked, this, &FillDialog::Browse);
  // Each gradient control reapplies all four gradient values, not just its own.
  for (ColorBox* box : {m_Fill.Color1, m_Fill.Color2})
    connect(box, &ColorBox::colorChanged, this, &FillDialog::ApplyGradient);
  for (QComboBox* list : {m_Fill.Method, m_Fill.Direction})
    connect(list, &QComboBox::currentIndexChanged, this, &FillDialog::ApplyGradient);

  m_Fill.ChooseKindOnEntry();

  // The shadow: entering one of its boxes switches it on.
  connect(m_Shadow.On, &QCheckBox::toggled, this, &FillDialog::ApplyShadow);
  // Each change sends all four values and the On state to every shadow. Entering a box ticks On;
  // when On was unticked, its toggled signal runs ApplyShadow as well.
  for (SpinBox* box : {m_Shadow.Intensity, m_Shadow.Blur, m_Shadow.DeltaX, m_Shadow.DeltaY}) {
    connect(box, &SpinBox::valueChanged, this, &FillDialog::ApplyShadow);
    connect(box, &SpinBox::entered, this, [this] { m_Shadow.On->setChecked(true); });
  }

  connect(m_Ok, &QPushButton::clicked, this, &QDialog::accept);
  // Unlike OK, "Abbrechen" goes through the overridden reject, which takes the changes back.
  connect(m_Cancel, &QPushButton::clicked, this, &FillDialog::reject);
}

void FillDialog::Open() {
  // The page takes no input while the dialog acts on the selection.
  RunOpener(
      m_Host, *this,
      [this](dtp::TdtpShape* s) {
        // With several shapes selected, no position is kept. Rolling back would also undo the
        // other shapes, and they are meant to keep their changes, so only Restore runs.
        m_OpenedAt = m_Host.Card().SelectedCount() == 1
                         ? std::optional(m_Host.Card().UndoPosition())
                         : std::nullopt;
        // Keeps the selection fixed while the dialog acts on it; done() switches the input on
        // again.
        m_Host.SetDocumentEnabled(false);
        Load(s);
        return true;
      },
      ShowWhen::Always);
}

void FillDialog::Load(dtp::TdtpShape* shape) {
  auto* h = SlotEffect<dtp::TdtpShadowEffect>(shape, TTextSlot::Shadow);
  auto* g = SlotEffect<dtp::TdtpGradientEffect>(shape, TTextSlot::Gradient);
  auto* x = SlotEffect<dtp::TdtpTextureEffect>(shape, TTextSlot::Texture);
  // A shape missing any one of the three slot effects is treated like a shape of another kind: no
  // target is kept.
  if (!IsLoadable(shape) || !h || !g || !x) {
    // Nothing to give back on "Abbrechen"; the actions still reach the selection.
    m_Target = ShapeRef();
    return;
  }
  // Only a reference is kept; Restore resolves it through the card again.
  m_Target = ShapeRef(shape);
  m_Saved.DeltaX = h->DeltaX();
  m_Saved.DeltaY = h->DeltaY();
  m_Saved.Blur = h->Blur();
  m_Saved.Intensity = h->Intensity();
  m_Saved.ShadowEnabled = h->Enabled();
  m_Saved.GradientEnabled = g->Enabled();
  m_Saved.TextureEnabled = x->Enabled();
  m_Saved.Tiled = x->Tiled();
  m_Saved.Color = dtp::card::FillColorOf(shape);
  m_Saved.Color1 = FromColor32(g->Color1());
  m_Saved.Color2 = FromColor32(g->Color2());
  m_Saved.Direction = g->Direction();
  m_Saved.FillMethod = g->FillMethod();

  // The guard is set: setting the controls runs none of their actions.
  m_Fill.ShowLoadedColor(m_Saved.Color, x->Enabled() || g->Enabled());
  m_Fill.Color1->SetColor(m_Saved.Color1);
  m_Fill.Color2->SetColor(m_Saved.Color2);
  m_Fill.Tiled->setChecked(x->Tiled());
  m_Shadow.On->setChecked(h->Enabled());
  (x->Enabled()   ? m_Fill.TextureKind
   : g->Enabled() ? m_Fill.GradientKind
                  : m_Fill.ColorKind)
      ->setChecked(true);
  m_Fill.File->SetFileName(QString::fromStdString(x->Texture().FileName()));
  m_Shadow.Intensity->setValue(h->Intensity());
  m_Shadow.Blur->setValue(h->Blur());
  m_Shadow.DeltaX->setValue(h->DeltaX());
  m_Shadow.DeltaY->setValue(h->DeltaY());
  // The list indexes are the engine's method and direction values; ApplyGradient passes
  // currentIndex back unchanged.
  m_Fill.Method->setCurrentIndex(g->FillMethod());
  m_Fill.Direction->setCurrentIndex(g->Direction());
}

void FillDialog::Restore() {
  dtp::TdtpShape* shape = m_Target.IsSet() ? m_Target.Get(m_Host.Card()) : nullptr;
  auto* h = SlotEffect<dtp::TdtpShadowEffect>(shape, TTextSlot::Shadow);
  auto* g = SlotEffect<dtp::TdtpGradientEffect>(shape, TTextSlot::Gradient);
  auto* x = SlotEffect<dtp::TdtpTextureEffect>(shape, TTextSlot::Texture);
  // Without all three effects nothing is given back, and UpdateControls is skipped too.
  if (!h || !g || !x) return;
  try {
    // The guard spans every setter below. An exception from any of them leaves the rest unset and
    // goes to the error box.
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
    // Replaces the mark colour a texture or gradient action may have written with the shape's own
    // saved colour.
    dtp::card::SetFillColorOf(shape, m_Saved.Color);
    g->SetColor1(ToColor32(m_Saved.Color1));
    g->SetColor2(ToColor32(m_Saved.Color2));
    g->SetDirection(m_Saved.Direction);
    g->SetFillMethod(m_Saved.FillMethod);
  } catch (const std::exception& e) {
    m_Host.ShowError(DescribeError(e));
  }
  // The window's "Schatten" button follows the shadow given back.
  m_Host.UpdateControls();
}

void FillDialog::reject() {
  // The changes shown on the card are taken back as if never made (a saved card stays
  // saved); Restore() then catches anything the undo list did not hold.
  if (isVisible()) {
    // The rollback runs first; Restore then sets the target's values on top of whatever the
    // rollback left.
    if (m_OpenedAt) m_Host.Card().RollBackTo(*m_OpenedAt);
    Restore();
  }
  QDialog::reject();
}

void FillDialog::done(int result) {
  QDialog::done(result);
  // Runs after the base class has closed the dialog, for accept and reject alike.
  m_Host.SetDocumentEnabled(true);
}

template <class F> bool FillDialog::ForEachFilled(F&& action) {
  return RunGuarded(m_Host, [&] {
    dtp::card::ForEachSelected(m_Host.Card(), [&](dtp::TdtpShape* s) {
      // Other shapes are skipped. A shape lacking a slot passes null for that effect, so each
      // action tests the pointer it uses.
      if (IsFilled(s))
        action(s, SlotEffect<dtp::TdtpShadowEffect>(s, TTextSlot::Shadow),
               SlotEffect<dtp::TdtpGradientEffect>(s, TTextSlot::Gradient),
               SlotEffect<dtp::TdtpTextureEffect>(s, TTextSlot::Texture));
    });
  });
}

void FillDialog::ApplyColor() {
  // Read once, so every selected shape gets the same colour.
  const dtp::TColor color = m_Fill.Color->Color();
  ForEachFilled([color](dtp::TdtpShape* s, dtp::TdtpShadowEffect*, dtp::TdtpGradientEffect* g,
                        dtp::TdtpTextureEffect* x) {
    dtp::card::SetFillColorOf(s, color);
    if (g) g->SetEnabled(false);
    if (x) x->SetEnabled(false);
  });
}

void FillDialog::ApplyTexture() {
  const std::string file = m_Fill.File->FileName().toStdString();
  const bool tiled = m_Fill.Tiled->isChecked();
  ForEachFilled([&](dtp::TdtpShape* s, dtp::TdtpShadowEffect*, dtp::TdtpGradientEffect* g,
                    dtp::TdtpTextureEffect* x) {
    // The shape's colour becomes the mark colour while a texture covers it; Restore gives the
    // saved colour back.
    dtp::card::SetFillColorOf(s, kFillMarkColor);
    if (g) g->SetEnabled(false);
    if (!x) return;
    // Without a file name the texture keeps its picture (one kept in the card has no file
    // to load it from again).
    if (!file.empty()) x->Texture().LoadFromFile(file);
    x->SetTiled(tiled);
    x->SetEnabled(true);
  });
}

void FillDialog::ApplyGradient() {
  const dtp::TColor32 color1 = ToColor32(m_Fill.Color1->Color());
  const dtp::TColor32 color2 = ToColor32(m_Fill.Color2->Color());
  // The same index values Load set the lists from.
  const int method = m_Fill.Method->currentIndex();
  const int direction = m_Fill.Direction->currentIndex();
  ForEachFilled([&](dtp::TdtpShape* s, dtp::TdtpShadowEffect*, dtp::TdtpGradientEffect* g,
                    dtp::TdtpTextureEffect* x) {
    dtp::card::SetFillColorOf(s, kFillMarkColor);
    if (x) x->SetEnabled(false);
    if (!g) return;
    g->SetColor1(color1);
    g->SetColor2(color2);
    g->SetFillMethod(method);
    g->SetDirection(direction);
    g->SetEnabled(true);
  });
}

void FillDialog::ApplyShadow() {
  const bool on = m_Shadow.On->isChecked();
  const auto intensity = static_cast<float>(m_Shadow.Intensity->value());
  const auto blur = static_cast<float>(m_Shadow.Blur->value());
  const auto dx = static_cast<float>(m_Shadow.DeltaX->value());
  const auto dy = static_cast<float>(m_Shadow.DeltaY->value());
  // The explicit test also keeps UpdateControls below from running while Load sets the shadow
  // boxes; ForEachFilled alone would only skip the writes.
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
  // No file chooser opens while loading sets the controls.
  if (m_Host.UpdateGuard()) return;
  const QString chosen = m_Host.ChooseTexture(this);
  // An empty answer means the chooser was cancelled: the file label and the texture stay as they
  // were.
  if (chosen.isEmpty()) return;
  // Stored as an absolute path, the form ApplyTexture then hands to LoadFromFile.
  m_Fill.File->SetFileName(QFileInfo(chosen).absoluteFilePath());
  ApplyTexture();
}

} // namespace kartolino
