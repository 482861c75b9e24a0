// What the user reads when opening, inserting, saving or exporting fails: one German sentence
// naming the card, picture or folder, with the engine's own text behind "Details". Each row does
// what a person does in the window (the file dialog, the menu's command) with a real
// damaged file, or with the system answering as a full disk or a write-protected folder.
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>

#include "app/ui/gallery/clipart_browser.h"
#include "app/ui/print/pdf_export_dialog.h"
#include "card_fixture.h"
#include "engine/engine_classes.h"
#include "engine/persistence/storage.h"
#include "engine/persistence/storage_file_writer.h"

using namespace kartolino;
using namespace kartolino::test;

namespace {

// What the replaced system calls answer.
int g_Errno = 0;

long FailWrite(int, const void*, size_t) {
  errno = g_Errno;
  return -1;
}

int FailOpen(const char*, int, unsigned) {
  errno = g_Errno;
  return -1;
}

enum SystemAnswer { Real, WriteFails, CreateFails };

QByteArray Bytes(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& file, const QByteArray& bytes) {
  QFile f(file);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Every file below `folder` with its bytes.
QMap<QString, QByteArray> Files(const QString& folder) {
  QMap<QString, QByteArray> files;
  for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
    files[info.fileName()] = Bytes(info.filePath());
  return files;
}

QString Exact(const QString& text) {
  return '^' + QRegularExpression::escape(text) + '$';
}

// What the error box showed.
struct Shown {
  QString Text;
  QString Details;
  QString Title;
  int Boxes = 0;
};

} // namespace

class ErrorMessagesTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;
  QTemporaryDir m_Dir;

  // A card of the window's own, saved to `file`.
  void SaveGoodCard(const QString& file) {
    auto w = ShownWindow();
    w->Card().AddShape(Circle());
    w->Card().AddPage(nullptr);
    QVERIFY(w->SaveCardAs(file));
  }

  void Prepare(const QString& fixture, const QString& folder) {
    const QString card = folder + "/karte.wqx";
    if (fixture == "letter") {
      Write(card, "Liebe Oma,\nalles Gute!\n");
    } else if (fixture == "half card") {
      SaveGoodCard(card);
      Write(card, Bytes(card).left(Bytes(card).size() / 2));
    } else if (fixture == "damaged page") {
      SaveGoodCard(card);
      dtp::TvqStorage storage;
      storage.LoadFromFile(card.toStdString());
      const std::string broken = "<Page><Shape";
      storage.WriteStream("Page0002.xml", std::vector<uint8_t>(broken.begin(), broken.end()));
      storage.SaveToFile((card + ".neu").toStdString());
      storage.Clear();
      QVERIFY(QFile::remove(card));
      QVERIFY(QFile::rename(card + ".neu", card));
    } else if (fixture == "newer card") {
      SaveGoodCard(card);
      QByteArray bytes = Bytes(card);
      bytes[4] = char(0x7F);
      Write(card, bytes);
    } else if (fixture == "text picture") {
      Write(folder + "/bild.jpg", "kein Bild");
    } else if (fixture == "broken picture") {
      Write(folder + "/bild.jpg", QByteArray("\xFF\xD8\xFF\xE0", 4) + "abgebrochen");
    } else if (fixture == "old card") {
      SaveGoodCard(card);
    } else if (fixture == "old pdf") {
      Write(folder + "/karte.pdf", "%PDF-1.4 vom letzten Mal");
    }
  }

private slots:
  void init() { ResetSettings(); }
  void cleanup() { dtp::RestoreFileCalls(); }

