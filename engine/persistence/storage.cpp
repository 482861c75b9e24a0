/*
 * Implements TvqStorage, a container of named byte streams kept as an index of entries: each has a
 * name, an offset, a size, and a flag for whether its bytes sit in the loaded source file or in
 * the work stream. Every public method takes a TOperation, which holds the container's recursive
 * lock and refuses re-entry. The Do... helpers and private methods assume that lock is already
 * held. A write allocates a block with storage::Allocate, grows the work stream through
 * SetWorkSize (which moves an in-memory stream to a temporary file once it passes MemoryCache),
 * copies the bytes and rewrites the live index with WriteIndex. Saving streams the compact layout
 * from storage::WriteCompact, reading each entry through ReadBlock.
 */
#include "engine/persistence/storage.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/persistence/const_memory_stream.h"
#include "engine/persistence/file_lock.h"
#include "engine/persistence/file_stream.h"
#include "engine/persistence/memory_stream.h"
#include "platform/core/bytes.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace dtp {

namespace fs = std::filesystem;

namespace {

// Format text for ReadStream's error; FormatMessage puts the requested name in place of %s.
constexpr const char* kNotFound = "Stream \"%s\" not found in the storage";
constexpr const char* kTempFile = "Unable to create temporary file";
// Raised by TOperation when an operation is entered again on the thread that already holds it.
constexpr const char* kRecursive = "Warning: recursive call to vqStorage from event";

// An empty name counts as absent, and the error_code overload keeps a file system error from
// throwing, so an unreadable path counts as absent too.
bool FileExists(const std::string& fileName) {
  std::error_code ec;
  return !fileName.empty() && fs::exists(fs::path(fileName), ec);
}

// When weakly_canonical reports an error, the absolute form, normalised lexically, is used
// instead, so even an unresolvable name still yields a comparable path.
fs::path FullPath(const std::string& fileName) {
  std::error_code ec;
  fs::path full = fs::weakly_canonical(fs::path(fileName), ec);
  if (ec) full = fs::absolute(fs::path(fileName), ec).lexically_normal();
  return full;
}

// Whether two names reach the same file. Letter case is significant on this system's file
// systems, so names are compared after expansion and, for existing files, by identity.
bool SameFile(const std::string& a, const std::string& b) {
  // Empty names never match, so an unbound work or source file name never equals a save target.
  if (a.empty() || b.empty()) return false;
  if (FullPath(a) == FullPath(b)) return true;
  std::error_code ec;
  // equivalent sets ec when either file is missing, so this step only matches two existing files,
  // e.g. two names reaching one file through a link.
  return fs::equivalent(fs::path(a), fs::path(b), ec) && !ec;
}

// The pieces of a work file's name; kWorkRandom is the count of characters mkostemps fills in for
// the six X's.
constexpr std::string_view kWorkPrefix = "~TMP";
constexpr std::string_view kWorkSuffix = ".tmp";
constexpr size_t kWorkRandom = 6;

// A new file for a work stream that outgrew its memory; ".tmp" lets reset recognise it.
// "~TMP<pid>-XXXXXX.tmp": the pid, and the lock the work stream holds on the file while it
// uses it, tell RemoveStaleWorkFiles that its owner still runs.
std::string CreateTemporaryWorkFile() {
  std::error_code ec;
  const fs::path folder = fs::temp_directory_path(ec);
  if (ec) throw EDtpError(kTempFile);
  std::string name = (folder / (std::string(kWorkPrefix) + std::to_string(::getpid()) + "-XXXXXX" +
                                std::string(kWorkSuffix)))
                         .string();
  // mkostemps replaces the X's in place, keeping the kWorkSuffix characters after them, and
  // creates the file exclusively. The handle is closed at once because the file is reopened as a
  // TvqFileStream.
  const int handle = ::mkostemps(name.data(), static_cast<int>(kWorkSuffix.size()), O_CLOEXEC);
  if (handle < 0) throw EDtpError(kTempFile);
  ::close(handle);
  return name;
}

// The owning process of a work file's name, 0 when the name is not one.
pid_t WorkFileOwner(std::string_view name) {
  // The length test needs at least one pid digit beyond prefix, '-', random part and suffix. E.g.
  // "~TMP1234-a1B2c3.tmp" passes, strips to "1234-a1B2c3", splits off "a1B2c3", drops the '-' and
  // yields 1234.
  if (name.size() <= kWorkPrefix.size() + 1 + kWorkRandom + kWorkSuffix.size() ||
      name.substr(0, kWorkPrefix.size()) != kWorkPrefix ||
      name.substr(name.size() - kWorkSuffix.size()) != kWorkSuffix)
    return 0;
  name.remove_prefix(kWorkPrefix.size());
  name.remove_suffix(kWorkSuffix.size());
  const std::string_view random = name.substr(name.size() - kWorkRandom);
  name.remove_suffix(kWorkRandom);
  if (name.back() != '-') return 0;
  name.remove_suffix(1);
  for (char c : random)
    if (!std::isalnum(static_cast<unsigned char>(c))) return 0;
  pid_t pid = 0;
  for (char c : name) {
    // Stopping once pid exceeds 100000000 keeps the next multiplication within int range and
    // rejects over-long digit runs.
    if (c < '0' || c > '9' || pid > 100000000) return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

bool ProcessRuns(pid_t pid) {
  // Signal 0 only probes the target. Success, or EPERM (the process exists but belongs to another
  // user), both mean a process with that pid is alive.
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

// Takes the lock for one public operation and refuses re-entry from the same thread.
class TvqStorage::TOperation {
public:
  // The lock is taken first, so another thread waits here. Only the owning thread can find m_Busy
  // already set, because the recursive mutex lets it in again.
  explicit TOperation(const TvqStorage& storage) : m_Storage(storage), m_Guard(storage.m_Lock) {
    // Throwing here leaves m_Busy set: the outer operation that set it still runs and clears it on
    // exit, and the already built m_Guard unlocks once.
    if (storage.m_Busy) throw EDtpError(kRecursive);
    storage.m_Busy = true;
  }
  // Runs before m_Guard is destroyed, so the flag is cleared while the lock is still held.
  ~TOperation() { m_Storage.m_Busy = false; }
  TOperation(const TOperation&) = delete;
  TOperation& operator=(const TOperation&) = delete;

private:
  const TvqStorage& m_Storage;
  std::unique_lock<std::recursive_mutex> m_Guard;
};

// The digits of UniqueStreamName start from a fresh seed each run; Reset installs the initial
// in-memory work stream.
TvqStorage::TvqStorage() : m_Buffer(storage::kCopyBufferSize), m_Random(std::random_device{}()) {
  Reset();
}

TvqStorage::~TvqStorage() {
  // Held so destruction does not overlap an operation that another thread is running.
  std::lock_guard<std::recursive_mutex> guard(m_Lock);
  DropWorkStream();
}

void TvqStorage::DropWorkStream() noexcept {
  // The stream is closed before its file is removed.
  m_Work.reset();
  // Only a temporary work file whose name contains ".tmp" in any letter case is deleted. In direct
  // mode m_WorkFileTemporary is false, so the card file stays.
  if (m_WorkFileTemporary && FileExists(m_WorkFileName) &&
      LowerCase(m_WorkFileName).find(".tmp") != std::string::npos) {
    std::error_code ec;
    fs::remove(fs::path(m_WorkFileName), ec);
  }
}

int TvqStorage::RemoveStaleWorkFiles() noexcept {
  std::error_code ec;
  const fs::path folder = fs::temp_directory_path(ec);
  if (ec) return 0;
  int removed = 0;
  // Any error ends the scan quietly; the method is noexcept and reports only the count removed.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const pid_t owner = WorkFileOwner(name);
    // Names not shaped like a work file, this process's own files, and files whose owner pid still
    // answers are passed over.
    if (owner <= 0 || owner == ::getpid() || ProcessRuns(owner)) continue;
    const std::string path = it->path().string();
    // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps the open from waiting on a special
    // file.
    const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (handle < 0) continue;
    // The file must be a regular file owned by this effective user and lockable at once. lstat
    // then confirms the path still names the opened file (same device and inode) before unlink, so
    // a file swapped in under the name is not removed.
    struct stat info {};
    struct stat named {};
    // A lock still held means a running container after all (the pid was reused, or the
    // file is shared between machines).
    if (::fstat(handle, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        ::flock(handle, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        named.st_dev == info.st_dev && named.st_ino == info.st_ino && ::unlink(path.c_str()) == 0)
      ++removed;
    ::close(handle);
  }
  return removed;
}

// Returns to an empty in-memory container; m_FileName, AutoSave, MemoryCache and the file system
// hook are left for the caller.
void TvqStorage::Reset() {
  DropWorkStream();
  m_WorkFileName.clear();
  m_WorkFileTemporary = true;
  m_Source.reset();
  m_SourceFileName.clear();
  m_Index.clear();
  m_Names.Clear();
  m_Work = std::make_unique<TvqMemoryStream>();
}

bool TvqStorage::AutoSave() const {
  TOperation op(*this);
  return m_AutoSave;
}

void TvqStorage::SetAutoSave(bool value) {
  TOperation op(*this);
  if (value == m_AutoSave) return;
  m_AutoSave = value;
  if (m_FileName.empty()) return;
  // Copied because the Do... helpers reset m_FileName, and clear it on failure, while still using
  // the name. Switching reopens the bound file in the new mode, replacing the contents with what
  // the file holds.
  const std::string fileName = m_FileName;
  if (m_AutoSave)
    DoOpenDirect(fileName);
  else
    DoLoadFromFile(fileName);
}

std::string TvqStorage::FileName() const {
  TOperation op(*this);
  return m_FileName;
}

void TvqStorage::SetFileName(const std::string& value) {
  TOperation op(*this);
  if (value == m_FileName) return;
  // An empty name unbinds the container and empties it.
  if (value.empty()) {
    Reset();
    m_FileName.clear();
  } else if (m_AutoSave) {
    DoOpenDirect(value);
  } else {
    DoLoadFromFile(value);
  }
}

int32_t TvqStorage::MemoryCache() const {
  TOperation op(*this);
  return m_MemoryCache;
}

void TvqStorage::SetMemoryCache(int32_t value) {
  TOperation op(*this);
  // A smaller cache takes effect at the next growth, because SetWorkSize moves to a file only when
  // the size increases.
  m_MemoryCache = value;
  // Never below the live index: in direct mode that would cut the card file's own index off.
  SetWorkSize(std::max(storage::UsedSize(m_Index), LiveIndexEnd()));
}

int TvqStorage::StreamCount() const {
  TOperation op(*this);
  return static_cast<int>(m_Index.size());
}

std::string TvqStorage::StreamNames(int index) const {
  TOperation op(*this);
  if (index < 0 || static_cast<size_t>(index) >= m_Index.size()) return {};
  return m_Index[static_cast<size_t>(index)].Name;
}

std::string TvqStorage::WorkFileName() const {
  TOperation op(*this);
  return m_WorkFileName;
}

void TvqStorage::SetFileSystem(IStorageFileSystem* fileSystem) {
  TOperation op(*this);
  m_FileSystem = fileSystem;
}

void TvqStorage::Clear() {
  TOperation op(*this);
  Reset();
  m_FileName.clear();
}

void TvqStorage::LoadFromFile(const std::string& fileName) {
  TOperation op(*this);
  DoLoadFromFile(fileName);
}

void TvqStorage::DoLoadFromFile(const std::string& fileName) {
  Reset();
  m_FileName = fileName;
  // A missing file leaves the container empty but still bound to fileName.
  if (!FileExists(fileName)) return;
  try {
    m_Source = std::make_unique<TvqFileStream>(fileName, fmOpenRead);
    m_SourceFileName = fileName;
    // Entries read with inSource true stay in m_Source and are read from there until rewritten.
    // The work stream gets the header and a live index of work-resident entries, which at this
    // point is empty.
    m_Index = storage::ReadIndex(*m_Source, true);
    m_Names.Rebuild(m_Index);
    const std::vector<uint8_t> header = storage::LiveHeader();
    const std::vector<uint8_t> index = storage::LiveIndex(m_Index);
    m_Work->WriteAt(0, header.data(), header.size());
    m_Work->WriteAt(storage::kLiveIndexOffset, index.data(), index.size());
  } catch (...) {
    Reset();
    m_FileName.clear();
    throw;
  }
}

void TvqStorage::OpenDirect(const std::string& fileName) {
  TOperation op(*this);
  DoOpenDirect(fileName);
}

void TvqStorage::DoOpenDirect(const std::string& fileName) {
  Reset();
  m_WorkFileTemporary = false;
  m_WorkFileName = fileName;
  // Drops the memory stream that Reset created; the card file itself becomes the work stream.
  m_Work.reset();
  bool created = false;
  try {
    if (FileExists(fileName)) {
      m_Work = std::make_unique<TvqFileStream>(fileName, fmOpenReadWrite);
      // With inSource false the entries' blocks are in the work file itself, so writes and
      // WriteIndex update the card in place.
      m_Index = storage::ReadIndex(*m_Work, false);
      m_Names.Rebuild(m_Index);
    } else {
      m_Work = std::make_unique<TvqFileStream>(fileName, fmCreate);
      created = true;
      // A new card gets a header and an empty live index, so it is readable at once.
      const std::vector<uint8_t> header = storage::LiveHeader();
      const std::vector<uint8_t> index = storage::LiveIndex(m_Index);
      m_Work->WriteAt(0, header.data(), header.size());
      m_Work->WriteAt(storage::kLiveIndexOffset, index.data(), index.size());
    }
    // Bound only after the file is open and its index read or written.
    m_FileName = fileName;
  } catch (...) {
    Reset();
    m_FileName.clear();
    // A file this call created but could not complete is not left behind.
    if (created) {
      std::error_code ec;
      fs::remove(fs::path(fileName), ec);
    }
    throw;
  }
}

void TvqStorage::LoadFromStream(const TvqStream& stream) {
  TOperation op(*this);
  Reset();
  m_FileName.clear();
  try {
    // The size is set through SetWorkSize first, so a stream larger than MemoryCache lands in a
    // temporary file. The index is then read from the copy, with every entry work-resident.
    const int64_t size = stream.Size();
    SetWorkSize(size);
    storage::CopyBlock(stream, 0, *m_Work, 0, size, m_Buffer);
    m_Index = storage::ReadIndex(*m_Work, false);
    m_Names.Rebuild(m_Index);
  } catch (...) {
    Reset();
    throw;
  }
}

void TvqStorage::SaveToFile(const std::string& fileName) {
  TOperation op(*this);
  // In direct mode the bound file is already current, so saving onto it does nothing.
  if (!m_WorkFileTemporary && SameFile(m_WorkFileName, fileName)) return;
  // Before the source file is replaced, its entries are copied into the work stream and the source
  // is released, so no entry stays bound to the replaced file.
  if (m_Source && SameFile(m_SourceFileName, fileName)) PullSourceEntries();
  SaveCompactToFile(fileName);
}

void TvqStorage::SaveCompactToFile(const std::string& fileName) {
  // The write happens under a TvqFileLock on the resolved target, through the injected file system
  // or the default one; ReplaceFile receives the writer as a callback.
  const std::string target = SaveTarget(fileName);
  TvqFileLock lock(target);
  ReplaceFile(m_FileSystem ? *m_FileSystem : DefaultStorageFileSystem(), target,
              [this](IStorageFile& file) {
                storage::WriteCompact(
                    m_Index,
                    [this](const TvqIndexItem& item, int64_t offset, uint8_t* data, size_t size) {
                      ReadBlock(item, offset, data, size);
                    },
                    [&file](const uint8_t* data, size_t size) { file.Write(data, size); },
                    m_Buffer);
              });
}

void TvqStorage::SaveToStream(TvqStream& stream) {
  TOperation op(*this);
  // The compact bytes are written at explicit positions from the start position on, and the stream
  // is then left after them. E.g. starting at 100 with 300 bytes written, it ends at 400.
  int64_t position = stream.Position();
  storage::WriteCompact(
      m_Index,
      [this](const TvqIndexItem& item, int64_t offset, uint8_t* data, size_t size) {
        ReadBlock(item, offset, data, size);
      },
      [&](const uint8_t* data, size_t size) {
        stream.WriteAt(position, data, size);
        position += static_cast<int64_t>(size);
      },
      m_Buffer);
  stream.SetPosition(position);
}

void TvqStorage::ReadBlock(const TvqIndexItem& item, int64_t offset, uint8_t* data,
                           size_t size) const {
  // Picks the file that holds the entry's bytes: the source for entries not yet rewritten,
  // otherwise the work stream.
  const TvqStream& from = item.InSource ? static_cast<const TvqStream&>(*m_Source) : *m_Work;
  from.ReadAt(offset, data, size);
}

int TvqStorage::Find(std::string_view name) const {
  // Negative when absent; otherwise the entry's position in m_Index, which m_Names must keep
  // matching.
  return m_Names.Find(name);
}

void TvqStorage::ReadStream(std::string_view name, TvqStream& stream) const {
  TOperation op(*this);
  const int i = Find(name);
  if (i < 0) throw EDtpError(FormatMessage(kNotFound, {name}));
  const TvqIndexItem& item = m_Index[static_cast<size_t>(i)];
  // Sized first, so no longer previous content of the target survives past the part.
  stream.SetSize(item.Size);
  const TvqStream& from = item.InSource ? static_cast<const TvqStream&>(*m_Source) : *m_Work;
  storage::CopyBlock(from, item.Offset, stream, 0, item.Size, m_Buffer);
  stream.SetPosition(0);
}

std::vector<uint8_t> TvqStorage::ReadStream(std::string_view name) const {
  // Takes no TOperation of its own: the overload it calls does, and a second one on this thread
  // would be refused as re-entry.
  TvqMemoryStream out;
  ReadStream(name, out);
  return out.TakeBytes();
}

void TvqStorage::WriteStream(std::string_view name, const TvqStream& stream) {
  TOperation op(*this);
  WriteData(name, stream);
}

void TvqStorage::WriteStream(std::string_view name, const std::vector<uint8_t>& data) {
  TOperation op(*this);
  WriteData(name, TvqConstMemoryStream(data.data(), data.size()));
}

void TvqStorage::WriteData(std::string_view name, const TvqStream& stream) {
  // Three cases. A new name or a source-resident entry gets a fresh work block; a larger rewrite
  // of a work entry gets a fresh block too; an equal or smaller rewrite overwrites its block in
  // place.
  const int64_t size = stream.Size();
  const int found = Find(name);
  if (found < 0 || m_Index[static_cast<size_t>(found)].InSource) {
    // Allocate skips source entries, so a source-resident entry's old position is not treated as
    // occupied. The work stream grows only when the block ends past the used size.
    const int64_t offset = storage::Allocate(m_Index, size);
    if (offset + size > storage::UsedSize(m_Index)) SetWorkSize(offset + size);
    storage::CopyBlock(stream, 0, *m_Work, offset, size, m_Buffer);
    if (found < 0) {
      m_Index.push_back({std::string(name), false, offset, size});
      // Keeps the name index in step with the appended entry.
      m_Names.Appended(m_Index);
    } else {
      // The entry keeps the name it is indexed under.
      TvqIndexItem& item = m_Index[static_cast<size_t>(found)];
      item = {std::string(name), false, offset, size};
    }
  } else {
    TvqIndexItem& existing = m_Index[static_cast<size_t>(found)];
    if (size > existing.Size) {
      // The old block still counts as occupied, so the new data never lands on it.
      const int64_t offset = storage::Allocate(m_Index, size);
      if (offset + size > storage::UsedSize(m_Index)) SetWorkSize(offset + size);
      storage::CopyBlock(stream, 0, *m_Work, offset, size, m_Buffer);
      TvqIndexItem& item = m_Index[static_cast<size_t>(found)];
      item.Offset = offset;
      item.Size = size;
    } else {
      // E.g. a 100-byte part at 600 rewritten with 40 bytes stays at 600 with size 40, and bytes
      // 640 to 700 become a gap that Allocate can hand out.
      storage::CopyBlock(stream, 0, *m_Work, existing.Offset, size, m_Buffer);
      existing.Size = size;
    }
  }
  // Each write ends by rewriting the live index, so the work stream (in direct mode, the card)
  // describes its contents.
  WriteIndex();
}

void TvqStorage::DeleteStream(std::string_view name) {
  TOperation op(*this);
  const int found = Find(name);
  // Deleting an absent name is not an error.
  if (found < 0) return;
  const std::string removed = m_Index[static_cast<size_t>(found)].Name;
  m_Index.erase(m_Index.begin() + found);
  m_Names.Erased(m_Index, static_cast<size_t>(found), removed);
  // Shrinks only when the removed block was the last one. WriteIndex then grows the stream again
  // if that cut into the live index.
  SetWorkSize(storage::UsedSize(m_Index));
  WriteIndex();
}

void TvqStorage::RenameStream(std::string_view from, std::string_view to) {
  TOperation op(*this);
  const int found = Find(from);
  // Renaming an absent name does nothing.
  if (found < 0) return;
  // A second part of the new name would hide the renamed one from every later look-up.
  TvqIndexItem renamed = m_Index[static_cast<size_t>(found)];
  bool replaced = false;
  std::vector<TvqIndexItem> index;
  index.reserve(m_Index.size());
  // Rebuilds the index without the other entries matching `to`, and the renamed entry keeps its
  // position. Because the entry itself is excluded from the match, a rename that only changes
  // letter case drops nothing.
  for (size_t i = 0; i < m_Index.size(); ++i) {
    if (static_cast<int>(i) != found && SameText(m_Index[i].Name, to)) {
      replaced = true;
      continue;
    }
    index.push_back(std::move(m_Index[i]));
    if (static_cast<int>(i) == found) index.back().Name = std::string(to);
  }
  m_Index = std::move(index);
  m_Names.Rebuild(m_Index);
  // Dropped entries free their blocks, so the stream may shrink, but never below the live index.
  if (replaced) SetWorkSize(std::max(storage::UsedSize(m_Index), LiveIndexEnd()));
  WriteIndex();
}

bool TvqStorage::StreamExists(std::string_view name) const {
  TOperation op(*this);
  return Find(name) >= 0;
}

std::string TvqStorage::UniqueStreamName(std::string_view suffix) {
  TOperation op(*this);
  std::uniform_int_distribution<int> digit(0, 9);
  // Retries until a name is free; seven digits give ten million names per suffix.
  for (;;) {
    std::string name = "TMP";
    for (int i = 0; i < 7; ++i) name += static_cast<char>('0' + digit(m_Random));
    name += suffix;
    if (Find(name) < 0) return name;
  }
}

bool TvqStorage::IsTemporaryName(std::string_view name) {
  // Only the first three characters are checked, compared with SameText as stream names are.
  return name.size() >= 3 && SameText(name.substr(0, 3), "TMP");
}

int64_t TvqStorage::LiveIndexEnd() const {
  // Counts the bytes LiveIndex writes: a 4-byte count and, for each work-resident entry, its fixed
  // fields and name. Source entries are not in the live index.
  int64_t end = storage::kLiveIndexOffset + 4;
  for (const TvqIndexItem& item : m_Index)
    if (!item.InSource) end += storage::kEntryFixedSize + static_cast<int64_t>(item.Name.size());
  return end;
}

void TvqStorage::SetWorkSize(int64_t size) {
  // A move to a file happens only on growth, only while the work stream is in memory (no work file
  // name) and only past MemoryCache. Direct mode already has a file name, so the card is resized
  // directly.
  if (size == m_Work->Size()) return;
  if (size > m_Work->Size() && m_WorkFileName.empty() && size > m_MemoryCache) {
    // Build the file completely before switching to it: a failure keeps the memory stream
    // and every part in it.
    std::string name;
    try {
      name = CreateTemporaryWorkFile();
      auto file = std::make_unique<TvqFileStream>(name, fmOpenReadWrite);
      storage::CopyBlock(*m_Work, 0, *file, 0, m_Work->Size(), m_Buffer);
      m_Work = std::move(file);
      m_WorkFileName = name;
      m_WorkFileTemporary = true;
    } catch (...) {
      // The half-built file is removed unless it was already adopted. Every failure is reported as
      // kTempFile, and m_Work still holds the memory stream.
      if (!name.empty() && m_WorkFileName != name) {
        std::error_code ec;
        fs::remove(fs::path(name), ec);
      }
      throw EDtpError(kTempFile);
    }
  }
  m_Work->SetSize(size);
}

void TvqStorage::WriteIndex() {
  // limit is the offset below which no work-resident block may start, leaving room for the index
  // about to be written.
  const int64_t limit = storage::IndexSizeEstimate(m_Index) + 6;
  // Empty parts in front of the index have no bytes to move; they all go past it in one
  // pass (one at a time, a card listing many of them would take quadratic time).
  const int64_t emptyTarget = std::max(limit, storage::UsedSize(m_Index));
  bool emptyMoved = false;
  for (TvqIndexItem& item : m_Index)
    if (!item.InSource && item.Size == 0 && item.Offset < limit) {
      item.Offset = emptyTarget;
      emptyMoved = true;
    }
  // The stream must reach emptyTarget so that the moved empty parts' offsets lie inside it.
  if (emptyMoved && emptyTarget > m_Work->Size()) SetWorkSize(emptyTarget);
  // Each pass moves the work-resident block with the lowest offset. The loop ends once that block
  // starts at or past limit, so every block below the index has been relocated.
  for (;;) {
    TvqIndexItem* lowest = nullptr;
    for (TvqIndexItem& item : m_Index)
      if (!item.InSource && (!lowest || item.Offset < lowest->Offset)) lowest = &item;
    if (!lowest || lowest->Offset >= limit) break;
    if (lowest->Size == 0) {
      // An empty part has no bytes to move, and first fit would hand it back its own
      // position for ever; it goes past the index instead.
      const int64_t offset = std::max(limit, storage::UsedSize(m_Index));
      if (offset > m_Work->Size()) SetWorkSize(offset);
      lowest->Offset = offset;
      continue;
    }
    // Allocate still counts this block as occupied, so the destination never overlaps it and
    // MoveBlock copies without conflict.
    const int64_t offset = storage::Allocate(m_Index, lowest->Size);
    if (offset + lowest->Size > storage::UsedSize(m_Index)) SetWorkSize(offset + lowest->Size);
    storage::MoveBlock(*m_Work, lowest->Offset, offset, lowest->Size, m_Buffer);
    lowest->Offset = offset;
  }

  const std::vector<uint8_t> index = storage::LiveIndex(m_Index);
  const int64_t end = storage::kLiveIndexOffset + static_cast<int64_t>(index.size());
  if (end > m_Work->Size()) SetWorkSize(end);
  // Byte 6 is the index offset field, after the four magic bytes and two version bytes that
  // LiveHeader writes.
  uint8_t offsetField[8];
  StoreLE<int64_t>(offsetField, storage::kLiveIndexOffset);
  m_Work->WriteAt(6, offsetField, sizeof offsetField);
  m_Work->WriteAt(storage::kLiveIndexOffset, index.data(), index.size());
}

void TvqStorage::PullSourceEntries() {
  for (TvqIndexItem& item : m_Index) {
    if (!item.InSource) continue;
    // The entry is still source-resident while allocating, so its source offset is not treated as
    // occupied in the work stream.
    const int64_t offset = storage::Allocate(m_Index, item.Size);
    if (offset + item.Size > storage::UsedSize(m_Index)) SetWorkSize(offset + item.Size);
    storage::CopyBlock(*m_Source, item.Offset, *m_Work, offset, item.Size, m_Buffer);
    item.InSource = false;
    item.Offset = offset;
  }
  WriteIndex();
  // Released only after every entry has its bytes in the work stream.
  m_Source.reset();
  m_SourceFileName.clear();
}

} // namespace dtp
