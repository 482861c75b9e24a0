// What killed programs leave behind: the temporary copy a save was writing beside the card,
// and a container's work file in the temporary folder. A later save removes the first, the
// next start the second; files of running programs, and every other file, stay.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/persistence/storage.h"
#include "tests/engine/persistence/storage_fixture.h"

namespace dtp {
namespace {

using test::B;
using test::Bytes;
using test::TScratchFolder;
namespace fs = std::filesystem;

// Sets the file's times `seconds` away from now.
void Age(const std::string& path, int seconds) {
  struct timespec times[2];
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec += seconds;
  times[1] = times[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Holds an flock on a file as a running program would.
class THeldLock {
public:
  explicit THeldLock(const std::string& path) : m_Handle(::open(path.c_str(), O_RDONLY)) {
    EXPECT_EQ(::flock(m_Handle, LOCK_EX | LOCK_NB), 0) << path;
  }
  ~THeldLock() { ::close(m_Handle); }
  THeldLock(const THeldLock&) = delete;
  THeldLock& operator=(const THeldLock&) = delete;

private:
  int m_Handle;
};

// Points the temporary folder somewhere else for the life of the object.
class TTemporaryFolder {
public:
  explicit TTemporaryFolder(const std::string& path) {
    if (const char* old = std::getenv("TMPDIR")) m_Old = old;
    ::setenv("TMPDIR", path.c_str(), 1);
  }
  ~TTemporaryFolder() {
    if (m_Old.empty())
      ::unsetenv("TMPDIR");
    else
      ::setenv("TMPDIR", m_Old.c_str(), 1);
  }

private:
  std::string m_Old;
};

// The pid of a process that has ended (and been reaped).
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(StorageStale, ASaveRemovesOnlyStaleTemporariesOfItsOwnCard) {
  struct Row {
    const char* name;
    bool removed;
    enum { kFile, kFolder, kLink, kLocked, kNew } kind = kFile;
  };
  const Row rows[] = {
      {"card.wqx.~ab12cd.tmp", true},
      {"card.wqx.~zz9900.tmp", true},
      {"card.wqx.~ab12c.tmp", false},    // one character short
      {"card.wqx.~ab12cde.tmp", false},  // one too many
      {"card.wqx.~AB12CD.tmp", false},   // not a name a save makes
      {"card.wqx.~ab12cd.tmp.1", false}, // something else's
      {"card.wqx~ab12cd.tmp", false},    // no dot before the tilde
      {"other.wqx.~ab12cd.tmp", false},  // another card's
      {"xcard.wqx.~ab12cd.tmp", false},  // another card's, ending in the same name
      {"card.wqx.~fold3r.tmp", false, Row::kFolder},
      {"card.wqx.~l1nk00.tmp", false, Row::kLink},
      {"card.wqx.~l0cked.tmp", false, Row::kLocked}, // a save of another program, running
      {"card.wqx.~n3w000.tmp", false, Row::kNew},    // written after this save began
  };
  TScratchFolder dir;
  const std::string card = dir.File("card.wqx");
  test::WriteFile(dir.File("target"), B("keep me"));
  std::vector<std::unique_ptr<THeldLock>> locks;
  for (const Row& row : rows) {
    const std::string path = dir.File(row.name);
    if (row.kind == Row::kFolder) {
      fs::create_directory(path);
    } else if (row.kind == Row::kLink) {
      fs::create_symlink(dir.File("target"), path);
    } else {
      test::WriteFile(path, B("a partial card"));
      if (row.kind == Row::kLocked) locks.push_back(std::make_unique<THeldLock>(path));
    }
    Age(path, row.kind == Row::kNew ? 3600 : -60);
  }

  TvqStorage s;
  s.WriteStream("Index.xml", B("<Document/>"));
  s.SaveToFile(card);

  for (const Row& row : rows)
    EXPECT_EQ(fs::exists(fs::symlink_status(dir.File(row.name))), !row.removed) << row.name;
  EXPECT_EQ(test::ReadFile(dir.File("target")), B("keep me"));
  EXPECT_TRUE(fs::exists(card));
}

TEST(StorageStale, WorkFilesOfEndedProgramsAreRemovedAtStart) {
  TScratchFolder dir;
  const TTemporaryFolder temporary(dir.Path());
  const std::string ended = std::to_string(EndedProcess());
  const std::string running = std::to_string(::getppid());
  struct Row {
    std::string name;
    bool removed;
    bool locked = false;
  };
  const Row rows[] = {
      {"~TMP" + ended + "-aB3xYz.tmp", true},
      {"~TMP" + ended + "-aB3xYz.tmp.keep", false},
      {"~TMP" + ended + "-aB3xY.tmp", false},        // too short a random part
      {"~TMP" + ended + "aB3xYz.tmp", false},        // no dash after the pid
      {"~TMPaB3xYz.tmp", false},                     // without a pid: whose, we cannot tell
      {"~TMP" + running + "-aB3xYz.tmp", false},     // its program still runs
      {"~TMP" + ended + "-l0cked.tmp", false, true}, // the pid came back: locked, in use
      {"card" + ended + "-aB3xYz.tmp", false},
  };
  std::vector<std::unique_ptr<THeldLock>> locks;
  for (const Row& row : rows) {
    test::WriteFile(dir.File(row.name), B("work"));
    if (row.locked) locks.push_back(std::make_unique<THeldLock>(dir.File(row.name)));
  }
  // A container of this program, working in a file right now.
  TvqStorage live;
  live.SetMemoryCache(1024);
  live.WriteStream("Page0001.xml", Bytes(4096, 'p'));
  const std::string liveFile = live.WorkFileName();
  ASSERT_FALSE(liveFile.empty());
  EXPECT_EQ(fs::path(liveFile).parent_path(), fs::path(dir.Path()));

  EXPECT_EQ(TvqStorage::RemoveStaleWorkFiles(), 1);
  for (const Row& row : rows) EXPECT_EQ(fs::exists(dir.File(row.name)), !row.removed) << row.name;
  EXPECT_TRUE(fs::exists(liveFile));
  EXPECT_EQ(live.ReadStream("Page0001.xml"), Bytes(4096, 'p'));
}

// A child saves the same card over and over and is killed at a random moment, fifty times.
// Afterwards the start-up clean-up and one ordinary save leave the card, whole, and nothing
// else, beside it or in the temporary folder.
TEST(StorageStale, SavesKilledFiftyTimesLeaveNothingBehind) {
  TScratchFolder dir;
  TScratchFolder work;
  const TTemporaryFolder temporary(work.Path());
  const std::string card = dir.File("card.wqx");
  // Large enough for a save to take a while, and for a work file (past MemoryCache).
  const auto fill = [](TvqStorage& s, char c) {
    s.SetMemoryCache(64 * 1024);
    s.WriteStream("Index.xml", B("<Document/>"));
    s.WriteStream("Page0001.xml", Bytes(400000, c));
    s.WriteStream("Page0002.xml", Bytes(200000, static_cast<char>(c + 1)));
  };
  std::mt19937 random(20261213);
  std::uniform_int_distribution<int> delay(2000, 40000); // microseconds
  int killed = 0;
  bool leftBeside = false;
  for (int run = 0; run < 50; ++run) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      try {
        TvqStorage s;
        fill(s, 'a');
        for (char c = 'a';; c = c == 'y' ? 'a' : static_cast<char>(c + 1)) {
          s.WriteStream("Page0001.xml", Bytes(400000, c));
          s.SaveToFile(card);
        }
      } catch (...) {
        ::_exit(3); // a failed save shows as a child that was not killed
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) ++killed;
    // Each save removes what the kills before it left, so look after every kill.
    leftBeside = leftBeside || dir.Names().size() > 1;
  }
  EXPECT_EQ(killed, 50);
  // The fault shows: killed saves left copies beside the card and work files behind.
  EXPECT_TRUE(leftBeside);
  EXPECT_FALSE(work.Names().empty());

  EXPECT_GT(TvqStorage::RemoveStaleWorkFiles(), 0);
  EXPECT_TRUE(work.Names().empty());
  // File times come from a coarse clock: the killed saves' files must be older than the
  // new one for this save to take them as stale.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  {
    TvqStorage s;
    fill(s, 'z');
    s.SaveToFile(card);
  }
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"card.wqx"});
  EXPECT_TRUE(work.Names().empty());
  TvqStorage loaded;
  loaded.LoadFromFile(card);
  EXPECT_EQ(loaded.ReadStream("Page0001.xml"), Bytes(400000, 'z'));
}

} // namespace
} // namespace dtp
