// The picture command's browser of the picture folder (categories, previews, search,
// "Datei …") and the offer to reduce a photo that has far more pixels than the card can
// print where it was placed ("Bild verkleinern (empfohlen)" / "Original behalten"), with
// real pictures, the real card file and the real window.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/card/app_folder.h"
#include "app/card/card_objects.h"
#include "app/card/clipart_library.h"
#include "app/card/picture_reduce.h"
#include "app/ui/dialogs/picture_reduce_offer.h"
#include "app/ui/gallery/clipart_browser.h"
#include "app/ui/main_window.h"
#include "app/ui/view/document_view.h"
#include "engine/engine_classes.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/persistence/locked_bitmap.h"
#include "ui_support.h"
#include "window_support.h"

using namespace kartolino;
using namespace kartolino::test;

namespace {

// The name is appended right after "img/", so Img("") is the picture folder itself (as
// searchAcrossCategories reads it), and a name with a category folder in front, such as
// "Liebe/taube.wmf", reaches into that category's subfolder.
QString Img(const QString& name) {
  return QString::fromStdString(dtp::card::AppFolder()) + "img/" + name;
}

// A photo of `width` x `height` pixels with something in it (a gradient and rings), as a
// JPEG like a camera's.
QString WritePhoto(const QTemporaryDir& dir, const QString& name, int width, int height) {
  // RGB32 has no alpha channel, which a JPEG could not keep anyway.
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient sky(0, 0, width, height);
  sky.setColorAt(0, QColor(40, 90, 200));
  sky.setColorAt(1, QColor(250, 200, 80));
  painter.fillRect(image.rect(), sky);
  // The pen is at least one pixel wide, so a small photo still gets visible rings; for 60 pixels
  // wide, 60 / 200 is 0, so the width becomes 1.
  painter.setPen(QPen(QColor(200, 30, 60), std::max(1, width / 200)));
  // Rings start at a fortieth of the width and grow by a twentieth; for 4000 pixels that is radii
  // 100, 300, … 1900, ten rings centred on the picture.
  for (int r = width / 40; r < width / 2; r += width / 20)
    painter.drawEllipse(QPoint(width / 2, height / 2), r, r);
  painter.end();
  const QString file = dir.filePath(name);
  // The helper returns a path rather than a status, so a failed write ends the whole run at once
  // instead of letting later checks fail on a missing file.
  if (!image.save(file, "JPEG", 90)) qFatal("cannot write %s", qPrintable(file));
  return file;
}

// The most recently added shape, taken as the last in the card's list; nullptr when the card has
// none, which the callers check before use.
dtp::TdtpShape* Topmost(MainWindow& w) {
  return w.Card().ShapeCount() ? w.Card().Shapes(w.Card().ShapeCount() - 1) : nullptr;
}

// Gives an empty size for any shape that is not a bitmap (nullptr included, since dynamic_cast
// passes it through) or whose bitmap cannot be locked, so a comparison with an expected size fails
// instead of crashing.
QSize StoredSize(dtp::TdtpShape* shape) {
  auto* picture = dynamic_cast<dtp::TdtpBitmapShape*>(shape);
  if (!picture) return {};
  const dtp::TLockedBitmap bitmap(&picture->Image());
  return bitmap ? QSize(bitmap->Width(), bitmap->Height()) : QSize();
}

// The process's peak resident memory so far (kB), from the kernel's own account; -1 where
// there is none.
qint64 PeakResidentKb() {
  // Only where the kernel offers /proc; elsewhere the figure is -1 and the test still runs.
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ')[0].toLongLong();
  return -1;
}

} // namespace

// m_Dir lives as long as the test object, so photos and cards written by one row or slot stay
// there for later ones.
class PictureBrowserTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;
  QTemporaryDir m_Dir;

