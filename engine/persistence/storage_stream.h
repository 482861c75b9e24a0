#pragma once
// Random-access byte streams for the storage container. Reads and writes address absolute
// positions, so a const stream can be read from several places without a shared cursor;
// Position() is only the caller's cursor for the operations that are defined at "the
// stream's position". The streams: a growable memory stream (memory_stream.h), a read-only
// view of the caller's bytes (const_memory_stream.h) and a file stream (file_stream.h).

#include <cstddef>
#include <cstdint>

namespace dtp {

// Messages, compared literally by callers.
inline constexpr const char* kMsgStreamReadError = "Stream read error";
inline constexpr const char* kMsgStreamWriteError = "Stream write error";

class TvqStream {
public:
  virtual ~TvqStream() = default;
  virtual int64_t Size() const = 0;
  // Grows with zero bytes or cuts off the tail.
  virtual void SetSize(int64_t size) = 0;
  // Reads exactly `count` bytes; reading past the end raises.
  virtual void ReadAt(int64_t position, void* buffer, size_t count) const = 0;
  // Writes past the end grow the stream.
  virtual void WriteAt(int64_t position, const void* buffer, size_t count) = 0;

  int64_t Position() const { return m_Position; }
  void SetPosition(int64_t position) { m_Position = position; }

protected:
  // True when [position, position + count) lies inside [0, size).
  static bool InRange(int64_t position, size_t count, int64_t size) {
    if (position < 0 || position > size) return false;
    return static_cast<uint64_t>(count) <= static_cast<uint64_t>(size - position);
  }

private:
  int64_t m_Position = 0;
};

} // namespace dtp
