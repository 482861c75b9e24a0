#pragma once
// The two small dialogs of the card: "Neue Karte" (a ready-made card from the templates, or
// a blank card of one of the nine formats with a picture of how it folds; changing the
// format shows the formats alone) and "Einstellungen" (grid, zoom filters, print quality,
// how often the card is saved for recovery and the window's language).

#include <QDialog>
#include <optional>

#include "app/card/card_formats.h"
#include "app/card/card_settings.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabBar;

namespace dtp::card {
struct TCardTemplate;
} // namespace dtp::card

namespace kartolino {

class TemplateGallery;

class FormatDialog : public QDialog {
  Q_OBJECT
public:
  // The dialog's two choices for a new card.
  enum Tab { TemplatesTab, BlankCardTab };

  explicit FormatDialog(QWidget* parent = nullptr);
  // Preselects a row and shows its picture.
  void SetFormat(dtp::card::TCardFormatId format);
  // The chosen row; none while no row is chosen.
  std::optional<dtp::card::TCardFormatId> Format() const;
  // Whether the templates are offered ("Neue Karte", the start) or the formats alone
  // ("Kartenformat ändern").
  void SetTemplatesShown(bool shown);
  // Shows "Vorlagen" or "Leere Karte". Picking a format in the list chooses the blank card.
  void ShowTab(Tab tab);
  Tab CurrentTab() const;
  // The template OK opens; null when OK makes a blank card of Format().
  const dtp::card::TCardTemplate* ChosenTemplate() const;
  QComboBox* List() const { return m_List; }
  QLabel* Preview() const { return m_Preview; }
  QTabBar* Tabs() const { return m_Tabs; }
  TemplateGallery* Gallery() const { return m_Gallery; }
  QPushButton* OkButton() const { return m_Ok; }
  QPushButton* CancelButton() const { return m_Cancel; }

protected:
  // The cards take the keys at once: arrows move through them, Enter opens one.
  void showEvent(QShowEvent* event) override;

private:
  // `report`: a picture that cannot be read is said in an error box.
  void LoadPreview(dtp::card::TCardFormatId format, bool report);
  // OK says what it does and is enabled only when there is something to do.
  void UpdateOk();

  QComboBox* m_List;
  QLabel* m_Preview;
  QTabBar* m_Tabs;
  QWidget* m_BlankCard;
  TemplateGallery* m_Gallery;
  QPushButton* m_Ok;
  QPushButton* m_Cancel;
  bool m_Presetting = false;
  bool m_TemplatesShown = true;
  // The size and tab the dialog had for a new card, kept while the formats are shown alone.
  QSize m_GallerySize;
  Tab m_NewCardTab = TemplatesTab;
};

class SettingsDialog : public QDialog {
  Q_OBJECT
public:
  explicit SettingsDialog(QWidget* parent = nullptr);
  void SetValues(const dtp::card::TCardSettings& s);
  dtp::card::TCardSettings Values() const;
  // The language code chosen ("de", "en"), empty for the system's.
  void SetLanguage(const QString& code);
  QString Language() const;
  QPushButton* OkButton() const { return m_Ok; }
  QPushButton* CancelButton() const { return m_Cancel; }
  QCheckBox* GridBox() const { return m_Grid; }
  QDoubleSpinBox* SpacingBox() const { return m_Spacing; }
  QComboBox* DesignFilterList() const { return m_DesignFilter; }
  QComboBox* PrintFilterList() const { return m_PrintFilter; }
  QComboBox* QualityList() const { return m_Quality; }
  QSpinBox* AutoSaveBox() const { return m_AutoSave; }
  QComboBox* LanguageList() const { return m_Language; }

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
