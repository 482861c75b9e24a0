#include "app/ui/dialogs/opacity_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <exception>

#include "app/card/card_objects.h"
#include "app/ui/widgets/dialog_helpers.h"
#include "app/ui/widgets/spin_box.h"
#include "engine/model/document.h"
#include "engine/model/shape.h"

namespace kartolino {

OpacityDialog::OpacityDialog(DialogHost& host, QWidget* parent)
    : QDialog(parent, ToolWindowFlags(true)), m_Host(host) {
  setObjectName("opacityDialog");
  setWindowTitle(tr("Deckkraft"));
  setModal(false);
  m_Alpha = MakeSpinBox("masterAlpha", 0, 255, 1, 0, 20, this);
  m_Alpha->setToolTip(tr("Die Deckkraft bestimmt, ob und wie deutlich Objekte hinter dem "
                         "gewählten\nObjekt durchscheinen. Je kleiner der Wert, umso deutlicher "
                         "werden\nHintergrundobjekte sichtbar."));
  QHBoxLayout* buttons = FootButtons(this, QT_TRANSLATE_NOOP("Dialogs", "OK"), m_Ok);
  // The box's action ignores the update guard: loading a new value gives it to every
  // selected shape (errors raised there belong to the opener, so it is called directly).
  connect(m_Alpha, &SpinBox::valueChanged, this, [this] {
    try {
      Apply();
    } catch (const std::exception& e) {
      m_Host.ShowError(DescribeError(e));
    }
  });
  connect(m_Ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(tr("Deckkraft (0 bis 255):"), this);
  label->setBuddy(m_Alpha);
  layout->addWidget(label);
  layout->addWidget(m_Alpha);
  layout->addLayout(buttons);
}

void OpacityDialog::Open() {
  RunOpener(
      m_Host, *this, [this](dtp::TdtpShape* s) { return Load(s); }, ShowWhen::Loaded);
}

bool OpacityDialog::Load(dtp::TdtpShape* shape) {
  if (!shape) return false;
  const double before = m_Alpha->value();
  {
    const QSignalBlocker quiet(m_Alpha);
    m_Alpha->setValue(shape->MasterAlpha());
  }
  // The action runs as it would from the box, but what it raises fails the loading.
  if (m_Alpha->value() != before) Apply();
  m_Host.SetDocumentEnabled(false);
  return true;
}

void OpacityDialog::Apply() {
  const int alpha = static_cast<int>(std::lround(m_Alpha->value()));
  dtp::card::ForEachSelected(m_Host.Card(),
                             [alpha](dtp::TdtpShape* s) { s->SetMasterAlpha(alpha); });
}

void OpacityDialog::done(int result) {
  QDialog::done(result);
  m_Host.SetDocumentEnabled(true);
}

} // namespace kartolino
