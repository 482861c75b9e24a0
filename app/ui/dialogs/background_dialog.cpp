/*
 * Builds the page background dialog. It offers a choice between no background and a picture, a row
 * of four fit buttons in a QButtonGroup whose ids are TPictureFit values, a file label, and a
 * browse button that calls the injected chooser. Preset loads a TBackgroundInfo before the dialog
 * runs. TextureChosen, FileName and Fit read the result afterwards. Clicking a fit or choosing a
 * file also checks the picture option, so those actions always mean a picture background.
 */
#include "app/ui/dialogs/background_dialog.h"

#include <QButtonGroup>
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
  // The four ways the picture takes the page, a choice of their own beside the two above.
  auto* fits = new QWidget(this);
  auto* fitRow = new QHBoxLayout(fits);
  fitRow->setContentsMargins(20, 0, 0, 0);
  // The fit buttons have their own parent widget and group, so checking one does not uncheck "kein
  // Hintergrund" or "Textur". The group keeps them exclusive only among themselves.
  m_Fit = new QButtonGroup(this);
  const struct {
    dtp::TPictureFit Fit;
    const char* Name;
    QString Text, Hint;
  } choices[] = {
      {dtp::TPictureFit::Fill, "fillButton", tr("Füllen"),
       tr("<b>Füllen</b><br><br>Das Bild bedeckt die ganze Seite; was übersteht, wird "
          "abgeschnitten.")},
      {dtp::TPictureFit::Fit, "fitButton", tr("Einpassen"),
       tr("<b>Einpassen</b><br><br>Das ganze Bild ist zu sehen; daneben bleibt die Seite frei.")},
      {dtp::TPictureFit::Stretch, "stretchButton", tr("Strecken"),
       tr("<b>Strecken</b><br><br>Das Bild wird auf die ganze Seite gezogen, auch wenn es "
          "dabei verzerrt wird.")},
      {dtp::TPictureFit::Tile, "tileButton", tr("Kacheln"),
       tr("<b>Kacheln</b><br><br>Das Bild wird in seiner eigenen Größe nebeneinander "
          "wiederholt.")},
  };
  for (const auto& c : choices) {
    auto* button = new QRadioButton(c.Text, fits);
    button->setObjectName(c.Name);
    SetHint(button, c.Hint);
    // Each button's id is its TPictureFit value. Preset and Fit() rely on this to map between the
    // group and the enum.
    m_Fit->addButton(button, static_cast<int>(c.Fit));
    fitRow->addWidget(button);
  }
  fitRow->addStretch(1);
  m_Fit->button(static_cast<int>(dtp::TPictureFit::Fill))->setChecked(true);
  m_File = new FileLabel(this);
  m_File->setObjectName("fileLabel");
  m_Browse = new QPushButton("...", this);
  m_Browse->setObjectName("browseButton");
  m_Browse->setToolTip(tr("Textur / Grafik laden"));
  m_Browse->setFixedWidth(32);
  layout->addWidget(m_None);
  layout->addWidget(m_Texture);
  layout->addWidget(fits);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(m_File, 1);
  fileRow->addWidget(m_Browse);
  layout->addLayout(fileRow);
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  layout->addLayout(AcceptRejectButtons(*this, QT_TRANSLATE_NOOP("Dialogs", "OK"), ok, cancel));
  setMinimumWidth(360);

  // Choosing a picture or how it takes the page is choosing the picture background.
  connect(m_Browse, &QPushButton::clicked, this, [this] {
    // The name is empty when no chooser was given or the user cancelled. In that case neither the
    // file nor the choice changes.
    const QString file = m_ChooseFile ? m_ChooseFile(this) : QString();
    if (file.isEmpty()) return;
    m_File->SetFileName(file);
    m_Texture->setChecked(true);
  });
  // buttonClicked comes from clicks, not from setChecked, so Preset's checking of a fit does not
  // pass through here.
  connect(m_Fit, &QButtonGroup::buttonClicked, this, [this] { m_Texture->setChecked(true); });
}

void BackgroundDialog::Preset(const TBackgroundInfo& background) {
  // The name is taken even when no background is present, so the label shows whatever name the
  // page carries.
  m_File->SetFileName(QString::fromStdString(background.FileName));
  if (background.Present) {
    m_Texture->setChecked(true);
    // A fit value that has no button leaves the previously checked fit in place.
    if (QAbstractButton* fit = m_Fit->button(static_cast<int>(background.Fit)))
      fit->setChecked(true);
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

dtp::TPictureFit BackgroundDialog::Fit() const {
  // checkedId() is -1 when no fit is checked. Fill is what is passed for an id that does not map
  // to a fit.
  return dtp::PictureFitOf(m_Fit->checkedId(), dtp::TPictureFit::Fill);
}

} // namespace kartolino
