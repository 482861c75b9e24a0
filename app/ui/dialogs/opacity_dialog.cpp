#include "app/ui/dialogs/opacity_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "app/card/card_objects.h"
#include "app/card/percent_scales.h"
#include "app/ui/widgets/dialog_helpers.h"
#include "app/ui/widgets/slider_field.h"
#include "app/ui/widgets/spin_box.h"
#include "engine/model/document.h"
#include "engine/model/shape.h"

namespace kartolino {

OpacityDialog::OpacityDialog(DialogHost& host, QWidget* parent)
    : QDialog(parent, ToolWindowFlags(true)), m_Host(host) {
  setObjectName("opacityDialog");
  setWindowTitle(tr("Deckkraft"));
  setModal(false);
  m_Alpha = new SliderField("masterAlpha", 0, 100, 100, tr(" %"), this);
  m_Alpha->setToolTip(tr("Die Deckkraft bestimmt, ob und wie deutlich Objekte hinter dem "
                         "gewählten\nObjekt durchscheinen. Je kleiner der Wert, umso deutlicher "
                         "werden\nHintergrundobjekte sichtbar."));
  m_Alpha->Field()->setToolTip(m_Alpha->toolTip());
  QHBoxLayout* buttons = FootButtons(this, QT_TRANSLATE_NOOP("Dialogs", "OK"), m_Ok, &m_Cancel);
  // The field's action ignores the update guard: loading a new value gives it to every
  // selected shape (errors raised there belong to the opener, so it is called directly).
  connect(m_Alpha->Field(), &SpinBox::valueChanged, this, [this] {
    m_Current = dtp::card::PercentToAlpha(m_Alpha->Value());
    try {
      Apply();
    } catch (const std::exception& e) {
      m_Host.ShowError(DescribeError(e));
    }
  });
  connect(m_Ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(tr("&Deckkraft:"), this);
  label->setBuddy(m_Alpha->Field());
  layout->addWidget(label);
  layout->addWidget(m_Alpha);
  auto* words = new QHBoxLayout;
  words->addWidget(new QLabel(tr("durchsichtig"), this));
  words->addStretch();
  words->addWidget(new QLabel(tr("deckend"), this));
  layout->addLayout(words);
  layout->addLayout(buttons);
}

void OpacityDialog::Open() {
  RunOpener(
      m_Host, *this, [this](dtp::TdtpShape* s) { return Load(s); }, ShowWhen::Loaded);
}

bool OpacityDialog::Load(dtp::TdtpShape* shape) {
  if (!shape) return false;
  // What the dialog changes from here on is one undo step, the loading's included.
  m_Steps.Open(m_Host.Card());
  const int before = m_Current;
  m_Current = shape->MasterAlpha();
  m_Alpha->ShowQuietly(dtp::card::AlphaToPercent(m_Current));
  // The action runs as it would from the field, but what it raises fails the loading.
  if (m_Current != before) Apply();
  m_Host.SetDocumentEnabled(false);
  return true;
}

void OpacityDialog::Apply() {
  const int alpha = m_Current;
  m_Steps.Track(m_Host.Card(), [&] {
    dtp::card::ForEachSelected(m_Host.Card(),
                               [alpha](dtp::TdtpShape* s) { s->SetMasterAlpha(alpha); });
  });
}

void OpacityDialog::accept() {
  m_Steps.Keep(m_Host.Card());
  QDialog::accept();
}

void OpacityDialog::reject() {
  if (isVisible()) m_Steps.TakeBack(m_Host.Card());
  QDialog::reject();
}

void OpacityDialog::done(int result) {
  QDialog::done(result);
  m_Host.SetDocumentEnabled(true);
}

} // namespace kartolino
