// Writes the seed corpora of fuzz_wmf and fuzz_emf: the sample pictures of every record
// family from the metafile builder. Built with the tests; run it from the repository root:
//   build/test/fuzz/fuzz_metafile_seeds fuzz/corpus
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/platform/metafile_samples.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  for (const auto& sample : dtp::test::kMetafileSamples)
    for (const bool enhanced : {true, false}) {
      if (sample.EmfOnly && !enhanced) continue;
      const std::vector<uint8_t> file = dtp::test::MakeSample(sample, enhanced);
      const std::string path = dir + (enhanced ? "/fuzz_emf/" : "/fuzz_wmf/") + sample.Name +
                               (enhanced ? ".emf" : ".wmf");
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(file.data()),
                 static_cast<std::streamsize>(file.size()));
    }
  return 0;
}
