/*
 * Keeps one process-wide list of resources, with the most recently touched first, and a worker
 * thread that trims it. Touch moves a resource to the front; Trim keeps the first entries while
 * their summed sizes stay within the memory budget and their count stays below the decoded limit,
 * and calls Unload on the rest. Execute calls Trim only after the trim interval has passed and
 * more touches than the threshold have piled up. The list lock is also the lock LockResources and
 * UnlockResources take for every resource.
 */
#include "engine/persistence/resource_thread.h"

#include <algorithm>
#include <exception>

#include "engine/persistence/resource.h"
#include "platform/core/text.h"

namespace dtp {

TdtpResourceThread& TdtpResourceThread::Instance() {
  // Never destroyed: resources may outlive every other static object.
  static TdtpResourceThread* instance = new TdtpResourceThread();
  return *instance;
}

void TdtpResourceThread::Add(TdtpResource* resource) {
  std::lock_guard lock(m_Lock);
  if (std::find(m_List.begin(), m_List.end(), resource) == m_List.end())
    m_List.insert(m_List.begin(), resource);
}

void TdtpResourceThread::Remove(TdtpResource* resource) {
  std::lock_guard lock(m_Lock);
  // Every copy of the pointer is removed.
  std::erase(m_List, resource);
}

void TdtpResourceThread::Touch(TdtpResource* resource) {
  std::lock_guard lock(m_Lock);
  // Nothing is counted when the resource is already first or is not listed.
  if (m_List.empty() || m_List.front() == resource) return;
  const auto it = std::find(m_List.begin(), m_List.end(), resource);
  if (it == m_List.end()) return;
  // The found entry moves to the front, and the entries before it each shift back by one.
  std::rotate(m_List.begin(), it, it + 1);
  ++m_Touches;
}

void TdtpResourceThread::Trim() {
  std::lock_guard lock(m_Lock);
  ++m_TrimCount;
  // With no more entries than the decoded limit, nothing is unloaded at all.
  if (static_cast<int>(m_List.size()) <= m_MaxDecoded) return;
  // Unload may not reorder the list (it touches nothing), but a copy keeps the walk safe
  // whatever a resource does.
  const std::vector<TdtpResource*> list = m_List;
  int64_t sum = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    TdtpResource* r = list[i];
    // The sum is checked before this entry is added. For example, with MaxDecoded 3, a budget of
    // 100 and sizes 80, 50, 10, 5: entries 0 and 1 stay (sum 130), entry 2 is unloaded because 100
    // < 130, and entry 3 is unloaded because of its index.
    if (m_Budget < sum || static_cast<int>(i) >= m_MaxDecoded) {
      try {
        r->Unload();
      } catch (const std::exception&) {
        // A change that cannot be encoded or written now stays in memory; the next trim
        // tries again.
      }
    } else {
      sum += r->Data().Size() + r->ObjectSize();
    }
  }
}

void TdtpResourceThread::Execute() {
  using namespace std::chrono;
  std::unique_lock stop(m_StopLock);
  while (!m_Terminated) {
    // Released during the trim, so that Stop can set the flag without waiting for it.
    stop.unlock();
    {
      std::lock_guard lock(m_Lock);
      const auto now = steady_clock::now();
      if (now - m_LastTrim > milliseconds(m_TrimIntervalMs) && m_Touches > m_TouchThreshold) {
        Trim();
        m_LastTrim = now;
        m_Touches = 0;
      }
    }
    stop.lock();
    // The wait returns early when Stop notifies, and otherwise after kSleepMs.
    m_StopSignal.wait_for(stop, milliseconds(kSleepMs), [this] { return m_Terminated; });
  }
}

void TdtpResourceThread::Start() {
  std::lock_guard lock(m_Lock);
  // A running worker makes Start a no-op; after Stop joins the worker, Start can run it again.
  if (m_Worker.joinable()) return;
  {
    std::lock_guard stop(m_StopLock);
    m_Terminated = false;
  }
  m_LastTrim = std::chrono::steady_clock::now();
  m_Touches = 0;
  m_Worker = std::thread([this] { Execute(); });
}

void TdtpResourceThread::Stop() {
  {
    std::lock_guard stop(m_StopLock);
    m_Terminated = true;
  }
  m_StopSignal.notify_all();
  // Joined outside the resource lock: the worker may be waiting for it.
  if (m_Worker.joinable()) m_Worker.join();
}

void TdtpResourceThread::SetMemoryBudget(int64_t bytes) {
  std::lock_guard lock(m_Lock);
  m_Budget = bytes;
}

void TdtpResourceThread::SetMaxDecoded(int count) {
  std::lock_guard lock(m_Lock);
  m_MaxDecoded = count;
}

void TdtpResourceThread::SetTrimInterval(int milliseconds) {
  std::lock_guard lock(m_Lock);
  m_TrimIntervalMs = milliseconds;
}

void TdtpResourceThread::SetTouchThreshold(int count) {
  std::lock_guard lock(m_Lock);
  m_TouchThreshold = count;
}

void TdtpResourceThread::RestoreDefaults() {
  std::lock_guard lock(m_Lock);
  m_Budget = kMemoryBudget;
  m_MaxDecoded = kMaxDecoded;
  m_TrimIntervalMs = kTrimIntervalMs;
  m_TouchThreshold = kTouchThreshold;
}

int TdtpResourceThread::ResourceCount() {
  std::lock_guard lock(m_Lock);
  return static_cast<int>(m_List.size());
}

bool TdtpResourceThread::IsListed(const TdtpResource* resource) {
  return IndexOf(resource) >= 0;
}

int TdtpResourceThread::IndexOf(const TdtpResource* resource) {
  std::lock_guard lock(m_Lock);
  const auto it = std::find(m_List.begin(), m_List.end(), resource);
  // Gives -1 for a resource that is not listed; IsListed depends on this.
  return it == m_List.end() ? -1 : static_cast<int>(it - m_List.begin());
}

bool TdtpResourceThread::PartNamedByOther(const TdtpResource* self, const IStreamStorage* container,
                                          const std::string& name) {
  std::lock_guard lock(m_Lock);
  return std::any_of(m_List.begin(), m_List.end(), [&](const TdtpResource* r) {
    // Names are compared with SameText; only archive resources in the same container count.
    return r != self && r->Storage() == rsArchive && r->StorageContainer() == container &&
           SameText(r->ArchiveName(), name);
  });
}

void LockResources() {
  TdtpResourceThread::Instance().Lock().lock();
}

void UnlockResources() {
  TdtpResourceThread::Instance().Lock().unlock();
}

void TrimResources() {
  TdtpResourceThread::Instance().Trim();
}

void StartResourceThread() {
  TdtpResourceThread::Instance().Start();
}

void StopResourceThread() {
  TdtpResourceThread::Instance().Stop();
}

} // namespace dtp
