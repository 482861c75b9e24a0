#pragma once
// The user's settings kept by Qt under the organisation "Zelvora", application
// "Kartolino", group "SETUP", every value as a string. The window's language ("SPRACHE": a
// language code such as "de" or "en", empty for the system's) is the window's alone. Beside
// them, in groups of their own, what the window remembers of its use: the cards opened last
// and the templates used last ("RECENT"), the folder each kind of file was last chosen from
// ("FOLDERS") and where the window was ("FENSTER").

#include <QByteArray>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

#include "app/card/card_settings.h"
#include "app/card/printer_setup.h"

namespace kartolino {

dtp::card::TCardSettings LoadSettings();
void StoreSettings(const dtp::card::TCardSettings& settings);

// The language code chosen in the settings, empty for the system's (no key stored).
QString LoadLanguageSetting();
void StoreLanguageSetting(const QString& code);
// The kinds of files the file dialogs ask for, each starting in its own last folder.
enum class FileKind { Card, Picture, Texture, Pdf };
// The folder a file of `kind` was last chosen from, `fallback` when none was or it is gone.
QString LastFolder(FileKind kind, const QString& fallback);
// Remembers the folder of `fileName` for `kind`.
void RememberFolder(FileKind kind, const QString& fileName);

// The cards opened or saved last, newest first, at most kRecentCards.
constexpr int kRecentCards = 8;
QStringList RecentCards();
// Puts the card first (once); the oldest beyond kRecentCards is dropped.
void AddRecentCard(const QString& fileName);
void RemoveRecentCard(const QString& fileName);

// The gallery's templates a card was made from last (their names in the templates' index),
// newest first, at most kRecentTemplates: the gallery shows them first.
constexpr int kRecentTemplates = 4;
QStringList RecentTemplates();
// Puts the template first (once); the oldest beyond kRecentTemplates is dropped.
void AddRecentTemplate(const QString& id);

// The main window as it was closed last: its place and size on the desktop when not
// maximized (an empty rectangle when none was stored), whether it was maximized, and the
// state of its toolbars as the window gives it.
struct WindowPlacement {
  QRect Normal;
  bool Maximized = false;
  QByteArray Bars;
};
WindowPlacement LoadWindowPlacement();
void StoreWindowPlacement(const WindowPlacement& placement);

// What "Drucker einrichten …" learned of a printer, in the group "DRUCKER/<printer>": the
// feed test's answers, and per way the inside sheet reaches the paper's back (the printer
// turning the sheet itself, or the user putting it back by hand) the offset in mm (x to
// the right, y down) that moves the inside sheet behind the outside sheet.
enum class FeedWay { Duplex, Manual };
std::optional<dtp::card::TFeedAnswers> LoadFeedAnswers(const QString& printer);
// A changed feed changes the manual way: its offset, measured on the old one, is dropped.
void StoreFeedAnswers(const QString& printer, const dtp::card::TFeedAnswers& answers);
QPointF LoadInsideOffset(const QString& printer, FeedWay way);
void StoreInsideOffset(const QString& printer, FeedWay way, QPointF offsetMm);

} // namespace kartolino
