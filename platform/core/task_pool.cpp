/*
 * Runs batches of indexed tasks on a fixed set of worker threads plus the calling thread. Run
 * queues one shared batch per helper, and each worker pops one, takes a slot number and produces
 * indices. The caller produces too and, when given a consumer, hands finished indices to it
 * strictly in order. A window of Ahead indices past the last consumed one limits how far
 * production runs ahead. The first failure stops new starts, and Run rethrows the chosen error
 * once nothing is running.
 */
#include "platform/core/task_pool.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

namespace dtp {

int DefaultWorkerCount() {
  if (const char* v = std::getenv("KARTOLINO_THREADS"); v && *v) {
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    // The whole value must be a decimal from 1 to 64; "8x", "0" or "100" fall back to the core
    // count.
    if (end && *end == '\0' && n >= 1 && n <= 64) return static_cast<int>(n);
  }
  const unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores, 1u, 64u));
}

// One batch: the indices still to start, those done and not yet consumed, who takes part.
struct TTaskPool::TBatch {
  int Count = 0;
  int Ahead = 0;
  const std::function<void(int, int)>* Produce = nullptr;
  std::mutex Lock;
  std::condition_variable Changed;
  int Next = 0;     // the next index to start
  int Consumed = 0; // indices handed to consume (all of them for ForEach)
  int Running = 0;  // indices being produced now
  int NextSlot = 1; // the caller holds slot 0
  bool Stop = false;
  std::vector<char> Done;
  std::exception_ptr Error;
  int ErrorIndex = INT_MAX;

  // Example: with Ahead 4 and 2 indices consumed, indices up to 5 may start; ForEach sets Ahead to
  // the count, so only Count limits it.
  bool CanStart() const { return !Stop && Next < Count && Next < Consumed + Ahead; }
  bool Started() const { return Stop || Next >= Count; }

  // Produces one index outside the lock; `lock` is held on entry and on return.
  void ProduceOne(std::unique_lock<std::mutex>& lock, int slot) {
    const int index = Next++;
    ++Running;
    lock.unlock();
    std::exception_ptr error;
    try {
      (*Produce)(index, slot);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    --Running;
    Done[size_t(index)] = 1;
    if (error) Fail(index, error);
    Changed.notify_all();
  }

  void Fail(int index, std::exception_ptr error) {
    Stop = true;
    // Keeps the lowest failing index's error, so which error surfaces does not depend on timing;
    // the consumer fails with -1 so that its error comes first.
    if (index < ErrorIndex) {
      ErrorIndex = index;
      Error = std::move(error);
    }
  }
};

TTaskPool::TTaskPool(int workers) {
  // One thread fewer than the workers, because the calling thread of Run works too.
  const int threads = std::clamp(workers, 1, 64) - 1;
  m_Threads.reserve(size_t(threads));
  for (int i = 0; i < threads; ++i)
    m_Threads.emplace_back([this](std::stop_token stop) { Work(stop); });
}

TTaskPool::~TTaskPool() {
  for (std::jthread& t : m_Threads) t.request_stop();
  m_Wake.notify_all();
  m_Threads.clear(); // joins
}

namespace {
std::atomic<TTaskPool*> g_SharedInstead{nullptr};
} // namespace

TTaskPool& TTaskPool::Shared() {
  if (TTaskPool* instead = g_SharedInstead.load()) return *instead;
  // Never destroyed: a render may still run on a worker while the process exits.
  static TTaskPool* pool = new TTaskPool(DefaultWorkerCount());
  return *pool;
}

TSharedPoolScope::TSharedPoolScope(TTaskPool& pool) : m_Previous(g_SharedInstead.exchange(&pool)) {}

TSharedPoolScope::~TSharedPoolScope() {
  g_SharedInstead.store(m_Previous);
}

void TTaskPool::Work(std::stop_token stop) {
  for (;;) {
    std::shared_ptr<TBatch> batch;
    {
      std::unique_lock lock(m_Lock);
      if (!m_Wake.wait(lock, stop, [this] { return !m_Queue.empty(); })) return;
      batch = std::move(m_Queue.front());
      m_Queue.pop_front();
    }
    Help(batch);
  }
}

void TTaskPool::Help(const std::shared_ptr<TBatch>& batch) {
  std::unique_lock lock(batch->Lock);
  const int slot = batch->NextSlot++;
  for (;;) {
    batch->Changed.wait(lock, [&] { return batch->CanStart() || batch->Started(); });
    // Also reached by a helper that pops the batch after every index has started; the shared
    // pointer kept the batch alive, and Produce is not called then.
    if (!batch->CanStart()) return; // nothing left to start; the caller finishes
    batch->ProduceOne(lock, slot);
  }
}

void TTaskPool::Run(int count, int ahead, const std::function<void(int, int)>& produce,
                    const std::function<void(int)>& consume) {
  auto batch = std::make_shared<TBatch>();
  batch->Count = count;
  batch->Ahead = consume ? std::max(ahead, 1) : count;
  batch->Produce = &produce;
  batch->Done.assign(size_t(count), 0);
  // The caller produces as well, so a batch of n indices needs at most n - 1 helpers.
  const int helpers = std::min(static_cast<int>(m_Threads.size()), count - 1);
  if (helpers > 0) {
    {
      std::lock_guard lock(m_Lock);
      for (int i = 0; i < helpers; ++i) m_Queue.push_back(batch);
    }
    m_Wake.notify_all();
  }
  std::unique_lock lock(batch->Lock);
  for (;;) {
    TBatch& b = *batch;
    if (consume && !b.Stop && b.Consumed < count && b.Done[size_t(b.Consumed)]) {
      const int index = b.Consumed;
      lock.unlock();
      std::exception_ptr error;
      try {
        consume(index);
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      if (error)
        b.Fail(-1, error); // the caller's own failure comes first
      else
        ++b.Consumed;
      b.Changed.notify_all();
      continue;
    }
    if (b.CanStart()) {
      b.ProduceOne(lock, 0);
      continue;
    }
    const bool finished =
        b.Started() && b.Running == 0 && (!consume || b.Stop || b.Consumed == count);
    if (finished) break;
    b.Changed.wait(lock);
  }
  if (batch->Error) std::rethrow_exception(batch->Error);
}

void TTaskPool::ForEach(int count, const std::function<void(int, int)>& task) {
  if (count <= 0) return;
  Run(count, count, task, nullptr);
}

} // namespace dtp
