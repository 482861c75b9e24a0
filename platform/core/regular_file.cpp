/*
 * Opens a file only as a regular file and reads it in bounded chunks. The constructor opens and
 * checks the file and records its state, and Read appends up to a given count of bytes.
 * ReadRegularFile combines them, checking the limit first against the size reported at open and
 * again against what was actually read.
 */
#include "platform/core/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/errors.h"

namespace dtp {

namespace {
constexpr const char* kReadError = "Unable to read file \"%s\": %s";
} // namespace

TRegularFile::TRegularFile(const std::string& fileName) : m_FileName(fileName) {
  if (fileName.empty()) return;
  const int handle = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (handle < 0) return;
  struct stat st {};
  if (::fstat(handle, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(handle);
    m_State = rfsNotRegular;
    return;
  }
  m_Handle = handle;
  m_Size = static_cast<int64_t>(st.st_size);
  m_State = rfsOk;
}

TRegularFile::~TRegularFile() {
  if (m_Handle >= 0) ::close(m_Handle);
}

void TRegularFile::Read(size_t count, std::vector<uint8_t>& out) {
  if (m_Handle < 0) return;
  // Grown as bytes arrive, never to the requested count up front: the count may be a limit
  // far beyond what the file holds.
  constexpr size_t kChunk = 65536;
  out.reserve(out.size() + std::min(count, static_cast<size_t>(m_Size) + 1));
  while (count > 0) {
    const size_t start = out.size();
    const size_t chunk = std::min(count, kChunk);
    out.resize(start + chunk);
    ssize_t n = 0;
    do {
      n = ::read(m_Handle, out.data() + start, chunk);
    } while (n < 0 && errno == EINTR);
    // errno is saved before the resize, because the resize may call the allocator and change it.
    const int err = errno;
    out.resize(start + static_cast<size_t>(std::max<ssize_t>(n, 0)));
    if (n < 0) {
      EStreamError error(FormatMessage(kReadError, {m_FileName, std::strerror(err)}),
                         ekFileUnreadable);
      error.AddSubject(m_FileName);
      throw error;
    }
    // A short read is followed by another; only a zero return ends the file early.
    if (n == 0) break;
    count -= static_cast<size_t>(n);
  }
}

TRegularFileState ReadRegularFile(const std::string& fileName, int64_t maxBytes,
                                  std::vector<uint8_t>& out) {
  out.clear();
  TRegularFile file(fileName);
  if (file.State() != rfsOk) return file.State();
  if (maxBytes < 0 || file.Size() > maxBytes) return rfsTooLarge;
  // One byte beyond the limit tells a file that grew since it was opened.
  file.Read(static_cast<size_t>(maxBytes) + 1, out);
  if (static_cast<int64_t>(out.size()) > maxBytes) {
    out.clear();
    return rfsTooLarge;
  }
  return rfsOk;
}

} // namespace dtp
