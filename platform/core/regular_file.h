#pragma once
// Reading a file named by something outside the program (a card, a companion file): the
// name is opened only as a regular file. A FIFO, a device, a socket or a directory is
// refused without blocking and without reading a byte, and no more than a stated number
// of bytes is ever read, whatever the file claims or grows to.

#include <cstdint>
#include <string>
#include <vector>

namespace dtp {

enum TRegularFileState : uint8_t {
  rfsOk,         // opened (and read) as a regular file
  rfsMissing,    // no such file, or it cannot be opened
  rfsNotRegular, // exists but is not a regular file
  rfsTooLarge    // larger than the bytes the caller allows
};

class TRegularFile {
public:
  // Opens `fileName` for reading (O_NONBLOCK, so that opening a FIFO never waits for a
  // writer) and keeps it open only when the opened file is a regular one.
  explicit TRegularFile(const std::string& fileName);
  ~TRegularFile();
  TRegularFile(const TRegularFile&) = delete;
  TRegularFile& operator=(const TRegularFile&) = delete;

  TRegularFileState State() const { return m_State; }
  bool IsOpen() const { return m_Handle >= 0; }
  // The size the file had when it was opened.
  int64_t Size() const { return m_Size; }
  // Appends at most `count` further bytes to `out`; fewer at the end of the file. Raises
  // EStreamError when the system reports a read error.
  void Read(size_t count, std::vector<uint8_t>& out);

private:
  int m_Handle = -1;
  int64_t m_Size = 0;
  TRegularFileState m_State = rfsMissing;
  std::string m_FileName;
};

// The whole of a regular file of at most `maxBytes` bytes (judged by what is read, not by
// what the file reports); `out` is left empty unless the result is rfsOk.
TRegularFileState ReadRegularFile(const std::string& fileName, int64_t maxBytes,
                                  std::vector<uint8_t>& out);

} // namespace dtp
