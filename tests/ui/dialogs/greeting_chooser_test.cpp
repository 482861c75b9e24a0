// "Spruch auswählen …" in the two text dialogs: the book of greetings filtered by occasion,
// kind and search, the chosen greeting put into the dialog's text (a verse on one line in
// the one-line text, with its lines in the text block) and from there onto the page; a
// missing or broken book is said, not shown as an empty list.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "app/ui/dialogs/greeting_dialog.h"
#include "app/ui/dialogs/text_block_dialog.h"
#include "app/ui/dialogs/text_dialog.h"
#include "app/ui/main_window.h"
#include "app/ui/view/document_view.h"
#include "engine/engine_classes.h"
#include "engine/kinds/text/text_shape.h"
#include "engine/model/document.h"
#include "ui_support.h"
#include "window_support.h"

using namespace kartolino;
using namespace kartolino::test;

namespace {

// What a person does in the chooser: an occasion and a kind picked from their lists (an
// empty name keeps what the dialog preset), the search typed.
void Narrow(GreetingDialog& d, const QString& occasion, const QString& kind, const QString& query) {
  // Each filter is only touched when its name is non-empty. A failed QVERIFY2 returns from Narrow
  // alone, so the calling test goes on with the failure recorded. The combo index must exist
  // (findText returns -1 for an unknown name) before it is set.
  if (!occasion.isEmpty()) {
    const int index = Child<QComboBox>(&d, "occasionList")->findText(occasion);
    QVERIFY2(index >= 0, qPrintable(occasion));
    Child<QComboBox>(&d, "occasionList")->setCurrentIndex(index);
  }
  if (!kind.isEmpty()) {
    const int index = Child<QComboBox>(&d, "kindList")->findText(kind);
    QVERIFY2(index >= 0, qPrintable(kind));
    Child<QComboBox>(&d, "kindList")->setCurrentIndex(index);
  }
  // Clearing first makes the query replace whatever the dialog preset in the search field, instead
  // of being appended to it.
  d.SearchBox()->clear();
  // As typed (the test's keyboard knows no umlauts).
  d.SearchBox()->insert(query);
}

// Collects the visible entry texts in list order; Shown and the tooltip check below both read the
// same "greetingList".
QStringList Shown(const GreetingDialog& d) {
  QStringList texts;
  const QListWidget* list = Child<QListWidget>(&d, "greetingList");
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

// The shape the mouse insertion added: the page's topmost.
dtp::TdtpShape* Topmost(MainWindow& w) {
  // The last shape index is ShapeCount() - 1. On an empty page this gives nullptr, and
  // dynamic_cast of a null pointer stays null, so the caller's QVERIFY fails instead of crashing.
  return w.Card().ShapeCount() ? w.Card().Shapes(w.Card().ShapeCount() - 1) : nullptr;
}

} // namespace

class GreetingChooserTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;

private slots:
  void greetingGoesIntoTheTextDialogs_data();
  void greetingGoesIntoTheTextDialogs();
  void filtersNarrowTheList_data();
  void filtersNarrowTheList();
  void missingOrBrokenBookIsSaid_data();
  void missingOrBrokenBookIsSaid();
};

// An empty kind keeps the kind the dialog presets for that text dialog. The lower-case query
// "leeren seiten" matching "leeren Seiten" shows that the search ignores case.
void GreetingChooserTest::greetingGoesIntoTheTextDialogs_data() {
  QTest::addColumn<bool>("block");
  QTest::addColumn<QString>("occasion");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("query");
  QTest::addColumn<QString>("expected"); // in the dialog's text box
  const QString verse = "Ein neues Lebensjahr liegt vor dir\nwie ein Buch mit leeren Seiten.\n"
                        "Mögest du es mit Lachen füllen,\nmit Freunden und mit guten Zeiten.";
  QTest::newRow("front line in the text") << false << "Geburtstag"
                                          << ""
                                          << "hoch sollst"
                                          << "Hoch sollst du leben!";
  // The one-line QLineEdit cannot hold line breaks, so the expected text is the verse with each
  // '\n' turned into a space: four lines become one line joined by three spaces.
  QTest::newRow("verse on one line in the text")
      << false << "Geburtstag"
      << "Innen"
      << "leeren seiten" << QString(verse).replace('\n', ' ');
  QTest::newRow("verse with its lines in the block") << true << "Geburtstag"
                                                     << ""
                                                     << "leeren Seiten" << verse;
  // The occasion "Alle Anlässe" with the kind "Gruß" finds a closing greeting whatever occasion
  // the book files it under.
  QTest::newRow("closing greeting, found across occasions") << true << "Alle Anlässe"
                                                            << "Gruß"
                                                            << "stiller verbundenheit"
                                                            << "In stiller Verbundenheit";
  // Upper-case "FRÖHLICHE" must still match "Fröhliche", so case folding has to cover umlauts and
  // not only ASCII.
  QTest::newRow("umlauts either case") << false << "Weihnachten"
                                       << ""
                                       << "FRÖHLICHE"
                                       << "Fröhliche Weihnachten!";
}

