/*
 * Read-only stream over a fixed memory block: reads copy bytes from it after a range check, while
 * every write or resize throws a stream write error.
 */
#include "engine/persistence/const_memory_stream.h"

#include <cstring>

#include "platform/core/errors.h"

namespace dtp {

void TvqConstMemoryStream::SetSize(int64_t) {
  throw EStreamError(kMsgStreamWriteError);
}

void TvqConstMemoryStream::ReadAt(int64_t position, void* buffer, size_t count) const {
  // An out-of-range read throws before anything is copied; a count of 0 copies nothing.
  if (!InRange(position, count, Size())) throw EStreamError(kMsgStreamReadError);
  if (count) std::memcpy(buffer, m_Data + position, count);
}

void TvqConstMemoryStream::WriteAt(int64_t, const void*, size_t) {
  throw EStreamError(kMsgStreamWriteError);
}

} // namespace dtp
