// Writes the pictures of the help pages into the help folder:
//
//   kartolino-make-help-pictures assets/hilfe
//
// - the fold diagrams of the format dialog, falz-<n>.png for each of its pictures;
// - the feed assistant's drawing of the printed sheet going back into the tray, for each way
//   a printer can want it: einzug-oben.png, einzug-unten.png (printed face up or down), and
//   the same with "-gedreht" where the inside sheet is sent turned;
// - the feed test page as it came out of the printer, with the arrow on the face with the
//   cross pointing at it: testseite.png.
// Each picture comes once in each language of the window, "_<code>" before ".png" for every
// language but German.
//
// The drawings are the window's own: the widgets the print dialog shows, painted offscreen
// on white, and the format dialog's diagrams. Each depends only on the program and the fonts
// installed, so a second run writes the same bytes.

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "app/ui/language.h"
#include "app/ui/print/feed_picture.h"
#include "app/ui/print/feed_test_picture.h"
#include "tools/art/make_previews.h"

namespace {

using kartolino::FeedPicture;
using kartolino::FeedTestPicture;

// The widget painted on white at one pixel per point.
QImage Paint(QWidget& w) {
  QPalette white = w.palette();
  white.setColor(QPalette::Window, Qt::white);
  w.setPalette(white);
  QImage image(w.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

// A fold diagram as the format dialog shows it: its 24-bit file keeps no alpha, so neither
// does this.
QImage Opaque(const dtp::TBitmap32& bitmap) {
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  for (int y = 0; y < bitmap.Height(); ++y)
    std::memcpy(image.scanLine(y), bitmap.ScanLine(y),
                static_cast<size_t>(bitmap.Width()) * sizeof(dtp::TColor32));
  return image;
}

bool Save(const QImage& image, const QString& file) {
  if (image.save(file, "PNG")) return true;
  std::fprintf(stderr, "kartolino-make-help-pictures: cannot write %s\n", qPrintable(file));
  return false;
}

// The drawings with words, in the language installed; `suffix` goes before ".png".
bool WriteDrawings(const QDir& folder, const QString& suffix) {
  struct TWay {
    const char* Name;
    dtp::card::TFeedPlan Plan;
  };
  const TWay ways[] = {{"einzug-oben", {true, false}},
                       {"einzug-unten", {false, false}},
                       {"einzug-oben-gedreht", {true, true}},
                       {"einzug-unten-gedreht", {false, true}}};
  for (const TWay& way : ways) {
    FeedPicture picture(way.Plan);
    if (!Save(Paint(picture), folder.filePath(way.Name + suffix + ".png"))) return false;
  }
  FeedTestPicture test;
  test.SetAnswers(true, true);
  return Save(Paint(test), folder.filePath("testseite" + suffix + ".png"));
}

} // namespace

int main(int argc, char** argv) {
  // No screen is needed: the pictures are painted into images.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: kartolino-make-help-pictures <help folder>\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!QDir().mkpath(folder.path())) {
    std::fprintf(stderr, "kartolino-make-help-pictures: cannot create %s\n", argv[1]);
    return 1;
  }
  // One font whatever the desktop's, so the words come out alike everywhere it is installed.
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  QApplication::setFont(font);

  int written = 0;
  try {
    for (const QString& code : kartolino::AvailableLanguages()) {
      kartolino::InstallLanguage(code);
      const QString suffix = code == QStringLiteral("de") ? QString() : "_" + code;
      // The diagrams have words of their own in German and English; another language
      // shows the English ones.
      const previews::TPreviewWords& words =
          code == QStringLiteral("de") ? previews::kGermanWords : previews::kEnglishWords;
      for (const int picture : previews::kPreviewPictures)
        if (!Save(Opaque(previews::FormatPreview(picture, words)),
                  folder.filePath(QStringLiteral("falz-%1%2.png").arg(picture).arg(suffix))))
          return 1;
      if (!WriteDrawings(folder, suffix)) return 1;
      written += static_cast<int>(std::size(previews::kPreviewPictures)) + 5;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kartolino-make-help-pictures: %s\n", e.what());
    return 1;
  }
  std::printf("%d help pictures written to %s\n", written, argv[1]);
  return 0;
}
