/*
 * Implements the stream over an owned std::vector: a write past the end grows it, a read must lie
 * inside it, and a bad range raises EStreamError.
 */
#include "engine/persistence/memory_stream.h"

#include <cstring>
#include <limits>

#include "platform/core/errors.h"

namespace dtp {

void TvqMemoryStream::SetSize(int64_t size) {
  // A size that does not fit size_t is rejected before the cast that would truncate it.
  if (size < 0 || static_cast<uint64_t>(size) > std::numeric_limits<size_t>::max())
    throw EStreamError(kMsgStreamWriteError);
  m_Bytes.resize(static_cast<size_t>(size));
}

void TvqMemoryStream::ReadAt(int64_t position, void* buffer, size_t count) const {
  if (!InRange(position, count, Size())) throw EStreamError(kMsgStreamReadError);
  // The copy is skipped for a zero count, since data() of an empty vector may be null.
  if (count) std::memcpy(buffer, m_Bytes.data() + position, count);
}

void TvqMemoryStream::WriteAt(int64_t position, const void* buffer, size_t count) {
  // Rejects a position whose end would overflow int64 before the end is computed.
  if (position < 0 || static_cast<uint64_t>(count) > uint64_t(INT64_MAX) - uint64_t(position))
    throw EStreamError(kMsgStreamWriteError);
  const int64_t end = position + static_cast<int64_t>(count);
  if (end > Size()) SetSize(end);
  if (count) std::memcpy(m_Bytes.data() + position, buffer, count);
}

} // namespace dtp
