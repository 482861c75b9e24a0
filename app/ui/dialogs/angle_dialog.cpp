/*
 * Gives curved texts a modeless bend dialog. Load puts the first selected curved text's CurveAngle
 * into the spin box, and every change of the box runs Apply, which writes the box's value to each
 * selected curved text. Open hands Load to RunOpener with ShowWhen::Loaded, and Apply does its
 * work inside RunGuarded with the same host. OpenRounding picks this dialog or the wave dialog by
 * the class of the first selected shape.
 */
#include "app/ui/dialogs/angle_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/card/card_objects.h"
#include "app/ui/dialogs/wave_dialog.h"
#include "app/ui/widgets/dialog_helpers.h"
#include "app/ui/widgets/spin_box.h"
#include "engine/kinds/text/polygon_text.h"
#include "engine/model/document.h"
#include "engine/model/shape.h"

namespace kartolino {

AngleDialog::AngleDialog(DialogHost& host, QWidget* parent)
    : QDialog(parent, ToolWindowFlags(false)), m_Host(host) {
  setObjectName("angleDialog");
  setWindowTitle(tr("Runder Text"));
  setModal(false);
  m_Angle = MakeSpinBox("curveAngle", 0, 180, 1, 2, 20, this);
  QHBoxLayout* buttons = FootButtons(this, QT_TRANSLATE_NOOP("Dialogs", "OK"), m_Ok);
  connect(m_Angle, &SpinBox::valueChanged, this, [this] { Apply(); });
  connect(m_Ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(tr("Winkel:"), this));
  row->addWidget(m_Angle, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(buttons);
}

void AngleDialog::Open() {
  RunOpener(
      m_Host, *this, [this](dtp::TdtpShape* s) { return Load(s); }, ShowWhen::Loaded);
}

bool AngleDialog::Load(dtp::TdtpShape* shape) {
  const auto* curved = dynamic_cast<const dtp::TdtpCurvedText*>(shape);
  // A null or non-curved shape gives false, so with ShowWhen::Loaded the dialog is not shown for
  // it.
  if (!curved) return false;
  m_Angle->setValue(curved->CurveAngle());
  return true;
}

void AngleDialog::Apply() {
  RunGuarded(m_Host, [this] {
    // The value is read once, so every curved text of the selection gets the same angle.
    const auto angle = static_cast<float>(m_Angle->value());
    dtp::card::ForEachSelected(m_Host.Card(), [&](dtp::TdtpShape* s) {
      if (auto* curved = dynamic_cast<dtp::TdtpCurvedText*>(s)) curved->SetCurveAngle(angle);
    });
  });
}

void OpenRounding(DialogHost& host, WaveDialog& wave, AngleDialog& angle) {
  if (host.UpdateGuard()) return;
  const dtp::TdtpShape* s = host.Card().SelectedShapes(0);
  // Wavy texts are tested first, so a shape that passes both casts opens the wave dialog. A null
  // first shape passes neither cast and opens nothing.
  if (dynamic_cast<const dtp::TdtpWavyText*>(s))
    wave.Open();
  else if (dynamic_cast<const dtp::TdtpCurvedText*>(s))
    angle.Open();
}

} // namespace kartolino
