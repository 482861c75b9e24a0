#pragma once
// Helpers the shape base's files share; not for subclasses.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/document/document.h"
#include "engine/persistence/stream_storage.h"
#include "engine/shapes/shape.h"
#include "platform/core/bytes.h"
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
  TByteWriter(out).Int32(v);
}

inline void PutBlock(Bytes& out, const uint8_t* data, size_t size) {
  if (size > static_cast<size_t>(INT32_MAX)) throw EStreamError("Block too large");
  TByteWriter(out).Int32(static_cast<int32_t>(size)).Span({data, size});
}

// The shape's binary form: little-endian int32 fields and blocks prefixed with their length.
class TReader : public TByteReader {
public:
  TReader(const uint8_t* data, size_t size)
      : TByteReader({data, size}, "Unexpected end of shape data") {}
  // A length-prefixed block; a length that is negative or larger than what is left raises.
  std::string_view Block() {
    const int32_t len = Int32();
    if (len < 0) throw EStreamError("Invalid length in shape data");
    if (static_cast<size_t>(len) > Remaining())
      throw EStreamError("Length in shape data exceeds the data");
    return Chars(static_cast<size_t>(len));
  }
};

} // namespace dtp::shape_detail
