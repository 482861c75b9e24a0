#include "app/ui/application.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <clocale>

#include "app/card/app_folder.h"
#include "app/ui/language.h"
#include "app/ui/main_window.h"
#include "app/ui/recovery.h"
#include "app/ui/settings_store.h"
#include "engine/engine_classes.h"

namespace kartolino {

int RunApplication(int& argc, char** argv, const StartUpSteps& steps) {
  ProcessClock();
  QApplication app(argc, argv);
  // Qt hands the user's locale to the C library as well; files are written with ".", and the
  // window shows numbers through QLocale anyway.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("Kartolino");
  QApplication::setOrganizationName("Zelvora");
  InstallLanguage(ChooseLanguage(LoadLanguageSetting(), QLocale::system().uiLanguages()));
  const QString icon = QString::fromStdString(dtp::card::AppFolder()) + "icons/kartolino.png";
  QApplication::setWindowIcon(QIcon(icon));
  const dtp::TEngineScope engine;
  MainWindow window;
  window.show();
  const QStringList args = QApplication::arguments();
  const QString file = args.size() > 1 ? args.at(1) : QString();
  QTimer::singleShot(0, &window, [&window, &steps, file] {
    if (steps.Before) steps.Before(window);
    window.Recoverer().StartUp(file);
    if (steps.After) steps.After(window);
  });
  return QApplication::exec();
}

} // namespace kartolino
