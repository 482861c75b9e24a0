#include "app/ui/settings_store.h"

#include <QSettings>

namespace kartolino {

namespace {

constexpr const char* kOrganisation = "Zelvora";
constexpr const char* kApplication = "Kartolino";
constexpr const char* kGroup = "SETUP";
constexpr const char* kLanguage = "SPRACHE";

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

} // namespace kartolino
