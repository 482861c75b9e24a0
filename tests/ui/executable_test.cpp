// The installed program itself, started as the desktop starts it: with a card file on its
// command line it comes up, paints its window and opens the card.

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kSample = KARTOLINO_SOURCE_DIR "/assets/samples/beispielkarte.wqx";

// Runs the program until its output holds every one of `wanted` (or 60 s pass), then ends it.
QString RunUntil(const QStringList& args, const QStringList& wanted) {
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("KARTOLINO_TIMINGS", "1");
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(KARTOLINO_APP, args);
  QString output;
  QElapsedTimer clock;
  clock.start();
  const auto done = [&] {
    for (const QString& w : wanted)
      if (!output.contains(w)) return false;
    return true;
  };
  while (!done() && clock.elapsed() < 60000 && program.state() != QProcess::NotRunning) {
    program.waitForReadyRead(200);
    output += QString::fromUtf8(program.readAll());
  }
  program.terminate();
  if (!program.waitForFinished(10000)) program.kill();
  output += QString::fromUtf8(program.readAll());
  return output;
}

} // namespace

class ExecutableTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_Dir;

private slots:
  void opensTheCardOnItsCommandLine() {
    // A copy: the program must never be able to touch the bundled card.
    const QString card = m_Dir.filePath("Karte von der Kommandozeile.wqx");
    QVERIFY(QFile::copy(kSample, card));
    QVERIFY(QFile::copy(kSample + "2", card + "2"));
    const QString output = RunUntil({card}, {"first paint of the view", "opening " + card});
    QVERIFY2(output.contains("first paint of the view"), qPrintable(output));
    QVERIFY2(output.contains("opening " + card), qPrintable(output));
  }
};

QTEST_MAIN(ExecutableTest)
#include "executable_test.moc"
