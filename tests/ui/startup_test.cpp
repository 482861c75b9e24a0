// The window as it starts: the start-up pages, the settings read from the store, the
// layout of menus and toolbars, the command table, and the enabling rule of the object
// commands over the selection.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "app/card/card_formats.h"
#include "app/ui/view/page_list.h"
#include "app/ui/view/ruler_widget.h"
#include "card_fixture.h"
#include "engine/engine_classes.h"
#include "window_support.h"

using namespace kartolino;
using namespace kartolino::test;

namespace {

// The object commands by their button captions.
const QList<QPair<QString, Command>> kObjectCommands = {
    {"Rundung", Command::Rounding},  {"Fett", Command::Bold},
    {"Kursiv", Command::Italic},     {"Schatten", Command::Shadow},
    {"Deckkraft", Command::Opacity}, {"Helligkeit", Command::Brightness},
    {"Füllung", Command::Fill},      {"Schriftart", Command::Font},
    {"Rahmen", Command::Frame},      {"Farbe", Command::Color}};

// A toolbar as "caption|hint" entries, "-" for a separator; a button that shows only its
// picture has no caption.
QStringList BarEntries(QToolBar* bar) {
  // One entry per action in the bar's order, so a single comparison covers order, separators,
  // captions and hints.
  QStringList entries;
  for (QAction* a : bar->actions()) {
    if (a->isSeparator()) {
      entries << "-";
      continue;
    }
    // widgetForAction gives null when the action has no widget, and qobject_cast gives null for a
    // widget that is no tool button; both become "?".
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
    // An icon-only button yields an empty caption even when it has text, so "|Vergrößern" means a
    // picture button with that hint.
    const QString caption = !button                                               ? QString("?")
                            : button->toolButtonStyle() == Qt::ToolButtonIconOnly ? QString()
                                                                                  : button->text();
    // For example "Text|Text einfügen" for a button showing the caption Text.
    entries << caption + "|" + a->toolTip();
  }
  return entries;
}

} // namespace

class StartupTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;

