// The window in each language it speaks: the program's catalogue and Qt's are loaded, then
// every text a person can read in the main window, its menus, tool bars, popup menu, every
// dialog of the program and Qt's stock dialogs it opens is collected and checked for the
// other language. Also which language the start-up chooses.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

#include "app/ui/dialogs/settings_dialog.h"
#include "app/ui/language.h"
#include "app/ui/view/page_list.h"
#include "card_fixture.h"
#include "engine/engine_classes.h"
#include "engine/model/document.h"
#include "ui_support.h"

using namespace kartolino;
using namespace kartolino::test;

namespace {

// A text as a person reads it: without mnemonics and markup.
QString Readable(QString text) {
  // Tags become a space rather than nothing, so that words on either side of a tag such as "<br>"
  // stay apart until simplified() collapses the whitespace. An escaped "&&" is parked on a
  // placeholder while the lone mnemonic markers are removed, then restored as one literal
  // ampersand: "&Datei && mehr" becomes "Datei & mehr".
  text.replace(QRegularExpression("<[^>]*>"), " ");
  text.replace("&&", "\x01");
  text.remove('&');
  text.replace("\x01", "&");
  return text.simplified();
}

// Every readable text of `root` and its descendants, each with where it was found.
class Texts {
public:
  // Texts that are empty once cleaned, such as tag-only or whitespace-only ones, are dropped. Each
  // entry is stored as "where: text", and the language check later splits on the first ": " to
  // test only the text part.
  void Add(const QString& where, const QString& text) {
    const QString readable = Readable(text);
    if (!readable.isEmpty()) m_Texts << where + ": " + readable;
  }

  // Separators carry no readable text. The shortcut is taken as NativeText because that form uses
  // the installed translation's key names, for example "Strg+N" under German and "Ctrl+N" under
  // English.
  void AddAction(const QString& where, const QAction* a) {
    if (a->isSeparator()) return;
    Add(where + " action", a->text());
    Add(where + " action icon text", a->iconText());
    Add(where + " action hint", a->toolTip());
    Add(where + " action status", a->statusTip());
    Add(where + " action shortcut", a->shortcut().toString(QKeySequence::NativeText));
  }

  // The location has the form "objectName (ClassName)", and the test relies on that form to find
  // the question and file dialogs by name. The casts are checked one after another rather than as
  // alternatives, so a widget that is several of these kinds contributes all of its texts.
  void AddWidget(QWidget* w) {
    const QString where = QString("%1 (%2)").arg(w->objectName(), w->metaObject()->className());
    Add(where + " title", w->windowTitle());
    Add(where + " hint", w->toolTip());
    Add(where + " status", w->statusTip());
    if (auto* l = qobject_cast<QLabel*>(w)) Add(where, l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) Add(where, b->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) Add(where, g->title());
    if (auto* m = qobject_cast<QMenu*>(w)) Add(where, m->title());
    if (auto* e = qobject_cast<QLineEdit*>(w)) Add(where + " placeholder", e->placeholderText());
    if (auto* c = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < c->count(); ++i) Add(where + " entry", c->itemText(i));
    // A header without a model has no column titles to read, so it is skipped.
    if (auto* h = qobject_cast<QHeaderView*>(w); h && h->model())
      for (int i = 0; i < h->count(); ++i)
        Add(where + " column", h->model()->headerData(i, h->orientation()).toString());
    for (const QAction* a : w->actions()) AddAction(where, a);
  }

  // findChildren searches recursively, so everything below the root is walked, including dialogs
  // that have the root as their parent.
  void AddTree(QWidget* root) {
    AddWidget(root);
    for (QWidget* w : root->findChildren<QWidget*>()) AddWidget(w);
  }

