/*
 * Keeps a process-wide table, made on first use, that maps a source key to weak handles on the
 * encoded bytes and the decoded picture, with the picture's source size. Each function that
 * touches the table holds its mutex for its whole body. Publishing sets one field of the key's
 * entry and creates the entry if needed. Finding upgrades the weak handle and gives nothing once
 * every holder has let go, and ForgetSharedSource drops the entry. The decode counters live in the
 * same table under the same lock.
 */
#include "engine/persistence/picture_share.h"

#include <filesystem>
#include <mutex>
#include <system_error>
#include <unordered_map>

#include "engine/persistence/stream_storage.h"
#include "platform/core/text.h"

namespace dtp {

namespace {

struct TEntry {
  TMapStream::TWeakBytes Bytes;
  std::weak_ptr<TBitmap32> Picture;
  TSourceSize Source;
};

struct TTable {
  std::mutex Lock;
  std::unordered_map<std::string, TEntry> Entries;
  TDecodeCounters Counters;

  // Entries whose bytes and picture are both gone are dropped now and then, so the table
  // stays as large as what is alive.
  void Sweep() {
    // A sweep runs only once the table has reached twice its last live count plus 64: with 10 live
    // entries after a sweep, the next one runs at 84 entries.
    if (Entries.size() < 2 * m_Live + 64) return;
    for (auto it = Entries.begin(); it != Entries.end();)
      if (it->second.Bytes.Pages.expired() && it->second.Picture.expired())
        it = Entries.erase(it);
      else
        ++it;
    m_Live = Entries.size();
  }

private:
  size_t m_Live = 0;
};

TTable& Table() {
  // A function-local static is initialized once, and C++ makes that initialization safe across
  // threads.
  static TTable table;
  return table;
}

} // namespace

std::string ArchiveSourceKey(const IStreamStorage* container, const std::string& partName) {
  if (!container || partName.empty()) return {};
  // Part names compare without regard to letter case.
  return "part:" + std::to_string(container->Identity()) + ":" + LowerCase(partName);
}

std::string FileSourceKey(const std::string& fileName) {
  if (fileName.empty()) return {};
  std::error_code ec;
  // Makes the path absolute and lexically normal, so "./a/../b.png" and "b.png" from the same
  // working directory give one key. Symlinks are not resolved. The size and write time in the key
  // give a changed file a new key.
  const std::filesystem::path path = std::filesystem::absolute(fileName, ec).lexically_normal();
  if (ec) return {};
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return {};
  const auto time = std::filesystem::last_write_time(path, ec);
  if (ec) return {};
  return "file:" + std::to_string(size) + ":" + std::to_string(time.time_since_epoch().count()) +
         ":" + path.string();
}

bool FindSharedBytes(const std::string& key, TMapStream& data) {
  if (key.empty()) return false;
  TTable& t = Table();
  std::lock_guard lock(t.Lock);
  const auto it = t.Entries.find(key);
  // Assign gives false when the bytes have expired or the page sizes differ, leaving `data`
  // unchanged.
  return it != t.Entries.end() && data.Assign(it->second.Bytes);
}

void PublishSharedBytes(const std::string& key, const TMapStream& data) {
  if (key.empty()) return;
  TTable& t = Table();
  std::lock_guard lock(t.Lock);
  t.Sweep();
  // WeakBytes freezes the pages of `data`, so later writes to it go to a copy and the published
  // bytes stay as they were.
  t.Entries[key].Bytes = data.WeakBytes();
}

std::shared_ptr<TBitmap32> FindSharedPicture(const std::string& key, TSourceSize* source) {
  if (key.empty()) return nullptr;
  TTable& t = Table();
  std::lock_guard lock(t.Lock);
  const auto it = t.Entries.find(key);
  if (it == t.Entries.end()) return nullptr;
  std::shared_ptr<TBitmap32> picture = it->second.Picture.lock();
  // The source size is filled in only when a picture is still alive.
  if (picture && source) *source = it->second.Source;
  return picture;
}

void PublishSharedPicture(const std::string& key, const std::shared_ptr<TBitmap32>& picture,
                          TSourceSize source) {
  if (key.empty()) return;
  TTable& t = Table();
  std::lock_guard lock(t.Lock);
  t.Sweep();
  // operator[] creates the entry when it is missing and leaves its Bytes field as it was.
  t.Entries[key].Picture = picture;
  t.Entries[key].Source = source;
}

void ForgetSharedSource(const std::string& key) {
  if (key.empty()) return;
  TTable& t = Table();
  std::lock_guard lock(t.Lock);
  // Erasing a key that is not in the table does nothing.
  t.Entries.erase(key);
}

TDecodeCounters DecodeCounters() {
  TTable& t = Table();
  std::lock_guard lock(t.Lock);
  return t.Counters;
}

void CountDecode(int64_t bytes) {
  TTable& t = Table();
  std::lock_guard lock(t.Lock);
  ++t.Counters.Decodes;
  t.Counters.DecodedBytes += bytes;
}

void ResetDecodeCounters() {
  TTable& t = Table();
  std::lock_guard lock(t.Lock);
  t.Counters = {};
}

} // namespace dtp
