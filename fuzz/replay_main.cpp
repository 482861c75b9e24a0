// Replays every file of a corpus folder through the fuzz target, so that inputs once found
// by the fuzzer stay covered by the ordinary test run. With `--threads N` first, N threads
// replay the whole corpus at once, each starting at another input: the target's state
// shared across the process must stand that (ThreadSanitizer runs it, see the Makefile).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  int threads = 0;
  int arg = 1;
  if (argc > 2 && std::string(argv[1]) == "--threads") {
    threads = std::atoi(argv[2]);
    arg = 3;
    if (threads < 1 || threads > 64) {
      std::fprintf(stderr, "--threads takes 1 ... 64\n");
      return 2;
    }
  }
  if (argc != arg + 1) {
    std::fprintf(stderr, "usage: %s [--threads N] CORPUS_DIR\n", argv[0]);
    return 2;
  }
  std::vector<std::vector<char>> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(argv[arg])) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    inputs.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  const auto replay = [&inputs](size_t first) {
    for (size_t i = 0; i < inputs.size(); ++i) {
      const std::vector<char>& bytes = inputs[(first + i) % inputs.size()];
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
  };
  if (threads == 0) {
    replay(0);
  } else {
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
      running.emplace_back(replay, size_t(t) * inputs.size() / size_t(threads));
    for (std::thread& t : running) t.join();
  }
  std::printf("replayed %zu inputs%s\n", inputs.size(),
              threads > 0 ? (" on " + std::to_string(threads) + " threads at once").c_str() : "");
  return inputs.empty() ? 1 : 0;
}