private slots:
  void categoriesAndPreviews();
  void previewsArriveWhileTheDialogIsOpen();
  void everyCaptionFitsUnderItsPicture();
  void searchAcrossCategories_data();
  void searchAcrossCategories();
  void insertFromTheBrowser_data();
  void insertFromTheBrowser();
  void ownPictureThroughFile();
  void reduceOffer_data();
  void reduceOffer();
  void largePhotoFigures_data();
  void largePhotoFigures();
  void questionNamesThePhotosOwnSize();
};

// The handler runs while the browser is modal inside trigger(); it only collects values by
// reference, and the checks come after trigger() returns.
void PictureBrowserTest::categoriesAndPreviews() {
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QStringList categories, inLove;
  QString heading;
  int drawn = 0, shown = 0, plain = 0;
  WhenModal<ClipArtBrowser>([&](ClipArtBrowser* b) {
    QListWidget* list = Child<QListWidget>(b, "categoryList");
    for (int i = 0; i < list->count(); ++i) categories << list->item(i)->text();
    // The category is clicked only if exactly one row is named "Liebe"; otherwise the heading and
    // folder checks below fail.
    const auto love = list->findItems("Liebe", Qt::MatchExactly);
    if (love.size() == 1)
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                        list->visualItemRect(love[0]).center());
    heading = Child<QLabel>(b, "heading")->text();
    // Drawing every preview before counting makes the check independent of how far the background
    // drawing has come.
    b->DrawAllPreviews();
    QListWidget* grid = Child<QListWidget>(b, "pictureGrid");
    shown = grid->count();
    for (int i = 0; i < grid->count(); ++i) {
      QListWidgetItem* item = grid->item(i);
      // Each grid item keeps its file's path under Qt::UserRole; the name of the folder it lies in
      // must be the category clicked.
      inLove << QFileInfo(item->data(Qt::UserRole).toString()).dir().dirName();
      drawn += ClipArtBrowser::HasPreview(item);
      // A drawn preview has the picture's colours, not only the empty place's grey.
      const QImage icon = item->icon().pixmap(ClipArtBrowser::kPreviewSide).toImage();
      QSet<QRgb> colours;
      for (int y = 0; y < icon.height(); y += 4)
        for (int x = 0; x < icon.width(); x += 4) colours.insert(icon.pixel(x, y));
      plain += colours.size() < 3;
    }
    // Cancelling must leave no shape waiting for a frame, which the next check confirms.
    Child<QPushButton>(b, "cancelButton")->click();
  });
  w.Action(Command::InsertPicture)->trigger();
  QVERIFY(!w.Card().PreparedShape());
  QVERIFY(categories.size() >= 9);
  QCOMPARE(categories.first(), QString("Allgemein"));
  for (const char* name : {"Geburtstag", "Liebe", "Natur", "Feste", "Weihnachten", "Ostern", "Baby",
                           "Rahmen & Ecken", "Symbole"})
    QVERIFY2(categories.contains(name), name);
  QVERIFY(shown >= 5);
  // A list holding "Liebe" once per shown picture, so one item from another folder breaks the
  // comparison.
  QCOMPARE(inLove, QStringList(shown, "Liebe"));
  QCOMPARE(heading, QString("Liebe: %1 Bilder").arg(shown));
  QCOMPARE(drawn, shown);
  QCOMPARE(plain, 0);
}