  void messageOfEachFailure_data() {
    QTest::addColumn<QString>("command"); // "open", "picture", "save", "pdf"
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("chosen"); // the file chosen in the dialog, in the folder
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("err");
    QTest::addColumn<QString>("message"); // a pattern; "%DIR%" is the folder, escaped
    QTest::addColumn<QString>("details"); // a pattern; "%ERR%" is the system's text for err

    QTest::newRow("not a card") << "open"
                                << "letter"
                                << "karte.wqx" << int(Real) << 0
                                << Exact("Die Datei „karte.wqx“ ist keine Kartolino-Karte.")
                                << Exact("File is not a storage file");
    QTest::newRow("truncated card")
        << "open"
        << "half card"
        << "karte.wqx" << int(Real) << 0
        << "^Die Karte „karte\\.wqx“ ist beschädigt \\(Teil „[^“]+“\\); sie kann nicht "
           "geöffnet werden\\.$"
        << "^Storage stream \"[^\"]+\" lies outside the file$";
    QTest::newRow("damaged part")
        << "open"
        << "damaged page"
        << "karte.wqx" << int(Real) << 0
        << Exact("Die Karte „karte.wqx“ ist beschädigt (Teil „Page0002.xml“); sie kann nicht "
                 "geöffnet werden.")
        << "^XML parse error at offset [0-9]+: .+$";
    QTest::newRow("card of a later version")
        << "open"
        << "newer card"
        << "karte.wqx" << int(Real) << 0
        << Exact("Die Karte „karte.wqx“ stammt aus einer neueren Version von Kartolino; sie "
                 "kann hier nicht geöffnet werden.")
        << Exact("File is wrong (future) version");
    QTest::newRow("picture that is text")
        << "picture"
        << "text picture"
        << "bild.jpg" << int(Real) << 0 << Exact("Das Bild „bild.jpg“ kann nicht gelesen werden.")
        << "^JPEG image is not valid \\(Not a JPEG file: .+\\)$";
    QTest::newRow("picture that breaks off")
        << "picture"
        << "broken picture"
        << "bild.jpg" << int(Real) << 0 << Exact("Das Bild „bild.jpg“ kann nicht gelesen werden.")
        << "^JPEG image is not valid \\(.+\\)$";
    const QString kept = " Die bisherige Datei ist unverändert.";
    QTest::newRow("full disk, card saved before")
        << "save"
        << "old card"
        << "karte.wqx" << int(WriteFails) << ENOSPC
        << Exact("Auf dem Datenträger ist kein Platz mehr; die Karte wurde nicht gespeichert." +
                 kept)
        << "^Unable to write file \".*/karte\\.wqx\\.~[0-9a-z]{6}\\.tmp\": %ERR%$";
    QTest::newRow("full disk, new card")
        << "save"
        << ""
        << "neu.wqx" << int(WriteFails) << ENOSPC
        << Exact("Auf dem Datenträger ist kein Platz mehr; die Karte wurde nicht gespeichert.")
        << "^Unable to write file \".*/neu\\.wqx\\.~[0-9a-z]{6}\\.tmp\": %ERR%$";
    QTest::newRow("write-protected folder")
        << "save"
        << "old card"
        << "karte.wqx" << int(CreateFails) << EACCES
        << Exact("In den Ordner „%DIR%“ darf nicht geschrieben werden; die Karte wurde nicht "
                 "gespeichert." +
                 kept)
        << "^Unable to create file \".*/karte\\.wqx\": %ERR%$";
    QTest::newRow("read-only file system")
        << "save"
        << "old card"
        << "karte.wqx" << int(CreateFails) << EROFS
        << Exact("In den Ordner „%DIR%“ darf nicht geschrieben werden; die Karte wurde nicht "
                 "gespeichert." +
                 kept)
        << "^Unable to create file \".*/karte\\.wqx\": %ERR%$";
    // "Als PDF exportieren …": the PDF is complete or not there, an earlier one untouched.
    QTest::newRow("full disk, PDF exported before")
        << "pdf"
        << "old pdf"
        << "karte.pdf" << int(WriteFails) << ENOSPC
        << Exact("Auf dem Datenträger ist kein Platz mehr; die PDF-Datei wurde nicht "
                 "geschrieben." +
                 kept)
        << "^Unable to write file \".*/karte\\.pdf\\.~[0-9a-z]{6}\\.tmp\": %ERR%$";
    QTest::newRow("write-protected folder, new PDF")
        << "pdf"
        << ""
        << "neu.pdf" << int(CreateFails) << EACCES
        << Exact("In den Ordner „%DIR%“ darf nicht geschrieben werden; die PDF-Datei wurde "
                 "nicht geschrieben.")
        << "^Unable to create file \".*/neu\\.pdf\": %ERR%$";
  }

