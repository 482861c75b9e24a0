/*
 * Builds the modal "Neue Karte" dialog from a tab bar over two stacked panes: the template
 * gallery, and a blank-card pane with the format list and a folding preview. The tab bar's
 * currentChanged handler is the one place that shows one pane, hides the other and refreshes OK,
 * so ShowTab only moves the tab index and leaves the rest to that handler. Picking a format
 * switches to the blank-card tab and loads its picture from the application folder. SetFormat
 * presets the list without that switch by raising m_Presetting around the change.
 * SetTemplatesShown hides the tabs for format-only use and keeps the gallery's size and tab to
 * restore later.
 */
#include "app/ui/dialogs/new_card_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "app/card/app_folder.h"
#include "app/card/card_formats.h"
#include "app/ui/card_texts.h"
#include "app/ui/error_messages.h"
#include "app/ui/gallery/template_gallery.h"
#include "app/ui/widgets/dialog_helpers.h"

namespace kartolino {

NewCardDialog::NewCardDialog(QWidget* parent) : QDialog(parent, ModalToolFlags(true)) {
  setObjectName("formatDialog");
  setWindowTitle(tr("Neue Karte"));
  setModal(true);
  m_List = new QComboBox(this);
  m_List->setObjectName("formatList");
  m_List->setEditable(false);
  m_List->setMaxVisibleItems(20);
  // Rows are added in kCardFormats order, and the code relies on a row's index being the format's
  // number: Format() reads it through CardFormatFromNumber and SetFormat sets it through
  // CardFormatNumber.
  for (dtp::card::TCardFormatId format : dtp::card::kCardFormats)
    m_List->addItem(CardFormatText(format));
  m_Preview = new QLabel(this);
  m_Preview->setObjectName("formatPreview");
  m_Preview->setMinimumSize(260, 190);
  m_Preview->setAlignment(Qt::AlignCenter);
  m_Preview->setFrameShape(QFrame::StyledPanel);
  m_Ok = new QPushButton(tr("OK"), this);
  m_Ok->setObjectName("okButton");
  m_Ok->setDefault(true);
  m_Cancel = new QPushButton(tr("Abbrechen"), this);
  m_Cancel->setObjectName("cancelButton");
  connect(m_Ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_List, &QComboBox::currentIndexChanged, this, [this](int index) {
    // The flag is raised only inside SetFormat, so a preset row neither switches tabs nor reports
    // a missing picture; SetFormat loads that picture quietly itself.
    if (m_Presetting) return;
    ShowTab(BlankCardTab);
    // When the index gives no format, nothing is loaded and the preview keeps its picture.
    if (const auto format = dtp::card::CardFormatFromNumber(index)) LoadPreview(*format, true);
  });

  m_Tabs = new QTabBar(this);
  m_Tabs->setObjectName("newCardTabs");
  m_Tabs->setExpanding(false);
  m_Tabs->setDrawBase(true);
  m_Tabs->insertTab(TemplatesTab, tr("&Vorlagen"));
  m_Tabs->insertTab(BlankCardTab, tr("&Leere Karte"));
  m_Gallery = new TemplateGallery(this);
  connect(m_Gallery, &TemplateGallery::ChosenChanged, this, &NewCardDialog::UpdateOk);
  connect(m_Gallery, &TemplateGallery::Activated, this, [this] {
    // Activating a card accepts only when ChosenTemplate is non-null, that is, the templates tab
    // is current and the gallery has a chosen card.
    if (ChosenTemplate()) accept();
  });
  m_BlankCard = new QWidget(this);
  auto* blank = new QVBoxLayout(m_BlankCard);
  blank->setContentsMargins(0, 0, 0, 0);
  blank->addWidget(new QLabel(tr("Format der Karte:"), this));
  blank->addWidget(m_List);
  blank->addWidget(m_Preview, 1);
  // Only one of the two is in the layout's sizes at a time: the formats alone make the
  // small dialog they always made.
  connect(m_Tabs, &QTabBar::currentChanged, this, [this](int tab) {
    m_Gallery->setVisible(tab == TemplatesTab);
    m_BlankCard->setVisible(tab == BlankCardTab);
    UpdateOk();
  });
  // The tabs were inserted before the handler was connected, so it never ran for the first current
  // tab; the blank pane is hidden here to match the templates tab that is current.
  m_BlankCard->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_Tabs);
  layout->addWidget(m_Gallery, 1);
  layout->addWidget(m_BlankCard, 1);
  layout->addLayout(ButtonRow(m_Ok, m_Cancel));
  UpdateOk();
  // Two rows of templates at once.
  resize(minimumSizeHint().width(), 720);
}

