// The mutator of fuzz_card_parts. A byte-level mutation of a whole card nearly always breaks
// the container's index or a part's recorded length, so the parts behind it are reached by
// same-length edits alone. Here one part's contents are mutated, growing or shrinking
// freely, and a valid container is built around the parts again. Bytes that do not open as
// a container get libFuzzer's own mutations.
#include <cstdint>
#include <cstring>
#include <exception>
#include <random>
#include <string>
#include <vector>

#include "engine/model/document.h"
#include "engine/persistence/const_memory_stream.h"
#include "engine/persistence/memory_stream.h"
#include "engine/persistence/storage.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

// How far one mutation may grow a part.
constexpr size_t kGrowth = 4096;

size_t MutateParts(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  dtp::TvqStorage storage;
  storage.LoadFromStream(dtp::TvqConstMemoryStream(data, size));
  const int count = storage.StreamCount();
  if (count == 0) return 0;
  std::minstd_rand random(seed);
  const std::string name = storage.StreamNames(static_cast<int>(random() % unsigned(count)));
  std::vector<uint8_t> part = storage.ReadStream(name);
  const size_t length = part.size();
  part.resize(length + kGrowth);
  part.resize(LLVMFuzzerMutate(part.data(), length, part.size()));
  storage.WriteStream(name, part);
  // Now and then the part is also stored as one more page, so pages come and go.
  if (random() % 16 == 0) storage.WriteStream(dtp::PagePartName(count + 1), part);
  dtp::TvqMemoryStream out;
  storage.SaveToStream(out);
  const std::vector<uint8_t> bytes = out.TakeBytes();
  if (bytes.size() > maxSize) return 0;
  std::memcpy(data, bytes.data(), bytes.size());
  return bytes.size();
}

} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
  size_t mutated = 0;
  try {
    mutated = MutateParts(data, size, maxSize, seed);
  } catch (const std::exception&) {
  }
  return mutated > 0 ? mutated : LLVMFuzzerMutate(data, size, maxSize);
}
