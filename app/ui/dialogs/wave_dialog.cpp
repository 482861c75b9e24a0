/*
 * Edits the X and Y wave of wavy texts in a modeless dialog; each wave has an amplitude and a
 * length. Open passes Load to RunOpener, which makes the first selected wavy text the wave target
 * and fills the boxes. showEvent then copies that target's four values into m_Saved. Each box
 * change runs Apply on every selected wavy text, not only on the target. reject calls Restore,
 * which writes m_Saved back to the target alone.
 */
#include "app/ui/dialogs/wave_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <exception>

#include "app/card/card_objects.h"
#include "app/ui/widgets/dialog_helpers.h"
#include "app/ui/widgets/spin_box.h"
#include "engine/kinds/text/polygon_text.h"
#include "engine/model/document.h"
#include "engine/model/shape.h"

namespace kartolino {

WaveDialog::WaveDialog(DialogHost& host, QWidget* parent)
    : QDialog(parent, ToolWindowFlags(false)), m_Host(host) {
  setObjectName("waveDialog");
  setWindowTitle(tr("Wellenförmiger Text"));
  setModal(false);
  m_XAmplitude = MakeSpinBox("waveXAmplitude", 0, 10, 1, 2, 2, this);
  m_XLength = MakeSpinBox("waveXLength", 0, 200, 1, 2, 20, this);
  m_YAmplitude = MakeSpinBox("waveYAmplitude", 0, 10, 1, 2, 0, this);
  m_YLength = MakeSpinBox("waveYLength", 0, 200, 1, 2, 0, this);
  QHBoxLayout* buttons = FootButtons(this, QT_TRANSLATE_NOOP("Dialogs", "OK"), m_Ok, &m_Cancel);
  // All four boxes share one handler, so a change in any one of them writes all four values to the
  // selection at once.
  for (SpinBox* box : {m_XAmplitude, m_XLength, m_YAmplitude, m_YLength}) {
    box->setSuffix(" mm");
    connect(box, &SpinBox::valueChanged, this, [this] { Apply(); });
  }
  connect(m_Ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_Cancel, &QPushButton::clicked, this, &WaveDialog::reject);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("Amplitude:"), this), 0, 1);
  grid->addWidget(new QLabel(tr("Länge:"), this), 0, 2);
  grid->addWidget(new QLabel(tr("Welle in X:"), this), 1, 0);
  grid->addWidget(m_XAmplitude, 1, 1);
  grid->addWidget(m_XLength, 1, 2);
  grid->addWidget(new QLabel(tr("Welle in Y:"), this), 2, 0);
  grid->addWidget(m_YAmplitude, 2, 1);
  grid->addWidget(m_YLength, 2, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
}

void WaveDialog::Open() {
  RunOpener(
      m_Host, *this, [this](dtp::TdtpShape* s) { return Load(s); }, ShowWhen::Loaded);
}

bool WaveDialog::Load(dtp::TdtpShape* shape) {
  auto* wavy = dynamic_cast<dtp::TdtpWavyText*>(shape);
  if (!wavy) return false;
  m_Target = ShapeRef(wavy);
  // These setValue calls emit valueChanged, but RunOpener holds the host's guard while loading, so
  // Apply does nothing and the shapes keep their values.
  m_XAmplitude->setValue(wavy->WaveX().Amplitude());
  m_XLength->setValue(wavy->WaveX().WaveLength());
  m_YAmplitude->setValue(wavy->WaveY().Amplitude());
  m_YLength->setValue(wavy->WaveY().WaveLength());
  return true;
}

void WaveDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return; // the window coming back, not the dialog being shown
  // Showing saves the wave target's values for "Abbrechen".
  m_HasSaved = false;
  // The target is looked up again on the card; if it has gone, m_HasSaved stays false and
  // "Abbrechen" gives nothing back.
  if (const auto* wavy = dynamic_cast<dtp::TdtpWavyText*>(m_Target.Get(m_Host.Card()))) {
    m_Saved = {wavy->WaveX().Amplitude(), wavy->WaveX().WaveLength(), wavy->WaveY().Amplitude(),
               wavy->WaveY().WaveLength()};
    m_HasSaved = true;
  }
}

void WaveDialog::Apply() {
  RunGuarded(m_Host, [this] {
    // The boxes are read once, outside the loop, so every selected text gets the same four values.
    const auto xAmplitude = static_cast<float>(m_XAmplitude->value());
    const auto xLength = static_cast<float>(m_XLength->value());
    const auto yAmplitude = static_cast<float>(m_YAmplitude->value());
    const auto yLength = static_cast<float>(m_YLength->value());
    dtp::card::ForEachSelected(m_Host.Card(), [&](dtp::TdtpShape* s) {
      auto* wavy = dynamic_cast<dtp::TdtpWavyText*>(s);
      // Selected shapes of any other kind are passed over.
      if (!wavy) return;
      wavy->WaveX().SetAmplitude(xAmplitude);
      wavy->WaveX().SetWaveLength(xLength);
      wavy->WaveY().SetAmplitude(yAmplitude);
      wavy->WaveY().SetWaveLength(yLength);
    });
  });
}

void WaveDialog::Restore() {
  if (!m_HasSaved) return;
  // Only a target still on the page is touched.
  auto* wavy = dynamic_cast<dtp::TdtpWavyText*>(m_Target.Get(m_Host.Card()));
  if (!wavy) return;
  try {
    // This runs outside RunGuarded: the card's update guard wraps the four setters, and a failure
    // reaches the host's error box through DescribeError with the default context.
    dtp::TUpdateGuard update(m_Host.Card());
    wavy->WaveX().SetAmplitude(m_Saved[0]);
    wavy->WaveX().SetWaveLength(m_Saved[1]);
    wavy->WaveY().SetAmplitude(m_Saved[2]);
    wavy->WaveY().SetWaveLength(m_Saved[3]);
  } catch (const std::exception& e) {
    m_Host.ShowError(DescribeError(e));
  }
}

void WaveDialog::reject() {
  // Restore does nothing when nothing was saved at show, for instance when the target was not a
  // wavy text.
  Restore();
  QDialog::reject();
}

} // namespace kartolino
