#pragma once
// The templates of "Neue Karte": a grid of the ready-made cards, each shown by its front
// page, filtered by occasion and by card format; the ones used lately come first, then the
// rest in the index's order. The pictures are drawn (or taken from the cache) on every core
// while the gallery is shown, so it is there at once and fills in; hidden, it stops drawing.

#include <QWidget>
#include <string>
#include <vector>

#include "app/card/card_templates.h"
#include "app/ui/gallery/preview_batches.h"

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;

namespace kartolino {

class TemplateGallery : public QWidget {
  Q_OBJECT
public:
  // The longer side of a template's picture in the grid (pixels).
  static constexpr int kPictureSide = 160;
  // Columns the grid has room for at its smallest.
  static constexpr int kColumns = 4;

  explicit TemplateGallery(QWidget* parent = nullptr);

  // Reads the templates folder's index; the first showing does it.
  void Load();
  QListWidget* Grid() const { return m_Grid; }
  // The highlighted template, null for none.
  const dtp::card::TCardTemplate* Chosen() const;
  // The card file of a template of the list.
  QString CardFile(const dtp::card::TCardTemplate& t) const;
  // Templates whose picture is not drawn yet.
  int PendingPictures() const;

signals:
  void ChosenChanged();
  // A template was double-clicked (or Enter pressed on it).
  void Activated();

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void ApplyFilters();
  // Puts the templates used lately (the settings' list) at the front of the grid.
  void ArrangeRecentFirst();
  // Starts drawing (or fetching from the cache) the missing pictures, shown templates first,
  // unless that is under way.
  void DrawPictures();
  // The grid's item of template `index` (the grid's order may differ from the index's).
  QListWidgetItem* Item(size_t index) const;

  QComboBox* m_Occasions;
  QComboBox* m_Formats;
  QListWidget* m_Grid;
  QLabel* m_Note;
  bool m_Loaded = false;
  std::string m_Folder;
  std::vector<dtp::card::TCardTemplate> m_Templates;
  std::vector<QListWidgetItem*> m_Items;
  // Per template: its picture is in the grid (or could not be drawn).
  std::vector<bool> m_Drawn;
  PreviewBatches m_Drawing{this};
};

} // namespace kartolino
