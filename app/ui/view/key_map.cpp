/*
 * Translates Qt key codes, modifiers, mouse buttons and key events into the document's virtual
 * keys, shift states, mouse buttons and typed characters. Each function is a pure mapping with no
 * shared state, so callers may use them in any order for the same event.
 */
#include "app/ui/view/key_map.h"

#include <QKeyEvent>

namespace kartolino {

using namespace dtp;

uint16_t VirtualKeyOf(int qtKey) {
  // Letters and digits keep their Qt code unchanged.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<uint16_t>(qtKey);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<uint16_t>(qtKey);
  // Function keys are counted from 112, so Key_F3 gives 112 + 2 = 114.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
    return static_cast<uint16_t>(112 + (qtKey - Qt::Key_F1));
  switch (qtKey) {
  case Qt::Key_Backspace:
    return vkBack;
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
    return vkTab;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return vkReturn;
  case Qt::Key_Escape:
    return vkEscape;
  case Qt::Key_Space:
    return 32;
  case Qt::Key_PageUp:
    return 33;
  case Qt::Key_PageDown:
    return 34;
  case Qt::Key_End:
    return vkEnd;
  case Qt::Key_Home:
    return vkHome;
  case Qt::Key_Left:
    return vkLeft;
  case Qt::Key_Up:
    return vkUp;
  case Qt::Key_Right:
    return vkRight;
  case Qt::Key_Down:
    return vkDown;
  case Qt::Key_Insert:
    return 45;
  case Qt::Key_Delete:
    return vkDelete;
  case Qt::Key_Shift:
    return 16;
  case Qt::Key_Control:
    return 17;
  case Qt::Key_Alt:
    return 18;
  // Any key not listed, including Meta, gives 0.
  default:
    return 0;
  }
}

// Keyboard modifiers and held mouse buttons are merged into one set, so Shift held while dragging
// with the left button gives ssShift | ssLeft.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  int s = 0;
  if (modifiers & Qt::ShiftModifier) s |= ssShift;
  if (modifiers & Qt::AltModifier) s |= ssAlt;
  if (modifiers & Qt::ControlModifier) s |= ssCtrl;
  if (buttons & Qt::LeftButton) s |= ssLeft;
  if (buttons & Qt::RightButton) s |= ssRight;
  if (buttons & Qt::MiddleButton) s |= ssMiddle;
  return static_cast<TShiftState>(s);
}

TMouseButton MouseButtonOf(Qt::MouseButton button) {
  switch (button) {
  case Qt::RightButton:
    return mbRight;
  case Qt::MiddleButton:
    return mbMiddle;
  // Every other button, including no button and extra side buttons, is reported as the left one.
  default:
    return mbLeft;
  }
}

std::u16string CharactersOf(const QKeyEvent& event) {
  const int key = event.key();
  // Ctrl with a letter becomes its control character whether or not Shift is held, so Ctrl+Z gives
  // 26.
  if ((event.modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
    return std::u16string(1, static_cast<char16_t>(key - Qt::Key_A + 1));
  switch (key) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return u"\r";
  case Qt::Key_Backspace:
    return u"\b";
  case Qt::Key_Escape:
    return u"\x1b";
  case Qt::Key_Tab:
    return u"\t";
  default:
    break;
  }
  // Ctrl with any other key types nothing.
  if (event.modifiers() & Qt::ControlModifier) return {};
  const QString text = event.text();
  std::u16string out;
  // Characters below 32 and DEL (127) in the event text are dropped, so only printable characters
  // remain.
  for (QChar c : text)
    if (c.unicode() >= 32 && c.unicode() != 127) out.push_back(c.unicode());
  return out;
}

} // namespace kartolino
