/*
 * Holds two modal tool dialogs. FormatDialog starts a new card either from a template in a gallery
 * tab or from a format picked in a list on a blank-card tab, where a preview image is read from
 * the application folder. SetTemplatesShown hides or shows the tabs, remembers the gallery size
 * and tab, and restores them. ChosenTemplate or Format is read after the dialog closes.
 * SettingsDialog is filled by SetValues and SetLanguage before it runs and read by Values and
 * Language afterwards. Its combo boxes hold settings as row numbers.
 */
#include "app/ui/dialogs/card_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>
#include <cmath>

#include "app/card/app_folder.h"
#include "app/card/card_formats.h"
#include "app/ui/card_texts.h"
#include "app/ui/error_messages.h"
#include "app/ui/gallery/template_gallery.h"
#include "app/ui/language.h"

namespace kartolino {

namespace {

// The flags make a tool window kept above others, with only a title and a close button in its
// frame.
constexpr Qt::WindowFlags kToolWindow =
    Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// The stretch filters sfNearest … sfMitchell; the last three are named after their makers.
const char* const kFilters[] = {QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "Nächster Nachbar"),
                                QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "Entwurf"),
                                QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "Linear"),
                                QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "Kosinus"),
                                QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "Spline"),
                                QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "Lanczos"),
                                QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "Mitchell")};
const char* const kQualities[] = {
    QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "minimal (schneller Ausdruck)"),
    QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "mittel"),
    QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "hoch (langsamer Ausdruck)"),
    QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "maximal (sehr langsamer Ausdruck)")};

// The stretch pushes both buttons to the right edge.
QHBoxLayout* Buttons(QPushButton* ok, QPushButton* cancel) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

} // namespace

FormatDialog::FormatDialog(QWidget* parent) : QDialog(parent, kToolWindow) {
  setObjectName("formatDialog");
  setWindowTitle(tr("Neue Karte"));
  setModal(true);
  m_List = new QComboBox(this);
  m_List->setObjectName("formatList");
  m_List->setEditable(false);
  m_List->setMaxVisibleItems(20);
  // Rows follow kCardFormats. CardFormatNumber and CardFormatFromNumber convert between a format
  // and its row.
  for (dtp::card::TCardFormatId format : dtp::card::kCardFormats)
    m_List->addItem(CardFormatText(format));
  m_Preview = new QLabel(this);
  m_Preview->setObjectName("formatPreview");
  m_Preview->setMinimumSize(260, 190);
  m_Preview->setAlignment(Qt::AlignCenter);
  m_Preview->setFrameShape(QFrame::StyledPanel);
  m_Ok = new QPushButton(tr("OK"), this);
  m_Ok->setDefault(true);
  m_Cancel = new QPushButton(tr("Abbrechen"), this);
  connect(m_Ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_List, &QComboBox::currentIndexChanged, this, [this](int index) {
    // SetFormat raises this flag, so a preset neither switches tabs nor reports a missing preview.
    if (m_Presetting) return;
    ShowTab(BlankCardTab);
    // A row with no format, such as index -1, loads no preview.
    if (const auto format = dtp::card::CardFormatFromNumber(index)) LoadPreview(*format, true);
  });

  m_Tabs = new QTabBar(this);
  m_Tabs->setObjectName("newCardTabs");
  m_Tabs->setExpanding(false);
  m_Tabs->setDrawBase(true);
  m_Tabs->insertTab(TemplatesTab, tr("&Vorlagen"));
  m_Tabs->insertTab(BlankCardTab, tr("&Leere Karte"));
  m_Gallery = new TemplateGallery(this);
  connect(m_Gallery, &TemplateGallery::ChosenChanged, this, &FormatDialog::UpdateOk);
  connect(m_Gallery, &TemplateGallery::Activated, this, [this] {
    // Activating while no template is chosen does nothing.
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
  // The tab handler was connected only after the tabs were inserted, so the blank card's starting
  // visibility is set here by hand.
  m_BlankCard->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_Tabs);
  layout->addWidget(m_Gallery, 1);
  layout->addWidget(m_BlankCard, 1);
  layout->addLayout(Buttons(m_Ok, m_Cancel));
  // This runs once all widgets exist, so the button starts with the right text and state.
  UpdateOk();
  // Two rows of templates at once.
  resize(minimumSizeHint().width(), 720);
}

void FormatDialog::SetTemplatesShown(bool shown) {
  // An unchanged value returns at once, so a second hide cannot overwrite the saved gallery size
  // with the small one.
  if (shown == m_TemplatesShown) return;
  m_TemplatesShown = shown;
  m_Tabs->setVisible(shown);
  if (shown) {
    ShowTab(m_NewCardTab);
    // m_GallerySize is invalid until templates are first hidden, so the first showing keeps the
    // present size.
    if (m_GallerySize.isValid()) resize(m_GallerySize);
  } else {
    m_GallerySize = size();
    // The tab is noted so that showing templates again returns to it.
    m_NewCardTab = CurrentTab();
    ShowTab(BlankCardTab);
    // With the gallery hidden, the dialog shrinks to the format list and preview.
    adjustSize();
  }
  UpdateOk();
}

void FormatDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus goes to the grid so keys work in the gallery at once.
  if (m_TemplatesShown && CurrentTab() == TemplatesTab) m_Gallery->Grid()->setFocus();
}

