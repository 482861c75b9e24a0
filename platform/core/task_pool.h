#pragma once
// One pool of worker threads for the renders a person waits for: the bands of a page, the
// two sheets of a card, a batch of previews or cards, the chunks of a compressed picture.
//
// Rules of use:
// - A batch (ForEach, Ordered) blocks its caller until every index is done; the caller works
//   on the batch itself, so a batch started from inside another batch's task never waits on
//   a worker it occupies (nesting cannot deadlock).
// - Each participant of a batch has a slot number below Slots(): at most one participant
//   holds a slot at a time, so per-slot state (a document copy, a scratch bitmap) needs no
//   lock. The caller is slot 0.
// - The first exception of a batch (by index) stops the indices not yet started and is
//   raised in the caller once the running ones are done.
// - With one worker (KARTOLINO_THREADS=1, or a one-core machine) every batch runs on the
//   caller, in index order: the serial reference the parallel paths are compared with.
// - The pool itself is safe to use from any thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/core/errors.h"

namespace dtp {

// Raised by TCancel::Check once cancelled: the work stops, nothing half-done is kept.
class ECancelled : public EDtpError {
public:
  ECancelled() : EDtpError("Cancelled") {}
};

// A flag a person's "Abbrechen" sets and long work polls between its pieces.
class TCancel {
public:
  void Cancel() { m_Cancelled.store(true, std::memory_order_relaxed); }
  bool Cancelled() const { return m_Cancelled.load(std::memory_order_relaxed); }
  void Check() const {
    if (Cancelled()) throw ECancelled();
  }

private:
  std::atomic<bool> m_Cancelled{false};
};

// Polls a cancel flag that may be absent.
inline void CheckCancel(const TCancel* cancel) {
  if (cancel) cancel->Check();
}

// The workers the machine gives: KARTOLINO_THREADS when set to 1 … 64, else the cores.
int DefaultWorkerCount();

class TTaskPool {
public:
  // A pool of `workers` participants: the caller and workers − 1 threads (at least one).
  explicit TTaskPool(int workers);
  ~TTaskPool();
  TTaskPool(const TTaskPool&) = delete;
  TTaskPool& operator=(const TTaskPool&) = delete;

  // The process's pool, DefaultWorkerCount() wide, started on first use, never destroyed;
  // or the pool a TSharedPoolScope puts in its place.
  static TTaskPool& Shared();

  // Participants of a batch, the caller included: the slots run 0 … Slots() − 1.
  int Slots() const { return static_cast<int>(m_Threads.size()) + 1; }

  // Runs task(index, slot) for every index in [0, count).
  void ForEach(int count, const std::function<void(int index, int slot)>& task);

  // Runs produce(index, slot) for every index in [0, count) and hands the results to
  // consume(index, result) on the caller, in index order, as they become ready. At most
  // `ahead` results (at least one) are produced and not yet consumed: memory stays bounded
  // however many cores there are.
  template <typename T>
  void Ordered(int count, int ahead, const std::function<T(int index, int slot)>& produce,
               const std::function<void(int index, T&& result)>& consume);

private:
  struct TBatch;
  void Run(int count, int ahead, const std::function<void(int, int)>& produce,
           const std::function<void(int)>& consume);
  void Help(const std::shared_ptr<TBatch>& batch);
  void Work(std::stop_token stop);

  std::mutex m_Lock;
  std::condition_variable_any m_Wake;
  std::deque<std::shared_ptr<TBatch>> m_Queue; // one entry per helper a batch asks for
  std::vector<std::jthread> m_Threads;
};

// Puts `pool` in the shared pool's place while the scope lives: a host (or a test comparing
// renders on pools of different widths) chooses how wide the renders run. Made and ended
// while no render runs.
class TSharedPoolScope {
public:
  explicit TSharedPoolScope(TTaskPool& pool);
  ~TSharedPoolScope();
  TSharedPoolScope(const TSharedPoolScope&) = delete;
  TSharedPoolScope& operator=(const TSharedPoolScope&) = delete;

private:
  TTaskPool* m_Previous;
};

template <typename T>
void TTaskPool::Ordered(int count, int ahead, const std::function<T(int, int)>& produce,
                        const std::function<void(int, T&&)>& consume) {
  if (count <= 0) return;
  std::vector<std::optional<T>> results(static_cast<size_t>(count));
  Run(
      count, ahead,
      [&](int index, int slot) { results[size_t(index)].emplace(produce(index, slot)); },
      [&](int index) {
        T value = std::move(*results[size_t(index)]);
        results[size_t(index)].reset();
        consume(index, std::move(value));
      });
}

} // namespace dtp
