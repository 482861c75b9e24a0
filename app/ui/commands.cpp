#include "app/ui/commands.h"

#include <array>

namespace kartolino {

namespace {

using C = Command;
constexpr C kSep = C::Count;

const std::array<CommandInfo, static_cast<size_t>(C::Count)>& Table() {
  static const std::array<CommandInfo, static_cast<size_t>(C::Count)> table = {{
      {C::NewCard, "Neue Karte", nullptr, "Neue Visitenkarte", QKeySequence::New},
      {C::LoadCard, "Karte laden", nullptr, "Visitenkarte laden", QKeySequence::Open},
      {C::SaveCard, "Karte speichern", nullptr, "Visitenkarte speichern", QKeySequence::Save},
      {C::PrintCard, "Karte drucken", nullptr, "Druckvorschau / Drucken", QKeySequence::Print},
      {C::Settings, "Einstellungen", nullptr, nullptr, {}},
      {C::Quit, "Beenden", nullptr, nullptr, QKeySequence::Quit},
      {C::ZoomIn, nullptr, nullptr, nullptr, QKeySequence::ZoomIn},
      {C::ZoomOut, nullptr, nullptr, nullptr, QKeySequence::ZoomOut},
      {C::Undo, "Rückgängig", nullptr, nullptr, QKeySequence(Qt::CTRL | Qt::Key_Z)},
      {C::Redo, "Wiederholen", nullptr, nullptr, QKeySequence(Qt::CTRL | Qt::Key_Y)},
      {C::Cut, "Ausschneiden", nullptr, nullptr, QKeySequence::Cut},
      {C::Copy, "Kopieren", nullptr, nullptr, QKeySequence::Copy},
      {C::Paste, "Einfügen", nullptr, nullptr, QKeySequence::Paste},
      {C::Delete, "Löschen", nullptr, nullptr, QKeySequence::Delete},
      {C::InsertText, "Text", "Text", "Text einfügen", {}},
      {C::InsertTextBlock, nullptr, "Textblock", "Mehzeiligen Text einfügen", {}},
      {C::InsertPicture, "Grafik", "Bild", "Bild oder Clipart einfügen", {}},
      {C::InsertLine, "Linie", nullptr, nullptr, {}},
      {C::InsertCircle, "Kreis", nullptr, nullptr, {}},
      {C::InsertRectangle, "Rechteck", nullptr, nullptr, {}},
      {C::InsertRoundRect, "Rechteck rund", nullptr, nullptr, {}},
      {C::Frame, nullptr, "Rahmen", "Zum gewählten Objekt einen Rahmen hinzufügen", {}},
      {C::Background, nullptr, "Hintergrund", "Hintergrundgrafik / Textur einfügen", {}},
      {C::AlignLeft, "links", nullptr, nullptr, {}},
      {C::AlignCenter, "zentriert", nullptr, nullptr, {}},
      {C::AlignRight, "rechts", nullptr, nullptr, {}},
      {C::AlignTop, "oben", nullptr, nullptr, {}},
      {C::AlignMiddle, "horizontal", nullptr, nullptr, {}},
      {C::AlignBottom, "unten", nullptr, nullptr, {}},
      {C::BringToFront, "Vordergrund", nullptr, nullptr, {}},
      {C::BringForward, "nach vorne", nullptr, nullptr, {}},
      {C::SendBackward, "nach hinten", nullptr, nullptr, {}},
      {C::SendToBack, "Hintergrund", nullptr, nullptr, {}},
      {C::Font, "Schriftart", "Schriftart", "Schriftart & Größe", {}},
      {C::Bold, "Fett", "Fett", nullptr, {}, true},
      {C::Italic, "Kursiv", "Kursiv", nullptr, {}, true},
      {C::Rounding, nullptr, "Rundung", "Rundung/Wellenform", {}},
      {C::Shadow, "Schatten", "Schatten", nullptr, {}, true},
      {C::Color, "Farbe", "Farbe", nullptr, {}},
      {C::Fill, "Füllung und Schatten", "Füllung", "Fülleffekte / Schatten", {}},
      {C::Opacity, "Deckung", "Deckung", nullptr, {}},
      {C::Brightness,
       "Helligkeit, Kontrast, Farbe",
       "Helligkeit",
       "Helligkeit, Kontrast, Farbe",
       {}},
      {C::Help, "Hilfe", nullptr, nullptr, QKeySequence::HelpContents},
      {C::About, "Über Kartolino", nullptr, nullptr, {}},
      {C::HomePage, "Kartolino im Internet", nullptr, nullptr, {}},
  }};
  return table;
}

constexpr C kFile[] = {C::NewCard, C::LoadCard, C::SaveCard, C::PrintCard,
                       kSep,       C::Settings, kSep,        C::Quit};
constexpr C kEdit[] = {C::Undo, C::Redo, kSep, C::Cut, C::Copy, C::Paste, C::Delete};
constexpr C kInsert[] = {C::InsertText,   C::InsertPicture,   C::InsertLine,
                         C::InsertCircle, C::InsertRectangle, C::InsertRoundRect};
constexpr C kAlignment[] = {C::AlignLeft,    C::AlignCenter,  C::AlignRight, C::AlignTop,
                            C::AlignMiddle,  C::AlignBottom,  kSep,          C::BringToFront,
                            C::BringForward, C::SendBackward, C::SendToBack};
constexpr C kPopupAlignment[] = {C::AlignLeft, C::AlignCenter, C::AlignRight,
                                 C::AlignTop,  C::AlignMiddle, C::AlignBottom};
// The fourth entry is the home page; a separator counts as an entry.
constexpr C kHelp[] = {C::Help, kSep, C::About, C::HomePage};

constexpr MenuLayout kMenus[] = {
    {"Datei", kFile}, {"Bearbeiten", kEdit}, {"Einfügen", kInsert}, {"Ausrichtung", kAlignment},
    {"Hilfe", kHelp},
};

constexpr C kFirstToolbar[] = {C::NewCard,    C::LoadCard,        C::SaveCard,      C::PrintCard,
                               kSep,          C::ZoomIn,          C::ZoomOut,       kSep,
                               C::InsertText, C::InsertTextBlock, C::InsertPicture, C::Frame,
                               C::Background};
constexpr C kSecondToolbar[] = {C::Font,  C::Bold, C::Italic, C::Rounding, kSep,         C::Shadow,
                                C::Color, kSep,    C::Fill,   C::Opacity,  C::Brightness};
constexpr C kPopup[] = {C::Font,  C::Bold, C::Italic,  C::Shadow,
                        C::Color, C::Fill, C::Opacity, C::Brightness};

} // namespace

const CommandInfo& Info(Command id) {
  return Table()[static_cast<size_t>(id)];
}

std::span<const MenuLayout> MainMenus() {
  return kMenus;
}
std::span<const Command> FirstToolbar() {
  return kFirstToolbar;
}
std::span<const Command> SecondToolbar() {
  return kSecondToolbar;
}
std::span<const Command> PopupEntries() {
  return kPopup;
}
std::span<const Command> AlignmentEntries() {
  return kPopupAlignment;
}

} // namespace kartolino
