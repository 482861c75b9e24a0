// Outside files a resource names: where they are looked for, whether the card may read
// them, and how they are read (only a regular file that looks like a picture).
#include <filesystem>
#include <span>
#include <system_error>

#include "engine/codecs/raster_formats.h"
#include "engine/persistence/picture_share.h"
#include "engine/persistence/resource.h"
#include "platform/core/errors.h"
#include "platform/core/limits.h"
#include "platform/core/regular_file.h"
#include "platform/metafile/metafile.h"

namespace dtp {

namespace {

constexpr const char* kOutsideStateTexts[] = {"readable",
                                              "missing",
                                              "not a regular file",
                                              "not a picture",
                                              "too large",
                                              "cannot be read",
                                              "outside the card's folder, not read"};
// Enough of a file's start to tell every picture format the program reads.
constexpr size_t kSignatureBytes = 64;

bool IsPictureHead(std::span<const uint8_t> head) {
  return HasRasterSignature(head) || TMetafile::HasSignature(head);
}

// Whether `path` lies in the folder of `cardFile` or below it, both taken as the system
// finds them (symbolic links followed).
bool InFolderOf(const std::string& cardFile, const std::string& path) {
  namespace fs = std::filesystem;
  if (cardFile.empty() || path.empty()) return false;
  std::error_code ec;
  const fs::path folder = fs::weakly_canonical(fs::absolute(cardFile, ec).parent_path(), ec);
  if (ec) return false;
  const fs::path target = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) return false;
  const fs::path rel = target.lexically_relative(folder);
  return !rel.empty() && rel != "." && *rel.begin() != "..";
}

[[noreturn]] void Refuse(TOutsideFileState state, const char* message, const std::string& name) {
  throw EOutsideFileError(state, FormatMessage(message, {name}));
}

} // namespace

const char* OutsideFileStateText(TOutsideFileState state) {
  return state <= ofsRefused ? kOutsideStateTexts[state] : kOutsideStateTexts[ofsRefused];
}

bool TdtpResource::IsFileName(const std::string& name) {
  return !name.empty() && name != ExtractFileExt(name);
}

void TdtpResource::ReadFile() {
  m_SourceKey.clear();
  std::string key;
  const std::string resolved = ResolvedFileName();
  TRegularFile file(resolved);
  if (file.State() == rfsMissing) Refuse(ofsMissing, kMsgResourceFileMissing, m_FileName);
  if (file.State() != rfsOk) Refuse(ofsNotRegular, kMsgOutsideFileNotRegular, m_FileName);
  std::vector<uint8_t> bytes;
  try {
    file.Read(kSignatureBytes, bytes);
    // A file the user chose is read as chosen (a picture that does not decode draws
    // nothing); one a card names must look like a picture before more of it is read.
    if (!m_UserChosen && !IsPictureHead(bytes))
      Refuse(ofsNotPicture, kMsgOutsideFileNotPicture, m_FileName);
    if (file.Size() > limits::kMaxPictureBytes)
      Refuse(ofsTooLarge, kMsgOutsideFileTooLarge, m_FileName);
    // Another resource that read the same file as it is now lends its bytes.
    key = FileSourceKey(resolved);
    if (FindSharedBytes(key, m_Data)) {
      m_SourceKey = std::move(key);
      return;
    }
    // One byte beyond the limit tells a file that grew since it was opened.
    file.Read(static_cast<size_t>(limits::kMaxPictureBytes) + 1 - bytes.size(), bytes);
  } catch (const EStreamError&) {
    Refuse(ofsUnreadable, kMsgOutsideFileUnreadable, m_FileName);
  }
  if (static_cast<int64_t>(bytes.size()) > limits::kMaxPictureBytes)
    Refuse(ofsTooLarge, kMsgOutsideFileTooLarge, m_FileName);
  m_Data.Assign(bytes.data(), bytes.size());
  PublishSharedBytes(key, m_Data);
  m_SourceKey = std::move(key);
}

std::string TdtpResource::ResolvedFileName() const {
  if (!IsFileName(m_FileName)) return {};
  const std::filesystem::path name(m_FileName);
  const std::string card = m_Document ? m_Document->CardFileName() : std::string();
  if (name.is_absolute() || card.empty()) return m_FileName;
  return (std::filesystem::path(card).parent_path() / name).lexically_normal().string();
}

bool TdtpResource::OutsideFileAllowed() const {
  if (m_UserChosen || !m_Document || m_Document->OutsideFilesAllowed()) return true;
  return InFolderOf(m_Document->CardFileName(), ResolvedFileName());
}

std::string TdtpResource::OutsideProblem() const {
  const char* message = nullptr;
  switch (m_OutsideState) {
  case ofsMissing:
    message = kMsgResourceFileMissing;
    break;
  case ofsNotRegular:
    message = kMsgOutsideFileNotRegular;
    break;
  case ofsNotPicture:
    message = kMsgOutsideFileNotPicture;
    break;
  case ofsTooLarge:
    message = kMsgOutsideFileTooLarge;
    break;
  case ofsUnreadable:
    message = kMsgOutsideFileUnreadable;
    break;
  default:
    return {};
  }
  return FormatMessage(message, {m_FileName});
}

} // namespace dtp
