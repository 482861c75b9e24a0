// Pictures and cards reaching the window from outside it, as the desktop delivers them:
// picture files of every kind the program reads dropped on the page, a card file dropped on
// the window (with the question about unsaved changes), things that are refused, and
// pictures pasted from the system clipboard.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "app/card/app_folder.h"
#include "app/card/card_objects.h"
#include "app/ui/view/document_view.h"
#include "app/ui/view/page_list.h"
#include "card_fixture.h"
#include "engine/engine_classes.h"
#include "engine/model/page.h"
#include "ui_support.h"

using namespace kartolino;
using namespace kartolino::test;

namespace {

QString ClipArt(const char* name) {
  return QString::fromStdString(dtp::card::AppFolder()) + "img/" + name;
}

// A small picture of two colours written in `format` ("PNG", "JPEG", "BMP").
QString WritePicture(const QTemporaryDir& dir, const QString& name, const char* format) {
  QImage image(48, 32, QImage::Format_RGB32);
  image.fill(QColor(30, 120, 200));
  for (int y = 8; y < 24; ++y)
    for (int x = 12; x < 36; ++x) image.setPixelColor(x, y, QColor(240, 200, 40));
  const QString file = dir.filePath(name);
  if (!image.save(file, format)) qFatal("cannot write %s", qPrintable(file));
  return file;
}

QMimeData* Files(const QStringList& files) {
  auto* mime = new QMimeData;
  QList<QUrl> urls;
  for (const QString& f : files) urls << QUrl::fromLocalFile(f);
  mime->setUrls(urls);
  return mime;
}

// Drags `mime` over the window to `at` (window pixels) and drops it there as the desktop
// does; true when the window took the drop.
bool Drop(MainWindow& w, QMimeData* mime, QPoint at) {
  std::unique_ptr<QMimeData> owned(mime);
  QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &move);
  if (!move.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &drop);
  // What the drop asks or does comes right after it.
  QCoreApplication::processEvents();
  return drop.isAccepted();
}

// Where a point of the current page (mm) is in the window.
QPoint OnPage(MainWindow& w, float x, float y) {
  const dtp::TdtpPage& page = *w.Card().CurrentPage();
  const dtp::TFloatPoint p = w.Card().DocToScreen({page.DocLeft() + x, page.DocTop() + y});
  return w.View().viewport()->mapTo(&w, QPoint(qRound(p.X), qRound(p.Y)));
}

// The part of `panel` (mm from the current page's corner) the view shows.
QRectF Visible(MainWindow& w, const QRectF& panel) {
  const dtp::TdtpPage& page = *w.Card().CurrentPage();
  const QRect view = w.View().viewport()->rect();
  const dtp::TFloatPoint a = w.Card().ScreenToDoc({0, 0});
  const dtp::TFloatPoint b = w.Card().ScreenToDoc({float(view.width()), float(view.height())});
  return QRectF(QPointF(a.X - page.DocLeft(), a.Y - page.DocTop()),
                QPointF(b.X - page.DocLeft(), b.Y - page.DocTop()))
      .intersected(panel);
}

// The menu "Bearbeiten" about to show what the clipboard allows.
void ShowEditMenu(MainWindow& w) {
  for (QAction* a : w.menuBar()->actions())
    if (a->text().remove('&') == "Bearbeiten") emit a->menu()->aboutToShow();
}

// Puts a picture file of width x height pixels on the clipboard as a file manager does.
void CopyPictureFile(const QTemporaryDir& dir, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(30, 120, 200));
  const QString file = dir.filePath(QString("kopiert-%1x%2.png").arg(width).arg(height));
  if (!image.save(file, "PNG")) qFatal("cannot write %s", qPrintable(file));
  QApplication::clipboard()->setMimeData(Files({file}));
}

} // namespace

class DropAndPasteTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;
  QTemporaryDir m_Dir;

