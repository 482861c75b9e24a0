#pragma once
// What the property and insert dialogs share beyond their controls: the row of buttons at
// their foot, their window flags and place on the screen, hints, and noticing when a control
// is entered.

#include <QString>
#include <Qt>
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/model/document.h"

class QDialog;
class QFocusEvent;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace kartolino {

// --- the foot of a dialog --------------------------------------------------------------

// The default button (`okText`, marked for translation in the context "Dialogs") and, when
// `cancel` is given, "Abbrechen" after it, right-aligned in a row; the caller connects them.
QHBoxLayout* FootButtons(QWidget* parent, const char* okText, QPushButton*& ok,
                         QPushButton** cancel = nullptr);

// FootButtons whose default button ("Hinzufügen" or "OK") ends the dialog with OK and whose
// "Abbrechen" ends it with Cancel.
QHBoxLayout* AcceptRejectButtons(QDialog& dialog, const char* okText, QPushButton*& ok,
                                 QPushButton*& cancel);

// Two buttons the dialog made itself, right-aligned in a row.
QHBoxLayout* ButtonRow(QPushButton* ok, QPushButton* cancel);

// --- windows ------------------------------------------------------------------------------

// Flags of the small property dialogs: a tool window on top of the main window, with a close
// button in its title bar only where asked for.
Qt::WindowFlags ToolWindowFlags(bool closeButton);

// Flags of the modal tool windows (new card, settings, the insert dialogs): a title bar with
// a close button; `onTop` keeps them over the main window.
Qt::WindowFlags ModalToolFlags(bool onTop);

// Makes `dialog` a modal tool window (ModalToolFlags) named `name`, its caption marked for
// translation in the context "Dialogs".
void SetUpModalTool(QDialog& dialog, const char* name, const char* caption, bool onTop);

// Keeps a dialog's place: the first time it is shown it is centred over its parent's window
// (on the screen without one); every later time it opens exactly where it was last, frame
// or no frame, so it never creeps down the screen. Installing it again does nothing.
void KeepPlace(QWidget& dialog);

// --- hints --------------------------------------------------------------------------------

// Hints are written with CR LF line breaks; a rich-text hint (one starting with a tag) would
// lose them, so there they become <br>.
void SetHint(QWidget* widget, QString hint);

// The hint of every "Nebeneinander anordnen" box, in the window's language.
QString TiledHint();

// --- entering a control -------------------------------------------------------------------

// Whether a focus event is the user (or code) entering the control: not the window coming
// back to the front, nor a popup of the control closing.
bool IsEntering(const QFocusEvent* event);

// Runs `entered` whenever `widget` is entered (IsEntering); the watcher lives as long as
// the widget.
void OnEntered(QWidget* widget, std::function<void()> entered);

// --- one undo step per dialog -------------------------------------------------------------

// What a property dialog that shows its changes on the card as they are made does with the
// undo list: it notes where the list stood when the dialog opened and counts the steps its
// own actions add. Closed with OK, those steps become one, so one undo takes the whole
// dialog back; cancelled, they are rolled back as if never made (a saved card stays saved).
// When anything else changed the list in between, it is left as it is and Keep or TakeBack
// answers false.
class DialogSteps {
public:
  void Open(dtp::TdtpDocument& doc) {
    m_OpenedAt = doc.UndoPosition();
    m_Own = 0;
  }
  bool IsOpen() const { return m_OpenedAt.has_value(); }
  // Runs `action`, counting the undo steps it adds (also when it raises).
  template <class F> void Track(dtp::TdtpDocument& doc, F&& action) {
    struct Count {
      dtp::TdtpDocument& Doc;
      int64_t& Own;
      int64_t Before;
      ~Count() { Own += Doc.UndoPosition() - Before; }
    } count{doc, m_Own, doc.UndoPosition()};
    action();
  }
  bool Keep(dtp::TdtpDocument& doc);
  bool TakeBack(dtp::TdtpDocument& doc);

private:
  // Whether the steps since the dialog opened are all its own.
  bool OnlyOwn(const dtp::TdtpDocument& doc) const {
    return m_OpenedAt && doc.UndoPosition() - *m_OpenedAt == m_Own;
  }

  std::optional<int64_t> m_OpenedAt;
  int64_t m_Own = 0;
};

} // namespace kartolino
