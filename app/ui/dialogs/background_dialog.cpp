#include "app/ui/dialogs/background_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/ui/widgets/dialog_helpers.h"
#include "app/ui/widgets/file_label.h"

namespace kartolino {

using namespace dtp::card;

BackgroundDialog::BackgroundDialog(std::function<QString(QWidget*)> chooseFile, QWidget* parent)
    : QDialog(parent), m_ChooseFile(std::move(chooseFile)) {
  SetUpModalTool(*this, "backgroundDialog", QT_TRANSLATE_NOOP("Dialogs", "Hintergrund"), true);
  auto* layout = new QVBoxLayout(this);
  m_None = new QRadioButton(tr("kein Hintergrund"), this);
  m_None->setObjectName("noneButton");
  m_None->setToolTip(tr("<b>Die Seite bekommt keinen Hintergrund.</b>"));
  m_None->setChecked(true);
  m_Texture = new QRadioButton(tr("Textur / Hintergrundgrafik"), this);
  m_Texture->setObjectName("textureButton");
  m_Texture->setToolTip(
      tr("<b>Die Seite wird mit der gewählten Textur oder Grafik hinterlegt.</b>"));
  m_Tiled = new QCheckBox(tr("Nebeneinander anordnen"), this);
  m_Tiled->setObjectName("tiledBox");
  m_Tiled->setChecked(true);
  SetHint(m_Tiled, TiledHint());
  m_File = new FileLabel(this);
  m_File->setObjectName("fileLabel");
  m_Browse = new QPushButton("...", this);
  m_Browse->setObjectName("browseButton");
  m_Browse->setToolTip(tr("Textur / Grafik laden"));
  m_Browse->setFixedWidth(32);
  layout->addWidget(m_None);
  layout->addWidget(m_Texture);
  layout->addWidget(m_Tiled);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(m_File, 1);
  fileRow->addWidget(m_Browse);
  layout->addLayout(fileRow);
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  layout->addLayout(AcceptRejectButtons(*this, QT_TRANSLATE_NOOP("Dialogs", "OK"), ok, cancel));
  setMinimumWidth(360);

  // Choosing a picture or the tiling is choosing the picture background.
  connect(m_Browse, &QPushButton::clicked, this, [this] {
    const QString file = m_ChooseFile ? m_ChooseFile(this) : QString();
    if (file.isEmpty()) return;
    m_File->SetFileName(file);
    m_Texture->setChecked(true);
  });
  connect(m_Tiled, &QCheckBox::clicked, this, [this] { m_Texture->setChecked(true); });
}

void BackgroundDialog::Preset(const TBackgroundInfo& background) {
  m_File->SetFileName(QString::fromStdString(background.FileName));
  if (background.Present) {
    m_Texture->setChecked(true);
    m_Tiled->setChecked(background.Tiled);
  } else {
    m_None->setChecked(true);
  }
}

bool BackgroundDialog::TextureChosen() const {
  return m_Texture->isChecked();
}

QString BackgroundDialog::FileName() const {
  return m_File->FileName();
}

bool BackgroundDialog::Tiled() const {
  return m_Tiled->isChecked();
}

} // namespace kartolino
