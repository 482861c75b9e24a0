// The main window's card commands: a new card, the settings, opening and saving a card,
// and closing the window; the question before unsaved changes would be lost.
#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>

#include "app/card/card_format_choice.h"
#include "app/card/card_format_file.h"
#include "app/card/card_formats.h"
#include "app/card/card_templates.h"
#include "app/ui/card_texts.h"
#include "app/ui/dialogs/new_card_dialog.h"
#include "app/ui/dialogs/settings_dialog.h"
#include "app/ui/gallery/template_gallery.h"
#include "app/ui/main_window.h"
#include "app/ui/recovery.h"
#include "app/ui/settings_store.h"
#include "app/ui/status_line.h"
#include "app/ui/view/document_view.h"
#include "app/ui/view/page_list.h"
#include "engine/model/document.h"
#include "engine/model/page.h"

namespace kartolino {

using namespace dtp;

namespace {

constexpr int kNoticeTime = 15000; // ms
const char* const kCardFilter = QT_TRANSLATE_NOOP("kartolino::MainWindow", "Grußkarten (*.wqx)");
// "%1": the names of the files, one a line.
const char* const kOutsideFilesQuestion =
    QT_TRANSLATE_NOOP("kartolino::MainWindow",
                      "Diese Karte verweist auf Bilder außerhalb ihres Ordners:\n%1\nAnzeigen?");
// Names beyond these are counted, not listed.
constexpr int kShownOutsideFiles = 8;

// The folder that holds the user's documents folder.
QString CardFolder() {
  QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  documents.cdUp();
  return documents.absolutePath();
}

std::string LocalPath(const QString& fileName) {
  return QFile::encodeName(fileName).toStdString();
}

} // namespace

void MainWindow::KeepSavedState(const std::function<void()>& apply) {
  const bool saved = !m_Card->HasUnsavedChanges();
  apply();
  if (saved) m_Card->SetModified(false);
}

void MainWindow::ShowGrid(bool on) {
  m_Settings.ShowGrid = on;
  KeepSavedState([this] { card::ApplyDesignSettings(*m_Card, m_Settings, true); });
  StoreSettings(m_Settings);
  UpdateControls();
}

void MainWindow::ZoomToPercent(double percent) {
  StatusLine::SetZoomPercent(*m_View, percent);
}

void MainWindow::ApplyGrid() {
  KeepSavedState([this] {
    if (m_Settings.ShowGrid) {
      m_Card->SetHelperMethod(hmGrid);
      m_Card->SetDefaultGridSize(static_cast<float>(m_Settings.GridSpacing));
      m_Card->SetSnapToGrid(true);
    } else {
      m_Card->SetSnapToGrid(false);
    }
  });
}

void MainWindow::UpdateTitle() {
  const QString name = m_FileName.isEmpty() ? tr("Unbenannt") : QFileInfo(m_FileName).fileName();
  setWindowTitle(name + "[*] – Kartolino 2.0");
  setWindowModified(m_Card->HasUnsavedChanges());
}

bool MainWindow::AskToSave() {
  if (!m_Card->HasUnsavedChanges()) return true;
  QMessageBox box(QMessageBox::Question, tr("Speichern"), tr("Soll Ihre Karte gespeichert werden?"),
                  QMessageBox::NoButton, this);
  box.setObjectName("closeQuestion");
  QPushButton* yes = box.addButton(tr("Ja"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(tr("Nein"), QMessageBox::NoRole);
  QPushButton* cancel = box.addButton(tr("Abbrechen"), QMessageBox::RejectRole);
  yes->setObjectName("yesButton");
  no->setObjectName("noButton");
  cancel->setObjectName("cancelButton");
  box.setDefaultButton(yes);
  // Esc and the question's own close button keep everything as it is.
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == no) return true;
  // A save that was wanted but did not happen keeps the card.
  if (box.clickedButton() == yes) return SaveCard();
  return false;
}

void MainWindow::NewCard() {
  if (!AskToSave()) return;
  m_NewCardDialog->SetFormat(m_CardFormat);
  const bool accepted = m_NewCardDialog->exec() == QDialog::Accepted;
  if (const card::TCardTemplate* chosen = m_NewCardDialog->ChosenTemplate(); accepted && chosen) {
    // The gallery shows the templates used lately first.
    if (OpenTemplate(m_NewCardDialog->Gallery()->CardFile(*chosen),
                     QString::fromStdString(chosen->Title)))
      AddRecentTemplate(QString::fromStdString(chosen->Id));
  } else if (const std::optional<card::TCardFormatId> format = m_NewCardDialog->Format();
             accepted && format) {
    m_CardFormat = *format;
    m_PageList->Model().Reset();
    card::BuildNewCard(*m_Card, m_CardFormat);
    m_TextLooks.Forget();
    m_CardOccasion = -1;
    m_Card->ClearUndo();
    m_Card->SetModified(false);
    m_FileName.clear();
    UpdateTitle();
    for (int i = 0; i < m_Card->PageCount(); ++i) m_PageList->Model().PageChanged(m_Card->Pages(i));
  }
  // The whole page in view, as after opening a card.
  m_Card->ZoomToPage();
  UpdateControls();
}

void MainWindow::EditSettings() {
  m_SettingsDialog->SetValues(m_Settings);
  m_SettingsDialog->SetLanguage(LoadLanguageSetting());
  if (m_SettingsDialog->exec() != QDialog::Accepted) return;
  m_Settings = m_SettingsDialog->Values();
  StoreLanguageSetting(m_SettingsDialog->Language());
  KeepSavedState([this] { card::ApplyDesignSettings(*m_Card, m_Settings, true); });
  StoreSettings(m_Settings);
  Action(Command::ShowGrid)->setChecked(m_Settings.ShowGrid);
}

bool MainWindow::OpenRequestedCard(const QString& fileName) {
  if (!AskToSave()) return false;
  return OpenCard(fileName);
}

void MainWindow::AdoptRecoveredCard(const QString& original) {
  m_FileName = original;
  m_Card->SetModified(true);
  UpdateTitle();
  UpdateControls();
}

void MainWindow::FillRecentMenu() {
  m_RecentMenu->clear();
  const QStringList cards = RecentCards();
  for (int i = 0; i < cards.size(); ++i) {
    const QString file = cards[i];
    QAction* entry = m_RecentMenu->addAction(
        QString("&%1 %2").arg(i + 1).arg(QFileInfo(file).fileName().replace('&', "&&")));
    entry->setToolTip(QDir::toNativeSeparators(file));
    entry->setStatusTip(QDir::toNativeSeparators(file));
    entry->setData(file);
    connect(entry, &QAction::triggered, this, [this, file] { OpenRecentCard(file); });
  }
  if (cards.isEmpty()) m_RecentMenu->addAction(tr("(keine)"))->setEnabled(false);
}

bool MainWindow::OpenRecentCard(const QString& fileName) {
  if (!QFileInfo(fileName).isFile()) {
    RemoveRecentCard(fileName);
    QMessageBox box(QMessageBox::Information, "Kartolino",
                    tr("Die Karte „%1“ gibt es nicht mehr.\nSie wurde aus der Liste "
                       "„Zuletzt geöffnet“ entfernt.")
                        .arg(QDir::toNativeSeparators(fileName)),
                    QMessageBox::Ok, this);
    box.setObjectName("missingRecentCard");
    box.exec();
    return false;
  }
  return OpenRequestedCard(fileName);
}

bool MainWindow::LoadCard() {
  if (!AskToSave()) return false;
  QFileDialog dialog(this, tr("Grußkarte laden"), LastFolder(FileKind::Card, CardFolder()),
                     tr(kCardFilter));
  dialog.setObjectName("loadDialog");
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  bool opened = false;
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    RememberFolder(FileKind::Card, dialog.selectedFiles().first());
    opened = OpenCard(dialog.selectedFiles().first());
  }
  ApplyGrid();
  m_Card->ZoomToPage();
  UpdateControls();
  return opened;
}

bool MainWindow::OpenCard(const QString& fileName, const QString& cardName) {
  return ReadCard(fileName, cardName, {});
}

bool MainWindow::OpenTemplate(const QString& fileName, const QString& title) {
  return ReadCard(fileName, {}, title.isEmpty() ? QFileInfo(fileName).baseName() : title);
}

bool MainWindow::ReadCard(const QString& fileName, const QString& cardName,
                          const QString& templateTitle) {
  const bool fromTemplate = !templateTitle.isEmpty();
  QElapsedTimer clock;
  clock.start();
  // The card is read into a document of its own; only when that succeeded does it take
  // the place of the open card, so a card that cannot be read changes nothing.
  auto loaded = std::make_unique<TdtpDocument>();
  card::DesignCardDocument(*loaded);
  card::ApplyDesignSettings(*loaded, m_Settings, false);
  const std::string path = LocalPath(fileName);
  card::TCardFormatChoice format;
  try {
    loaded->LoadFromFile(path);
    if (!cardName.isEmpty()) loaded->SetCardFileName(LocalPath(cardName));
    // Every page is read now: a page that cannot be read refuses the card here, instead of
    // showing up empty later (and being saved empty over the unreadable one). A page's
    // name, which the page list shows, is stored with the page, too.
    for (int i = 0; i < loaded->PageCount(); ++i) loaded->Pages(i)->EnsureLoaded();
    format = card::ChooseCardFormat(*loaded, path);
  } catch (const std::exception& e) {
    ShowError(fromTemplate ? DescribeError(e, {ErrorAction::OpenTemplate, templateTitle})
                           : DescribeError(e, {ErrorAction::Open, fileName}));
    return false;
  }
  m_View->SetDocument(nullptr);
  m_PageList->SetDocument(nullptr);
  std::swap(m_Card, loaded);
  loaded->OnUnsavedChange = nullptr;
  ConnectDocument();
  m_View->SetDocument(m_Card.get());
  loaded.reset();
  m_Card->ResetZoom();
  m_CardFormat = format.Index;
  card::SetCardFormatTag(*m_Card, format.Index);
  m_TextLooks.Forget();
  m_CardOccasion = fromTemplate ? card::TemplateOccasion(path) : -1;
  // A card made from a template has no file yet: saving it asks for a name, so the
  // template is never written.
  m_FileName = fromTemplate ? QString() : fileName;
  UpdateTitle();
  for (int i = 0; i < m_Card->PageCount(); ++i) m_PageList->Model().PageChanged(m_Card->Pages(i));
  ApplyGrid();
  m_Card->ZoomToPage();
  UpdateControls();
  AskForOutsideFiles();
  // A recovered copy is not a card the user opened, nor is a template.
  if (cardName.isEmpty() && !fromTemplate) AddRecentCard(fileName);
  // A format the companion did not give is said once; the next save writes the companion.
  if (const QString notice = CardFormatNoticeText(format); !notice.isEmpty())
    statusBar()->showMessage(notice, kNoticeTime);
  else if (fromTemplate)
    statusBar()->showMessage(tr("Neue Karte aus der Vorlage „%1“").arg(templateTitle), kNoticeTime);
  if (qEnvironmentVariableIsSet("KARTOLINO_TIMINGS"))
    qInfo("opening %s: %.1f ms", qPrintable(fileName), clock.nsecsElapsed() / 1e6);
  return true;
}

void MainWindow::AskForOutsideFiles() {
  QStringList names;
  for (const TOutsideFile& file : m_Card->RefusedOutsideFiles()) {
    const QString name = QString::fromUtf8(file.Stored);
    if (!names.contains(name)) names << name;
  }
  if (names.isEmpty()) return;
  QString list = QStringList(names.mid(0, kShownOutsideFiles)).join("\n");
  if (names.size() > kShownOutsideFiles)
    list += tr("\n… und %1 weitere").arg(names.size() - kShownOutsideFiles);
  QMessageBox box(QMessageBox::Question, "Kartolino", tr(kOutsideFilesQuestion).arg(list),
                  QMessageBox::NoButton, this);
  box.setObjectName("outsideFilesQuestion");
  QPushButton* yes = box.addButton(tr("Ja"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(tr("Nein"), QMessageBox::NoRole);
  yes->setObjectName("yesButton");
  no->setObjectName("noButton");
  // A card from someone else shows another's files only when the user says so.
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  box.exec();
  if (box.clickedButton() != yes) return;
  // Showing them is no change of the card.
  KeepSavedState([this] { m_Card->SetOutsideFilesAllowed(true); });
  for (int i = 0; i < m_Card->PageCount(); ++i) m_PageList->Model().PageChanged(m_Card->Pages(i));
  m_View->viewport()->update();
}

bool MainWindow::SaveCard() {
  if (!m_FileName.isEmpty()) return SaveCardAs(m_FileName);
  return SaveCardUnder();
}

bool MainWindow::SaveCardUnder() {
  QFileDialog dialog(this, tr("Grußkarte speichern"),
                     m_FileName.isEmpty() ? LastFolder(FileKind::Card, CardFolder()) : m_FileName,
                     tr(kCardFilter));
  dialog.setObjectName("saveDialog");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("wqx");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  const QString fileName = dialog.selectedFiles().first();
  // The next dialog starts where a card could be saved, not where saving failed.
  if (!SaveCardAs(fileName)) return false;
  RememberFolder(FileKind::Card, fileName);
  return true;
}

bool MainWindow::SaveCardAs(const QString& fileName) {
  const std::string path = LocalPath(fileName);
  // Until the card's own file is replaced, a failure leaves an earlier file as it was.
  bool oldFileKept = QFileInfo::exists(fileName);
  try {
    if (m_Card->DragState() == dsEditing) m_Card->EndEdit(true);
    m_Card->SaveToFile(path);
    oldFileKept = false;
    try {
      card::WriteCardFormatIndex(path, card::CardFormatNumber(m_CardFormat));
    } catch (...) {
      // The card's file is written but not its format: not saved as a whole.
      m_Card->ChangedWithoutUndo();
      throw;
    }
  } catch (const std::exception& e) {
    // The card stays as changed as it was, its undo list whole.
    ShowErrorReport(this, DescribeError(e, {ErrorAction::Save, fileName, oldFileKept}),
                    "saveError");
    return false;
  }
  m_FileName = fileName;
  m_Recovery->Discard();
  UpdateTitle();
  statusBar()->showMessage(tr("Gespeichert: %1").arg(QFileInfo(fileName).fileName()), kNoticeTime);
  AddRecentCard(fileName);
  return true;
}

bool MainWindow::CloseNeedsQuestion() const {
  return m_Card->HasUnsavedChanges();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!AskToSave()) {
    event->ignore();
    return;
  }
  // The next start shows the window where it was; one never shown has no place of its own.
  if (m_Shown) StoreWindowPlacement({normalGeometry(), isMaximized(), saveState()});
  event->accept();
}

} // namespace kartolino
