#include "app/ui/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace kartolino {

namespace {

// German is the language the texts are written in: it needs no catalogue of the program's.
const QString kSourceLanguage = QStringLiteral("de");
const QString kCatalogues = QStringLiteral(":/i18n");

QString CodeOf(const QString& name) {
  if (name.isEmpty()) return {};
  const QLocale locale(name);
  // An unknown name ("C", "POSIX") reads as the C locale.
  if (locale.language() == QLocale::C) return {};
  return QLocale::languageToCode(locale.language(), QLocale::ISO639Part1);
}

// The translators of the language installed last; replaced by the next call.
std::unique_ptr<QTranslator>& ProgramCatalogue() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}
std::unique_ptr<QTranslator>& QtCatalogue() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

void Replace(std::unique_ptr<QTranslator>& slot, std::unique_ptr<QTranslator> next) {
  if (slot) QCoreApplication::removeTranslator(slot.get());
  slot = std::move(next);
  if (slot) QCoreApplication::installTranslator(slot.get());
}

} // namespace

QStringList AvailableLanguages() {
  QStringList codes{kSourceLanguage};
  const QStringList files =
      QDir(kCatalogues).entryList({QStringLiteral("kartolino_*.qm")}, QDir::Files, QDir::Name);
  for (const QString& file : files) {
    const QString code = file.mid(10, file.size() - 13);
    if (!codes.contains(code)) codes << code;
  }
  return codes;
}

QString LanguageName(const QString& code) {
  // Qt names a language with its most common country ("American English").
  if (code == QStringLiteral("de")) return QStringLiteral("Deutsch");
  if (code == QStringLiteral("en")) return QStringLiteral("English");
  const QLocale locale(code);
  QString name = locale.nativeLanguageName();
  if (name.isEmpty()) return code;
  name[0] = name[0].toUpper();
  return name;
}

QString ChooseLanguage(const QString& setting, const QStringList& systemLanguages) {
  const QStringList available = AvailableLanguages();
  const QString chosen = CodeOf(setting);
  if (available.contains(chosen)) return chosen;
  for (const QString& name : systemLanguages) {
    const QString code = CodeOf(name);
    if (available.contains(code)) return code;
  }
  return kSourceLanguage;
}

bool InstallLanguage(const QString& code) {
  bool found = true;
  auto program = std::make_unique<QTranslator>();
  if (code == kSourceLanguage || !program->load(QStringLiteral("kartolino_") + code, kCatalogues))
    program.reset();
  if (!program && code != kSourceLanguage) found = false;
  Replace(ProgramCatalogue(), std::move(program));

  // Qt's texts are English as written; every other language takes Qt's catalogue.
  auto qt = std::make_unique<QTranslator>();
  if (!qt->load(QStringLiteral("qtbase_") + code,
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    qt.reset();
  Replace(QtCatalogue(), std::move(qt));

  // Numbers follow the system's conventions when it speaks the language (de_AT, en_GB),
  // else the language's own.
  const QLocale system = QLocale::system();
  if (CodeOf(system.name()) == code)
    QLocale::setDefault(system);
  else
    QLocale::setDefault(QLocale(code));
  return found;
}

} // namespace kartolino
