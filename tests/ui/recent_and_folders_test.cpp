// What the window remembers of the user's files: "Zuletzt geöffnet" with the last eight cards
// (a card that is gone is taken off with a message), the folder each kind of file dialog
// starts in, and the preview beside the picture dialog's list. And where the window itself
// was, for the next start.
#include <QAction>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <sys/stat.h>

#include "app/card/app_folder.h"
#include "app/ui/dialogs/fill_dialog.h"
#include "app/ui/settings_store.h"
#include "app/ui/widgets/picture_preview.h"
#include "card_fixture.h"
#include "dialog_fixture.h"
#include "engine/engine_classes.h"
#include "ui_support.h"

using namespace kartolino;
using namespace kartolino::test;

namespace {

QStringList RecentEntries(MainWindow& w) {
  emit Child<QMenu>(&w, "recentMenu")->aboutToShow();
  QStringList files;
  for (QAction* a : Child<QMenu>(&w, "recentMenu")->actions())
    if (a->data().isValid()) files << a->data().toString();
  return files;
}

QString WriteCard(const QString& file) {
  auto maker = ShownWindow();
  maker->Card().AddShape(Circle());
  if (!maker->SaveCardAs(file)) qFatal("cannot save %s", qPrintable(file));
  return file;
}

} // namespace

class RecentAndFoldersTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;
  QTemporaryDir m_Dir;

