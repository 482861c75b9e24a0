/*
 * Builds the picture colour dialog. It has five rows, each with a slider field, a label and a
 * reset button, described by kRows, which also holds each row's conversions between the shown
 * integer and the engine value. Load fills the fields from the first selected picture's
 * BrightContr and HSL effects. Each field change runs Apply, which converts the value and sets it
 * on every selected picture inside m_Steps.Track. Before the first change, Save notes each
 * picture's five values in m_Saved. accept keeps the tracked steps. reject takes them back through
 * m_Steps or, failing that, writes the saved values back in Restore. done then enables the
 * document control.
 */
#include "app/ui/dialogs/brightness_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "app/card/card_objects.h"
#include "app/card/percent_scales.h"
#include "app/ui/widgets/dialog_helpers.h"
#include "app/ui/widgets/outline_gallery.h"
#include "app/ui/widgets/slider_field.h"
#include "app/ui/widgets/spin_box.h"
#include "engine/kinds/effects/color_effects.h"
#include "engine/model/document.h"
#include "engine/model/shape.h"

namespace kartolino {

namespace {

using dtp::card::SlotEffect;
using dtp::card::TPictureSlot;

// Name is the slider's object name and the start of its reset button's name. Label is only marked
// for translation here and is translated where the label is made.
struct TRowInfo {
  const char* Name;
  const char* Label;
  int Minimum, Maximum;
  const char* Unit;
  // The engine's value of a shown one and back (dtp::card's scales).
  float (*ToEngine)(int);
  int (*FromEngine)(float);
};

// The table is indexed by Row, so its entries must keep the enum's order. Saturation and lightness
// share the offset scale.
constexpr TRowInfo kRows[BrightnessDialog::RowCount] = {
    {"brightness", QT_TRANSLATE_NOOP("kartolino::BrightnessDialog", "&Helligkeit:"), -100, 100,
     " %", dtp::card::PercentToBrightness, dtp::card::BrightnessToPercent},
    {"contrast", QT_TRANSLATE_NOOP("kartolino::BrightnessDialog", "&Kontrast:"), -100, 100, " %",
     dtp::card::PercentToContrast, dtp::card::ContrastToPercent},
    {"hue", QT_TRANSLATE_NOOP("kartolino::BrightnessDialog", "&Farbton:"), -180, 180, "°",
     dtp::card::DegreesToHue, dtp::card::HueToDegrees},
    {"saturation", QT_TRANSLATE_NOOP("kartolino::BrightnessDialog", "Farb&sättigung:"), -100, 100,
     " %", dtp::card::PercentToOffset, dtp::card::OffsetToPercent},
    {"lightness", QT_TRANSLATE_NOOP("kartolino::BrightnessDialog", "Farbhelli&gkeit:"), -100, 100,
     " %", dtp::card::PercentToOffset, dtp::card::OffsetToPercent},
};

// The result may be null for a shape without the effect, and every caller checks for that.
dtp::TdtpBrightContrEffect* BrightContr(dtp::TdtpShape* s) {
  return SlotEffect<dtp::TdtpBrightContrEffect>(s, TPictureSlot::BrightContr);
}

dtp::TdtpHSLAdjustEffect* HSL(dtp::TdtpShape* s) {
  return SlotEffect<dtp::TdtpHSLAdjustEffect>(s, TPictureSlot::HSL);
}

// Sets one property of a picture (what it lacks is left alone).
void SetValue(dtp::TdtpShape* s, BrightnessDialog::Row row, float value) {
  if (row == BrightnessDialog::Brightness || row == BrightnessDialog::Contrast) {
    auto* bc = BrightContr(s);
    if (!bc) return;
    row == BrightnessDialog::Brightness ? bc->SetBrightness(value) : bc->SetContrast(value);
    return;
  }
  auto* hsl = HSL(s);
  if (!hsl) return;
  if (row == BrightnessDialog::Hue)
    hsl->SetHue(value);
  else if (row == BrightnessDialog::Saturation)
    hsl->SetSaturation(value);
  else
    hsl->SetLightness(value);
}

} // namespace

BrightnessDialog::BrightnessDialog(DialogHost& host, QWidget* parent)
    : QDialog(parent, ToolWindowFlags(true)), m_Host(host) {
  setObjectName("brightnessDialog");
  setWindowTitle(tr("Helligkeit und Farbe"));
  setModal(false);
  auto* grid = new QGridLayout;
  const QIcon resetIcon = style()->standardIcon(QStyle::SP_BrowserReload);
  for (int i = 0; i < RowCount; ++i) {
    const TRowInfo& rowInfo = kRows[i];
    const auto row = static_cast<Row>(i);
    auto* slider =
        new SliderField(rowInfo.Name, rowInfo.Minimum, rowInfo.Maximum, 0, rowInfo.Unit, this);
    auto* reset = new QToolButton(this);
    reset->setObjectName(QString(rowInfo.Name) + "Reset");
    reset->setIcon(resetIcon);
    // Styles without that standard icon give a null icon; the button then shows 0 as text.
    if (resetIcon.isNull()) reset->setText("0");
    reset->setToolTip(tr("Zurücksetzen"));
    reset->setAccessibleName(tr("Zurücksetzen"));
    auto* label = new QLabel(tr(rowInfo.Label), this);
    label->setBuddy(slider->Field());
    grid->addWidget(label, i, 0);
    grid->addWidget(slider, i, 1);
    grid->addWidget(reset, i, 2);
    // The row is captured by value because i moves on with the loop.
    connect(slider->Field(), &SpinBox::valueChanged, this, [this, row] { Apply(row); });
    // The field's own action runs when the reset changes it.
    connect(reset, &QToolButton::clicked, slider, [slider] { slider->SetValue(0); });
    m_Rows[i] = slider;
    m_Resets[i] = reset;
  }
  QHBoxLayout* buttons = FootButtons(this, QT_TRANSLATE_NOOP("Dialogs", "OK"), m_Ok, &m_Cancel);
  connect(m_Ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  m_Outline = new OutlineGallery(host, this);
  layout->addWidget(m_Outline);
  layout->addLayout(buttons);
}

SpinBox* BrightnessDialog::Box(Row row) const {
  return m_Rows[row]->Field();
}

void BrightnessDialog::Open() {
  RunOpener(
      m_Host, *this, [this](dtp::TdtpShape* s) { return Load(s); }, ShowWhen::Loaded);
}

bool BrightnessDialog::Load(dtp::TdtpShape* shape) {
  if (!dtp::card::IsPicture(shape)) return false;
  m_Outline->Load();
  // Tracking is opened and the saved values are dropped before any change of this opening, so
  // Keep, TakeBack and Restore cover only what this opening changes.
  m_Steps.Open(m_Host.Card());
  m_Saved.clear();
  // The guard is set: showing the values changes no picture.
  const auto show = [this](Row row, float value) {
    m_Rows[row]->SetValue(kRows[row].FromEngine(value));
  };
  // A picture without one of the two effects leaves those fields as they last were.
  if (const auto* bc = BrightContr(shape)) {
    show(Brightness, bc->Brightness());
    show(Contrast, bc->Contrast());
  }
  if (const auto* hsl = HSL(shape)) {
    show(Hue, hsl->Hue());
    show(Saturation, hsl->Saturation());
    show(Lightness, hsl->Lightness());
  }
  return true;
}

void BrightnessDialog::Save(dtp::TdtpShape* picture) {
  if (!isVisible()) return;
  // Only the first values per picture are kept. For example, dragging brightness from 0 to 10 to
  // 20 saves 0, so Restore gives back what the picture had before the dialog touched it.
  for (const auto& [ref, values] : m_Saved)
    if (ref.Get(m_Host.Card()) == picture) return;
  const auto* bc = BrightContr(picture);
  const auto* hsl = HSL(picture);
  // A picture lacking either effect is not saved, so Restore never touches it, though SetValue
  // still changes the effect it has.
  if (!bc || !hsl) return;
  m_Saved.emplace_back(ShapeRef(picture), Values{bc->Brightness(), bc->Contrast(), hsl->Hue(),
                                                 hsl->Saturation(), hsl->Lightness()});
}

void BrightnessDialog::Apply(Row row) {
  RunGuarded(m_Host, [this, row] {
    const float value = kRows[row].ToEngine(m_Rows[row]->Value());
    // Bitmap pictures and clip-art: both carry the two effects (TPictureSlot).
    m_Steps.Track(m_Host.Card(), [&] {
      dtp::card::ForEachSelected(m_Host.Card(), [&](dtp::TdtpShape* s) {
        if (!dtp::card::IsPicture(s)) return;
        // Save comes before SetValue, so the noted values are the ones from before this change.
        Save(s);
        SetValue(s, row, value);
      });
    });
  });
}

void BrightnessDialog::Restore() {
  try {
    // Every restoring write happens while this guard lives, so together they form one undo step.
    // The guard ends before the catch.
    dtp::TUndoGuard undo(&m_Host.Card());
    for (const auto& [ref, values] : m_Saved) {
      // Only pictures still on the page are touched.
      dtp::TdtpShape* picture = ref.Get(m_Host.Card());
      if (!picture) continue;
      for (int row = 0; row < RowCount; ++row)
        SetValue(picture, static_cast<Row>(row), values[static_cast<size_t>(row)]);
    }
  } catch (const std::exception& e) {
    // The error is only shown; reject still goes on to close the dialog.
    m_Host.ShowError(DescribeError(e));
  }
}

void BrightnessDialog::accept() {
  m_Steps.Keep(m_Host.Card());
  m_Saved.clear();
  QDialog::accept();
}

void BrightnessDialog::reject() {
  // The changes shown on the card are taken back as if never made; when other changes lie
  // between them, the pictures get their values back as a step of its own.
  if (isVisible() && !m_Steps.TakeBack(m_Host.Card())) Restore();
  // The list is cleared on both paths, so a later opening never restores pictures from this one.
  m_Saved.clear();
  QDialog::reject();
}

void BrightnessDialog::done(int result) {
  // QDialog::accept and reject both end in done, so the document control is enabled however the
  // dialog closes, once it is hidden.
  QDialog::done(result);
  m_Host.SetDocumentEnabled(true);
}

} // namespace kartolino