void NewCardDialog::SetTemplatesShown(bool shown) {
  // A repeated call with the same value returns early, so the saved size and tab are not
  // overwritten by the format-only ones.
  if (shown == m_TemplatesShown) return;
  m_TemplatesShown = shown;
  m_Tabs->setVisible(shown);
  if (shown) {
    ShowTab(m_NewCardTab);
    if (m_GallerySize.isValid()) resize(m_GallerySize);
  } else {
    m_GallerySize = size();
    m_NewCardTab = CurrentTab();
    ShowTab(BlankCardTab);
    // Once the gallery is hidden it no longer counts in the layout, so the dialog shrinks to the
    // blank pane's size hint.
    adjustSize();
  }
  UpdateOk();
}

void NewCardDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_TemplatesShown && CurrentTab() == TemplatesTab) m_Gallery->Grid()->setFocus();
}

void NewCardDialog::ShowTab(Tab tab) {
  m_Tabs->setCurrentIndex(tab);
}

NewCardDialog::Tab NewCardDialog::CurrentTab() const {
  // Any index other than the templates one counts as the blank card, including the -1 of an empty
  // bar.
  return m_Tabs->currentIndex() == TemplatesTab ? TemplatesTab : BlankCardTab;
}

const dtp::card::TCardTemplate* NewCardDialog::ChosenTemplate() const {
  if (!m_TemplatesShown || CurrentTab() != TemplatesTab) return nullptr;
  return m_Gallery->Chosen();
}

void NewCardDialog::UpdateOk() {
  const bool templates = m_TemplatesShown && CurrentTab() == TemplatesTab;
  m_Ok->setText(templates ? tr("Öffnen") : tr("OK"));
  // On the blank tab OK is always enabled; on the templates tab it is enabled only once the
  // gallery has a chosen card.
  m_Ok->setEnabled(!templates || m_Gallery->Chosen());
}

void NewCardDialog::SetFormat(dtp::card::TCardFormatId format) {
  m_Presetting = true;
  m_List->setCurrentIndex(dtp::card::CardFormatNumber(format));
  m_Presetting = false;
  // The preselected row shows its picture at once; a missing one is said when a row is
  // picked, not before the dialog is even up.
  m_Preview->clear();
  LoadPreview(format, false);
}

std::optional<dtp::card::TCardFormatId> NewCardDialog::Format() const {
  return dtp::card::CardFormatFromNumber(m_List->currentIndex());
}

void NewCardDialog::LoadPreview(dtp::card::TCardFormatId format, bool report) {
  const QString file = QString::fromStdString(dtp::card::AppFolder()) +
                       QString::fromUtf8(dtp::card::CardFormat(format).Preview);
  QImageReader reader(file);
  const QImage image = reader.read();
  if (image.isNull()) {
    // With report false (the preset), a failure stays silent, and since SetFormat cleared the
    // label it then shows nothing.
    if (!report) return;
    // The dialog stays open and usable; the picture keeps what it showed.
    // A file of the installation: its whole name tells where it is missing.
    ShowErrorReport(
        this,
        {tr("Das Vorschaubild „%1“ kann nicht geladen werden.").arg(QDir::toNativeSeparators(file)),
         QString("Cannot open file \"%1\". %2").arg(file, reader.errorString())});
    return;
  }
  m_Preview->setPixmap(QPixmap::fromImage(image));
}

} // namespace kartolino
