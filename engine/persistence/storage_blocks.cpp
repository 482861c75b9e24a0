/*
 * Reads and writes the container's byte layout: a header of magic, two version bytes and an index
 * offset, then an index of entries and the data blocks. ReadIndex checks a file's header and index
 * against the stream's real size before returning entries. Allocate, CopyBlock and MoveBlock
 * manage blocks in a work stream whose live index sits at kLiveIndexOffset. WriteCompact emits the
 * saved form, with the index right after the header and the data packed in index order.
 */
#include "engine/persistence/storage_blocks.h"

#include <algorithm>
#include <cstring>

#include "platform/core/bytes.h"
#include "platform/core/errors.h"

namespace dtp::storage {

namespace {

constexpr const char* kNotStorage = "File is not a storage file";
constexpr const char* kFutureVersion = "File is wrong (future) version";
constexpr const char* kBlocksOverlap = "Blocks overlap in copying action";
constexpr const char* kTruncated = "Storage file is truncated";
constexpr const char* kIndexOutside = "Storage index lies outside the file";
constexpr const char* kBadCount = "Storage index entry count is invalid";
constexpr const char* kBadNameLength = "Storage stream name length is invalid";
constexpr const char* kBlockOutside = "Storage stream \"%s\" lies outside the file";
constexpr const char* kBlocksShare = "Storage streams \"%s\" and \"%s\" overlap";

constexpr char kMagic[4] = {'S', 'T', 'O', 'R'};
// CR LF, the writer's identification, CR LF, a zero byte.
constexpr char kTextField[] = "\r\nKartolino document engine - compound storage v1.0.\r\n";
static_assert(sizeof(kTextField) == kTextFieldSize, "the text field has a fixed size");

// Each entry is an 8-byte offset, an 8-byte size, a 4-byte name length and the name. The offset is
// a parameter so WriteCompact can record the packed position instead of the live one.
void PutEntry(std::vector<uint8_t>& out, const TvqIndexItem& item, int64_t offset) {
  TByteWriter(out)
      .Int64(offset)
      .Int64(item.Size)
      .Int32(static_cast<int32_t>(item.Name.size()))
      .Chars(item.Name);
}

// Sequential reads of a stream through a small window, so an index of many entries in a
// file costs few system calls; every read is checked against the stream's real size.
class TIndexReader {
public:
  TIndexReader(const TvqStream& stream, int64_t position)
      : m_Stream(stream), m_Size(stream.Size()), m_Position(position) {}

  int64_t Remaining() const { return m_Size - m_Position; }

  void Read(void* out, size_t count) {
    // The whole request is checked before copying, so Fill never returns an empty window while
    // bytes are still owed. Both sides are compared as unsigned values.
    if (static_cast<uint64_t>(count) > static_cast<uint64_t>(Remaining()))
      throw EStreamError(kTruncated);
    auto* dst = static_cast<uint8_t*>(out);
    while (count > 0) {
      if (m_WindowPos == m_Window.size()) Fill();
      const size_t n = std::min(count, m_Window.size() - m_WindowPos);
      std::memcpy(dst, m_Window.data() + m_WindowPos, n);
      m_WindowPos += n;
      m_Position += static_cast<int64_t>(n);
      dst += n;
      count -= n;
    }
  }

  int32_t Int32() { return Field<int32_t>(); }
  int64_t Int64() { return Field<int64_t>(); }

private:
  template <class T> T Field() {
    uint8_t b[sizeof(T)];
    Read(b, sizeof b);
    return LoadLE<T>(b);
  }

  void Fill() {
    // The window never reaches past the stream's end.
    const auto n = static_cast<size_t>(std::min<int64_t>(Remaining(), kCopyBufferSize));
    m_Window.resize(n);
    m_Stream.ReadAt(m_Position, m_Window.data(), n);
    m_WindowPos = 0;
  }

