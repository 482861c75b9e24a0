#pragma once
// The exception family of the engine. Messages are part of the contract: callers and
// tests compare them literally, so they are kept exactly as the engine states them.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dtp {

// What went wrong, for a caller that tells a person rather than a log: the application
// chooses its words by the kind and names the subject; the message stays the engine's.
enum TErrorKind : uint8_t {
  ekOther,             // none of the kinds below
  ekNotCard,           // the file is not a card container at all
  ekDamagedCard,       // a card whose container or one of its parts does not read
  ekNewerCard,         // a card written by a later version of the container
  ekPictureUnreadable, // a picture's bytes do not decode
  ekPictureTooLarge,   // a picture beyond the decoding limits
  ekFileMissing,       // the named file does not exist
  ekFileUnreadable,    // the file exists but cannot be read
  ekDiskFull,          // no space left (or the quota is used up)
  ekNoPermission,      // the system refused access, or the file system is read-only
  ekFolderMissing      // the folder a file is to be written into does not exist
};

class EDtpError : public std::runtime_error {
public:
  explicit EDtpError(const std::string& message, TErrorKind kind = ekOther)
      : std::runtime_error(message), m_Kind(kind) {}

  TErrorKind Kind() const { return m_Kind; }
  void SetKind(TErrorKind kind) { m_Kind = kind; }
  // The file the failure concerns as its user named it (the card or picture, never a
  // temporary file of a save); empty when not known.
  const std::string& FileName() const { return m_FileName; }
  // The part of a card that failed ("Page0003.xml"); empty when not known.
  const std::string& PartName() const { return m_PartName; }
  // Fills what the thrower did not know; a subject already set stays. Callers that know
  // the file or part catch by reference, add it and raise the same error again.
  void AddSubject(const std::string& fileName, const std::string& partName = {});
  // Sets `kind` only where the thrower left ekOther.
  void AddKind(TErrorKind kind);

private:
  TErrorKind m_Kind;
  std::string m_FileName;
  std::string m_PartName;
};

// Raised by the XML layer for malformed documents and breached limits.
class EXmlError : public EDtpError {
public:
  using EDtpError::EDtpError;
};

// Raised by readers of binary data (shape binary form, streams) whose fields lie.
class EStreamError : public EDtpError {
public:
  using EDtpError::EDtpError;
};

// Fills "%s" and "%d" placeholders from left to right with the given texts; "%%" is a
// literal percent sign. Placeholders without an argument stay as written.
std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> args);

// The kind of a failed file operation's errno: ENOSPC and EDQUOT a full disk; EACCES, EPERM
// and EROFS no permission; ENOENT and ENOTDIR a missing folder when `creating`, else a
// missing file; anything else ekOther.
TErrorKind ErrorKindOfErrno(int err, bool creating);

} // namespace dtp