private slots:
  // QTest calls init before every test function and every data row, so each starts from the
  // settings store as ResetSettings leaves it.
  void init() { ResetSettings(); }

  void startupPages() {
    auto w = ShownWindow();
    // The inside page is as wide as both outer pages together, 210 = 2 × 105.
    const QList<PageInfo> expected = {{"Außenseite, vorne", 105, 148},
                                      {"Innenseite", 210, 148},
                                      {"Außenseite, hinten", 105, 148}};
    QCOMPARE(Pages(w->Card()), expected);
    QCOMPARE(w->Card().CurrentPageIndex(), 0);
    QCOMPARE(w->CardFormat(), dtp::card::TCardFormatId::A4FoldedToA6Portrait);
    // "[*]" is where Qt places the modified marker; it shows only while windowModified is set,
    // which the next line checks is not.
    QCOMPARE(w->windowTitle(), QString("Unbenannt[*] – Kartolino 2.0"));
    QVERIFY(!w->isWindowModified());
    // The status text must equal the format table's text for this format, and below that text must
    // equal the literal, so a change in the table is caught too.
    QCOMPARE(w->StatusText(),
             QString::fromUtf8(
                 dtp::card::CardFormat(dtp::card::TCardFormatId::A4FoldedToA6Portrait).Text));
    QCOMPARE(w->StatusText(),
             QString("DIN A4 (gefaltet A6) - hoch, einmal gefaltet, 2 Karten/Blatt"));
    // A fresh card has nothing to save.
    QVERIFY(!w->Card().Modified());
    QVERIFY(!w->CloseNeedsQuestion());
  }

  // Each row gives stored key-value pairs and what the window should read from them; values a row
  // does not store keep the defaults of the first row.
  void settingsAtStartup_data() {
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<int>("designFilter");
    QTest::addColumn<int>("quality");
    QTest::addColumn<bool>("showGrid");
    QTest::addColumn<int>("helper");
    QTest::addColumn<float>("gridSize");
    QTest::addColumn<bool>("snap");
    QTest::addColumn<int>("printFilter");
    QTest::addColumn<int>("printQuality");

    // Defaults with nothing stored: design filter 2 with linear quality, no grid, grid size 1.0,
    // print filter 6, print quality 2.
    QTest::newRow("nothing stored") << QStringList{} << 2 << int(dtp::sfLinear) << false
                                    << int(dtp::hmNone) << 1.0f << false << 6 << 2;
    // ABSTAND is read in hundredths, 150 becoming 1.5; HG 1 turns on grid, grid helper and
    // snapping together.
    QTest::newRow("grid 1.5 mm") << QStringList{"ABSTAND", "150", "HG", "1"} << 2
                                 << int(dtp::sfLinear) << true << int(dtp::hmGrid) << 1.5f << true
                                 << 6 << 2;
    // HG acts as a flag: -3, like any value other than 0, turns the grid on.
    QTest::newRow("HG any non-zero") << QStringList{"HG", "-3"} << 2 << int(dtp::sfLinear) << true
                                     << int(dtp::hmGrid) << 1.0f << true << 6 << 2;
    // With HG 0 the stored ABSTAND of 250 is not taken; the grid size stays 1.0.
    QTest::newRow("HG 0 keeps the grid off")
        << QStringList{"HG", "0", "ABSTAND", "250"} << 2 << int(dtp::sfLinear) << false
        << int(dtp::hmNone) << 1.0f << false << 6 << 2;
    // A value that is no number falls back to the default filter 2.
    QTest::newRow("Z1 not a number") << QStringList{"Z1", "x"} << 2 << int(dtp::sfLinear) << false
                                     << int(dtp::hmNone) << 1.0f << false << 6 << 2;
    // 9 is kept as the design filter while the card's quality stays linear, so the filter number
    // and the quality are decided separately.
    QTest::newRow("Z1 outside the filters") << QStringList{"Z1", "9"} << 9 << int(dtp::sfLinear)
                                            << false << int(dtp::hmNone) << 1.0f << false << 6 << 2;
    // Filter 5 selects Lanczos quality.
    QTest::newRow("Z1 Lanczos") << QStringList{"Z1", "5"} << 5 << int(dtp::sfLanczos) << false
                                << int(dtp::hmNone) << 1.0f << false << 6 << 2;
    QTest::newRow("print values") << QStringList{"Z2", "1", "DQ", "3"} << 2 << int(dtp::sfLinear)
                                  << false << int(dtp::hmNone) << 1.0f << false << 1 << 3;
    // DQ 4 lies outside the qualities and gives back the default 2.
    QTest::newRow("DQ outside the qualities")
        << QStringList{"DQ", "4"} << 2 << int(dtp::sfLinear) << false << int(dtp::hmNone) << 1.0f
        << false << 6 << 2;
  }

  void settingsAtStartup() {
    QFETCH(QStringList, stored);
    QFETCH(int, designFilter);
    QFETCH(int, quality);
    QFETCH(bool, showGrid);
    QFETCH(int, helper);
    QFETCH(float, gridSize);
    QFETCH(bool, snap);
    QFETCH(int, printFilter);
    QFETCH(int, printQuality);

    // The pairs are written before the window exists, since the window reads them as it starts.
    ResetSettings(stored);
    auto w = ShownWindow();
    QCOMPARE(w->Settings().DesignFilter, designFilter);
    QCOMPARE(w->Settings().PrintFilter, printFilter);
    QCOMPARE(w->Settings().PrintQualityLevel, printQuality);
    QCOMPARE(w->Settings().ShowGrid, showGrid);
    QCOMPARE(int(w->Card().Quality()), quality);
    QCOMPARE(int(w->Card().HelperMethod()), helper);
    QCOMPARE(w->Card().DefaultGridSize(), gridSize);
    QCOMPARE(w->Card().SnapToGrid(), snap);
    // Reading never writes: what was stored is all there is.
    QSettings store("Zelvora", "Kartolino");
    // Opens the same store the window reads, in its SETUP group.
    store.beginGroup("SETUP");
    // Entries alternate key and value, so n entries mean n/2 keys; the grid row's four entries
    // give 2. A key written during start-up would raise the count.
    QCOMPARE(store.childKeys().size(), stored.size() / 2);
  }

  void toolbars_data() {
    QTest::addColumn<int>("bar");
    QTest::addColumn<QStringList>("entries");
    // A button of a command with a shortcut names the keys in its hint.
    const auto keys = [](QKeySequence::StandardKey key) {
      // Builds " (keys)" from the platform's native text for a standard key, so the expected hints
      // match the platform the test runs on.
      return " (" + QKeySequence(key).toString(QKeySequence::NativeText) + ")";
    };
    // In the first bar the file and zoom buttons show no caption, hence their entries start with
    // "|"; the insert buttons show captions.
    QTest::newRow("first") << 1
                           << QStringList{"|Neue Karte" + keys(QKeySequence::New),
                                          "|Karte laden" + keys(QKeySequence::Open),
                                          "|Karte speichern" + keys(QKeySequence::Save),
                                          "|Druckvorschau / Drucken" + keys(QKeySequence::Print),
                                          "-",
                                          "|Vergrößern",
                                          "|Verkleinern",
                                          "-",
                                          "Text|Text einfügen",
                                          "Textblock|Mehrzeiligen Text einfügen",
                                          "Bild|Bild oder Clipart einfügen",
                                          "Rahmen|Zum gewählten Objekt einen Rahmen hinzufügen",
                                          "Hintergrund|Hintergrundgrafik / Textur einfügen"};
    // Buttons the layout gives no hint show their caption as tooltip.
    QTest::newRow("second") << 2
                            << QStringList{"Schriftart|Schriftart & Größe",
                                           "Fett|Fett",
                                           "Kursiv|Kursiv",
                                           "Rundung|Rundung/Wellenform",
                                           "-",
                                           "Schatten|Schatten",
                                           "Farbe|Farbe",
                                           "-",
                                           "Füllung|Fülleffekte / Schatten",
                                           "Deckkraft|Deckkraft",
                                           "Helligkeit|Helligkeit, Kontrast, Farbe"};
  }

  void toolbars() {
    QFETCH(int, bar);
    QFETCH(QStringList, entries);
    auto w = ShownWindow();
    // Any bar number other than 1 picks the second toolbar.
    QToolBar* toolbar = bar == 1 ? Child<QToolBar>(w.get(), "firstToolbar")
                                 : Child<QToolBar>(w.get(), "secondToolbar");
    QCOMPARE(BarEntries(toolbar), entries);
  }

  void toolbarButtonKinds() {
    auto w = ShownWindow();
    // The picture buttons of the first bar are 39 × 39; the zoom buttons show a picture.
    for (Command id : {Command::NewCard, Command::LoadCard, Command::SaveCard, Command::PrintCard,
                       Command::ZoomIn, Command::ZoomOut}) {
      // Each command's button is found through its action in the first toolbar.
      auto* button = qobject_cast<QToolButton*>(
          Child<QToolBar>(w.get(), "firstToolbar")->widgetForAction(w->Action(id)));
      QVERIFY(button);
      QCOMPARE(button->size(), QSize(39, 39));
      QVERIFY(!button->icon().isNull());
    }
    // Bold, Italic and Shadow stay pressed while on; Font, Color and Opacity are plain push
    // buttons.
    for (Command id : {Command::Bold, Command::Italic, Command::Shadow})
      QVERIFY(ButtonOf(*w, id)->isCheckable());
    for (Command id : {Command::Font, Command::Color, Command::Opacity})
      QVERIFY(!ButtonOf(*w, id)->isCheckable());
  }

  void rulersAndPageList() {
    auto w = ShownWindow();
    QCOMPARE(Child<RulerWidget>(w.get(), "rulerCorner")->toolTip(), QString("Millimeter"));
    // The page list's width is compared exactly, 156 pixels.
    QCOMPARE(Child<PageList>(w.get(), "pageList")->width(), 156);
    // Rulers above and left of the view, the page list right of it.
    QVERIFY(Child<RulerWidget>(w.get(), "rulerTop")->geometry().bottom() <
            Child<RulerWidget>(w.get(), "rulerLeft")->geometry().top() + 1);
    // The page list starts right of the top ruler's last pixel.
    QVERIFY(Child<PageList>(w.get(), "pageList")->geometry().left() >
            Child<RulerWidget>(w.get(), "rulerTop")->geometry().right());
  }

  void menus() {
    auto w = ShownWindow();
    QStringList titles;
    // The texts without their mnemonics (everyMenuEntryHasItsOwnMnemonic checks those).
    for (QAction* a : w->menuBar()->actions()) titles << a->text().remove('&');
    QCOMPARE(titles,
             (QStringList{"Datei", "Bearbeiten", "Ansicht", "Einfügen", "Ausrichtung", "Hilfe"}));

    // Collects one menu's entries by title: separators left out, '&' removed, and a tab plus the
    // shortcut appended when there is one, e.g. "Rückgängig\tCtrl+Z".
    const auto entries = [&](const QString& title) {
      QStringList list;
      for (QAction* a : w->menuBar()->actions()) {
        if (a->text().remove('&') != title) continue;
        for (QAction* e : a->menu()->actions()) {
          if (e->isSeparator()) continue;
          // toString without arguments gives the portable form, so the expected texts read
          // "Ctrl+Z" on every platform.
          list << e->text().remove('&') +
                      (e->shortcut().isEmpty() ? QString() : "\t" + e->shortcut().toString());
        }
      }
      return list;
    };
    QCOMPARE(entries("Bearbeiten"),
             (QStringList{"Rückgängig\tCtrl+Z", "Wiederholen\tCtrl+Y", "Ausschneiden\tCtrl+X",
                          "Kopieren\tCtrl+C", "Einfügen\tCtrl+V", "Löschen\tDel"}));
    // Only the texts of Datei are compared, the part from the tab on cut off; the shortcut of
    // SaveCardAs is checked by itself below.
    QStringList file = entries("Datei");
    for (QString& e : file) e = e.section('\t', 0, 0);
    // Only the first seven entries are compared; entries after them may change freely.
    QCOMPARE(file.mid(0, 7),
             (QStringList{"Neue Karte", "Karte laden", "Karte speichern", "Karte speichern unter …",
                          "Karte drucken", "Als PDF exportieren …", "Einstellungen"}));
    QCOMPARE(w->Action(Command::SaveCardAs)->shortcut(),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // Entries without a shortcut, such as "Ganze Seite", carry no tab.
    QCOMPARE(entries("Ansicht"),
             (QStringList{"Vergrößern\tCtrl++", "Verkleinern\tCtrl+-", "Originalgröße\tCtrl+0",
                          "Ganze Seite", "Seitenbreite", "Hilfsgitter"}));
    QCOMPARE(entries("Einfügen"),
             (QStringList{"Text", "Bild", "Linie", "Kreis", "Rechteck", "Abgerundetes Rechteck"}));
    QCOMPARE(entries("Ausrichtung"),
             (QStringList{"links", "horizontal zentriert", "rechts", "oben", "vertikal zentriert",
                          "unten", "Auf Seite zentrieren", "ganz nach vorne", "nach vorne",
                          "nach hinten", "ganz nach hinten"}));
    // value(0) gives an empty string when Hilfe has no entries, which then fails the compare.
    QCOMPARE(entries("Hilfe").value(0).section('\t', 0, 0), QString("Hilfe"));
    // The fourth entry of "Hilfe" (a separator counts) is the home page.
    for (QAction* a : w->menuBar()->actions())
      if (a->text().remove('&') == "Hilfe")
        QCOMPARE(a->menu()->actions().value(3), w->Action(Command::HomePage));
  }

  // Every menu can be worked from the keyboard: each title and each entry has an Alt letter
  // (the letter after a single "&"), and no two entries of one menu share one.
  void everyMenuEntryHasItsOwnMnemonic() {
    auto w = ShownWindow();
    // Returns the lower-cased letter after the first single '&'; "&&" is a literal ampersand and
    // is skipped, and a '&' as last character is never examined. "Karte &speichern" gives 's',
    // "Schrift && Größe" gives none.
    const auto mnemonic = [](const QString& text) -> QChar {
      for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
          ++i;
          continue;
        }
        return text[i + 1].toLower();
      }
      return QChar();
    };
    QStringList problems;
    // A std::function rather than auto, so the lambda can call itself for submenus.
    std::function<void(const QString&, const QList<QAction*>&)> check =
        [&](const QString& where, const QList<QAction*>& entries) {
          // Each call has its own set of taken letters, so letters must differ only among the
          // entries of one menu, not across menus.
          QHash<QChar, QString> taken;
          for (QAction* a : entries) {
            // Hidden entries and separators need no letter.
            if (a->isSeparator() || !a->isVisible()) continue;
            const QChar letter = mnemonic(a->text());
            if (letter.isNull())
              problems << where + ": \"" + a->text() + "\" has no mnemonic";
            else if (taken.contains(letter))
              problems << where + ": \"" + a->text() + "\" and \"" + taken[letter] + "\" share \"" +
                              letter + "\"";
            else
              taken.insert(letter, a->text());
            // A submenu is checked as a menu of its own, with the path to it in the message.
            if (a->menu() && !a->menu()->actions().isEmpty())
              check(where + " > " + a->text(), a->menu()->actions());
          }
        };
    check("menu bar", w->menuBar()->actions());
    check("right-click menu", Child<QMenu>(w.get(), "popupMenu")->actions());
    // All problems are gathered first and reported in one message.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    // These two lines check the mnemonic lambda itself, on a text with a letter and one with only
    // "&&".
    QVERIFY(!mnemonic("Karte &speichern").isNull());
    QVERIFY(mnemonic("Schrift && Größe").isNull());
  }

  void commandTableIsConsistent() {
    for (int i = 0; i < int(Command::Count); ++i) {
      const CommandInfo& info = Info(Command(i));
      // The table is indexed by the enum: row i must carry Id i.
      QCOMPARE(int(info.Id), i);
      // Every command is reachable by a menu text or a button caption or hint.
      QVERIFY2(info.MenuText || info.Caption || info.Hint || !info.Shortcut.isEmpty(),
               qPrintable(QString::number(i)));
      // Every command needs a handler; the failure message is the command's number.
      QVERIFY2(info.Handler, qPrintable(QString::number(i)));
    }
  }

  void oneActionPerCommand() {
    // Menu entry, tool button and popup entry of a command are one action, so they can
    // never disagree about being enabled or pressed.
    auto w = ShownWindow();
    // A set of pointers: if two commands shared one action, it would hold fewer than Count.
    QSet<QAction*> commands;
    for (int i = 0; i < int(Command::Count); ++i) commands << w->Action(Command(i));
    QCOMPARE(commands.size(), int(Command::Count));
    QList<QAction*> shown;
    // A submenu's own entry ("Zuletzt geöffnet", whose entries are card files) is no command.
    for (QAction* a : w->menuBar()->actions())
      for (QAction* entry : a->menu()->actions())
        if (!entry->menu()) shown << entry;
    for (QToolBar* bar :
         {Child<QToolBar>(w.get(), "firstToolbar"), Child<QToolBar>(w.get(), "secondToolbar")})
      shown << bar->actions();
    // A popup entry with a submenu contributes that submenu's entries instead, one level deep.
    for (QAction* a : Child<QMenu>(w.get(), "popupMenu")->actions())
      shown << (a->menu() ? a->menu()->actions() : QList<QAction*>{a});
    // Every shown entry that is no separator must be one of the command actions; its text names it
    // on failure.
    for (QAction* a : shown)
      if (!a->isSeparator()) QVERIFY2(commands.contains(a), qPrintable(a->text()));
    // Each command's action is found by its row's name alone, whatever the table's order.
    QSet<QString> names;
    for (int i = 0; i < int(Command::Count); ++i) {
      const QString name = QString::fromLatin1(kartolino::Info(Command(i)).Name);
      names << name;
      // Exactly one action below the window carries this object name, and it is the one Action
      // returns.
      QCOMPARE(w->findChildren<QAction*>(name), QList<QAction*>{w->Action(Command(i))});
    }
    // The set holds Count names, so no two rows share a name.
    QCOMPARE(names.size(), int(Command::Count));
  }

  void updateControls_data() {
    QTest::addColumn<QString>("shape");
    QTest::addColumn<bool>("shadowOn");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<bool>("shadowChecked");

    // Object commands enabled for each kind of selected shape; only curved text adds "Rundung" to
    // the text list.
    const QStringList text = {"Fett",    "Kursiv",     "Schatten", "Deckkraft",
                              "Füllung", "Schriftart", "Rahmen",   "Farbe"};
    const QStringList vector = {"Rahmen", "Füllung", "Farbe", "Schatten", "Deckkraft"};
    const QStringList picture = {"Rahmen", "Schatten", "Deckkraft", "Helligkeit"};
    // With nothing selected none of the ten object commands is enabled and Shadow is not pressed.
    QTest::newRow("nothing selected") << "" << false << QStringList{} << false;
    QTest::newRow("circle") << "circle" << false << vector << false;
    // The shadow rows change only whether Shadow is pressed; the enabled list stays that of the
    // kind.
    QTest::newRow("circle with shadow") << "circle" << true << vector << true;
    QTest::newRow("curved text") << "text" << false << (text + QStringList{"Rundung"}) << false;
    QTest::newRow("curved text with shadow")
        << "text" << true << (text + QStringList{"Rundung"}) << true;
    QTest::newRow("text block") << "block" << false << text << false;
    QTest::newRow("text block with shadow") << "block" << true << text << true;
    QTest::newRow("picture") << "picture" << false << picture << false;
    // A picture's own shadow is slot 7, not slot 0.
    QTest::newRow("picture with shadow") << "picture" << true << picture << true;
  }

  void updateControls() {
    QFETCH(QString, shape);
    QFETCH(bool, shadowOn);
    QFETCH(QStringList, enabled);
    QFETCH(bool, shadowChecked);

    auto w = ShownWindow();
    dtp::TdtpDocument& card = w->Card();
    // A circle selected before: the rule must also switch things off again.
    if (!shape.isEmpty()) {
      // A circle built with true as shadow argument is selected and then deselected first, so
      // commands it switched on have to switch off again.
      card.Shapes(card.AddShape(Circle(true, 60, 80)))->SetSelected(true);
      card.ClearSelection();
    }
    dtp::TdtpShape* s = nullptr;
    // One builder runs for a known name; the empty name leaves s null and nothing selected.
    if (shape == "circle") s = card.Shapes(card.AddShape(Circle(shadowOn)));
    if (shape == "text") s = card.Shapes(card.AddShape(CurvedText(shadowOn)));
    if (shape == "block") s = card.Shapes(card.AddShape(TextBlock(shadowOn)));
    if (shape == "picture") s = card.Shapes(card.AddShape(Picture(shadowOn)));
    if (s) s->SetSelected(true); // the selection change runs the rule
    QCOMPARE(card.SelectedCount(), s ? 1 : 0);

    // For each of the ten object commands, the action and its toolbar button must both be enabled
    // exactly when the row lists its caption.
    for (const auto& [caption, id] : kObjectCommands) {
      const bool expected = enabled.contains(caption);
      QVERIFY2(w->Action(id)->isEnabled() == expected, qPrintable(caption));
      QVERIFY2(ButtonOf(*w, id)->isEnabled() == expected, qPrintable(caption));
    }
    QCOMPARE(ButtonOf(*w, Command::Shadow)->isChecked(), shadowChecked);
    QCOMPARE(w->Action(Command::Shadow)->isChecked(), shadowChecked);
    // Alignment and stacking commands depend only on whether a shape is selected.
    for (Command id :
         {Command::AlignLeft, Command::AlignBottom, Command::BringToFront, Command::SendToBack})
      QCOMPARE(w->Action(id)->isEnabled(), s != nullptr);
    // Selecting a shape leaves the format text in the status bar.
    QCOMPARE(w->StatusText(),
             QString::fromUtf8(
                 dtp::card::CardFormat(dtp::card::TCardFormatId::A4FoldedToA6Portrait).Text));
  }

  void updateControlsMarksBold() {
    auto w = ShownWindow();
    dtp::TdtpDocument& card = w->Card();
    // CurvedText gets true as its second argument, and the Bold mark is expected pressed for such
    // a text.
    card.Shapes(card.AddShape(CurvedText(false, true)))->SetSelected(true);
    QVERIFY(ButtonOf(*w, Command::Bold)->isChecked());
    QVERIFY(w->Action(Command::Bold)->isChecked());
    QVERIFY(!ButtonOf(*w, Command::Italic)->isChecked());
    // Setting the marks must not feed back into the shape.
    QVERIFY(static_cast<dtp::TdtpCurvedText*>(card.SelectedShapes(0))->IsBold());
    // Clearing the selection must both release Bold and disable it.
    card.ClearSelection();
    QVERIFY(!ButtonOf(*w, Command::Bold)->isChecked());
    QVERIFY(!ButtonOf(*w, Command::Bold)->isEnabled());
  }

  void firstSelectedShapeDecides() {
    // With a text and a picture selected, the shape lowest in z-order rules.
    auto w = ShownWindow();
    dtp::TdtpDocument& card = w->Card();
    // The text is added first and so sits lower in z-order, while the picture is selected first:
    // z-order decides, not the order of selection.
    dtp::TdtpShape* text = card.Shapes(card.AddShape(CurvedText()));
    dtp::TdtpShape* picture = card.Shapes(card.AddShape(Picture()));
    picture->SetSelected(true);
    text->SetSelected(true);
    // Font, a text command, is on and Brightness, a picture command, off, so the text decided.
    QVERIFY(w->Action(Command::Font)->isEnabled());
    QVERIFY(!w->Action(Command::Brightness)->isEnabled());
  }
};

// QTEST_MAIN supplies main(); the moc include is needed because a Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
