#pragma once
// The help page in a window of the program's own: it needs no web browser on the computer.
// Links inside the page move within it; links to the web are handed to the desktop.

#include <QDialog>

class QTextBrowser;
class QPushButton;

namespace kartolino {

class HelpWindow : public QDialog {
  Q_OBJECT
public:
  explicit HelpWindow(QWidget* parent = nullptr);
  // Loads the help page from the application's folder (again, so an updated page shows)
  // and brings the window to the front. A missing page is said in the window itself.
  void ShowHelp();

private:
  QTextBrowser* m_Browser;
  QPushButton* m_Close;
};

} // namespace kartolino
