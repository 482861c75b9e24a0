/*
 * Writes and reads the part bundle form with TByteWriter and TByteReader. WritePartBundle reads
 * each named part from the storage and appends its name and bytes as length-prefixed blocks, then
 * the XML. ReadPartBundle checks each count and length against the remaining bytes and returns
 * views into its input, which must outlive the bundle. StoreBundleParts writes the parts back, and
 * DeleteTemporaryParts removes those named "TMP…".
 */
#include "engine/persistence/part_bundle.h"

#include "engine/persistence/stream_storage.h"
#include "platform/core/bytes.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace dtp {

bool IsTemporaryPart(std::string_view name) {
  // Only the first three characters are compared, so "tmpA" qualifies but "TM" does not.
  return name.size() >= 3 && SameText(name.substr(0, 3), "TMP");
}

void DeleteTemporaryParts(IStreamStorage* storage, const std::vector<std::string>& names) {
  if (!storage) return;
  for (const std::string& n : names)
    if (IsTemporaryPart(n)) storage->DeleteStream(n);
}

void AppendBlock(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) {
  // A block length must fit the signed 32-bit length field.
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) throw EStreamError("Block too large");
  TByteWriter(out).Int32(static_cast<int32_t>(bytes.size())).Span(bytes);
}

std::string_view ReadBlock(TByteReader& reader, const std::string& what) {
  const int32_t len = reader.Int32();
  if (len < 0) throw EStreamError("Invalid length in " + what);
  // The length is checked before Chars, so a corrupt length cannot reach past the data.
  if (static_cast<size_t>(len) > reader.Remaining())
    throw EStreamError("Length in " + what + " exceeds the data");
  return reader.Chars(static_cast<size_t>(len));
}

namespace {

std::span<const uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

} // namespace

std::vector<uint8_t> WritePartBundle(IStreamStorage* storage, const std::vector<std::string>& names,
                                     std::string_view xml) {
  std::vector<uint8_t> out;
  // Without a storage the count is 0 and no names are written, even when names are given.
  const size_t count = storage ? names.size() : 0;
  TByteWriter(out).Int32(static_cast<int32_t>(count));
  for (size_t i = 0; i < count; ++i) {
    const std::string& n = names[i];
    AppendBlock(out, AsBytes(n));
    const std::vector<uint8_t> data =
        storage->StreamExists(n) ? storage->ReadStream(n) : std::vector<uint8_t>();
    AppendBlock(out, data);
  }
  AppendBlock(out, AsBytes(xml));
  return out;
}

TPartBundle ReadPartBundle(std::span<const uint8_t> bytes, const std::string& what) {
  TByteReader r(bytes, "Unexpected end of " + what);
  const int32_t count = r.Int32();
  if (count < 0) throw EStreamError("Invalid resource count in " + what);
  // Every entry needs at least its two length fields.
  if (static_cast<uint64_t>(count) * 8 > r.Remaining())
    throw EStreamError("Resource count in " + what + " exceeds the data");
  TPartBundle bundle;
  bundle.Parts.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const std::string_view name = ReadBlock(r, what);
    const std::string_view data = ReadBlock(r, what);
    bundle.Parts.emplace_back(name, data);
  }
  bundle.Xml = ReadBlock(r, what);
  return bundle;
}

void StoreBundleParts(IStreamStorage* storage, const TPartBundle& bundle) {
  if (!storage) return;
  for (const auto& [name, data] : bundle.Parts)
    if (!data.empty())
      storage->WriteStream(std::string(name), std::vector<uint8_t>(data.begin(), data.end()));
}

} // namespace dtp
