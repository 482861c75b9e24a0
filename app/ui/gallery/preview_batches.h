#pragma once
// The gallery's and the picture browser's previews drawn as a batch on the task pool while
// the window goes on: each picture on a thread of the pool (each task reads its own file
// into its own document), handed to the window's thread as it is done.
//
// Rules of use:
// - `draw` runs on the pool's threads: it touches no widget and no document of the window,
//   only the file it is given, and returns a QImage (a null one for a picture that cannot be
//   drawn). `deliver` runs on the owner's thread, from its event loop.
// - A batch started, cancelled or dropped with its owner delivers nothing more: the owner's
//   state may change freely meanwhile.
// - Destroying the batches (a member of the owner) cancels them and waits for the pictures
//   being drawn; no thread touches the owner afterwards.

#include <QImage>
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kartolino {

class PreviewBatches {
public:
  // `owner` is the object whose thread `deliver` runs on; it outlives this object.
  explicit PreviewBatches(QObject* owner);
  ~PreviewBatches();
  PreviewBatches(const PreviewBatches&) = delete;
  PreviewBatches& operator=(const PreviewBatches&) = delete;

  // Draws pictures 0 … count − 1 with `draw` on the pool, in that order as far as the pool
  // allows, and hands each to `deliver` as it is done. A batch still running is cancelled.
  void Start(int count, std::function<QImage(int index)> draw,
             std::function<void(int index, QImage picture)> deliver);
  // Stops the running batch without waiting: the pictures being drawn finish unused.
  void Cancel();
  // Whether a batch is running and not cancelled: until its last picture is delivered.
  bool Running() const;

  // Draws pictures 0 … count − 1 on the pool and returns them; blocks its caller.
  static std::vector<QImage> DrawNow(int count, const std::function<QImage(int index)>& draw);

private:
  struct TBatch;
  // Forgets the batches whose threads are done.
  void Reap();

  QObject* m_Owner;
  std::vector<std::unique_ptr<TBatch>> m_Batches; // threads not yet joined
  uint64_t m_Current = 0;                         // the running batch's number, 0 for none
  uint64_t m_Last = 0;
};

} // namespace kartolino
