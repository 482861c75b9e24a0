#pragma once
// Driving the window's modal dialogs from a test: a handler runs as soon as a modal
// widget of the wanted kind is up (the dialog's exec() has started its loop).

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace kartolino::test {

// Runs `handle` on the next modal widget that is a T (polled every 10 ms for up to 10 s).
template <class T> void WhenModal(std::function<void(T*)> handle) {
  auto* timer = new QTimer;
  auto deadline = std::make_shared<int>(1000);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, deadline, handle] {
    if (T* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      handle(w);
    } else if (--*deadline <= 0) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start();
}

// Answers the next message box with a button and remembers its text.
inline void AnswerMessageBox(QMessageBox::StandardButton button, QString* text = nullptr,
                             QString* title = nullptr) {
  WhenModal<QMessageBox>([button, text, title](QMessageBox* box) {
    if (text) *text = box->text();
    if (title) *title = box->windowTitle();
    if (QAbstractButton* b = box->button(button))
      b->click();
    else
      box->close();
  });
}

// Answers the next file dialog with a file, typed into its name box as a person would.
// (selectFile() leaves the box alone while it has the focus, which depends on timing.)
inline void ChooseFile(const QString& file) {
  WhenModal<QFileDialog>([file](QFileDialog* d) {
    auto* name = d->findChild<QLineEdit*>("fileNameEdit");
    if (name)
      name->setText(file);
    else
      d->selectFile(file);
    static_cast<QDialog*>(d)->accept();
  });
}

} // namespace kartolino::test