  void messageOfEachFailure() {
    QFETCH(QString, command);
    QFETCH(QString, fixture);
    QFETCH(QString, chosen);
    QFETCH(int, answer);
    QFETCH(int, err);
    QFETCH(QString, message);
    QFETCH(QString, details);

    const QString folder = m_Dir.filePath(QString(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(QDir().mkpath(folder));
    Prepare(fixture, folder);
    const auto before = Files(folder);
    const QString file = folder + "/" + chosen;

    auto w = ShownWindow();
    w->Card().AddShape(Circle());
    const int shapes = w->Card().ShapeCount();
    auto shown = std::make_shared<Shown>();
    ModalScript script([file, shown](QWidget* modal) {
      if (auto* browser = qobject_cast<ClipArtBrowser*>(modal)) {
        // A picture of one's own, from the picture browser's "Datei …" (after this handler:
        // the script's timer answers the file dialog).
        QTimer::singleShot(0, Child<QPushButton>(browser, "fileButton"), &QPushButton::click);
      } else if (auto* d = qobject_cast<QFileDialog*>(modal)) {
        if (!SetDialogFile(d, file)) {
          d->reject();
          return;
        }
        // The dialog's question whether to replace the earlier file comes up inside its
        // accept, while this handler runs.
        QPointer<QTimer> question = WhenModal<QMessageBox>([](QMessageBox* box) {
          if (QAbstractButton* yes = box->button(QMessageBox::Yes)) yes->click();
        });
        static_cast<QDialog*>(d)->accept(); // the file dialog's own accept
        delete question.data();
      } else if (auto* options = qobject_cast<PdfExportDialog*>(modal)) {
        // quick: the failure comes after
        Child<QComboBox>(options, "qualityList")->setCurrentIndex(0);
        Child<QPushButton>(options, "okButton")->click();
      } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        if (box->icon() == QMessageBox::Question) {
          // The question before the open card is left: it is not saved.
          for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == QMessageBox::NoRole) b->click();
          return;
        }
        ++shown->Boxes;
        shown->Text = box->text();
        shown->Details = box->detailedText();
        shown->Title = box->windowTitle();
        box->close();
      }
    });
    g_Errno = err;
    if (answer == WriteFails) dtp::FileCalls().Write = FailWrite;
    if (answer == CreateFails) dtp::FileCalls().Open = FailOpen;
    const Command id = command == "open"      ? Command::LoadCard
                       : command == "picture" ? Command::InsertPicture
                       : command == "pdf"     ? Command::ExportPdf
                                              : Command::SaveCardAs;
    w->Action(id)->trigger();
    dtp::RestoreFileCalls();

    QCOMPARE(shown->Boxes, 1);
    QCOMPARE(shown->Title, QString("Kartolino"));
    const QString expected =
        QString(message).replace(QRegularExpression::escape("%DIR%"),
                                 QRegularExpression::escape(QDir::toNativeSeparators(folder)));
    QVERIFY2(QRegularExpression(expected).match(shown->Text).hasMatch(),
             qPrintable(shown->Text + " ≠ " + expected));
    // The system's text comes in the user's language.
    details.replace("%ERR%",
                    QRegularExpression::escape(QString::fromLocal8Bit(std::strerror(err))));
    QVERIFY2(QRegularExpression(details).match(shown->Details).hasMatch(),
             qPrintable(shown->Details + " ≠ " + details));
    // Nothing happened but the message: no file changed or left behind, the card in the
    // window is the one it had, unsaved.
    QCOMPARE(Files(folder), before);
    QVERIFY(w->FileName().isEmpty());
    QCOMPARE(w->Card().ShapeCount(), shapes);
    QVERIFY(!w->Card().PreparedShape());
    QVERIFY(w->Card().HasUnsavedChanges());
  }
};

QTEST_MAIN(ErrorMessagesTest)
#include "error_messages_test.moc"
