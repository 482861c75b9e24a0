// kartolino-cli on every core writes what it writes on one: the sample card's pages (a batch,
// a worker per page) and the benchmark card at print resolution (bands on several workers),
// byte for byte, and `render --all` names the pages' files in order.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/engine_classes.h"
#include "platform/core/task_pool.h"
#include "tests/tools/cli/cli_run.h"

namespace dtp::test {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class ParallelCli : public ::testing::Test {
protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("kartolino-parallel-cli-" + std::to_string(getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // Runs the tool on `pool`.
  TCliResult Run(TTaskPool& pool, std::vector<std::string> args) {
    TSharedPoolScope scope(pool);
    return RunCli(args);
  }

  TEngineScope engine;
  TTaskPool serial{1};
  TTaskPool wide{3};
  fs::path folder;
  const std::string samples = std::string(KARTOLINO_SOURCE_DIR) + "/assets/samples/";
};

TEST_F(ParallelCli, EveryPageOfTheSampleCardIsTheSerialOne) {
  const TCliResult one = Run(serial, {"render", samples + "beispielkarte.wqx", "--all", "--dpi",
                                      "100", "-o", (folder / "eins.png").string()});
  const TCliResult many = Run(wide, {"render", samples + "beispielkarte.wqx", "--all", "--dpi",
                                     "100", "-o", (folder / "viele.png").string()});
  ASSERT_EQ(one.Code, 0) << one.Err;
  ASSERT_EQ(many.Code, 0) << many.Err;
  // Told in page order, whichever worker finished first.
  const std::string told = many.Out;
  size_t at = 0;
  int pages = 0;
  for (int page = 1;; ++page) {
    const fs::path file = folder / ("viele-" + std::to_string(page) + ".png");
    if (!fs::exists(file)) break;
    const size_t next = told.find(file.string() + ": page " + std::to_string(page), at);
    ASSERT_NE(next, std::string::npos) << told;
    at = next;
    EXPECT_TRUE(Bytes(file) == Bytes(folder / ("eins-" + std::to_string(page) + ".png")))
        << "page " << page;
    pages = page;
  }
  EXPECT_EQ(pages, 3);
}

TEST_F(ParallelCli, TheBenchmarkCardAtPrintResolutionIsTheSerialOne) {
  const std::string card = samples + "benchmark.wqx";
  const TCliResult one =
      Run(serial, {"render", card, "--dpi", "300", "-o", (folder / "eins.png").string()});
  const TCliResult many =
      Run(wide, {"render", card, "--dpi", "300", "-o", (folder / "viele.png").string()});
  ASSERT_EQ(one.Code, 0) << one.Err;
  ASSERT_EQ(many.Code, 0) << many.Err;
  EXPECT_EQ(one.Out.substr(one.Out.find(':')), many.Out.substr(many.Out.find(':')));
  EXPECT_TRUE(Bytes(folder / "eins.png") == Bytes(folder / "viele.png"));
}

} // namespace
} // namespace dtp::test
