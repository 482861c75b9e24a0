/*
 * Builds the dialog shown between the two passes from a feed plan. It holds a FeedPicture of the
 * sheet, an instruction worded by whether the printed face goes up, and two buttons: continuing
 * accepts the dialog and cancelling rejects it.
 */
#include "app/ui/print/feed_assistant.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/print/feed_picture.h"

namespace kartolino {

FeedAssistantDialog::FeedAssistantDialog(const dtp::card::TFeedPlan& plan, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("FeedAssistantDialog"));
  setWindowTitle(tr("Blatt wieder einlegen"));
  m_Picture = new FeedPicture(plan, this);
  QString text = plan.PrintedFaceUp
                     ? tr("Legen Sie das bedruckte Blatt mit der bedruckten Seite nach oben in "
                          "das Papierfach, die Kante „OBEN“ zum Drucker hin.")
                     : tr("Legen Sie das bedruckte Blatt mit der bedruckten Seite nach unten in "
                          "das Papierfach, die Kante „OBEN“ zum Drucker hin.");
  // Only when the plan turns the inside is the reader told that it prints upside down.
  if (plan.TurnInside)
    text += QLatin1Char(' ') + tr("Die Innenseite wird dafür auf dem Kopf stehend gedruckt.");
  m_Instruction = new QLabel(text, this);
  m_Instruction->setObjectName(QStringLiteral("instruction"));
  m_Instruction->setWordWrap(true);
  m_Continue = new QPushButton(tr("Weiter drucken"), this);
  m_Continue->setObjectName(QStringLiteral("continueButton"));
  m_Continue->setDefault(true);
  m_Cancel = new QPushButton(tr("Abbrechen"), this);
  m_Cancel->setObjectName(QStringLiteral("cancelButton"));
  // Keeps Enter on the continue button even while the cancel button has focus.
  m_Cancel->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_Continue);
  buttons->addWidget(m_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Die Außenseite ist gedruckt."), this));
  layout->addWidget(m_Picture, 0, Qt::AlignHCenter);
  layout->addWidget(m_Instruction);
  layout->addLayout(buttons);
  // The picture is fixed at 440 wide, so the wrapped text stays within 480 and does not stretch
  // the dialog.
  m_Instruction->setMaximumWidth(m_Picture->width() + 40);
  connect(m_Continue, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace kartolino
