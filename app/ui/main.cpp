// Kartolino: design and print folded greeting cards.
#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QTimer>
#include <clocale>

#include "app/card/app_folder.h"
#include "app/ui/language.h"
#include "app/ui/main_window.h"
#include "app/ui/recovery.h"
#include "app/ui/settings_store.h"
#include "engine/engine_classes.h"

int main(int argc, char** argv) {
  kartolino::ProcessClock();
  QApplication app(argc, argv);
  // Qt hands the user's locale to the C library as well; files are written with ".", and the
  // window shows numbers through QLocale anyway.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("Kartolino");
  QApplication::setOrganizationName("Zelvora");
  kartolino::InstallLanguage(
      kartolino::ChooseLanguage(kartolino::LoadLanguageSetting(), QLocale::system().uiLanguages()));
  const QString icon = QString::fromStdString(dtp::card::AppFolder()) + "icons/kartolino.png";
  QApplication::setWindowIcon(QIcon(icon));
  const dtp::TEngineScope engine;
  kartolino::MainWindow window;
  window.show();
  // Once the window is up: the cards a crash left are offered, then a card named on the
  // command line (or opened from the desktop) is opened.
  const QStringList args = QApplication::arguments();
  const QString file = args.size() > 1 ? args.at(1) : QString();
  QTimer::singleShot(0, &window, [&window, file] { window.Recoverer().StartUp(file); });
  return QApplication::exec();
}
