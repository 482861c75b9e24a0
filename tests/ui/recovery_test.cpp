// Autosave and recovery inside the window: the copy in the recovery folder and what lies
// beside it, the card left as it was, the copy gone after a save, the question about copies
// of programs that ended abnormally, and copies of a running program left alone.
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QMessageBox>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "app/ui/dialogs/settings_dialog.h"
#include "app/ui/recovery.h"
#include "card_fixture.h"
#include "engine/engine_classes.h"

using namespace kartolino;
using namespace kartolino::test;

namespace {

QByteArray Contents(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList RecoveryFiles() {
  return QDir(RecoveryFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Presses the button `answer` in every recovery question that comes up, and counts them.
class QuestionAnswerer : public QObject {
public:
  explicit QuestionAnswerer(QString answer) : m_Answer(std::move(answer)) {
    connect(&m_Timer, &QTimer::timeout, this, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || box->objectName() != "recoveryQuestion") return;
      ++Asked;
      Text = box->text();
      for (QAbstractButton* b : box->buttons())
        if (b->text() == m_Answer) b->click();
    });
    m_Timer.start(20);
  }
  int Asked = 0;
  QString Text;

private:
  QString m_Answer;
  QTimer m_Timer;
};

} // namespace

class RecoveryTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;
  QTemporaryDir m_Dir;

  QString Path(const QString& name) const { return m_Dir.filePath(name); }

  // A format 4 card saved as `name`, then changed (a circle on its first page).
  std::unique_ptr<MainWindow> ChangedCard(const QString& name) {
    auto w = ShownWindow();
    RunNewCard(*w, 4);
    w->Card().AddShape(Circle(true));
    if (!name.isEmpty() && !w->SaveCardAs(Path(name))) return nullptr;
    w->Card().SetCurrentPageIndex(0);
    w->Card().AddShape(Circle(false, 40, 40));
    return w;
  }

private slots:
  void init() {
    ResetSettings();
    QDir(RecoveryFolder()).removeRecursively();
  }

  void autosaveWritesACopyAndLeavesTheCardAlone() {
    auto w = ChangedCard("Geburtstag.wqx");
    QVERIFY(w);
    const QString card = Path("Geburtstag.wqx");
    const QByteArray saved = Contents(card);
    const int undo = w->Card().UndoCount();
    QVERIFY(w->Card().Modified());

    QVERIFY(w->Recoverer().AutoSave());
    const QString copy = w->Recoverer().CardFile();
    QVERIFY(copy.startsWith(RecoveryFolder() + "/"));
    QVERIFY(QFile::exists(copy));
    QCOMPARE(Contents(copy.left(copy.size() - 4) + ".name"), card.toUtf8());
    QCOMPARE(QSettings(copy + "2", QSettings::IniFormat).value("SETUP/ART").toString(),
             QString("4"));
    // The card: still modified, same name, same undo, its file untouched.
    QVERIFY(w->Card().Modified());
    QCOMPARE(w->FileName(), card);
    QCOMPARE(w->Card().UndoCount(), undo);
    QCOMPARE(Contents(card), saved);
    // The copy holds the change.
    auto other = ShownWindow();
    QVERIFY(other->OpenCard(copy));
    QCOMPARE(ShapeCounts(other->Card()), ShapeCounts(w->Card()));
    other.reset();

    // A save removes the copy; an unchanged card gets none.
    QVERIFY(w->SaveCardAs(card));
    QVERIFY(!QFile::exists(copy));
    QVERIFY(!w->Recoverer().AutoSave());
    QCOMPARE(RecoveryFiles(), QStringList{QFileInfo(copy).completeBaseName() + ".lock"});
    // The end of the program takes the lock file too.
    w.reset();
    QCOMPARE(RecoveryFiles(), QStringList());
  }