// Left open, the browser fills its grid by itself on the pool, category by category;
// closed at once while it draws, it stops, and opened again it draws the rest.
void PictureBrowserTest::previewsArriveWhileTheDialogIsOpen() {
  // The first opening is rejected at once, while previews are still being drawn.
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  WhenModal<ClipArtBrowser>([](ClipArtBrowser* b) { b->reject(); });
  w.Action(Command::InsertPicture)->trigger();
  // Two hundred milliseconds let previews still in flight from the first opening finish with no
  // dialog left to take them.
  QTest::qWait(200); // pictures under way when it closed have nowhere to go

  int categories = 0, filled = 0;
  WhenModal<ClipArtBrowser>([&](ClipArtBrowser* b) {
    QListWidget* list = Child<QListWidget>(b, "categoryList");
    QListWidget* grid = Child<QListWidget>(b, "pictureGrid");
    const auto allDrawn = [grid] {
      for (int i = 0; i < grid->count(); ++i)
        if (!ClipArtBrowser::HasPreview(grid->item(i))) return false;
      return true;
    };
    categories = list->count();
    for (int row = 0; row < list->count(); ++row) {
      list->setCurrentRow(row);
      // qWaitFor reports whether every item of this category got its preview within 60 s; filled
      // equals the category count only if each one finished.
      filled += QTest::qWaitFor(allDrawn, 60000);
    }
    b->reject();
  });
  w.Action(Command::InsertPicture)->trigger();
  QVERIFY(categories >= 9);
  QCOMPARE(filled, categories);
}

// No picture's caption is cut off: in every category each caption fits its place in the grid,
// wrapped between words, within the room under the preview.
void PictureBrowserTest::everyCaptionFitsUnderItsPicture() {
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QStringList cut;
  int seen = 0;
  WhenModal<ClipArtBrowser>([&](ClipArtBrowser* b) {
    QListWidget* list = Child<QListWidget>(b, "categoryList");
    QListWidget* grid = Child<QListWidget>(b, "pictureGrid");
    const QFontMetrics metrics(grid->font());
    // The text's room: the grid cell less the preview and the margins the style keeps.
    const int width = grid->gridSize().width() - 10;
    const int height = grid->gridSize().height() - grid->iconSize().height() - 8;
    for (int row = 0; row < list->count(); ++row) {
      list->setCurrentRow(row);
      for (int i = 0; i < grid->count(); ++i) {
        const QString caption = grid->item(i)->text();
        // The very tall box never clips vertically, and the fixed width forces wrapping; a single
        // word wider than the room makes the needed width exceed it.
        const QRect needed = metrics.boundingRect(QRect(0, 0, width, 10000),
                                                  Qt::AlignHCenter | Qt::TextWordWrap, caption);
        ++seen;
        if (needed.width() > width || needed.height() > height)
          cut << QString("%1 (%2×%3 in %4×%5)")
                     .arg(caption)
                     .arg(needed.width())
                     .arg(needed.height())
                     .arg(width)
                     .arg(height);
      }
    }
    Child<QPushButton>(b, "cancelButton")->click();
  });
  w.Action(Command::InsertPicture)->trigger();
  // More than fifty captions seen keeps an empty or unread grid from passing trivially.
  QVERIFY(seen > 50);
  QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
}

void PictureBrowserTest::searchAcrossCategories_data() {
  QTest::addColumn<QString>("query");
  // "stern" also matches the category name "Ostern", which is how karotte.wmf is found there.
  QTest::addColumn<QStringList>("expected"); // below the picture folder
  QTest::newRow("heart in several categories")
      << "herz" << QStringList{"herz.emf", "Liebe/herzkranz.emf", "Liebe/herzschloss.emf"};
  QTest::newRow("umlaut typed, ae in the name") << "Gänse" << QStringList{"gaensebluemchen.emf"};
  QTest::newRow("ae typed, umlaut in the name") << "kaefer" << QStringList{"Natur/marienkäfer.wmf"};
  QTest::newRow("name before category")
      << "stern" << QStringList{"stern.emf", "Ostern/karotte.wmf"};
  QTest::newRow("nothing") << "xylofonquark" << QStringList{};
}

