#pragma once
// A read-only stream over bytes the caller owns and keeps alive.

#include <cstddef>
#include <cstdint>

#include "engine/persistence/storage_stream.h"

namespace dtp {

// A read-only view of bytes owned by the caller.
class TvqConstMemoryStream : public TvqStream {
public:
  TvqConstMemoryStream(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

  int64_t Size() const override { return static_cast<int64_t>(m_Size); }
  void SetSize(int64_t size) override;
  void ReadAt(int64_t position, void* buffer, size_t count) const override;
  void WriteAt(int64_t position, const void* buffer, size_t count) override;

private:
  const uint8_t* m_Data;
  size_t m_Size;
};

} // namespace dtp
