// "Neue Karte" with the gallery of templates: filtering by occasion and format, the
// pictures of the fronts (drawn, then kept in the cache), a template opened as a new unnamed
// card that saving never writes back, and a damaged template refused with the card kept.
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <vector>

#include "app/card/app_folder.h"
#include "app/card/card_formats.h"
#include "app/card/card_templates.h"
#include "app/ui/dialogs/new_card_dialog.h"
#include "app/ui/gallery/template_gallery.h"
#include "app/ui/gallery/template_previews.h"
#include "app/ui/settings_store.h"
#include "app/ui/view/page_list.h"
#include "card_fixture.h"
#include "engine/engine_classes.h"
#include "ui_support.h"

using namespace kartolino;
using namespace kartolino::test;

namespace {

QString TemplatesFolder() {
  return QString::fromStdString(dtp::card::AppFolder()) + "vorlagen/";
}

QByteArray Hash(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QStringList ShownTitles(const TemplateGallery& g) {
  QStringList titles;
  for (int i = 0; i < g.Grid()->count(); ++i)
    if (!g.Grid()->item(i)->isHidden()) titles << g.Grid()->item(i)->text();
  return titles;
}

QListWidgetItem* ItemTitled(const TemplateGallery& g, const QString& title) {
  const QList<QListWidgetItem*> found = g.Grid()->findItems(title, Qt::MatchExactly);
  return found.isEmpty() ? nullptr : found.first();
}

// Colours in a picture: a drawn card front has many, a blank placeholder a handful.
int Colours(const QImage& image) {
  QSet<QRgb> seen;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) seen.insert(image.pixel(x, y));
  return seen.size();
}

// How long the window waits for its next event while the pictures are drawn, in the middle
// (half the waits are longer): well below the time one card's front takes to draw, which is
// what it waited while the fronts were drawn on its own thread. The middle, not the longest,
// so that a busy machine's pauses do not count.
constexpr qint64 kMiddleWaitMs = 25;

QImage IconImage(const QListWidgetItem& item) {
  return item.icon()
      .pixmap(QSize(TemplateGallery::kPictureSide + 16, TemplateGallery::kPictureSide + 16))
      .toImage();
}

// Runs "Neue Karte" from its tool button and hands the dialog to `handle` once it is up.
void RunNewCardDialog(MainWindow& w, std::function<void(NewCardDialog*)> handle) {
  WhenModal<NewCardDialog>(std::move(handle));
  w.Action(Command::NewCard)->trigger();
}

// Double-clicks the template titled `title` in the dialog's grid, as a person opens it.
void OpenByDoubleClick(NewCardDialog* d, const QString& title) {
  QListWidget* grid = d->Gallery()->Grid();
  QListWidgetItem* item = ItemTitled(*d->Gallery(), title);
  if (!item) {
    d->reject();
    return;
  }
  grid->scrollToItem(item);
  const QPoint at = grid->visualItemRect(item).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
  // A double-click that did not open leaves the dialog up: close it so the test goes on.
  if (d->isVisible()) d->reject();
}

} // namespace

class TemplateGalleryTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;
  QTemporaryDir m_Cache;

