// Saving and opening cards from the window: the card file with its format companion, the
// file dialogs, files that cannot be read or written, and the question on closing.
#include <QAction>
#include <QFileDialog>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include "app/card/card_objects.h"
#include "app/ui/view/document_view.h"
#include "app/ui/view/page_list.h"
#include "card_fixture.h"
#include "engine/engine_classes.h"
#include "engine/model/page.h"
#include "engine/persistence/storage.h"

using namespace kartolino;
using namespace kartolino::test;

namespace {

// Everything of the open card a failed open must leave alone.
struct CardState {
  QList<PageInfo> Pages;
  QList<int> Shapes;
  QString FileName;
  dtp::card::TCardFormatId Format;
  int CurrentPage;
  // Compared by address, so a failed open must not even swap the document object for a new one.
  dtp::TdtpDocument* Document;
  // The number of rows in the page list widget, which must still match the card's pages.
  int ListRows;
};

// Reads the card's pages, shape counts, file name, format and current page from the window, and
// the row count from the child widget named "pageList".
CardState StateOf(MainWindow& w) {
  return {Pages(w.Card()),
          ShapeCounts(w.Card()),
          w.FileName(),
          w.CardFormat(),
          w.Card().CurrentPageIndex(),
          &w.Card(),
          Child<PageList>(&w, "pageList")->Model().rowCount()};
}

// Each field must equal the saved state. The view must also still show that same document.
void CompareStates(MainWindow& w, const CardState& before) {
  const CardState now = StateOf(w);
  QCOMPARE(now.Pages, before.Pages);
  QCOMPARE(now.Shapes, before.Shapes);
  QCOMPARE(now.FileName, before.FileName);
  QCOMPARE(now.Format, before.Format);
  QCOMPARE(now.CurrentPage, before.CurrentPage);
  QCOMPARE(now.Document, before.Document);
  QCOMPARE(w.View().Document(), before.Document);
  QCOMPARE(now.ListRows, before.ListRows);
}

// A format 4 card with shapes on its first and third page.
std::unique_ptr<MainWindow> DesignedCard() {
  // A new card of format 4 gets a circle and a curved text on the first page and a circle at (40,
  // 50) on the third. That gives the shape counts {2, 0, 1, 0} the tests below expect for its four
  // pages.
  auto w = ShownWindow();
  RunNewCard(*w, 4);
  dtp::TdtpDocument& card = w->Card();
  card.AddShape(Circle(true));
  card.AddShape(CurvedText());
  card.SetCurrentPageIndex(2);
  card.AddShape(Circle(false, 40, 50));
  // Back on the first page, so the states taken from this card start there.
  card.SetCurrentPageIndex(0);
  return w;
}

// The companion is the card's path with "2" appended. A missing one gives an empty string, so the
// contains() checks fail instead of throwing.
QString CompanionText(const QString& card) {
  QFile f(card + "2");
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

// Drives the next file dialog: picks `file` and accepts, or cancels when it is empty.
void AnswerFileDialog(const QString& file, std::shared_ptr<QStringList> seen = {}) {
  // When seen is given, it receives the title, the name filters joined by ';' and the start
  // folder, in that order. The tests read them back as values 0, 1 and 2.
  WhenModal<QFileDialog>([file, seen](QFileDialog* d) {
    if (seen)
      *seen << d->windowTitle() << d->nameFilters().join(";") << d->directory().absolutePath();
    if (file.isEmpty()) {
      d->reject();
      return;
    }
    // A file that cannot be set in the dialog rejects it, so the test fails instead of waiting on
    // an open dialog.
    if (SetDialogFile(d, file))
      static_cast<QDialog*>(d)->accept(); // the file dialog's own accept
    else
      d->reject();
  });
}

} // namespace

class CardFileTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;
  // The scratch folder for every file the tests write; it is removed with the test object.
  QTemporaryDir m_Dir;

  QString Path(const QString& name) const { return m_Dir.filePath(name); }

private slots:
  // Runs before each test function, so stored settings such as the last folder or the grid do not
  // carry over from one test to the next.
  void init() { ResetSettings(); }

