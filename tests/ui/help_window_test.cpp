// The help in both languages: the page the window's language gets, every menu entry a page
// names as the window really has it and every button, window and page it names as the
// program's texts have it, the pictures it shows, and the help window's search and contents
// list.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

#include "app/ui/help_window.h"
#include "app/ui/language.h"
#include "card_fixture.h"
#include "engine/engine_classes.h"
#include "ui_support.h"

using namespace kartolino;
using namespace kartolino::test;

namespace {

const QString kHelpFolder = KARTOLINO_SOURCE_DIR "/assets/hilfe/";
const QString kStep = QStringLiteral(" › ");

// The help page of each language the window speaks.
QString PageOf(const QString& code) {
  return kHelpFolder + (code == "de" ? QString("index.htm") : "index_" + code + ".htm");
}

QString Read(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

// A menu text as the page writes it: without the mnemonic marker ("&&" is a plain "&") and
// the shortcut after a tab.
QString Plain(const QString& text) {
  QString plain;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == '\t') break;
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') plain += '&';
      ++i;
      if (i < text.size() && text[i] != '&') plain += text[i];
      continue;
    }
    plain += text[i];
  }
  return plain;
}

// Every entry of `menu` and its submenus as a path "Menü › Eintrag › Untereintrag".
void CollectEntries(const QMenu& menu, const QString& prefix, QSet<QString>& paths) {
  for (const QAction* a : menu.actions()) {
    if (a->isSeparator()) continue;
    const QString path = prefix.isEmpty() ? Plain(a->text()) : prefix + kStep + Plain(a->text());
    paths << path;
    if (a->menu()) CollectEntries(*a->menu(), path, paths);
  }
}

// The menu bar's menus with their entries, and the right-click menu's entries (its own
// paths start with its entries).
QSet<QString> MenuEntries(MainWindow& w) {
  QSet<QString> paths;
  for (const QAction* a : w.menuBar()->actions())
    if (a->menu()) {
      paths << Plain(a->text());
      CollectEntries(*a->menu(), Plain(a->text()), paths);
    }
  if (const QMenu* popup = Child<QMenu>(&w, "popupMenu")) CollectEntries(*popup, QString(), paths);
  return paths;
}

// The menu texts `html` marks (<span class="menu">…</span>), as a person reads them.
QStringList MarkedMenuTexts(const QString& html) {
  static const QRegularExpression marked("<span class=\"menu\">(.*?)</span>",
                                         QRegularExpression::DotMatchesEverythingOption);
  QStringList texts;
  for (auto m = marked.globalMatch(html); m.hasNext();) {
    QString text = m.next().captured(1);
    text.replace("&nbsp;", " ").replace("&amp;", "&");
    texts << text.simplified();
  }
  return texts;
}

// The marked menu texts of `html` that name no entry of `entries`.
QStringList UnknownMenuTexts(const QString& html, const QSet<QString>& entries) {
  QStringList unknown;
  for (const QString& text : MarkedMenuTexts(html))
    if (!entries.contains(text)) unknown << text;
  return unknown;
}

// The names of buttons, fields, windows and pages `html` marks (<span class="name">…</span>).
QStringList MarkedNames(const QString& html) {
  static const QRegularExpression marked("<span class=\"name\">(.*?)</span>",
                                         QRegularExpression::DotMatchesEverythingOption);
  QStringList names;
  for (auto m = marked.globalMatch(html); m.hasNext();) names << m.next().captured(1).simplified();
  return names;
}

// A text of the program's as a page names it: without the mnemonic marker and the colon
// after a field's label.
QString AsNamed(const QString& text) {
  QString named = Plain(text).trimmed();
  if (named.endsWith(':')) named.chop(1);
  return named;
}

// Every text the program shows, in German (the catalogue's sources) or in `code`'s language
// (its translations), as a page names it.
QSet<QString> ProgramTexts(const QString& code) {
  const QString catalogue = Read(KARTOLINO_SOURCE_DIR "/translations/kartolino_en.ts");
  static const QRegularExpression message(
      "<source>(.*?)</source>\\s*<translation[^>]*>(.*?)</translation>",
      QRegularExpression::DotMatchesEverythingOption);
  QSet<QString> texts;
  for (auto m = message.globalMatch(catalogue); m.hasNext();) {
    const auto match = m.next();
    QString text = match.captured(code == "de" ? 1 : 2);
    text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'");
    text.replace("&amp;", "&");
    texts << AsNamed(text);
  }
  return texts;
}

// The second-level headings of `html` as the contents list shows them.
QStringList Chapters(const QString& html) {
  static const QRegularExpression heading("<h2[^>]*>(.*?)</h2>",
                                          QRegularExpression::DotMatchesEverythingOption);
  QStringList chapters;
  for (auto m = heading.globalMatch(html); m.hasNext();)
    chapters << m.next().captured(1).remove(QRegularExpression("<[^>]*>")).simplified();
  return chapters;
}

} // namespace

class HelpWindowTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;

