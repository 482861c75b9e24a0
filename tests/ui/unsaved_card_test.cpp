// Nothing is thrown away without asking: closing the window, "Neue Karte", "Karte laden"
// and a card handed over from the command line ask first whether unsaved changes are to be
// saved. And the window's title says which card it holds and whether it has changes.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "app/card/card_objects.h"
#include "app/ui/dialogs/fill_dialog.h"
#include "app/ui/view/document_view.h"
#include "card_fixture.h"
#include "dialog_fixture.h"
#include "engine/engine_classes.h"

using namespace kartolino;
using namespace kartolino::test;

namespace {

const QString kSample = KARTOLINO_SOURCE_DIR "/assets/samples/beispielkarte.wqx";

// What happened while the window was asked to give up its card.
struct Seen {
  QString Question;
  QString Title;
  QStringList Buttons;
  int SaveDialogs = 0;
  int OpenDialogs = 0;
  int NewCardDialogs = 0;
  int Errors = 0;
};

// Answers the question as told ("Ja", "Nein", "Abbrechen", "Esc" or "Schliessen" for the
// box's own close button), the save dialog with `saveTo` (cancelled when empty), the open
// dialog with `openFile`, the format dialog with format 8; closes error boxes.
std::unique_ptr<ModalScript> Answer(std::shared_ptr<Seen> seen, const QString& answer,
                                    const QString& saveTo, const QString& openFile) {
  return std::make_unique<ModalScript>([=](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      if (box->objectName() != "closeQuestion") {
        ++seen->Errors;
        box->close();
        return;
      }
      seen->Question = box->text();
      seen->Title = box->windowTitle();
      for (QAbstractButton* b : box->buttons()) seen->Buttons << b->text();
      if (answer == "Esc") {
        QTest::keyClick(box, Qt::Key_Escape);
      } else if (answer == "Schliessen") {
        box->close();
      } else {
        for (QAbstractButton* b : box->buttons())
          if (b->text() == answer) b->click();
      }
    } else if (auto* d = qobject_cast<QFileDialog*>(modal)) {
      const bool saving = d->acceptMode() == QFileDialog::AcceptSave;
      ++(saving ? seen->SaveDialogs : seen->OpenDialogs);
      const QString file = saving ? saveTo : openFile;
      if (!file.isEmpty() && SetDialogFile(d, file))
        static_cast<QDialog*>(d)->accept();
      else
        d->reject();
    } else if (auto* f = qobject_cast<NewCardDialog*>(modal)) {
      ++seen->NewCardDialogs;
      Child<QComboBox>(f, "formatList")->setCurrentIndex(8);
      Child<QPushButton>(f, "okButton")->click();
    }
  });
}

int ShapesOnFirstPage(const QString& file) {
  MainWindow w;
  if (!w.OpenCard(file)) return -1;
  return ShapeCounts(w.Card()).value(0);
}

} // namespace

class UnsavedCardTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;
  QTemporaryDir m_Dir;
  QString m_Other; // the card "Karte laden" and the command line open

  QString Path(const QString& name) const { return m_Dir.filePath(name); }

  // Gives up the card the way `path` says; true when the window went on.
  bool GiveUp(MainWindow& w, const QString& path) {
    if (path == "close") {
      w.close();
      QTest::qWait(0);
      return !w.isVisible();
    }
    if (path == "new") {
      const dtp::card::TCardFormatId before = w.CardFormat();
      w.Action(Command::NewCard)->trigger();
      return w.CardFormat() == dtp::card::TCardFormatId::Postcard &&
             before != dtp::card::TCardFormatId::Postcard;
    }
    if (path == "load") {
      w.Action(Command::LoadCard)->trigger();
      return w.FileName() == m_Other;
    }
    return w.OpenRequestedCard(m_Other) && w.FileName() == m_Other;
  }

