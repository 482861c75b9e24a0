/*
 * Compresses rows into one zlib stream by cutting the input into fixed chunks that pool tasks
 * compress independently, each with the 32 KiB before it as a preset dictionary. TCompressor wraps
 * one raw-deflate stream per chunk, and Header builds the two-byte zlib header. DeflateRows has
 * produce fill a per-slot row buffer and compress one chunk, while the ordered consumer on the
 * calling thread sinks the pieces and folds their Adler-32 checksums. The big-endian trailer
 * follows.
 */
#include "platform/core/deflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

#include "platform/core/errors.h"

namespace dtp {

namespace {

// How far back deflate may look: the dictionary each chunk gets.
constexpr size_t kWindowBytes = size_t(32) * 1024;

// One chunk compressed: its raw deflate bytes and its input's length and checksum.
struct TPiece {
  std::vector<uint8_t> Bytes;
  uLong Adler = 1;
  size_t Length = 0;
};

// A fresh compressor per chunk: one that is reset keeps stale bytes past the end of its
// input, which deflate may compare against, and the output would depend on which chunk ran
// before on the same thread.
class TCompressor {
public:
  TCompressor(int level, int strategy) {
    // Window bits of -15 give raw deflate with a 32 KiB window and no header or trailer of its
    // own, so pieces can follow each other under the one header Header writes.
    if (deflateInit2(&m_Z, level, Z_DEFLATED, -15, 8, strategy) != Z_OK)
      throw EDtpError("Cannot compress the data");
  }
  ~TCompressor() { deflateEnd(&m_Z); }
  TCompressor(const TCompressor&) = delete;
  TCompressor& operator=(const TCompressor&) = delete;

  std::vector<uint8_t> Run(const uint8_t* dictionary, size_t dictionarySize, const uint8_t* data,
                           size_t size, bool last) {
    if (dictionarySize > 0 && deflateSetDictionary(&m_Z, dictionary, uInt(dictionarySize)) != Z_OK)
      throw EDtpError("Cannot compress the data");
    std::vector<uint8_t> out(deflateBound(&m_Z, uLong(size)) + 16);
    m_Z.next_in = const_cast<Bytef*>(data);
    m_Z.avail_in = uInt(size);
    size_t used = 0;
    for (;;) {
      m_Z.next_out = out.data() + used;
      m_Z.avail_out = uInt(out.size() - used);
      const int result = deflate(&m_Z, last ? Z_FINISH : Z_SYNC_FLUSH);
      if (result == Z_STREAM_ERROR) throw EDtpError("Cannot compress the data");
      used = out.size() - m_Z.avail_out;
      // A sync flush is complete only when all input is consumed and deflate left output space
      // unused; a full buffer may hide pending bytes, so it is grown and deflate called again.
      const bool done = last ? result == Z_STREAM_END : m_Z.avail_in == 0 && m_Z.avail_out > 0;
      if (done) break;
      out.resize(out.size() * 2);
    }
    out.resize(used);
    return out;
  }

private:
  z_stream m_Z{};
};

// The zlib header as zlib writes it: deflate with a 32 KiB window, the level's hint.
std::array<uint8_t, 2> Header(int level, int strategy) {
  // Example: level 6 with the default strategy gives hint 2; the value 0x7880 leaves 3 when
  // divided by 31, 28 is added, and the bytes are 0x78 0x9C.
  const int hint = strategy >= Z_HUFFMAN_ONLY || level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
  unsigned header = (Z_DEFLATED + ((15 - 8) << 4)) << 8 | unsigned(hint) << 6;
  header += 31 - header % 31;
  return {uint8_t(header >> 8), uint8_t(header)};
}

} // namespace

void DeflateRows(const TDeflateRows& input, const TDeflateOptions& options,
                 const std::function<void(const uint8_t*, size_t)>& sink) {
  const int level = std::clamp(options.Level, 0, 9);
  const int strategy =
      options.Strategy == TDeflateStrategy::Filtered ? Z_FILTERED : Z_DEFAULT_STRATEGY;
  const size_t rowBytes = input.RowBytes;
  if (rowBytes > 0 && input.Rows > SIZE_MAX / rowBytes)
    throw EDtpError("Too much data to compress");
  const size_t total = rowBytes * input.Rows;
  const size_t chunks = std::max<size_t>(1, (total + kDeflateChunkBytes - 1) / kDeflateChunkBytes);
  if (chunks > size_t(INT_MAX)) throw EDtpError("Too much data to compress");
  TTaskPool& pool = options.Pool ? *options.Pool : TTaskPool::Shared();

  // Each slot keeps its rows' buffer from chunk to chunk.
  std::vector<std::vector<uint8_t>> scratch(size_t(pool.Slots()));
  const auto produce = [&](int index, int slot) {
    CheckCancel(options.Cancel);
    const size_t start = size_t(index) * kDeflateChunkBytes;
    const size_t end = std::min(start + kDeflateChunkBytes, total);
    // Example: chunk 2 starts at 262144, so its dictionary starts at 229376; chunk 0 starts at 0
    // and gets no dictionary.
    const size_t from = start - std::min(start, kWindowBytes); // the dictionary's start
    TPiece piece;
    piece.Length = end - start;
    const uint8_t* rows = nullptr;
    size_t firstByte = 0;
    // Only an empty input leaves end equal to from; skipping the fill there also avoids dividing
    // by a zero rowBytes.
    if (end > from) {
      // Example: with 1000-byte rows, chunk 2 needs rows 229 to 393, and the buffer starts at byte
      // 229000, so the dictionary sits at offset 376 and the data at 33144.
      const size_t first = from / rowBytes, last = (end - 1) / rowBytes;
      std::vector<uint8_t>& buffer = scratch[size_t(slot)];
      buffer.resize((last - first + 1) * rowBytes);
      input.Fill(first, last - first + 1, buffer.data());
      rows = buffer.data();
      firstByte = first * rowBytes;
    }
    const uint8_t* data = rows ? rows + (start - firstByte) : nullptr;
    const uint8_t* dictionary = rows ? rows + (from - firstByte) : nullptr;
    TCompressor compressor(level, strategy);
    piece.Bytes =
        compressor.Run(dictionary, start - from, data, piece.Length, size_t(index) + 1 == chunks);
    piece.Adler = adler32(1, data, uInt(piece.Length));
    return piece;
  };

  const std::array<uint8_t, 2> header = Header(level, strategy);
  sink(header.data(), header.size());
  uLong adler = 1;
  // At most twice the slot count of pieces are compressed ahead of the one being sunk, which
  // bounds memory.
  pool.Ordered<TPiece>(int(chunks), 2 * pool.Slots(), produce, [&](int, TPiece&& piece) {
    sink(piece.Bytes.data(), piece.Bytes.size());
    // Each piece's checksum starts from 1, so combining it by the piece's length extends the
    // checksum of all input so far.
    adler = adler32_combine(adler, piece.Adler, z_off_t(piece.Length));
  });
  const uint8_t trailer[4] = {uint8_t(adler >> 24), uint8_t(adler >> 16), uint8_t(adler >> 8),
                              uint8_t(adler)};
  sink(trailer, sizeof trailer);
}

std::string DeflateRows(const TDeflateRows& input, const TDeflateOptions& options) {
  std::string out;
  DeflateRows(input, options, [&out](const uint8_t* data, size_t size) {
    out.append(reinterpret_cast<const char*>(data), size);
  });
  return out;
}

} // namespace dtp
