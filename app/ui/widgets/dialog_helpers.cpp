/*
 * Builds the parts that dialogs share: button rows at their foot, window flags, hint text, and two
 * event filters parented to the widget they watch, so they are deleted with it. PlaceKeeper
 * records a dialog's contents position on each hide and restores it on each show, centring the
 * dialog the first time. EnterWatcher runs a callback on focus-ins that IsEntering accepts.
 * DialogSteps decides at close, by comparing the document's undo position with its own count of
 * steps, whether to merge or roll back.
 */
#include "app/ui/widgets/dialog_helpers.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>

namespace kartolino {

QHBoxLayout* FootButtons(QWidget* parent, const char* okText, QPushButton*& ok,
                         QPushButton** cancel) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  ok = new QPushButton(QCoreApplication::translate("Dialogs", okText), parent);
  ok->setObjectName("okButton");
  // OK is the default button, so Enter triggers it; Cancel has autoDefault turned off, so focusing
  // it does not take Enter away from OK.
  ok->setDefault(true);
  row->addWidget(ok);
  if (cancel) {
    *cancel = new QPushButton(QCoreApplication::translate("Dialogs", "Abbrechen"), parent);
    (*cancel)->setObjectName("cancelButton");
    (*cancel)->setAutoDefault(false);
    row->addWidget(*cancel);
  }
  return row;
}

QHBoxLayout* AcceptRejectButtons(QDialog& dialog, const char* okText, QPushButton*& ok,
                                 QPushButton*& cancel) {
  // Passes &cancel, so this form always makes both buttons.
  QHBoxLayout* row = FootButtons(&dialog, okText, ok, &cancel);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  return row;
}

QHBoxLayout* ButtonRow(QPushButton* ok, QPushButton* cancel) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

Qt::WindowFlags ToolWindowFlags(bool closeButton) {
  Qt::WindowFlags flags =
      Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (closeButton) flags |= Qt::WindowCloseButtonHint;
  return flags;
}

Qt::WindowFlags ModalToolFlags(bool onTop) {
  Qt::WindowFlags flags = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  if (onTop) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

void SetUpModalTool(QDialog& dialog, const char* name, const char* caption, bool onTop) {
  dialog.setObjectName(name);
  dialog.setWindowTitle(QCoreApplication::translate("Dialogs", caption));
  dialog.setWindowFlags(ModalToolFlags(onTop));
  dialog.setModal(true);
}

namespace {

// Remembers where the dialog's contents were when it was hidden and puts them there again
// before it is shown. The contents' place is taken, not the frame's: window managers tell
// the frame late or not at all, and a frame position taken for a contents position moves
// the dialog down by its title bar each time it opens.
class PlaceKeeper : public QObject {
public:
  explicit PlaceKeeper(QWidget& dialog) : QObject(&dialog), m_Dialog(dialog) {
    setObjectName("placeKeeper");
    dialog.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &m_Dialog) return false;
    // Only a hide of the dialog as a top-level window is recorded; a window's geometry is its
    // contents without the frame, so restoring that rectangle gives the same place.
    if (event->type() == QEvent::Hide && m_Dialog.isWindow()) {
      m_Place = m_Dialog.geometry().topLeft();
      m_Known = true;
    } else if (event->type() == QEvent::Show) {
      m_Known ? m_Dialog.setGeometry(QRect(m_Place, m_Dialog.size())) : Centre();
    }
    return false;
  }

private:
  void Centre() {
    // A dialog given a size of its own keeps it.
    if (!m_Dialog.testAttribute(Qt::WA_Resized)) m_Dialog.adjustSize();
    // Wide enough for its whole title: the title bar's font is taken as the bold dialog
    // font, its buttons and margins as a fixed width.
    constexpr int kTitleBarExtra = 110;
    QFont titleFont = m_Dialog.font();
    titleFont.setBold(true);
    const int titleWidth =
        QFontMetrics(titleFont).horizontalAdvance(m_Dialog.windowTitle()) + kTitleBarExtra;
    // Example: a 200 pixel dialog whose bold title measures 150 pixels is widened to 260.
    if (m_Dialog.width() < titleWidth) m_Dialog.resize(titleWidth, m_Dialog.height());
    const QWidget* parent = m_Dialog.parentWidget() ? m_Dialog.parentWidget()->window() : nullptr;
    QRect over;
    // A parent window that is not visible gives no useful place, so the dialog is centred on the
    // parent's screen, or on the primary screen when there is no parent; with no screen at all the
    // dialog keeps its place.
    if (parent && parent->isVisible()) {
      over = parent->geometry();
    } else {
      QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
      if (!screen) return;
      over = screen->availableGeometry();
    }
    // Example: over a rectangle centred at 600, 400, a 260 by 180 dialog gets its top-left corner
    // at 470, 310.
    m_Dialog.setGeometry(QRect(over.center() - QPoint(m_Dialog.width() / 2, m_Dialog.height() / 2),
                               m_Dialog.size()));
  }

  QWidget& m_Dialog;
  QPoint m_Place;
  bool m_Known = false;
};

} // namespace

void KeepPlace(QWidget& dialog) {
  // A second PlaceKeeper would filter the same events twice, so finding one by its object name
  // ends the call.
  if (dialog.findChild<QObject*>("placeKeeper", Qt::FindDirectChildrenOnly)) return;
  new PlaceKeeper(dialog);
}

void SetHint(QWidget* widget, QString hint) {
  // Only the line breaks change; a hint without CR LF passes through as it is.
  if (hint.startsWith('<'))
    hint.replace("\r\n", "<br>");
  else
    hint.replace("\r\n", "\n");
  widget->setToolTip(hint);
}

QString TiledHint() {
  return QCoreApplication::translate(
      "Dialogs", "<b>Nebeneinander anordnen</b><br><br>Falls die gewählte Textur kleiner als das "
                 "Objekt ist, werden weitere<br>Grafiken eingefügt. Andernfalls wird die Grafik "
                 "auf die benötigte Größe<br>vergrößert.");
}

bool IsEntering(const QFocusEvent* event) {
  // Any other reason, such as Tab, a mouse click or a call to setFocus, counts as entering.
  return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

namespace {

class EnterWatcher : public QObject {
public:
  EnterWatcher(QWidget* widget, std::function<void()> entered)
      : QObject(widget), m_Entered(std::move(entered)) {
    widget->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Reacts only to the widget given at construction, which is the watcher's parent.
    if (event->type() == QEvent::FocusIn && watched == parent() &&
        IsEntering(static_cast<QFocusEvent*>(event)))
      m_Entered();
    return false;
  }

private:
  std::function<void()> m_Entered;
};

} // namespace

void OnEntered(QWidget* widget, std::function<void()> entered) {
  new EnterWatcher(widget, std::move(entered));
}

bool DialogSteps::Keep(dtp::TdtpDocument& doc) {
  const bool own = OnlyOwn(doc);
  // JoinUndoSince runs only when all the steps are the dialog's own; otherwise the list is left
  // untouched. Either way the dialog counts as closed afterwards.
  if (own) doc.JoinUndoSince(*m_OpenedAt);
  m_OpenedAt.reset();
  return own;
}

bool DialogSteps::TakeBack(dtp::TdtpDocument& doc) {
  // RollBackTo is called only when all the steps are the dialog's own, and if it fails the answer
  // is false as well.
  const bool own = OnlyOwn(doc) && doc.RollBackTo(*m_OpenedAt);
  m_OpenedAt.reset();
  return own;
}

} // namespace kartolino
