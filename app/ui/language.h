#pragma once
// The language of the window: German (the language the program's texts are written in)
// unless the setting "Sprache" or the system asks for another one the program has a
// catalogue of. The program's catalogues are built in as ":/i18n/kartolino_<code>.qm"; Qt's
// own (dialogs, buttons, shortcut names) come from Qt's translations folder.

#include <QLocale>
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace kartolino {

// The language codes the program speaks, German first ("de", "en", …).
QStringList AvailableLanguages();
// The language's own name for the settings list ("Deutsch", "English").
QString LanguageName(const QString& code);

// `setting` when the program speaks it, else the first of the system's interface
// languages (LANGUAGE, LANG) it speaks, else German.
QString ChooseLanguage(const QString& setting, const QStringList& systemLanguages);

// Loads the program's and Qt's catalogues for `code` into the application (removing the
// ones a previous call loaded) and makes numbers shown and typed follow that language.
// Returns whether the program's catalogue was found (always true for German).
bool InstallLanguage(const QString& code);

} // namespace kartolino
