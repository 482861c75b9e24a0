/*
 * Turns an exception into an ErrorReport: a German sentence for the user, plus the exception's own
 * text as details. DescribeError takes the kind, file name and part from an engine error, and
 * treats any other exception as ekOther. It then picks one of four text tables by ErrorAction and
 * fills in the placeholders with Fill. DescribeCardMessage maps a raw card message, and
 * ShowErrorReport shows either kind of report in a modal box.
 */
#include "app/ui/error_messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include "platform/core/errors.h"

namespace kartolino {

namespace {

// The texts by kind; "%1" is the file's name, "%2" the part of a card.
QString OpenText(dtp::TErrorKind kind, bool hasPart) {
  // Kinds not listed here, ekOther among them, fall to the generic sentence, which still names the
  // file.
  switch (kind) {
  case dtp::ekNotCard:
    return QCoreApplication::translate("Fehler", "Die Datei „%1“ ist keine Kartolino-Karte.");
  case dtp::ekNewerCard:
    return QCoreApplication::translate(
        "Fehler", "Die Karte „%1“ stammt aus einer neueren Version von Kartolino; sie kann hier "
                  "nicht geöffnet werden.");
  case dtp::ekDamagedCard:
  // A picture inside a card that does not read is a damaged card, not a picture the user
  // chose.
  case dtp::ekPictureUnreadable:
  case dtp::ekPictureTooLarge:
    // Only the hasPart text has "%2", so Fill inserts the part name just when the engine gave one;
    // a picture that is too large also reads as a damaged card here.
    return hasPart
               ? QCoreApplication::translate(
                     "Fehler", "Die Karte „%1“ ist beschädigt (Teil „%2“); sie kann nicht geöffnet "
                               "werden.")
               : QCoreApplication::translate(
                     "Fehler", "Die Karte „%1“ ist beschädigt; sie kann nicht geöffnet werden.");
  case dtp::ekFileMissing:
    return QCoreApplication::translate("Fehler", "Die Datei „%1“ wurde nicht gefunden.");
  case dtp::ekFileUnreadable:
    return QCoreApplication::translate("Fehler", "Die Datei „%1“ kann nicht gelesen werden.");
  case dtp::ekNoPermission:
    return QCoreApplication::translate(
        "Fehler", "Die Datei „%1“ darf nicht gelesen werden; es fehlt die Berechtigung.");
  default:
    return QCoreApplication::translate("Fehler", "Die Karte „%1“ kann nicht geöffnet werden.");
  }
}

// Saving: "%1" is the folder; whether the old file is unchanged is said after.
QString SaveText(dtp::TErrorKind kind) {
  // The ekDiskFull and default texts have no "%1", so Fill leaves them as they are and no folder
  // is named.
  switch (kind) {
  case dtp::ekDiskFull:
    return QCoreApplication::translate(
        "Fehler", "Auf dem Datenträger ist kein Platz mehr; die Karte wurde nicht gespeichert.");
  case dtp::ekNoPermission:
    return QCoreApplication::translate(
        "Fehler", "In den Ordner „%1“ darf nicht geschrieben werden; die Karte wurde nicht "
                  "gespeichert.");
  case dtp::ekFolderMissing:
    return QCoreApplication::translate(
        "Fehler", "Den Ordner „%1“ gibt es nicht; die Karte wurde nicht gespeichert.");
  default:
    return QCoreApplication::translate("Fehler", "Die Karte wurde nicht gespeichert.");
  }
}

// Exporting a PDF: what keeps the file from being written; "%1" is the folder. Empty for
// the kinds any other action describes (a damaged card, an unreadable picture).
QString ExportText(dtp::TErrorKind kind) {
  // DescribeError tests for this empty default and then sends an export failure through OtherText
  // instead, naming the engine's file.
  switch (kind) {
  case dtp::ekDiskFull:
    return QCoreApplication::translate(
        "Fehler",
        "Auf dem Datenträger ist kein Platz mehr; die PDF-Datei wurde nicht geschrieben.");
  case dtp::ekNoPermission:
    return QCoreApplication::translate(
        "Fehler", "In den Ordner „%1“ darf nicht geschrieben werden; die PDF-Datei wurde nicht "
                  "geschrieben.");
  case dtp::ekFolderMissing:
    return QCoreApplication::translate(
        "Fehler", "Den Ordner „%1“ gibt es nicht; die PDF-Datei wurde nicht geschrieben.");
  default:
    return {};
  }
}

// Any other action: what the kind says, else what failed.
QString OtherText(dtp::TErrorKind kind, bool hasPart, ErrorAction action) {
  // The first switch answers from the kind alone; only kinds it does not list, such as ekOther or
  // ekFolderMissing, reach the second switch, which says what failed. For example, ekOther while
  // printing gives "Die Karte kann nicht gedruckt werden."
  switch (kind) {
  case dtp::ekNotCard:
    return QCoreApplication::translate("Fehler", "Die Datei „%1“ ist keine Kartolino-Karte.");
  case dtp::ekDamagedCard:
    return hasPart
               ? QCoreApplication::translate("Fehler", "Die Karte „%1“ ist beschädigt (Teil „%2“).")
               : QCoreApplication::translate("Fehler", "Die Karte „%1“ ist beschädigt.");
  case dtp::ekPictureUnreadable:
    return QCoreApplication::translate("Fehler", "Das Bild „%1“ kann nicht gelesen werden.");
  case dtp::ekPictureTooLarge:
    return QCoreApplication::translate(
        "Fehler", "Das Bild „%1“ ist zu groß; es kann nicht verwendet werden.");
  case dtp::ekFileMissing:
    return QCoreApplication::translate("Fehler", "Die Datei „%1“ wurde nicht gefunden.");
  case dtp::ekFileUnreadable:
    return QCoreApplication::translate("Fehler", "Die Datei „%1“ kann nicht gelesen werden.");
  case dtp::ekDiskFull:
    return QCoreApplication::translate("Fehler", "Auf dem Datenträger ist kein Platz mehr.");
  case dtp::ekNoPermission:
    return QCoreApplication::translate(
        "Fehler", "Der Zugriff auf „%1“ wurde verweigert; es fehlt die Berechtigung.");
  default:
    break;
  }
  switch (action) {
  case ErrorAction::InsertPicture:
    return QCoreApplication::translate("Fehler", "Das Bild „%1“ kann nicht eingefügt werden.");
  case ErrorAction::Print:
    return QCoreApplication::translate("Fehler", "Die Karte kann nicht gedruckt werden.");
  case ErrorAction::ExportPdf:
    return QCoreApplication::translate("Fehler", "Die PDF-Datei wurde nicht geschrieben.");
  default:
    return QCoreApplication::translate("Fehler", "Der Befehl konnte nicht ausgeführt werden.");
  }
}

// Fills the placeholders a text has: not every text names a file or a part.
QString Fill(const QString& pattern, const QString& first, const QString& second = {}) {
  // Calls arg with exactly as many values as the pattern has placeholders. For example, "Die Karte
  // „%1“ ist beschädigt (Teil „%2“)." with "gruss.kart" and "Seite 2" fills both, while a pattern
  // with neither placeholder comes back unchanged.
  if (pattern.contains(QLatin1String("%2"))) return pattern.arg(first, second);
  if (pattern.contains(QLatin1String("%1"))) return pattern.arg(first);
  return pattern;
}

} // namespace

ErrorReport DescribeError(const std::exception& error, const ErrorContext& context) {
  // Only the engine's own error type carries a kind, a file and a part; for any other exception
  // the kind is ekOther and the file comes from the context alone.
  const auto* engine = dynamic_cast<const dtp::EDtpError*>(&error);
  const dtp::TErrorKind kind = engine ? engine->Kind() : dtp::ekOther;
  const QString exportText =
      context.Action == ErrorAction::ExportPdf ? ExportText(kind) : QString();
  // The PDF being written is named only where writing it failed; a card or picture that
  // could not be read is named by the engine.
  const bool exportFile = context.Action != ErrorAction::ExportPdf || !exportText.isEmpty();
  // For example, exporting while a picture cannot be read gives ekPictureUnreadable. ExportText is
  // then empty, so the chosen PDF name is dropped here and the engine's picture name is used. The
  // last branch then says that the picture cannot be read.
  QString file = exportFile ? context.FileName : QString();
  // The context's name wins; the engine's name is used only when the context gives none or it was
  // dropped above, and decodeName reads it in the local file-name encoding.
  if (file.isEmpty() && engine) file = QFile::decodeName(engine->FileName().c_str());
  const QString part = engine ? QString::fromStdString(engine->PartName()) : QString();

  QString text;
  if (context.Action == ErrorAction::OpenTemplate) {
    // A file of the installation the user never chose: its title says which card, and the
    // user's own card is still there.
    text = QCoreApplication::translate("Fehler",
                                       "Die Vorlage „%1“ ist beschädigt oder fehlt; sie kann "
                                       "nicht geöffnet werden. Ihre Karte bleibt unverändert.")
               .arg(file);
  } else if (!exportText.isEmpty()) {
    // Export and save texts name the folder, that is, the chosen file's absolute path without its
    // name, written with the platform's separators.
    text = Fill(exportText, QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
  } else if (context.Action == ErrorAction::Save) {
    text = Fill(SaveText(kind), QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
    // OldFileKept adds its note here for saving, and after the branches for exporting, so both
    // cases end with the same sentence.
    if (context.OldFileKept)
      text += ' ' + QCoreApplication::translate("Fehler", "Die bisherige Datei ist unverändert.");
  } else {
    const QString pattern = context.Action == ErrorAction::Open
                                ? OpenText(kind, !part.isEmpty())
                                : OtherText(kind, !part.isEmpty(), context.Action);
    // Only the file's own name is shown, without its folder; with no name at all the text says
    // "(ohne Namen)" in its place.
    const QString name = file.isEmpty() ? QCoreApplication::translate("Fehler", "(ohne Namen)")
                                        : QFileInfo(file).fileName();
    text = Fill(pattern, name, part);
  }
  if (context.Action == ErrorAction::ExportPdf && context.OldFileKept)
    text += ' ' + QCoreApplication::translate("Fehler", "Die bisherige Datei ist unverändert.");
  // The details always hold the exception's what(), whichever text was chosen.
  return {text, QString::fromUtf8(error.what())};
}

ErrorReport DescribeCardMessage(const std::string& message) {
  const QString details = QString::fromStdString(message);
  // Only this exact message text gets its own sentence; any other is reported as a failed command,
  // with its own words kept as details.
  if (message == "Unable to execute Undo")
    return {QCoreApplication::translate("Fehler",
                                        "Dieser Schritt kann nicht rückgängig gemacht werden."),
            details};
  return {QCoreApplication::translate("Fehler", "Der Befehl konnte nicht ausgeführt werden."),
          details};
}

void ShowErrorReport(QWidget* parent, const ErrorReport& report, const QString& objectName,
                     QMessageBox::Icon icon) {
  QMessageBox box(icon, QStringLiteral("Kartolino"), report.Text, QMessageBox::Ok, parent);
  box.setObjectName(objectName);
  // Details are set only when there are any, so a report without them shows no Details button.
  if (!report.Details.isEmpty()) box.setDetailedText(report.Details);
  // exec blocks until the user closes the box.
  box.exec();
}

} // namespace kartolino
