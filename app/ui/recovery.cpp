#include "app/ui/recovery.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <exception>
#include <stdexcept>

#include "app/card/card_format_file.h"
#include "app/card/card_objects.h"
#include "app/ui/main_window.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/persistence/storage.h"

namespace kartolino {

using namespace dtp;

namespace {

// Every file of a running program begins with this and its id.
const char* const kPrefix = "Karte-";
// While autosave is off, the setting is looked at again this often.
constexpr int kIdleCheckMs = 60000;
// Never more often than this, whatever the settings file says.
constexpr int kShortestIntervalMs = 100;
constexpr int kTemporarySuffixLength = 12; // ".~XXXXXX.tmp" of an atomic save

std::string LocalPath(const QString& fileName) {
  return QFile::encodeName(fileName).toStdString();
}

QString CardOf(const QDir& dir, const QString& id) {
  return dir.filePath(id + ".wqx");
}

QString NameFileOf(const QDir& dir, const QString& id) {
  return dir.filePath(id + ".name");
}

QString LockOf(const QDir& dir, const QString& id) {
  return dir.filePath(id + ".lock");
}

// The card, its format file, its original name and what a killed autosave of it left;
// the caller holds the id's lock.
void RemoveSet(const QDir& dir, const QString& id) {
  QFile::remove(CardOf(dir, id));
  QFile::remove(QString::fromStdString(card::CardFormatFileName(LocalPath(CardOf(dir, id)))));
  QFile::remove(NameFileOf(dir, id));
  const QString card = id + ".wqx";
  for (const QString& name : dir.entryList({card + ".~*.tmp"}, QDir::Files | QDir::Hidden))
    if (name.size() == card.size() + kTemporarySuffixLength) QFile::remove(dir.filePath(name));
}

QString ReadOriginalName(const QDir& dir, const QString& id) {
  QFile file(NameFileOf(dir, id));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

} // namespace

QString RecoveryFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/Wiederherstellung";
}

Recovery::Recovery(MainWindow& window)
    : m_Window(window), m_Id(QString("%1%2-%3")
                                 .arg(kPrefix)
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'))) {
  m_Timer.setSingleShot(true);
  connect(&m_Timer, &QTimer::timeout, this, [this] {
    AutoSave();
    Rearm();
  });
  Rearm();
}

Recovery::~Recovery() {
  Discard();
  // Unlocking removes the lock file.
  m_Lock.reset();
}

QString Recovery::CardFile() const {
  return CardOf(QDir(RecoveryFolder()), m_Id);
}

void Recovery::Rearm() {
  // The setting is read at every turn, so a change in the settings dialog takes effect at
  // the next one.
  const double minutes = m_Window.Settings().AutoSaveMinutes;
  const int ms =
      minutes > 0 ? std::max(kShortestIntervalMs, static_cast<int>(minutes * 60000)) : kIdleCheckMs;
  m_Timer.start(ms);
}

bool Recovery::TakeLock() {
  if (m_Lock) return true;
  const QDir dir(RecoveryFolder());
  if (!dir.mkpath(".")) return false;
  auto lock = std::make_unique<QLockFile>(LockOf(dir, m_Id));
  // Only a lock whose program is gone is stale, however long that program has been running.
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) return false;
  m_Lock = std::move(lock);
  return true;
}

