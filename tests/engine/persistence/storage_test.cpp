/*
 * Tests the container end to end: the compact layout a save writes, the live layout a direct-mode
 * file keeps on disk, first-fit placement of blocks, case-insensitive names, binding a file with
 * shared and exclusive locks, spilling past MemoryCache into a work file under TMPDIR, error
 * messages, and the re-entry guard. A compact file puts a 55-byte text field after the 8-byte
 * index offset, so its index starts at 69. A live file keeps its index at 14 and places new blocks
 * from E + 512, where E is 12 plus 20 and the name length for each entry. Byte checks read fields
 * with GetLE, and IndexOf reads a file's index without opening it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>
#include <sys/stat.h>
#include <thread>

#include "engine/persistence/const_memory_stream.h"
#include "engine/persistence/memory_stream.h"
#include "engine/persistence/storage.h"
#include "tests/engine/persistence/storage_fixture.h"

namespace dtp {
namespace {

using test::B;
using test::Bytes;
using test::GetLE;
using test::MessageOf;
using test::ReadFile;
using test::SaveBytes;
using test::TScratchFolder;

// ---------------------------------------------------------------------------------------
// Compact layout

TEST(StorageCompactLayout, TwoEntriesAreByteExact) {
  TvqStorage s;
  s.WriteStream("A", B("abc"));
  s.WriteStream("BC", B("defgh"));
  // Traced layout: 6 header bytes, the index offset at 6, the text field at 14..68 and the count
  // at 69. Each entry follows as offset (8), size (8), name length (4) and name, so 73 + 21 + 22 =
  // 116 is where the data of "A" begins; "BC" follows at 119 and the file ends at 124.
  const Bytes file = SaveBytes(s);

  ASSERT_EQ(file.size(), 124u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 6), (Bytes{'S', 'T', 'O', 'R', 1, 1}));
  // 69 = 6 header bytes + 8 bytes for this offset + the 55-byte text field.
  EXPECT_EQ(GetLE(file, 6, 8), 69);
  // The text field: CR LF, an identification, CR LF, a zero byte; 55 bytes in all.
  EXPECT_EQ(file[14], '\r');
  EXPECT_EQ(file[15], '\n');
  EXPECT_EQ(file[66], '\r');
  EXPECT_EQ(file[67], '\n');
  EXPECT_EQ(file[68], 0);
  EXPECT_EQ(GetLE(file, 69, 4), 2);
  // "A": 21 bytes of entry at 73.
  EXPECT_EQ(GetLE(file, 73, 8), 116);
  EXPECT_EQ(GetLE(file, 81, 8), 3);
  EXPECT_EQ(GetLE(file, 89, 4), 1);
  EXPECT_EQ(file[93], 'A');
  // "BC": 22 bytes of entry at 94.
  EXPECT_EQ(GetLE(file, 94, 8), 119);
  EXPECT_EQ(GetLE(file, 102, 8), 5);
  EXPECT_EQ(GetLE(file, 110, 4), 2);
  EXPECT_EQ(std::string(file.begin() + 114, file.begin() + 116), "BC");
  // Blocks follow in index order with no gap: "abc" at 116..118, then "defgh" at 119..123.
  EXPECT_EQ(std::string(file.begin() + 116, file.end()), "abcdefgh");
}

TEST(StorageCompactLayout, BlocksFollowTheIndexWithoutGaps) {
  struct Part {
    std::string name;
    size_t size;
  };
  // The cases are no parts, one empty part with an empty name, one large part, and a mix holding
  // an empty part and a 300-character name.
  const std::vector<std::vector<Part>> cases = {
      {},
      {{"", 0}},
      {{"Index.xml", 70000}},
      {{"Index.xml", 10}, {"Fonts.dat", 0}, {std::string(300, 'n'), 61441}, {"x", 1}},
  };
  for (const auto& parts : cases) {
    TvqStorage s;
    int64_t sumEntries = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
      s.WriteStream(parts[i].name, Bytes(parts[i].size, static_cast<uint8_t>('a' + i)));
      // Each entry takes 20 fixed bytes (offset, size, name length) plus its name.
      sumEntries += 20 + static_cast<int64_t>(parts[i].name.size());
    }
    const Bytes file = SaveBytes(s);
    const std::vector<TvqIndexItem> index = test::IndexOf(file);
    ASSERT_EQ(index.size(), parts.size());
    // The first block starts right after the index. For {"Index.xml", 70000} that is 73 + 29 =
    // 102, and the file ends at 102 + 70000.
    int64_t expected = 73 + sumEntries;
    for (size_t i = 0; i < parts.size(); ++i) {
      EXPECT_EQ(index[i].Name, parts[i].name);
      EXPECT_EQ(index[i].Offset, expected) << "part " << i << " of " << parts.size();
      EXPECT_EQ(index[i].Size, static_cast<int64_t>(parts[i].size));
      expected += index[i].Size;
    }
    // The last block ends the file; nothing is written after it.
    EXPECT_EQ(static_cast<int64_t>(file.size()), expected);
  }
}

TEST(StorageCompactLayout, SaveToStreamWritesAtThePositionAndAdvances) {
  TvqStorage s;
  s.WriteStream("A", B("abc"));
  const Bytes plain = SaveBytes(s);
  // The three bytes already in the stream must survive, because the save starts at position 3, not
  // at 0.
  TvqMemoryStream out(B("xyz"));
  out.SetPosition(3);
  s.SaveToStream(out);
  EXPECT_EQ(out.Position(), static_cast<int64_t>(3 + plain.size()));
  EXPECT_EQ(Bytes(out.Bytes().begin() + 3, out.Bytes().end()), plain);
  EXPECT_EQ(Bytes(out.Bytes().begin(), out.Bytes().begin() + 3), B("xyz"));
}

TEST(StorageCompactLayout, SaveLoadSaveIsIdentical) {
  TvqStorage s;
  s.WriteStream("Index.xml", B("<Document/>"));
  s.WriteStream("Thumb0001.bmp", Bytes(100000, 7));
  s.WriteStream("Fonts.dat", std::vector<uint8_t>());
  // Loading this save and saving again must reproduce every byte, including the empty Fonts.dat
  // part and the text field.
  const Bytes first = SaveBytes(s);
  TvqStorage t;
  t.LoadFromStream(TvqMemoryStream(first));
  EXPECT_EQ(SaveBytes(t), first);
  EXPECT_EQ(t.ReadStream("Thumb0001.bmp"), Bytes(100000, 7));
}

// ---------------------------------------------------------------------------------------
// Live layout (direct mode: the work stream is the file itself)

TEST(StorageLiveLayout, NewDirectFileHoldsHeaderAndEmptyIndex) {
  TScratchFolder dir;
  TvqStorage s;
  s.OpenDirect(dir.File("card.wqx"));
  // A fresh direct file is 18 bytes: the header, the index offset 14, and an index count of zero
  // at 14..17.
  EXPECT_EQ(ReadFile(dir.File("card.wqx")),
            (Bytes{'S', 'T', 'O', 'R', 1, 1, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(StorageLiveLayout, FirstPartGoesToEPlus512AndTheIndexSitsAt14) {
  TScratchFolder dir;
  TvqStorage s;
  s.OpenDirect(dir.File("card.wqx"));
  s.WriteStream("A", B("abc"));
  const Bytes file = ReadFile(dir.File("card.wqx"));
  // E = 12 before the entry exists, so the block starts at 524.
  ASSERT_EQ(file.size(), 527u);
  EXPECT_EQ(GetLE(file, 6, 8), 14);
  EXPECT_EQ(GetLE(file, 14, 4), 1);
  EXPECT_EQ(GetLE(file, 18, 8), 524);
  EXPECT_EQ(GetLE(file, 26, 8), 3);
  EXPECT_EQ(GetLE(file, 34, 4), 1);
  EXPECT_EQ(file[38], 'A');
  EXPECT_EQ(std::string(file.begin() + 524, file.end()), "abc");
}

// Checks what the file on disk says: every block at E + 6 or later, no two blocks sharing
// a byte, and each part's bytes as written.
void ExpectLiveFile(const std::string& path,
                    const std::vector<std::pair<std::string, Bytes>>& parts) {
  const Bytes file = ReadFile(path);
  // A live file always keeps its index at 14, right after the offset field.
  ASSERT_EQ(GetLE(file, 6, 8), 14);
  const std::vector<TvqIndexItem> index = test::IndexOf(file);
  ASSERT_EQ(index.size(), parts.size());
  // E starts at 12 and grows by 20 + name bytes for each entry. E + 6 is where the index ends,
  // since it begins at 14 with a 4-byte count (12 + 6 = 18 for an empty index).
  int64_t e = 12;
  for (const TvqIndexItem& item : index) e += 20 + static_cast<int64_t>(item.Name.size());
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(index[i].Name, parts[i].first);
    // No block may begin inside the index.
    EXPECT_GE(index[i].Offset, e + 6) << parts[i].first;
    ASSERT_EQ(index[i].Size, static_cast<int64_t>(parts[i].second.size()));
    EXPECT_EQ(Bytes(file.begin() + index[i].Offset, file.begin() + index[i].Offset + index[i].Size),
              parts[i].second)
        << parts[i].first;
  }
}

TEST(StorageLiveLayout, AGrowingIndexMovesBlocksPastIt) {
  TScratchFolder dir;
  TvqStorage s;
  s.OpenDirect(dir.File("card.wqx"));
  std::vector<std::pair<std::string, Bytes>> parts;
  // Long names make the index pass the first block at 524 after a few parts.
  for (int i = 0; i < 12; ++i) {
    // For i below 10 the names are 69 bytes, which makes entries of 89 bytes. After five parts the
    // index ends at 18 + 5 × 89 = 463; after six it ends at 552, past the first block at 524, so
    // the sixth write must move blocks.
    const std::string name = "Page" + std::to_string(i) + std::string(60, 'x') + ".xml";
    const Bytes data(static_cast<size_t>(30 + 17 * i), static_cast<uint8_t>(i + 1));
    s.WriteStream(name, data);
    parts.emplace_back(name, data);
    // Checked after every write, so a layout that is wrong only between moves is caught too.
    ExpectLiveFile(dir.File("card.wqx"), parts);
  }
}

TEST(StorageLiveLayout, EmptyPartsInFrontOfAGrowingIndexDoNotHang) {
  // Empty parts share one position; moving one "to the first gap that fits" would hand it
  // the same position again and again.
  TScratchFolder dir;
  TvqStorage s;
  s.OpenDirect(dir.File("card.wqx"));
  std::vector<std::pair<std::string, Bytes>> parts;
  // X takes the first block at 524. Each Empty1xx.dat entry adds 32 index bytes, so at the
  // sixteenth empty part the index end, 18 + 21 + 32 × 16 = 551, passes X's start.
  s.WriteStream("X", Bytes(100, 'x'));
  parts.emplace_back("X", Bytes(100, 'x'));
  for (int i = 0; i < 40; ++i) {
    const std::string name = "Empty" + std::to_string(100 + i) + ".dat";
    s.WriteStream(name, std::vector<uint8_t>());
    parts.emplace_back(name, Bytes());
  }
  ExpectLiveFile(dir.File("card.wqx"), parts);
  // X's bytes survive every move.
  EXPECT_EQ(s.ReadStream("X"), Bytes(100, 'x'));
}

TEST(StorageLiveLayout, DeletingShrinksTheFileToTheUsedSize) {
  TScratchFolder dir;
  TvqStorage s;
  s.OpenDirect(dir.File("card.wqx"));
  s.WriteStream("A", Bytes(10, 'a'));
  s.WriteStream("B", Bytes(10, 'b'));
  s.DeleteStream("B");
  // A fills 524..533 and B fills 534..543, so deleting B cuts the file to 534, the end of the last
  // block still in use.
  EXPECT_EQ(ReadFile(dir.File("card.wqx")).size(), 534u);
  s.DeleteStream("A");
  // With no parts left, the file is back to the 18 bytes of a new direct file.
  EXPECT_EQ(ReadFile(dir.File("card.wqx")),
            (Bytes{'S', 'T', 'O', 'R', 1, 1, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(StorageLiveLayout, SettingMemoryCacheKeepsAnEmptyDirectFileLoadable) {
  // The used size of an empty container is the 6 header bytes; cutting the file to it
  // would drop its index offset and index.
  TScratchFolder dir;
  {
    TvqStorage s;
    s.OpenDirect(dir.File("card.wqx"));
    s.SetMemoryCache(1000);
  }
  TvqStorage t;
  // Reopening through LoadFromFile shows the file still carries its index offset and a zero count.
  t.LoadFromFile(dir.File("card.wqx"));
  EXPECT_EQ(t.StreamCount(), 0);
}

// ---------------------------------------------------------------------------------------
// Free space

TEST(StorageAllocate, FirstFitRules) {
  // The second field is false for a block in the work stream and true for an entry whose bytes
  // still lie in the source file.
  auto work = [](std::string name, int64_t offset, int64_t size) {
    return TvqIndexItem{std::move(name), false, offset, size};
  };
  auto source = [](std::string name, int64_t offset, int64_t size) {
    return TvqIndexItem{std::move(name), true, offset, size};
  };
  struct Case {
    const char* what;
    std::vector<TvqIndexItem> index;
    int64_t size;
    int64_t expected;
  };
  // Each case gives an index, a size to place, and the offset Allocate must return. With no work
  // blocks, a block goes to E + 512. Otherwise the lowest gap between work blocks that is at least
  // the size is used, or else the end of the last block.
  const std::vector<Case> cases = {
      {"empty container", {}, 10, 12 + 512},
      {"in-source entries count for E only", {source("AB", 100, 50)}, 10, 12 + 22 + 512},
      {"no gap: after the last block", {work("A", 600, 10), work("B", 610, 10)}, 5, 620},
      {"first gap that fits",
       {work("A", 600, 10), work("B", 620, 10), work("C", 700, 10)},
       10,
       610},
      {"a smaller gap is skipped",
       {work("A", 600, 10), work("B", 615, 10), work("C", 700, 10)},
       10,
       625},
      {"order of the index does not matter",
       {work("C", 700, 10), work("A", 600, 10), work("B", 620, 10)},
       10,
       610},
      {"space before the first block stays unused", {work("A", 900, 10)}, 10, 910},
      {"in-source blocks are no obstacle",
       {work("A", 600, 10), source("S", 610, 500), work("B", 700, 1)},
       50,
       610},
      {"an empty entry inside a block",
       {work("A", 600, 100), work("Z", 650, 0), work("B", 800, 1)},
       60,
       700},
  };
  // Two of the traces: in "a smaller gap is skipped" the gap 610..615 holds only 5 bytes, so 10
  // bytes land at 625. In "an empty entry inside a block", Z at 650 opens no gap, so the first
  // free run is 700..800.
  for (const Case& c : cases) EXPECT_EQ(storage::Allocate(c.index, c.size), c.expected) << c.what;
}

TEST(StorageAllocate, RewritingKeepsShrinkingPartsAndMovesGrowingOnes) {
  TScratchFolder dir;
  TvqStorage s;
  s.OpenDirect(dir.File("card.wqx"));
  // Reads offsets straight from the file, so each check sees what reached the disk; -1 means the
  // name is not listed.
  auto offsetOf = [&](const std::string& name) {
    for (const TvqIndexItem& item : test::IndexOf(ReadFile(dir.File("card.wqx"))))
      if (item.Name == name) return item.Offset;
    return int64_t(-1);
  };
  s.WriteStream("A", Bytes(10, 'a'));
  s.WriteStream("B", Bytes(10, 'b'));
  s.WriteStream("C", Bytes(10, 'c'));
  // The three 10-byte parts are packed from 524 with no gaps.
  EXPECT_EQ(offsetOf("A"), 524);
  EXPECT_EQ(offsetOf("B"), 534);
  EXPECT_EQ(offsetOf("C"), 544);

  s.DeleteStream("B");
  s.WriteStream("D", Bytes(10, 'd')); // into B's gap
  EXPECT_EQ(offsetOf("D"), 534);
  s.WriteStream("D", Bytes(4, 'e')); // fewer bytes: in place
  EXPECT_EQ(offsetOf("D"), 534);
  s.WriteStream("A", Bytes(20, 'f')); // more bytes: gaps of 0 and 6 are too small
  // 554 = the end of C (544 + 10).
  EXPECT_EQ(offsetOf("A"), 554);
  s.WriteStream("E", Bytes(6, 'g')); // the 6-byte gap after D
  EXPECT_EQ(offsetOf("E"), 538);
  s.WriteStream("F", Bytes(10, 'h')); // A's old place lies before the first block
  // 574 = the end of A's new block (554 + 20). The range 524..533 stays empty because space before
  // the first block, now D at 534, is never used.
  EXPECT_EQ(offsetOf("F"), 574);

  EXPECT_EQ(s.ReadStream("A"), Bytes(20, 'f'));
  EXPECT_EQ(s.ReadStream("C"), Bytes(10, 'c'));
  EXPECT_EQ(s.ReadStream("D"), Bytes(4, 'e'));
  EXPECT_EQ(s.ReadStream("E"), Bytes(6, 'g'));
}

// ---------------------------------------------------------------------------------------
// Names

TEST(StorageNames, LookUpIgnoresLetterCase) {
  TvqStorage s;
  s.WriteStream("Index.xml", B("one"));
  // Any spelling of the name finds the same part.
  EXPECT_TRUE(s.StreamExists("index.xml"));
  EXPECT_EQ(s.ReadStream("INDEX.XML"), B("one"));
  // Writing under another spelling replaces the existing part rather than adding a second one.
  s.WriteStream("INDEX.xml", B("two"));
  EXPECT_EQ(s.StreamCount(), 1);
  EXPECT_EQ(s.ReadStream("Index.xml"), B("two"));
  s.DeleteStream("iNdEx.XmL");
  EXPECT_EQ(s.StreamCount(), 0);
  EXPECT_FALSE(s.StreamExists("Index.xml"));
}

TEST(StorageNames, StreamNamesKeepInsertionOrder) {
  TvqStorage s;
  for (const char* n : {"Index.xml", "Page0001.xml", "Thumb0001.bmp"}) s.WriteStream(n, B(n));
  EXPECT_EQ(s.StreamCount(), 3);
  EXPECT_EQ(s.StreamNames(0), "Index.xml");
  EXPECT_EQ(s.StreamNames(2), "Thumb0001.bmp");
  // An index outside 0..count-1 yields an empty string, not an error.
  EXPECT_EQ(s.StreamNames(3), "");
  EXPECT_EQ(s.StreamNames(-1), "");
  s.DeleteStream("Page0001.xml");
  // Deleting closes the gap in the order: the third name moves to position 1.
  EXPECT_EQ(s.StreamNames(1), "Thumb0001.bmp");
}

TEST(StorageNames, RenameAfterDeleteMakesTheThirdPageTheSecond) {
  TvqStorage s;
  s.WriteStream("Page0001.xml", B("one"));
  s.WriteStream("Page0002.xml", B("two"));
  s.WriteStream("Page0003.xml", B("three"));
  s.DeleteStream("Page0002.xml");
  s.RenameStream("Page0003.xml", "Page0002.xml");
  EXPECT_EQ(s.ReadStream("Page0002.xml"), B("three"));
  EXPECT_FALSE(s.StreamExists("Page0003.xml"));
  EXPECT_EQ(s.StreamCount(), 2);
}

TEST(StorageNames, RenameCases) {
  {
    TvqStorage s;
    s.WriteStream("A", B("a"));
    // Renaming a name that does not exist changes nothing, even when the new name is already
    // taken.
    s.RenameStream("missing", "A");
    EXPECT_EQ(s.ReadStream("A"), B("a"));
    EXPECT_EQ(s.StreamCount(), 1);
  }
  {
    // A part of the new name would otherwise hide the renamed one.
    TvqStorage s;
    s.WriteStream("Page0002.xml", B("old"));
    s.WriteStream("Page0003.xml", B("new"));
    s.RenameStream("Page0003.xml", "page0002.XML");
    EXPECT_EQ(s.StreamCount(), 1);
    // The surviving entry carries the new spelling exactly as given.
    EXPECT_EQ(s.StreamNames(0), "page0002.XML");
    EXPECT_EQ(s.ReadStream("Page0002.xml"), B("new"));
  }
  {
    TvqStorage s;
    s.WriteStream("Index.xml", B("i"));
    // A rename that changes only letter case still takes the new spelling.
    s.RenameStream("Index.xml", "INDEX.XML");
    EXPECT_EQ(s.StreamCount(), 1);
    EXPECT_EQ(s.StreamNames(0), "INDEX.XML");
    EXPECT_EQ(s.ReadStream("index.xml"), B("i"));
  }
}

TEST(StorageNames, RenameInDirectModeRewritesTheIndexOnDisk) {
  TScratchFolder dir;
  TvqStorage s;
  s.OpenDirect(dir.File("card.wqx"));
  s.WriteStream("A", B("abc"));
  s.RenameStream("A", std::string(600, 'L')); // the longer name pushes the index past 524
  const std::vector<TvqIndexItem> index = test::IndexOf(ReadFile(dir.File("card.wqx")));
  ASSERT_EQ(index.size(), 1u);
  EXPECT_EQ(index[0].Name, std::string(600, 'L'));
  // 12 + 620 is E with one 600-character entry (20 + 600). The block must start at or after E + 6
  // = 638, the end of the index.
  EXPECT_GE(index[0].Offset, 12 + 620 + 6);
  // Read back with the lower-case spelling of the new name.
  EXPECT_EQ(s.ReadStream(std::string(600, 'l')), B("abc"));
}

TEST(StorageNames, UniqueStreamNames) {
  TvqStorage s;
  // The pattern is TMP, then seven digits, then the extension as given.
  const std::regex pattern("TMP[0-9]{7}\\.jpg");
  std::set<std::string> seen;
  for (int i = 0; i < 300; ++i) {
    const std::string name = s.UniqueStreamName(".jpg");
    EXPECT_TRUE(std::regex_match(name, pattern)) << name;
    EXPECT_FALSE(s.StreamExists(name));
    // Each name is written before the next is asked for, so a repeat of a name in use would show.
    s.WriteStream(name, std::vector<uint8_t>());
    seen.insert(name);
  }
  EXPECT_EQ(seen.size(), 300u);
}

TEST(StorageNames, IsTemporaryName) {
  // A name counts as temporary when it starts with "TMP" in any letter case. It may end right
  // there, and anything before the prefix disqualifies it.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"TMP1234567.png", true}, {"TMP", true},          {"tmp0000001", true}, {"TM", false},
      {"Index.xml", false},     {"xTMP1234567", false}, {"", false},
  };
  for (const auto& [name, expected] : cases)
    EXPECT_EQ(TvqStorage::IsTemporaryName(name), expected) << name;
}

// A compact container file listing `count` empty parts "Part<n>.dat" and, last, "Last.xml"
// holding "end"; built byte by byte, as a crafted card would be.
Bytes ManyEmptyParts(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back("Part" + std::to_string(i) + ".dat");
  Bytes out = {'S', 'T', 'O', 'R', 1, 1};
  auto put = [&out](int64_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  // The index offset is 69, as a save writes it; the text field is then filled with spaces up to
  // byte 69.
  put(69, 8);
  out.resize(69, ' ');
  // There are count + 1 entries: the empty parts and Last.xml.
  put(count + 1, 4);
  // dataAt is where "end" goes. It lies past the count (out.size() is 73 here), Last.xml's entry
  // (20 + 8) and every Part entry; for a count of 0 that is 101.
  size_t dataAt = out.size() + 20 + 8;
  for (const std::string& n : names) dataAt += 20 + n.size();
  for (const std::string& n : names) {
    // Each empty part points at offset 0 with size 0, inside the header, and must still load.
    put(0, 8);
    put(0, 8);
    put(static_cast<int64_t>(n.size()), 4);
    out.insert(out.end(), n.begin(), n.end());
  }
  // Last.xml's entry comes last, so its data is the only block and ends the file.
  put(static_cast<int64_t>(dataAt), 8);
  put(3, 8);
  put(8, 4);
  for (char c : std::string("Last.xml")) out.push_back(static_cast<uint8_t>(c));
  for (char c : std::string("end")) out.push_back(static_cast<uint8_t>(c));
  return out;
}

TEST(StorageNames, AHundredThousandPartsAreFoundByName) {
  // Every look-up once searched the index from the start: reading each part of such a card
  // took quadratic time.
  constexpr int kParts = 100'000;
  const Bytes file = ManyEmptyParts(kParts);
  TScratchFolder dir;
  test::WriteFile(dir.File("many.wqx"), file);
  // The same checks run on a container loaded from the file and on one loaded from a memory
  // stream.
  for (const bool fromFile : {false, true}) {
    SCOPED_TRACE(fromFile ? "from a file" : "from a stream");
    TvqStorage s;
    if (fromFile)
      s.LoadFromFile(dir.File("many.wqx"));
    else
      s.LoadFromStream(TvqMemoryStream(file));
    ASSERT_EQ(s.StreamCount(), kParts + 1);
    int found = 0;
    // Every listed name must be found again, which takes 100,001 look-ups.
    for (int i = 0; i < s.StreamCount(); ++i) found += s.StreamExists(s.StreamNames(i)) ? 1 : 0;
    EXPECT_EQ(found, kParts + 1);
    // A case-folded look-up of an empty part returns no bytes, not an error.
    EXPECT_TRUE(s.ReadStream("PART99999.DAT").empty());
    EXPECT_EQ(s.ReadStream("last.XML"), B("end"));
    EXPECT_FALSE(s.StreamExists("Part100000.dat"));
    // An edit moves the empty parts past the growing index in one pass.
    s.DeleteStream("Part5.dat");
    s.WriteStream("New.xml", B("new"));
    // After Part5.dat is deleted, the names that follow it shift down by one position.
    EXPECT_EQ(s.StreamNames(5), "Part6.dat");
    EXPECT_TRUE(s.StreamExists("part6.dat"));
    EXPECT_FALSE(s.StreamExists("Part5.dat"));
    TvqStorage t;
    // A round trip through a compact save keeps every part, the new one included.
    t.LoadFromStream(TvqMemoryStream(SaveBytes(s)));
    EXPECT_EQ(t.StreamCount(), kParts + 1);
    EXPECT_EQ(t.ReadStream("Last.xml"), B("end"));
    EXPECT_EQ(t.ReadStream("New.xml"), B("new"));
  }
}

TEST(StorageNames, ANameListedTwiceFindsItsFirstEntryUntilThatIsGone) {
  // A damaged or foreign card may list a name twice; the first entry is the part, and once
  // it is deleted the second one is.
  TvqStorage s;
  s.WriteStream("Dup.xml", B("first"));
  s.WriteStream("Xup.xml", B("second"));
  s.WriteStream("Zzz.xml", B("third"));
  Bytes bytes = SaveBytes(s);
  const std::string from = "Xup.xml";
  // The first match is the index entry of "Xup.xml", since no part's data contains that text.
  const auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
  ASSERT_NE(at, bytes.end());
  *at = 'D';
  *(at + 1) = 'U';
  // The index now lists "Dup.xml" and "DUp.xml", equal when case is ignored, holding "first" and
  // "second".
  TvqStorage t;
  t.LoadFromStream(TvqMemoryStream(bytes));
  ASSERT_EQ(t.StreamCount(), 3);
  EXPECT_EQ(t.ReadStream("dup.xml"), B("first"));
  // Deleting by name removes only the first of the two entries.
  t.DeleteStream("DUP.XML");
  EXPECT_EQ(t.ReadStream("dup.xml"), B("second"));
  EXPECT_EQ(t.ReadStream("Zzz.xml"), B("third"));
  t.DeleteStream("Dup.xml");
  EXPECT_FALSE(t.StreamExists("Dup.xml"));
  EXPECT_EQ(t.ReadStream("Zzz.xml"), B("third"));
}

// ---------------------------------------------------------------------------------------
// Opening and binding

TEST(StorageOpen, LoadingAMissingFileLeavesAnEmptyContainer) {
  TScratchFolder dir;
  TvqStorage s;
  s.WriteStream("A", B("a"));
  // Loading a missing file drops the parts already written and binds the name without creating the
  // file.
  s.LoadFromFile(dir.File("missing.wqx"));
  EXPECT_EQ(s.StreamCount(), 0);
  EXPECT_EQ(s.FileName(), dir.File("missing.wqx"));
  EXPECT_TRUE(dir.Names().empty());
}

TEST(StorageOpen, NormalOpenReadsUnchangedPartsFromTheSourceFile) {
  TScratchFolder dir;
  const std::string card = dir.File("card.wqx");
  {
    TvqStorage s;
    s.WriteStream("A", B("abc"));
    s.WriteStream("BC", B("defgh"));
    s.SaveToFile(card);
  }
  TvqStorage s;
  s.LoadFromFile(card);
  EXPECT_EQ(s.StreamCount(), 2);
  s.WriteStream("A", B("rewritten"));
  // Change the bytes of "BC" behind the container's back: an untouched part is read from
  // the file when asked for, not copied at open.
  {
    std::fstream patch(card, std::ios::binary | std::ios::in | std::ios::out);
    // 119 is the offset of "BC" in the compact layout traced above (116 + the 3 bytes of "A").
    patch.seekp(119);
    patch.put('X');
  }
  EXPECT_EQ(s.ReadStream("BC"), B("Xefgh"));
  EXPECT_EQ(s.ReadStream("A"), B("rewritten"));
}

TEST(StorageOpen, SavingOverTheSourceFilePullsEveryPartFirst) {
  TScratchFolder dir;
  const std::string card = dir.File("card.wqx");
  {
    TvqStorage s;
    s.WriteStream("Index.xml", B("index"));
    s.WriteStream("Thumb0001.bmp", Bytes(150000, 't'));
    s.WriteStream("Page0001.xml", B("page"));
    s.SaveToFile(card);
  }
  TvqStorage s;
  s.LoadFromFile(card);
  s.WriteStream("Page0001.xml", B("changed page"));
  // The container saves over the file it was loaded from, while "Index.xml" and "Thumb0001.bmp"
  // are still read from that file.
  s.SaveToFile(card);
  // The container no longer holds the file: another one may now edit it in place.
  TvqStorage other;
  // OpenDirect succeeds here only because the save let go of the hold the load had on the file;
  // while a reader holds it, the same call is refused with "is in use".
  other.OpenDirect(card);
  EXPECT_EQ(other.ReadStream("Index.xml"), B("index"));
  EXPECT_EQ(other.ReadStream("Thumb0001.bmp"), Bytes(150000, 't'));
  EXPECT_EQ(other.ReadStream("Page0001.xml"), B("changed page"));
  other.Clear();
  // And the first container still has every part.
  EXPECT_EQ(s.ReadStream("Thumb0001.bmp"), Bytes(150000, 't'));
  // The first container now holds every part itself, so its compact save matches the file byte for
  // byte.
  EXPECT_EQ(SaveBytes(s), ReadFile(card));
}

TEST(StorageOpen, DirectModeFileIsAlwaysCurrentAndSavingToItDoesNothing) {
  TScratchFolder dir;
  const std::string card = dir.File("card.wqx");
  TvqStorage s;
  s.OpenDirect(card);
  s.WriteStream("Index.xml", B("index"));
  s.WriteStream("Page0001.xml", B("page"));
  const Bytes before = ReadFile(card);
  TvqStorage copy;
  // The file on disk is already a loadable container after each write, with no save.
  copy.LoadFromStream(TvqMemoryStream(before));
  EXPECT_EQ(copy.ReadStream("Page0001.xml"), B("page"));

  s.SaveToFile(card);
  // This path is taken as the same file, so neither save writes anything or leaves a file beside
  // the card.
  s.SaveToFile(dir.Path() + "/./card.wqx");
  EXPECT_EQ(ReadFile(card), before);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"card.wqx"});

  // Saving to another file writes the compact layout there.
  s.SaveToFile(dir.File("copy.wqx"));
  EXPECT_EQ(ReadFile(dir.File("copy.wqx")), SaveBytes(s));
}

TEST(StorageOpen, DirectModeNameComparisonRespectsLetterCase) {
  // On a case-sensitive file system "Card.wqx" is a different file from "card.wqx".
  TScratchFolder dir;
  TvqStorage s;
  s.OpenDirect(dir.File("card.wqx"));
  s.WriteStream("A", B("a"));
  // Card.wqx is a different file, so this is a real save, not the no-op of saving to the direct
  // file.
  s.SaveToFile(dir.File("Card.wqx"));
  TvqStorage t;
  t.LoadFromFile(dir.File("Card.wqx"));
  EXPECT_EQ(t.ReadStream("A"), B("a"));
}

TEST(StorageOpen, DirectModeFileSurvivesResetAndReopens) {
  TScratchFolder dir;
  const std::string card = dir.File("card.wqx");
  TvqStorage s;
  s.OpenDirect(card);
  s.WriteStream("A", B("abc"));
  // Clear empties the container but leaves the direct file and its parts on disk.
  s.Clear();
  EXPECT_EQ(s.StreamCount(), 0);
  s.OpenDirect(card);
  EXPECT_EQ(s.ReadStream("A"), B("abc"));
  s.WriteStream("B", B("more"));
  s.DeleteStream("A");
  s.Clear();
  TvqStorage t;
  t.LoadFromFile(card);
  // The edits after reopening went straight to the file, so t sees "B" and not "A" without any
  // save.
  EXPECT_EQ(t.StreamCount(), 1);
  EXPECT_EQ(t.ReadStream("B"), B("more"));
}

TEST(StorageOpen, DirectModeOnACompactFileEditsItInPlace) {
  TScratchFolder dir;
  const std::string card = dir.File("card.wqx");
  {
    TvqStorage s;
    s.WriteStream("A", B("abc"));
    s.WriteStream("BC", B("defgh"));
    s.SaveToFile(card);
  }
  {
    TvqStorage s;
    s.OpenDirect(card);
    // The new entry grows the index past byte 116, where the compact layout put its data, so "A"
    // and "BC" must move.
    s.WriteStream(std::string(70, 'N'), B("long name"));
    s.WriteStream("A", B("abcdefghijkl"));
  }
  TvqStorage t;
  t.LoadFromFile(card);
  EXPECT_EQ(t.ReadStream("A"), B("abcdefghijkl"));
  EXPECT_EQ(t.ReadStream("BC"), B("defgh"));
  EXPECT_EQ(t.ReadStream(std::string(70, 'n')), B("long name"));
}

TEST(StorageOpen, FileNameAndAutoSaveBindTheFile) {
  TScratchFolder dir;
  const std::string card = dir.File("card.wqx");
  {
    TvqStorage s;
    s.WriteStream("A", B("abc"));
    s.SaveToFile(card);
  }
  TvqStorage s;
  EXPECT_FALSE(s.AutoSave());
  // 10485760 bytes = 10 × 1024 × 1024, the default size the work stream may reach before it moves
  // to a file.
  EXPECT_EQ(s.MemoryCache(), 10485760);
  s.SetFileName(card); // read-only open
  EXPECT_EQ(s.FileName(), card);
  EXPECT_EQ(s.ReadStream("A"), B("abc"));
  // A read-only open has no work file; parts are read from the card itself.
  EXPECT_TRUE(s.WorkFileName().empty());

  // Readers share the file; nobody may edit it in place meanwhile.
  TvqStorage reader;
  reader.LoadFromFile(card);
  TvqStorage editor;
  // Only the reader's shared lock is held here, yet the exclusive direct open is refused with this
  // message.
  EXPECT_EQ(MessageOf([&] { editor.OpenDirect(card); }), "File \"" + card + "\" is in use");
  reader.Clear();

  s.SetAutoSave(true); // re-binds in direct mode
  // In direct mode the card itself is the work file.
  EXPECT_EQ(s.WorkFileName(), card);
  s.WriteStream("B", B("direct"));
  // While s edits the card directly, even a reader is refused.
  EXPECT_EQ(MessageOf([&] { reader.LoadFromFile(card); }), "File \"" + card + "\" is in use");
  s.SetAutoSave(false); // and back
  EXPECT_EQ(s.ReadStream("B"), B("direct"));
  // Back in read-only mode the lock is shared again, and the part written in direct mode stays in
  // the file.
  reader.LoadFromFile(card);
  EXPECT_EQ(reader.ReadStream("B"), B("direct"));

  // An empty name unbinds the file and leaves no parts.
  s.SetFileName("");
  EXPECT_EQ(s.StreamCount(), 0);
}

TEST(StorageOpen, LoadFromStreamCopiesTheStream) {
  TvqStorage s;
  s.WriteStream("A", B("abc"));
  const Bytes file = SaveBytes(s);
  TvqStorage t;
  // The source is a read-only view of the bytes; editing t afterwards must work and must not touch
  // it.
  t.LoadFromStream(TvqConstMemoryStream(file.data(), file.size()));
  EXPECT_EQ(t.ReadStream("A"), B("abc"));
  t.WriteStream("A", B("abcd"));
  EXPECT_EQ(t.ReadStream("A"), B("abcd"));
  // The original container's save is unchanged by t's edit.
  EXPECT_EQ(SaveBytes(s), file);
}

TEST(StorageOpen, ReadStreamSizesAndRewindsTheTarget) {
  TvqStorage s;
  s.WriteStream("A", B("abc"));
  TvqMemoryStream out(Bytes(1000, 'z'));
  out.SetPosition(500);
  // The target is replaced, not written into from its position: 1000 bytes of 'z' become exactly
  // "abc", and the position returns to 0.
  s.ReadStream("A", out);
  EXPECT_EQ(out.Bytes(), B("abc"));
  EXPECT_EQ(out.Position(), 0);
  TvqMemoryStream in(B("xyz and more"));
  in.SetPosition(5);
  s.WriteStream("B", in); // the whole stream, whatever its position
  EXPECT_EQ(s.ReadStream("B"), B("xyz and more"));
}

// ---------------------------------------------------------------------------------------
// Spilling the work stream to a temporary file

class TTmpDirOverride {
public:
  // m_Had tells an unset TMPDIR from one set to an empty value, so the destructor restores exactly
  // the earlier state; the comma joins both assignments under the if.
  explicit TTmpDirOverride(const std::string& value) {
    if (const char* old = std::getenv("TMPDIR")) m_Old = old, m_Had = true;
    ::setenv("TMPDIR", value.c_str(), 1);
  }
  ~TTmpDirOverride() {
    if (m_Had)
      ::setenv("TMPDIR", m_Old.c_str(), 1);
    else
      ::unsetenv("TMPDIR");
  }

private:
  std::string m_Old;
  bool m_Had = false;
};

TEST(StorageSpill, GrowingBeyondMemoryCacheMovesToATemporaryFile) {
  TScratchFolder tmp;
  TTmpDirOverride env(tmp.Path());
  std::string workFile;
  {
    TvqStorage s;
    s.SetMemoryCache(4096);
    s.WriteStream("small", Bytes(100, 's'));
    // 100 bytes stay under the 4096-byte cache, so no work file exists yet.
    EXPECT_TRUE(s.WorkFileName().empty());
    // The 8000 bytes push the work stream past 4096, which moves it into a file under TMPDIR whose
    // name starts with "~TMP".
    s.WriteStream("big", Bytes(8000, 'b'));
    workFile = s.WorkFileName();
    ASSERT_FALSE(workFile.empty());
    EXPECT_EQ(std::filesystem::path(workFile).parent_path(), std::filesystem::path(tmp.Path()));
    EXPECT_EQ(std::filesystem::path(workFile).filename().string().rfind("~TMP", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(workFile));
    // Parts written before the spill are still there after it.
    EXPECT_EQ(s.ReadStream("small"), Bytes(100, 's'));
    EXPECT_EQ(s.ReadStream("big"), Bytes(8000, 'b'));
    // Deleted at reset ...
    s.Clear();
    EXPECT_FALSE(std::filesystem::exists(workFile));
    EXPECT_TRUE(s.WorkFileName().empty());
    s.SetMemoryCache(4096);
    s.WriteStream("big", Bytes(8000, 'c'));
    workFile = s.WorkFileName();
    ASSERT_TRUE(std::filesystem::exists(workFile));
  }
  // ... and at destruction.
  EXPECT_FALSE(std::filesystem::exists(workFile));
  // Nothing else was left in the folder.
  EXPECT_TRUE(tmp.Names().empty());
}

TEST(StorageSpill, ALoadedStreamAboveMemoryCacheGoesStraightToAFile) {
  TScratchFolder tmp;
  TTmpDirOverride env(tmp.Path());
  TvqStorage s;
  s.WriteStream("big", Bytes(20000, 'b'));
  const Bytes file = SaveBytes(s);
  TvqStorage t;
  // With the cache at 1000 bytes, the 20000-byte part is loaded directly into a work file.
  t.SetMemoryCache(1000);
  t.LoadFromStream(TvqMemoryStream(file));
  EXPECT_FALSE(t.WorkFileName().empty());
  EXPECT_EQ(t.ReadStream("big"), Bytes(20000, 'b'));
}

TEST(StorageSpill, FailureRaisesAndKeepsEveryPart) {
  // A folder that does not exist makes creating the work file fail.
  TTmpDirOverride env("/nonexistent/kartolino-no-such-folder");
  TvqStorage s;
  s.SetMemoryCache(4096);
  s.WriteStream("kept", Bytes(1000, 'k'));
  // The write that would spill raises this message and is not applied.
  EXPECT_EQ(MessageOf([&] { s.WriteStream("big", Bytes(8000, 'b')); }),
            "Unable to create temporary file");
  // Only the earlier part remains, still in memory, and later small writes keep working.
  EXPECT_EQ(s.StreamCount(), 1);
  EXPECT_EQ(s.ReadStream("kept"), Bytes(1000, 'k'));
  EXPECT_TRUE(s.WorkFileName().empty());
  s.WriteStream("small", B("still works"));
  EXPECT_EQ(s.ReadStream("small"), B("still works"));
}

// ---------------------------------------------------------------------------------------
// Messages and the lock

TEST(StorageErrors, Messages) {
  TvqStorage s;
  EXPECT_EQ(MessageOf([&] { (void)s.ReadStream("Page0009.xml"); }),
            "Stream \"Page0009.xml\" not found in the storage");
  TvqMemoryStream out;
  EXPECT_EQ(MessageOf([&] { s.ReadStream("x", out); }), "Stream \"x\" not found in the storage");
  // Bytes that do not start with "STOR" are refused with this message.
  EXPECT_EQ(MessageOf([&] { s.LoadFromStream(TvqMemoryStream(B("NOTSTORAGE.........."))); }),
            "File is not a storage file");
  s.WriteStream("A", B("abc"));
  Bytes future = SaveBytes(s);
  // Byte 4 is the first version byte after "STOR"; a 2 there is refused as a future version.
  future[4] = 2;
  EXPECT_EQ(MessageOf([&] { s.LoadFromStream(TvqMemoryStream(future)); }),
            "File is wrong (future) version");

  TvqMemoryStream stream(B("0123456789"));
  std::vector<uint8_t> buffer;
  // The arguments are stream, from, to, count and buffer. Moving 4 bytes from 2 to 5 makes the
  // ranges 2..5 and 5..8 share byte 5, and the move is refused.
  EXPECT_EQ(MessageOf([&] { storage::MoveBlock(stream, 2, 5, 4, buffer); }),
            "Blocks overlap in copying action");
  // Backwards over its own range is safe and allowed.
  storage::MoveBlock(stream, 5, 2, 4, buffer);
  // "5678" at 5..8 is copied to 2..5; the result shows every source byte was read before it was
  // overwritten.
  EXPECT_EQ(stream.Bytes(), B("0156786789"));
  storage::MoveBlock(stream, 0, 6, 4, buffer); // touching, not overlapping
  // "0156" at 0..3 is copied to 6..9.
  EXPECT_EQ(stream.Bytes(), B("0156780156"));
}

// A stream that calls back into the container while the container is reading or writing
// it, as an event handler inside an operation would.
class TReentrantStream : public TvqMemoryStream {
public:
  TReentrantStream(TvqStorage& storage, std::vector<uint8_t> bytes)
      : TvqMemoryStream(std::move(bytes)), m_Storage(storage) {}
  // Any read of this stream by the container calls back into the same container on the same
  // thread.
  void ReadAt(int64_t position, void* buffer, size_t count) const override {
    (void)m_Storage.StreamCount();
    TvqMemoryStream::ReadAt(position, buffer, count);
  }
  // Any write into this stream calls StreamExists on the container from inside its own operation.
  void WriteAt(int64_t position, const void* buffer, size_t count) override {
    (void)m_Storage.StreamExists("A");
    TvqMemoryStream::WriteAt(position, buffer, count);
  }

private:
  TvqStorage& m_Storage;
};

TEST(StorageErrors, ReentryFromTheSameThreadIsRefused) {
  const std::string warning = "Warning: recursive call to vqStorage from event";
  TvqStorage s;
  s.WriteStream("A", B("abc"));
  const Bytes file = SaveBytes(s);
  TReentrantStream callback(s, file);
  // Saving writes into the stream, which reaches WriteAt and so StreamExists.
  EXPECT_EQ(MessageOf([&] { s.SaveToStream(callback); }), warning);
  // Writing a part from this stream reads it through ReadAt; reading a part into it writes through
  // WriteAt.
  EXPECT_EQ(MessageOf([&] { s.WriteStream("B", callback); }), warning);
  EXPECT_EQ(MessageOf([&] { s.ReadStream("A", callback); }), warning);
  // The refused call did not leave the container locked.
  EXPECT_EQ(s.ReadStream("A"), B("abc"));
  // Loading reads the stream, and the refused call inside it makes the load fail.
  EXPECT_EQ(MessageOf([&] { s.LoadFromStream(callback); }), warning);
  EXPECT_EQ(s.StreamCount(), 0); // a failed load leaves the container empty
}

// On its first read, starts a second thread that calls StreamExists on the container while
// LoadFromStream is still running.
class TOtherThreadStream : public TvqMemoryStream {
public:
  TOtherThreadStream(TvqStorage& storage, std::vector<uint8_t> bytes)
      : TvqMemoryStream(std::move(bytes)), m_Storage(storage) {}
  void ReadAt(int64_t position, void* buffer, size_t count) const override {
    // ReadAt may run many times during one load; joinable() lets only the first call start the
    // thread, and m_Thread is mutable because ReadAt is const.
    if (!m_Thread.joinable())
      m_Thread = std::thread([this] {
        try {
          m_Exists = m_Storage.StreamExists("A");
        } catch (const std::exception& e) {
          m_Error = e.what();
        }
      });
    // The pause gives the other thread time to reach StreamExists while the load is still under
    // way.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    TvqMemoryStream::ReadAt(position, buffer, count);
  }
  // Must be called before destruction, since destroying a joinable std::thread calls
  // std::terminate.
  void Join() { m_Thread.join(); }
  mutable bool m_Exists = false;
  mutable std::string m_Error;

private:
  TvqStorage& m_Storage;
  mutable std::thread m_Thread;
};

TEST(StorageErrors, AnotherThreadWaitsInsteadOfBeingRefused) {
  TvqStorage s;
  s.WriteStream("A", B("abc"));
  TOtherThreadStream stream(s, SaveBytes(s));
  s.LoadFromStream(stream);
  stream.Join();
  // An empty error and a true m_Exists show the thread was not refused and saw "A" only after the
  // load had filled the container.
  EXPECT_EQ(stream.m_Error, "");
  EXPECT_TRUE(stream.m_Exists);
}

} // namespace
} // namespace dtp