  void saveAndOpenRoundTrip() {
    auto w = DesignedCard();
    const CardState designed = StateOf(*w);
    const QString file = Path("x.wqx");
    QVERIFY(w->SaveCardAs(file));
    QCOMPARE(w->FileName(), file);
    QVERIFY(QFile::exists(file));
    // The companion is an INI file. The format number is checked both as raw text and through
    // QSettings under SETUP/ART.
    QVERIFY2(CompanionText(file).contains("ART=4"), qPrintable(CompanionText(file)));
    QCOMPARE(QSettings(file + "2", QSettings::IniFormat).value("SETUP/ART").toString(),
             QString("4"));

    auto other = ShownWindow();
    QVERIFY(other->OpenCard(file));
    // Format 4 is A4TwiceFoldedPortrait, and the status text shows that format's text.
    QCOMPARE(other->CardFormat(), dtp::card::TCardFormatId::A4TwiceFoldedPortrait);
    QCOMPARE(other->StatusText(),
             QString::fromUtf8(
                 dtp::card::CardFormat(dtp::card::TCardFormatId::A4TwiceFoldedPortrait).Text));
    QCOMPARE(other->FileName(), file);
    QCOMPARE(Pages(other->Card()), designed.Pages);
    QCOMPARE(ShapeCounts(other->Card()), (QList<int>{2, 0, 1, 0}));
    QCOMPARE(Child<PageList>(other.get(), "pageList")->Model().rowCount(), 4);
    QCOMPARE(other->View().Document(), &other->Card());
    // A card that was just opened counts as unchanged.
    QVERIFY(!other->Card().Modified());
    // The shapes keep their kinds and effect chains.
    other->Card().SetCurrentPageIndex(0);
    auto* circle = dynamic_cast<dtp::TdtpEllipseShape*>(other->Card().Shapes(0));
    QVERIFY(circle);
    // The circle comes back with three effects, its shadow slot still enabled.
    QCOMPARE(circle->EffectCount(), 3);
    QVERIFY(dtp::card::SlotEnabled(circle, dtp::card::TTextSlot::Shadow));
    QVERIFY(dynamic_cast<dtp::TdtpCurvedText*>(other->Card().Shapes(1)));
  }

  void saveAndLoadThroughTheDialogs() {
    // HG=1 turns the grid on, and ABSTAND=150 becomes a grid size of 1.5; in the next test
    // ABSTAND=200 becomes 2.0.
    ResetSettings({"HG", "1", "ABSTAND", "150"});
    auto w = DesignedCard();
    const CardState designed = StateOf(*w);
    const QString file = Path("dialog.wqx");
    auto seen = std::make_shared<QStringList>();
    AnswerFileDialog(file, seen);
    w->Action(Command::SaveCard)->trigger();
    QCOMPARE(w->FileName(), file);
    QVERIFY(QFile::exists(file));
    QVERIFY(CompanionText(file).contains("ART=4"));
    QVERIFY2(seen->value(1).contains("(*.wqx)"), qPrintable(seen->join('|')));

    auto other = ShownWindow();
    // The grid is switched off here, so the checks after loading show that it was applied again.
    other->Card().SetHelperMethod(dtp::hmNone);
    seen->clear();
    AnswerFileDialog(file, seen);
    QVERIFY(other->LoadCard());
    QCOMPARE(seen->value(0), QString("Grußkarte laden"));
    QCOMPARE(seen->value(1), QString("Grußkarten (*.wqx)"));
    // The folder a card was last saved to or opened from (the default, the folder that holds
    // the user's documents folder, only before any).
    QCOMPARE(seen->value(2), QFileInfo(file).absolutePath());

    QCOMPARE(other->CardFormat(), dtp::card::TCardFormatId::A4TwiceFoldedPortrait);
    QCOMPARE(Pages(other->Card()), designed.Pages);
    QCOMPARE(ShapeCounts(other->Card()), designed.Shapes);
    // The grid settings are applied again to the card that was read.
    QCOMPARE(other->Card().HelperMethod(), dtp::hmGrid);
    QCOMPARE(other->Card().DefaultGridSize(), 1.5f);
    QVERIFY(other->Card().SnapToGrid());
  }

