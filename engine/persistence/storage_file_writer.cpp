#include "engine/persistence/storage_file_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/errors.h"

namespace dtp {

namespace {

constexpr const char* kCreateError = "Unable to create file \"%s\": %s";
constexpr const char* kWriteError = "Unable to write file \"%s\": %s";
constexpr const char* kReplaceError = "Unable to replace file \"%s\": %s";

constexpr std::string_view kTemporaryInfix = ".~";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr size_t kTemporaryDigits = 6;
constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// Whether `name` is what CreateTemporary names a temporary file of the card `base`.
bool IsTemporaryOf(std::string_view name, std::string_view base) {
  const size_t size =
      base.size() + kTemporaryInfix.size() + kTemporaryDigits + kTemporarySuffix.size();
  if (name.size() != size || name.substr(0, base.size()) != base) return false;
  name.remove_prefix(base.size());
  if (name.substr(0, kTemporaryInfix.size()) != kTemporaryInfix) return false;
  name.remove_prefix(kTemporaryInfix.size());
  for (size_t i = 0; i < kTemporaryDigits; ++i)
    if (std::string_view(kDigits).find(name[i]) == std::string_view::npos) return false;
  return name.substr(kTemporaryDigits) == kTemporarySuffix;
}

int SystemOpen(const char* path, int flags, unsigned mode) {
  return ::open(path, flags, static_cast<mode_t>(mode));
}

long SystemWrite(int handle, const void* data, size_t size) {
  return static_cast<long>(::write(handle, data, size));
}

[[noreturn]] void Fail(const char* pattern, const std::string& fileName, int err, bool creating) {
  throw EDtpError(FormatMessage(pattern, {fileName, std::strerror(err)}),
                  ErrorKindOfErrno(err, creating));
}

bool Earlier(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

bool SameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

class TPosixFile : public IStorageFile {
public:
  // `lock` shares the open file of `handle` and keeps its flock after Close.
  TPosixFile(int handle, int lock, std::string fileName)
      : m_Handle(handle), m_Lock(lock), m_FileName(std::move(fileName)) {}
  ~TPosixFile() override {
    if (m_Handle >= 0) ::close(m_Handle);
    if (m_Lock >= 0) ::close(m_Lock);
  }

  void Write(const uint8_t* data, size_t size) override {
    while (size > 0) {
      const long n = FileCalls().Write(m_Handle, data, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) Fail(n < 0 ? errno : ENOSPC);
      data += n;
      size -= static_cast<size_t>(n);
    }
  }

  void Sync() override {
    if (::fsync(m_Handle) != 0) Fail(errno);
  }

  void Close() override {
    const int handle = m_Handle;
    m_Handle = -1;
    // Some file systems report a failed write only here.
    if (handle >= 0 && ::close(handle) != 0 && errno != EINTR) Fail(errno);
  }

private:
  [[noreturn]] void Fail(int err) const { dtp::Fail(kWriteError, m_FileName, err, true); }

  int m_Handle;
  int m_Lock;
  std::string m_FileName;
};

class TPosixFileSystem : public IStorageFileSystem {
public:
  std::unique_ptr<IStorageFile> CreateTemporary(const std::string& target,
                                                std::string& fileName) override {
    // O_EXCL under our own random names (instead of mkstemp) lets the umask shape a new
    // file's permissions as it would for any other new file.
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<int> pick(0, 35);
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = target + std::string(kTemporaryInfix);
      for (size_t i = 0; i < kTemporaryDigits; ++i) name += kDigits[pick(random)];
      name += kTemporarySuffix;
      const int handle =
          FileCalls().Open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (handle < 0 && errno == EEXIST) continue;
      if (handle < 0) Fail(kCreateError, target, errno, true);
      fileName = name;
      // The lock marks the file as in use until the save is over. Another save may have
      // taken it for stale in the moment before the lock: then it is gone from the folder
      // and a new one is made.
      const int lock =
          ::flock(handle, LOCK_EX | LOCK_NB) == 0 ? ::fcntl(handle, F_DUPFD_CLOEXEC, 0) : -1;
      auto file = std::make_unique<TPosixFile>(handle, lock, name);
      struct stat opened {};
      struct stat named {};
      if (lock >= 0 && ::fstat(handle, &opened) == 0 &&
          (::stat(name.c_str(), &named) != 0 || !SameInode(opened, named))) {
        fileName.clear();
        continue;
      }
      // A replaced card keeps its permissions.
      struct stat st {};
      if (::stat(target.c_str(), &st) == 0 && ::fchmod(handle, st.st_mode & 07777) != 0)
        Fail(kCreateError, target, errno, true);
      return file;
    }
    throw EDtpError(FormatMessage(kCreateError, {target, std::strerror(EEXIST)}));
  }

  void Rename(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) Fail(kReplaceError, to, errno, true);
  }