void GreetingChooserTest::greetingGoesIntoTheTextDialogs() {
  QFETCH(bool, block);
  QFETCH(QString, occasion);
  QFETCH(QString, kind);
  QFETCH(QString, query);
  QFETCH(QString, expected);
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));

  QString inBox, presetKind;
  // Both handlers are set up before the trigger because the dialogs are modal and run inside it.
  // The text dialog opens first, and its greetingButton opens this chooser from within it.
  WhenModal<GreetingDialog>([&](GreetingDialog* d) {
    // Read before Narrow changes anything, so that it records the kind the dialog picked by
    // itself.
    presetKind = Child<QComboBox>(d, "kindList")->currentText();
    Narrow(*d, occasion, kind, query);
    QVERIFY(Child<QListWidget>(d, "greetingList")->count() >= 1);
    QListWidget* list = Child<QListWidget>(d, "greetingList");
    // The click goes to the first item's centre inside the list viewport, so selection happens the
    // way a mouse does it. OK has to be enabled only after that.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    QVERIFY(Child<QPushButton>(d, "okButton")->isEnabled());
    QTest::mouseClick(Child<QPushButton>(d, "okButton"), Qt::LeftButton);
  });
  if (block)
    WhenModal<TextBlockDialog>([&](TextBlockDialog* d) {
      QTest::mouseClick(Child<QPushButton>(d, "greetingButton"), Qt::LeftButton);
      inBox = Child<QPlainTextEdit>(d, "textBox")->toPlainText();
      QTest::mouseClick(Child<QPushButton>(d, "okButton"), Qt::LeftButton);
    });
  else
    WhenModal<TextDialog>([&](TextDialog* d) {
      QTest::mouseClick(Child<QPushButton>(d, "greetingButton"), Qt::LeftButton);
      inBox = Child<QLineEdit>(d, "textBox")->text();
      QTest::mouseClick(Child<QPushButton>(d, "okButton"), Qt::LeftButton);
    });
  // Runs the whole chain: text dialog, then chooser, then back to the text dialog. inBox is only
  // filled once this returns.
  w.Action(block ? Command::InsertTextBlock : Command::InsertText)->trigger();
  QCOMPARE(inBox, expected);
  // The one-line text starts on front lines, the block on verses.
  QCOMPARE(presetKind, QString(block ? "Innen" : "Vorderseite"));

  // On the page as chosen (a block keeps its lines).
  Drag(w.View().viewport(), QPoint(120, 120), QPoint(360, 220));
  auto* text = dynamic_cast<dtp::TdtpTextBaseShape*>(Topmost(w));
  QVERIFY(text);
  // Text() is UTF-16 and may store line breaks as "\r\n". These are turned into "\n" so that a
  // block's lines compare equal to the expected verse.
  QCOMPARE(QString::fromStdU16String(text->Text()).replace("\r\n", "\n"), expected);
}

// found says whether at least one entry should remain. An empty query leaves only the occasion and
// kind filters working.
void GreetingChooserTest::filtersNarrowTheList_data() {
  QTest::addColumn<QString>("occasion");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("query");
  QTest::addColumn<bool>("found");
  QTest::newRow("word under its occasion") << "Weihnachten"
                                           << "Alle Arten"
                                           << "weihnacht" << true;
  QTest::newRow("word under every occasion") << "Alle Anlässe"
                                             << "Alle Arten"
                                             << "glück" << true;
  QTest::newRow("word not under another occasion") << "Ostern"
                                                   << "Alle Arten"
                                                   << "weihnacht" << false;
  QTest::newRow("front lines have no verse lines") << "Hochzeit"
                                                   << "Vorderseite"
                                                   << "" << true;
  QTest::newRow("nothing for nonsense") << "Alle Anlässe"
                                        << "Alle Arten"
                                        << "xylofonquark" << false;
}