  const QStringList& All() const { return m_Texts; }

private:
  QStringList m_Texts;
};

// The texts of the next modal widget of kind T, which is then closed by `close`.
template <class T> void CollectModal(Texts& texts, std::function<void(T*)> close) {
  // The handler runs later, inside the modal dialog's own event loop, so `texts` must outlive that
  // dialog. The watcher must also be installed before the call that opens the dialog, because
  // exec() blocks. The `close` callback has to end the modal loop so that the opening call can
  // return.
  WhenModal<T>([&texts, close](T* w) {
    texts.AddTree(w);
    close(w);
  });
}

} // namespace

class TranslationsTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;

private slots:
  // Puts German back at the end, whichever language the last data row of windowSpeaksOneLanguage
  // installed.
  void cleanupTestCase() { InstallLanguage("de"); }

  void availableLanguages() {
    const QStringList codes = AvailableLanguages();
    // The program's own German is expected as the first available language.
    QCOMPARE(codes.value(0), QString("de"));
    QVERIFY2(codes.contains("en"), qPrintable(codes.join(',')));
    QCOMPARE(LanguageName("de"), QString("Deutsch"));
    QCOMPARE(LanguageName("en"), QString("English"));
  }

  // These rows pin down the rules. A known setting wins over the system languages, and the unknown
  // setting "xx" is ignored. Otherwise the first system language with a catalogue wins, matched by
  // its language part: "fr-FR", "en-GB" gives "en". With no match, or with "C", or with no system
  // language at all, the result is German.
  void chooseLanguage_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QStringList>("system");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("German system") << "" << QStringList{"de-DE", "de"} << "de";
    QTest::newRow("English system") << "" << QStringList{"en-US", "en"} << "en";
    QTest::newRow("British system") << "" << QStringList{"en-GB"} << "en";
    QTest::newRow("LANGUAGE with English second") << "" << QStringList{"fr-FR", "en-GB"} << "en";
    QTest::newRow("a language without catalogue") << "" << QStringList{"fr-FR"} << "de";
    QTest::newRow("C locale") << "" << QStringList{"C"} << "de";
    QTest::newRow("no system language") << "" << QStringList{} << "de";
    QTest::newRow("setting English, German system") << "en" << QStringList{"de-DE"} << "en";
    QTest::newRow("setting German, English system") << "de" << QStringList{"en-US"} << "de";
    QTest::newRow("setting unknown") << "xx" << QStringList{"en-US"} << "en";
  }
  void chooseLanguage() {
    QFETCH(QString, setting);
    QFETCH(QStringList, system);
    QFETCH(QString, chosen);
    QCOMPARE(ChooseLanguage(setting, system), chosen);
  }

  // "Sprache" in the settings dialog: stored for the next start; the system's language
  // is the absence of a choice.
  void languageSetting_data() {
    // An invalid QVariant in "stored" means the key is absent. Choosing the system's language
    // removes the setting rather than storing an empty string.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("English chosen") << ""
                                    << "en" << QVariant("en");
    QTest::newRow("German chosen") << "en"
                                   << "de" << QVariant("de");
    QTest::newRow("back to the system's") << "en"
                                          << "" << QVariant();
    QTest::newRow("the system's kept") << ""
                                       << "" << QVariant();
  }
  void languageSetting() {
    QFETCH(QString, before);
    QFETCH(QString, chosen);
    QFETCH(QVariant, stored);
    {
      // The braces destroy the QSettings object before the window is created, so the window reads
      // the prepared value. The key is removed first so that each row starts from nothing.
      QSettings store("Zelvora", "Kartolino");
      store.remove("SETUP/SPRACHE");
      if (!before.isEmpty()) store.setValue("SETUP/SPRACHE", before);
    }
    auto w = ShownWindow();
    QString shown;
    // The handler is installed before EditSettings() because that call runs the dialog modally and
    // returns only after OK is clicked.
    WhenModal<SettingsDialog>([&shown, chosen](SettingsDialog* d) {
      shown = d->Language();
      QComboBox* languages = Child<QComboBox>(d, "languageList");
      languages->setCurrentIndex(languages->findData(chosen));
      Child<QPushButton>(d, "okButton")->click();
    });
    w->EditSettings();
    // The dialog must show the stored setting it started from, not the system's language.
    QCOMPARE(shown, before);
    QCOMPARE(StoredSetting("SPRACHE"), stored);
  }

  void windowSpeaksOneLanguage_data() {
    QTest::addColumn<QString>("code");
    // Whole words that must not appear.
    QTest::addColumn<QStringList>("foreign");
    // The check for ä, ö, ü and ß applies only where this column is false, which is the English
    // row.
    QTest::addColumn<bool>("umlautsAllowed");
    QTest::addColumn<QString>("newCardKey");
    QTest::addColumn<QString>("deleteKey");
    QTest::addColumn<QChar>("decimalPoint");
    // English as Qt writes it in its dialogs, buttons and key names.
    QTest::newRow("German") << "de"
                            << QStringList{"Cancel",
                                           "Open",
                                           "Save",
                                           "Look in",
                                           "File name",
                                           "Files of type",
                                           "Yes",
                                           "No",
                                           "Ctrl",
                                           "Del",
                                           "Close",
                                           "Apply",
                                           "Reset",
                                           "Help",
                                           "Print",
                                           "Select Font",
                                           "Font style",
                                           "Size",
                                           "Effects",
                                           "Strikeout",
                                           "Underline",
                                           "Sample",
                                           "Writing System",
                                           "Hue",
                                           "Basic colors",
                                           "Custom colors",
                                           "Pick Screen Color",
                                           "Options",
                                           "Properties",
                                           "Printer",
                                           "Date Modified",
                                           "Detail View",
                                           "List View",
                                           "Back",
                                           "Forward",
                                           "Parent Directory",
                                           "Create New Folder",
                                           "Page",
                                           "Alpha",
                                           "Blur",
                                           "millimeter"}
                            << true << "Strg+N"
                            << "Entf" << QChar(',');
    // The program's German and the German key names.
    QTest::newRow("English")
        << "en" << QStringList{"Karte",      "Datei",  "Bearbeiten", "Einfügen",  "Abbrechen",
                               "Schatten",   "Farbe",  "Hilfe",      "Rahmen",    "Deckkraft",
                               "Helligkeit", "Seite",  "Speichern",  "Drucken",   "Einstellungen",
                               "Schriftart", "und",    "oder",       "der",       "die",
                               "das",        "mit",    "Strg",       "Entf",      "Innenseite",
                               "Ja",         "Nein",   "Bild",       "Textur",    "links",
                               "rechts",     "oben",   "unten",      "Unbenannt", "Abstand",
                               "Breite",     "Winkel", "Welle",      "Ein",       "Vorderseite",
                               "Postkarte",  "Minuten"}
        << false << "Ctrl+N"
        << "Del" << QChar('.');
  }
  void windowSpeaksOneLanguage() {
    QFETCH(QString, code);
    QFETCH(QStringList, foreign);
    QFETCH(bool, umlautsAllowed);
    QFETCH(QString, newCardKey);
    QFETCH(QString, deleteKey);
    QFETCH(QChar, decimalPoint);
    // The language is installed before the window is created, so every text the window builds
    // comes from that catalogue.
    QVERIFY(InstallLanguage(code));

    auto w = ShownWindow();
    w->PrintPreview();
    Texts texts;
    texts.AddTree(w.get());
    // Page list entries are model data rather than widgets, so they are read row by row from
    // column 0.
    const QAbstractItemModel* pages = Child<PageList>(w.get(), "pageList")->model();
    for (int row = 0; row < pages->rowCount(); ++row)
      texts.Add("page list", pages->index(row, 0).data().toString());

    // The question before unsaved changes are lost, and the card's file dialogs.
    w->Card().SetModified(true);
    // With the card marked as modified, closing the window asks a question first. Its cancel
    // button keeps the window open for the rest of the test.
    CollectModal<QMessageBox>(
        texts, [](QMessageBox* box) { box->findChild<QPushButton*>("cancelButton")->click(); });
    w->close();
    CollectModal<QFileDialog>(texts, [](QFileDialog* d) { d->reject(); });
    w->SaveCardUnder();
    // Clearing the modified flag keeps the unsaved-changes question from coming up before the load
    // dialog, which the waiting file-dialog watcher expects.
    w->Card().SetModified(false);
    CollectModal<QFileDialog>(texts, [](QFileDialog* d) { d->reject(); });
    w->LoadCard();

    // Qt's stock dialogs as the window opens them, and its own question buttons.
    QColorDialog colors(w.get());
    // These stock dialogs are constructed but never shown. Walking their child widgets is enough
    // to read the texts that come from Qt's own catalogue.
    texts.AddTree(&colors);
    QFontDialog fonts(w.get());
    texts.AddTree(&fonts);
    QPrinter printer;
    QPrintDialog print(&printer, w.get());
    texts.AddTree(&print);
    // The Yes, No and Cancel buttons carry Qt's standard button texts, which must also be
    // translated.
    QMessageBox question(QMessageBox::Question, "Kartolino", "?",
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, w.get());
    texts.AddTree(&question);
    // The questions and file dialogs were up and walked.
    for (const char* name : {"closeQuestion", "saveDialog", "loadDialog"})
      QVERIFY2(!texts.All().filter(QString(name) + " (").isEmpty(), name);
    // Guards against a walk that collected almost nothing and would pass the word check vacuously.
    QVERIFY(texts.All().size() > 300);

    QStringList wrong;
    // The word list is joined without escaping, so an entry must not contain regex metacharacters.
    // The \b anchors make matching whole-word and case-sensitive: "die" does not hit "Dieses", and
    // "und" does not hit "Und".
    const QRegularExpression words("\\b(" + foreign.join('|') + ")\\b");
    const QRegularExpression umlauts("[äöüÄÖÜß]");
    for (const QString& text : texts.All()) {
      // Only the text after the first ": " is tested, so object and class names in the location,
      // which are English identifiers, never count as foreign.
      const QString readable = text.section(": ", 1);
      if (words.match(readable).hasMatch() ||
          (!umlautsAllowed && umlauts.match(readable).hasMatch()))
        wrong << text;
    }
    // The same text often appears in many widgets, so repeats are removed to keep the failure
    // message short.
    wrong.removeDuplicates();
    QVERIFY2(wrong.isEmpty(), qPrintable("\n" + wrong.join('\n')));

    // The key names in the menus and the decimal point of numbers shown and typed.
    const auto shortcut = [&w](Command id) {
      return w->Action(id)->shortcut().toString(QKeySequence::NativeText);
    };
    QCOMPARE(shortcut(Command::NewCard), newCardKey);
    QCOMPARE(shortcut(Command::Delete), deleteKey);
    // The settings dialog is looked up as a direct child of the window, and the spin box inside it
    // is looked up with that dialog as the parent.
    QDoubleSpinBox* spacing =
        Child<QDoubleSpinBox>(Child<SettingsDialog>(w.get(), "settingsDialog"), "spacingBox");
    // With 2.5, German should show "2,5" and English "2.5".
    spacing->setValue(2.5);
    QVERIFY2(spacing->text().contains(decimalPoint), qPrintable(spacing->text()));
    // Typed text must be parsed with the same decimal point: "1,25" under German gives 1.25.
    QCOMPARE(spacing->valueFromText(QString("1") + decimalPoint + "25"), 1.25);
  }
};

// QTEST_MAIN creates the QApplication that the widgets and modal loops need, then runs every
// private slot.
QTEST_MAIN(TranslationsTest)
#include "translations_test.moc"