void PictureBrowserTest::searchAcrossCategories() {
  QFETCH(QString, query);
  QFETCH(QStringList, expected);
  // A browser on its own, without a window, given the picture folder directly.
  ClipArtBrowser b({});
  b.ReadFolder(Img(""));
  b.show();
  QVERIFY(QTest::qWaitForWindowExposed(&b));
  // As typed (the test's keyboard knows no umlauts).
  Child<QLineEdit>(&b, "searchBox")->insert(query);
  for (const QString& file : expected) QVERIFY2(GridItem(b, Img(file)), qPrintable(file));
  QCOMPARE(Child<QListWidget>(&b, "pictureGrid")->count() > 0, !expected.isEmpty());
  // Pictures named so first, then those found by their category's name.
  bool named = true;
  for (int i = 0; i < Child<QListWidget>(&b, "pictureGrid")->count(); ++i) {
    const bool isNamed =
        dtp::card::FoldForSearch(
            Child<QListWidget>(&b, "pictureGrid")->item(i)->text().toStdString())
            .find(dtp::card::FoldForSearch(query.toStdString())) != std::string::npos;
    QVERIFY2(named || !isNamed, qPrintable(Child<QListWidget>(&b, "pictureGrid")->item(i)->text()));
    named = isNamed;
  }
  // With nothing found there is nothing to insert, so the OK button must be disabled.
  QCOMPARE(Child<QPushButton>(&b, "okButton")->isEnabled(), !expected.isEmpty());
  if (expected.isEmpty())
    QCOMPARE(Child<QLabel>(&b, "heading")->text(), QString("Nichts gefunden für „%1“").arg(query));
  else
    QCOMPARE(Child<QLabel>(&b, "heading")->text(),
             QString("Gefunden für „%1“: %2 Bilder")
                 .arg(query)
                 .arg(Child<QListWidget>(&b, "pictureGrid")->count()));
  // A category chosen ends the search.
  QListWidget* categories = Child<QListWidget>(&b, "categoryList");
  // Row 1 is clicked, not the first category, so the check does not pass merely because the
  // browser returned to where it started.
  QTest::mouseClick(categories->viewport(), Qt::LeftButton, {},
                    categories->visualItemRect(categories->item(1)).center());
  QVERIFY(Child<QLineEdit>(&b, "searchBox")->text().isEmpty());
  QVERIFY(Child<QLabel>(&b, "heading")->text().startsWith(categories->item(1)->text() + ": "));
}

void PictureBrowserTest::insertFromTheBrowser_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("className");
  QTest::newRow("EMF by double-click") << "herz.emf"
                                       << "double-click"
                                       << "TdtpExposedMetafile";
  QTest::newRow("WMF by Einfügen") << "Liebe/taube.wmf"
                                   << "Einfügen"
                                   << "TdtpExposedMetafile";
  QTest::newRow("JPEG by Enter") << "hintergrund-gold.jpg"
                                 << "Enter"
                                 << "TdtpBitmapShape";
}

void PictureBrowserTest::insertFromTheBrowser() {
  QFETCH(QString, file);
  QFETCH(QString, how);
  QFETCH(QString, className);
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  WhenModal<ClipArtBrowser>([&](ClipArtBrowser* b) {
    // The base name with hyphens as spaces, so "hintergrund-gold" is typed as "hintergrund gold"
    // and brings the file into the grid.
    QTest::keyClicks(Child<QLineEdit>(b, "searchBox"),
                     QFileInfo(file).baseName().replace('-', ' '));
    QListWidgetItem* item = GridItem(*b, Img(file));
    QVERIFY(item);
    QListWidget* grid = Child<QListWidget>(b, "pictureGrid");
    const QPoint at = grid->visualItemRect(item).center();
    // The first click selects the picture; the double-click, Enter or OK button then inserts it,
    // and the last case covers "Einfügen".
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    if (how == "double-click")
      QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    else if (how == "Enter")
      QTest::keyClick(grid, Qt::Key_Return);
    else
      QTest::mouseClick(Child<QPushButton>(b, "okButton"), Qt::LeftButton);
  });
  w.Action(Command::InsertPicture)->trigger();
  // The chosen picture waits for a frame to be drawn before it becomes a shape on the card.
  QVERIFY(w.Card().PreparedShape());
  // A large enough frame that the picture is not offered smaller.
  Drag(w.View().viewport(), QPoint(60, 60), QPoint(460, 360));
  dtp::TdtpShape* s = Topmost(w);
  QVERIFY(s);
  QCOMPARE(QString::fromStdString(s->ClassName()), className);
  // The shape's hint begins with the picture's file name.
  QVERIFY(QString::fromStdString(s->Hint()).startsWith(QFileInfo(file).fileName()));
  QVERIFY(s->Selected());
}