private slots:
  void cleanup() { InstallLanguage("de"); }

  // The window's language picks its page; a language without a page of its own gets the
  // German one.
  void pageFollowsTheLanguage_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("heading");
    QTest::newRow("German") << "de"
                            << "index.htm"
                            << "Kartolino – Hilfe"
                            << "1. Eine Karte beginnen";
    QTest::newRow("English") << "en"
                             << "index_en.htm"
                             << "Kartolino – Help"
                             << "1. Starting a card";
    QTest::newRow("French, no page") << "fr"
                                     << "index.htm"
                                     << "Kartolino – Hilfe"
                                     << "1. Eine Karte beginnen";
  }
  void pageFollowsTheLanguage() {
    QFETCH(QString, code);
    QFETCH(QString, file);
    QFETCH(QString, title);
    QFETCH(QString, heading);
    InstallLanguage(code);
    HelpWindow help;
    help.ShowHelp();
    auto* browser = Child<QTextBrowser>(&help, "helpBrowser");
    QVERIFY(browser);
    QCOMPARE(browser->source().fileName(), file);
    QCOMPARE(help.windowTitle(), title);
    auto* contents = Child<QListWidget>(&help, "helpContents");
    QVERIFY(contents && contents->count() > 0);
    QCOMPARE(contents->item(0)->text(), heading);
  }

  // Every menu entry a page names is one the window shows in that language (the mnemonic
  // marker aside), in the menu bar or the right-click menu.
  void menuTextsAreTheWindows_data() {
    QTest::addColumn<QString>("code");
    QTest::newRow("German") << "de";
    QTest::newRow("English") << "en";
  }
  void menuTextsAreTheWindows() {
    QFETCH(QString, code);
    QVERIFY(InstallLanguage(code));
    auto w = ShownWindow();
    const QSet<QString> entries = MenuEntries(*w);
    const QString html = Read(PageOf(code));
    QVERIFY(MarkedMenuTexts(html).size() > 30);
    const QStringList unknown = UnknownMenuTexts(html, entries);
    QVERIFY2(unknown.isEmpty(), qPrintable("not in the window's menus: " + unknown.join(" | ")));
  }

  // What the check finds in a page: a wrong entry or one under the wrong menu, whatever the
  // mnemonics; the entries and submenus the window has pass.
  void menuCheckFindsWrongTexts_data() {
    QTest::addColumn<QString>("marked");
    QTest::addColumn<bool>("known");
    QTest::newRow("an entry") << "Datei › Neue Karte" << true;
    QTest::newRow("a menu") << "Ausrichtung" << true;
    QTest::newRow("a submenu") << "Datei › Zuletzt geöffnet" << true;
    QTest::newRow("right-click submenu entry") << "Reihenfolge › ganz nach hinten" << true;
    QTest::newRow("right-click entry") << "Füllung und Schatten" << true;
    QTest::newRow("over two lines") << "Datei ›\n   Karte speichern unter …" << true;
    QTest::newRow("a wrong entry") << "Datei › Speichern unter …" << false;
    QTest::newRow("under the wrong menu") << "Bearbeiten › Neue Karte" << false;
    QTest::newRow("without its menu") << "Neue Karte" << false;
    QTest::newRow("a menu that is not there") << "Extras" << false;
    QTest::newRow("an entry of the tool bar only") << "Einfügen › Textblock" << false;
  }
  void menuCheckFindsWrongTexts() {
    QFETCH(QString, marked);
    QFETCH(bool, known);
    auto w = ShownWindow();
    const QString html = "<p>Wählen Sie <span class=\"menu\">" + marked + "</span>.</p>";
    const QStringList unknown = UnknownMenuTexts(html, MenuEntries(*w));
    QCOMPARE(unknown.isEmpty(), known);
  }

  // The buttons, fields, windows and pages a page names in quotes are among the program's
  // texts in that language; a name the program does not have is found.
  void namesAreThePrograms_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("unknown");
    QTest::newRow("German page") << "de" << Read(PageOf("de")) << QStringList{};
    QTest::newRow("English page") << "en" << Read(PageOf("en")) << QStringList{};
    const QString names = "<span class=\"name\">Beide Seiten drucken</span> "
                          "<span class=\"name\">Anlass</span> "
                          "<span class=\"name\">Beidseitig drucken</span>";
    QTest::newRow("German names") << "de" << names << QStringList{"Beidseitig drucken"};
    QTest::newRow("German names in English")
        << "en" << names << QStringList{"Beide Seiten drucken", "Anlass", "Beidseitig drucken"};
  }
  void namesAreThePrograms() {
    QFETCH(QString, code);
    QFETCH(QString, html);
    QFETCH(QStringList, unknown);
    const QSet<QString> texts = ProgramTexts(code);
    QVERIFY(texts.size() > 300);
    const QStringList names = MarkedNames(html);
    QVERIFY(!names.isEmpty());
    QStringList missing;
    for (const QString& name : names)
      if (!texts.contains(name)) missing << name;
    QCOMPARE(missing, unknown);
  }

  // Mnemonic markers are no part of what a page names.
  void mnemonicsAreIgnored_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    QTest::newRow("none") << "Neue Karte"
                          << "Neue Karte";
    QTest::newRow("first letter") << "&Datei"
                                  << "Datei";
    QTest::newRow("inside") << "Karte spei&chern"
                            << "Karte speichern";
    QTest::newRow("a plain ampersand") << "Schriftart && &Größe"
                                       << "Schriftart & Größe";
    QTest::newRow("a shortcut after a tab") << "&Neue Karte\tCtrl+N"
                                            << "Neue Karte";
  }
  void mnemonicsAreIgnored() {
    QFETCH(QString, text);
    QFETCH(QString, plain);
    QCOMPARE(Plain(text), plain);
  }

  // Every picture a page shows is in the help folder.
  void picturesAreThere_data() {
    QTest::addColumn<QString>("code");
    QTest::newRow("German") << "de";
    QTest::newRow("English") << "en";
  }
  void picturesAreThere() {
    QFETCH(QString, code);
    static const QRegularExpression image("<img src=\"([^\"]+)\"");
    int pictures = 0;
    for (auto m = image.globalMatch(Read(PageOf(code))); m.hasNext(); ++pictures) {
      const QString file = m.next().captured(1);
      QVERIFY2(QFileInfo::exists(kHelpFolder + file), qPrintable(file));
    }
    QVERIFY(pictures >= 8);
  }

  // The contents list holds the page's chapters; choosing one brings its heading to the top.
  void contentsListJumpsToAChapter() {
    HelpWindow help;
    help.ShowHelp();
    auto* list = Child<QListWidget>(&help, "helpContents");
    QVERIFY(list);
    QListWidget& contents = *list;
    QTextBrowser& browser = *Child<QTextBrowser>(&help, "helpBrowser");
    QStringList listed;
    for (int row = 0; row < contents.count(); ++row) listed << contents.item(row)->text();
    QCOMPARE(listed, Chapters(Read(PageOf("de"))));
    QTRY_VERIFY(browser.isVisible());
    for (const int row : {7, 2}) {
      QListWidgetItem* item = contents.item(row);
      contents.scrollToItem(item);
      QTest::mouseClick(contents.viewport(), Qt::LeftButton, {},
                        contents.visualItemRect(item).center());
      QCOMPARE(browser.textCursor().block().text(), item->text());
      const QRect heading = browser.cursorRect();
      QVERIFY2(heading.top() >= 0 && heading.top() < browser.viewport()->height() / 3,
               qPrintable(QString::number(heading.top())));
    }
  }

  // Typing marks every place the word appears, whatever its case, and selects the first;
  // Return steps to the next and from the last back to the first.
  void searchMarksAndStepsThroughEveryPlace() {
    HelpWindow help;
    help.ShowHelp();
    QTextBrowser& browser = *Child<QTextBrowser>(&help, "helpBrowser");
    auto* field = Child<QLineEdit>(&help, "helpSearch");
    auto* label = Child<QLabel>(&help, "helpFound");
    QVERIFY(field && label);
    QLineEdit& search = *field;
    const QLabel& found = *label;
    const QString plain = browser.toPlainText();
    const int places = static_cast<int>(plain.count("drucker", Qt::CaseInsensitive));
    QVERIFY(places > 5);

    QTest::keyClicks(&search, "Drucker");
    QCOMPARE(browser.extraSelections().size(), places);
    QCOMPARE(found.text(), QString("1 von %1").arg(places));
    QCOMPARE(browser.textCursor().selectedText().toLower(), QString("drucker"));
    const int first = browser.textCursor().selectionStart();
    QCOMPARE(first, static_cast<int>(plain.indexOf("drucker", 0, Qt::CaseInsensitive)));

    // Each place found is in sight.
    const auto inSight = [&browser] {
      const QRect place = browser.cursorRect();
      return place.top() >= 0 && place.bottom() <= browser.viewport()->height();
    };
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    int before = first;
    for (int n = 2; n <= places; ++n) {
      QTest::keyClick(&search, Qt::Key_Return);
      QCOMPARE(found.text(), QString("%1 von %2").arg(n).arg(places));
      QVERIFY(browser.textCursor().selectionStart() > before);
      QVERIFY2(inSight(), qPrintable(QString::number(n)));
      before = browser.textCursor().selectionStart();
    }
    QTest::keyClick(&search, Qt::Key_Return);
    QCOMPARE(found.text(), QString("1 von %1").arg(places));
    QCOMPARE(browser.textCursor().selectionStart(), first);

    // A word the page does not have, then nothing.
    search.setText("Xylophon");
    QCOMPARE(found.text(), QString("Nicht gefunden"));
    QVERIFY(browser.extraSelections().isEmpty());
    search.clear();
    QVERIFY(found.text().isEmpty());
    QVERIFY(browser.extraSelections().isEmpty());
  }
};

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