private slots:
  void init() { ResetSettings(); }

  // The last eight cards opened or saved, newest first, each once.
  void recentCardsNewestFirst() {
    auto w = ShownWindow();
    QStringList cards;
    for (int i = 1; i <= 9; ++i) cards << WriteCard(m_Dir.filePath(QString("karte%1.wqx").arg(i)));
    ResetSettings(); // only what this window opens counts
    QCOMPARE(RecentEntries(*w), QStringList());
    QVERIFY(!Child<QMenu>(w.get(), "recentMenu")->actions().value(0)->isEnabled()); // "(keine)"
    for (const QString& card : cards) QVERIFY(w->OpenCard(card));
    QVERIFY(w->OpenCard(cards[3])); // again: moves to the top
    QStringList expected{cards[3], cards[8], cards[7], cards[6],
                         cards[5], cards[4], cards[2], cards[1]};
    QCOMPARE(RecentEntries(*w), expected);
    QCOMPARE(Child<QMenu>(w.get(), "recentMenu")->actions().value(0)->text(),
             QString("&1 karte4.wqx"));
    // Saving under a new name puts that card first.
    const QString saved = m_Dir.filePath("neu.wqx");
    QVERIFY(w->SaveCardAs(saved));
    QCOMPARE(RecentEntries(*w).value(0), saved);
    QCOMPARE(RecentEntries(*w).size(), kRecentCards);
  }

  // Choosing an entry opens its card (asking about unsaved changes first).
  void recentEntryOpensItsCard() {
    const QString card = WriteCard(m_Dir.filePath("oma.wqx"));
    auto w = ShownWindow();
    ResetSettings();
    AddRecentCard(card);
    w->Card().AddShape(Circle());
    QString question;
    AnswerQuestion("Nein", &question);
    emit Child<QMenu>(w.get(), "recentMenu")->aboutToShow();
    Child<QMenu>(w.get(), "recentMenu")->actions().value(0)->trigger();
    QVERIFY(!question.isEmpty());
    QCOMPARE(w->FileName(), card);
    QCOMPARE(w->Card().ShapeCount(), 1);
  }

  // A card that is no longer there is said to be gone and leaves the list.
  void missingRecentCardIsRemoved() {
    const QString kept = WriteCard(m_Dir.filePath("bleibt.wqx"));
    const QString gone = WriteCard(m_Dir.filePath("weg.wqx"));
    auto w = ShownWindow();
    ResetSettings();
    AddRecentCard(kept);
    AddRecentCard(gone);
    QVERIFY(QFile::remove(gone));
    QString message;
    AnswerMessageBox(QMessageBox::Ok, &message);
    emit Child<QMenu>(w.get(), "recentMenu")->aboutToShow();
    Child<QMenu>(w.get(), "recentMenu")->actions().value(0)->trigger();
    QVERIFY2(message.contains("weg.wqx") && message.contains("entfernt"), qPrintable(message));
    QCOMPARE(RecentEntries(*w), QStringList{kept});
    QVERIFY(w->FileName().isEmpty());
  }

  // Each kind of file dialog starts in the folder its kind was last chosen from, and
  // remembers it across windows (it is stored with the settings).
  void fileDialogsStartInTheirLastFolder_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("Karte laden") << "card";
    QTest::newRow("Bild einfügen") << "picture";
    QTest::newRow("Textur") << "texture";
  }

  void fileDialogsStartInTheirLastFolder() {
    QFETCH(QString, kind);
    const QString folder = m_Dir.filePath(kind);
    QVERIFY(QDir().mkpath(folder));
    QString file;
    if (kind == "card") {
      file = WriteCard(folder + "/gewaehlt.wqx");
    } else {
      file = folder + "/gewaehlt.png";
      QImage image(8, 8, QImage::Format_RGB32);
      image.fill(Qt::red);
      QVERIFY(image.save(file));
    }
    ResetSettings();
    const auto open = [&kind](MainWindow& w) {
      if (kind == "card")
        w.Action(Command::LoadCard)->trigger();
      else if (kind == "picture") {
        OpenOwnPicture();
        w.Action(Command::InsertPicture)->trigger();
      } else
        w.ChooseTexture(nullptr);
    };
    QString startedIn;
    {
      auto w = ShownWindow();
      WhenModal<QFileDialog>([&startedIn, file](QFileDialog* d) {
        startedIn = d->directory().absolutePath();
        SetDialogFile(d, file);
        static_cast<QDialog*>(d)->accept();
      });
      open(*w);
      QVERIFY(startedIn != folder);
    }
    auto w = ShownWindow();
    startedIn.clear();
    WhenModal<QFileDialog>([&startedIn](QFileDialog* d) {
      startedIn = d->directory().absolutePath();
      d->reject();
    });
    open(*w);
    QCOMPARE(startedIn, QDir(folder).absolutePath());
    // The other kinds keep their own folders.
    for (FileKind other : {FileKind::Card, FileKind::Picture, FileKind::Texture}) {
      const bool same = (other == FileKind::Card && kind == "card") ||
                        (other == FileKind::Picture && kind == "picture") ||
                        (other == FileKind::Texture && kind == "texture");
      QCOMPARE(LastFolder(other, "-") == QDir(folder).absolutePath(), same);
    }
  }

  // A "Speichern unter" that fails leaves no trace: the next one starts in the folder a card
  // was last saved in, and a card without changes still has none.
  void failedSaveLeavesNoTrace() {
    const QString good = m_Dir.filePath("gespeichert");
    const QString bad = m_Dir.filePath("gescheitert");
    QVERIFY(QDir().mkpath(good));
    QVERIFY(QDir().mkpath(bad));
    // No card can take the place of a named pipe.
    const QString pipe = bad + "/karte.wqx";
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    {
      auto saver = ShownWindow();
      ChooseFile(good + "/karte.wqx");
      QVERIFY(saver->SaveCardUnder());
    }
    auto w = ShownWindow();
    QString error;
    ChooseFile(pipe);
    WhenModal<QMessageBox>(
        [&error](QMessageBox* box) {
          error = box->text();
          box->close();
        },
        "saveError");
    QVERIFY(!w->SaveCardUnder());
    QVERIFY2(!error.isEmpty(), "no error was shown");
    QVERIFY(w->FileName().isEmpty());
    QCOMPARE(LastFolder(FileKind::Card, "-"), QDir(good).absolutePath());
    QString startedIn;
    WhenModal<QFileDialog>([&startedIn](QFileDialog* d) {
      startedIn = d->directory().absolutePath();
      d->reject();
    });
    QVERIFY(!w->SaveCardUnder());
    QCOMPARE(startedIn, QDir(good).absolutePath());
    QVERIFY(!w->isWindowModified());
    QVERIFY(!w->CloseNeedsQuestion());
  }

  // The window opens where it was closed last, its toolbars as they were; a place that no
  // screen shows (a screen since removed), or none stored, gives the usual one.
  void windowPlacementIsRemembered_data() {
    QTest::addColumn<QRect>("closedAt"); // empty: the window is not moved before closing
    QTest::addColumn<QRect>("stored");   // written as if by an earlier start, when not empty
    QTest::addColumn<bool>("usual");
    const QRect onScreen(40, 30, 700, 500);
    QTest::newRow("closed and opened again") << onScreen << QRect() << false;
    QTest::newRow("off every screen") << QRect() << QRect(9000, 7000, 700, 500) << true;
    QTest::newRow("barely on a screen") << QRect() << QRect(-690, -490, 700, 500) << true;
    QTest::newRow("nothing stored") << QRect() << QRect() << true;
  }

  void windowPlacementIsRemembered() {
    QFETCH(QRect, closedAt);
    QFETCH(QRect, stored);
    QFETCH(bool, usual);
    const QSize usualSize = MainWindow().size();
    if (!stored.isEmpty()) StoreWindowPlacement({stored, false, {}});
    if (!closedAt.isEmpty()) {
      auto w = ShownWindow();
      w->setGeometry(closedAt);
      Child<QToolBar>(w.get(), "secondToolbar")->hide();
      QTRY_COMPARE(w->geometry(), closedAt);
      QVERIFY(w->close());
    }
    auto again = ShownWindow();
    if (usual) {
      QCOMPARE(again->size(), usualSize);
      QVERIFY(again->geometry() != stored);
      QVERIFY(Child<QToolBar>(again.get(), "secondToolbar")->isVisible());
    } else {
      QCOMPARE(again->geometry(), closedAt);
      QVERIFY(!Child<QToolBar>(again.get(), "secondToolbar")->isVisible());
      QVERIFY(Child<QToolBar>(again.get(), "firstToolbar")->isVisible());
    }
  }

  // The picture dialog shows the highlighted picture; clip-art is drawn by the engine.
  void pictureDialogPreview_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("shown");
    const QString img = QString::fromStdString(dtp::card::AppFolder()) + "img/";
    QTest::newRow("EMF clip-art") << img + "herz.emf" << true;
    QTest::newRow("WMF clip-art") << img + "blume.wmf" << true;
    QTest::newRow("JPEG") << TextureFile("holz.jpg") << true;
    QTest::newRow("no picture") << QString(KARTOLINO_SOURCE_DIR "/README.md") << false;
  }

  void pictureDialogPreview() {
    QFETCH(QString, file);
    QFETCH(bool, shown);
    auto w = ShownWindow();
    QImage preview;
    QString previewFile = "not looked at";
    WhenModal<QFileDialog>([&](QFileDialog* d) {
      auto* box = d->findChild<PicturePreview*>("picturePreview");
      auto* list = d->findChild<QListView*>("listView");
      auto* files = d->findChild<QFileSystemModel*>();
      if (box && list && files) {
        // Highlighted in the list as a click would.
        d->setNameFilter("*");
        d->setDirectory(QFileInfo(file).absolutePath());
        QModelIndex index;
        for (int wait = 0; wait < 500 && !index.isValid(); ++wait) {
          QTest::qWait(10);
          const QModelIndex found = files->index(file);
          if (found.isValid() && list->model() == files) index = found;
        }
        list->setCurrentIndex(index);
        for (int wait = 0; wait < 100 && box->FileName().isEmpty() == shown; ++wait)
          QTest::qWait(10);
        previewFile = box->FileName();
        preview = box->pixmap().toImage();
      }
      d->reject();
    });
    OpenOwnPicture();
    w->Action(Command::InsertPicture)->trigger();
    if (!shown) {
      QCOMPARE(previewFile, QString());
      QVERIFY(preview.isNull());
      return;
    }
    QCOMPARE(previewFile, file);
    QVERIFY(!preview.isNull());
    // Something drawn: not all of it is the white it starts as.
    int coloured = 0;
    for (int y = 0; y < preview.height(); y += 2)
      for (int x = 0; x < preview.width(); x += 2)
        if (preview.pixelColor(x, y) != QColor(Qt::white)) ++coloured;
    QVERIFY2(coloured > 20, qPrintable(QString::number(coloured)));
  }
};

QTEST_MAIN(RecentAndFoldersTest)
#include "recent_and_folders_test.moc"
