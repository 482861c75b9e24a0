/*
 * Byte streams read and written at explicit positions. There is a growable memory buffer, a
 * read-only view over outside memory, and a file opened with a non-blocking flock that is shared
 * for reading and exclusive otherwise. TvqFileLock holds an exclusive flock on a save target while
 * it lives. Range and system failures raise EStreamError or EDtpError, with an error kind taken
 * from errno where the system gave one.
 */
#include "engine/persistence/storage_stream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/persistence/storage_file_writer.h"
#include "platform/core/errors.h"

namespace dtp {

namespace {

constexpr const char* kReadError = "Stream read error";
constexpr const char* kWriteError = "Stream write error";
constexpr const char* kOpenError = "Cannot open file \"%s\": %s";
constexpr const char* kInUse = "File \"%s\" is in use";
constexpr const char* kFileReadError = "Unable to read file \"%s\": %s";
constexpr const char* kFileWriteError = "Unable to write file \"%s\": %s";

// True when [position, position + count) lies inside [0, size).
bool InRange(int64_t position, size_t count, int64_t size) {
  // Checking position against size first keeps size - position from going negative. Example:
  // position 10, count 5, size 12 fails because 5 > 2. A count of 0 at position == size passes.
  if (position < 0 || position > size) return false;
  return static_cast<uint64_t>(count) <= static_cast<uint64_t>(size - position);
}

} // namespace

void TvqMemoryStream::SetSize(int64_t size) {
  // Also refuses sizes a size_t cannot hold on narrower platforms.
  if (size < 0 || static_cast<uint64_t>(size) > std::numeric_limits<size_t>::max())
    throw EStreamError(kWriteError);
  m_Bytes.resize(static_cast<size_t>(size));
}

void TvqMemoryStream::ReadAt(int64_t position, void* buffer, size_t count) const {
  if (!InRange(position, count, Size())) throw EStreamError(kReadError);
  // A zero count never touches data(), which may be null for an empty buffer.
  if (count) std::memcpy(buffer, m_Bytes.data() + position, count);
}

void TvqMemoryStream::WriteAt(int64_t position, const void* buffer, size_t count) {
  // position + count must fit in int64_t. Example: position INT64_MAX - 3 with count 4 is refused.
  if (position < 0 || static_cast<uint64_t>(count) > uint64_t(INT64_MAX) - uint64_t(position))
    throw EStreamError(kWriteError);
  const int64_t end = position + static_cast<int64_t>(count);
  // A write past the end grows the buffer first, and resize zero-fills any gap before position.
  if (end > Size()) SetSize(end);
  if (count) std::memcpy(m_Bytes.data() + position, buffer, count);
}

// The view never changes, so resizing and writing always raise.
void TvqConstMemoryStream::SetSize(int64_t) {
  throw EStreamError(kWriteError);
}

void TvqConstMemoryStream::ReadAt(int64_t position, void* buffer, size_t count) const {
  if (!InRange(position, count, Size())) throw EStreamError(kReadError);
  if (count) std::memcpy(buffer, m_Data + position, count);
}

void TvqConstMemoryStream::WriteAt(int64_t, const void*, size_t) {
  throw EStreamError(kWriteError);
}

TvqFileStream::TvqFileStream(const std::string& fileName, TvqFileMode mode) : m_FileName(fileName) {
  // Non-blocking so that a FIFO in the card's place is refused below instead of waiting.
  int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  switch (mode) {
  case fmOpenRead:
    flags |= O_RDONLY;
    break;
  case fmOpenReadWrite:
    flags |= O_RDWR;
    break;
  case fmCreate:
    flags |= O_RDWR | O_CREAT;
    break;
  }
  // The 0666 mode applies only when the file is created, and the umask then narrows it. fmCreate
  // does not truncate here.
  m_Handle = ::open(fileName.c_str(), flags, 0666);
  if (m_Handle < 0) {
    const int err = errno;
    throw EDtpError(FormatMessage(kOpenError, {fileName, std::strerror(err)}),
                    ErrorKindOfErrno(err, mode == fmCreate));
  }
  struct stat st {};
  const bool statOk = ::fstat(m_Handle, &st) == 0;
  if (!statOk || !S_ISREG(st.st_mode)) {
    // The error text follows the case: fstat's errno, EISDIR for a folder, EINVAL for any other
    // non-regular file.
    const int err = !statOk ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(m_Handle);
    m_Handle = -1;
    throw EDtpError(FormatMessage(kOpenError, {fileName, std::strerror(err)}), ekFileUnreadable);
  }
  // Readers share the lock and writers exclude everyone. LOCK_NB makes a held lock fail at once
  // instead of waiting.
  const int lock = (mode == fmOpenRead ? LOCK_SH : LOCK_EX) | LOCK_NB;
  if (::flock(m_Handle, lock) != 0) {
    ::close(m_Handle);
    m_Handle = -1;
    // Another program holds it: not readable now, but nothing is wrong with the card.
    throw EDtpError(FormatMessage(kInUse, {fileName}), ekFileUnreadable);
  }
  // Truncate only once the lock is ours, so a file in use elsewhere is never emptied.
  if (mode == fmCreate && ::ftruncate(m_Handle, 0) != 0) {
    const int err = errno;
    ::close(m_Handle);
    m_Handle = -1;
    throw EDtpError(FormatMessage(kFileWriteError, {fileName, std::strerror(err)}),
                    ErrorKindOfErrno(err, true));
  }
}

TvqFileStream::~TvqFileStream() {
  if (m_Handle >= 0) ::close(m_Handle);
}

int64_t TvqFileStream::Size() const {
  struct stat st {};
  // Size is asked of the open file each time, so it follows this handle's own writes and
  // truncations.
  if (::fstat(m_Handle, &st) != 0)
    throw EStreamError(FormatMessage(kFileReadError, {m_FileName, std::strerror(errno)}));
  return static_cast<int64_t>(st.st_size);
}

void TvqFileStream::SetSize(int64_t size) {
  if (size < 0) throw EStreamError(FormatMessage(kFileWriteError, {m_FileName, "negative size"}));
  // ftruncate can also lengthen the file, which reads back as zeros.
  if (::ftruncate(m_Handle, static_cast<off_t>(size)) != 0) {
    const int err = errno;
    throw EStreamError(FormatMessage(kFileWriteError, {m_FileName, std::strerror(err)}),
                       ErrorKindOfErrno(err, true));
  }
}

void TvqFileStream::ReadAt(int64_t position, void* buffer, size_t count) const {
  if (position < 0) throw EStreamError(kReadError);
  auto* out = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    // pread leaves the file offset alone and may return fewer bytes, so the loop continues from
    // where it stopped.
    const ssize_t n = ::pread(m_Handle, out, count, static_cast<off_t>(position));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      throw EStreamError(FormatMessage(kFileReadError, {m_FileName, std::strerror(errno)}),
                         ekFileUnreadable);
    // Reaching the end before count bytes were read is an error, never a partly filled buffer.
    if (n == 0)
      throw EStreamError(FormatMessage(kFileReadError, {m_FileName, "unexpected end of file"}),
                         ekFileUnreadable);
    out += n;
    count -= static_cast<size_t>(n);
    position += n;
  }
}

