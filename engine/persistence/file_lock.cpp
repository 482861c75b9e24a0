#include "engine/persistence/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/persistence/file_stream.h"
#include "engine/persistence/storage_file_writer.h"
#include "platform/core/errors.h"

namespace dtp {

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
  if (m_Handle >= 0 && ::flock(m_Handle, LOCK_EX | LOCK_NB) != 0) {
    ::close(m_Handle);
    m_Handle = -1;
    throw EDtpError(FormatMessage(kMsgFileInUse, {fileName}));
  }
}

TvqFileLock::~TvqFileLock() {
  if (m_Handle >= 0) ::close(m_Handle);
}

} // namespace dtp