  void cancelledLoadKeepsTheCard() {
    ResetSettings({"HG", "1", "ABSTAND", "200"});
    auto w = DesignedCard();
    const CardState before = StateOf(*w);
    // The grid is switched off here, so the check below shows that a cancelled load still applies
    // it again.
    w->Card().SetHelperMethod(dtp::hmNone);
    // The designed card is not saved: the question comes first.
    AnswerQuestion("Nein");
    AnswerFileDialog({});
    QVERIFY(!w->LoadCard());
    CompareStates(*w, before);
    // Picked or not, the grid is applied again.
    QCOMPARE(w->Card().HelperMethod(), dtp::hmGrid);
    QCOMPARE(w->Card().DefaultGridSize(), 2.0f);
  }

  void cancelledSaveWritesNothing() {
    auto w = DesignedCard();
    AnswerFileDialog({});
    // With no file name yet, saving opens the dialog. Cancelling it returns false and leaves the
    // window without a file name.
    QVERIFY(!w->SaveCard());
    QVERIFY(w->FileName().isEmpty());
  }

  void resaveOfAnOpenedCardKeepsUnreadPages_data() {
    QTest::addColumn<bool>("sameFile");
    QTest::newRow("over the opened file") << true;
    QTest::newRow("to another file") << false;
  }

  void resaveOfAnOpenedCardKeepsUnreadPages() {
    // Pages of an opened card are read when first needed: saving before visiting them
    // must still write their shapes.
    QFETCH(bool, sameFile);
    const QString tag = sameFile ? "same" : "other";
    const QString first = Path("first-" + tag + ".wqx");
    {
      auto w = DesignedCard();
      QVERIFY(w->SaveCardAs(first));
    }
    // With sameFile the card is written over the very file its unread pages still have to come
    // from.
    const QString second = sameFile ? first : Path("second-" + tag + ".wqx");
    {
      auto opened = ShownWindow();
      QVERIFY(opened->OpenCard(first));
      QVERIFY(opened->SaveCardAs(second));
      QCOMPARE(opened->FileName(), second);
      QCOMPARE(ShapeCounts(opened->Card()), (QList<int>{2, 0, 1, 0}));
    }
    auto reread = ShownWindow();
    QVERIFY(reread->OpenCard(second));
    QCOMPARE(reread->CardFormat(), dtp::card::TCardFormatId::A4TwiceFoldedPortrait);
    QCOMPARE(ShapeCounts(reread->Card()), (QList<int>{2, 0, 1, 0}));
    // The third page also keeps its name after the second save.
    QCOMPARE(Pages(reread->Card()).value(2).Name, QString("Klappseite"));
  }

  void missingCompanionTakesTheFormatOfThePages() {
    auto w = DesignedCard();
    const QString file = Path("alone.wqx");
    QVERIFY(w->SaveCardAs(file));
    QVERIFY(QFile::remove(file + "2"));
    // A window on another format: the format comes from the card, not from the window.
    auto other = ShownWindow();
    // The second window is first set to format 8, so taking the window's format instead of the
    // card's would show in the checks.
    RunNewCard(*other, 8);
    QVERIFY(other->OpenCard(file));
    const QString format = QString::fromUtf8(
        dtp::card::CardFormat(dtp::card::TCardFormatId::A4TwiceFoldedPortrait).Text);
    QCOMPARE(other->CardFormat(), dtp::card::TCardFormatId::A4TwiceFoldedPortrait);
    QCOMPARE(other->StatusText(), format);
    QCOMPARE(other->statusBar()->currentMessage(),
             QString("Kartenformat aus den Seiten bestimmt: ") + format);
    QCOMPARE(other->Card().PageCount(), 4);
    // The next save writes the companion again; then the card opens without a word.
    QVERIFY(other->SaveCardAs(file));
    QVERIFY2(CompanionText(file).contains("ART=4"), qPrintable(CompanionText(file)));
    auto third = ShownWindow();
    QVERIFY(third->OpenCard(file));
    QCOMPARE(third->CardFormat(), dtp::card::TCardFormatId::A4TwiceFoldedPortrait);
    // With the companion written again, opening sets the format without any status message.
    QCOMPARE(third->statusBar()->currentMessage(), QString());
  }

