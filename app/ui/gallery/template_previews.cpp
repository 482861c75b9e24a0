#include "app/ui/gallery/template_previews.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "app/card/card_templates.h"
#include "platform/raster/bitmap32.h"

namespace kartolino {

namespace {

// Raised when the pictures are drawn differently, so older kept pictures are not shown.
constexpr int kPictureVersion = 1;

} // namespace

QString TemplateFrontCacheFile(const QString& cardFile, int side) {
  const QFileInfo info(cardFile);
  if (!info.isFile()) return {};
  const QString key = QString("%1\n%2\n%3\n%4\n%5")
                          .arg(info.absoluteFilePath())
                          .arg(info.size())
                          .arg(info.lastModified().toMSecsSinceEpoch())
                          .arg(side)
                          .arg(kPictureVersion);
  const QString name =
      QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
  return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/vorlagen/" + name +
         ".png";
}

QImage CachedTemplateFront(const QString& cardFile, int side) {
  const QString kept = TemplateFrontCacheFile(cardFile, side);
  if (kept.isEmpty()) return {};
  QImage image(kept, "PNG");
  // A damaged or foreign file in the cache is drawn over, never shown.
  if (image.isNull() || std::max(image.width(), image.height()) != side) return {};
  return image;
}

QImage DrawTemplateFront(const QString& cardFile, int side) {
  QImage image;
  try {
    dtp::TBitmap32 drawn;
    dtp::card::RenderCardFront(QFile::encodeName(cardFile).toStdString(), side, drawn);
    // The engine's 0xAARRGGBB words are what Qt reads; the copy outlives the bitmap.
    image = QImage(reinterpret_cast<const uchar*>(drawn.Bits()), drawn.Width(), drawn.Height(),
                   drawn.Width() * 4, QImage::Format_RGB32)
                .copy();
  } catch (const std::exception&) {
    return {};
  }
  const QString kept = TemplateFrontCacheFile(cardFile, side);
  if (!kept.isEmpty() && QDir().mkpath(QFileInfo(kept).absolutePath())) {
    QSaveFile file(kept);
    if (file.open(QIODevice::WriteOnly) && image.save(&file, "PNG")) file.commit();
  }
  return image;
}

} // namespace kartolino
