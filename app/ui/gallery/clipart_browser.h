#pragma once
// "Bild oder Clipart einfügen": the picture folder as a person browses it. Its categories
// (the subfolders; the pictures directly in the folder as "Allgemein") on the left, the
// pictures of the chosen one as a grid of previews, a search by name across all of them,
// and "Datei …" for a picture of the user's own. The previews are drawn by the engine on
// every core while the dialog is open, and kept for its next opening.

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <functional>

#include "app/card/clipart_library.h"
#include "app/ui/gallery/preview_batches.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kartolino {

class ClipArtBrowser : public QDialog {
  Q_OBJECT
public:
  // The side of a preview in the grid (pixels).
  static constexpr int kPreviewSide = 96;

  // `chooseFile` is the file dialog "Datei …" opens (an empty name: cancelled).
  explicit ClipArtBrowser(std::function<QString(QWidget*)> chooseFile, QWidget* parent = nullptr);

  // Reads `folder` afresh (pictures added since are shown); the category and the search
  // stay from the last use where they still exist.
  void ReadFolder(const QString& folder);
  // The picture chosen: from the grid, or the file picked through "Datei …".
  QString ChosenFile() const { return m_Chosen; }
  // Draws every preview still missing from the grid now.
  void DrawAllPreviews();
  // A category as the list shows it: "Allgemein" for the pictures directly in the folder.
  static QString CategoryCaption(const QString& category);
  // Whether the grid item shows its picture already (and not the empty place of one).
  static bool HasPreview(const QListWidgetItem* item);

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  // Fills the grid with the chosen category, or with what the search finds.
  void Refill();
  // Shows the previews kept from before on the items still without one; `keys` and `files`
  // become the pictures still to draw (each once), in the grid's order: its top, in sight
  // after a refill, first.
  void TakeKeptPreviews(QStringList& keys, QStringList& files);
  // Starts drawing the missing previews beside the window (cancelling what it drew before).
  void DrawPreviews();
  // Keeps the preview `picture` of `key` and shows it on every item of that picture.
  void ShowPreview(const QString& key, const QImage& picture);
  void Choose(QListWidgetItem* item);

  std::function<QString(QWidget*)> m_ChooseFile;
  dtp::card::TClipArtLibrary m_Library;
  // Previews by file and time of change, kept while the program runs.
  QHash<QString, QIcon> m_Previews;
  QIcon m_Empty;
  QString m_Chosen;
  QListWidget* m_Categories;
  QListWidget* m_Grid;
  QLineEdit* m_Search;
  QLabel* m_Heading;
  QPushButton* m_Insert;
  QPushButton* m_File;
  QPushButton* m_Cancel;
  PreviewBatches m_Drawer{this};
};

} // namespace kartolino