  const TvqStream& m_Stream;
  const int64_t m_Size;
  int64_t m_Position;
  std::vector<uint8_t> m_Window;
  size_t m_WindowPos = 0;
};

} // namespace

// E.g. entries named "a" and "bc" give 12 + 3 + 2 × kEntryFixedSize.
int64_t IndexSizeEstimate(const std::vector<TvqIndexItem>& index) {
  int64_t e = 12;
  for (const TvqIndexItem& item : index)
    e += static_cast<int64_t>(item.Name.size()) + kEntryFixedSize;
  return e;
}

int64_t UsedSize(const std::vector<TvqIndexItem>& index) {
  // Source-resident entries occupy the source file, not the work stream, so they do not count; the
  // result is never below kHeaderSize.
  int64_t used = kHeaderSize;
  for (const TvqIndexItem& item : index)
    if (!item.InSource) used = std::max(used, item.Offset + item.Size);
  return used;
}

int64_t Allocate(const std::vector<TvqIndexItem>& index, int64_t size) {
  std::vector<const TvqIndexItem*> blocks;
  for (const TvqIndexItem& item : index)
    if (!item.InSource) blocks.push_back(&item);
  // With no work-resident blocks, data start 512 bytes past the index estimate.
  if (blocks.empty()) return IndexSizeEstimate(index) + 512;
  std::stable_sort(blocks.begin(), blocks.end(), [](const TvqIndexItem* a, const TvqIndexItem* b) {
    return a->Offset < b->Offset;
  });
  // The running end keeps a gap from being measured from inside a longer block, e.g. past an
  // empty entry that sits within another block's range. It starts no lower than the end of
  // the header and index: a damaged card may list empty parts at offset 0, and a gap measured
  // from there would put the new block over the header (in direct mode, the card's own).
  int64_t end = std::max(IndexSizeEstimate(index) + kHeaderSize,
                         blocks.front()->Offset + blocks.front()->Size);
  // First fit, e.g. blocks [1000,1100) and [1300,1400) with a floor of 900. For size 150 the gap
  // after 1100 is 200, so 1100 is returned; size 250 finds no gap and gets 1400.
  for (size_t i = 1; i < blocks.size(); ++i) {
    if (blocks[i]->Offset - end >= size) return end;
    end = std::max(end, blocks[i]->Offset + blocks[i]->Size);
  }
  return end;
}

void CopyBlock(const TvqStream& from, int64_t fromOffset, TvqStream& to, int64_t toOffset,
               int64_t size, std::vector<uint8_t>& buffer) {
  buffer.resize(kCopyBufferSize);
  // Copies forward in buffer-sized chunks; a size of zero or less copies nothing.
  while (size > 0) {
    const auto n = static_cast<size_t>(std::min<int64_t>(size, kCopyBufferSize));
    from.ReadAt(fromOffset, buffer.data(), n);
    to.WriteAt(toOffset, buffer.data(), n);
    fromOffset += static_cast<int64_t>(n);
    toOffset += static_cast<int64_t>(n);
    size -= static_cast<int64_t>(n);
  }
}

void MoveBlock(TvqStream& stream, int64_t fromOffset, int64_t toOffset, int64_t size,
               std::vector<uint8_t>& buffer) {
  // A forward copy onto a later, overlapping range would overwrite bytes before reading them, so
  // that case raises. A move to a lower offset works because each chunk is read before any write
  // can reach it.
  if (fromOffset < toOffset && fromOffset + size > toOffset) throw EDtpError(kBlocksOverlap);
  CopyBlock(stream, fromOffset, stream, toOffset, size, buffer);
}

namespace {

std::vector<TvqIndexItem> ReadCheckedIndex(const TvqStream& stream, bool inSource) {
  const int64_t fileSize = stream.Size();
  // After the magic check, every read goes through TIndexReader, which raises on truncation.
  if (fileSize < 4) throw EDtpError(kNotStorage, ekNotCard);
  char magic[4];
  stream.ReadAt(0, magic, 4);
  if (std::memcmp(magic, kMagic, 4) != 0) throw EDtpError(kNotStorage, ekNotCard);
  TIndexReader header(stream, 4);
  uint8_t version[2];
  // Only the first version byte is checked against kVersion; the second is read and passed over.
  header.Read(version, 1);
  if (version[0] > kVersion) throw EDtpError(kFutureVersion, ekNewerCard);
  header.Read(version + 1, 1);
  const int64_t indexOffset = header.Int64();
  // The index must start no earlier than the live index position and leave room for its 4-byte
  // count.
  if (indexOffset < kLiveIndexOffset || indexOffset > fileSize - 4)
    throw EStreamError(kIndexOutside);

  TIndexReader r(stream, indexOffset);
  const int32_t count = r.Int32();
  // A count that cannot fit in the remaining bytes at kEntryFixedSize each is rejected before the
  // loop.
  if (count < 0 || count > r.Remaining() / kEntryFixedSize) throw EStreamError(kBadCount);
  std::vector<TvqIndexItem> index;
  for (int32_t i = 0; i < count; ++i) {
    TvqIndexItem item;
    item.InSource = inSource;
    item.Offset = r.Int64();
    item.Size = r.Int64();
    const int32_t length = r.Int32();
    // The name length is checked against the bytes left before resizing, so a damaged field never
    // allocates more than the file holds.
    if (length < 0 || length > r.Remaining()) throw EStreamError(kBadNameLength);
    item.Name.resize(static_cast<size_t>(length));
    r.Read(item.Name.data(), item.Name.size());
    // Written as Offset > fileSize - Size so the check cannot overflow, as Offset + Size could.
    if (item.Offset < 0 || item.Size < 0 || item.Offset > fileSize - item.Size) {
      EStreamError error(FormatMessage(kBlockOutside, {item.Name}));
      error.AddSubject({}, item.Name);
      throw error;
    }
    index.push_back(std::move(item));
  }

  std::vector<const TvqIndexItem*> blocks;
  for (const TvqIndexItem& item : index)
    if (item.Size > 0) blocks.push_back(&item);
  std::stable_sort(blocks.begin(), blocks.end(), [](const TvqIndexItem* a, const TvqIndexItem* b) {
    return a->Offset < b->Offset;
  });
  // Sorted by offset, any overlap shows between neighbours; blocks that merely touch are allowed.
  for (size_t i = 1; i < blocks.size(); ++i)
    if (blocks[i - 1]->Offset + blocks[i - 1]->Size > blocks[i]->Offset) {
      EStreamError error(FormatMessage(kBlocksShare, {blocks[i - 1]->Name, blocks[i]->Name}));
      error.AddSubject({}, blocks[i]->Name);
      throw error;
    }
  return index;
}

} // namespace

std::vector<TvqIndexItem> ReadIndex(const TvqStream& stream, bool inSource) {
  // Any EDtpError from the checked read gets ekDamagedCard added and is rethrown; other exception
  // types pass unchanged.
  try {
    return ReadCheckedIndex(stream, inSource);
  } catch (EDtpError& e) {
    // Past the identification every failure is a card that does not describe itself.
    e.AddKind(ekDamagedCard);
    throw;
  }
}

std::vector<uint8_t> LiveHeader() {
  std::vector<uint8_t> out(kMagic, kMagic + 4);
  // The second version byte is 1, and the offset field at byte 6 points to kLiveIndexOffset.
  TByteWriter(out).UInt8(kVersion).UInt8(1).Int64(kLiveIndexOffset);
  return out;
}

std::vector<uint8_t> LiveIndex(const std::vector<TvqIndexItem>& index) {
  std::vector<uint8_t> out;
  int32_t count = 0;
  // Source-resident entries are left out, so after LoadFromFile the live index starts empty.
  for (const TvqIndexItem& item : index) count += item.InSource ? 0 : 1;
  TByteWriter(out).Int32(count);
  for (const TvqIndexItem& item : index)
    if (!item.InSource) PutEntry(out, item, item.Offset);
  return out;
}

void WriteCompact(const std::vector<TvqIndexItem>& index, const TBlockReader& read,
                  const TCompactSink& write, std::vector<uint8_t>& buffer) {
  std::vector<uint8_t> head(kMagic, kMagic + 4);
  TByteWriter(head)
      .UInt8(kVersion)
      .UInt8(1)
      .Int64(kCompactIndexOffset)
      .Chars({kTextField, kTextFieldSize})
      .Int32(static_cast<int32_t>(index.size()));
  // Data offsets are assigned in index order from IndexSizeEstimate + 61 on, each after the
  // previous part. E.g. sizes 10, 0 and 5 give E+61, E+71 and E+71.
  int64_t offset = IndexSizeEstimate(index) + 61;
  for (const TvqIndexItem& item : index) {
    PutEntry(head, item, offset);
    offset += item.Size;
  }
  // The whole header and index go out in one call before any data.
  write(head.data(), head.size());

  buffer.resize(kCopyBufferSize);
  // Data follow in the same order, read through the caller's callback in chunks, so the bytes land
  // at the offsets recorded above.
  for (const TvqIndexItem& item : index) {
    for (int64_t done = 0; done < item.Size;) {
      const auto n = static_cast<size_t>(std::min<int64_t>(item.Size - done, kCopyBufferSize));
      read(item, item.Offset + done, buffer.data(), n);
      write(buffer.data(), n);
      done += static_cast<int64_t>(n);
    }
  }
}

} // namespace dtp::storage
