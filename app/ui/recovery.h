#pragma once
// Autosave and recovery. While the card has unsaved changes, a copy of it is written every
// few minutes (the setting "SICHERN", 0 = never) into the recovery folder, never over the
// user's file and without touching the card's modified state or file name. Beside the copy
// lie what is needed to restore it: the card format (the ".wqx2" companion, as beside any
// card) and the original file name (".name", empty for a new card). Each running program
// owns its files through a lock file; a save, a close or the end of the program removes
// them. At start, the copies of programs that ended abnormally (their lock is free) are
// offered: "Wiederherstellen" opens the copy as an unsaved change of its original file,
// "Verwerfen" deletes it. Copies of programs still running are left alone. What was written,
// offered and restored is announced by signals.

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

class QLockFile;

namespace kartolino {

class MainWindow;

// AppDataLocation + "/Wiederherstellung".
QString RecoveryFolder();

class Recovery : public QObject {
  Q_OBJECT
public:
  explicit Recovery(MainWindow& window);
  // The program ends normally: its recovery files go.
  ~Recovery() override;

  // Once the window is up: removes the work files killed programs left in the temporary
  // folder, offers their recovery copies and, unless one was restored, opens `cardFile`
  // (when not empty).
  void StartUp(const QString& cardFile);
  // Writes the copy now when the card has unsaved changes and removes it when it has none;
  // true when a copy was written. The timer calls it.
  bool AutoSave();
  // Removes this program's recovery files (after a save).
  void Discard();
  // This program's recovery card (it exists only after an autosave).
  QString CardFile() const;
  // Asks about every copy left by a program that ended abnormally; true when one was
  // restored into the window.
  bool OfferLeftovers();

signals:
  // A copy of the card was written to `file`.
  void autoSaved(const QString& file);
  // The copy `file` is in the window now, as unsaved changes of `original` (empty for a new
  // card).
  void restored(const QString& file, const QString& original);
  // The start-up asked about `count` copies left by programs that ended abnormally.
  void offered(int count);

private:
  // This program's lock, taken once; false when it cannot be.
  bool TakeLock();
  void Rearm();

  MainWindow& m_Window;
  QTimer m_Timer;
  QString m_Id;
  std::unique_ptr<QLockFile> m_Lock;
};

} // namespace kartolino
