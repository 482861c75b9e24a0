/*
 * Decides whether a placed raster picture has more pixels than printing at its placed size needs,
 * and if so asks in a message box whether to replace it with a reduced copy. The pixel counts come
 * from the decoded bitmap, read under a TLockedBitmap that is held only within a short scope,
 * while the question quotes the file's own size from SourceSize. On consent the reduced picture is
 * encoded, written to a temporary folder and loaded back through the shape's normal file loading.
 * Position, size and hint are then restored with undo disabled. Each failure before the reload
 * returns false and leaves the shape unchanged.
 */
#include "app/ui/dialogs/picture_reduce_offer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/card/picture_reduce.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/model/document.h"
#include "engine/persistence/locked_bitmap.h"

namespace kartolino {

using namespace dtp;

QString PictureReduceQuestion(card::TPixelSize original, card::TPixelSize reduced, double widthMm,
                              double heightMm) {
  const QLocale locale;
  // A size stays on one line.
  const QString by = QStringLiteral("\u00A0×\u00A0");
  // Numbers follow the default locale, and millimetres are rounded to whole ones. For example, in
  // a German locale an original of 4000 by 3000 placed at 148.2 by 105 mm reads "4.000 × 3.000
  // Pixel … (148 × 105 mm)".
  return QCoreApplication::translate("PictureReduce",
                                     "Das Bild hat %1 Pixel. Für seine Größe auf der Karte (%2) "
                                     "genügen beim Druck in höchster Qualität %3 Pixel.")
      .arg(locale.toString(original.Width) + by + locale.toString(original.Height),
           locale.toString(widthMm, 'f', 0) + by + locale.toString(heightMm, 'f', 0) +
               QStringLiteral("\u00A0mm"),
           locale.toString(reduced.Width) + by + locale.toString(reduced.Height));
}

namespace {

// The picture's file name as the card keeps it: the original's name, the new encoding's
// extension.
QString ReducedName(const std::string& original, const std::string& extension) {
  const QString base = QFileInfo(QString::fromStdString(original)).completeBaseName();
  // completeBaseName drops only the last suffix, so "foto.v2.png" keeps "foto.v2". An empty base
  // falls back to "Bild", and the encoder's extension string is appended as it stands.
  return (base.isEmpty() ? QStringLiteral("Bild") : base) + QString::fromStdString(extension);
}

} // namespace

bool OfferPictureReduce(QWidget* parent, TdtpShape* shape) {
  auto* picture = dynamic_cast<TdtpBitmapShape*>(shape);
  // Only bitmap shapes qualify; any other shape returns false without asking.
  if (!picture) return false;
  const double widthMm = picture->DocWidth(), heightMm = picture->DocHeight();
  // The decoded picture is what gets reduced; a large photo may have been read at a fraction
  // of its own size.
  int width = 0, height = 0;
  card::TPixelSize original;
  {
    // The lock is scoped so that it is released before the modal box runs its event loop. A
    // picture that cannot be locked asks nothing.
    const TLockedBitmap bitmap = TLockedBitmap::TryLock(&picture->Image());
    if (!bitmap) return false;
    width = bitmap->Width();
    height = bitmap->Height();
    // Without a source size the question could not quote the file's pixels, so nothing is offered.
    if (!picture->Image().SourceSize(original.Width, original.Height)) return false;
  }
  if (!card::PictureLargerThanNeeded(width, height, widthMm, heightMm)) return false;
  const card::TPixelSize size = card::ReducedPictureSize(width, height, widthMm, heightMm);

  QMessageBox box(QMessageBox::Question, QStringLiteral("Kartolino"),
                  PictureReduceQuestion(original, size, widthMm, heightMm), QMessageBox::NoButton,
                  parent);
  box.setObjectName("reduceQuestion");
  box.setInformativeText(QCoreApplication::translate(
      "PictureReduce", "Verkleinert sieht das Bild gedruckt genauso aus, die Karte wird aber "
                       "viel kleiner und lässt sich schneller bearbeiten. Das Original auf der "
                       "Festplatte bleibt, wie es ist."));
  QPushButton* reduce =
      box.addButton(QCoreApplication::translate("PictureReduce", "Bild verkleinern (empfohlen)"),
                    QMessageBox::AcceptRole);
  reduce->setObjectName("reduceButton");
  QPushButton* keep = box.addButton(
      QCoreApplication::translate("PictureReduce", "Original behalten"), QMessageBox::RejectRole);
  keep->setObjectName("keepButton");
  box.setDefaultButton(reduce);
  box.setEscapeButton(keep);
  box.exec();
  // The escape button is "Original behalten", so Escape acts as keep, and only a click on the
  // reduce button goes on.
  if (box.clickedButton() != reduce) return false;

  std::vector<uint8_t> bytes;
  std::string extension;
  {
    // The picture is locked again because the box's event loop ran in between; if it can no longer
    // be locked, nothing changes.
    const TLockedBitmap bitmap = TLockedBitmap::TryLock(&picture->Image());
    if (!bitmap) return false;
    bytes = card::EncodeReducedPicture(card::ReducePicture(*bitmap, widthMm, heightMm), extension);
  }
  // The shape reads its picture from a file, as every picture comes in.
  QTemporaryDir folder;
  // QTemporaryDir removes the folder and the file when this function returns, which happens after
  // LoadFromFile has read it.
  if (!folder.isValid()) return false;
  const QString file = folder.filePath(ReducedName(picture->Image().FileName(), extension));
  QFile out(file);
  // A short write counts as failure, so a partial file is never loaded.
  if (!out.open(QIODevice::WriteOnly) || out.write(reinterpret_cast<const char*>(bytes.data()),
                                                   qint64(bytes.size())) != qint64(bytes.size()))
    return false;
  out.close();

  const float left = picture->DocLeft(), top = picture->DocTop();
  const float placedWidth = picture->DocWidth(), placedHeight = picture->DocHeight();
  // Only the text before " (" is kept, so an earlier size suffix is replaced rather than stacked:
  // "Foto (4000 × 3000)" becomes "Foto (1748 × 1240)".
  const QString hint = QString::fromStdString(picture->Hint()).section(QStringLiteral(" ("), 0, 0);
  // The reload and the restored geometry belong to the insertion's own undo step, so none of it is
  // recorded here.
  TDisableUndoGuard quiet(picture->Document());
  picture->Image().LoadFromFile(QFile::encodeName(file).toStdString());
  // Loading gave the shape the new picture's own size; it keeps the one it was placed at.
  picture->SetDocPosition(left, top);
  picture->SetDocSize(placedWidth, placedHeight);
  picture->SetHint(
      QStringLiteral("%1 (%2 × %3)").arg(hint).arg(size.Width).arg(size.Height).toStdString());
  picture->Repaint();
  return true;
}

} // namespace kartolino
