// Kartolino: design and print folded greeting cards.
#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QTimer>

#include "app/card/app_folder.h"
#include "app/ui/main_window.h"
#include "engine/engine_classes.h"

int main(int argc, char** argv) {
  kartolino::ProcessClock();
  QApplication app(argc, argv);
  QApplication::setApplicationName("Kartolino");
  QApplication::setOrganizationName("Zelvora");
  const QString icon = QString::fromStdString(dtp::card::AppFolder()) + "icons/kartolino.png";
  QApplication::setWindowIcon(QIcon(icon));
  const dtp::TEngineScope engine;
  kartolino::MainWindow window;
  window.show();
  // A card named on the command line (or opened from the desktop) is opened once the
  // window is up.
  const QStringList args = QApplication::arguments();
  if (args.size() > 1) {
    const QString file = args.at(1);
    QTimer::singleShot(0, &window, [&window, file] { window.OpenRequestedCard(file); });
  }
  return QApplication::exec();
}
