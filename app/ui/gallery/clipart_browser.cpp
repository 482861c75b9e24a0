/*
 * Runs a modal dialog for picking a picture from a folder or from a file chooser. ReadFolder loads
 * the library and lists its categories, and Refill fills the grid with one category or with the
 * search hits. While the dialog is visible, DrawPreviews hands the items still lacking a picture
 * to m_Drawer, and ShowPreview puts each result on the grid. Previews are cached in m_Previews
 * under the file's path and modification time, so they survive refills and later openings. Choose
 * and the "Datei …" button store the pick in m_Chosen and accept the dialog.
 */
#include "app/ui/gallery/clipart_browser.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/card/card_pictures.h"
#include "app/ui/widgets/dialog_helpers.h"

namespace kartolino {

using namespace dtp::card;

namespace {

// Item data slots: the file path, the preview cache key and whether the item has its final icon
// are set on grid items. The stored category name is set on category items.
enum Role { FileRole = Qt::UserRole, KeyRole, DrawnRole, CategoryRole };

QString PreviewKey(const QString& file) {
  // Adding the modification time gives a changed file a new key, so it is drawn again; for example
  // "a.png" changed at 12345 ms gives "a.png|12345".
  return file + '|' + QString::number(QFileInfo(file).lastModified().toMSecsSinceEpoch());
}

// Runs on the pool's threads: the engine reads the file into a document of its own.
QImage DrawPreview(const QString& file) {
  dtp::TBitmap32 drawn;
  try {
    DrawPicturePreview(QFile::encodeName(file).toStdString(), ClipArtBrowser::kPreviewSide,
                       ClipArtBrowser::kPreviewSide, drawn);
  } catch (const std::exception&) {
    // A picture that cannot be drawn keeps the empty place; inserting it says why.
    return {};
  }
  // This QImage only wraps drawn's buffer, at 4 bytes per pixel; copy() gives it its own pixels
  // before drawn is destroyed on return.
  return QImage(reinterpret_cast<const uchar*>(drawn.Bits()), drawn.Width(), drawn.Height(),
                drawn.Width() * 4, QImage::Format_ARGB32)
      .copy();
}

} // namespace

QString ClipArtBrowser::CategoryCaption(const QString& category) {
  // A folder named in lower case ("textur") still reads as a heading.
  if (category.isEmpty()) return tr("Allgemein");
  return category.left(1).toUpper() + category.mid(1);
}

ClipArtBrowser::ClipArtBrowser(std::function<QString(QWidget*)> chooseFile, QWidget* parent)
    : QDialog(parent), m_ChooseFile(std::move(chooseFile)) {
  setObjectName("clipArtBrowser");
  setWindowTitle(tr("Bild oder Clipart einfügen"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMaximizeButtonHint);
  setModal(true);

  // This grey square is the icon every item shows until its preview arrives.
  QPixmap empty(kPreviewSide, kPreviewSide);
  empty.fill(QColor(0xF4, 0xF4, 0xF4));
  m_Empty = QIcon(empty);

  m_Search = new QLineEdit(this);
  m_Search->setObjectName("searchBox");
  m_Search->setPlaceholderText(tr("Suchen (z. B. Herz, Stern, Blume) …"));
  m_Search->setClearButtonEnabled(true);

  m_Categories = new QListWidget(this);
  m_Categories->setObjectName("categoryList");
  m_Categories->setFixedWidth(170);

  m_Heading = new QLabel(this);
  m_Heading->setObjectName("heading");
  QFont bold = m_Heading->font();
  bold.setBold(true);
  m_Heading->setFont(bold);

  m_Grid = new QListWidget(this);
  m_Grid->setObjectName("pictureGrid");
  m_Grid->setViewMode(QListView::IconMode);
  m_Grid->setIconSize({kPreviewSide, kPreviewSide});
  // The cell is wider and taller than the icon to leave room for the wrapped name below it.
  m_Grid->setGridSize({kPreviewSide + 52, kPreviewSide + 44});
  m_Grid->setResizeMode(QListView::Adjust);
  m_Grid->setMovement(QListView::Static);
  m_Grid->setUniformItemSizes(true);
  m_Grid->setWordWrap(true);
  m_Grid->setSpacing(4);
  m_Grid->setSelectionMode(QAbstractItemView::SingleSelection);

  auto* right = new QVBoxLayout;
  right->addWidget(m_Heading);
  right->addWidget(m_Grid, 1);
  auto* middle = new QHBoxLayout;
  middle->addWidget(m_Categories);
  middle->addLayout(right, 1);

  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(new QLabel(tr("Suche:"), this));
  searchRow->addWidget(m_Search, 1);

  QHBoxLayout* foot =
      FootButtons(this, QT_TRANSLATE_NOOP("Dialogs", "Einfügen"), m_Insert, &m_Cancel);
  m_File = new QPushButton(tr("Datei …"), this);
  m_File->setObjectName("fileButton");
  m_File->setToolTip(tr("Ein eigenes Bild oder Foto von der Festplatte wählen"));
  // The file button goes at the far left, and the stretch after it pushes the footer's other
  // buttons to the right.
  foot->insertWidget(0, m_File);
  foot->insertStretch(1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(searchRow);
  layout->addLayout(middle, 1);
  layout->addLayout(foot);
  resize(820, 600);

  // A category chosen ends a search.
  const auto showCategory = [this] {
    if (!m_Search->text().isEmpty()) {
      // Blocked so clearing the text emits no textChanged and the single Refill below runs only
      // once.
      QSignalBlocker quiet(m_Search);
      m_Search->clear();
    }
    Refill();
  };
  connect(m_Categories, &QListWidget::currentRowChanged, this, showCategory);
  // Clicking the category that is already current changes no row, so only itemClicked ends a
  // search in that case.
  connect(m_Categories, &QListWidget::itemClicked, this, showCategory);
  connect(m_Search, &QLineEdit::textChanged, this, [this] { Refill(); });
  connect(m_Grid, &QListWidget::currentItemChanged, this,
          [this](QListWidgetItem* item) { m_Insert->setEnabled(item != nullptr); });
  connect(m_Grid, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { Choose(item); });
  connect(m_Insert, &QPushButton::clicked, this, [this] { Choose(m_Grid->currentItem()); });
  connect(m_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_File, &QPushButton::clicked, this, [this] {
    // With no chooser set, the button acts like a cancelled file dialog.
    const QString file = m_ChooseFile ? m_ChooseFile(this) : QString();
    if (file.isEmpty()) return;
    m_Chosen = file;
    accept();
  });
}

void ClipArtBrowser::ReadFolder(const QString& folder) {
  // The category is remembered by its stored name, because the list is rebuilt below.
  const QString category = m_Categories->currentItem()
                               ? m_Categories->currentItem()->data(CategoryRole).toString()
                               : QString();
  m_Library = TClipArtLibrary::Read(QFile::encodeName(folder).toStdString());
  m_Chosen.clear();
  // Blocked so clearing and refilling the list triggers no Refill on a half-built list; one Refill
  // runs at the end.
  QSignalBlocker quiet(m_Categories);
  m_Categories->clear();
  int current = 0;
  for (const std::string& name : m_Library.Categories()) {
    const QString stored = QString::fromStdString(name);
    auto* item = new QListWidgetItem(CategoryCaption(stored), m_Categories);
    item->setData(CategoryRole, stored);
    // If the old category is gone, current stays 0 and the first category is chosen.
    if (stored == category) current = m_Categories->count() - 1;
  }
  if (m_Categories->count() > 0) m_Categories->setCurrentRow(current);
  Refill();
}

void ClipArtBrowser::Refill() {
  // A query of only spaces trims to empty and counts as no search.
  const std::string query = m_Search->text().trimmed().toStdString();
  std::vector<const TLibraryEntry*> entries;
  // While searching no category is marked: the grid shows all of them.
  if (QListWidgetItem* current = m_Categories->currentItem()) {
    QSignalBlocker quiet(m_Categories);
    current->setSelected(query.empty());
  }
  if (!query.empty()) {
    entries = m_Library.Search(query);
    // Pictures named so come before those found by their category's name ("stern" finds
    // the stars before the pictures of "Ostern").
    const std::string folded = FoldForSearch(query);
    // An entry comes first when every space-separated word of the folded query occurs in its
    // folded name. For "rote rose", the first word ends at the space at 4 and from moves to 5; the
    // second word ends at size 9 and from becomes 10, which ends the loop. The end > from test
    // skips the empty words left by double spaces.
    std::stable_partition(entries.begin(), entries.end(), [&folded](const TLibraryEntry* e) {
      const std::string name = FoldForSearch(e->Name);
      size_t from = 0;
      while (from < folded.size()) {
        const size_t end = std::min(folded.find(' ', from), folded.size());
        if (end > from && name.find(folded.substr(from, end - from)) == std::string::npos)
          return false;
        from = end + 1;
      }
      return true;
    });
    m_Heading->setText(entries.empty()
                           ? tr("Nichts gefunden für „%1“").arg(m_Search->text().trimmed())
                           : tr("Gefunden für „%1“: %2 Bilder")
                                 .arg(m_Search->text().trimmed())
                                 .arg(entries.size()));
  } else if (const QListWidgetItem* category = m_Categories->currentItem()) {
    // The library is asked by the stored name, not by the caption shown.
    entries = m_Library.InCategory(category->data(CategoryRole).toString().toStdString());
    m_Heading->setText(tr("%1: %2 Bilder").arg(category->text()).arg(entries.size()));
  } else {
    m_Heading->setText(tr("Im Bilderordner sind keine Bilder. Mit „Datei …“ lässt sich ein "
                          "eigenes Bild wählen."));
  }
  // The previews under way belong to the items about to go.
  m_Drawer.Cancel();
  m_Grid->clear();
  for (const TLibraryEntry* entry : entries) {
    const QString file = QString::fromStdString(entry->File);
    const QString key = PreviewKey(file);
    const auto known = m_Previews.constFind(key);
    const bool drawn = known != m_Previews.constEnd();
    // A cached icon is shown at once, and its item counts as drawn, so it is never queued again.
    auto* item =
        new QListWidgetItem(drawn ? *known : m_Empty, QString::fromStdString(entry->Name), m_Grid);
    item->setData(FileRole, file);
    item->setData(KeyRole, key);
    item->setData(DrawnRole, drawn);
    const QString category = QString::fromStdString(entry->Category);
    item->setToolTip(QStringLiteral("%1\n%2").arg(QString::fromStdString(entry->Name),
                                                  CategoryCaption(category)));
  }
  m_Insert->setEnabled(false);
  // Making row 0 current fires currentItemChanged, which turns Insert back on; an empty grid keeps
  // it off.
  if (m_Grid->count() > 0) m_Grid->setCurrentRow(0);
  m_Grid->scrollToTop();
  // While the dialog is hidden, drawing waits for showEvent.
  if (isVisible()) DrawPreviews();
}

bool ClipArtBrowser::HasPreview(const QListWidgetItem* item) {
  return item && item->data(DrawnRole).toBool();
}

void ClipArtBrowser::TakeKeptPreviews(QStringList& keys, QStringList& files) {
  keys.clear();
  files.clear();
  for (int i = 0; i < m_Grid->count(); ++i) {
    QListWidgetItem* item = m_Grid->item(i);
    // Items that already have their icon, or a failed result, are skipped.
    if (HasPreview(item)) continue;
    const QString key = item->data(KeyRole).toString();
    const auto known = m_Previews.constFind(key);
    if (known != m_Previews.constEnd()) {
      // A null kept icon means drawing failed; the item keeps the empty place but is marked drawn,
      // so it is not tried again.
      if (!known->isNull()) item->setIcon(*known);
      item->setData(DrawnRole, true);
    } else if (!keys.contains(key)) {
      keys << key;
      files << item->data(FileRole).toString();
    }
  }
}

void ClipArtBrowser::ShowPreview(const QString& key, const QImage& picture) {
  const QIcon& icon =
      *m_Previews.insert(key, picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)));
  for (int i = 0; i < m_Grid->count(); ++i) {
    QListWidgetItem* item = m_Grid->item(i);
    if (HasPreview(item) || item->data(KeyRole).toString() != key) continue;
    if (!icon.isNull()) item->setIcon(icon);
    item->setData(DrawnRole, true);
  }
}

void ClipArtBrowser::DrawPreviews() {
  QStringList keys, files;
  TakeKeptPreviews(keys, files);
  // keys and files are captured by value because the batch outlives this call; index k refers to
  // the same picture in both.
  m_Drawer.Start(
      int(files.size()), [files](int k) { return DrawPreview(files[k]); },
      [this, keys](int k, const QImage& picture) { ShowPreview(keys[k], picture); });
}

void ClipArtBrowser::DrawAllPreviews() {
  // Cancelling first drops the running batch's queued deliveries, so no picture is shown twice.
  // DrawNow then blocks the window's thread until every picture is done.
  m_Drawer.Cancel();
  QStringList keys, files;
  TakeKeptPreviews(keys, files);
  const std::vector<QImage> pictures =
      PreviewBatches::DrawNow(int(files.size()), [&files](int k) { return DrawPreview(files[k]); });
  for (int k = 0; k < files.size(); ++k) ShowPreview(keys[k], pictures[size_t(k)]);
}

void ClipArtBrowser::Choose(QListWidgetItem* item) {
  if (!item) return;
  // An item without a path gives an empty string here.
  m_Chosen = item->data(FileRole).toString();
  accept();
}

void ClipArtBrowser::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Each showing resumes the previews missing so far, because Refill draws nothing while the
  // dialog is hidden.
  DrawPreviews();
  m_Search->setFocus();
}

void ClipArtBrowser::hideEvent(QHideEvent* event) {
  // Previews already delivered stay in m_Previews; the rest are queued again at the next showing.
  m_Drawer.Cancel();
  QDialog::hideEvent(event);
}

} // namespace kartolino
