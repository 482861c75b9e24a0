/*
 * Checks how bitmap resources keep their data in three stored forms (embedded in the card's XML,
 * as a part of the document's storage, and as an outside file) and when they decode it. The tests
 * load, save and reload through XML nodes, then compare bytes and pixels while watching the level,
 * the modified flag and the archive name change as pictures are set, dropped to level 0 and read
 * again. They also pin the exact error messages and check that a failed decode leaves no object
 * and no lock. Further tests check that Assign gives a copy its own part, and that TrimResources
 * keeps only the most recently used pictures decoded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/codecs/raster_formats.h"
#include "engine/model/document.h"
#include "engine/persistence/bitmap_resource.h"
#include "engine/persistence/locked_bitmap.h"
#include "engine/persistence/resource.h"
#include "engine/persistence/resource_thread.h"
#include "platform/core/errors.h"
#include "platform/xml/xml.h"
#include "tests/engine/persistence/resource_fixture.h"
#include "tests/engine/persistence/storage_fixture.h"

namespace dtp {
namespace {

using test::PatternPicture;
using test::SamePixels;
using test::TScratchFolder;

// Writes r under a fresh Image root of doc and returns that root; every caller keeps doc alive
// while it reads the node.
xml::TXmlNode Saved(TdtpResource& r, xml::TXmlDocument& doc) {
  xml::TXmlNode root = doc.CreateRoot("Image");
  r.SaveToXml(root);
  return root;
}

// Matches "TMP", exactly seven digits and the extension; the backslash makes the extension's dot
// literal, so "TMP0000042.qzp" passes while "TMP42.qzp" and "TMP0000042xqzp" do not.
bool IsPartName(const std::string& name, const std::string& ext) {
  return std::regex_match(name, std::regex("TMP[0-9]{7}\\" + ext));
}

TEST(Resource, LoadingAJpgKeepsTheFileBytesAndEmbedsThem) {
  TScratchFolder dir;
  const std::string path = dir.File("photo.jpg");
  test::WritePictureFile(path, PatternPicture(21, 13));
  const std::vector<uint8_t> file = test::ReadFile(path);

  TdtpBitmapResource r;
  int changes = 0, objectChanges = 0;
  r.OnChange = [&](TdtpResource*) { ++changes; };
  r.OnObjectChange = [&](TdtpResource*) { ++objectChanges; };
  r.LoadFromFile(path);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(objectChanges, 1);
  EXPECT_EQ(r.Storage(), rsEmbedded);
  EXPECT_TRUE(r.DataModified());
  EXPECT_EQ(r.Data().Bytes(), file);
  // After loading, the bytes are held at level 1; the first Bitmap() call decodes them and the
  // level becomes 2.
  EXPECT_EQ(r.Level(), 1);
  ASSERT_NE(r.Bitmap(), nullptr);
  EXPECT_EQ(r.Bitmap()->Width(), 21);
  EXPECT_EQ(r.Level(), 2);

  xml::TXmlDocument doc;
  xml::TXmlNode node = Saved(r, doc);
  EXPECT_EQ(node.ReadString("ClassName"), "TdtpBitmapResource");
  // The saved size equals the file's own length, so the JPEG bytes are embedded as read rather
  // than encoded again.
  EXPECT_EQ(node.FindChild("Data").ReadInteger("Size", 0), int64_t(file.size()));
  EXPECT_EQ(node.FindChild("Data").ReadString("Filter"), "Base64");
  EXPECT_EQ(node.ReadString("Storage"), "Embedded");
  EXPECT_FALSE(r.DataModified());

  TdtpBitmapResource back;
  back.LoadFromXml(node);
  EXPECT_EQ(back.Data().Bytes(), file);
  // Kept in the card, the picture keeps only its file's own name, not the path it came from.
  EXPECT_EQ(back.FileName(), "photo.jpg");
  EXPECT_NE(r.FileName(), "photo.jpg");
}

TEST(Resource, ASetPictureIsEncodedAsQzpAndReadBackExactly) {
  const TBitmap32 picture = PatternPicture(17, 9);
  TdtpBitmapResource r;
  r.SetBitmap(&picture);
  // A picture set directly has no file, so FileName is only the extension of the format it is
  // encoded in, and the encoded bytes begin with "QZP".
  EXPECT_EQ(r.FileName(), ".qzp");
  xml::TXmlDocument doc;
  xml::TXmlNode node = Saved(r, doc);
  const std::vector<uint8_t> bytes = r.Data().Bytes();
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "QZP");

  TdtpBitmapResource back;
  back.LoadFromXml(node);
  ASSERT_NE(back.Bitmap(), nullptr);
  EXPECT_TRUE(SamePixels(*back.Bitmap(), picture));
  // Nothing was changed, so a second save writes the same bytes.
  xml::TXmlDocument again;
  // Comparing the compact XML of both saves checks that reloading changed neither the data nor any
  // attribute.
  Saved(back, again);
  EXPECT_EQ(again.WriteCompact(), doc.WriteCompact());
}

TEST(Resource, ArchiveDataGetsOneUniquePartAndKeepsItsName) {
  TdtpDocument document;
  TdtpBitmapResource r;
  r.SetDocument(&document);
  r.SetStorage(rsArchive);
  const TBitmap32 picture = PatternPicture(5, 5);
  r.SetBitmap(&picture);
  const std::string name = r.ArchiveName();
  EXPECT_TRUE(IsPartName(name, ".qzp")) << name;
  const int parts = document.OwnStorage()->StreamCount();
  // Saving twice reuses the one part: the node carries only ArchiveName with no Data child, and
  // the stream count stays the same.
  for (int i = 0; i < 2; ++i) {
    xml::TXmlDocument doc;
    xml::TXmlNode node = Saved(r, doc);
    EXPECT_EQ(node.ReadString("ArchiveName"), name);
    EXPECT_FALSE(node.FindChild("Data"));
  }
  EXPECT_EQ(document.OwnStorage()->StreamCount(), parts);
  EXPECT_EQ(document.Storage()->ReadStream(name), r.Data().Bytes());
  std::vector<std::string> names;
  r.GetResourceNames(names);
  EXPECT_EQ(names, std::vector<std::string>{name});

  // Dropped to level 0 it reads the part again on demand.
  r.SetLevel(0);
  EXPECT_EQ(r.Level(), 0);
  ASSERT_NE(r.Bitmap(), nullptr);
  EXPECT_TRUE(SamePixels(*r.Bitmap(), picture));
}

TEST(Resource, AFileLoadedIntoTheArchiveGetsAPartNameNotItsPath) {
  TScratchFolder dir;
  const std::string path = dir.File("tile.png");
  test::WritePictureFile(path, PatternPicture(6, 4));
  TdtpDocument document;
  TdtpBitmapResource a, b;
  for (TdtpBitmapResource* r : {&a, &b}) {
    r->SetDocument(&document);
    r->SetStorage(rsArchive);
    r->LoadFromFile(path);
  }
  EXPECT_TRUE(IsPartName(a.ArchiveName(), ".png")) << a.ArchiveName();
  // Two resources of one file each own a part: changing one cannot overwrite the other.
  EXPECT_NE(a.ArchiveName(), b.ArchiveName());
  // The part holds the outside file's bytes unchanged.
  EXPECT_EQ(document.Storage()->ReadStream(a.ArchiveName()), test::ReadFile(path));
}

TEST(Resource, AnOutsideFileIsNeverOverwritten) {
  TScratchFolder dir;
  const std::string existing = dir.File("old.png");
  test::WritePictureFile(existing, PatternPicture(3, 3));
  const std::vector<uint8_t> before = test::ReadFile(existing);
  xml::TXmlDocument doc;
  xml::TXmlNode node = doc.CreateRoot("Image");
  // A full path as FileName with Storage External makes the resource read that file while loading,
  // so DataLoaded is already true.
  node.AddChild("FileName").SetValue(existing);
  node.AddChild("Storage").SetValue("External");
  TdtpBitmapResource r;
  r.LoadFromXml(node);
  EXPECT_TRUE(r.DataLoaded());
  const TBitmap32 other = PatternPicture(8, 2, 99);
  // The new picture may not be written over the existing file, so the data stays modified and the
  // file's bytes must still equal those read before.
  r.SetBitmap(&other);
  EXPECT_TRUE(r.DataModified()); // it had nowhere to go
  EXPECT_EQ(test::ReadFile(existing), before);
  // Dropping levels keeps the change that could not be written.
  r.SetLevel(0);
  ASSERT_NE(r.Bitmap(), nullptr);
  EXPECT_TRUE(SamePixels(*r.Bitmap(), other));

  // A file of a name not yet taken is written once.
  const std::string fresh = dir.File("new.png");
  node.FindChild("FileName").SetValue(fresh);
  TdtpBitmapResource w;
  w.LoadFromXml(node);
  // A name not yet taken is reported missing until SetBitmap writes it; afterwards the file equals
  // the resource's data and nothing is left modified.
  EXPECT_TRUE(w.IsMissing());
  w.SetBitmap(&other);
  EXPECT_FALSE(w.DataModified());
  EXPECT_FALSE(w.IsMissing());
  EXPECT_EQ(test::ReadFile(fresh), w.Data().Bytes());
}

TEST(Resource, FailuresRaiseTheirMessages) {
  // Returns the thrown exception's message, or "no error" when f returns normally.
  const auto message = [](auto&& f) -> std::string {
    try {
      f();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "no error";
  };
  TdtpBitmapResource r;
  // Unlock with no prior lock throws and leaves AccessCount at 0.
  EXPECT_EQ(message([&] { r.Unlock(); }), "Access count mismatch");
  EXPECT_EQ(r.AccessCount(), 0);

  int events = 0;
  r.OnChange = r.OnObjectChange = [&](TdtpResource*) { ++events; };
  // A failed LoadFromFile fires no event and leaves the level at 0 and the file name empty.
  EXPECT_EQ(message([&] { r.LoadFromFile("/no/such/picture.png"); }),
            "File does not exist: /no/such/picture.png");
  EXPECT_EQ(events, 0);
  EXPECT_EQ(r.Level(), 0);
  EXPECT_TRUE(r.FileName().empty());

  // Builds an Image node with an embedded Data child holding the given filter, claimed size and
  // buffer text; the unique_ptr keeps the XML document alive while its root is used.
  const auto embedded = [](const char* filter, const char* size, const char* buffer) {
    auto doc = std::make_unique<xml::TXmlDocument>();
    xml::TXmlNode data = doc->CreateRoot("Image").AddChild("Data");
    data.AddChild("Size").SetValue(size);
    data.AddChild("Filter").SetValue(filter);
    data.AddChild("Buffer").SetValue(buffer);
    doc->Root().AddChild("Storage").SetValue("Embedded");
    return doc;
  };
  auto uu = embedded("UUEncode", "3", "QUJD");
  EXPECT_EQ(message([&] { r.LoadFromXml(uu->Root()); }), "Unsupported binary encoding");
  // The claimed size of 9 is more than the buffer holds, which must raise an error instead of
  // giving short data.
  auto lying = embedded("Base64", "9", "QUJD");
  EXPECT_EQ(message([&] { r.LoadFromXml(lying->Root()); }),
            "Embedded data is shorter than its size");
  // BinHex buffers are hex pairs: "414243" reads as the bytes 'A', 'B', 'C'.
  auto binhex = embedded("BinHex", "3", "414243");
  r.LoadFromXml(binhex->Root());
  EXPECT_EQ(r.Data().Bytes(), (std::vector<uint8_t>{'A', 'B', 'C'}));

  // A plain TdtpResource has no way to turn its data into an object or back, so GetObject and
  // SetObject both throw, and neither leaves an access counted.
  TdtpResource plain;
  plain.Data().Assign(reinterpret_cast<const uint8_t*>("xyz"), 3);
  EXPECT_EQ(message([&] { plain.GetObject(); }), "No method for object loading defined");
  EXPECT_EQ(message([&] { plain.SetObject(std::make_unique<TResourceObject>()); }),
            "No method for object storing defined");
  EXPECT_EQ(plain.AccessCount(), 0);
}

TEST(Resource, APictureThatDoesNotDecodeLeavesNoObjectAndNoLock) {
  TdtpBitmapResource r;
  // 64 bytes of 0x5A under a ".png" file name cannot decode, so Bitmap() throws ERasterError.
  const auto garbage = std::vector<uint8_t>(64, 0x5A);
  xml::TXmlDocument doc;
  xml::TXmlNode node = doc.CreateRoot("Image");
  xml::TXmlNode data = node.AddChild("Data");
  data.AddChild("Size").SetValue("64");
  data.AddChild("Filter").SetValue("Base64");
  data.WriteBinary("Buffer", garbage);
  node.AddChild("FileName").SetValue(".png");
  r.LoadFromXml(node);
  EXPECT_THROW(r.Bitmap(), ERasterError);
  EXPECT_EQ(r.Obj(), nullptr);
  // TryLock gives back an empty lock instead of throwing, and no access stays counted.
  TLockedBitmap none = TLockedBitmap::TryLock(&r);
  EXPECT_FALSE(none);
  EXPECT_EQ(r.AccessCount(), 0);
  // The data is kept: saving the card does not lose it.
  EXPECT_EQ(r.Data().Bytes(), garbage);
}

TEST(Resource, AssignCopiesArchiveDataSoEachResourceOwnsItsPart) {
  const TBitmap32 picture = PatternPicture(7, 3);
  TdtpDocument first, second;
  TdtpBitmapResource source;
  source.SetDocument(&first);
  source.SetStorage(rsArchive);
  source.SetBitmap(&picture);
  source.SetLevel(0);

  // The copy goes once into another document and once into the source's own document; in both
  // cases it must end up with a part different from the source's.
  for (TdtpDocument* target : {&second, &first}) {
    TdtpBitmapResource copy;
    copy.SetDocument(target);
    copy.Assign(source);
    EXPECT_TRUE(copy.ArchiveName().empty());
    EXPECT_TRUE(copy.DataModified());
    // Dropped before it was stored, the copy still has its picture ...
    copy.SetLevel(0);
    ASSERT_NE(copy.Bitmap(), nullptr);
    EXPECT_TRUE(SamePixels(*copy.Bitmap(), picture));
    // ... and saving gives it a part of its own in its document.
    xml::TXmlDocument doc;
    Saved(copy, doc);
    EXPECT_NE(copy.ArchiveName(), source.ArchiveName());
    EXPECT_TRUE(target->Storage()->StreamExists(copy.ArchiveName()));
  }
}

// Trimming by hand: the resources listed beyond the first ten lose their decoded picture;
// embedded data stays (it has no other home), outside data is dropped too.
TEST(ResourceTrim, KeepsTheMostRecentlyUsedDecoded) {
  TScratchFolder dir;
  std::vector<std::unique_ptr<TdtpBitmapResource>> rs;
  // Resource 0 reads an outside file; resources 1 to 11 get embedded pictures, each from its own
  // seed.
  for (int i = 0; i < 12; ++i) {
    auto r = std::make_unique<TdtpBitmapResource>();
    if (i == 0) {
      const std::string path = dir.File("outside.png");
      test::WritePictureFile(path, PatternPicture(4, 4));
      r->SetStorage(rsExternal);
      r->LoadFromFile(path);
    } else {
      const TBitmap32 p = PatternPicture(4, 4, uint32_t(i));
      r->SetBitmap(&p);
    }
    rs.push_back(std::move(r));
  }
  for (auto& r : rs) ASSERT_NE(r->Bitmap(), nullptr); // 0 is now the least recently used
  TdtpResourceThread& thread = TdtpResourceThread::Instance();
  TrimResources();
  for (int i = 0; i < 12; ++i) {
    // A resource must have lost its decoded picture exactly when its place in the thread's list is
    // kMaxDecoded or later.
    const bool beyond = thread.IndexOf(rs[size_t(i)].get()) >= TdtpResourceThread::kMaxDecoded;
    EXPECT_EQ(rs[size_t(i)]->Obj() == nullptr, beyond) << i;
  }
  // The outside resource drops to level 0, while embedded resource 1 stays at level 1 with its
  // bytes still held.
  EXPECT_EQ(rs[0]->Level(), 0);
  EXPECT_EQ(rs[1]->Level(), 1);
  EXPECT_EQ(rs[1]->Data().Size() > 0, true);

  // A resource in use is never unloaded.
  {
    // While held keeps rs[0] locked, every other resource is touched so rs[0] becomes least
    // recent, and it must still keep its picture.
    TLockedBitmap held(rs[0].get());
    for (size_t i = 1; i < rs.size(); ++i) rs[i]->Bitmap();
    TrimResources();
    EXPECT_NE(rs[0]->Obj(), nullptr);
  }

  // The byte budget: with room for about two pictures only the first ones keep theirs.
  thread.SetMemoryBudget(2 * 4 * 4 * 4);
  for (auto& r : rs) r->Bitmap();
  TrimResources();
  // The process-wide thread gets its defaults back before the checks, so later tests start from
  // them.
  thread.RestoreDefaults();
  int decoded = 0;
  for (auto& r : rs) decoded += r->Obj() != nullptr;
  EXPECT_LE(decoded, 4);
  EXPECT_NE(rs.back()->Obj(), nullptr); // the most recent one
}

} // namespace
} // namespace dtp