private slots:
  void initTestCase() {
    ResetSettings();
    m_Other = Path("andere.wqx");
    MainWindow w;
    w.Card().AddShape(Circle());
    w.Card().AddShape(Circle(false, 50, 50));
    w.Card().AddShape(Circle(false, 70, 50));
    QVERIFY(w.SaveCardAs(m_Other));
  }
  void init() { ResetSettings(); }

  void askBeforeLosingTheCard_data() {
    QTest::addColumn<QString>("path");   // close, new, load, open
    QTest::addColumn<QString>("card");   // unchanged, undone, changed, own (changed, has a file)
    QTest::addColumn<QString>("answer"); // the question's answer, "" for none expected
    QTest::addColumn<QString>("save");   // the save dialog: "" none, "cancel", "file"
    QTest::addColumn<bool>("goesOn");

    struct Row {
      const char* Name;
      const char* Card;
      const char* Answer;
      const char* Save;
      bool GoesOn;
    };
    const Row rows[] = {
        {"unchanged card, no question", "unchanged", "", "", true},
        {"change undone, no question", "undone", "", "", true},
        {"Ja saves through the dialog", "changed", "Ja", "file", true},
        {"Ja, save dialog cancelled", "changed", "Ja", "cancel", false},
        {"Ja saves to its own file", "own", "Ja", "", true},
        {"Ja, own file cannot be written", "broken", "Ja", "", false},
        {"Nein goes on without saving", "changed", "Nein", "", true},
        {"Abbrechen keeps the card", "changed", "Abbrechen", "", false},
        {"Esc keeps the card", "changed", "Esc", "", false},
        {"closing the question keeps the card", "changed", "Schliessen", "", false},
    };
    for (const char* path : {"close", "new", "load", "open"})
      for (const Row& r : rows)
        QTest::addRow("%s: %s", path, r.Name) << path << r.Card << r.Answer << r.Save << r.GoesOn;
  }

  void askBeforeLosingTheCard() {
    QFETCH(QString, path);
    QFETCH(QString, card);
    QFETCH(QString, answer);
    QFETCH(QString, save);
    QFETCH(bool, goesOn);
    const QString tag = QString(QTest::currentDataTag()).replace(QRegularExpression("\\W+"), "_");
    const QString target = Path(tag + "-dialog.wqx");
    const QString own = Path(tag + "/eigene.wqx");
    QVERIFY(QDir().mkpath(Path(tag)));

    auto w = ShownWindow();
    dtp::TdtpDocument& doc = w->Card();
    if (card == "own" || card == "broken") QVERIFY(w->SaveCardAs(own));
    if (card != "unchanged") doc.AddShape(Circle());
    if (card == "undone") w->Action(Command::Undo)->trigger();
    // A folder gone since the card was saved there: the save fails.
    if (card == "broken") QVERIFY(QDir(Path(tag)).removeRecursively());
    const bool changed = card != "unchanged" && card != "undone";
    QCOMPARE(w->CloseNeedsQuestion(), changed);
    QCOMPARE(w->isWindowModified(), changed);
    const QList<int> before = ShapeCounts(doc);

    auto seen = std::make_shared<Seen>();
    {
      auto script = Answer(seen, answer, save == "file" ? target : QString(), m_Other);
      QCOMPARE(GiveUp(*w, path), goesOn);
    }

    QCOMPARE(seen->Question.isEmpty(), answer.isEmpty());
    if (!answer.isEmpty()) {
      QCOMPARE(seen->Question, QString("Soll Ihre Karte gespeichert werden?"));
      QCOMPARE(seen->Title, QString("Speichern"));
      QCOMPARE(seen->Buttons.size(), 3);
      for (const char* b : {"Ja", "Nein", "Abbrechen"}) QVERIFY(seen->Buttons.contains(b));
    }
    QCOMPARE(seen->SaveDialogs, save.isEmpty() ? 0 : 1);
    QCOMPARE(seen->Errors, card == "broken" ? 1 : 0);
    QCOMPARE(QFile::exists(target), save == "file");
    if (save == "file") QCOMPARE(ShapesOnFirstPage(target), 1);
    if (card == "own") QCOMPARE(ShapesOnFirstPage(own), answer == "Ja" ? 1 : 0);
    // Nothing was shown of what would have come next.
    if (!goesOn) {
      QCOMPARE(seen->NewCardDialogs + seen->OpenDialogs, 0);
      QVERIFY(w->isVisible());
      QCOMPARE(&w->Card(), &doc);
      QCOMPARE(ShapeCounts(doc), before);
      QCOMPARE(w->CloseNeedsQuestion(), changed);
      QCOMPARE(w->isWindowModified(), changed);
    }
    // A card replaced or kept open after a save or a "Nein" asks nothing more.
    if (goesOn && path != "close") QVERIFY(!w->CloseNeedsQuestion());
  }

  void titleFollowsTheCard() {
    auto w = ShownWindow();
    dtp::TdtpDocument& doc = w->Card();
    const auto title = [&] { return w->windowTitle(); };
    QCOMPARE(title(), QString("Unbenannt[*] – Kartolino 2.0"));
    QVERIFY(!w->isWindowModified());

    doc.AddShape(Circle());
    QVERIFY(w->isWindowModified());
    w->Action(Command::Undo)->trigger();
    QVERIFY2(!w->isWindowModified(), "undone back to the start");
    w->Action(Command::Redo)->trigger();
    QVERIFY(w->isWindowModified());

    // Saving under a name.
    const QString first = Path("Geburtstag.wqx");
    auto seen = std::make_shared<Seen>();
    {
      auto script = Answer(seen, "", first, {});
      w->Action(Command::SaveCard)->trigger();
    }
    QCOMPARE(seen->SaveDialogs, 1);
    QCOMPARE(title(), QString("Geburtstag.wqx[*] – Kartolino 2.0"));
    QVERIFY(!w->isWindowModified());

    // Once it has a file, "Karte speichern" asks nothing.
    doc.AddShape(Circle(false, 60, 60));
    QVERIFY(w->isWindowModified());
    {
      auto script = Answer(seen, "", {}, {});
      w->Action(Command::SaveCard)->trigger();
    }
    QCOMPARE(seen->SaveDialogs, 1);
    QVERIFY(!w->isWindowModified());
    QCOMPARE(ShapesOnFirstPage(first), 2);

    // After the save, undo cannot reach a state the file does not hold unnoticed.
    doc.AddShape(Circle(false, 80, 60));
    w->Action(Command::Undo)->trigger();
    QCOMPARE(ShapeCounts(doc).value(0), 2);
    QVERIFY(!w->isWindowModified());

    // "Karte speichern unter …" asks, and the title follows the new file.
    const QString second = Path("Hochzeit.wqx");
    doc.AddShape(Circle(false, 90, 60));
    {
      auto script = Answer(seen, "", second, {});
      w->Action(Command::SaveCardAs)->trigger();
    }
    QCOMPARE(seen->SaveDialogs, 2);
    QCOMPARE(w->FileName(), second);
    QCOMPARE(title(), QString("Hochzeit.wqx[*] – Kartolino 2.0"));
    QVERIFY(!w->isWindowModified());
    QCOMPARE(ShapesOnFirstPage(second), 3);
    QCOMPARE(ShapesOnFirstPage(first), 2);

    // A save that fails keeps the card marked and its name.
    doc.AddShape(Circle(false, 20, 90));
    {
      auto script = Answer(seen, "", {}, {});
      QVERIFY(!w->SaveCardAs(Path("fehlt/x.wqx")));
    }
    QCOMPARE(seen->Errors, 1);
    QVERIFY(w->isWindowModified());
    QVERIFY(w->CloseNeedsQuestion());
    QCOMPARE(title(), QString("Hochzeit.wqx[*] – Kartolino 2.0"));
  }

  // Saving keeps the undo list with the saved state marked in it: undo goes back past a
  // save, and the card shows as unchanged exactly where it is what its file holds. A save
  // that fails keeps the list and the changed state as they were; opening a card starts
  // without a list.
  void undoReachesPastASave() {
    auto w = ShownWindow();
    dtp::TdtpDocument& doc = w->Card();
    const QString own = Path("zurueck/Geburtstag.wqx");
    QVERIFY(QDir().mkpath(Path("zurueck")));
    doc.AddShape(Circle());
    QVERIFY(w->SaveCardAs(own));
    doc.AddShape(Circle(false, 50, 50));
    auto seen = std::make_shared<Seen>();
    auto script = Answer(seen, "", {}, {});

    struct Step {
      const char* What;
      Command Run; // Command::Count: a circle is added
      int Shapes;
      bool Changed;
      bool CanUndo;
      bool CanRedo;
      int Errors;      // error boxes seen so far
      bool FolderGone; // the card's folder is removed first: saving fails
    };
    const Step steps[] = {
        {"saved", Command::SaveCard, 2, false, true, false, 0, false},
        {"undone past the save", Command::Undo, 1, true, true, true, 0, false},
        {"redone to the save", Command::Redo, 2, false, true, false, 0, false},
        {"undone twice", Command::Undo, 1, true, true, true, 0, false},
        {"down to the empty card", Command::Undo, 0, true, false, true, 0, false},
        {"redone once", Command::Redo, 1, true, true, true, 0, false},
        {"redone to the save again", Command::Redo, 2, false, true, false, 0, false},
        {"changed after the save", Command::Count, 3, true, true, false, 0, false},
        {"the change undone", Command::Undo, 2, false, true, true, 0, false},
        {"changed again", Command::Count, 3, true, true, false, 0, false},
        {"save of a changed card failed", Command::SaveCard, 3, true, true, false, 1, true},
        {"undone to the save after the failure", Command::Undo, 2, false, true, true, 1, true},
        {"save of an unchanged card failed", Command::SaveCard, 2, false, true, true, 2, true},
        {"undone past it", Command::Undo, 1, true, true, true, 2, true},
        {"redone to the save once more", Command::Redo, 2, false, true, true, 2, true},
    };
    for (const Step& step : steps) {
      if (step.FolderGone && QDir(Path("zurueck")).exists())
        QVERIFY(QDir(Path("zurueck")).removeRecursively());
      if (step.Run == Command::Count)
        doc.AddShape(Circle(false, 80, 70));
      else
        w->Action(step.Run)->trigger();
      QCOMPARE(seen->Errors, step.Errors);
      const QByteArray at = QByteArray("after: ") + step.What;
      QVERIFY2(ShapeCounts(doc).value(0) == step.Shapes, at);
      QVERIFY2(w->isWindowModified() == step.Changed, at);
      QVERIFY2(w->CloseNeedsQuestion() == step.Changed, at);
      QVERIFY2(w->Action(Command::Undo)->isEnabled() == step.CanUndo, at);
      QVERIFY2(w->Action(Command::Redo)->isEnabled() == step.CanRedo, at);
    }
    QCOMPARE(w->FileName(), own);

    // Another card starts without the list.
    QVERIFY(w->OpenCard(m_Other));
    QVERIFY(!w->Action(Command::Undo)->isEnabled());
    QVERIFY(!w->Action(Command::Redo)->isEnabled());
    QVERIFY(!w->isWindowModified());
  }

  // "Füllung und Schatten" on one shape, its changes shown on the card and then cancelled,
  // leaves a saved card saved: the changes are taken back as if never made, nothing is left
  // to redo. Switching the shadow on is a change to keep: closing meanwhile would ask.
  void cancelledFillDialogKeepsTheSavedState() {
    auto w = ShownWindow();
    dtp::TdtpDocument& doc = w->Card();
    dtp::TdtpShape* text = Put(*w, dtp::card::MakeText({}));
    QVERIFY(w->SaveCardAs(Path("abgebrochen.wqx")));
    text->SetSelected(true);
    QVERIFY(!doc.HasUnsavedChanges());
    const int undoSteps = doc.UndoCount();
    FillDialog& d = w->FillEditor();
    d.Open();
    QTRY_VERIFY(d.isVisible());
    QVERIFY2(d.Shadow().On->isEnabled(), "the dialog acts on the text");
    d.Shadow().On->click();
    QVERIFY(doc.HasUnsavedChanges());
    QVERIFY(w->isWindowModified());
    QTest::keyClick(&d, Qt::Key_Escape);
    QTRY_VERIFY(!d.isVisible());
    QVERIFY(!doc.HasUnsavedChanges());
    QVERIFY(!w->isWindowModified());
    QCOMPARE(doc.UndoCount(), undoSteps);
    QVERIFY(!doc.CanRedo());
  }

  void openedCardHasNothingToSave() {
    // Looking at every page of a card (texts laid out, pictures read) changes nothing.
    const QString card = Path("beispiel.wqx");
    QVERIFY(QFile::copy(kSample, card));
    QVERIFY(QFile::copy(kSample + "2", card + "2"));
    ResetSettings({"HG", "1", "ABSTAND", "150"});
    auto w = ShownWindow();
    QVERIFY(w->OpenRequestedCard(card));
    QCOMPARE(w->windowTitle(), QString("beispiel.wqx[*] – Kartolino 2.0"));
    for (int i = 0; i < w->Card().PageCount(); ++i) {
      w->Card().SetCurrentPageIndex(i);
      w->View().repaint();
      QTest::qWait(20);
    }
    QVERIFY(!w->isWindowModified());
    QVERIFY(!w->CloseNeedsQuestion());
    QVERIFY(w->close());
  }

  void renamedPageAsks() {
    // A page's name is no undo step; undoing other changes must not hide it.
    auto w = ShownWindow();
    dtp::TdtpDocument& doc = w->Card();
    doc.AddShape(Circle());
    doc.Pages(1)->SetName("Innen für Oma");
    w->Action(Command::Undo)->trigger();
    QVERIFY(w->CloseNeedsQuestion());
    QVERIFY(w->isWindowModified());
  }
};

QTEST_MAIN(UnsavedCardTest)
#include "unsaved_card_test.moc"
