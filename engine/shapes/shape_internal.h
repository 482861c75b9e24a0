#pragma once
// Helpers the shape base's files share; not for subclasses.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/document/document.h"
#include "engine/persistence/stream_storage.h"
#include "engine/shapes/shape.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace dtp::shape_detail {

inline bool StartsWithTmp(const std::string& name) {
  return name.size() >= 3 && SameText(std::string_view(name).substr(0, 3), "TMP");
}

inline void DeleteTemporaryStreams(TdtpDocument* doc, const TdtpShape& child) {
  if (!doc || !doc->Storage()) return;
  std::vector<std::string> names;
  child.GetResourceNames(names);
  for (const std::string& n : names)
    if (StartsWithTmp(n)) doc->Storage()->DeleteStream(n);
}

inline void PutInt32(Bytes& out, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

inline void PutBlock(Bytes& out, const uint8_t* data, size_t size) {
  if (size > static_cast<size_t>(INT32_MAX)) throw EStreamError("Block too large");
  PutInt32(out, static_cast<int32_t>(size));
  out.insert(out.end(), data, data + size);
}

// A bounds-checked reader of little-endian fields.
class TReader {
public:
  TReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
  int32_t Int32() {
    if (m_Size - m_Pos < 4) throw EStreamError("Unexpected end of shape data");
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(m_Data[m_Pos + i]) << (8 * i);
    m_Pos += 4;
    return static_cast<int32_t>(v);
  }
  // A length-prefixed block; a length that is negative or larger than what is left raises.
  std::string_view Block() {
    const int32_t len = Int32();
    if (len < 0) throw EStreamError("Invalid length in shape data");
    if (static_cast<size_t>(len) > m_Size - m_Pos)
      throw EStreamError("Length in shape data exceeds the data");
    std::string_view out(reinterpret_cast<const char*>(m_Data + m_Pos), static_cast<size_t>(len));
    m_Pos += static_cast<size_t>(len);
    return out;
  }
  size_t Remaining() const { return m_Size - m_Pos; }

private:
  const uint8_t* m_Data;
  size_t m_Size;
  size_t m_Pos = 0;
};

} // namespace dtp::shape_detail
