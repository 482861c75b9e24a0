#pragma once
// zlib streams (RFC 1950) compressed on every core: the pixels of PNG files and of the
// PDF's pictures.
//
// How the bytes come about, and why they never depend on the number of workers:
// - The input is cut into chunks of kDeflateChunkBytes, a fixed size. Each chunk is
//   compressed on its own as raw deflate with the 32 KiB of input before it as its
//   dictionary and ended with a sync flush (the last chunk ends the stream); the pieces
//   follow each other in order behind a zlib header, and the checksum is combined from the
//   chunks' own. A chunk's bytes depend only on the input and the settings, so a pool of
//   one worker (KARTOLINO_THREADS=1) writes the very same stream as a pool of sixteen.
// - The input is never copied whole: it is given as rows that a callback writes on demand,
//   a run of rows at a time, from whichever thread compresses the chunk that needs them.
//   The callback must depend only on the row numbers and be safe to call from several
//   threads at once (reading a picture nobody changes meanwhile is).
// - The compressed pieces reach the sink on the calling thread, in order; at most a few
//   chunks per worker are held in memory, whatever the size of the input.
// Nothing process-wide is kept: every call has its own compressors, so calls may run on
// any threads at once, also from inside another batch of the pool.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/task_pool.h"

namespace dtp {

// The input of one chunk, compressed by one task.
inline constexpr size_t kDeflateChunkBytes = size_t(128) * 1024;

// The input: `Rows` rows of `RowBytes` bytes each.
struct TDeflateRows {
  size_t RowBytes = 0;
  size_t Rows = 0;
  // Writes rows first … first + count − 1 one after the other to `out`.
  std::function<void(size_t first, size_t count, uint8_t* out)> Fill;
};

enum class TDeflateStrategy {
  Default,  // general data
  Filtered, // rows run through a PNG filter: small values, fewer long matches
};

struct TDeflateOptions {
  int Level = 6; // zlib's 0 (stored) … 9 (smallest)
  TDeflateStrategy Strategy = TDeflateStrategy::Default;
  TTaskPool* Pool = nullptr;       // the shared pool when none is given
  const TCancel* Cancel = nullptr; // polled between chunks
};

// Compresses the rows into one zlib stream and hands it to `sink` piece by piece, in order,
// on the calling thread. Raises EDtpError when zlib fails, ECancelled once cancelled, and
// whatever the row callback or the sink raise.
void DeflateRows(const TDeflateRows& input, const TDeflateOptions& options,
                 const std::function<void(const uint8_t* data, size_t size)>& sink);

// The whole zlib stream of the rows.
std::string DeflateRows(const TDeflateRows& input, const TDeflateOptions& options);

} // namespace dtp
