/*
 * Builds the modal settings form and moves values between it and a TCardSettings: SetValues fills
 * the widgets and Values reads them back. The language list is handled separately, through
 * SetLanguage and Language. The filter lists are filled from kFilters and the quality list from
 * kQualities, so in both directions a setting's number is its row index. The auto-save minutes are
 * kept in m_AutoSaveMinutes rather than read from the spin box, so a fractional value loaded from
 * the settings survives until the person edits the box.
 */
#include "app/ui/dialogs/settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "app/ui/language.h"
#include "app/ui/widgets/dialog_helpers.h"

namespace kartolino {

namespace {

// The stretch filters sfNearest … sfMitchell: what a person sees of each, and its technical
// name in the hint (the last three are named after their makers).
struct TFilterChoice {
  const char* Words;
  const char* Technical;
};
// The entry order is the filter numbering, because SetValues and Values use the row index directly
// as DesignFilter and PrintFilter.
const TFilterChoice kFilters[] = {
    {QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "Kantig (am schnellsten)"),
     QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "Nächster Nachbar")},
    {QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "Schnell"),
     QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "Entwurf")},
    {QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "Weich"),
     QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "Linear")},
    {QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "Glatt"),
     QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "Kosinus")},
    {QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "Sehr weich"),
     QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "Spline")},
    {QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "Scharf"),
     QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "Lanczos")},
    {QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "Ausgewogen"),
     QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "Mitchell")}};
// There are four levels, matching the count passed to list() below. Values maps the chosen row
// back through PrintQualityFromNumber.
const char* const kQualities[] = {
    QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "minimal (schneller Ausdruck)"),
    QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "mittel"),
    QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "hoch (langsamer Ausdruck)"),
    QT_TRANSLATE_NOOP("kartolino::SettingsDialog", "maximal (sehr langsamer Ausdruck)")};

} // namespace

SettingsDialog::SettingsDialog(QWidget* parent) : QDialog(parent, ModalToolFlags(true)) {
  setObjectName("settingsDialog");
  setWindowTitle(tr("Einstellungen"));
  setModal(true);
  m_Grid = new QCheckBox(tr("Hilfsgitter einblenden"), this);
  m_Grid->setObjectName("gridBox");
  m_Spacing = new QDoubleSpinBox(this);
  m_Spacing->setObjectName("spacingBox");
  // The range is 0 … 10 mm with arrows stepping by whole millimetres, but two decimals let finer
  // values be typed or loaded.
  m_Spacing->setRange(0, 10);
  m_Spacing->setSingleStep(1);
  m_Spacing->setDecimals(2);
  const auto list = [this](const char* const* entries, int count) {
    auto* box = new QComboBox(this);
    box->setEditable(false);
    // tr() translates in this class's context, which is why the tables are marked with the
    // "kartolino::SettingsDialog" context.
    for (int i = 0; i < count; ++i) box->addItem(tr(entries[i]));
    return box;
  };
  const auto filterList = [this] {
    auto* box = new QComboBox(this);
    box->setEditable(false);
    for (const TFilterChoice& filter : kFilters) {
      box->addItem(tr(filter.Words));
      // The technical name becomes the row's tool tip; for example, the "Ausgewogen" row shows
      // "Mitchell".
      box->setItemData(box->count() - 1, tr(filter.Technical), Qt::ToolTipRole);
    }
    return box;
  };
  m_DesignFilter = filterList();
  m_DesignFilter->setObjectName("designFilterList");
  m_PrintFilter = filterList();
  m_PrintFilter->setObjectName("printFilterList");
  m_Quality = list(kQualities, 4);
  m_Quality->setObjectName("qualityList");
  m_Language = new QComboBox(this);
  m_Language->setObjectName("languageList");
  // The first row's data is an empty string, which stands for the system's language.
  m_Language->addItem(tr("wie das System"), QString());
  for (const QString& code : AvailableLanguages()) m_Language->addItem(LanguageName(code), code);
  m_AutoSave = new QSpinBox(this);
  m_AutoSave->setObjectName("autoSaveBox");
  m_AutoSave->setRange(0, static_cast<int>(dtp::card::kMaxAutoSaveMinutes));
  m_AutoSave->setValue(static_cast<int>(m_AutoSaveMinutes));
  connect(m_AutoSave, &QSpinBox::valueChanged, this,
          [this](int minutes) { m_AutoSaveMinutes = minutes; });
  m_Ok = new QPushButton(tr("OK"), this);
  m_Ok->setObjectName("okButton");
  m_Ok->setDefault(true);
  // Both buttons apply the values; only the title bar's close button leaves them.
  m_Cancel = new QPushButton(tr("Abbrechen"), this);
  m_Cancel->setObjectName("cancelButton");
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
  layout->addLayout(ButtonRow(m_Ok, m_Cancel));
}

void SettingsDialog::SetValues(const dtp::card::TCardSettings& s) {
  m_Grid->setChecked(s.ShowGrid);
  m_Spacing->setValue(s.GridSpacing);
  m_DesignFilter->setCurrentIndex(s.DesignFilter);
  m_PrintFilter->setCurrentIndex(s.PrintFilter);
  m_Quality->setCurrentIndex(s.PrintQualityLevel);
  // The box shows whole minutes: 2.5 becomes 3, since lround rounds halves away from zero. Setting
  // the box fires valueChanged, whose handler would store 3, so the exact value is assigned
  // afterwards and must stay after this line.
  m_AutoSave->setValue(static_cast<int>(std::lround(s.AutoSaveMinutes)));
  m_AutoSaveMinutes = s.AutoSaveMinutes;
}

void SettingsDialog::SetLanguage(const QString& code) {
  const int row = m_Language->findData(code);
  // A code that is not in the list falls back to row 0, the system's language.
  m_Language->setCurrentIndex(row >= 0 ? row : 0);
}

QString SettingsDialog::Language() const {
  // Row 0 gives an empty string.
  return m_Language->currentData().toString();
}

dtp::card::TCardSettings SettingsDialog::Values() const {
  dtp::card::TCardSettings s;
  s.ShowGrid = m_Grid->isChecked();
  s.GridSpacing = m_Spacing->value();
  s.DesignFilter = m_DesignFilter->currentIndex();
  s.PrintFilter = m_PrintFilter->currentIndex();
  s.PrintQualityLevel =
      dtp::card::PrintQualityFromNumber(m_Quality->currentIndex()).value_or(s.PrintQualityLevel);
  // This is the stored value, which may be a fraction, not the box's rounded one.
  s.AutoSaveMinutes = m_AutoSaveMinutes;
  return s;
}

} // namespace kartolino
