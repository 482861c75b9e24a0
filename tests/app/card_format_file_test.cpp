// The format companion beside a card: reading and setting "ART", what a failed write leaves
// behind, and that nothing but a small regular file is ever read or replaced.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/card/card_format_file.h"
#include "engine/persistence/storage_file_writer.h"
#include "platform/core/errors.h"
#include "tests/engine/persistence/storage_fixture.h"

namespace dtp::card {
namespace {

namespace fs = std::filesystem;
using test::MessageOf;
using test::TFailingFileSystem;
using test::TScratchFolder;
using test::WriteFile;

std::map<std::string, test::Bytes> FilesIn(const TScratchFolder& folder) {
  std::map<std::string, test::Bytes> files;
  for (const auto& e : fs::recursive_directory_iterator(folder.Path()))
    files[e.path().string()] =
        e.is_regular_file() ? test::ReadFile(e.path().string()) : test::Bytes();
  return files;
}

long FailWriteWithFullDisk(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

// Puts the system's file calls back however the test ends.
struct TFileCallsGuard {
  ~TFileCallsGuard() { RestoreFileCalls(); }
};

// ---------------------------------------------------------------------------------------

TEST(CardFormatFile, ReadsTheFormatIndex) {
  TScratchFolder folder;
  const std::string card = folder.File("Karte.wqx");
  EXPECT_EQ(CardFormatFileName(card), card + "2");
  struct Case {
    const char* content; // nullptr: no companion file
    int expected;
    bool found; // whether the companion names a number at all
  } cases[] = {
      {nullptr, 0, false},
      {"[SETUP]\r\nART=3\r\n", 3, true},
      {"[setup]\nart = 5\n", 5, true},
      {"[OTHER]\r\nART=4\r\n[SETUP]\r\nX=1\r\n", 0, false},
      {"[SETUP]\r\nART=x\r\n", 0, false},
      {"[OTHER]\r\nART=4\r\n[SETUP]\r\nART=6", 6, true},
      {"", 0, false},
      {"[SETUP]\r\nART=0\r\n", 0, true},
      {"[SETUP]\r\nART=\r\n", 0, false},
      {"[SETUP]\r\nART=2x\r\n", 0, false},
      {"\x01\xfe[SE\x00TUP]\xff\xff", 0, false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(CardFormatFileName(card));
    if (c.content) WriteFile(CardFormatFileName(card), c.content);
    const std::string what = c.content ? c.content : "(none)";
    EXPECT_EQ(ReadCardFormatIndex(card), c.expected) << what;
    EXPECT_EQ(FindCardFormatIndex(card).has_value(), c.found) << what;
    if (c.found) {
      EXPECT_EQ(FindCardFormatIndex(card), c.expected) << what;
    }
  }
}

TEST(CardFormatFile, WritesTheFormatIndexKeepingOtherLines) {
  TScratchFolder folder;
  const std::string card = folder.File("Karte.wqx");
  WriteCardFormatIndex(card, 2);
  EXPECT_EQ(ReadCardFormatIndex(card), 2);
  WriteFile(CardFormatFileName(card), "[OTHER]\r\nART=9\r\n[SETUP]\r\nY=1\r\n[LAST]\r\nZ=2\r\n");
  WriteCardFormatIndex(card, 7);
  EXPECT_EQ(ReadCardFormatIndex(card), 7);
  std::ifstream in(CardFormatFileName(card), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "[OTHER]\r\nART=9\r\n[SETUP]\r\nY=1\r\nART=7\r\n[LAST]\r\nZ=2\r\n");
  WriteCardFormatIndex(card, 8);
  EXPECT_EQ(ReadCardFormatIndex(card), 8);
  EXPECT_EQ(MessageOf([&] { WriteCardFormatIndex(folder.File("no/such/dir.wqx"), 1); }),
            "Cannot create file \"" + folder.File("no/such/dir.wqx2") + "\"");
}

// A crash or a full disk while the companion is written must not cost the card the format it
// had: every step of the write is failed in turn, and the old companion stays as it was until
// the new one is renamed over it. No temporary file is left either way.
TEST(CardFormatFile, AFailedWriteKeepsTheOldCompanion) {
  int n = 1;
  for (;; ++n) {
    SCOPED_TRACE("failing step " + std::to_string(n));
    TScratchFolder folder;
    const std::string card = folder.File("Karte.wqx");
    const std::string companion = CardFormatFileName(card);
    WriteFile(companion, "[SETUP]\r\nART=2\r\n");
    TFailingFileSystem files(n);
    const std::string message = MessageOf([&] { WriteCardFormatIndex(card, 5, &files); });
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Karte.wqx2"});
    if (!files.Failed()) {
      EXPECT_EQ(message, "(no error)");
      EXPECT_EQ(ReadCardFormatIndex(card), 5);
      break;
    }
    EXPECT_EQ(message, "Cannot create file \"" + companion + "\"");
    // Only the folder sync comes after the rename; then the new companion is whole.
    EXPECT_EQ(ReadCardFormatIndex(card), files.FailedAfterRename() ? 5 : 2);
    ASSERT_LT(n, 20) << "the write never succeeded";
  }
  // create, write, sync, close, rename, folder sync
  EXPECT_EQ(n, 7);
}

TEST(CardFormatFile, WritingReplacesAFileOfAnyContent) {
  TScratchFolder folder;
  const std::string card = folder.File("Karte.wqx");
  for (const std::string& old : {std::string("\x01\xfe\x00garbage\xff"), std::string(70000, 'x'),
                                 std::string("[SETUP]\r\nART=banana\r\n")}) {
    WriteFile(CardFormatFileName(card), old);
    WriteCardFormatIndex(card, 6);
    EXPECT_EQ(FindCardFormatIndex(card), 6) << old.substr(0, 20);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Karte.wqx2"});
  }
}

TEST(CardFormatCompanion, OnlyASmallRegularFileIsRead) {
  TScratchFolder dir;
  const std::string card = dir.File("karte.wqx");
  const std::string companion = CardFormatFileName(card);
  struct Case {
    const char* what;
    std::function<void()> make;
    std::optional<int> expected;
  };
  const std::string large = "[SETUP]\r\nART=3\r\n" + std::string(70000, ';');
  const Case cases[] = {
      {"a regular companion", [&] { WriteFile(companion, "[SETUP]\nART=4"); }, 4},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(companion.c_str(), 0600), 0); }, std::nullopt},
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", companion); }, std::nullopt},
      {"a link to /dev/urandom", [&] { fs::create_symlink("/dev/urandom", companion); },
       std::nullopt},
      {"more than 64 KiB", [&] { WriteFile(companion, large); }, std::nullopt},
  };
  for (const Case& c : cases) {
    std::error_code ec;
    fs::remove(companion, ec);
    c.make();
    EXPECT_EQ(FindCardFormatIndex(card), c.expected) << c.what;
  }
}

TEST(CardFormatCompanion, AFIFOInItsPlaceIsRefusedAndLeftAlone) {
  TScratchFolder dir;
  ASSERT_EQ(::mkfifo(dir.File("karte.wqx2").c_str(), 0600), 0);
  EXPECT_THROW(WriteCardFormatIndex(dir.File("karte.wqx"), 2), EDtpError);
  struct stat st {};
  ASSERT_EQ(::lstat(dir.File("karte.wqx2").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "karte.wqx2 is still there";
  EXPECT_EQ(dir.Names().size(), 1u) << "no file was left beside the companion";
}

// The window words its message from the error's kind and file: a full disk while the
// companion is written names the disk and the companion, and changes no file.
TEST(CardFormatCompanion, AFullDiskNamesItsKindAndTheCompanionAndChangesNoFile) {
  TScratchFolder folder;
  WriteFile(folder.File("karte.wqx"), "alt");
  const auto before = FilesIn(folder);
  bool raised = false;
  {
    TFileCallsGuard restore;
    FileCalls().Write = FailWriteWithFullDisk;
    try {
      WriteCardFormatIndex(folder.File("karte.wqx"), 3);
    } catch (const EDtpError& e) {
      raised = true;
      EXPECT_EQ(e.Kind(), ekDiskFull) << e.what();
      EXPECT_EQ(e.FileName(), folder.File("karte.wqx2")) << e.what();
      EXPECT_EQ(e.PartName(), "") << e.what();
    }
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ(FilesIn(folder), before);
}

} // namespace
} // namespace dtp::card