void FormatDialog::ShowTab(Tab tab) {
  m_Tabs->setCurrentIndex(tab);
}

FormatDialog::Tab FormatDialog::CurrentTab() const {
  // Any other index, including -1, counts as the blank card.
  return m_Tabs->currentIndex() == TemplatesTab ? TemplatesTab : BlankCardTab;
}

const dtp::card::TCardTemplate* FormatDialog::ChosenTemplate() const {
  // This is null while templates are hidden or the blank card tab is current; in those cases
  // Format() decides the new card.
  if (!m_TemplatesShown || CurrentTab() != TemplatesTab) return nullptr;
  return m_Gallery->Chosen();
}

void FormatDialog::UpdateOk() {
  const bool templates = m_TemplatesShown && CurrentTab() == TemplatesTab;
  m_Ok->setText(templates ? tr("Öffnen") : tr("OK"));
  // On the templates tab, OK reads "Öffnen" and stays disabled until a template is chosen. On the
  // blank card it is always enabled.
  m_Ok->setEnabled(!templates || m_Gallery->Chosen());
}

void FormatDialog::SetFormat(dtp::card::TCardFormatId format) {
  m_Presetting = true;
  m_List->setCurrentIndex(dtp::card::CardFormatNumber(format));
  m_Presetting = false;
  // The preselected row shows its picture at once; a missing one is said when a row is
  // picked, not before the dialog is even up.
  m_Preview->clear();
  // With report false, a preview that fails to load leaves the label cleared and shows no message.
  LoadPreview(format, false);
}

std::optional<dtp::card::TCardFormatId> FormatDialog::Format() const {
  return dtp::card::CardFormatFromNumber(m_List->currentIndex());
}

