#include "app/ui/dialogs/brightness_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/card/card_objects.h"
#include "app/ui/widgets/dialog_helpers.h"
#include "app/ui/widgets/outline_gallery.h"
#include "app/ui/widgets/spin_box.h"
#include "engine/kinds/effects/color_effects.h"
#include "engine/model/document.h"
#include "engine/model/shape.h"

namespace kartolino {

namespace {

struct TRowInfo {
  const char* Name;
  const char* Label;
  double Minimum, Maximum, Step;
  int Decimals;
  double Initial, Reset;
};

constexpr TRowInfo kRows[BrightnessDialog::RowCount] = {
    {"brightness", QT_TRANSLATE_NOOP("kartolino::BrightnessDialog", "Helligkeit:"), -200, 200, 1, 2,
     20, 0},
    {"contrast", QT_TRANSLATE_NOOP("kartolino::BrightnessDialog", "Kontrast:"), 0, 5, 0.1, 2, 1, 1},
    {"hue", QT_TRANSLATE_NOOP("kartolino::BrightnessDialog", "Farbton:"), -1, 1, 0.01, 3, 0, 0},
    {"saturation", QT_TRANSLATE_NOOP("kartolino::BrightnessDialog", "Farbsättigung:"), -1, 1, 0.01,
     3, 0, 0},
    {"lightness", QT_TRANSLATE_NOOP("kartolino::BrightnessDialog", "Farbhelligkeit:"), -1, 1, 0.01,
     3, 0, 0},
};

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
    SpinBox* box = MakeSpinBox(rowInfo.Name, rowInfo.Minimum, rowInfo.Maximum, rowInfo.Step,
                               rowInfo.Decimals, rowInfo.Initial, this);
    auto* reset = new QToolButton(this);
    reset->setObjectName(QString(rowInfo.Name) + "Reset");
    reset->setIcon(resetIcon);
    if (resetIcon.isNull()) reset->setText("0");
    reset->setToolTip(tr("Zurücksetzen"));
    reset->setAccessibleName(tr("Zurücksetzen"));
    auto* label = new QLabel(tr(rowInfo.Label), this);
    label->setBuddy(box);
    grid->addWidget(label, i, 0);
    grid->addWidget(box, i, 1);
    grid->addWidget(reset, i, 2);
    connect(box, &SpinBox::valueChanged, this, [this, row] { Apply(row); });
    // The box's own action runs when the reset changes it.
    connect(reset, &QToolButton::clicked, box,
            [box, value = rowInfo.Reset] { box->setValue(value); });
    m_Boxes[i] = box;
    m_Resets[i] = reset;
  }
  QHBoxLayout* buttons = FootButtons(this, QT_TRANSLATE_NOOP("Dialogs", "OK"), m_Ok);
  connect(m_Ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  m_Outline = new OutlineGallery(host, this);
  layout->addWidget(m_Outline);
  layout->addLayout(buttons);
}

void BrightnessDialog::Open() {
  RunOpener(
      m_Host, *this, [this](dtp::TdtpShape* s) { return Load(s); }, ShowWhen::Loaded);
}

bool BrightnessDialog::Load(dtp::TdtpShape* shape) {
  if (!dtp::card::IsPicture(shape)) return false;
  m_Outline->Load();
  using dtp::card::SlotEffect;
  if (const auto* bc =
          SlotEffect<dtp::TdtpBrightContrEffect>(shape, dtp::card::TPictureSlot::BrightContr)) {
    m_Boxes[Brightness]->setValue(bc->Brightness());
    m_Boxes[Contrast]->setValue(bc->Contrast());
  }
  if (const auto* hsl = SlotEffect<dtp::TdtpHSLAdjustEffect>(shape, dtp::card::TPictureSlot::HSL)) {
    m_Boxes[Hue]->setValue(hsl->Hue());
    m_Boxes[Saturation]->setValue(hsl->Saturation());
    m_Boxes[Lightness]->setValue(hsl->Lightness());
  }
  return true;
}

void BrightnessDialog::Apply(Row row) {
  RunGuarded(m_Host, [this, row] {
    const auto value = static_cast<float>(m_Boxes[row]->value());
    using dtp::card::SlotEffect;
    // Bitmap pictures and clip-art: both carry the two effects (TPictureSlot).
    dtp::card::ForEachSelected(m_Host.Card(), [&](dtp::TdtpShape* s) {
      if (!dtp::card::IsPicture(s)) return;
      if (row == Brightness || row == Contrast) {
        auto* bc = SlotEffect<dtp::TdtpBrightContrEffect>(s, dtp::card::TPictureSlot::BrightContr);
        if (!bc) return;
        if (row == Brightness)
          bc->SetBrightness(value);
        else
          bc->SetContrast(value);
        return;
      }
      auto* hsl = SlotEffect<dtp::TdtpHSLAdjustEffect>(s, dtp::card::TPictureSlot::HSL);
      if (!hsl) return;
      if (row == Hue)
        hsl->SetHue(value);
      else if (row == Saturation)
        hsl->SetSaturation(value);
      else
        hsl->SetLightness(value);
    });
  });
}

void BrightnessDialog::done(int result) {
  QDialog::done(result);
  m_Host.SetDocumentEnabled(true);
}

} // namespace kartolino
