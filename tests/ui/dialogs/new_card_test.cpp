// "Neue Karte" through the format dialog and "Einstellungen" through the settings dialog,
// both driven by their own buttons and lists.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "app/card/app_folder.h"
#include "app/card/card_formats.h"
#include "app/ui/dialogs/new_card_dialog.h"
#include "app/ui/dialogs/settings_dialog.h"
#include "app/ui/view/page_list.h"
#include "card_fixture.h"
#include "engine/engine_classes.h"
#include "ui_support.h"

using namespace kartolino;
using namespace kartolino::test;

// QTest::addColumn needs a registered metatype, so QList<PageInfo> has to be declared before it
// can serve as a data column.
Q_DECLARE_METATYPE(QList<kartolino::test::PageInfo>)

namespace {

// Whether the view shows the whole current page: fitting it again changes nothing.
bool WholePageShown(dtp::TdtpDocument& card) {
  // Exact float comparison: if fitting the page leaves ScreenDpm unchanged, the view already
  // showed the whole page. This check also leaves the view fitted, so calling it is not free of
  // side effects.
  const float dpm = card.ScreenDpm();
  card.ZoomToPage();
  return card.ScreenDpm() == dpm;
}

} // namespace

class NewCardTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;

private slots:
  // Runs before every test function and every data row, so settings written by one case do not
  // reach the next.
  void init() { ResetSettings(); }

  // Each PageInfo is a page name with two sizes. Folding doubles the inside page along one side:
  // for example, portrait A6 has a front 105 wide and an inside 210 = 2 × 105 wide, while
  // landscape doubles the height instead.
  void newCard_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<PageInfo>>("pages");
    QTest::addColumn<QString>("text");

    const QList<PageInfo> portraitA6 = {
        {"Vorderseite", 105, 148}, {"Innenseite", 210, 148}, {"Rückseite", 105, 148}};
    const QList<PageInfo> landscapeA6 = {
        {"Vorderseite", 148, 105}, {"Innenseite", 148, 210}, {"Rückseite", 148, 105}};
    QTest::newRow("0") << 0 << portraitA6
                       << "DIN A4 (gefaltet A6) - hoch, einmal gefaltet, 2 Karten/Blatt";
    QTest::newRow("1") << 1 << landscapeA6
                       << "DIN A4 (gefaltet A6) - quer, einmal gefaltet, 2 Karten/Blatt";
    QTest::newRow("2") << 2
                       << QList<PageInfo>{{"Vorderseite", 148, 210},
                                          {"Innenseite", 297, 210},
                                          {"Rückseite", 148, 210}}
                       << "DIN A4 (gefaltet A5) - hoch, einmal gefaltet, 1 Karte/Blatt";
    QTest::newRow("3") << 3
                       << QList<PageInfo>{{"Vorderseite", 210, 148},
                                          {"Innenseite", 210, 297},
                                          {"Rückseite", 210, 148}}
                       << "DIN A4 (gefaltet A5) - quer, einmal gefaltet, 1 Karte/Blatt";
    QTest::newRow("4") << 4
                       << QList<PageInfo>{{"Vorderseite", 99, 210},
                                          {"Innenseite", 297, 210},
                                          {"Klappseite", 99, 210},
                                          {"Rückseite", 99, 210}}
                       << "DIN A4 (210 × 297 mm) - hoch, zweimal gefaltet, 1 Karte/Blatt";
    QTest::newRow("5") << 5
                       << QList<PageInfo>{{"Vorderseite", 210, 99},
                                          {"Innenseite", 210, 297},
                                          {"Klappseite", 210, 99},
                                          {"Rückseite", 210, 99}}
                       << "DIN A4 (210 × 297 mm) - quer, zweimal gefaltet, 1 Karte/Blatt";
    // Rows 6 and 7 are A5 sheets that give the same A6 pages as rows 0 and 1, so they reuse those
    // lists.
    QTest::newRow("6") << 6 << portraitA6 << "DIN A5 (gefaltet A6) - hoch, einmal gefaltet";
    QTest::newRow("7") << 7 << landscapeA6 << "DIN A5 (gefaltet A6) - quer, einmal gefaltet";
    QTest::newRow("8") << 8 << QList<PageInfo>{{"Vorderseite", 148, 105}}
                       << "Postkarte - DIN A6 (105 × 148 mm)";
  }

  void newCard() {
    QFETCH(int, row);
    QFETCH(QList<PageInfo>, pages);
    QFETCH(QString, text);

    auto w = ShownWindow();
    dtp::TdtpDocument& card = w->Card();
    // Something to throw away on every page, and a current page that is not the first.
    for (int i = 0; i < card.PageCount(); ++i) {
      card.SetCurrentPageIndex(i);
      card.AddShape(Circle());
    }
    // Zooming away from the fitted view gives WholePageShown something to detect after the new
    // card is made.
    card.ZoomIn();

    // The changes are given up on purpose.
    AnswerQuestion("Nein");
    // The "Nein" answer given just before lets the unsaved changes go without saving, so the
    // format dialog is reached.
    const NewCardDialogSeen seen = RunNewCard(*w, row);
    QCOMPARE(seen.Title, QString("Neue Karte"));
    QVERIFY(seen.Modal);
    QCOMPARE(seen.Entries.size(), 9);
    QCOMPARE(seen.Entries.value(row), text);
    QCOMPARE(seen.Preselected, 0);
    // The preselected format shows its picture at once.
    QCOMPARE(seen.PreviewAtOpen, QFile::exists(PreviewFile(0)));

    // The new card replaces every page, starts empty and unmodified, has nothing to undo, and the
    // page list gets one row per page.
    QCOMPARE(Pages(card), pages);
    QCOMPARE(ShapeCounts(card), QList<int>(pages.size(), 0));
    QCOMPARE(card.CurrentPageIndex(), 0);
    QCOMPARE(w->CardFormat(), FormatOfRow(row));
    QCOMPARE(w->StatusText(), text);
    QVERIFY(!card.Modified());
    QVERIFY(!card.CanUndo());
    QCOMPARE(Child<PageList>(w.get(), "pageList")->Model().rowCount(), int(pages.size()));
    QVERIFY(WholePageShown(card));
  }

  void formatPreview_data() {
    QTest::addColumn<int>("row");
    // Rows are named after their preview file path, so a failure shows which picture was involved.
    for (int row : {1, 4, 5, 8}) QTest::newRow(qPrintable(PreviewFile(row))) << row;
  }

  void formatPreview() {
    QFETCH(int, row);
    auto w = ShownWindow();
    const NewCardDialogSeen seen = RunNewCard(*w, row);
    // Both branches are valid outcomes. The format must come out the same whether or not the
    // picture could be shown.
    if (QFile::exists(PreviewFile(row))) {
      QVERIFY(seen.Error.isEmpty());
      QVERIFY(seen.PreviewShown);
    } else {
      // A missing picture is reported; the dialog stays up and still makes the card.
      QVERIFY2(seen.Error.contains(PreviewFile(row)), qPrintable(seen.Error));
      QVERIFY(seen.OpenAfterError);
    }
    QCOMPARE(w->CardFormat(), FormatOfRow(row));
  }

  // The preselected format (the card's own) shows its picture before anything is picked.
  void previewOfThePreselectedFormat_data() {
    QTest::addColumn<int>("row");
    for (int row = 0; row < dtp::card::kCardFormatCount; ++row)
      QTest::newRow(dtp::card::CardFormat(FormatOfRow(row)).Text) << row;
  }

  void previewOfThePreselectedFormat() {
    QFETCH(int, row);
    auto w = ShownWindow();
    NewCardDialog& format = *Child<NewCardDialog>(w.get(), "formatDialog");
    // Setting a different format first (row 1 when testing row 0, otherwise row 0) makes the
    // second SetFormat a real change of format.
    format.SetFormat(FormatOfRow(row == 0 ? 1 : 0));
    format.SetFormat(FormatOfRow(row));
    // The Preview path is appended directly to AppFolder(), so it carries its own relative part.
    const QString file = QString::fromStdString(dtp::card::AppFolder()) +
                         QString::fromUtf8(dtp::card::CardFormat(FormatOfRow(row)).Preview);
    QVERIFY(QFile::exists(file));
    // Both images are converted to RGB32 so that only pixels are compared, not storage formats.
    QCOMPARE(Child<QLabel>(&format, "formatPreview")
                 ->pixmap()
                 .toImage()
                 .convertToFormat(QImage::Format_RGB32),
             QImage(file).convertToFormat(QImage::Format_RGB32));
  }

  // Row 5 is the twice-folded landscape A4 with four pages, which matches the checks below.
  void missingPreviewIsReported() {
    // An application folder without the preview pictures.
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir("img"));
    const AssetsFolderOverride assets(folder.path());
    auto w = ShownWindow();
    const NewCardDialogSeen seen = RunNewCard(*w, 5);
    QVERIFY2(seen.Error.contains(folder.filePath("5.bmp")), qPrintable(seen.Error));
    QVERIFY(seen.OpenAfterError);
    QVERIFY(!seen.PreviewShown);
    // The dialog was still usable: its OK made the card.
    QCOMPARE(w->CardFormat(), dtp::card::TCardFormatId::A4TwiceFoldedLandscape);
    QCOMPARE(w->Card().PageCount(), 4);
  }

  void dialogControls() {
    auto w = ShownWindow();
    NewCardDialog& format = *Child<NewCardDialog>(w.get(), "formatDialog");
    QVERIFY(format.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!Child<QComboBox>(&format, "formatList")->isEditable());
    QCOMPARE(Child<QComboBox>(&format, "formatList")->maxVisibleItems(), 20);
    QVERIFY(Child<QPushButton>(&format, "okButton")->isDefault());
    // OK says what it does: it opens a template, or makes the blank card.
    QCOMPARE(format.CurrentTab(), NewCardDialog::TemplatesTab);
    QCOMPARE(Child<QPushButton>(&format, "okButton")->text(), QString("Öffnen"));
    format.ShowTab(NewCardDialog::BlankCardTab);
    QCOMPARE(Child<QPushButton>(&format, "okButton")->text(), QString("OK"));
    QCOMPARE(Child<QPushButton>(&format, "cancelButton")->text(), QString("Abbrechen"));
    QStringList labels;
    // Labels are gathered from all child QLabels, so the caption is found wherever it sits in the
    // layout.
    for (QLabel* label : format.findChildren<QLabel*>()) labels << label->text();
    QVERIFY(labels.contains("Format der Karte:"));

    SettingsDialog& settings = *Child<SettingsDialog>(w.get(), "settingsDialog");
    QVERIFY(settings.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(Child<QCheckBox>(&settings, "gridBox")->text(), QString("Hilfsgitter einblenden"));
    QCOMPARE(Child<QDoubleSpinBox>(&settings, "spacingBox")->minimum(), 0.0);
    QCOMPARE(Child<QDoubleSpinBox>(&settings, "spacingBox")->maximum(), 10.0);
    QCOMPARE(Child<QDoubleSpinBox>(&settings, "spacingBox")->singleStep(), 1.0);
    // A number may be typed as well as stepped by the arrows.
    QLineEdit* spacingText =
        Child<QDoubleSpinBox>(&settings, "spacingBox")->findChild<QLineEdit*>();
    QVERIFY(spacingText && !spacingText->isReadOnly());
    // Lists a combo box's entry texts in their index order.
    const auto entries = [](QComboBox* box) {
      QStringList list;
      for (int i = 0; i < box->count(); ++i) list << box->itemText(i);
      return list;
    };
    // The filters in plain words, in the engine's order; their technical names in the hints.
    const QStringList filters = {"Kantig (am schnellsten)",
                                 "Schnell",
                                 "Weich",
                                 "Glatt",
                                 "Sehr weich",
                                 "Scharf",
                                 "Ausgewogen"};
    const QStringList technical = {"Nächster Nachbar", "Entwurf", "Linear",  "Kosinus",
                                   "Spline",           "Lanczos", "Mitchell"};
    // Both filter lists must match the plain names entry for entry, with the technical name as the
    // tooltip at the same index.
    for (const char* name : {"designFilterList", "printFilterList"}) {
      auto* box = Child<QComboBox>(&settings, name);
      QCOMPARE(entries(box), filters);
      for (int i = 0; i < box->count(); ++i)
        QCOMPARE(box->itemData(i, Qt::ToolTipRole).toString(), technical[i]);
    }
    // The extra parentheses keep the braced list's commas from being read as QCOMPARE's own
    // arguments.
    QCOMPARE(entries(Child<QComboBox>(&settings, "qualityList")),
             (QStringList{"minimal (schneller Ausdruck)", "mittel", "hoch (langsamer Ausdruck)",
                          "maximal (sehr langsamer Ausdruck)"}));
    QCOMPARE(Child<QPushButton>(&settings, "cancelButton")->text(), QString("Abbrechen"));
  }

  void manyShapesAskFirst_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("dialogShown");
    QTest::newRow("Abbrechen keeps the card") << "Abbrechen" << false;
    QTest::newRow("Nein goes on to the formats") << "Nein" << true;
  }

  void manyShapesAskFirst() {
    QFETCH(QString, answer);
    QFETCH(bool, dialogShown);
    auto w = ShownWindow();
    dtp::TdtpDocument& card = w->Card();
    // 1001 shapes are added between BeginUpdate and EndUpdate. ZoomIn afterwards lets the
    // whole-page check tell the two answers apart.
    card.BeginUpdate();
    for (int i = 0; i < 1001; ++i) card.AddShape(std::make_unique<dtp::TdtpShape>());
    card.EndUpdate();
    card.ZoomIn();

    // Held in shared_ptrs because the script captures by value ([=]); writes through them still
    // reach this test's values.
    auto question = std::make_shared<QString>();
    auto dialogs = std::make_shared<int>(0);
    // Handles every modal window. The question box is answered by matching the button text. The
    // format dialog, if it is reached, makes a postcard (row 8), which has one page.
    ModalScript script([=](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        *question = box->text();
        for (QAbstractButton* b : box->buttons())
          if (b->text() == answer) b->click();
      } else if (auto* d = qobject_cast<NewCardDialog*>(modal)) {
        ++*dialogs;
        Child<QComboBox>(d, "formatList")->setCurrentIndex(8);
        Child<QPushButton>(d, "okButton")->click();
      }
    });
    w->Action(Command::NewCard)->trigger();
    QCOMPARE(*question, QString("Soll Ihre Karte gespeichert werden?"));
    QCOMPARE(*dialogs, dialogShown ? 1 : 0);
    // "Abbrechen" keeps the original card with its three pages; "Nein" leads to the one-page
    // postcard.
    QCOMPARE(card.PageCount(), dialogShown ? 1 : 3);
    QCOMPARE(w->CardFormat(), dialogShown ? dtp::card::TCardFormatId::Postcard
                                          : dtp::card::TCardFormatId::A4FoldedToA6Portrait);
    // Going on shows the whole page; Abbrechen leaves everything as it was.
    QCOMPARE(WholePageShown(card), dialogShown);
  }

  void dialogPreselectsCurrentFormat() {
    auto w = ShownWindow();
    RunNewCard(*w, 4);
    QCOMPARE(w->CardFormat(), dtp::card::TCardFormatId::A4TwiceFoldedPortrait);
    // The list is set to the card's format each time, whatever was left in it.
    if (!QFile::exists(PreviewFile(7))) AnswerMessageBox(QMessageBox::Ok);
    Child<QComboBox>(Child<NewCardDialog>(w.get(), "formatDialog"), "formatList")
        ->setCurrentIndex(7);
    // Passing false leaves the card as it was, as the cancel test below also shows. Only the
    // preselection is of interest: it is back at row 4, not the 7 left in the list.
    const NewCardDialogSeen seen = RunNewCard(*w, 4, false);
    QCOMPARE(seen.Preselected, 4);
  }

  void cancelKeepsCardButShowsWholePage() {
    auto w = ShownWindow();
    dtp::TdtpDocument& card = w->Card();
    card.SetCurrentPageIndex(1);
    card.AddShape(Circle());
    const QList<PageInfo> pages = Pages(card);
    card.ZoomIn();
    card.ZoomIn();
    // Two zoom steps must move the zoom more than 1 percent away from 100, so that WholePageShown
    // afterwards reflects a real refit.
    QVERIFY(qAbs(card.ZoomPercent() - 100) > 1);

    AnswerQuestion("Nein");
    // Cancelling with row 8 chosen leaves the format, pages, current page 1 and the modified flag
    // untouched. Only the view is fitted to the whole page.
    RunNewCard(*w, 8, false);
    QCOMPARE(Pages(card), pages);
    QCOMPARE(ShapeCounts(card), (QList<int>{0, 1, 0}));
    QCOMPARE(w->CardFormat(), dtp::card::TCardFormatId::A4FoldedToA6Portrait);
    QCOMPARE(card.CurrentPageIndex(), 1);
    QVERIFY(card.Modified());
    QVERIFY(WholePageShown(card));
    QCOMPARE(w->StatusText(),
             QString::fromUtf8(
                 dtp::card::CardFormat(dtp::card::TCardFormatId::A4FoldedToA6Portrait).Text));
  }

  // stored seeds the settings store before the window opens; grid, steps and the three indexes are
  // what gets entered; how picks the way the dialog is left; written holds the expected key/value
  // pairs afterwards.
  void settingsDialog_data() {
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<bool>("grid");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("designFilter");
    QTest::addColumn<int>("printFilter");
    QTest::addColumn<int>("quality");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<QStringList>("written");

    // Key/value pairs in the order they are written. The ABSTAND value follows from the default
    // spacing plus two steps, while the rows starting from ABSTAND 150 with zero steps write 150
    // again.
    const QStringList changed = {"Z1", "5", "Z2",      "0",   "DQ",      "3",
                                 "HG", "1", "ABSTAND", "300", "SICHERN", "2"};
    QTest::newRow("OK") << QStringList{} << true << 2 << 5 << 0 << 3 << "OK" << true << changed;
    // "Abbrechen" stores the values just as "OK" does.
    QTest::newRow("Abbrechen") << QStringList{} << true << 2 << 5 << 0 << 3 << "Abbrechen" << true
                               << changed;
    // Closing from the title bar and reject() apply and write nothing; "reject" leaves the seeded
    // HG pair as the only stored key.
    QTest::newRow("title bar close")
        << QStringList{} << true << 2 << 5 << 0 << 3 << "close" << false << QStringList{};
    QTest::newRow("reject") << QStringList{"HG", "1"} << false << 2 << 5 << 0 << 3 << "reject"
                            << false << QStringList{"HG", "1"};
    QTest::newRow("grid switched off")
        << QStringList{"HG", "1", "ABSTAND", "150"} << false << 0 << 2 << 6 << 2 << "OK" << true
        << QStringList{"Z1", "2", "Z2",      "6",   "DQ",      "2",
                       "HG", "0", "ABSTAND", "150", "SICHERN", "2"};
    QTest::newRow("ABSTAND 150 written again")
        << QStringList{"ABSTAND", "150"} << false << 0 << 2 << 6 << 2 << "OK" << true
        << QStringList{"Z1", "2", "Z2",      "6",   "DQ",      "2",
                       "HG", "0", "ABSTAND", "150", "SICHERN", "2"};
  }

  void settingsDialog() {
    QFETCH(QStringList, stored);
    QFETCH(bool, grid);
    QFETCH(int, steps);
    QFETCH(int, designFilter);
    QFETCH(int, printFilter);
    QFETCH(int, quality);
    QFETCH(QString, how);
    QFETCH(bool, applied);
    QFETCH(QStringList, written);

    // Seeds the store with the row's pairs; an empty list leaves it empty.
    ResetSettings(stored);
    auto w = ShownWindow();
    const dtp::card::TCardSettings before = w->Settings();
    const auto helperBefore = w->Card().HelperMethod();
    const auto qualityBefore = w->Card().Quality();
    const bool snapBefore = w->Card().SnapToGrid();

    // Shared pointers for the same reason as the by-value capture above: the handler's writes must
    // reach the checks after the trigger.
    auto shown = std::make_shared<dtp::card::TCardSettings>();
    auto title = std::make_shared<QString>();
    WhenModal<SettingsDialog>([=](SettingsDialog* d) {
      *title = d->windowTitle();
      // Filled from the card's state.
      shown->ShowGrid = Child<QCheckBox>(d, "gridBox")->isChecked();
      shown->GridSpacing = Child<QDoubleSpinBox>(d, "spacingBox")->value();
      shown->DesignFilter = Child<QComboBox>(d, "designFilterList")->currentIndex();
      shown->PrintFilter = Child<QComboBox>(d, "printFilterList")->currentIndex();
      shown->PrintQualityLevel =
          static_cast<dtp::TPrintQualityType>(Child<QComboBox>(d, "qualityList")->currentIndex());

      Child<QCheckBox>(d, "gridBox")->setChecked(grid);
      // With a single step of 1.0, stepping by steps raises the spacing by exactly steps. The
      // check below relies on this: before + steps.
      Child<QDoubleSpinBox>(d, "spacingBox")->stepBy(steps);
      Child<QComboBox>(d, "designFilterList")->setCurrentIndex(designFilter);
      Child<QComboBox>(d, "printFilterList")->setCurrentIndex(printFilter);
      Child<QComboBox>(d, "qualityList")->setCurrentIndex(quality);
      if (how == "OK")
        Child<QPushButton>(d, "okButton")->click();
      else if (how == "Abbrechen")
        Child<QPushButton>(d, "cancelButton")->click();
      else if (how == "close")
        d->close();
      else
        d->reject();
    });
    w->Action(Command::Settings)->trigger();

    QCOMPARE(*title, QString("Einstellungen"));
    QCOMPARE(shown->ShowGrid, before.ShowGrid);
    QCOMPARE(shown->GridSpacing, before.GridSpacing);
    QCOMPARE(shown->DesignFilter, before.DesignFilter);
    QCOMPARE(shown->PrintFilter, before.PrintFilter);
    QCOMPARE(shown->PrintQualityLevel, before.PrintQualityLevel);

    const dtp::card::TCardSettings& now = w->Settings();
    dtp::TdtpDocument& card = w->Card();
    if (applied) {
      QCOMPARE(now.ShowGrid, grid);
      QCOMPARE(now.GridSpacing, before.GridSpacing + steps);
      QCOMPARE(now.DesignFilter, designFilter);
      QCOMPARE(now.PrintFilter, printFilter);
      QCOMPARE(now.PrintQualityLevel, quality);
      // The design filter index is given to the card as its quality, so index 0 ends up as the
      // first engine filter.
      QCOMPARE(int(card.Quality()), designFilter);
      // The grid checkbox switches the helper method, snapping and, when on, the card's default
      // grid size all together.
      QCOMPARE(card.HelperMethod(), grid ? dtp::hmGrid : dtp::hmNone);
      QCOMPARE(card.SnapToGrid(), grid);
      if (grid) QCOMPARE(card.DefaultGridSize(), float(now.GridSpacing));
    } else {
      QCOMPARE(now.ShowGrid, before.ShowGrid);
      QCOMPARE(now.GridSpacing, before.GridSpacing);
      QCOMPARE(now.DesignFilter, before.DesignFilter);
      QCOMPARE(now.PrintQualityLevel, before.PrintQualityLevel);
      QCOMPARE(card.HelperMethod(), helperBefore);
      QCOMPARE(card.Quality(), qualityBefore);
      QCOMPARE(card.SnapToGrid(), snapBefore);
    }

    QSettings store("Zelvora", "Kartolino");
    store.beginGroup("SETUP");
    // Only the keys listed in written may exist in the SETUP group (two entries per key). Each one
    // is stored as a string, not as a number.
    QCOMPARE(store.childKeys().size(), written.size() / 2);
    for (qsizetype i = 0; i + 1 < written.size(); i += 2) {
      const QVariant v = store.value(written[i]);
      QVERIFY2(v.typeId() == QMetaType::QString, qPrintable(written[i]));
      QCOMPARE(v.toString(), written[i + 1]);
    }
  }

  void storedSettingsReadByTheNextWindow() {
    auto w = ShownWindow();
    WhenModal<SettingsDialog>([](SettingsDialog* d) {
      Child<QCheckBox>(d, "gridBox")->setChecked(true);
      // After init resets the settings, three steps give 4.0 (checked below), so the reset spacing
      // is 1.0.
      Child<QDoubleSpinBox>(d, "spacingBox")->stepBy(3);
      Child<QComboBox>(d, "designFilterList")->setCurrentIndex(0);
      Child<QPushButton>(d, "okButton")->click();
    });
    // Calls EditSettings directly rather than through the menu action, and the handler answers
    // inside it.
    w->EditSettings();
    // The first window is destroyed before the next is made, so the values can only reach the
    // second one through the stored settings.
    w.reset();
    auto next = ShownWindow();
    QVERIFY(next->Settings().ShowGrid);
    QCOMPARE(next->Settings().GridSpacing, 4.0);
    // Design filter index 0 must come back as the engine's nearest-neighbour filter, "Kantig" in
    // the list.
    QCOMPARE(next->Card().Quality(), dtp::sfNearest);
    QCOMPARE(next->Card().DefaultGridSize(), 4.0f);
  }
};

QTEST_MAIN(NewCardTest)
#include "new_card_test.moc"
