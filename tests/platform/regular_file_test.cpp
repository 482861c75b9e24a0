// Reading a file another program or person named: only a regular file, never more than
// allowed, and never a wait on a FIFO or an endless device.
#include "platform/core/regular_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace dtp {
namespace {

namespace fs = std::filesystem;

// Makes a unique temporary directory and deletes it with all its contents on destruction; the
// error_code form keeps remove_all from throwing in the destructor.
class TFolder {
public:
  TFolder() {
    std::string pattern = (fs::temp_directory_path() / "kartolino-regular-XXXXXX").string();
    // mkdtemp replaces the trailing Xs in the buffer itself, which is why pattern.data() is passed
    // and pattern is kept as the path.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_Path = pattern;
  }
  ~TFolder() {
    std::error_code ec;
    fs::remove_all(m_Path, ec);
  }
  std::string File(const std::string& name) const { return m_Path + "/" + name; }

private:
  std::string m_Path;
};

// Byte i of the file is 'a' + i % 26, so content and position can be checked against each other.
void Write(const std::string& file, size_t size) {
  std::ofstream out(file, std::ios::binary);
  for (size_t i = 0; i < size; ++i) out.put(static_cast<char>('a' + i % 26));
}

TEST(RegularFile, ReadsOnlyARegularFileWithinTheLimit) {
  TFolder dir;
  struct Case {
    const char* what;
    std::function<std::string()> make;
    int64_t limit;
    TRegularFileState state;
    size_t bytes;
  };
  // Each make lambda creates its file, folder, FIFO or link only when the loop calls it.
  const Case cases[] = {
      {"a small file",
       [&] {
         Write(dir.File("a"), 10);
         return dir.File("a");
       },
       10, rfsOk, 10},
      {"an empty file",
       [&] {
         Write(dir.File("e"), 0);
         return dir.File("e");
       },
       10, rfsOk, 0},
      {"one byte too many",
       [&] {
         Write(dir.File("b"), 11);
         return dir.File("b");
       },
       10, rfsTooLarge, 0},
      {"a file larger than a read chunk",
       [&] {
         Write(dir.File("c"), 200000);
         return dir.File("c");
       },
       200000, rfsOk, 200000},
      {"a missing file", [&] { return dir.File("fehlt"); }, 10, rfsMissing, 0},
      {"no name", [] { return std::string(); }, 10, rfsMissing, 0},
      {"a folder",
       [&] {
         fs::create_directory(dir.File("d"));
         return dir.File("d");
       },
       10, rfsNotRegular, 0},
      {"a FIFO nobody writes to",
       [&] {
         ::mkfifo(dir.File("f").c_str(), 0600);
         return dir.File("f");
       },
       10, rfsNotRegular, 0},
      {"/dev/zero", [] { return std::string("/dev/zero"); }, 10, rfsNotRegular, 0},
      {"a link to /dev/urandom",
       [&] {
         // The link leads to a device, so following it must still give rfsNotRegular.
         fs::create_symlink("/dev/urandom", dir.File("u"));
         return dir.File("u");
       },
       10, rfsNotRegular, 0},
  };
  for (const Case& c : cases) {
    // out starts non-empty, so each case also shows that ReadRegularFile replaces its contents,
    // leaving it empty on any failure.
    std::vector<uint8_t> out{1, 2, 3};
    EXPECT_EQ(ReadRegularFile(c.make(), c.limit, out), c.state) << c.what;
    EXPECT_EQ(out.size(), c.bytes) << c.what;
  }
}

TEST(RegularFile, ReadsAFileInPieces) {
  TFolder dir;
  Write(dir.File("a"), 30);
  TRegularFile file(dir.File("a"));
  ASSERT_EQ(file.State(), rfsOk);
  EXPECT_EQ(file.Size(), 30);
  std::vector<uint8_t> out;
  file.Read(4, out);
  EXPECT_EQ(std::string(out.begin(), out.end()), "abcd");
  // Only 26 bytes remain after the first four; a total size of 30 shows that Read appended them to
  // the earlier ones, the last being byte 29, 'd'.
  file.Read(100, out); // only what is there
  EXPECT_EQ(out.size(), 30u);
  EXPECT_EQ(out.back(), 'a' + 29 % 26);
}

} // namespace
} // namespace dtp
