// The main window's card commands: a new card, the settings, opening and saving a card,
// and closing the window.
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStatusBar>

#include "app/card/card_format_choice.h"
#include "app/card/card_formats.h"
#include "app/ui/card_dialogs.h"
#include "app/ui/document_view.h"
#include "app/ui/main_window.h"
#include "app/ui/page_list.h"
#include "app/ui/recovery.h"
#include "app/ui/settings_store.h"
#include "engine/model/card_format_file.h"
#include "engine/model/document.h"
#include "engine/model/page.h"

namespace kartolino {

using namespace dtp;

namespace {

constexpr int kManyShapes = 1000;
constexpr int kNoticeTime = 15000; // ms
const char* const kCardFilter = "Grusskarte (*.wqx)";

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

void MainWindow::ApplyGrid() {
  if (m_Settings.ShowGrid) {
    m_Card->SetHelperMethod(hmGrid);
    m_Card->SetDefaultGridSize(static_cast<float>(m_Settings.GridSpacing));
    m_Card->SetSnapToGrid(true);
  } else {
    m_Card->SetSnapToGrid(false);
  }
}

void MainWindow::NewCard() {
  m_FormatDialog->SetFormat(m_CardFormatIndex);
  bool build = true;
  if (m_Card->ShapeCount() > kManyShapes) {
    // Many shapes take a while to throw away: the user confirms first.
    build = QMessageBox::question(this, "Kartolino", "Aktuelle Karte löschen ?",
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  }
  if (build && m_FormatDialog->exec() == QDialog::Accepted &&
      card::IsCardFormat(m_FormatDialog->Format())) {
    m_CardFormatIndex = m_FormatDialog->Format();
    m_PageList->Model().Reset();
    card::BuildNewCard(*m_Card, m_CardFormatIndex);
    m_Card->ClearUndo();
    m_Card->SetModified(false);
    m_FileName.clear();
    for (int i = 0; i < m_Card->PageCount(); ++i) m_PageList->Model().PageChanged(m_Card->Pages(i));
  }
  m_Card->SetZoomPercent(100);
  m_Card->ZoomToWidth();
  UpdateControls();
}

void MainWindow::EditSettings() {
  m_SettingsDialog->SetValues(m_Settings);
  if (m_SettingsDialog->exec() != QDialog::Accepted) return;
  m_Settings = m_SettingsDialog->Values();
  card::ApplyDesignSettings(*m_Card, m_Settings, true);
  StoreSettings(m_Settings);
}

bool MainWindow::LoadCard() {
  QFileDialog dialog(this, "Grusskarte laden", CardFolder(), kCardFilter);
  dialog.setObjectName("loadDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  bool opened = false;
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    opened = OpenCard(dialog.selectedFiles().first());
  ApplyGrid();
  m_Card->ZoomToPage();
  UpdateControls();
  return opened;
}

bool MainWindow::OpenCard(const QString& fileName) {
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
    // Every page is read now: a page that cannot be read refuses the card here, instead of
    // showing up empty later (and being saved empty over the unreadable one). A page's
    // name, which the page list shows, is stored with the page, too.
    for (int i = 0; i < loaded->PageCount(); ++i) loaded->Pages(i)->EnsureLoaded();
    format = card::ChooseCardFormat(*loaded, path);
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));
    return false;
  }
  m_View->SetDocument(nullptr);
  m_PageList->SetDocument(nullptr);
  std::swap(m_Card, loaded);
  ConnectDocument();
  m_View->SetDocument(m_Card.get());
  loaded.reset();
  m_Card->ResetZoom();
  m_CardFormatIndex = format.Index;
  m_FileName = fileName;
  for (int i = 0; i < m_Card->PageCount(); ++i) m_PageList->Model().PageChanged(m_Card->Pages(i));
  ApplyGrid();
  m_Card->ZoomToPage();
  UpdateControls();
  // A format the companion did not give is said once; the next save writes the companion.
  if (const std::string notice = card::CardFormatNotice(format); !notice.empty())
    statusBar()->showMessage(QString::fromUtf8(notice), kNoticeTime);
  if (qEnvironmentVariableIsSet("KARTOLINO_TIMINGS"))
    qInfo("opening %s: %.1f ms", qPrintable(fileName), clock.nsecsElapsed() / 1e6);
  return true;
}

bool MainWindow::SaveCard() {
  QFileDialog dialog(this, "Grusskarte speichern", m_FileName.isEmpty() ? CardFolder() : m_FileName,
                     kCardFilter);
  dialog.setObjectName("saveDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("wqx");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  return SaveCardAs(dialog.selectedFiles().first());
}

bool MainWindow::SaveCardAs(const QString& fileName) {
  const std::string path = LocalPath(fileName);
  try {
    if (m_Card->DragState() == dsEditing) m_Card->EndEdit(true);
    m_Card->SaveToFile(path);
    WriteCardFormatIndex(path, m_CardFormatIndex);
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));
    return false;
  }
  m_FileName = fileName;
  m_Recovery->Discard();
  return true;
}

bool MainWindow::CloseNeedsQuestion() const {
  // Unsaved changes on another page count too: closing silently would lose them.
  return m_Card->ShapeCount() > 0 || m_Card->Modified();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (CloseNeedsQuestion()) {
    QMessageBox box(QMessageBox::Question, "Speichern", "Sollen Ihre Karte gespeichert werden ?",
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName("closeQuestion");
    // A save that was wanted but did not happen keeps the window, and the card, open.
    if (box.exec() == QMessageBox::Yes && !SaveCard()) {
      event->ignore();
      return;
    }
  }
  event->accept();
}

} // namespace kartolino
