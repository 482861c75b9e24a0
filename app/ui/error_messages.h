#pragma once
// The one place where a failure becomes what the user reads: a German sentence chosen by
// the engine's error kind and by what the user was doing, naming the card, picture or
// folder concerned. The engine's own text stays available under "Details".

#include <QMessageBox>
#include <QString>
#include <exception>
#include <string>
#include <utility>

class QWidget;

namespace kartolino {

// What the user was doing when the failure came.
// OpenTemplate: a template of "Neue Karte", named by its title (ErrorContext::FileName).
enum class ErrorAction { Open, Save, InsertPicture, Print, ExportPdf, Other, OpenTemplate };

struct ErrorContext {
  ErrorContext(ErrorAction action = ErrorAction::Other, QString fileName = {},
               bool oldFileKept = false)
      : Action(action), FileName(std::move(fileName)), OldFileKept(oldFileKept) {}

  ErrorAction Action;
  // The file the user chose (the card opened or saved, the picture); when empty, the file
  // the engine names.
  QString FileName;
  // Saving or exporting: a file of that name existed before and the failure left it as it
  // was.
  bool OldFileKept;
};

struct ErrorReport {
  QString Text;    // for the user, in the program's language
  QString Details; // the engine's text, as the log and the command line show it
};

ErrorReport DescribeError(const std::exception& error, const ErrorContext& context = {});

// A message the card itself asks the window to show (the host's message box).
ErrorReport DescribeCardMessage(const std::string& message);

// A modal box titled "Kartolino" that shows the report's text, and its details behind the
// box's "Details" button.
void ShowErrorReport(QWidget* parent, const ErrorReport& report,
                     const QString& objectName = QStringLiteral("errorMessage"),
                     QMessageBox::Icon icon = QMessageBox::Critical);

} // namespace kartolino