  void companionOutsideTheFormatsTakesThePages() {
    auto w = DesignedCard();
    const QString file = Path("odd.wqx");
    QVERIFY(w->SaveCardAs(file));
    {
      QFile companion(file + "2");
      QVERIFY(companion.open(QIODevice::WriteOnly | QIODevice::Truncate));
      // ART=12 names no known format, so the format is taken from the pages, as when the companion
      // is missing.
      companion.write("[SETUP]\nART=12\n");
    }
    auto other = ShownWindow();
    QVERIFY(other->OpenCard(file));
    QCOMPARE(other->CardFormat(), dtp::card::TCardFormatId::A4TwiceFoldedPortrait);
  }

  void cardOfNoFormatOpensAsFormatZeroAndSaysSo() {
    auto w = DesignedCard();
    // A 250-wide second page matches no format's pages. Without the companion the card opens as
    // format 0 and says so in the status bar.
    w->Card().Pages(1)->SetPageWidth(250);
    const QString file = Path("fremd.wqx");
    QVERIFY(w->SaveCardAs(file));
    QVERIFY(QFile::remove(file + "2"));
    auto other = ShownWindow();
    QVERIFY(other->OpenCard(file));
    QCOMPARE(other->CardFormat(), dtp::card::TCardFormatId::A4FoldedToA6Portrait);
    QCOMPARE(other->statusBar()->currentMessage(),
             QString("Das Kartenformat dieser Karte ist unbekannt; sie wird als ") +
                 QString::fromUtf8(
                     dtp::card::CardFormat(dtp::card::TCardFormatId::A4FoldedToA6Portrait).Text) +
                 " geöffnet.");
  }

  void damagedThumbnailIsDrawnAgain() {
    // Only the picture of the second page is damaged: the card opens, the page list
    // draws the page itself, and saving stores a good picture again.
    const QString good = Path("thumb-good.wqx");
    const QString bad = Path("thumb-bad.wqx");
    {
      auto w = DesignedCard();
      QVERIFY(w->SaveCardAs(good));
    }
    {
      dtp::TvqStorage storage;
      storage.LoadFromFile(good.toStdString());
      QVERIFY(storage.StreamExists("Thumb0002.bmp"));
      std::vector<uint8_t> thumb = storage.ReadStream("Thumb0002.bmp");
      // Cutting the stored BMP to a third of its bytes leaves a picture that cannot be decoded,
      // while the rest of the card stays intact.
      thumb.resize(thumb.size() / 3);
      storage.WriteStream("Thumb0002.bmp", thumb);
      storage.SaveToFile(bad.toStdString());
    }
    // The companion is copied, so the damaged card opens in the same format.
    QVERIFY(QFile::copy(good + "2", bad + "2"));
    auto w = ShownWindow();
    QVERIFY(w->OpenCard(bad));
    QCOMPARE(w->Card().PageCount(), 4);
    // After opening, the second page has a thumbnail again, drawn from the page itself.
    QVERIFY(w->Card().Pages(1)->HasThumbnail());
    QVERIFY(w->SaveCardAs(bad));
    dtp::TvqStorage saved;
    saved.LoadFromFile(bad.toStdString());
    const std::vector<uint8_t> thumb = saved.ReadStream("Thumb0002.bmp");
    QImage image;
    // The thumbnail written by the new save decodes as a BMP of the card's thumbnail size.
    QVERIFY(image.loadFromData(thumb.data(), int(thumb.size()), "BMP"));
    QCOMPARE(image.width(), w->Card().ThumbnailWidth());
    QCOMPARE(image.height(), w->Card().ThumbnailHeight());
  }