void PictureBrowserTest::ownPictureThroughFile() {
  const QString own = WritePhoto(m_Dir, "eigenes-foto.jpg", 60, 40);
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  // Both answers are arranged before the command, because the browser and then the file dialog
  // come up modally inside trigger().
  ChooseFile(own);
  OpenOwnPicture();
  w.Action(Command::InsertPicture)->trigger();
  QVERIFY(w.Card().PreparedShape());
  Drag(w.View().viewport(), QPoint(60, 60), QPoint(260, 260));
  dtp::TdtpShape* s = Topmost(w);
  QVERIFY(s);
  // The hint of a picture of one's own carries its pixel size, here the 60 by 40 written above.
  QCOMPARE(QString::fromStdString(s->Hint()), QString("eigenes-foto.jpg (60 × 40)"));
}

void PictureBrowserTest::reduceOffer_data() {
  QTest::addColumn<QString>("path"); // "command" (a frame drawn with the mouse) or "drop"
  QTest::addColumn<QSize>("photo");
  QTest::addColumn<QString>("answer"); // empty: no question expected
  // 4000 by 3000 in a small frame far exceeds what the card can print there, while 300 by 200 does
  // not and must bring no question.
  QTest::newRow("command, verkleinern")
      << "command" << QSize(4000, 3000) << "Bild verkleinern (empfohlen)";
  QTest::newRow("command, Original behalten")
      << "command" << QSize(4000, 3000) << "Original behalten";
  QTest::newRow("drop, verkleinern")
      << "drop" << QSize(3000, 4000) << "Bild verkleinern (empfohlen)";
  QTest::newRow("drop, Original behalten") << "drop" << QSize(3000, 4000) << "Original behalten";
  QTest::newRow("small photo, no question") << "command" << QSize(300, 200) << "";
}