private slots:
  void initTestCase() {
    // The drawn pictures are kept in a cache of the test's own.
    qputenv("XDG_CACHE_HOME", m_Cache.path().toUtf8());
    QVERIFY(QFileInfo(TemplatesFolder() + "vorlagen.ini").isFile());
  }
  void init() { ResetSettings(); }

  // The occasion and format lists as a person picks them, and the cards left in the grid.
  void filters_data() {
    QTest::addColumn<QString>("occasion");
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("Geburtstag") << "Geburtstag" << -1
                                << QStringList{"Bunte Ballons", "Mein Lieblingsfoto",
                                               "Süßes Tortenstück"};
    QTest::newRow("Trauer/Beileid")
        << "Trauer/Beileid" << -1 << QStringList{"Stilles Licht", "Friedenstaube", "Weiße Lilie"};
    QTest::newRow("Postkarte") << "Alle Anlässe" << 8
                               << QStringList{"Partyeinladung", "Blumengruß", "Herzklopfen",
                                              "Viel Glück", "Mein Schulanfang"};
    QTest::newRow("A6 quer") << "Alle Anlässe" << 1
                             << QStringList{"Sternchen und Mond", "Sonnenschein",
                                            "Ein schöner Feierabend", "Sommerfest",
                                            "Für den besten Papa"};
    QTest::newRow("A6 hoch, Ostern") << "Ostern" << 0 << QStringList{"Bunte Ostereier"};
    QTest::newRow("A5 (DIN A5 paper), Kommunion")
        << "Kommunion/Konfirmation" << 6 << QStringList{"Kerzenlicht und Segen"};
    QTest::newRow("none: Hochzeit as post card") << "Hochzeit" << 8 << QStringList{};
    QTest::newRow("A6 quer on A5 paper")
        << "Alle Anlässe" << 7
        << QStringList{"Süßes Tortenstück", "Kuschelteddy", "Feuerwerk", "Eine Rose zum Dank",
                       "Die große Schultüte"};
    QTest::newRow("none: Trauer as post card") << "Trauer/Beileid" << 8 << QStringList{};
  }

  void filters() {
    QFETCH(QString, occasion);
    QFETCH(int, format);
    QFETCH(QStringList, titles);
    auto w = ShownWindow();
    auto seen = std::make_shared<QStringList>();
    auto all = std::make_shared<int>(0);
    auto okEnabled = std::make_shared<bool>(false);
    auto noteShown = std::make_shared<bool>(false);
    auto chosen = std::make_shared<QString>();
    RunNewCardDialog(*w, [=](NewCardDialog* d) {
      TemplateGallery& g = *d->Gallery();
      *all = ShownTitles(g).size();
      const int occasionRow = Child<QComboBox>(&g, "occasionList")->findText(occasion);
      const int formatRow = format < 0
                                ? 0
                                : Child<QComboBox>(&g, "templateFormatList")
                                      ->findText(dtp::card::CardFormat(FormatOfRow(format)).Text);
      if (occasionRow < 0 || formatRow < 0) return d->reject();
      Child<QComboBox>(&g, "occasionList")->setCurrentIndex(occasionRow);
      Child<QComboBox>(&g, "templateFormatList")->setCurrentIndex(formatRow);
      *seen = ShownTitles(g);
      *okEnabled = Child<QPushButton>(d, "okButton")->isEnabled();
      *noteShown = Child<QLabel>(&g, "templateNote")->isVisible();
      if (const dtp::card::TCardTemplate* t = d->ChosenTemplate())
        *chosen = QString::fromStdString(t->Title);
      d->reject();
    });
    QCOMPARE(*all, 48);
    QCOMPARE(*seen, titles);
    // "Öffnen" opens the first card shown; with none shown there is nothing to open.
    QCOMPARE(*okEnabled, !titles.isEmpty());
    QCOMPARE(*noteShown, titles.isEmpty());
    QCOMPARE(*chosen, titles.value(0));
    // Cancelling changed nothing.
    QCOMPARE(w->Card().PageCount(), 3);
    QVERIFY(!w->Card().HasUnsavedChanges());
  }

  void occasionAndFormatLists() {
    auto w = ShownWindow();
    TemplateGallery& g = *Child<NewCardDialog>(w.get(), "formatDialog")->Gallery();
    const QComboBox* occasions = Child<QComboBox>(&g, "occasionList");
    QCOMPARE(occasions->count(), 17);
    QCOMPARE(occasions->itemText(0), QString("Alle Anlässe"));
    QCOMPARE(occasions->itemText(16), QString("Muttertag/Vatertag"));
    const QComboBox* formats = Child<QComboBox>(&g, "templateFormatList");
    QCOMPARE(formats->count(), 10);
    QCOMPARE(formats->itemText(0), QString("Alle Formate"));
    QCOMPARE(formats->itemText(9), QString("Postkarte - DIN A6 (105 × 148 mm)"));
  }

  // Every template shows its front, drawn by the engine and kept in the cache; the next
  // window shows the kept pictures.
  void picturesAppearAndAreKept() {
    QDir(m_Cache.path()).removeRecursively();
    auto w = ShownWindow();
    NewCardDialog& d = *Child<NewCardDialog>(w.get(), "formatDialog");
    TemplateGallery& g = *d.Gallery();
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // The grid is there before the pictures are.
    QCOMPARE(g.Grid()->count(), 48);
    QTRY_COMPARE_WITH_TIMEOUT(g.PendingPictures(), 0, 120000);
    QList<QImage> first;
    for (int i = 0; i < g.Grid()->count(); ++i) {
      const QListWidgetItem& item = *g.Grid()->item(i);
      first << IconImage(item);
      QVERIFY2(Colours(first.last()) > 200, qPrintable(item.text()));
    }
    d.reject();
    const std::vector<dtp::card::TCardTemplate> list =
        dtp::card::LoadTemplateIndex(TemplatesFolder().toStdString());
    for (const dtp::card::TCardTemplate& t : list) {
      const QString kept = TemplateFrontCacheFile(g.CardFile(t), TemplateGallery::kPictureSide);
      QVERIFY2(QFileInfo(kept).isFile(), qPrintable(kept));
      QVERIFY(kept.startsWith(m_Cache.path()));
    }

    auto other = ShownWindow();
    NewCardDialog& again = *Child<NewCardDialog>(other.get(), "formatDialog");
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QTRY_COMPARE_WITH_TIMEOUT(again.Gallery()->PendingPictures(), 0, 120000);
    for (int i = 0; i < again.Gallery()->Grid()->count(); ++i)
      QCOMPARE(IconImage(*again.Gallery()->Grid()->item(i)), first[i]);
    again.reject();
  }

  // From an empty cache the pictures are drawn beside the window: it keeps answering (its
  // clock never waits long) while the grid fills; the time of the first sixteen and of all
  // is printed.
  void windowAnswersWhileThePicturesAreDrawn() {
    QDir(m_Cache.path()).removeRecursively();
    auto w = ShownWindow();
    NewCardDialog& d = *Child<NewCardDialog>(w.get(), "formatDialog");
    TemplateGallery& g = *d.Gallery();
    QElapsedTimer time, sinceTick;
    qint64 sixteen = -1;
    std::vector<qint64> waits;
    QTimer clock;
    clock.setInterval(10);
    connect(&clock, &QTimer::timeout, [&] {
      waits.push_back(sinceTick.restart());
      if (sixteen < 0 && g.Grid()->count() - g.PendingPictures() >= 16) sixteen = time.elapsed();
    });
    time.start();
    sinceTick.start();
    clock.start();
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Measured from the first tick after the dialog came up: showing it is not drawing.
    QTest::qWait(1);
    waits.clear();
    sinceTick.restart();
    QTRY_COMPARE_WITH_TIMEOUT(g.PendingPictures(), 0, 120000);
    clock.stop();
    QVERIFY(!waits.empty());
    std::sort(waits.begin(), waits.end());
    const qint64 middleWait = waits[waits.size() / 2];
    qInfo("fronts drawn from an empty cache: 16 after %lld ms, all %d after %lld ms; the "
          "window waited %lld ms in the middle, at most %lld ms",
          sixteen, g.Grid()->count(), time.elapsed(), middleWait, waits.back());
    for (int i = 0; i < g.Grid()->count(); ++i)
      QVERIFY2(Colours(IconImage(*g.Grid()->item(i))) > 200, qPrintable(g.Grid()->item(i)->text()));
    QVERIFY2(middleWait < kMiddleWaitMs, qPrintable(QString::number(middleWait)));
    d.reject();
  }

  // Closed while the pictures are being drawn, the gallery stops: shown again it draws the
  // rest; a window that goes while the pictures are drawn takes its gallery with it cleanly.
  void closingMidwayIsClean() {
    QDir(m_Cache.path()).removeRecursively();
    {
      auto w = ShownWindow();
      NewCardDialog& d = *Child<NewCardDialog>(w.get(), "formatDialog");
      TemplateGallery& g = *d.Gallery();
      d.show();
      QVERIFY(QTest::qWaitForWindowExposed(&d));
      QTRY_VERIFY_WITH_TIMEOUT(g.PendingPictures() < g.Grid()->count(), 60000);
      d.reject();
      const int left = g.PendingPictures();
      QVERIFY(left > 0);
      // Hidden, no picture comes in any more.
      QTest::qWait(300);
      QCOMPARE(g.PendingPictures(), left);
      d.show();
      QTRY_COMPARE_WITH_TIMEOUT(g.PendingPictures(), 0, 120000);
      d.reject();
    }
    QDir(m_Cache.path()).removeRecursively();
    auto w = ShownWindow();
    NewCardDialog* d = Child<NewCardDialog>(w.get(), "formatDialog");
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    QTRY_VERIFY_WITH_TIMEOUT(d->Gallery()->PendingPictures() < d->Gallery()->Grid()->count(),
                             60000);
    QVERIFY(d->Gallery()->PendingPictures() > 0);
    w.reset();
    // Pictures finished after the window went have nowhere to go.
    QTest::qWait(300);
  }

  // A kept picture belongs to the template file as it was: a changed file is drawn anew.
  void changedTemplateIsDrawnAnew() {
    QTemporaryDir folder;
    const QString card = folder.filePath("karte.wqx");
    QVERIFY(QFile::copy(TemplatesFolder() + "danke-blumen.wqx", card));
    const QString before = TemplateFrontCacheFile(card, 64);
    const QImage drawn = DrawTemplateFront(card, 64);
    QCOMPARE(std::max(drawn.width(), drawn.height()), 64);
    QCOMPARE(CachedTemplateFront(card, 64), drawn);
    // Another picture size is another picture.
    QVERIFY(CachedTemplateFront(card, 65).isNull());

    // The same path with other contents (another template copied over it).
    QFile::remove(card);
    QVERIFY(QFile::copy(TemplatesFolder() + "trauer-kerze.wqx", card));
    QFile f(card);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(
        f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    f.close();
    QVERIFY(TemplateFrontCacheFile(card, 64) != before);
    QVERIFY(CachedTemplateFront(card, 64).isNull());
    QVERIFY(DrawTemplateFront(card, 64) != drawn);

    // A damaged kept picture is not shown.
    QFile kept(TemplateFrontCacheFile(card, 64));
    QVERIFY(kept.open(QIODevice::WriteOnly | QIODevice::Truncate));
    kept.write("not a picture");
    kept.close();
    QVERIFY(CachedTemplateFront(card, 64).isNull());
  }

  // Each template opens as a new card: its pages and format, no file name, nothing to save
  // until edited; the template file stays as it was.
  void openTemplate_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("format");
    for (const dtp::card::TCardTemplate& t :
         dtp::card::LoadTemplateIndex(TemplatesFolder().toStdString()))
      QTest::newRow(t.Id.c_str()) << QString::fromStdString(t.Id) << QString::fromStdString(t.Title)
                                  << dtp::card::CardFormatNumber(t.Format);
  }

  void openTemplate() {
    QFETCH(QString, id);
    QFETCH(QString, title);
    QFETCH(int, format);
    const QString file = TemplatesFolder() + id + ".wqx";
    const QByteArray bytes = Hash(file), companion = Hash(file + "2");
    dtp::TdtpDocument stored;
    stored.LoadFromFile(file.toStdString());

    auto w = ShownWindow();
    RunNewCardDialog(*w, [title](NewCardDialog* d) { OpenByDoubleClick(d, title); });
    dtp::TdtpDocument& card = w->Card();
    QCOMPARE(Pages(card), Pages(stored));
    QCOMPARE(ShapeCounts(card), ShapeCounts(stored));
    QCOMPARE(w->CardFormat(), FormatOfRow(format));
    QCOMPARE(w->StatusText(), QString::fromUtf8(dtp::card::CardFormat(FormatOfRow(format)).Text));
    QCOMPARE(Child<PageList>(w.get(), "pageList")->Model().rowCount(), card.PageCount());
    // A new card: unnamed, nothing to save yet, nothing to undo, not a card opened lately.
    QVERIFY(w->FileName().isEmpty());
    QVERIFY(w->windowTitle().startsWith("Unbenannt"));
    QVERIFY(!w->CloseNeedsQuestion());
    QVERIFY(!card.CanUndo());
    QVERIFY(RecentCards().isEmpty());
    // Edited, it is a card to save.
    card.AddShape(Circle());
    QVERIFY(w->CloseNeedsQuestion());
    QCOMPARE(Hash(file), bytes);
    QCOMPARE(Hash(file + "2"), companion);
  }

  // "Speichern" of a card from a template asks for a name, never in the templates' folder,
  // and writes the new file only. The template is a copy in an application folder of the
  // test's own: a fault here must not damage the real one.
  void savingAsksForAName() {
    QTemporaryDir assets;
    QVERIFY(QDir(assets.path()).mkpath("img"));
    QVERIFY(QDir(assets.path()).mkpath("vorlagen"));
    for (const char* name : {"vorlagen.ini", "hochzeit-ringe.wqx", "hochzeit-ringe.wqx2"})
      QVERIFY(QFile::copy(KARTOLINO_SOURCE_DIR "/assets/vorlagen/" + QString(name),
                          assets.filePath("vorlagen/") + name));
    const AssetsFolderOverride assetsInUse(assets.path());
    const QString file = TemplatesFolder() + "hochzeit-ringe.wqx";
    QVERIFY(file.startsWith(assets.path()));
    const QByteArray bytes = Hash(file), companion = Hash(file + "2");
    QTemporaryDir folder;
    const QString saved = folder.filePath("Hochzeit Anna.wqx");

    auto w = ShownWindow();
    RunNewCardDialog(*w, [](NewCardDialog* d) {
      QComboBox* occasions = Child<QComboBox>(d->Gallery(), "occasionList");
      occasions->setCurrentIndex(occasions->findText("Hochzeit"));
      Child<QPushButton>(d, "okButton")->click();
    });
    QCOMPARE(w->CardFormat(), dtp::card::TCardFormatId::A4FoldedToA5Portrait);
    w->Card().AddShape(Circle());

    auto asked = std::make_shared<QString>();
    WhenModal<QFileDialog>([asked, saved](QFileDialog* d) {
      *asked = d->directory().absolutePath();
      if (d->acceptMode() == QFileDialog::AcceptSave && SetDialogFile(d, saved))
        static_cast<QDialog*>(d)->accept();
      else
        d->reject();
    });
    w->Action(Command::SaveCard)->trigger();
    QCOMPARE(Hash(file), bytes);
    QCOMPARE(Hash(file + "2"), companion);
    QVERIFY(!asked->isEmpty());
    QVERIFY2(QDir(*asked) != QDir(TemplatesFolder()), qPrintable(*asked));
    QCOMPARE(w->FileName(), saved);
    QVERIFY(!w->CloseNeedsQuestion());

    // The saved card is the template's card with the circle added, in its format.
    MainWindow reopened;
    QVERIFY(reopened.OpenCard(saved));
    QCOMPARE(reopened.CardFormat(), dtp::card::TCardFormatId::A4FoldedToA5Portrait);
    dtp::TdtpDocument stored;
    stored.LoadFromFile(file.toStdString());
    QList<int> counts = ShapeCounts(stored);
    counts[0] += 1;
    QCOMPARE(ShapeCounts(reopened.Card()), counts);
  }

  // A template that cannot be read is said by its title; the open card stays.
  void damagedTemplate_data() {
    QTest::addColumn<QByteArray>("contents"); // empty: the file is missing
    QTest::newRow("not a card") << QByteArray("Das ist keine Karte.\n");
    QFile real(KARTOLINO_SOURCE_DIR "/assets/vorlagen/danke-blumen.wqx");
    QVERIFY(real.open(QIODevice::ReadOnly));
    QTest::newRow("cut short") << real.read(4096);
    QTest::newRow("missing") << QByteArray();
  }

  void damagedTemplate() {
    QFETCH(QByteArray, contents);
    QTemporaryDir assets;
    QVERIFY(QDir(assets.path()).mkpath("img"));
    QVERIFY(QDir(assets.path()).mkpath("vorlagen"));
    const QString source = KARTOLINO_SOURCE_DIR "/assets/vorlagen/";
    QVERIFY(QFile::copy(source + "vorlagen.ini", assets.filePath("vorlagen/vorlagen.ini")));
    QVERIFY(
        QFile::copy(source + "danke-blumen.wqx2", assets.filePath("vorlagen/danke-blumen.wqx2")));
    if (!contents.isEmpty()) {
      QFile damaged(assets.filePath("vorlagen/danke-blumen.wqx"));
      QVERIFY(damaged.open(QIODevice::WriteOnly));
      damaged.write(contents);
    }
    const AssetsFolderOverride assetsInUse(assets.path());

    auto w = ShownWindow();
    dtp::TdtpDocument& card = w->Card();
    card.SetCurrentPageIndex(1);
    card.AddShape(Circle());
    const QList<PageInfo> pages = Pages(card);

    auto error = std::make_shared<QString>();
    auto pending = std::make_shared<int>(-1);
    AnswerQuestion("Nein");
    RunNewCardDialog(*w, [error, pending](NewCardDialog* d) {
      QTRY_COMPARE_WITH_TIMEOUT(d->Gallery()->PendingPictures(), 0, 60000);
      *pending = d->Gallery()->PendingPictures();
      AnswerMessageBox(QMessageBox::Ok, error.get());
      OpenByDoubleClick(d, "Blumengruß");
    });
    // The gallery drew what it could and showed the rest as not drawable.
    QCOMPARE(*pending, 0);
    QCOMPARE(*error, QString("Die Vorlage „Blumengruß“ ist beschädigt oder fehlt; sie kann nicht "
                             "geöffnet werden. Ihre Karte bleibt unverändert."));
    QVERIFY(&w->Card() == &card);
    QCOMPARE(Pages(card), pages);
    QCOMPARE(ShapeCounts(card), (QList<int>{0, 1, 0}));
    QCOMPARE(w->CardFormat(), dtp::card::TCardFormatId::A4FoldedToA6Portrait);
    QVERIFY(card.HasUnsavedChanges());
  }

  // The templates a card was made from lately come first, the last one first and
  // highlighted, in this window and the next; the rest keep the index's order, also within
  // a filter, which stays as it was. Only the last few lead, and a name the index no longer
  // has is passed over.
  void recentlyUsedComeFirst() {
    QStringList indexOrder;
    for (const dtp::card::TCardTemplate& t :
         dtp::card::LoadTemplateIndex(TemplatesFolder().toStdString()))
      indexOrder << QString::fromStdString(t.Title);
    const auto leading = [&indexOrder](const QStringList& first) {
      QStringList order = indexOrder;
      for (const QString& title : first) order.removeOne(title);
      return first + order;
    };
    struct Seen {
      QStringList All, Trauer;
      QString Chosen;
    };
    const auto look = [](MainWindow& w) {
      auto seen = std::make_shared<Seen>();
      RunNewCardDialog(w, [seen](NewCardDialog* d) {
        TemplateGallery& g = *d->Gallery();
        seen->All = ShownTitles(g);
        if (const dtp::card::TCardTemplate* t = d->ChosenTemplate())
          seen->Chosen = QString::fromStdString(t->Title);
        QComboBox* occasions = Child<QComboBox>(&g, "occasionList");
        occasions->setCurrentIndex(occasions->findText("Trauer/Beileid"));
        seen->Trauer = ShownTitles(g);
        occasions->setCurrentIndex(0);
        d->reject();
      });
      return *seen;
    };

    auto w = ShownWindow();
    QCOMPARE(look(*w).All, indexOrder);
    // One opened under a filter: the next showing keeps the filter, the card first in it.
    RunNewCardDialog(*w, [](NewCardDialog* d) {
      QComboBox* occasions = Child<QComboBox>(d->Gallery(), "occasionList");
      occasions->setCurrentIndex(occasions->findText("Trauer/Beileid"));
      OpenByDoubleClick(d, "Weiße Lilie");
    });
    auto filtered = std::make_shared<QStringList>();
    RunNewCardDialog(*w, [filtered](NewCardDialog* d) {
      *filtered = ShownTitles(*d->Gallery());
      Child<QComboBox>(d->Gallery(), "occasionList")->setCurrentIndex(0);
      OpenByDoubleClick(d, "Kuschelteddy");
    });
    QCOMPARE(*filtered, (QStringList{"Weiße Lilie", "Stilles Licht", "Friedenstaube"}));
    QCOMPARE(RecentTemplates(), (QStringList{"geburt-teddy", "trauer-lilie"}));
    const Seen again = look(*w);
    QCOMPARE(again.All, leading({"Kuschelteddy", "Weiße Lilie"}));
    QCOMPARE(again.Chosen, QString("Kuschelteddy"));
    QCOMPARE(again.Trauer, (QStringList{"Weiße Lilie", "Stilles Licht", "Friedenstaube"}));

    auto other = ShownWindow();
    const Seen next = look(*other);
    QCOMPARE(next.All, again.All);
    QCOMPARE(next.Chosen, QString("Kuschelteddy"));

    for (const char* id :
         {"hochzeit-ringe", "gibt-es-nicht", "ostern-nest", "danke-rose", "valentin-rose"})
      AddRecentTemplate(id);
    auto third = ShownWindow();
    QCOMPARE(look(*third).All, leading({"Eine Rose für dich", "Eine Rose zum Dank", "Osternest"}));
  }

  // An installation without templates (or with an unreadable index) says so in the gallery;
  // the blank card is still made.
  void withoutTemplatesTheBlankCardIsMade_data() {
    QTest::addColumn<QByteArray>("index"); // empty: no index at all
    QTest::newRow("no index") << QByteArray();
    QTest::newRow("unreadable index") << QByteArray("[../../etc]\nTitel=x\n");
  }

  void withoutTemplatesTheBlankCardIsMade() {
    QFETCH(QByteArray, index);
    QTemporaryDir assets;
    QVERIFY(QDir(assets.path()).mkpath("img"));
    QVERIFY(QDir(assets.path()).mkpath("vorlagen"));
    if (!index.isEmpty()) {
      QFile ini(assets.filePath("vorlagen/vorlagen.ini"));
      QVERIFY(ini.open(QIODevice::WriteOnly));
      ini.write(index);
    }
    const AssetsFolderOverride assetsInUse(assets.path());
    auto w = ShownWindow();
    auto note = std::make_shared<QString>();
    auto okEnabled = std::make_shared<bool>(true);
    auto count = std::make_shared<int>(-1);
    RunNewCardDialog(*w, [=](NewCardDialog* d) {
      *count = d->Gallery()->Grid()->count();
      const QLabel* shownNote = Child<QLabel>(d->Gallery(), "templateNote");
      *note = shownNote->isVisible() ? shownNote->text() : QString();
      *okEnabled = Child<QPushButton>(d, "okButton")->isEnabled();
      QTest::mouseClick(
          Child<QTabBar>(d, "newCardTabs"), Qt::LeftButton, {},
          Child<QTabBar>(d, "newCardTabs")->tabRect(NewCardDialog::BlankCardTab).center());
      // This folder has no pictures of the formats either: that is said, and OK still works.
      AnswerMessageBox(QMessageBox::Ok);
      Child<QComboBox>(d, "formatList")->setCurrentIndex(8);
      Child<QPushButton>(d, "okButton")->click();
    });
    QCOMPARE(*count, 0);
    QCOMPARE(*note, QString("Es sind keine Vorlagen vorhanden. Wählen Sie „Leere Karte“."));
    QVERIFY(!*okEnabled);
    QCOMPARE(w->CardFormat(), dtp::card::TCardFormatId::Postcard);
    QCOMPARE(w->Card().PageCount(), 1);
  }

  // "Kartenformat ändern" shows the formats alone, as it always did; the next "Neue Karte"
  // offers the templates again.
  void changingTheFormatShowsTheFormatsAlone() {
    auto w = ShownWindow();
    auto tabs = std::make_shared<bool>(true);
    auto gallery = std::make_shared<bool>(true);
    auto ok = std::make_shared<QString>();
    WhenModal<NewCardDialog>([=](NewCardDialog* d) {
      *tabs = Child<QTabBar>(d, "newCardTabs")->isVisible();
      *gallery = d->Gallery()->isVisible();
      *ok = Child<QPushButton>(d, "okButton")->text();
      Child<QComboBox>(d, "formatList")->setCurrentIndex(8);
      Child<QPushButton>(d, "okButton")->click();
    });
    w->Action(Command::ChangeFormat)->trigger();
    QVERIFY(!*tabs);
    QVERIFY(!*gallery);
    QCOMPARE(*ok, QString("OK"));
    QCOMPARE(w->CardFormat(), dtp::card::TCardFormatId::Postcard);

    AnswerQuestion("Nein");
    auto focused = std::make_shared<bool>(false);
    RunNewCardDialog(*w, [=](NewCardDialog* d) {
      *tabs = Child<QTabBar>(d, "newCardTabs")->isVisible();
      *gallery = d->Gallery()->isVisible();
      // The cards have the keys: Enter opens the highlighted one.
      *focused = d->focusWidget() == d->Gallery()->Grid();
      d->reject();
    });
    QVERIFY(*tabs);
    QVERIFY(*gallery);
    QVERIFY(*focused);
  }
};

QTEST_MAIN(TemplateGalleryTest)
#include "template_gallery_test.moc"
