// The parallel deflate: zlib reads back every byte, the bytes are the same whatever the
// number of workers, the rows are made as the chunks need them, failures reach the caller.

#include "platform/core/deflate.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace dtp {
namespace {

using Bytes = std::vector<uint8_t>;

// Runs of one value, of noise around a value, of slow ramps and of repeats of what came
// up to 30,000 bytes before (matches that reach back over a chunk's start).
Bytes MixedData(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes data(size);
  size_t i = 0;
  while (i < size) {
    const size_t run = std::min<size_t>(size - i, 1 + rng() % 5000);
    const uint32_t kind = rng() % 4;
    const uint8_t value = uint8_t(rng());
    const size_t back = 1 + rng() % 30000;
    for (size_t k = 0; k < run; ++k, ++i)
      data[i] = kind == 0   ? value
                : kind == 1 ? uint8_t(value + rng() % 16)
                : kind == 2 ? uint8_t(value + k / 7)
                : i >= back ? data[i - back]
                            : uint8_t(rng());
  }
  return data;
}

TDeflateRows RowsOf(const Bytes& data, size_t rowBytes) {
  TDeflateRows rows;
  rows.RowBytes = rowBytes;
  rows.Rows = rowBytes ? data.size() / rowBytes : 0;
  rows.Fill = [&data, rowBytes](size_t first, size_t count, uint8_t* out) {
    std::copy_n(data.begin() + long(first * rowBytes), count * rowBytes, out);
  };
  return rows;
}

std::string Deflate(const Bytes& data, size_t rowBytes, int level, TTaskPool& pool) {
  TDeflateOptions options;
  options.Level = level;
  options.Pool = &pool;
  return DeflateRows(RowsOf(data, rowBytes), options);
}

Bytes Inflate(const std::string& z, size_t size) {
  Bytes out(size + 1); // one more: a stream longer than the input shows
  uLongf length = uLongf(out.size());
  const int result =
      uncompress(out.data(), &length, reinterpret_cast<const Bytef*>(z.data()), uLong(z.size()));
  EXPECT_EQ(result, Z_OK);
  out.resize(length);
  return out;
}

TEST(Deflate, ZlibReadsBackEveryByteAndWorkersDoNotChangeTheBytes) {
  constexpr size_t kChunk = kDeflateChunkBytes;
  const struct {
    const char* Name;
    size_t RowBytes, Rows;
  } cases[] = {
      {"nothing", 0, 0},
      {"one byte", 1, 1},
      {"smaller than a chunk", 301 * 3 + 1, 17},
      {"exactly one chunk", 1024, kChunk / 1024},
      {"one byte past a chunk", kChunk + 1, 1},
      {"chunk boundaries inside rows", 2480 * 3 + 1, 200},
      {"rows wider than two chunks", 2 * kChunk + 4097, 3},
      {"many narrow rows", 7, 3 * kChunk / 7 + 3},
  };
  TTaskPool one(1), two(2), four(4);
  uint32_t seed = 1;
  for (const auto& c : cases) {
    const Bytes data = MixedData(c.RowBytes * c.Rows, seed++);
    for (const int level : {0, 1, 6, 9}) {
      const std::string what = std::string(c.Name) + ", level " + std::to_string(level);
      const std::string serial = Deflate(data, c.RowBytes, level, one);
      EXPECT_EQ(Inflate(serial, data.size()), data) << what;
      EXPECT_EQ(Deflate(data, c.RowBytes, level, two), serial) << what << ", two workers";
      EXPECT_EQ(Deflate(data, c.RowBytes, level, four), serial) << what << ", four workers";
    }
  }
}

TEST(Deflate, HeaderCarriesTheLevelAsZlibWritesIt) {
  const Bytes data = MixedData(5000, 9);
  TTaskPool pool(2);
  for (const int level : {0, 1, 2, 5, 6, 7, 9}) {
    Bytes reference(compressBound(uLong(data.size())));
    uLongf length = uLongf(reference.size());
    ASSERT_EQ(compress2(reference.data(), &length, data.data(), uLong(data.size()), level), Z_OK);
    const std::string ours = Deflate(data, 1000, level, pool);
    ASSERT_GE(ours.size(), 2u);
    EXPECT_EQ(uint8_t(ours[0]), reference[0]) << "level " << level;
    EXPECT_EQ(uint8_t(ours[1]), reference[1]) << "level " << level;
  }
}

TEST(Deflate, CompressesAboutAsWellAsOneZlibStream) {
  // The chunks see the 32 KiB before them: cutting costs little.
  const Bytes data = MixedData(3 * 1024 * 1024, 4);
  for (const int level : {1, 9}) {
    Bytes reference(compressBound(uLong(data.size())));
    uLongf length = uLongf(reference.size());
    ASSERT_EQ(compress2(reference.data(), &length, data.data(), uLong(data.size()), level), Z_OK);
    TTaskPool pool(2);
    const std::string ours = Deflate(data, 4096, level, pool);
    EXPECT_LT(double(ours.size()), 1.02 * double(length)) << "level " << level;
  }
}

TEST(Deflate, RowsAreMadeAsTheChunksNeedThem) {
  // Ten megabytes of rows: the first compressed piece (after the header) arrives before the
  // last row was asked for, and no call asks for more than a chunk and its window.
  const size_t rowBytes = 10000, rowCount = 1000;
  TDeflateRows rows;
  rows.RowBytes = rowBytes;
  rows.Rows = rowCount;
  std::atomic<size_t> lastAsked{0}, mostAtOnce{0};
  rows.Fill = [&](size_t first, size_t count, uint8_t* out) {
    ASSERT_GT(count, 0u);
    ASSERT_LE(first + count, rowCount);
    std::fill_n(out, count * rowBytes, uint8_t(first));
    size_t seen = lastAsked.load();
    while (first + count - 1 > seen && !lastAsked.compare_exchange_weak(seen, first + count - 1)) {
    }
    seen = mostAtOnce.load();
    while (count > seen && !mostAtOnce.compare_exchange_weak(seen, count)) {
    }
  };
  TTaskPool pool(2);
  TDeflateOptions options;
  options.Pool = &pool;
  size_t pieces = 0, lastAtFirstPiece = 0;
  DeflateRows(rows, options, [&](const uint8_t*, size_t) {
    if (++pieces == 2) lastAtFirstPiece = lastAsked.load();
  });
  EXPECT_LT(lastAtFirstPiece, rowCount / 2);
  EXPECT_LE(mostAtOnce.load(), (kDeflateChunkBytes + 32 * 1024) / rowBytes + 2);
}

TEST(Deflate, FailuresAndCancellingReachTheCaller) {
  const Bytes data = MixedData(1 << 20, 3);
  TTaskPool pool(2);
  TDeflateRows failing = RowsOf(data, 1000);
  failing.Fill = [](size_t first, size_t, uint8_t*) {
    if (first > 500) throw std::runtime_error("row unreadable");
  };
  TDeflateOptions options;
  options.Pool = &pool;
  EXPECT_THROW(DeflateRows(failing, options), std::runtime_error);
  TCancel cancel;
  cancel.Cancel();
  options.Cancel = &cancel;
  EXPECT_THROW(DeflateRows(RowsOf(data, 1000), options), ECancelled);
}

} // namespace
} // namespace dtp
