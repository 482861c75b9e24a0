// Failures name their kind and the file (and part of a card) they concern, which is what
// the window words its messages from. Each row feeds a real damaged input, or a system call
// answering as a full disk or a write-protected folder does, through the engine's own entry
// points; no row may change or leave behind a file.

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

#include "engine/codecs/raster_formats.h"
#include "engine/engine_classes.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/persistence/bitmap_resource.h"
#include "engine/persistence/locked_bitmap.h"
#include "engine/persistence/storage.h"
#include "platform/core/errors.h"
#include "tests/engine/persistence/resource_fixture.h"
#include "tests/engine/persistence/storage_fixture.h"

namespace dtp {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::ReadFile;
using test::TScratchFolder;
using test::WriteFile;

// Name of the card file inside each case's scratch folder; a case whose File is kCard expects the
// error's file name to be folder.File(kCard).
constexpr const char* kCard = "karte.wqx";
// Marker for the Part field, matched by string equality in the test: the error must then name some
// part, whichever it is, so "*" is never itself expected as a part name.
constexpr const char* kAnyPart = "*";

// Builds a two-page document with one shape on each page and saves it, so that the damage cases
// have an Index.xml part and a second page's part to replace or cut.
void WriteCard(const std::string& path) {
  TdtpDocument doc;
  doc.AddShape(std::make_unique<TdtpShape>());
  doc.AddPage(nullptr);
  // Switches to the new page so that the next AddShape puts its shape on the second page.
  doc.SetCurrentPageIndex(1);
  doc.AddShape(std::make_unique<TdtpShape>());
  doc.SaveToFile(path);
}

// Overwrites one stream of an existing container with raw text, saves the result to a sibling
// ".neu" file and renames that over the original, so the card is not saved over the file it was
// loaded from.
void ReplacePart(const std::string& path, const std::string& part, const std::string& text) {
  TvqStorage storage;
  storage.LoadFromFile(path);
  storage.WriteStream(part, Bytes(text.begin(), text.end()));
  const std::string copy = path + ".neu";
  storage.SaveToFile(copy);
  storage.Clear();
  fs::rename(copy, path);
}

// Loads the card and then asks every page to load, so that a damaged page part raises during the
// action and not when a page is first used.
void OpenCard(const std::string& path) {
  TdtpDocument doc;
  doc.LoadFromFile(path);
  for (int i = 0; i < doc.PageCount(); ++i) doc.Pages(i)->EnsureLoaded();
}

// Takes both steps a real use of a picture takes, loading the file and locking its bitmap, so an
// error from either step reaches the test.
void UsePicture(const std::string& path) {
  TdtpBitmapResource picture;
  picture.LoadFromFile(path);
  TLockedBitmap bitmap(&picture);
}

// A 1×1 BMP file whose header claims `width` pixels a row.
void WriteWideBmp(const std::string& path, int32_t width) {
  // Starts from a valid 1×1 picture and patches the 4-byte little-endian field at offset 18, which
  // is the BMP info header's width; the pixel data stays that of one pixel.
  test::WritePictureFile(path, test::SolidPicture(1, 1, 0xFF112233));
  Bytes bytes = ReadFile(path);
  test::PutLE(bytes, 18, 4, width);
  WriteFile(path, bytes);
}

// Writes a container holding only an Index.xml stream; the save cases run this with the replaced
// open or write call.
void SaveContainer(const std::string& path) {
  TvqStorage storage;
  storage.WriteStream("Index.xml", test::B("<Document/>"));
  storage.SaveToFile(path);
}

// What the replaced system calls answer.
int g_Errno = 0;

// Put into FileCalls().Write for saWriteFails cases: sets errno from g_Errno and returns -1, as a
// failing POSIX write does.
long FailWrite(int, const void*, size_t) {
  errno = g_Errno;
  return -1;
}

// Put into FileCalls().Open for saCreateFails cases, so the save fails when it creates its file,
// with errno taken from g_Errno.
int FailOpen(const char*, int, unsigned) {
  errno = g_Errno;
  return -1;
}

// Which file call a case replaces: none, the write call, or the open call.
enum TSystemAnswer { saReal, saWriteFails, saCreateFails };

// One row of the table: Prepare builds the input, Action must throw EDtpError, and the rest is
// what that error has to report.
struct TKindCase {
  const char* Name;
  // Writes the files the failing action meets into the folder.
  std::function<void(const TScratchFolder&)> Prepare;
  // The engine call expected to raise; it gets the same folder Prepare filled.
  std::function<void(const TScratchFolder&)> Action;
  TSystemAnswer Answer;
  // Copied into g_Errno before the action; only the replaced calls read it, so it is 0 for saReal
  // rows.
  int Errno;
  // The kind the raised EDtpError must report.
  TErrorKind Kind;
  const char* File; // in the folder; "" for none
  const char* Part; // "" for none, kAnyPart for any
};

// The table is a function-local static, so it is built once and the references ValuesIn takes from
// it stay valid; the lambdas above are reused as Prepare and Action of several rows.
const std::vector<TKindCase>& KindCases() {
  const auto open = [](const TScratchFolder& d) { OpenCard(d.File(kCard)); };
  const auto text = [](const char* name, const char* content) {
    return [=](const TScratchFolder& d) { WriteFile(d.File(name), test::B(content)); };
  };
  const auto picture = [](const char* name) {
    return [=](const TScratchFolder& d) { UsePicture(d.File(name)); };
  };
  const auto nothing = [](const TScratchFolder&) {};
  // A file already at the save target, so a failed save must leave its three bytes unchanged for
  // the snapshot comparison.
  const auto oldCard = [](const TScratchFolder& d) { WriteFile(d.File(kCard), test::B("alt")); };
  const auto save = [](const TScratchFolder& d) { SaveContainer(d.File(kCard)); };
  static const std::vector<TKindCase> cases = {
      {"a letter named like a card", text(kCard, "Liebe Oma,\n"), open, saReal, 0, ekNotCard, kCard,
       ""},
      {"an empty file", text(kCard, ""), open, saReal, 0, ekNotCard, kCard, ""},
      {"a card cut in half",
       [](const TScratchFolder& d) {
         WriteCard(d.File(kCard));
         Bytes bytes = ReadFile(d.File(kCard));
         // Keeps the first half of the bytes, e.g. 3000 of 6000, so the file starts like a card
         // but its container breaks off; which part then fails is left open by kAnyPart.
         bytes.resize(bytes.size() / 2);
         WriteFile(d.File(kCard), bytes);
       },
       open, saReal, 0, ekDamagedCard, kCard, kAnyPart},
      {"a page part that is not XML",
       [](const TScratchFolder& d) {
         WriteCard(d.File(kCard));
         // The text opens elements it never closes, so the page part cannot be parsed while the
         // rest of the container stays intact.
         ReplacePart(d.File(kCard), "Page0002.xml", "<Page><Shape");
       },
       open, saReal, 0, ekDamagedCard, kCard, "Page0002.xml"},
      {"an index part that is not XML",
       [](const TScratchFolder& d) {
         WriteCard(d.File(kCard));
         ReplacePart(d.File(kCard), "Index.xml", "<Document");
       },
       open, saReal, 0, ekDamagedCard, kCard, "Index.xml"},
      {"a card of a later container version",
       [](const TScratchFolder& d) {
         WriteCard(d.File(kCard));
         Bytes bytes = ReadFile(d.File(kCard));
         // Overwrites byte 4 of a valid card with 0xFF; the row expects this to be reported as
         // ekNewerCard and not as damage.
         bytes.at(4) = 0xFF;
         WriteFile(d.File(kCard), bytes);
       },
       open, saReal, 0, ekNewerCard, kCard, ""},
      {"a card another program holds", [](const TScratchFolder& d) { WriteCard(d.File(kCard)); },
       [](const TScratchFolder& d) {
         // A second descriptor on the card holds an exclusive flock while OpenCard runs; it is
         // closed on both paths, and a throwing OpenCard rethrows only after the close.
         const int other = ::open(d.File(kCard).c_str(), O_RDONLY | O_CLOEXEC);
         // ASSERT_EQ inside this void lambda returns from the lambda without throwing, so raised
         // stays false and the test fails.
         ASSERT_EQ(::flock(other, LOCK_EX), 0);
         try {
           OpenCard(d.File(kCard));
         } catch (...) {
           ::close(other);
           throw;
         }
         ::close(other);
       },
       saReal, 0, ekFileUnreadable, kCard, ""},
      {"a card that is not there", nothing, open, saReal, 0, ekFileMissing, kCard, ""},
      {"a folder named like a card",
       [](const TScratchFolder& d) { fs::create_directory(d.File(kCard)); }, open, saReal, 0,
       ekFileUnreadable, kCard, ""},
      {"a picture that is text", text("bild.jpg", "kein Bild"), picture("bild.jpg"), saReal, 0,
       ekPictureUnreadable, "bild.jpg", ""},
      {"a JPEG that breaks off after its signature", text("bild.jpg", "\xFF\xD8\xFF\xE0kaputt"),
       picture("bild.jpg"), saReal, 0, ekPictureUnreadable, "bild.jpg", ""},
      {"a picture wider than the limit",
       [](const TScratchFolder& d) { WriteWideBmp(d.File("breit.bmp"), 40000); },
       picture("breit.bmp"), saReal, 0, ekPictureTooLarge, "breit.bmp", ""},
      {"a picture that is not there", nothing, picture("fehlt.png"), saReal, 0, ekFileMissing,
       "fehlt.png", ""},
      {"saving onto a full disk", oldCard, save, saWriteFails, ENOSPC, ekDiskFull, kCard, ""},
      {"saving beyond the quota", oldCard, save, saWriteFails, EDQUOT, ekDiskFull, kCard, ""},
      {"saving into a write-protected folder", oldCard, save, saCreateFails, EACCES, ekNoPermission,
       kCard, ""},
      {"saving onto a read-only file system", oldCard, save, saCreateFails, EROFS, ekNoPermission,
       kCard, ""},
      {"saving into a folder that is not there", nothing,
       [](const TScratchFolder& d) { SaveContainer(d.File("fehlt/karte.wqx")); }, saReal, 0,
       ekFolderMissing, "fehlt/karte.wqx", ""},
  };
  return cases;
}

// Lets gtest print a failing case by its Name instead of the struct's raw bytes.
void PrintTo(const TKindCase& c, std::ostream* out) {
  *out << c.Name;
}

// Maps each path under the folder, recursively, to its bytes; directories map to empty Bytes, so
// an added or removed folder also changes the map.
std::map<std::string, Bytes> FilesIn(const TScratchFolder& folder) {
  std::map<std::string, Bytes> files;
  for (const auto& e : fs::recursive_directory_iterator(folder.Path()))
    files[e.path().string()] = e.is_regular_file() ? ReadFile(e.path().string()) : Bytes();
  return files;
}

class ErrorKinds : public ::testing::TestWithParam<TKindCase> {
protected:
  // Classes are registered before every case, as a card's shapes are created from their class
  // names while loading.
  void SetUp() override { RegisterEngineClasses(); }
  // Restores the real file calls even when an assertion ended the test before the catch block ran.
  void TearDown() override { RestoreFileCalls(); }
};

TEST_P(ErrorKinds, NameTheirKindAndSubjectAndChangeNoFile) {
  const TKindCase& c = GetParam();
  TScratchFolder folder;
  c.Prepare(folder);
  // The snapshot is taken after Prepare and before any call is replaced, so the final comparison
  // sees only what the action left.
  const auto before = FilesIn(folder);
  g_Errno = c.Errno;
  // The calls are replaced only after Prepare and FilesIn, which therefore ran with the real ones.
  if (c.Answer == saWriteFails) FileCalls().Write = FailWrite;
  if (c.Answer == saCreateFails) FileCalls().Open = FailOpen;
  bool raised = false;
  try {
    c.Action(folder);
  } catch (const EDtpError& e) {
    raised = true;
    // Restored before the checks so that nothing after the failing action runs on the failing
    // calls.
    RestoreFileCalls();
    EXPECT_EQ(e.Kind(), c.Kind) << e.what();
    // An empty File means the error must carry no file name; otherwise it must be the full path in
    // the scratch folder, e.g. folder.File("bild.jpg").
    EXPECT_EQ(e.FileName(), std::string(c.File).empty() ? "" : folder.File(c.File)) << e.what();
    if (std::string(c.Part) == kAnyPart)
      EXPECT_FALSE(e.PartName().empty()) << e.what();
    else
      EXPECT_EQ(e.PartName(), c.Part) << e.what();
  }
  // An action that returns normally leaves raised false; an exception of another type leaves the
  // test body and fails it.
  EXPECT_TRUE(raised);
  // Every path and every byte must match the snapshot: no partial or extra file remains, and an
  // older card at a failed save's target keeps its content.
  EXPECT_EQ(FilesIn(folder), before);
}

INSTANTIATE_TEST_SUITE_P(Failures, ErrorKinds, ::testing::ValuesIn(KindCases()),
                         [](const ::testing::TestParamInfo<TKindCase>& info) {
                           std::string name;
                           // Each character that is not a letter or digit becomes '_', since gtest
                           // needs identifier-like names: "a card cut in half" becomes
                           // "a_card_cut_in_half".
                           for (const char* p = info.param.Name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

} // namespace
} // namespace dtp
