/*
 * Adds a fixed 200-pixel preview square to a Qt file dialog and redraws it for each file the
 * dialog's current entry moves to. ShowFile remembers the file name only when it has drawn that
 * file.
 */
#include "app/ui/widgets/picture_preview.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QPixmap>

#include "app/card/card_pictures.h"

namespace kartolino {

namespace {

constexpr int kPreviewSize = 200; // pixels

} // namespace

PicturePreview::PicturePreview(QWidget* parent) : QLabel(parent) {
  setObjectName("picturePreview");
  setFixedSize(kPreviewSize, kPreviewSize);
  setAlignment(Qt::AlignCenter);
  setFrameShape(QFrame::StyledPanel);
}

void PicturePreview::ShowFile(const QString& fileName) {
  // Cleared first, so a folder, a missing file or a file that cannot be drawn leaves both the
  // preview and m_FileName empty.
  m_FileName.clear();
  clear();
  const std::string path = QFile::encodeName(fileName).toStdString();
  if (fileName.isEmpty() || !QFileInfo(fileName).isFile() || !dtp::card::IsPictureFile(path))
    return;
  try {
    dtp::TBitmap32 drawn;
    // Drawn 4 pixels smaller than the label in each direction, so the picture sits inside the
    // label's frame.
    dtp::card::DrawPicturePreview(path, kPreviewSize - 4, kPreviewSize - 4, drawn);
    const QImage image(reinterpret_cast<const uchar*>(drawn.Bits()), drawn.Width(), drawn.Height(),
                       drawn.Width() * 4, QImage::Format_ARGB32);
    // copy() gives the pixmap its own pixels; the QImage only wraps drawn's buffer, which ends
    // with this block.
    setPixmap(QPixmap::fromImage(image.copy()));
    m_FileName = fileName;
  } catch (const std::exception&) {
    // A file that is no picture shows nothing; choosing it reports why.
  }
}

PicturePreview* AddPicturePreview(QFileDialog& dialog) {
  // Only a file dialog laid out with a QGridLayout gets a preview; otherwise nothing is added and
  // the result is nullptr.
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  if (!grid) return nullptr;
  auto* preview = new PicturePreview(&dialog);
  // The preview goes in a new column to the right of all existing ones and spans every row.
  grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1, Qt::AlignTop);
  QObject::connect(&dialog, &QFileDialog::currentChanged, preview, &PicturePreview::ShowFile);
  return preview;
}

} // namespace kartolino