void FormatDialog::LoadPreview(dtp::card::TCardFormatId format, bool report) {
  // The path is the application folder followed by the format's Preview name.
  const QString file = QString::fromStdString(dtp::card::AppFolder()) +
                       QString::fromUtf8(dtp::card::CardFormat(format).Preview);
  QImageReader reader(file);
  const QImage image = reader.read();
  // A missing or unreadable file gives a null image.
  if (image.isNull()) {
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

SettingsDialog::SettingsDialog(QWidget* parent) : QDialog(parent, kToolWindow) {
  setObjectName("settingsDialog");
  setWindowTitle(tr("Einstellungen"));
  setModal(true);
  m_Grid = new QCheckBox(tr("Hilfsgitter einblenden"), this);
  m_Spacing = new QDoubleSpinBox(this);
  m_Spacing->setRange(0, 10);
  m_Spacing->setSingleStep(1);
  m_Spacing->setDecimals(2);
  // tr here runs in SettingsDialog's context, the same context the QT_TRANSLATE_NOOP entries were
  // marked with.
  const auto list = [this](const char* const* entries, int count) {
    auto* box = new QComboBox(this);
    box->setEditable(false);
    for (int i = 0; i < count; ++i) box->addItem(tr(entries[i]));
    return box;
  };
  // The counts must match the arrays' sizes. Each combo's row number is the value stored in the
  // settings.
  m_DesignFilter = list(kFilters, 7);
  m_PrintFilter = list(kFilters, 7);
  m_Quality = list(kQualities, 4);
  m_Language = new QComboBox(this);
  m_Language->setObjectName("languageList");
  // The first row's data is an empty code, which stands for the system's language.
  m_Language->addItem(tr("wie das System"), QString());
  for (const QString& code : AvailableLanguages()) m_Language->addItem(LanguageName(code), code);
  m_AutoSave = new QSpinBox(this);
  m_AutoSave->setObjectName("autoSaveBox");
  m_AutoSave->setRange(0, static_cast<int>(dtp::card::kMaxAutoSaveMinutes));
  m_AutoSave->setValue(static_cast<int>(m_AutoSaveMinutes));
  // The minutes are kept apart from the box so that a fractional value given by SetValues
  // survives.
  connect(m_AutoSave, &QSpinBox::valueChanged, this,
          [this](int minutes) { m_AutoSaveMinutes = minutes; });
  m_Ok = new QPushButton(tr("OK"), this);
  m_Ok->setDefault(true);
  // Both buttons apply the values; only the title bar's close button leaves them.
  m_Cancel = new QPushButton(tr("Abbrechen"), this);
  connect(m_Ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_Cancel, &QPushButton::clicked, this, &QDialog::accept);
  auto* form = new QFormLayout;
  form->addRow(m_Grid);
  form->addRow(tr("Abstand (mm):"), m_Spacing);
  form->addRow(tr("Zoomfilter Design:"), m_DesignFilter);
  form->addRow(tr("Zoomfilter Druck:"), m_PrintFilter);
  form->addRow(tr("Druckqualität:"), m_Quality);
  auto* autoSave = new QHBoxLayout;
  autoSave->addWidget(new QLabel(tr("Automatisch sichern alle"), this));
  autoSave->addWidget(m_AutoSave);
  autoSave->addWidget(new QLabel(tr("Minuten"), this));
  autoSave->addStretch(1);
  form->addRow(autoSave);
  form->addRow(tr("Sprache (ab dem nächsten Start):"), m_Language);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(Buttons(m_Ok, m_Cancel));
}

void SettingsDialog::SetValues(const dtp::card::TCardSettings& s) {
  m_Grid->setChecked(s.ShowGrid);
  m_Spacing->setValue(s.GridSpacing);
  m_DesignFilter->setCurrentIndex(s.DesignFilter);
  m_PrintFilter->setCurrentIndex(s.PrintFilter);
  m_Quality->setCurrentIndex(s.PrintQualityLevel);
  m_AutoSave->setValue(static_cast<int>(std::lround(s.AutoSaveMinutes)));
  // This is set after the box, whose setValue may already have sent the rounded number through
  // valueChanged. For example, with 2.5 minutes the box shows lround(2.5) = 3, while
  // m_AutoSaveMinutes keeps 2.5, and Values() returns 2.5 unless the user changes the box. A value
  // above kMaxAutoSaveMinutes is clamped in the box but kept unclamped here.
  m_AutoSaveMinutes = s.AutoSaveMinutes;
}

void SettingsDialog::SetLanguage(const QString& code) {
  const int row = m_Language->findData(code);
  // An unknown code falls back to row 0, the system language.
  m_Language->setCurrentIndex(row >= 0 ? row : 0);
}

QString SettingsDialog::Language() const {
  // The result is empty for the system row.
  return m_Language->currentData().toString();
}

dtp::card::TCardSettings SettingsDialog::Values() const {
  dtp::card::TCardSettings s;
  s.ShowGrid = m_Grid->isChecked();
  s.GridSpacing = m_Spacing->value();
  // The filters are stored as row numbers, so kFilters must stay in the filters' order.
  s.DesignFilter = m_DesignFilter->currentIndex();
  s.PrintFilter = m_PrintFilter->currentIndex();
  s.PrintQualityLevel =
      dtp::card::PrintQualityFromNumber(m_Quality->currentIndex()).value_or(s.PrintQualityLevel);
  s.AutoSaveMinutes = m_AutoSaveMinutes;
  return s;
}

} // namespace kartolino
