#pragma once
// Every command of the main window, defined once: its menu text, its tool button's caption
// and hint, its shortcut and whether it is a two-state button. Menus, toolbars and the
// popup menu list commands by these identifiers.

#include <QKeySequence>
#include <span>

namespace kartolino {

enum class Command {
  NewCard,
  LoadCard,
  SaveCard,
  PrintCard,
  Settings,
  Quit,
  ZoomIn,
  ZoomOut,
  Undo,
  Redo,
  Cut,
  Copy,
  Paste,
  Delete,
  InsertText,
  InsertTextBlock,
  InsertPicture,
  InsertLine,
  InsertCircle,
  InsertRectangle,
  InsertRoundRect,
  Frame,
  Background,
  AlignLeft,
  AlignCenter,
  AlignRight,
  AlignTop,
  AlignMiddle,
  AlignBottom,
  BringToFront,
  BringForward,
  SendBackward,
  SendToBack,
  Font,
  Bold,
  Italic,
  Rounding,
  Shadow,
  Color,
  Fill,
  Opacity,
  Brightness,
  Help,
  About,
  HomePage,
  Count
};

struct CommandInfo {
  Command Id;
  const char* MenuText;   // in menus and the popup menu; null when it has no menu entry
  const char* Caption;    // on its tool button; null for a button with a picture only
  const char* Hint;       // the tool button's hint; null for none
  QKeySequence Shortcut;  // empty for none
  bool Checkable = false; // a two-state button
};

const CommandInfo& Info(Command id);

// The layout of the window: what each menu, toolbar and the popup menu lists, in order.
// Command::Count stands for a separator.
struct MenuLayout {
  const char* Title;
  std::span<const Command> Entries;
};
std::span<const MenuLayout> MainMenus();
std::span<const Command> FirstToolbar();
std::span<const Command> SecondToolbar();
std::span<const Command> PopupEntries();
// The popup menu's submenu "Ausrichtung".
std::span<const Command> AlignmentEntries();

} // namespace kartolino