private slots:
  void init() {
    ResetSettings();
    QApplication::clipboard()->clear();
  }

  // Every kind of picture the program reads lands where it is dropped, at its own size,
  // selected, as one undo step.
  void droppedPictureIsPlaced_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("PNG") << WritePicture(m_Dir, "blau.png", "PNG");
    QTest::newRow("JPEG") << WritePicture(m_Dir, "blau.jpg", "JPEG");
    QTest::newRow("BMP") << WritePicture(m_Dir, "blau.bmp", "BMP");
    QTest::newRow("EMF clip-art") << ClipArt("herz.emf");
    QTest::newRow("WMF clip-art") << ClipArt("blume.wmf");
  }

  void droppedPictureIsPlaced() {
    QFETCH(QString, file);
    QVERIFY(QFile::exists(file));
    auto w = ShownWindow();
    dtp::TdtpDocument& card = w->Card();
    const int before = card.ShapeCount();
    const auto natural = dtp::card::MakePicture(QFile::encodeName(file).toStdString());
    QVERIFY(Drop(*w, Files({file}), OnPage(*w, 20, 30)));
    QTRY_COMPARE(card.ShapeCount(), before + 1);
    const dtp::TdtpShape* placed = card.Shapes(before);
    QVERIFY(placed->Selected());
    QCOMPARE(card.SelectedCount(), 1);
    // At the drop point, within a pixel of the view.
    const float pixel = 1.5f / card.ScreenDpm();
    QVERIFY2(std::abs(placed->DocLeft() - 20) <= pixel,
             qPrintable(QString::number(placed->DocLeft())));
    QVERIFY2(std::abs(placed->DocTop() - 30) <= pixel,
             qPrintable(QString::number(placed->DocTop())));
    QCOMPARE(placed->DocWidth(), natural->DocWidth());
    QCOMPARE(placed->DocHeight(), natural->DocHeight());
    QVERIFY(card.HasUnsavedChanges());
    w->Action(Command::Undo)->trigger();
    QCOMPARE(card.ShapeCount(), before);
    QVERIFY(!card.HasUnsavedChanges());
  }

  // Several pictures of one drop are one step, each a little below the one before.
  void severalPicturesAreOneStep() {
    auto w = ShownWindow();
    dtp::TdtpDocument& card = w->Card();
    const QString png = WritePicture(m_Dir, "eins.png", "PNG");
    QVERIFY(Drop(*w, Files({png, ClipArt("herz.emf")}), OnPage(*w, 10, 10)));
    QTRY_COMPARE(card.ShapeCount(), 2);
    QVERIFY(card.Shapes(1)->DocTop() > card.Shapes(0)->DocTop());
    QCOMPARE(card.SelectedCount(), 1);
    w->Action(Command::Undo)->trigger();
    QCOMPARE(card.ShapeCount(), 0);
  }

  // The first photo let go over an empty photo frame fills it, keeping the frame's box; the
  // others of the drop are placed beside it; all of it is one step.
  void droppedOnAnEmptyFrameFillsIt() {
    auto w = ShownWindow();
    dtp::TdtpDocument& card = w->Card();
    auto frame = std::make_unique<dtp::TdtpSnapBitmap>();
    frame->SetBounds(20, 30, 60, 40);
    card.AddShape(std::move(frame));
    card.ClearUndo();
    const QString first = WritePicture(m_Dir, "rahmen-eins.png", "PNG");
    const QString second = WritePicture(m_Dir, "rahmen-zwei.png", "PNG");
    QVERIFY(Drop(*w, Files({first, second}), OnPage(*w, 50, 50)));
    QTRY_COMPARE(card.ShapeCount(), 2);
    auto* filled = dynamic_cast<dtp::TdtpSnapBitmap*>(card.Shapes(0));
    QVERIFY(filled);
    QVERIFY(filled->Image().HasContent());
    QCOMPARE(filled->Fit(), dtp::TPictureFit::Fill);
    QCOMPARE(filled->DocLeft(), 20.0f);
    QCOMPARE(filled->DocWidth(), 60.0f);
    QCOMPARE(filled->DocHeight(), 40.0f);
    QVERIFY(!dynamic_cast<dtp::TdtpSnapBitmap*>(card.Shapes(1)));
    w->Action(Command::Undo)->trigger();
    QCOMPARE(card.ShapeCount(), 1);
    auto* empty = dynamic_cast<dtp::TdtpSnapBitmap*>(card.Shapes(0));
    QVERIFY(empty && !empty->Image().HasContent());
  }

  // What is not a picture, or a picture dropped beside the page, is not taken.
  void dropsThatAreRefused_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("onPageList");
    QFile text(m_Dir.filePath("brief.txt"));
    text.open(QIODevice::WriteOnly);
    text.write("Lieber Opa");
    text.close();
    QTest::newRow("text file on the page") << text.fileName() << false;
    QTest::newRow("picture on the page list") << WritePicture(m_Dir, "neben.png", "PNG") << true;
  }

  void dropsThatAreRefused() {
    QFETCH(QString, file);
    QFETCH(bool, onPageList);
    auto w = ShownWindow();
    const PageList* pages = Child<PageList>(w.get(), "pageList");
    const QPoint at =
        onPageList ? pages->mapTo(w.get(), pages->rect().center()) : OnPage(*w, 20, 30);
    QVERIFY(!Drop(*w, Files({file}), at));
    QCOMPARE(w->Card().ShapeCount(), 0);
    QVERIFY(!w->Card().HasUnsavedChanges());
  }

  // A card dropped on the window opens; a changed card is asked about first.
  void droppedCardOpens_data() {
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("opens");
    QTest::newRow("nothing changed") << false << QString() << true;
    QTest::newRow("changed, Nein") << true << "Nein" << true;
    QTest::newRow("changed, Abbrechen") << true << "Abbrechen" << false;
  }

  void droppedCardOpens() {
    QFETCH(bool, changed);
    QFETCH(QString, answer);
    QFETCH(bool, opens);
    const QString cardFile = m_Dir.filePath("geburtstag.wqx");
    {
      auto maker = ShownWindow();
      maker->Card().AddShape(Circle());
      maker->Card().AddShape(Circle(false, 40, 40));
      QVERIFY(maker->SaveCardAs(cardFile));
    }
    auto w = ShownWindow();
    if (changed) w->Card().AddShape(Circle());
    QString question;
    QPointer<QTimer> watcher;
    if (!answer.isEmpty()) watcher = AnswerQuestion(answer, &question);
    // Anywhere on the window, not only on the page.
    QVERIFY(Drop(*w, Files({cardFile}),
                 Child<PageList>(w.get(), "pageList")->mapTo(w.get(), QPoint(5, 5))));
    if (opens)
      QTRY_COMPARE(w->FileName(), cardFile);
    else
      QTRY_VERIFY(!question.isEmpty());
    QCOMPARE(question.isEmpty(), answer.isEmpty());
    QCOMPARE(w->FileName() == cardFile, opens);
    QCOMPARE(w->Card().ShapeCount(), opens ? 2 : 1);
    delete watcher;
  }

  // "Einfügen" takes a picture another program put on the clipboard, as an image or as
  // picture files, when the clipboard holds no shapes of a card.
  void pastedPicture_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("image") << "image";
    QTest::newRow("picture file") << "file";
    QTest::newRow("clip-art file") << "clip-art";
  }

  void pastedPicture() {
    QFETCH(QString, kind);
    auto w = ShownWindow();
    dtp::TdtpDocument& card = w->Card();
    QVERIFY(!w->Action(Command::Paste)->isEnabled());
    const QString png = WritePicture(m_Dir, "kopiert.png", "PNG");
    if (kind == "image")
      QApplication::clipboard()->setImage(QImage(png));
    else
      QApplication::clipboard()->setMimeData(Files({kind == "file" ? png : ClipArt("herz.emf")}));
    w->View().setFocus();
    QTRY_VERIFY(QApplication::clipboard()->mimeData());
    ShowEditMenu(*w);
    QVERIFY(w->Action(Command::Paste)->isEnabled());
    w->Action(Command::Paste)->trigger();
    QCOMPARE(card.ShapeCount(), 1);
    const dtp::TdtpShape* placed = card.Shapes(0);
    QVERIFY(placed->Selected());
    // In the middle of what the view shows of the page.
    const dtp::TdtpPage& page = *card.CurrentPage();
    const QPointF middle = Visible(*w, {0, 0, page.DocWidth(), page.DocHeight()}).center();
    const float pixel = 1.5f / card.ScreenDpm();
    QVERIFY2(std::abs(placed->DocLeft() + placed->DocWidth() / 2 - middle.x()) <= pixel,
             qPrintable(QString::number(placed->DocLeft())));
    QVERIFY2(std::abs(placed->DocTop() + placed->DocHeight() / 2 - middle.y()) <= pixel,
             qPrintable(QString::number(placed->DocTop())));
    if (kind == "image") {
      // The picture is the card's own: nothing refers to a file that is gone.
      QVERIFY(placed->HintText().find("Eingefügtes Bild.png") != std::string::npos);
    }
    w->Action(Command::Undo)->trigger();
    QCOMPARE(card.ShapeCount(), 0);
  }

  // On the inside of a folded card a pasted picture goes onto one panel: the one the view
  // shows most of (the left one when it shows both whole), in the middle of what the view
  // shows of it, fitted within that panel's margins; never across the fold.
  void pastedPictureStaysOnOnePanel_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("zoom");   // percent; 0 shows the whole page
    QTest::addColumn<bool>("right"); // the view scrolled to the page's right edge
    QTest::addColumn<int>("panel");
    QTest::newRow("small, whole page shown") << QSize(48, 32) << 0 << false << 0;
    QTest::newRow("large photo, whole page shown") << QSize(1800, 1200) << 0 << false << 0;
    QTest::newRow("small, right panel shown") << QSize(48, 32) << 300 << true << 1;
    QTest::newRow("large photo, right panel shown") << QSize(1800, 1200) << 300 << true << 1;
  }

  void pastedPictureStaysOnOnePanel() {
    QFETCH(QSize, picture);
    QFETCH(int, zoom);
    QFETCH(bool, right);
    QFETCH(int, panel);
    auto w = ShownWindow();
    dtp::TdtpDocument& card = w->Card();
    card.SetCurrentPageIndex(1);
    card.ZoomToPage();
    dtp::TdtpPage& page = *card.CurrentPage();
    QCOMPARE(page.DocWidth(), 210.0f);
    if (zoom) w->ZoomToPercent(zoom);
    if (right) {
      w->View().horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    }
    QApplication::processEvents();
    CopyPictureFile(m_Dir, picture.width(), picture.height());
    QTRY_VERIFY(QApplication::clipboard()->mimeData());
    ShowEditMenu(*w);
    w->Action(Command::Paste)->trigger();
    QCOMPARE(card.ShapeCount(), 1);
    const dtp::TdtpShape* placed = card.Shapes(0);

    const float half = page.DocWidth() / 2;
    const QRectF room(panel * half + page.MarginLeft(), page.MarginTop(),
                      half - page.MarginLeft() - page.MarginRight(),
                      page.DocHeight() - page.MarginTop() - page.MarginBottom());
    const QRectF got(placed->DocLeft(), placed->DocTop(), placed->DocWidth(), placed->DocHeight());
    const float pixel = 1.5f / card.ScreenDpm();
    const QString where =
        QString("%1 %2 %3 x %4").arg(got.left()).arg(got.top()).arg(got.width()).arg(got.height());
    QVERIFY2(room.adjusted(-pixel, -pixel, pixel, pixel).contains(got), qPrintable(where));
    QVERIFY2(std::abs(got.width() / got.height() - picture.width() / double(picture.height())) <
                 0.01,
             qPrintable(where));
    if (got.width() < room.width() - pixel && got.height() < room.height() - pixel &&
        picture.width() < 100) {
      // A small picture sits in the middle of what the view shows of the panel.
      const QPointF middle = Visible(*w, {panel * half, 0, half, page.DocHeight()}).center();
      QVERIFY2(std::abs(got.center().x() - middle.x()) <= pixel, qPrintable(where));
      QVERIFY2(std::abs(got.center().y() - middle.y()) <= pixel, qPrintable(where));
    } else {
      // A large one fills the panel's room one way.
      QVERIFY2(std::abs(got.width() - room.width()) <= 0.01 ||
                   std::abs(got.height() - room.height()) <= 0.01,
               qPrintable(where));
    }
  }

  // "Einfügen" of the right-click menu puts the picture where the menu was asked for.
  void pastedFromTheMenuAtThePointer() {
    auto w = ShownWindow();
    dtp::TdtpDocument& card = w->Card();
    CopyPictureFile(m_Dir, 48, 32);
    QTRY_VERIFY(QApplication::clipboard()->mimeData());
    const QPoint at = w->View().viewport()->mapFrom(w.get(), OnPage(*w, 30, 50));
    QTest::mouseClick(w->View().viewport(), Qt::RightButton, {}, at);
    QMenu* menu = Child<QMenu>(w.get(), "popupMenu");
    QTRY_VERIFY(menu->isVisible());
    QAction* paste = w->Action(Command::Paste);
    QVERIFY(paste->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
    QTRY_COMPARE(card.ShapeCount(), 1);
    const dtp::TdtpShape* placed = card.Shapes(0);
    const float pixel = 1.5f / card.ScreenDpm();
    QVERIFY2(std::abs(placed->DocLeft() - 30) <= pixel,
             qPrintable(QString::number(placed->DocLeft())));
    QVERIFY2(std::abs(placed->DocTop() - 50) <= pixel,
             qPrintable(QString::number(placed->DocTop())));

    // The keys paste in the middle again.
    w->Action(Command::Paste)->trigger();
    QCOMPARE(card.ShapeCount(), 2);
    QVERIFY(std::abs(card.Shapes(1)->DocLeft() - 30) > 1);
  }

  // Shapes of a card on the clipboard are pasted as shapes, not as a picture.
  void cardShapesWinOverPictures() {
    auto w = ShownWindow();
    dtp::TdtpDocument& card = w->Card();
    card.Shapes(card.AddShape(Circle()))->SetSelected(true);
    w->Action(Command::Copy)->trigger();
    QVERIFY(card.CanPaste());
    w->Action(Command::Paste)->trigger();
    QCOMPARE(card.ShapeCount(), 2);
    QCOMPARE(card.Shapes(1)->ClassName(), card.Shapes(0)->ClassName());
  }
};

QTEST_MAIN(DropAndPasteTest)
#include "drop_and_paste_test.moc"
