// A card container listing 100,000 empty parts: opened from memory, then every part looked
// up by name, as "info" and "check" do.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/persistence/const_memory_stream.h"
#include "engine/persistence/storage.h"

namespace {

std::vector<uint8_t> ManyParts(int count) {
  // Built through a file layout written by hand: adding parts one by one rewrites the index
  // each time.
  std::vector<uint8_t> out = {'S', 'T', 'O', 'R', 1, 1};
  const auto put = [&out](int64_t v, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  put(69, 8);
  out.resize(69, ' ');
  put(count, 4);
  for (int i = 0; i < count; ++i) {
    const std::string name = "Part" + std::to_string(i) + ".dat";
    put(0, 8);
    put(0, 8);
    put(static_cast<int64_t>(name.size()), 4);
    out.insert(out.end(), name.begin(), name.end());
  }
  return out;
}

void BM_StoragePartLookupIn100000(benchmark::State& state) {
  const std::vector<uint8_t> file = ManyParts(100'000);
  for (auto _ : state) {
    dtp::TvqStorage s;
    s.LoadFromStream(dtp::TvqConstMemoryStream(file.data(), file.size()));
    int64_t bytes = 0;
    for (int i = 0; i < s.StreamCount(); ++i)
      bytes += static_cast<int64_t>(s.ReadStream(s.StreamNames(i)).size());
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_StoragePartLookupIn100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