  void autosaveFollowsTheSetting_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("writes");
    QTest::newRow("default") << "" << true;
    QTest::newRow("off") << "0" << false;
    QTest::newRow("a fraction of a minute") << "0.05" << true;
  }

  void autosaveFollowsTheSetting() {
    QFETCH(QString, stored);
    QFETCH(bool, writes);
    ResetSettings(stored.isEmpty() ? QStringList() : QStringList{"SICHERN", stored});
    auto w = ChangedCard("");
    QVERIFY(w);
    QCOMPARE(w->Recoverer().AutoSave(), writes);
    QCOMPARE(QFile::exists(w->Recoverer().CardFile()), writes);
    if (writes) QCOMPARE(Contents(w->Recoverer().CardFile().chopped(4) + ".name"), QByteArray());
  }

  void theTimerWritesTheCopy() {
    ResetSettings({"SICHERN", "0.005"}); // 0.3 s
    auto w = ChangedCard("Timer.wqx");
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(w->Recoverer().CardFile()), 20000);
    QVERIFY(w->Card().Modified());
  }

  void leftoversOfAnEndedProgramAreOffered_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<bool>("kept");
    QTest::newRow("Wiederherstellen") << "Wiederherstellen" << true << false;
    QTest::newRow("Verwerfen") << "Verwerfen" << false << false;
  }

  void leftoversOfAnEndedProgramAreOffered() {
    QFETCH(QString, answer);
    QFETCH(bool, restored);
    QFETCH(bool, kept);
    const QString card = Path("Einladung.wqx");
    QList<int> shapes;
    {
      auto crashed = ChangedCard("Einladung.wqx");
      QVERIFY(crashed);
      shapes = ShapeCounts(crashed->Card());
      QVERIFY(crashed->Recoverer().AutoSave());
      // What a killed program leaves: its files under an id whose lock nobody holds (the
      // program is gone); a copy a killed autosave was writing lies beside it.
      const QString from = crashed->Recoverer().CardFile().chopped(4);
      const QString to = RecoveryFolder() + "/Karte-999999-0badcafe";
      for (const char* ext : {".wqx", ".wqx2", ".name"}) QVERIFY(QFile::copy(from + ext, to + ext));
      QVERIFY(QFile::copy(from + ".wqx", to + ".wqx.~k1ll3d.tmp"));
      // A running program's own copy: never offered, never touched.
      crashed->Recoverer().Discard();
    }
    auto running = ChangedCard("");
    QVERIFY(running->Recoverer().AutoSave());
    const QString runningCopy = running->Recoverer().CardFile();

    auto w = ShownWindow();
    QuestionAnswerer answerer(answer);
    QCOMPARE(w->Recoverer().OfferLeftovers(), restored);
    QCOMPARE(answerer.Asked, 1);
    QVERIFY2(answerer.Text.contains("„Einladung.wqx“"), qPrintable(answerer.Text));
    QCOMPARE(QFile::exists(RecoveryFolder() + "/Karte-999999-0badcafe.wqx"), kept);
    QVERIFY(!QFile::exists(RecoveryFolder() + "/Karte-999999-0badcafe.wqx.~k1ll3d.tmp"));
    QVERIFY(QFile::exists(runningCopy));
    if (restored) {
      // The recovered card is the unsaved state of its original file.
      QCOMPARE(w->FileName(), card);
      QVERIFY(w->Card().Modified());
      QCOMPARE(w->CardFormat(), dtp::card::TCardFormatId::A4TwiceFoldedPortrait);
      QCOMPARE(ShapeCounts(w->Card()), shapes);
      // … and protected at once under this program's name.
      QVERIFY(QFile::exists(w->Recoverer().CardFile()));
    } else {
      QVERIFY(w->FileName().isEmpty());
      QVERIFY(!QFile::exists(w->Recoverer().CardFile()));
    }
    // Asked once: nothing is offered a second time.
    QVERIFY(!w->Recoverer().OfferLeftovers());
    QCOMPARE(answerer.Asked, 1);
  }

  void aCopyWhoseProgramRunsIsLeftAlone() {
    auto w = ChangedCard("");
    QVERIFY(w->Recoverer().AutoSave());
    // Another running program's files: its lock is held.
    QDir().mkpath(RecoveryFolder());
    const QString other = RecoveryFolder() + "/Karte-4242-00c0ffee";
    QVERIFY(QFile::copy(w->Recoverer().CardFile(), other + ".wqx"));
    QLockFile lock(other + ".lock");
    QVERIFY(lock.tryLock(0));
    auto second = ShownWindow();
    QuestionAnswerer answerer("Verwerfen");
    QVERIFY(!second->Recoverer().OfferLeftovers());
    QCOMPARE(answerer.Asked, 0);
    QVERIFY(QFile::exists(other + ".wqx"));
    QVERIFY(QFile::exists(w->Recoverer().CardFile()));
  }

  void theSettingsDialogShowsTheInterval() {
    SettingsDialog dialog;
    dtp::card::TCardSettings s;
    QCOMPARE(Child<QSpinBox>(&dialog, "autoSaveBox")->value(), 2);
    s.AutoSaveMinutes = 0.05;
    dialog.SetValues(s);
    QCOMPARE(Child<QSpinBox>(&dialog, "autoSaveBox")->value(), 0);
    // Untouched, a fraction from the settings file stays; a value chosen is taken.
    QCOMPARE(dialog.Values().AutoSaveMinutes, 0.05);
    Child<QSpinBox>(&dialog, "autoSaveBox")->setValue(10);
    QCOMPARE(dialog.Values().AutoSaveMinutes, 10.0);
    Child<QSpinBox>(&dialog, "autoSaveBox")->setValue(0);
    QCOMPARE(dialog.Values().AutoSaveMinutes, 0.0);
  }
};

QTEST_MAIN(RecoveryTest)
#include "recovery_test.moc"
