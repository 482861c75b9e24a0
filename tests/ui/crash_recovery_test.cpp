// The real program killed after an autosave and started again: the card comes back with its
// change, as an unsaved change of its original file. The program is the application with test
// hooks (tests/ui/program/hooked_program.cpp, KARTOLINO_TEST_HOOKS): "edit" adds a rectangle to the
// first page as a person inserting one would, "answer=…" presses a button of the recovery question,
// "close" closes the window as a person would, answering "No" to the save question. Settings and
// data folders are the test's own; the autosave interval is set to 1.2 s through the settings file.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "engine/engine_classes.h"
#include "engine/model/document.h"
#include "engine/model/page.h"

namespace {

const QString kSample = KARTOLINO_SOURCE_DIR "/assets/samples/beispielkarte.wqx";
constexpr int kPatienceMs = 90000;

QByteArray Contents(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One run of the program with the test's folders.
class Run {
public:
  Run(const QString& home, const QStringList& args, const QString& hooks) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("KARTOLINO_TEST_HOOKS", hooks);
    m_Program.setProcessEnvironment(env);
    m_Program.setProcessChannelMode(QProcess::MergedChannels);
    m_Program.start(KARTOLINO_HOOKED_APP, args);
  }
  ~Run() {
    if (m_Program.state() != QProcess::NotRunning) {
      m_Program.kill();
      m_Program.waitForFinished(10000);
    }
  }

  // Reads the output until it holds `text` or the program ends.
  bool WaitFor(const QString& text) {
    QElapsedTimer clock;
    clock.start();
    while (!m_Output.contains(text) && clock.elapsed() < kPatienceMs &&
           m_Program.state() != QProcess::NotRunning) {
      m_Program.waitForReadyRead(200);
      m_Output += QString::fromUtf8(m_Program.readAll());
    }
    m_Output += QString::fromUtf8(m_Program.readAll());
    return m_Output.contains(text);
  }
  // Waits for the program to end by itself; true for a normal end with code 0.
  bool Ended() {
    m_Program.waitForFinished(kPatienceMs);
    m_Output += QString::fromUtf8(m_Program.readAll());
    return m_Program.state() == QProcess::NotRunning &&
           m_Program.exitStatus() == QProcess::NormalExit && m_Program.exitCode() == 0;
  }
  void Kill() {
    m_Program.kill(); // SIGKILL
    m_Program.waitForFinished(10000);
  }
  const QString& Output() const { return m_Output; }

private:
  QProcess m_Program;
  QString m_Output;
};

int ShapesOnFirstPage(const QString& file) {
  dtp::TdtpDocument doc;
  doc.LoadFromFile(QFile::encodeName(file).toStdString());
  doc.SetCurrentPageIndex(0);
  doc.Pages(0)->EnsureLoaded();
  return doc.ShapeCount();
}

} // namespace

class CrashRecoveryTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;
  QTemporaryDir m_Home;
  QString m_Card;
  QString m_Folder;

  QStringList Leftovers() const { return QDir(m_Folder).entryList(QDir::Files | QDir::Hidden); }

  // Starts the program on the card, lets "edit" change it, waits for the autosave and
  // kills the program.
  void EditAndKill(int* shapes) {
    Run crashed(m_Home.path(), {m_Card}, "edit");
    QVERIFY2(crashed.WaitFor("autosaved "), qPrintable(crashed.Output()));
    crashed.Kill();
    const QString edit = "test edit: ";
    const qsizetype at = crashed.Output().indexOf(edit);
    QVERIFY2(at >= 0, qPrintable(crashed.Output()));
    *shapes = crashed.Output().mid(at + edit.size()).section(' ', 0, 0).toInt();
    QVERIFY2(crashed.Output().contains("modified 1"), qPrintable(crashed.Output()));
  }

private slots:
  void initTestCase() {
    QVERIFY(m_Home.isValid());
    m_Card = m_Home.filePath("Geburtstagskarte.wqx");
    QVERIFY(QFile::copy(kSample, m_Card));
    QVERIFY(QFile::copy(kSample + "2", m_Card + "2"));
    QVERIFY(QDir().mkpath(m_Home.filePath("config/Zelvora")));
    QFile settings(m_Home.filePath("config/Zelvora/Kartolino.conf"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[SETUP]\nSICHERN=0.02\n");
    settings.close();
    m_Folder = m_Home.filePath("data/Zelvora/Kartolino/Wiederherstellung");
  }

  void killedAfterAnAutosaveTheCardComesBack() {
    const QByteArray original = Contents(m_Card);
    const int before = ShapesOnFirstPage(m_Card);
    int shapes = 0;
    EditAndKill(&shapes);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(shapes, before + 1);
    QCOMPARE(Leftovers().filter(QRegularExpression("^Karte-.*\\.wqx$")).size(), 1);
    QCOMPARE(Contents(m_Card), original);

    Run again(m_Home.path(), {m_Card}, "answer=Wiederherstellen,close");
    QVERIFY2(again.Ended(), qPrintable(again.Output()));
    const QString recovered =
        QString("as \"%1\", modified 1, %2 shapes on the first page").arg(m_Card).arg(shapes);
    QVERIFY2(again.Output().contains("recovery offered 1"), qPrintable(again.Output()));
    QVERIFY2(again.Output().contains(recovered), qPrintable(again.Output()));
    // It protected the recovered card under its own name, and its normal end removed that.
    QVERIFY2(again.Output().contains("autosaved "), qPrintable(again.Output()));
    QCOMPARE(Leftovers(), QStringList());
    QCOMPARE(Contents(m_Card), original);
  }

  void aRunningProgramsCopyIsNotOffered() {
    Run first(m_Home.path(), {m_Card}, "edit");
    QVERIFY2(first.WaitFor("autosaved "), qPrintable(first.Output()));
    const QStringList files = Leftovers();
    {
      Run second(m_Home.path(), {}, "answer=Verwerfen,close");
      QVERIFY2(second.Ended(), qPrintable(second.Output()));
      QVERIFY2(second.Output().contains("recovery offered 0"), qPrintable(second.Output()));
    }
    for (const QString& f : files) QVERIFY2(Leftovers().contains(f), qPrintable(f));
    first.Kill();
    // Cleared up for the next case.
    Run discard(m_Home.path(), {}, "answer=Verwerfen,close");
    QVERIFY2(discard.Ended(), qPrintable(discard.Output()));
    QCOMPARE(Leftovers(), QStringList());
  }

  void verwerfenLeavesNothingBehind() {
    int shapes = 0;
    EditAndKill(&shapes);
    if (QTest::currentTestFailed()) return;
    QVERIFY(!Leftovers().isEmpty());
    Run again(m_Home.path(), {m_Card}, "answer=Verwerfen,close");
    QVERIFY2(again.Ended(), qPrintable(again.Output()));
    QVERIFY2(again.Output().contains("recovery offered 1"), qPrintable(again.Output()));
    QVERIFY2(!again.Output().contains("recovered "), qPrintable(again.Output()));
    QCOMPARE(Leftovers(), QStringList());
  }

  void aNormalEndLeavesNoCopy() {
    Run run(m_Home.path(), {m_Card}, "edit,close");
    QVERIFY2(run.Ended(), qPrintable(run.Output()));
    QVERIFY2(run.Output().contains("autosaved "), qPrintable(run.Output()));
    QCOMPARE(Leftovers(), QStringList());
  }
};

QTEST_MAIN(CrashRecoveryTest)
#include "crash_recovery_test.moc"
