// The card designer with hooks for the tests that start it as a process: built from the same
// application library as the installed program, plus what only a test needs. Which hooks run
// is a comma list in KARTOLINO_TEST_HOOKS:
//   "edit"         adds a rectangle to the first page once the card is open;
//   "answer=TEXT"  presses the button TEXT in the recovery question;
//   "close"        closes the window once start-up is over (a card with unsaved changes after
//                  its next autosave), answering "No" to the save question.
// What the recovery wrote, offered and restored goes to the standard error.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/card/card_objects.h"
#include "app/ui/application.h"
#include "app/ui/main_window.h"
#include "app/ui/recovery.h"
#include "engine/model/document.h"
#include "engine/model/shape.h"

namespace {

using kartolino::MainWindow;
using kartolino::Recovery;

void Report(const QString& text) {
  std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Clicks the first button of `box` that `pick` accepts.
template <class Pick> void ClickButton(QMessageBox& box, Pick pick) {
  for (QAbstractButton* b : box.buttons())
    if (pick(b)) {
      b->click();
      return;
    }
}

// Presses `answer` in every recovery question that comes up.
void AnswerRecoveryQuestions(QObject* owner, const QString& answer) {
  auto* poll = new QTimer(owner);
  QObject::connect(poll, &QTimer::timeout, [answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box && box->objectName() == "recoveryQuestion")
      ClickButton(*box, [&answer](QAbstractButton* b) { return b->text() == answer; });
  });
  poll->start(20);
}

// Closes the window as a person would, answering the save question with its "no" button.
void CloseAnsweringNo(MainWindow& window) {
  auto* poll = new QTimer(&window);
  QObject::connect(poll, &QTimer::timeout, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box)
      ClickButton(*box,
                  [box](QAbstractButton* b) { return box->buttonRole(b) == QMessageBox::NoRole; });
  });
  poll->start(50);
  window.close();
}

void AddRectangle(MainWindow& window) {
  dtp::TdtpDocument& card = window.Card();
  card.SetCurrentPageIndex(0);
  auto shape = dtp::card::MakeVectorShape(dtp::card::TVectorKind::Rectangle);
  shape->SetBounds(20, 20, 40, 30);
  card.AddShape(std::move(shape));
  window.UpdateControls();
  Report(QString("test edit: %1 shapes on the first page, modified %2")
             .arg(card.ShapeCount())
             .arg(card.Modified() ? 1 : 0));
}

} // namespace

int main(int argc, char** argv) {
  const QStringList hooks =
      qEnvironmentVariable("KARTOLINO_TEST_HOOKS").split(',', Qt::SkipEmptyParts);
  bool closeAfterAutoSave = false;

  kartolino::StartUpSteps steps;
  steps.Before = [&](MainWindow& window) {
    Recovery& recovery = window.Recoverer();
    QObject::connect(&recovery, &Recovery::autoSaved, &window, [&](const QString& file) {
      Report("autosaved " + file);
      if (!closeAfterAutoSave) return;
      closeAfterAutoSave = false;
      QTimer::singleShot(0, &window, [&window] { CloseAnsweringNo(window); });
    });
    QObject::connect(&recovery, &Recovery::restored, &window,
                     [&window](const QString& file, const QString& original) {
                       dtp::TdtpDocument& card = window.Card();
                       Report(QString("recovered %1 as \"%2\", modified %3, %4 shapes on the "
                                      "first page")
                                  .arg(file, original)
                                  .arg(card.Modified() ? 1 : 0)
                                  .arg(card.CurrentPageIndex() == 0 ? card.ShapeCount() : -1));
                     });
    QObject::connect(&recovery, &Recovery::offered, &window,
                     [](int count) { Report(QString("recovery offered %1").arg(count)); });
    for (const QString& hook : hooks)
      if (hook.startsWith("answer=")) AnswerRecoveryQuestions(&window, hook.mid(7));
  };
  steps.After = [&](MainWindow& window) {
    if (hooks.contains("edit")) AddRectangle(window);
    if (!hooks.contains("close")) return;
    if (window.Card().HasUnsavedChanges() && window.Settings().AutoSaveMinutes > 0)
      closeAfterAutoSave = true;
    else
      QTimer::singleShot(0, &window, [&window] { CloseAnsweringNo(window); });
  };
  return kartolino::RunApplication(argc, argv, steps);
}
