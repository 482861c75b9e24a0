/*
 * A stream whose bytes live in a vector it owns; a write beyond the end grows the vector, and the
 * bytes can be viewed or moved out.
 */
#pragma once
// A growable stream in memory that owns its bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/persistence/storage_stream.h"

namespace dtp {

class TvqMemoryStream : public TvqStream {
public:
  TvqMemoryStream() = default;
  explicit TvqMemoryStream(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes)) {}

  int64_t Size() const override { return static_cast<int64_t>(m_Bytes.size()); }
  void SetSize(int64_t size) override;
  void ReadAt(int64_t position, void* buffer, size_t count) const override;
  void WriteAt(int64_t position, const void* buffer, size_t count) override;

  const std::vector<uint8_t>& Bytes() const { return m_Bytes; }
  // Moves the vector out; a moved-from std::vector is empty, so the stream is left with size 0.
  std::vector<uint8_t> TakeBytes() { return std::move(m_Bytes); }

private:
  std::vector<uint8_t> m_Bytes;
};

} // namespace dtp
