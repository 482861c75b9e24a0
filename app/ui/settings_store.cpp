/*
 * Reads and writes the user's settings through QSettings; each function opens its own store under
 * the same organisation and application, so no state is kept between calls. Card settings pass
 * through the card module's reader and writer as string pairs in one group. Recent lists, last
 * folders, window placement and per-printer feed answers and offsets each sit under keys of their
 * own. Writers that open a group end it and call sync so the values reach storage at once. Feed
 * answers and manual offsets are linked: storing answers that change the planned second-side feed
 * drops the manual offset.
 */
#include "app/ui/settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <cmath>

namespace kartolino {

namespace {

constexpr const char* kOrganisation = "Zelvora";
constexpr const char* kApplication = "Kartolino";
constexpr const char* kGroup = "SETUP";
constexpr const char* kLanguage = "SPRACHE";
constexpr const char* kRecentKey = "RECENT/Cards";
constexpr const char* kRecentTemplatesKey = "RECENT/Templates";
constexpr const char* kWindowGroup = "FENSTER";

// Each file kind has its own key; Texture leaves the switch and reaches the final return, as would
// any value not named in it.
QString FolderKey(FileKind kind) {
  switch (kind) {
  case FileKind::Card:
    return "FOLDERS/Cards";
  case FileKind::Picture:
    return "FOLDERS/Pictures";
  case FileKind::Pdf:
    return "FOLDERS/Pdf";
  case FileKind::Texture:
    break;
  }
  return "FOLDERS/Textures";
}

// A printer's group; a name is one level of it whatever it holds.
QString PrinterGroup(QString printer) {
  // A slash would open a nested group in QSettings, so both slash kinds become underscores and the
  // name stays one level. An empty name becomes "_" so the group is never the bare prefix; "A/B"
  // gives "DRUCKER/A_B".
  printer.replace('/', '_').replace('\\', '_');
  return QStringLiteral("DRUCKER/") + (printer.isEmpty() ? QStringLiteral("_") : printer);
}

// Duplex with 'X' gives "VERSATZ_DUPLEX_X"; every other way is written as HAND.
QString OffsetKey(FeedWay way, char axis) {
  return QStringLiteral("VERSATZ_%1_%2")
      .arg(way == FeedWay::Duplex ? QStringLiteral("DUPLEX") : QStringLiteral("HAND"))
      .arg(QLatin1Char(axis));
}

// A list of what was used last, newest first, under `key`: at most `limit`, none empty.
QStringList RecentList(const char* key, int limit) {
  QSettings store(kOrganisation, kApplication);
  QStringList list = store.value(key).toStringList();
  // Empty entries go before the cut, so `limit` counts only real names.
  list.removeAll(QString());
  return list.mid(0, limit);
}

void StoreRecent(const char* key, const QStringList& list) {
  QSettings store(kOrganisation, kApplication);
  store.setValue(key, list);
}

// Puts `item` first in the list under `key` (once); the oldest beyond `limit` is dropped.
void PutFirst(const char* key, const QString& item, int limit) {
  QStringList list = RecentList(key, limit);
  // Removing first keeps the item once. With limit 4 and [a,b,c,d], putting c gives [c,a,b,d];
  // putting e gives [e,a,b,c,d], cut to [e,a,b,c].
  list.removeAll(item);
  list.prepend(item);
  StoreRecent(key, list.mid(0, limit));
}

} // namespace

dtp::card::TCardSettings LoadSettings() {
  QSettings store(kOrganisation, kApplication);
  store.beginGroup(kGroup);
  return dtp::card::ReadCardSettings(
      [&store](const std::string& key) -> std::optional<std::string> {
        // A key never stored is reported as nullopt rather than as an empty string, leaving the
        // choice of a value for it to ReadCardSettings.
        const QVariant v = store.value(QString::fromStdString(key));
        if (!v.isValid()) return std::nullopt;
        return v.toString().toStdString();
      });
}

void StoreSettings(const dtp::card::TCardSettings& settings) {
  QSettings store(kOrganisation, kApplication);
  store.beginGroup(kGroup);
  // Only the pairs WriteCardSettings returns are written; other keys in the group stay as they
  // were.
  for (const auto& [key, value] : dtp::card::WriteCardSettings(settings))
    store.setValue(QString::fromStdString(key), QString::fromStdString(value));
  store.endGroup();
  store.sync();
}

QString LoadLanguageSetting() {
  QSettings store(kOrganisation, kApplication);
  store.beginGroup(kGroup);
  return store.value(kLanguage).toString();
}

void StoreLanguageSetting(const QString& code) {
  QSettings store(kOrganisation, kApplication);
  store.beginGroup(kGroup);
  // The system's language is the absence of a choice: nothing is written for it.
  if (store.value(kLanguage).toString() == code) return;
  if (code.isEmpty())
    store.remove(kLanguage);
  else
    store.setValue(kLanguage, code);
  store.endGroup();
  store.sync();
}

QString LastFolder(FileKind kind, const QString& fallback) {
  QSettings store(kOrganisation, kApplication);
  const QString folder = store.value(FolderKey(kind)).toString();
  // An empty entry or a folder that no longer exists gives `fallback`.
  return !folder.isEmpty() && QDir(folder).exists() ? folder : fallback;
}

void RememberFolder(FileKind kind, const QString& fileName) {
  if (fileName.isEmpty()) return;
  QSettings store(kOrganisation, kApplication);
  // The folder holding the file, made absolute by QFileInfo.
  store.setValue(FolderKey(kind), QFileInfo(fileName).absolutePath());
}

QStringList RecentCards() {
  return RecentList(kRecentKey, kRecentCards);
}

void AddRecentCard(const QString& fileName) {
  // Stored as an absolute path, so one card reached by different relative names is listed once.
  PutFirst(kRecentKey, QFileInfo(fileName).absoluteFilePath(), kRecentCards);
}

void RemoveRecentCard(const QString& fileName) {
  // The list comes back already cut to kRecentCards, so writing it back also trims the store.
  QStringList cards = RecentCards();
  cards.removeAll(fileName);
  StoreRecent(kRecentKey, cards);
}

QStringList RecentTemplates() {
  return RecentList(kRecentTemplatesKey, kRecentTemplates);
}

void AddRecentTemplate(const QString& id) {
  if (!id.isEmpty()) PutFirst(kRecentTemplatesKey, id, kRecentTemplates);
}

WindowPlacement LoadWindowPlacement() {
  QSettings store(kOrganisation, kApplication);
  store.beginGroup(kWindowGroup);
  WindowPlacement placement;
  // Anything but a rectangle of some size is no place.
  const QVariant normal = store.value("Normal");
  if (normal.typeId() == QMetaType::QRect && normal.toRect().isValid())
    placement.Normal = normal.toRect();
  // Only the string "1" counts as maximized; a missing key gives false.
  placement.Maximized = store.value("Maximiert").toString() == "1";
  placement.Bars = store.value("Leisten").toByteArray();
  return placement;
}

void StoreWindowPlacement(const WindowPlacement& placement) {
  QSettings store(kOrganisation, kApplication);
  store.beginGroup(kWindowGroup);
  store.setValue("Normal", placement.Normal);
  store.setValue("Maximiert", placement.Maximized ? "1" : "0");
  store.setValue("Leisten", placement.Bars);
  store.endGroup();
  store.sync();
}

std::optional<dtp::card::TFeedAnswers> LoadFeedAnswers(const QString& printer) {
  QSettings store(kOrganisation, kApplication);
  store.beginGroup(PrinterGroup(printer));
  const QString face = store.value("PFEIL_AUF_KREUZSEITE").toString();
  const QString towards = store.value("PFEIL_ZUM_KREUZ").toString();
  // Only "1" or "0" count; a missing or other value for either key gives no answers at all, so a
  // half-stored pair reads as never asked.
  const auto flag = [](const QString& v) { return v == "1" || v == "0"; };
  if (!flag(face) || !flag(towards)) return std::nullopt;
  return dtp::card::TFeedAnswers{face == "1", towards == "1"};
}

void StoreFeedAnswers(const QString& printer, const dtp::card::TFeedAnswers& answers) {
  // Read before the group is opened below, since LoadFeedAnswers opens its own store and group.
  const std::optional<dtp::card::TFeedAnswers> before = LoadFeedAnswers(printer);
  const dtp::card::TFeedPlan plan = dtp::card::PlanSecondSide(answers);
  QSettings store(kOrganisation, kApplication);
  store.beginGroup(PrinterGroup(printer));
  if (before) {
    const dtp::card::TFeedPlan old = dtp::card::PlanSecondSide(*before);
    // The manual offset goes only when the planned face or turn differs; answers that yield the
    // same plan keep it, and the duplex offset is never touched here.
    if (old.PrintedFaceUp != plan.PrintedFaceUp || old.TurnInside != plan.TurnInside) {
      store.remove(OffsetKey(FeedWay::Manual, 'X'));
      store.remove(OffsetKey(FeedWay::Manual, 'Y'));
    }
  }
  store.setValue("PFEIL_AUF_KREUZSEITE", answers.ArrowOnMarkedFace ? "1" : "0");
  store.setValue("PFEIL_ZUM_KREUZ", answers.ArrowTowardsMark ? "1" : "0");
  store.endGroup();
  store.sync();
}

QPointF LoadInsideOffset(const QString& printer, FeedWay way) {
  QSettings store(kOrganisation, kApplication);
  store.beginGroup(PrinterGroup(printer));
  // Stored in the C number form; anything else (or a value beyond the scales) is no offset.
  const auto read = [&](char axis) {
    bool ok = false;
    const double v = store.value(OffsetKey(way, axis)).toString().toDouble(&ok);
    return ok && std::abs(v) <= dtp::card::kCalibrationReach ? v : 0.0;
  };
  return {read('X'), read('Y')};
}

void StoreInsideOffset(const QString& printer, FeedWay way, QPointF offsetMm) {
  QSettings store(kOrganisation, kApplication);
  store.beginGroup(PrinterGroup(printer));
  // QString::number writes the C form ("." as the decimal point), which LoadInsideOffset reads
  // back.
  store.setValue(OffsetKey(way, 'X'), QString::number(offsetMm.x()));
  store.setValue(OffsetKey(way, 'Y'), QString::number(offsetMm.y()));
  store.endGroup();
  store.sync();
}

} // namespace kartolino
