#pragma once
// The file operations a container save is made of. A save writes a new file beside the
// target and renames it over the target only once it is complete and on disk, so the
// previous file survives any failure before the rename. Tests put their own file system
// here to fail a chosen step.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace dtp {

class IStorageFile {
public:
  virtual ~IStorageFile() = default;
  virtual void Write(const uint8_t* data, size_t size) = 0;
  // Returns once the data written so far is on the disk.
  virtual void Sync() = 0;
  virtual void Close() = 0;
};

class IStorageFileSystem {
public:
  virtual ~IStorageFileSystem() = default;
  // Creates a new, empty file in the folder of `target` with the target's permissions.
  // `fileName` receives its name as soon as the file exists, so that a caller can remove it
  // even when this call raises afterwards.
  virtual std::unique_ptr<IStorageFile> CreateTemporary(const std::string& target,
                                                        std::string& fileName) = 0;
  // Replaces `to` by `from` in one step.
  virtual void Rename(const std::string& from, const std::string& to) = 0;
  // Makes a rename in `folder` durable.
  virtual void SyncFolder(const std::string& folder) = 0;
  virtual void Remove(const std::string& fileName) noexcept = 0;
  // Removes what earlier, killed saves of `target` left beside it while `own` (a file this
  // save created, still held) is being written: files named as CreateTemporary names them,
  // written before `own` and held by no running save. Nothing else is touched.
  virtual void RemoveStaleTemporaries(const std::string& target, const std::string& own) noexcept {
    (void)target;
    (void)own;
  }
};

// The two system calls through which the real file system below creates and fills a
// save's new file. Tests put their own here to answer as a full disk or a write-protected
// folder would, while everything around them runs as for a real save; RestoreFileCalls
// puts the system's back.
struct TFileCalls {
  int (*Open)(const char* path, int flags, unsigned mode);
  long (*Write)(int handle, const void* data, size_t size);
};
TFileCalls& FileCalls();
void RestoreFileCalls();

// The real file system (POSIX calls). A temporary file it creates stays locked (flock)
// until its IStorageFile is destroyed, so a save running in another process never takes
// it for a stale one.
IStorageFileSystem& DefaultStorageFileSystem();

// Raised, before anything is opened, for a save whose target exists but is not a regular
// file (a FIFO, a device, a folder): replacing it would take its place, opening it could
// block or read from the device.
inline constexpr const char* kMsgSaveTargetNotRegular =
    "Cannot save to \"%s\": it is not a regular file";

// The file a save replaces: what a symbolic link points to, not the link. Raises
// kMsgSaveTargetNotRegular for a target that exists and is not a regular file.
std::string SaveTarget(const std::string& fileName);

// Replaces `target` by what `write` puts into a new file beside it: earlier saves' leftovers
// removed, the new file synced, closed and renamed over the target while still held, the
// folder synced. A failure before the rename removes the new file and leaves the target as
// it was; a failure of the folder sync is still a failed save. An EDtpError names `target`
// as its file, with the kind the system's answer means (a full disk, no permission, …).
void ReplaceFile(IStorageFileSystem& files, const std::string& target,
                 const std::function<void(IStorageFile&)>& write);

} // namespace dtp
