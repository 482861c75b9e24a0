/*
 * Opens a regular file with POSIX calls, checks that it really is a regular file, takes a
 * non-blocking advisory flock (shared for fmOpenRead, exclusive otherwise) and, for fmCreate,
 * truncates only once the lock is held. Size, SetSize, ReadAt and WriteAt then work on the
 * descriptor with positional I/O, so no file offset is kept between calls and their order does not
 * matter. The constructor raises EDtpError and the other methods raise EStreamError, with messages
 * from the format strings below and strerror. A failing constructor closes the descriptor before
 * it throws, and the destructor closes it otherwise.
 */
#include "engine/persistence/file_stream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/errors.h"

namespace dtp {

namespace {

constexpr const char* kOpenError = "Cannot open file \"%s\": %s";
constexpr const char* kFileReadError = "Unable to read file \"%s\": %s";
constexpr const char* kFileWriteError = "Unable to write file \"%s\": %s";

} // namespace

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
  // The 0666 permission only matters with O_CREAT, and the process umask still applies to it.
  m_Handle = ::open(fileName.c_str(), flags, 0666);
  if (m_Handle < 0) {
    // errno is saved before close or message formatting can overwrite it.
    const int err = errno;
    throw EDtpError(FormatMessage(kOpenError, {fileName, std::strerror(err)}),
                    ErrorKindOfErrno(err, mode == fmCreate));
  }
  struct stat st {};
  const bool statOk = ::fstat(m_Handle, &st) == 0;
  if (!statOk || !S_ISREG(st.st_mode)) {
    // The reported error is the fstat error, EISDIR for a directory, or EINVAL for any other
    // non-regular type such as a FIFO or a device.
    const int err = !statOk ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(m_Handle);
    m_Handle = -1;
    throw EDtpError(FormatMessage(kOpenError, {fileName, std::strerror(err)}), ekFileUnreadable);
  }
  // LOCK_NB makes a lock already held elsewhere fail at once instead of waiting for it to be
  // released.
  const int lock = (mode == fmOpenRead ? LOCK_SH : LOCK_EX) | LOCK_NB;
  if (::flock(m_Handle, lock) != 0) {
    ::close(m_Handle);
    m_Handle = -1;
    // Another program holds it: not readable now, but nothing is wrong with the card.
    throw EDtpError(FormatMessage(kMsgFileInUse, {fileName}), ekFileUnreadable);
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
  if (::fstat(m_Handle, &st) != 0)
    throw EStreamError(FormatMessage(kFileReadError, {m_FileName, std::strerror(errno)}));
  // The size is read fresh on each call, so it reflects writes and SetSize made through this
  // handle.
  return static_cast<int64_t>(st.st_size);
}

void TvqFileStream::SetSize(int64_t size) {
  // A negative size is refused here, before it is cast to off_t for ftruncate.
  if (size < 0) throw EStreamError(FormatMessage(kFileWriteError, {m_FileName, "negative size"}));
  if (::ftruncate(m_Handle, static_cast<off_t>(size)) != 0) {
    const int err = errno;
    throw EStreamError(FormatMessage(kFileWriteError, {m_FileName, std::strerror(err)}),
                       ErrorKindOfErrno(err, true));
  }
}

void TvqFileStream::ReadAt(int64_t position, void* buffer, size_t count) const {
  if (position < 0) throw EStreamError(kMsgStreamReadError);
  auto* out = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    // pread may return fewer bytes than asked, so the loop advances the buffer and position and
    // asks again; an EINTR is simply retried.
    const ssize_t n = ::pread(m_Handle, out, count, static_cast<off_t>(position));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      throw EStreamError(FormatMessage(kFileReadError, {m_FileName, std::strerror(errno)}),
                         ekFileUnreadable);
    // Reaching end of file early is an error, not a short read: on a 10-byte file, ReadAt(8, buf,
    // 4) gets 2 bytes, then 0, and throws.
    if (n == 0)
      throw EStreamError(FormatMessage(kFileReadError, {m_FileName, "unexpected end of file"}),
                         ekFileUnreadable);
    out += n;
    count -= static_cast<size_t>(n);
    position += n;
  }
}

void TvqFileStream::WriteAt(int64_t position, const void* buffer, size_t count) {
  if (position < 0) throw EStreamError(kMsgStreamWriteError);
  const auto* in = static_cast<const uint8_t*>(buffer);
  while (count > 0) {
    const ssize_t n = ::pwrite(m_Handle, in, count, static_cast<off_t>(position));
    if (n < 0 && errno == EINTR) continue;
    // A zero return with bytes still pending is reported as ENOSPC, so the loop cannot spin
    // without progress.
    if (n <= 0) {
      const int err = n < 0 ? errno : ENOSPC;
      throw EStreamError(FormatMessage(kFileWriteError, {m_FileName, std::strerror(err)}),
                         ErrorKindOfErrno(err, true));
    }
    in += n;
    count -= static_cast<size_t>(n);
    position += n;
  }
}

} // namespace dtp
