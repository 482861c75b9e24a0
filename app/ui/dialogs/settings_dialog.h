#pragma once
// "Einstellungen": grid, zoom filters, print quality, how often the card is saved for
// recovery and the window's language.

#include <QDialog>

#include "app/card/card_settings.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;

namespace kartolino {

class SettingsDialog : public QDialog {
  Q_OBJECT
public:
  explicit SettingsDialog(QWidget* parent = nullptr);
  void SetValues(const dtp::card::TCardSettings& s);
  dtp::card::TCardSettings Values() const;
  // The language code chosen ("de", "en"), empty for the system's.
  void SetLanguage(const QString& code);
  QString Language() const;

private:
  QCheckBox* m_Grid;
  QDoubleSpinBox* m_Spacing;
  QComboBox* m_DesignFilter;
  QComboBox* m_PrintFilter;
  QComboBox* m_Quality;
  QSpinBox* m_AutoSave;
  QComboBox* m_Language;
  // The box's value, or a fraction of a minute from the settings file until the box is changed.
  double m_AutoSaveMinutes = dtp::card::TCardSettings().AutoSaveMinutes;
  QPushButton* m_Ok;
  QPushButton* m_Cancel;
};

} // namespace kartolino