bool Recovery::AutoSave() {
  TdtpDocument& card = m_Window.Card();
  if (m_Window.Settings().AutoSaveMinutes <= 0 || !card.HasUnsavedChanges()) {
    Discard();
    return false;
  }
  // A file operation or a drag in progress: the next turn writes.
  if (card.IsBusy() || (card.DragState() != dsIdle && card.DragState() != dsEditing)) return false;
  if (!TakeLock()) return false;
  const QDir dir(RecoveryFolder());
  const QString file = CardOf(dir, m_Id);
  try {
    // The name and the format first: a card found without them would come back as a new
    // card of the first format.
    QSaveFile name(NameFileOf(dir, m_Id));
    if (!name.open(QIODevice::WriteOnly) || name.write(m_Window.FileName().toUtf8()) < 0 ||
        !name.commit())
      throw std::runtime_error(name.errorString().toStdString());
    card::WriteCardFormatIndex(LocalPath(file), dtp::card::CardFormatNumber(m_Window.CardFormat()));
    card.SaveCopyToFile(LocalPath(file));
  } catch (const std::exception& e) {
    // The card itself is unharmed; the next turn tries again.
    qWarning("Kartolino: autosave into %s failed: %s", qPrintable(file), e.what());
    return false;
  }
  emit autoSaved(file);
  return true;
}

void Recovery::Discard() {
  if (!m_Lock) return; // nothing was ever written
  RemoveSet(QDir(RecoveryFolder()), m_Id);
}

bool Recovery::OfferLeftovers() {
  const QDir dir(RecoveryFolder());
  if (!dir.exists()) return false;
  QStringList ids;
  for (const QString& name :
       dir.entryList({QString(kPrefix) + "*.wqx", QString(kPrefix) + "*.lock"}, QDir::Files,
                     QDir::Time | QDir::Reversed)) {
    const QString id = name.left(name.lastIndexOf('.'));
    if (id != m_Id && !ids.contains(id)) ids << id;
  }
  bool anyRestored = false;
  int asked = 0;
  for (const QString& id : ids) {
    // Held while the question is open, so that a program started meanwhile skips it.
    QLockFile lock(LockOf(dir, id));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) continue; // its program still runs
    const QString file = CardOf(dir, id);
    if (!QFileInfo::exists(file)) {
      // A killed program that had nothing unsaved, or killed during its first autosave.
      RemoveSet(dir, id);
      continue;
    }
    // One card fits the window; the others wait for the next start.
    if (anyRestored) continue;
    ++asked;
    const QString original = ReadOriginalName(dir, id);
    const QString when = QFileInfo(file).lastModified().toString(tr("dd.MM.yyyy 'um' HH:mm 'Uhr'"));
    const QString which = original.isEmpty()
                              ? tr("einer neuen Karte")
                              : tr("der Karte „%1“").arg(QFileInfo(original).fileName());
    QMessageBox box(QMessageBox::Question, "Kartolino",
                    tr("Kartolino wurde nicht normal beendet. Von %1 gibt es eine "
                       "automatisch gesicherte Fassung vom %2 mit Änderungen, die nicht "
                       "gespeichert wurden.")
                        .arg(which, when),
                    QMessageBox::NoButton, &m_Window);
    box.setObjectName("recoveryQuestion");
    QPushButton* restore = box.addButton(tr("Wiederherstellen"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(tr("Verwerfen"), QMessageBox::DestructiveRole);
    box.setDefaultButton(restore);
    box.exec();
    if (box.clickedButton() == discard) {
      RemoveSet(dir, id);
      continue;
    }
    // Closed without an answer: asked again at the next start.
    if (box.clickedButton() != restore) continue;
    // A copy that cannot be read is shown as an error and kept.
    if (!m_Window.OpenCard(file, original)) continue;
    // The copy is the unsaved state of its original: saving goes there, not here.
    m_Window.AdoptRecoveredCard(original);
    anyRestored = true;
    emit restored(file, original);
    // The restored work is this program's now: its own copy is written before the old one
    // goes, so a second crash loses nothing either.
    if (AutoSave() || m_Window.Settings().AutoSaveMinutes <= 0) RemoveSet(dir, id);
  }
  emit offered(asked);
  return anyRestored;
}

void Recovery::StartUp(const QString& cardFile) {
  TvqStorage::RemoveStaleWorkFiles();
  if (!OfferLeftovers() && !cardFile.isEmpty()) m_Window.OpenCard(cardFile);
}

} // namespace kartolino
