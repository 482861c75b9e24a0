// Linked into every window test: the window uses the desktop's file, colour and font
// dialogs where the platform offers them; the tests drive Qt's own, which are widgets.
#include <QCoreApplication>

namespace {

const bool kQtDialogs = [] {
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  return true;
}();

} // namespace
