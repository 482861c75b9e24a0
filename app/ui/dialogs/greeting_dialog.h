#pragma once
// "Spruch auswählen": the book of greetings (assets/sprueche.txt) as a list to pick from,
// narrowed by occasion, by kind (front line, verse, closing greeting) and by a search that
// follows the typing. The text dialogs open it and take the chosen text.

#include <QDialog>
#include <vector>

#include "app/card/greetings.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kartolino {

class GreetingDialog : public QDialog {
  Q_OBJECT
public:
  // Kinds as the kind list holds them: every kind, or one of TGreetingKind.
  static constexpr int kAllKinds = -1;

  explicit GreetingDialog(QWidget* parent = nullptr);

  // Reads the book from the application's folder; a missing or broken book is reported in
  // a message box over the dialog's parent and gives false (the dialog is not to be shown).
  bool ReadBook();
  // The kind the list starts with (kAllKinds or a TGreetingKind); the occasion and the
  // search stay from the last use.
  void PresetKind(int kind);
  // The occasion the list starts with: the card's (-1: none, the last one chosen stays).
  // The user's own choice stays while the card's occasion is the same.
  void PresetOccasion(int occasion);
  // The chosen greeting as the book has it (a verse's lines joined by '\n'); empty before
  // one is chosen.
  QString ChosenText() const;

  QLineEdit* SearchBox() const { return m_Search; }

private:
  // Fills the list with what the occasion, kind and search let through.
  void Refill();

  std::vector<dtp::card::TGreeting> m_Book;
  QComboBox* m_Occasions;
  QComboBox* m_Kinds;
  QLineEdit* m_Search;
  QListWidget* m_List;
  QLabel* m_Count;
  QPushButton* m_Ok;
  QPushButton* m_Cancel;
  int m_PresetOccasion = -1;
};

// Opens the chooser over `parent` starting with `kind` (and the card's `occasion`, -1 for
// none); the chosen text, or an empty string when nothing was chosen (or the book could not
// be read, which was then shown).
QString ChooseGreeting(QWidget* parent, int kind, int occasion = -1);

// A greeting as one line of text: the lines of a verse follow each other with a space.
QString GreetingAsOneLine(const QString& text);

// "Spruch auswählen …", the text dialogs' button that opens the book of greetings.
QPushButton* MakeGreetingButton(QWidget* parent);

} // namespace kartolino