void GreetingChooserTest::filtersNarrowTheList() {
  QFETCH(QString, occasion);
  QFETCH(QString, kind);
  QFETCH(QString, query);
  QFETCH(bool, found);
  QWidget parent;
  GreetingDialog d(&parent);
  // The book must be read before filtering; without it the list would be empty for reasons other
  // than the filters.
  QVERIFY(d.ReadBook());
  Narrow(d, occasion, kind, query);
  const QStringList shown = Shown(d);
  QCOMPARE(!shown.isEmpty(), found);
  // The label follows the list size: for example, 3 entries give "Sprüche: 3", and an empty list
  // gives "Sprüche: 0".
  QCOMPARE(Child<QLabel>(&d, "countLabel")->text(), QString("Sprüche: %1").arg(shown.size()));
  // Nothing to choose, nothing to confirm.
  QCOMPARE(Child<QPushButton>(&d, "okButton")->isEnabled(), found);
  for (const QString& text : shown) {
    // Every space-separated word of the query must appear in each entry, ignoring case. An empty
    // query yields no words, so only the kind check below applies.
    for (const QString& word : query.split(' ', Qt::SkipEmptyParts))
      QVERIFY2(text.contains(word, Qt::CaseInsensitive), qPrintable(text));
    if (kind == "Vorderseite") QVERIFY2(!text.contains('\n'), qPrintable(text));
  }
  // Under every occasion each entry names its own, and they are not all the same.
  if (occasion == "Alle Anlässe" && found) {
    QSet<QString> occasions;
    const QListWidget* list = Child<QListWidget>(&d, "greetingList");
    // Each entry's tooltip carries its occasion. A missing tooltip would put an empty QString into
    // the set, and at least two different occasions must appear.
    for (int i = 0; i < list->count(); ++i) occasions << list->item(i)->toolTip();
    QVERIFY(!occasions.contains(QString()));
    QVERIFY(occasions.size() > 1);
  }
}

void GreetingChooserTest::missingOrBrokenBookIsSaid_data() {
  // Each row after "missing" is a book with one defect: an entry before any "[...]" header, an
  // unknown occasion name, or bytes that are not UTF-8.
  QTest::addColumn<QByteArray>("book"); // empty: no book at all
  QTest::newRow("missing") << QByteArray();
  QTest::newRow("entry outside an occasion") << QByteArray("Vorne: Hallo\n");
  QTest::newRow("unknown occasion") << QByteArray("[Namenstag]\nVorne: Hallo\n");
  QTest::newRow("not UTF-8") << QByteArray("[Geburtstag]\nVorne: Gr\xfc\xdf\n");
}

void GreetingChooserTest::missingOrBrokenBookIsSaid() {
  QFETCH(QByteArray, book);
  QTemporaryDir folder;
  QVERIFY(QDir(folder.path()).mkpath("img"));
  // The file is only written for non-empty rows, so "missing" leaves the folder with just its img
  // subfolder.
  if (!book.isEmpty()) {
    QFile file(folder.filePath("sprueche.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(book);
  }
  // Set up before the window is made, so the window looks in the temporary folder. The message
  // check below confirms this through the file path it names.
  const AssetsFolderOverride assets(folder.path());
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QString message, inBox;
  bool chooserShown = false;
  // Answers the error box with OK and keeps its text in message for the checks at the end.
  AnswerMessageBox(QMessageBox::Ok, &message);
  // If this handler ever runs, the chooser was opened despite the broken book. It only notes that
  // fact and closes the dialog.
  QPointer<QTimer> chooser = WhenModal<GreetingDialog>([&chooserShown](GreetingDialog* d) {
    chooserShown = true;
    d->reject();
  });
  WhenModal<TextBlockDialog>([&](TextBlockDialog* d) {
    // Own text is entered before pressing greetingButton, so that the check at the end proves a
    // failed book leaves the text as it was.
    Child<QPlainTextEdit>(d, "textBox")->setPlainText("Mein eigener Text");
    QTest::mouseClick(Child<QPushButton>(d, "greetingButton"), Qt::LeftButton);
    inBox = Child<QPlainTextEdit>(d, "textBox")->toPlainText();
    d->reject();
  });
  w.Action(Command::InsertTextBlock)->trigger();
  // Removes the chooser handler's pending timer so it cannot catch a dialog after this test. If
  // the timer is already gone, the QPointer is null and deleting it does nothing.
  delete chooser.data();
  QVERIFY2(message.startsWith("Die Sprüche konnten nicht gelesen werden."), qPrintable(message));
  // The message has to name the file with native separators, for example backslashes on Windows.
  QVERIFY(message.contains(QDir::toNativeSeparators(folder.filePath("sprueche.txt"))));
  QVERIFY(!chooserShown);
  QCOMPARE(inBox, QString("Mein eigener Text"));
}

QTEST_MAIN(GreetingChooserTest)
#include "greeting_chooser_test.moc"
