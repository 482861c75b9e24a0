#pragma once
// Driving the window and its modal dialogs from a test: their controls found by name, and a
// handler that runs as soon as a modal widget of the wanted kind is up (the dialog's exec()
// has started its loop).

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <source_location>

namespace kartolino::test {

// The child of `parent` named `name`, a T. The children of a dialog opened over `parent`
// (made its child) do not count; of the rest exactly one must match, or else the test fails
// (at the caller's line) and the answer is nullptr.
template <class T>
T* Child(const QObject* parent, const char* name,
         std::source_location where = std::source_location::current()) {
  const QString wanted = QString::fromLatin1(name);
  QList<T*> found = parent ? parent->findChildren<T*>(wanted) : QList<T*>{};
  // A dialog opened over `parent` (made its child) has children of its own: not these.
  found.removeIf([parent](const T* child) {
    for (const QObject* o = child->parent(); o && o != parent; o = o->parent())
      if (qobject_cast<const QDialog*>(o)) return true;
    return false;
  });
  if (found.size() == 1) return found.front();
  const QString owner = parent ? parent->objectName() : QStringLiteral("(none)");
  const QString message = found.isEmpty()
                              ? QStringLiteral("%1 has no child named %2").arg(owner, wanted)
                              : QStringLiteral("%1 has %2 children named %3")
                                    .arg(owner, QString::number(found.size()), wanted);
  QTest::qFail(qPrintable(message), where.file_name(), static_cast<int>(where.line()));
  return nullptr;
}

// Points the program at another application folder (KARTOLINO_ASSETS) until the end of the
// scope, also when a check fails on the way.
class AssetsFolderOverride {
public:
  explicit AssetsFolderOverride(const QString& folder) : m_Before(qgetenv("KARTOLINO_ASSETS")) {
    qputenv("KARTOLINO_ASSETS", folder.toUtf8());
  }
  ~AssetsFolderOverride() { qputenv("KARTOLINO_ASSETS", m_Before); }
  AssetsFolderOverride(const AssetsFolderOverride&) = delete;
  AssetsFolderOverride& operator=(const AssetsFolderOverride&) = delete;

private:
  QByteArray m_Before;
};

// Runs `handle` on the next modal widget that is a T (polled every 10 ms for up to 10 s),
// with `name` only on one of that object name. The returned watcher may be deleted to stop
// waiting.
template <class T>
QPointer<QTimer> WhenModal(std::function<void(T*)> handle, const QString& name = {}) {
  auto* timer = new QTimer;
  auto deadline = std::make_shared<int>(1000);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, deadline, handle, name] {
    T* w = qobject_cast<T*>(QApplication::activeModalWidget());
    if (w && (name.isEmpty() || w->objectName() == name)) {
      timer->stop();
      timer->deleteLater();
      handle(w);
    } else if (--*deadline <= 0) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start();
  return timer;
}

// Answers the next message box with a button and remembers its text (and what it shows
// under "Details").
inline void AnswerMessageBox(QMessageBox::StandardButton button, QString* text = nullptr,
                             QString* title = nullptr, QString* details = nullptr) {
  WhenModal<QMessageBox>([button, text, title, details](QMessageBox* box) {
    if (text) *text = box->text();
    if (title) *title = box->windowTitle();
    if (details) *details = box->detailedText();
    if (QAbstractButton* b = box->button(button))
      b->click();
    else
      box->close();
  });
}

// Answers the next message box with the button showing `buttonText` (the save question's
// "Ja", "Nein", "Abbrechen") and remembers its text. The watcher may be deleted to stop
// waiting.
inline QPointer<QTimer> AnswerQuestion(const QString& buttonText, QString* text = nullptr) {
  return WhenModal<QMessageBox>([buttonText, text](QMessageBox* box) {
    if (text) *text = box->text();
    for (QAbstractButton* b : box->buttons())
      if (b->text() == buttonText) {
        b->click();
        return;
      }
    box->close();
  });
}

// Puts a file into a file dialog as a person typing its name would. A file the dialog
// preselected (the open card's, once its folder is read) would win over the typed name, so
// the selection is cleared. False when the dialog still chose something else: then it must
// be cancelled, never accepted.
inline bool SetDialogFile(QFileDialog* d, const QString& file) {
  d->selectFile(file);
  if (auto* name = d->findChild<QLineEdit*>("fileNameEdit")) name->setText(file);
  for (QAbstractItemView* view : d->findChildren<QAbstractItemView*>())
    if (view->selectionModel()) view->selectionModel()->clear();
  return d->selectedFiles() == QStringList{file};
}

// Answers the next file dialog with a file (cancels it when the file cannot be chosen).
inline void ChooseFile(const QString& file) {
  WhenModal<QFileDialog>([file](QFileDialog* d) {
    if (!SetDialogFile(d, file)) {
      qWarning("the file dialog chose %s instead", qPrintable(d->selectedFiles().join(", ")));
      d->reject();
      return;
    }
    // Whatever the dialog asks on accepting (replace an existing file?) is answered yes
    // and shows in the test's output.
    QPointer<QTimer> question = WhenModal<QMessageBox>([](QMessageBox* box) {
      qWarning("the file dialog asked: %s", qPrintable(box->text()));
      if (QAbstractButton* yes = box->button(QMessageBox::Yes))
        yes->click();
      else
        box->accept();
    });
    static_cast<QDialog*>(d)->accept();
    // Only a question asked while accepting is the dialog's.
    delete question.data();
  });
}

// Answers the picture command's browser with "Datei …", so that the file dialog for a
// picture of one's own comes up next (answered by a ChooseFile given before). A file dialog
// cancelled leads back to the browser, which is then cancelled too.
inline void OpenOwnPicture() {
  WhenModal<QDialog>(
      [](QDialog* browser) {
        if (auto* file = browser->findChild<QPushButton*>("fileButton")) file->click();
        if (browser->isVisible()) browser->reject();
      },
      "clipArtBrowser");
}

} // namespace kartolino::test
