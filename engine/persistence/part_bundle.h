#pragma once
// The byte form that carries an object's XML together with the container parts it uses, so
// that a copy or an undo record can bring the parts back: a shape's clipboard and undo form
// and an effect's saved state. All integers are 32-bit little-endian; a block is a length
// followed by that many bytes.
//   count of parts N; N times (block: name, block: the part's bytes); block: the XML text

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dtp {

class IStreamStorage;

// Views into the bytes it was read from.
struct TPartBundle {
  std::vector<std::pair<std::string_view, std::string_view>> Parts;
  std::string_view Xml;
};

// Without a storage no part is written (count 0); a named part the storage does not have
// is written empty.
std::vector<uint8_t> WritePartBundle(IStreamStorage* storage, const std::vector<std::string>& names,
                                     std::string_view xml);
// Checks the whole form before anything is used: a count or a length that does not fit the
// bytes raises EStreamError naming `what` ("shape data": "Unexpected end of shape data").
TPartBundle ReadPartBundle(std::span<const uint8_t> bytes, const std::string& what);
// Writes every part that has bytes into the storage; nothing without one.
void StoreBundleParts(IStreamStorage* storage, const TPartBundle& bundle);

// Parts whose names begin with "TMP" (any case) are temporary: once a record carries their
// bytes they are deleted from the storage.
bool IsTemporaryPart(std::string_view name);
void DeleteTemporaryParts(IStreamStorage* storage, const std::vector<std::string>& names);

// A 32-bit length and the bytes, and its reader with the same messages.
void AppendBlock(std::vector<uint8_t>& out, std::span<const uint8_t> bytes);
std::string_view ReadBlock(class TByteReader& reader, const std::string& what);

} // namespace dtp
