#include "app/ui/help_window.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app/card/app_folder.h"

namespace kartolino {

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent, Qt::Window) {
  setObjectName("helpWindow");
  setWindowTitle(tr("Kartolino – Hilfe"));
  m_Browser = new QTextBrowser(this);
  m_Browser->setObjectName("helpBrowser");
  m_Browser->setOpenLinks(true);
  m_Browser->setOpenExternalLinks(true);
  m_Close = new QPushButton(tr("Schließen"), this);
  m_Close->setObjectName("closeButton");
  m_Close->setAutoDefault(false);
  auto* back = new QPushButton(tr("Zurück"), this);
  back->setObjectName("backButton");
  back->setAutoDefault(false);
  back->setEnabled(false);
  connect(back, &QPushButton::clicked, m_Browser, &QTextBrowser::backward);
  connect(m_Browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  connect(m_Close, &QPushButton::clicked, this, &QDialog::close);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(back);
  buttons->addStretch(1);
  buttons->addWidget(m_Close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_Browser, 1);
  layout->addLayout(buttons);
  resize(760, 640);
}

void HelpWindow::ShowHelp() {
  const QString file = QString::fromStdString(dtp::card::AppFolder()) + "hilfe/index.htm";
  if (QFileInfo::exists(file)) {
    m_Browser->setSource(QUrl::fromLocalFile(file));
  } else {
    m_Browser->setPlainText(tr("Die Hilfeseite wurde nicht gefunden:\n%1").arg(file));
  }
  show();
  raise();
  activateWindow();
}

} // namespace kartolino