void TvqFileStream::WriteAt(int64_t position, const void* buffer, size_t count) {
  if (position < 0) throw EStreamError(kWriteError);
  const auto* in = static_cast<const uint8_t*>(buffer);
  while (count > 0) {
    const ssize_t n = ::pwrite(m_Handle, in, count, static_cast<off_t>(position));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that stores nothing is reported as a full disk.
      const int err = n < 0 ? errno : ENOSPC;
      throw EStreamError(FormatMessage(kFileWriteError, {m_FileName, std::strerror(err)}),
                         ErrorKindOfErrno(err, true));
    }
    in += n;
    count -= static_cast<size_t>(n);
    position += n;
  }
}

TvqFileLock::TvqFileLock(const std::string& fileName) {
  // Only a regular file is locked: opening anything else (a FIFO, a device) could block or
  // act on the device; the save refuses such a target before it comes here.
  m_Handle = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  struct stat st {};
  if (m_Handle >= 0 && (::fstat(m_Handle, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(m_Handle);
    m_Handle = -1;
    throw EDtpError(FormatMessage(kMsgSaveTargetNotRegular, {fileName}));
  }
  // The flock lasts as long as m_Handle and is released when the destructor closes it.
  if (m_Handle >= 0 && ::flock(m_Handle, LOCK_EX | LOCK_NB) != 0) {
    ::close(m_Handle);
    m_Handle = -1;
    throw EDtpError(FormatMessage(kInUse, {fileName}));
  }
}

TvqFileLock::~TvqFileLock() {
  if (m_Handle >= 0) ::close(m_Handle);
}

} // namespace dtp