  void unreadableFileLeavesTheCard_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("random bytes") << "random";
    QTest::newRow("truncated card") << "truncated";
    QTest::newRow("empty file") << "empty";
    QTest::newRow("missing file") << "missing";
  }

  void unreadableFileLeavesTheCard() {
    QFETCH(QString, kind);
    // The open card came from a file and was changed since.
    auto w = DesignedCard();
    const QString good = Path("good-" + kind + ".wqx");
    QVERIFY(w->SaveCardAs(good));
    // The circle added after saving makes the card changed since its file, and the state taken
    // next includes it.
    w->Card().AddShape(Circle(false, 60, 90));
    const CardState before = StateOf(*w);

    const QString bad = Path("bad-" + kind + ".wqx");
    if (kind != "missing") {
      QByteArray bytes;
      if (kind == "random") {
        bytes.resize(4096);
        // A fixed seed gives the same 4096 bytes on every run.
        QRandomGenerator rng(17);
        for (char& c : bytes) c = char(rng.bounded(256));
      } else if (kind == "truncated") {
        QFile f(good);
        QVERIFY(f.open(QIODevice::ReadOnly));
        bytes = f.readAll();
        // Half of a good card: the start of the container is there, the rest is missing.
        bytes.truncate(bytes.size() / 2);
      }
      QFile out(bad);
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write(bytes);
      // A companion that would change the format if it were read.
      QFile companion(bad + "2");
      QVERIFY(companion.open(QIODevice::WriteOnly));
      companion.write("[SETUP]\nART=8\n");
    }

    auto error = std::make_shared<QString>();
    auto title = std::make_shared<QString>();
    // Every message box is recorded and closed, so the failed open cannot wait on it.
    ModalScript script([error, title](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        *error = box->text();
        *title = box->windowTitle();
        box->close();
      }
    });
    QVERIFY(!w->OpenCard(bad));
    QVERIFY2(!error->isEmpty(), "no error was shown");
    QCOMPARE(*title, QString("Kartolino"));
    CompareStates(*w, before);
    // The failed open leaves the change in the window unsaved and marked as such.
    QVERIFY(w->Card().Modified());
    // The card is still the one in the window: it can be saved where it came from.
    QVERIFY(w->SaveCardAs(good));
    auto other = ShownWindow();
    QVERIFY(other->OpenCard(good));
    QCOMPARE(ShapeCounts(other->Card()), before.Shapes);
  }

  void brokenPageKeepsTheOpenCard_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("opened with the menu") << "menu";
    QTest::newRow("opened directly") << "direct";
  }

  void brokenPageKeepsTheOpenCard() {
    // A card whose container and index are sound but whose third page is not XML. It is
    // refused as a whole, with its error: shown as an empty page, the next save would
    // write over the unreadable one.
    QFETCH(QString, how);
    const QString good = Path("page-good-" + how + ".wqx");
    const QString bad = Path("page-bad-" + how + ".wqx");
    {
      auto w = DesignedCard();
      QVERIFY(w->SaveCardAs(good));
    }
    {
      dtp::TvqStorage storage;
      storage.LoadFromFile(good.toStdString());
      QVERIFY(storage.StreamExists("Page0003.xml"));
      // An unclosed element, so the page stream cannot be read as XML.
      const std::string broken = "<Page><Shape";
      storage.WriteStream("Page0003.xml", std::vector<uint8_t>(broken.begin(), broken.end()));
      storage.SaveToFile(bad.toStdString());
    }
    QVERIFY(QFile::copy(good + "2", bad + "2"));

    auto errors = std::make_shared<QStringList>();
    // Message boxes are recorded and closed. A file dialog gets the broken card picked, so the
    // menu path opens the same file as the direct one.
    ModalScript script([errors, bad](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        *errors << box->text();
        box->close();
      } else if (auto* d = qobject_cast<QFileDialog*>(modal)) {
        if (SetDialogFile(d, bad))
          static_cast<QDialog*>(d)->accept();
        else
          d->reject();
      }
    });
    auto w = ShownWindow();
    const auto before = StateOf(*w);
    // A fresh window is unchanged, so the menu command opens the dialog without asking to save
    // first.
    if (how == "menu")
      w->Action(Command::LoadCard)->trigger();
    else
      QVERIFY(!w->OpenCard(bad));
    // Exactly one error box, for the broken page, and the window stays open with its empty,
    // unnamed card.
    QCOMPARE(errors->size(), 1);
    QVERIFY(w->isVisible());
    QVERIFY(w->FileName().isEmpty());
    CompareStates(*w, before);
  }

  void saveIntoMissingFolderFails() {
    auto w = DesignedCard();
    const QString file = Path("no/such/folder/x.wqx");
    auto error = std::make_shared<QString>();
    ModalScript script([error](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        *error = box->text();
        box->close();
      }
    });
    // Neither the card nor its companion may appear, and the window keeps no file name.
    QVERIFY(!w->SaveCardAs(file));
    QVERIFY2(!error->isEmpty(), "no error was shown");
    QVERIFY(w->FileName().isEmpty());
    QVERIFY(!QFile::exists(file));
    QVERIFY(!QFile::exists(file + "2"));
  }

  void closeQuestion_data() {
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("answer"); // the button clicked: "Ja" or "Nein"
    QTest::addColumn<QString>("save");   // what the save dialog gets: "", "cancel", "save"
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");

    struct Row {
      const char* Name;
      const char* Card;
      const char* Answer;
      const char* Save;
      bool Asked, Closed;
    };
    // Each row gives the card's state, the button clicked, what the save dialog gets, whether the
    // question is expected and whether the window closes.
    const Row rows[] = {
        {"shape on the current page, Nein", "current", "Nein", "", true, true},
        // Saved since the shape came: nothing to lose.
        {"shape on the current page of a saved card", "saved", "Nein", "", false, true},
        {"empty unmodified card", "empty", "Nein", "", false, true},
        // Only another page holds the change: closing silently would lose it.
        {"shape on another page only", "other", "Nein", "", true, true},
        {"Ja, save cancelled keeps the window", "current", "Ja", "cancel", true, false},
        {"Ja, saved", "other", "Ja", "save", true, true},
    };
    for (const Row& r : rows)
      QTest::newRow(r.Name) << QString(r.Card) << QString(r.Answer) << QString(r.Save) << r.Asked
                            << r.Closed;
  }

  void closeQuestion() {
    QFETCH(QString, card);
    QFETCH(QString, answer);
    QFETCH(QString, save);
    QFETCH(bool, asked);
    QFETCH(bool, closed);

    auto w = ShownWindow();
    dtp::TdtpDocument& doc = w->Card();
    // "current" and "saved" add a circle on the first page. "saved" then saves the card, so
    // nothing is left to lose.
    if (card == "current" || card == "saved") doc.AddShape(Circle());
    if (card == "saved") QVERIFY(w->SaveCardAs(Path("closing-saved.wqx")));
    // The change goes to the second page only, and the current page goes back to the first, so
    // only a check of all pages notices it.
    if (card == "other") {
      doc.SetCurrentPageIndex(1);
      doc.AddShape(Circle());
      doc.SetCurrentPageIndex(0);
    }
    // CloseNeedsQuestion must predict whether closing will ask.
    QCOMPARE(w->CloseNeedsQuestion(), asked);

    // The data tag, with spaces replaced, gives each row a file name of its own.
    const QString target =
        Path("closing-" + QString(QTest::currentDataTag()).replace(' ', '_') + ".wqx");
    auto text = std::make_shared<QString>();
    auto title = std::make_shared<QString>();
    auto saveDialogs = std::make_shared<int>(0);
    // The question box gets the button whose text matches the answer. Each file dialog is counted,
    // and it saves to the target only in the "save" row; otherwise it is cancelled.
    ModalScript script([=](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        *text = box->text();
        *title = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
          if (b->text() == answer) b->click();
      } else if (auto* d = qobject_cast<QFileDialog*>(modal)) {
        ++*saveDialogs;
        if (save == "save" && SetDialogFile(d, target)) {
          static_cast<QDialog*>(d)->accept(); // the file dialog's own accept
        } else {
          d->reject();
        }
      }
    });
    w->close();
    // Polls until the window's visibility matches, since the question and the file dialog run
    // inside close().
    QTRY_COMPARE(w->isVisible(), !closed);
    QCOMPARE(!text->isEmpty(), asked);
    if (asked) {
      QCOMPARE(*text, QString("Soll Ihre Karte gespeichert werden?"));
      QCOMPARE(*title, QString("Speichern"));
    }
    // A save dialog appears only after "Ja", so rows that leave save empty expect none.
    QCOMPARE(*saveDialogs, save.isEmpty() ? 0 : 1);
    QCOMPARE(QFile::exists(target), save == "save");
    // The fresh window's card is saved with format 0 in its companion.
    if (save == "save") QVERIFY(CompanionText(target).contains("ART=0"));
    // A window kept open still holds its card.
    if (!closed) QCOMPARE(ShapeCounts(doc).value(0), 1);
  }
};

// The moc output for this file's Q_OBJECT class is included here, since the class is declared in a
// .cpp file.
QTEST_MAIN(CardFileTest)
#include "card_file_test.moc"