void PictureBrowserTest::reduceOffer() {
  QFETCH(QString, path);
  QFETCH(QSize, photo);
  QFETCH(QString, answer);
  const QString file = WritePhoto(m_Dir, "foto.jpg", photo.width(), photo.height());
  // One card per row, named after the data tag, such as "karte-drop, verkleinern.wqx".
  const QString card = m_Dir.filePath(QString("karte-%1.wqx").arg(QTest::currentDataTag()));
  QSize expected = photo;
  QSizeF placedMm;
  {
    // The window exists only in this block, so the card opened afterwards comes from the saved
    // file alone.
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QString question;
    bool asked = false;
    // Only a message box named "reduceQuestion" is answered, by clicking the button whose text
    // equals the row's answer; with no such button it is simply closed.
    QPointer<QTimer> watcher = WhenModal<QMessageBox>(
        [&](QMessageBox* box) {
          asked = true;
          question = box->text();
          for (QAbstractButton* b : box->buttons())
            if (b->text() == answer) {
              b->click();
              return;
            }
          box->close();
        },
        "reduceQuestion");
    if (path == "drop") {
      QVERIFY(w.PlacePictures({file}, QPointF(80, 80)));
    } else {
      w.InsertPicture(file);
      Drag(w.View().viewport(), QPoint(100, 100), QPoint(300, 260));
    }
    if (answer.isEmpty()) {
      // The question comes once the mouse has let go: after that, none came.
      QCoreApplication::processEvents();
      QVERIFY(!asked);
      delete watcher.data();
    } else {
      // The question may come a little after the drop or drag, so this waits for it.
      QTRY_VERIFY(asked);
    }
    dtp::TdtpShape* s = Topmost(w);
    QVERIFY(s);
    placedMm = QSizeF(s->DocWidth(), s->DocHeight());
    // A dropped photo comes in within the page, not at its metre-wide size of its own.
    const dtp::TdtpPage& page = *w.Card().CurrentPage();
    // The placed frame must fit inside the current page in both directions.
    QVERIFY(placedMm.width() <= page.DocWidth() && placedMm.height() <= page.DocHeight());
    if (asked) {
      // The question names the photo's own pixels, joined by non-breaking spaces and written with
      // the locale's digit grouping.
      QVERIFY2(question.contains(
                   QString("%1\u00A0×\u00A0%2 Pixel")
                       .arg(QLocale().toString(photo.width()), QLocale().toString(photo.height()))),
               qPrintable(question));
    }
    // Reducing stores the size ReducedPictureSize derives from the placed frame in millimetres,
    // which must be narrower than the photo; keeping the original, or no question, leaves the
    // photo's size.
    if (answer.startsWith("Bild verkleinern")) {
      const auto reduced = dtp::card::ReducedPictureSize(photo.width(), photo.height(),
                                                         placedMm.width(), placedMm.height());
      expected = QSize(reduced.Width, reduced.Height);
      QVERIFY(expected.width() < photo.width());
    }
    QCOMPARE(StoredSize(s), expected);
    // The frame stays where and as large as it was placed.
    QCOMPARE(QSizeF(s->DocWidth(), s->DocHeight()), placedMm);
    QVERIFY(s->Selected());
    QVERIFY(QString::fromStdString(s->Hint()).startsWith("foto"));

    // Undone, the picture goes; done again, it is back as it was stored.
    w.Action(Command::Undo)->trigger();
    // After undo the topmost shape is no longer a bitmap (or there is no shape at all).
    QVERIFY(!dynamic_cast<dtp::TdtpBitmapShape*>(Topmost(w)));
    w.Action(Command::Redo)->trigger();
    QCOMPARE(StoredSize(Topmost(w)), expected);
    QVERIFY(w.SaveCardAs(card));
  }
  // The card keeps the picture it was given.
  MainWindow opened;
  QVERIFY(opened.OpenCard(card));
  dtp::TdtpShape* s = nullptr;
  // The first bitmap shape on the reopened card is taken, whatever else it holds.
  for (int i = 0; i < opened.Card().ShapeCount() && !s; ++i)
    if (dynamic_cast<dtp::TdtpBitmapShape*>(opened.Card().Shapes(i))) s = opened.Card().Shapes(i);
  QVERIFY(s);
  QCOMPARE(StoredSize(s), expected);
  // The reopened frame keeps the placed width to within a hundredth of a millimetre.
  QVERIFY(qAbs(s->DocWidth() - placedMm.width()) < 0.01);
}

void PictureBrowserTest::largePhotoFigures_data() {
  QTest::addColumn<bool>("reduce");
  QTest::newRow("Bild verkleinern") << true;
  QTest::newRow("Original behalten") << false;
}

