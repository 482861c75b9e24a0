// The print command: the print preview with the card's two sheets.
#include "app/ui/main_window.h"

namespace kartolino {

void MainWindow::PrintCard() {}

} // namespace kartolino
