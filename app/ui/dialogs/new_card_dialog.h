#pragma once
// "Neue Karte": a ready-made card from the templates, or a blank card of one of the nine
// formats with a picture of how it folds. Changing the format ("Kartenformat ändern") shows
// the formats alone.

#include <QDialog>
#include <optional>

#include "app/card/card_formats.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabBar;

namespace dtp::card {
struct TCardTemplate;
} // namespace dtp::card

namespace kartolino {

class TemplateGallery;

class NewCardDialog : public QDialog {
  Q_OBJECT
public:
  // The dialog's two choices for a new card.
  enum Tab { TemplatesTab, BlankCardTab };

  explicit NewCardDialog(QWidget* parent = nullptr);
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
  TemplateGallery* Gallery() const { return m_Gallery; }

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

} // namespace kartolino
