#pragma once
// The help page in a window of the program's own: it needs no web browser on the computer.
// Links inside the page move within it; links to the web are handed to the desktop. A list
// of the page's chapters beside it jumps to one; a search field marks every place a word
// appears and steps through them.

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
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

  // The help page for the window's language: "hilfe/index_<code>.htm" of the application's
  // folder when there is one for the language the numbers follow, else the German
  // "hilfe/index.htm".
  static QString HelpFile();

  // Marks every place `text` appears in the page (case ignored) and selects the next one
  // after the selection, from the top again past the last; says under the field how many
  // there are. An empty text clears the marks.
  void Find(const QString& text);

private:
  void FillContents();
  void ShowChapter(int row);

  QLineEdit* m_Search;
  QLabel* m_Found;
  QListWidget* m_Contents;
  QTextBrowser* m_Browser;
  QPushButton* m_Close;
};

} // namespace kartolino
