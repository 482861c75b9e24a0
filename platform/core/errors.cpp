/*
 * Formats engine messages, fills in an error's subject and kind without overwriting what the
 * thrower set, and maps errno values to error kinds.
 */
#include "platform/core/errors.h"

#include <cerrno>

namespace dtp {

std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  auto next = args.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size()) {
      const char k = pattern[i + 1];
      if (k == '%') {
        out += '%';
        ++i;
        continue;
      }
      // Both codes take the next text as is, so "%d" expects a number already formatted; once the
      // texts run out, the placeholder is copied literally, as is a lone trailing percent sign.
      if ((k == 's' || k == 'd') && next != args.end()) {
        out += *next++;
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

void EDtpError::AddSubject(const std::string& fileName, const std::string& partName) {
  if (m_FileName.empty()) m_FileName = fileName;
  if (m_PartName.empty()) m_PartName = partName;
}

void EDtpError::AddKind(TErrorKind kind) {
  if (m_Kind == ekOther) m_Kind = kind;
}

TErrorKind ErrorKindOfErrno(int err, bool creating) {
  switch (err) {
  case ENOSPC:
  case EDQUOT:
    return ekDiskFull;
  case EACCES:
  case EPERM:
  case EROFS:
    return ekNoPermission;
  case ENOENT:
  case ENOTDIR:
    return creating ? ekFolderMissing : ekFileMissing;
  default:
    return ekOther;
  }
}

} // namespace dtp