// An 8000 x 6000 photo in a 100 mm frame: what the card stores and costs either way (the
// figures are written to the test's output).
void PictureBrowserTest::largePhotoFigures() {
  QFETCH(bool, reduce);
  // Static, so the large photo is written once, by the first row, and reused by the second from
  // the same folder.
  static const QString photo = WritePhoto(m_Dir, "kamera-8000x6000.jpg", 8000, 6000);
  const QString card = m_Dir.filePath(reduce ? "verkleinert.wqx" : "original.wqx");
  // The frame {10, 10, 110, 85} is 100 by 75 millimetres, the same 4:3 shape as 8000 by 6000.
  const auto needed = dtp::card::ReducedPictureSize(8000, 6000, 100, 75);
  const QSize expected = reduce ? QSize(needed.Width, needed.Height) : QSize(8000, 6000);
  qint64 heldBytes = 0;
  {
    MainWindow w;
    auto shape = dtp::card::MakePicture(QFile::encodeName(photo).toStdString());
    shape->SetBoundsFromRect({10, 10, 110, 85});
    dtp::TdtpShape* s = shape.get();
    QVERIFY(w.Card().AddShape(std::move(shape)) >= 0);
    // The answer is arranged before OfferPictureReduce, because the question comes up modally
    // inside it.
    AnswerQuestion(reduce ? "Bild verkleinern (empfohlen)" : "Original behalten");
    // The call reports whether the picture was reduced, which must match the answer given.
    QCOMPARE(OfferPictureReduce(&w, s), reduce);
    QCOMPARE(StoredSize(s), expected);
    // The encoded size held right after insertion, printed next to the figures of the reopened
    // card.
    heldBytes = static_cast<dtp::TdtpBitmapShape*>(s)->Image().Data().Size();
    QVERIFY(w.SaveCardAs(card));
  }
  // The card opened again, as the next time it is worked on: what its picture holds.
  MainWindow opened;
  QVERIFY(opened.OpenCard(card));
  QSize stored;
  qint64 encoded = 0, decoded = 0;
  for (int i = 0; i < opened.Card().ShapeCount(); ++i)
    if (auto* picture = dynamic_cast<dtp::TdtpBitmapShape*>(opened.Card().Shapes(i))) {
      stored = StoredSize(picture);
      const dtp::TLockedBitmap bitmap(&picture->Image());
      encoded = picture->Image().Data().Size();
      decoded = picture->Image().ObjectSize();
    }
  const qint64 fileBytes = QFileInfo(card).size();
  QCOMPARE(stored, expected);
  qInfo("%s: stored picture %d x %d pixels; card file %lld bytes; in memory while the card is "
        "open %lld bytes encoded (%lld when inserted) and %lld bytes decoded; peak resident "
        "memory of the test so far %lld kB",
        reduce ? "verkleinert" : "Original", stored.width(), stored.height(), fileBytes, encoded,
        heldBytes, decoded, PeakResidentKb());
  // Reduced, the whole card file must be smaller than the photo file alone.
  if (reduce) QVERIFY(fileBytes < QFileInfo(photo).size());
}

// A photo of 8000 x 8000 pixels is read at half its sides; the question still names the
// photo's own pixels, and as the smaller picture the one the card then stores.
void PictureBrowserTest::questionNamesThePhotosOwnSize() {
  const QString photo = m_Dir.filePath("quadrat-8000x8000.jpg");
  {
    // A single colour keeps the 8000 by 8000 JPEG small on disk.
    QImage image(8000, 8000, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 200));
    QVERIFY(image.save(photo, "JPEG", 80));
  }
  MainWindow w;
  auto shape = dtp::card::MakePicture(QFile::encodeName(photo).toStdString());
  // A square frame of 100 by 100 millimetres, matching the square photo.
  shape->SetBoundsFromRect({10, 10, 110, 110});
  dtp::TdtpShape* s = shape.get();
  QVERIFY(w.Card().AddShape(std::move(shape)) >= 0);
  QString question;
  AnswerQuestion("Bild verkleinern (empfohlen)", &question);
  QVERIFY(OfferPictureReduce(&w, s));
  const QSize stored = StoredSize(s);
  // The stored picture is narrower than the 4000 pixels of the half-size read.
  QVERIFY(stored.width() < 4000);
  const auto pixels = [](int width, int height) {
    return QString("%1\u00A0×\u00A0%2 Pixel")
        .arg(QLocale().toString(width), QLocale().toString(height));
  };
  QVERIFY2(question.contains("Das Bild hat " + pixels(8000, 8000) + "."), qPrintable(question));
  QVERIFY2(question.contains(pixels(stored.width(), stored.height())), qPrintable(question));
  // The half-size read is not what the question reports, so 4000 must not appear in it.
  QVERIFY2(!question.contains(QLocale().toString(4000)), qPrintable(question));
}

QTEST_MAIN(PictureBrowserTest)
#include "picture_browser_test.moc"
