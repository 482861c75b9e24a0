#pragma once
// Qt's keys, buttons and modifiers in the document's terms.

#include <QString>
#include <Qt>
#include <string>

#include "platform/host/host.h"

class QKeyEvent;

namespace kartolino {

// The virtual key code of a Qt key, 0 for keys the document has no code for.
uint16_t VirtualKeyOf(int qtKey);
dtp::TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
dtp::TMouseButton MouseButtonOf(Qt::MouseButton button);
// The characters a key press types, as the document reads them: Ctrl with a letter is its
// control character (Ctrl+C is 3), Return 13, Backspace 8, Escape 27, Tab 9.
std::u16string CharactersOf(const QKeyEvent& event);

} // namespace kartolino
