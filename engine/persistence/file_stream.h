#pragma once
// A stream over a regular file, shared with other containers only as its mode allows.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/persistence/storage_stream.h"

namespace dtp {

// Raised for a file another container holds.
inline constexpr const char* kMsgFileInUse = "File \"%s\" is in use";

enum TvqFileMode : uint8_t {
  fmOpenRead,      // read only; nobody may hold the file for writing meanwhile
  fmOpenReadWrite, // read and write an existing file; nobody else may open it meanwhile
  fmCreate,        // create or truncate, read and write; nobody else may open it meanwhile
};

// Sharing is enforced with advisory locks (shared for readers, exclusive for writers), so
// two containers never edit the same file at once and a reader never sees it change.
class TvqFileStream : public TvqStream {
public:
  TvqFileStream(const std::string& fileName, TvqFileMode mode);
  ~TvqFileStream() override;
  TvqFileStream(const TvqFileStream&) = delete;
  TvqFileStream& operator=(const TvqFileStream&) = delete;

  int64_t Size() const override;
  void SetSize(int64_t size) override;
  void ReadAt(int64_t position, void* buffer, size_t count) const override;
  void WriteAt(int64_t position, const void* buffer, size_t count) override;

  const std::string& FileName() const { return m_FileName; }

private:
  std::string m_FileName;
  int m_Handle = -1;
};

} // namespace dtp