  void SyncFolder(const std::string& folder) override {
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) Fail(kWriteError, folder, errno, true);
    const int rc = ::fsync(handle);
    const int err = errno;
    ::close(handle);
    // Some file systems cannot sync a folder at all; that is not a failed save.
    if (rc != 0 && err != EINVAL && err != ENOTSUP) Fail(kWriteError, folder, err, true);
  }

  void Remove(const std::string& fileName) noexcept override { ::unlink(fileName.c_str()); }

  void RemoveStaleTemporaries(const std::string& target, const std::string& own) noexcept override {
    struct stat ownInfo {};
    if (::stat(own.c_str(), &ownInfo) != 0) return;
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
      if (!IsTemporaryOf(entry->d_name, base)) continue;
      const std::string path =
          (slash == std::string::npos ? std::string() : folder) + entry->d_name;
      if (path == own) continue;
      const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
      if (handle < 0) continue;
      struct stat info {};
      struct stat named {};
      // Only a plain file of this user, last written before this save began, and locked by
      // no save still running; and only while the name still refers to the file checked.
      if (::fstat(handle, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
          Earlier(info.st_mtim, ownInfo.st_mtim) && ::flock(handle, LOCK_EX | LOCK_NB) == 0 &&
          ::lstat(path.c_str(), &named) == 0 && SameInode(info, named))
        ::unlink(path.c_str());
      ::close(handle);
    }
    ::closedir(dir);
  }
};

} // namespace

TFileCalls& FileCalls() {
  static TFileCalls calls{SystemOpen, SystemWrite};
  return calls;
}

void RestoreFileCalls() {
  FileCalls() = TFileCalls{SystemOpen, SystemWrite};
}

IStorageFileSystem& DefaultStorageFileSystem() {
  static TPosixFileSystem fileSystem;
  return fileSystem;
}

std::string SaveTarget(const std::string& fileName) {
  std::error_code ec;
  std::string target = fileName;
  if (std::filesystem::is_symlink(std::filesystem::path(fileName), ec)) {
    std::filesystem::path full = std::filesystem::weakly_canonical(fileName, ec);
    if (ec) full = std::filesystem::absolute(fileName, ec).lexically_normal();
    target = full.string();
  }
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    throw EDtpError(FormatMessage(kMsgSaveTargetNotRegular, {target}));
  return target;
}

namespace {

void ReplaceFileSteps(IStorageFileSystem& files, const std::string& target,
                      const std::function<void(IStorageFile&)>& write) {
  std::filesystem::path folder = std::filesystem::path(target).parent_path();
  if (folder.empty()) folder = ".";
  std::string temporary;
  try {
    std::unique_ptr<IStorageFile> file = files.CreateTemporary(target, temporary);
    files.RemoveStaleTemporaries(target, temporary);
    write(*file);
    file->Sync();
    file->Close();
    // Held until renamed: its lock tells other saves of this file that it is in use.
    files.Rename(temporary, target);
    temporary.clear();
  } catch (...) {
    if (!temporary.empty()) files.Remove(temporary);
    throw;
  }
  files.SyncFolder(folder.string());
}

} // namespace

void ReplaceFile(IStorageFileSystem& files, const std::string& target,
                 const std::function<void(IStorageFile&)>& write) {
  try {
    ReplaceFileSteps(files, target, write);
  } catch (EDtpError& e) {
    // The user named the target; the new file beside it is ours.
    e.AddSubject(target);
    throw;
  }
}

} // namespace dtp
