#include "app/ui/settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace kartolino {

namespace {

constexpr const char* kOrganisation = "Zelvora";
constexpr const char* kApplication = "Kartolino";
constexpr const char* kGroup = "SETUP";
constexpr const char* kLanguage = "SPRACHE";
constexpr const char* kRecentKey = "RECENT/Cards";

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

void StoreRecent(const QStringList& cards) {
  QSettings store(kOrganisation, kApplication);
  store.setValue(kRecentKey, cards);
}

} // namespace

dtp::card::TCardSettings LoadSettings() {
  QSettings store(kOrganisation, kApplication);
  store.beginGroup(kGroup);
  return dtp::card::ReadCardSettings(
      [&store](const std::string& key) -> std::optional<std::string> {
        const QVariant v = store.value(QString::fromStdString(key));
        if (!v.isValid()) return std::nullopt;
        return v.toString().toStdString();
      });
}

void StoreSettings(const dtp::card::TCardSettings& settings) {
  QSettings store(kOrganisation, kApplication);
  store.beginGroup(kGroup);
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
  return !folder.isEmpty() && QDir(folder).exists() ? folder : fallback;
}

void RememberFolder(FileKind kind, const QString& fileName) {
  if (fileName.isEmpty()) return;
  QSettings store(kOrganisation, kApplication);
  store.setValue(FolderKey(kind), QFileInfo(fileName).absolutePath());
}

QStringList RecentCards() {
  QSettings store(kOrganisation, kApplication);
  QStringList cards = store.value(kRecentKey).toStringList();
  cards.removeAll(QString());
  return cards.mid(0, kRecentCards);
}

void AddRecentCard(const QString& fileName) {
  const QString card = QFileInfo(fileName).absoluteFilePath();
  QStringList cards = RecentCards();
  cards.removeAll(card);
  cards.prepend(card);
  StoreRecent(cards.mid(0, kRecentCards));
}

void RemoveRecentCard(const QString& fileName) {
  QStringList cards = RecentCards();
  cards.removeAll(fileName);
  StoreRecent(cards);
}

} // namespace kartolino
