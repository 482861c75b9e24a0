// Pictures and cards from outside the window: picture files dropped on the page, a card file
// dropped on the window, and a picture pasted from the system clipboard.
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <utility>

#include "app/card/card_pictures.h"
#include "app/ui/dialogs/picture_reduce_offer.h"
#include "app/ui/error_messages.h"
#include "app/ui/main_window.h"
#include "app/ui/view/document_view.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/model/document.h"
#include "engine/model/page.h"

namespace kartolino {

using namespace dtp;

namespace {

// Dropped pictures after the first are put this far apart (mm), so none hides another.
constexpr float kDropStep = 5;

QStringList LocalFiles(const QMimeData* mime) {
  QStringList files;
  if (!mime || !mime->hasUrls()) return files;
  for (const QUrl& url : mime->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  return files;
}

QStringList PictureFiles(const QMimeData* mime) {
  QStringList pictures;
  for (const QString& file : LocalFiles(mime))
    if (card::IsPictureFile(QFile::encodeName(file).toStdString())) pictures << file;
  return pictures;
}

QString CardFile(const QMimeData* mime) {
  for (const QString& file : LocalFiles(mime))
    if (QFileInfo(file).suffix().compare("wqx", Qt::CaseInsensitive) == 0) return file;
  return {};
}

} // namespace

bool MainWindow::PlacePictures(const QStringList& files, QPointF at, bool centred) {
  TdtpPage* page = m_Card->CurrentPage();
  if (files.isEmpty() || !page) return false;
  if (m_Card->DragState() == dsEditing) m_Card->EndEdit(true);
  const TFloatPoint doc =
      m_Card->ScreenToDoc({static_cast<float>(at.x()), static_cast<float>(at.y())});
  const float x = doc.X - page->DocLeft(), y = doc.Y - page->DocTop();
  int placed = 0;
  std::vector<TdtpShape*> shapes;
  ErrorReport error;
  {
    // All of one drop is one step.
    TUndoGuard step(*m_Card);
    // The first photo let go over an empty photo frame fills it.
    TdtpSnapBitmap* frame = centred ? nullptr : card::PlaceholderAt(*m_Card, {x, y});
    for (const QString& file : files) {
      try {
        const float offset = kDropStep * static_cast<float>(placed);
        const std::string name = QFile::encodeName(file).toStdString();
        const QString suffix = QFileInfo(file).suffix().toLower();
        if (frame && suffix != "wmf" && suffix != "emf")
          shapes.push_back(card::FillPlaceholder(*m_Card, *std::exchange(frame, nullptr), name));
        else
          shapes.push_back(centred
                               ? card::PlacePictureCentred(*m_Card, name, x + offset, y + offset)
                               : card::PlacePicture(*m_Card, name, x + offset, y + offset));
        ++placed;
      } catch (const std::exception& e) {
        error = DescribeError(e, {ErrorAction::InsertPicture, file});
      }
    }
  }
  if (!error.Text.isEmpty()) ShowError(error);
  if (placed == 0) return false;
  for (TdtpShape* shape : shapes) OfferPictureReduce(this, shape);
  m_View->setFocus();
  UpdateControls();
  return true;
}

bool MainWindow::ClipboardHasPicture() const {
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  return mime && (mime->hasImage() || !PictureFiles(mime).isEmpty());
}

bool MainWindow::PastePicture() {
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  TdtpPage* page = m_Card->CurrentPage();
  if (!mime || !page) return false;
  // From the right-click menu where it was asked for; else in the middle of what the view
  // shows of the current panel.
  const bool centred = !m_PopupAt;
  QPointF at = m_PopupAt.value_or(QPointF());
  m_PopupAt.reset();
  if (centred) {
    const QSize view = m_View->viewport()->size();
    const TFloatPoint a = m_Card->ScreenToDoc({0, 0});
    const TFloatPoint b =
        m_Card->ScreenToDoc({static_cast<float>(view.width()), static_cast<float>(view.height())});
    const TFloatPoint middle =
        card::PastePoint(*m_Card, {a.X - page->DocLeft(), a.Y - page->DocTop(),
                                   b.X - page->DocLeft(), b.Y - page->DocTop()});
    const TFloatPoint p =
        m_Card->DocToScreen({page->DocLeft() + middle.X, page->DocTop() + middle.Y});
    at = QPointF(p.X, p.Y);
  }
  if (const QStringList files = PictureFiles(mime); !files.isEmpty())
    return PlacePictures(files, at, centred);
  if (!mime->hasImage()) return false;
  const QImage image = qvariant_cast<QImage>(mime->imageData());
  if (image.isNull()) return false;
  // The picture goes into the card from a file of its own; the card keeps the picture's
  // data, not the file.
  QTemporaryDir folder;
  const QString file = folder.filePath(tr("Eingefügtes Bild.png"));
  if (!folder.isValid() || !image.save(file, "PNG")) {
    ShowError({tr("Das Bild aus der Zwischenablage konnte nicht eingefügt werden."), {}});
    return false;
  }
  return PlacePictures({file}, at, centred);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!CardFile(event->mimeData()).isEmpty() || !PictureFiles(event->mimeData()).isEmpty())
    event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
  // Pictures land on the page; a card may be dropped anywhere on the window.
  const QPoint onView = m_View->viewport()->mapFrom(this, event->position().toPoint());
  const bool overPage = m_View->viewport()->rect().contains(onView);
  if (!CardFile(event->mimeData()).isEmpty() ||
      (overPage && !PictureFiles(event->mimeData()).isEmpty()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QString card = CardFile(event->mimeData());
  const QStringList pictures = PictureFiles(event->mimeData());
  const QPoint onView = m_View->viewport()->mapFrom(this, event->position().toPoint());
  if (card.isEmpty() && (pictures.isEmpty() || !m_View->viewport()->rect().contains(onView))) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  // The drag's source waits for the drop to end: questions and errors come after it.
  QTimer::singleShot(0, this, [this, card, pictures, onView] {
    if (!card.isEmpty())
      OpenRequestedCard(card);
    else
      PlacePictures(pictures, onView);
  });
}

} // namespace kartolino
