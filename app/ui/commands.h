#pragma once
// Every command of the main window, declared once: its menu text, its tool button's caption
// and hint, its shortcut, whether it is a two-state button, and what it does. The window
// makes one QAction of each row, shared by its menu entry, tool button and popup entry.
// Menus, toolbars and the popup menu list commands by their identifiers, which live with
// the enabling rule in app/card.

#include <QKeySequence>
#include <QtGlobal>
#include <span>

#include "app/card/card_commands.h"

namespace kartolino {

class MainWindow;

using Command = dtp::card::TCommand;

// The texts are German, marked for translation in the context "Command" (menu titles in
// "Menu"); the window translates them where it shows them.
struct CommandInfo {
  Command Id;
  // The action's object name: stable whatever the language and the table's order, for the
  // settings and tests that look an action up.
  const char* Name;
  const char* MenuText;   // in menus and the popup menu; null when it has no menu entry
  const char* Caption;    // on its tool button; null for a button with a picture only
  const char* Hint;       // the tool button's hint; null for none
  QKeySequence Shortcut;  // empty for none
  bool Checkable = false; // a two-state button (its state has changed when it runs)
  void (*Handler)(MainWindow&) = nullptr; // what it does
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
// The popup menu's submenus "Foto im Rahmen", "Form", "Ausrichtung" and "Reihenfolge".
std::span<const Command> PhotoEntries();
std::span<const Command> AlignmentEntries();
std::span<const Command> OrderEntries();
std::span<const Command> OutlineEntries();

} // namespace kartolino
