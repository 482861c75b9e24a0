// Outside files a card names: where they are looked for, which may be read, and that
// nothing but a regular picture file is ever read. Also the file a card is saved to: only a
// regular file is replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/codecs/raster_stream.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/persistence/storage.h"
#include "engine/persistence/storage_file_writer.h"
#include "platform/metafile/metafile_builder.h"
#include "tests/engine/kinds/picture/picture_fixture.h"
#include "tests/engine/persistence/resource_fixture.h"
#include "tests/engine/persistence/storage_fixture.h"

namespace dtp {
namespace {

namespace fs = std::filesystem;
using test::TScratchFolder;

// The solid colour of every test picture, used to detect whether a picture was drawn.
constexpr TColor32 kPictureColour = 0xFFE02010u;

std::string Text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The search resumes after the inserted text, so a replacement that itself contains `from` is not
// replaced again; e.g. ("@/bild.png", "@", "/x") gives "/x/bild.png".
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Writes `card`: one 20 × 20 mm page whose only shape, a picture over the whole page,
// names `stored` as its outside file.
void WriteCardNaming(const std::string& card, const std::string& stored) {
  // A real picture is loaded first so the shape saves with a file name. That name is then swapped
  // in the saved page XML for `stored`, so the card can name any path, including ones that are not
  // pictures or do not exist.
  TScratchFolder scratch;
  const std::string picture = scratch.File("vorlage.png");
  test::WritePictureFile(picture, test::SolidPicture(4, 4, kPictureColour));
  {
    TdtpDocument doc;
    doc.SetDefaultPageWidth(20);
    doc.SetDefaultPageHeight(20);
    doc.SetPageWidth(20);
    doc.SetPageHeight(20);
    auto shape = std::make_unique<TdtpBitmapShape>();
    TdtpBitmapShape* s = shape.get();
    doc.AddShape(std::move(shape));
    s->Image().LoadFromFile(picture);
    s->SetStorageMode(rsExternal);
    s->SetBounds(0, 0, 20, 20);
    doc.SaveToFile(card);
  }
  TvqStorage storage;
  storage.LoadFromFile(card);
  const std::string xml = Replaced(Text(storage.ReadStream("Page0001.xml")), picture, stored);
  storage.WriteStream("Page0001.xml", std::vector<uint8_t>(xml.begin(), xml.end()));
  storage.SaveToFile(card);
}

// The centre pixel of page 1 drawn at 1 pixel per mm.
TColor32 PageCentre(TdtpDocument& doc) {
  // The bitmap is cleared to white first, so a picture that is not drawn leaves the centre pixel
  // at 0xFFFFFFFF.
  TdtpPage& page = *doc.Pages(0);
  page.EnsureLoaded();
  TBitmap32 out(20, 20);
  out.Clear(0xFFFFFFFFu);
  page.DrawTo(out, {0, 0, 20, 20}, 1, false);
  return out.Pixel(10, 10);
}

// The process's working folder elsewhere for a scope, so that a name resolved against it
// would not find the file.
class TWorkingFolder {
public:
  explicit TWorkingFolder(const std::string& folder) : m_Old(fs::current_path()) {
    fs::current_path(folder);
  }
  // The error_code overload keeps the destructor from throwing if the old folder cannot be
  // restored.
  ~TWorkingFolder() {
    std::error_code ec;
    fs::current_path(m_Old, ec);
  }

private:
  fs::path m_Old;
};

TEST(OutsideFiles, ReadFromTheCardsFolderAndBeyondItOnlyOnceAllowed) {
  struct Case {
    const char* what;
    std::string stored;        // as the card names it; "@" stands for the outer folder
    TOutsideFileState refused; // before the card allows outside files
  };
  const Case cases[] = {
      {"a file beside the card", "bild.png", ofsReadable},
      {"a file below the card's folder", "unten/bild.png", ofsReadable},
      {"a relative name leading out of the folder", "../aussen/bild.png", ofsRefused},
      {"an absolute name outside", "@/bild.png", ofsRefused},
      {"a link beside the card to a file outside", "verweis.png", ofsRefused},
  };
  for (const Case& c : cases) {
    // Fresh folders for each case, so no file or link survives into the next one.
    TScratchFolder root, elsewhere;
    const std::string cards = root.File("karten"), outer = root.File("aussen");
    fs::create_directories(cards + "/unten");
    fs::create_directories(outer);
    for (const std::string& f :
         {cards + "/bild.png", cards + "/unten/bild.png", outer + "/bild.png"})
      test::WritePictureFile(f, test::SolidPicture(4, 4, kPictureColour));
    // The link lies beside the card but points into the outer folder; the "link" case expects it
    // to be refused like a name that leads outside.
    fs::create_symlink(outer + "/bild.png", cards + "/verweis.png");
    const std::string card = cards + "/karte.wqx";
    WriteCardNaming(card, Replaced(c.stored, "@", outer));
    // Relative names must not depend on where the program was started.
    TWorkingFolder cwd(elsewhere.Path());

    TdtpDocument doc;
    doc.LoadFromFile(card);
    // Before outside files are allowed, the picture is drawn only when its state is readable;
    // otherwise the page stays white.
    EXPECT_EQ(PageCentre(doc), c.refused == ofsReadable ? kPictureColour : 0xFFFFFFFFu) << c.what;
    ASSERT_EQ(doc.OutsideFiles().size(), 1u) << c.what;
    EXPECT_EQ(doc.OutsideFiles()[0].Stored, Replaced(c.stored, "@", outer)) << c.what;
    EXPECT_EQ(doc.OutsideFiles()[0].State, c.refused) << c.what;
    EXPECT_EQ(doc.RefusedOutsideFiles().size(), c.refused == ofsRefused ? 1u : 0u) << c.what;

    // Allowing outside files makes every case's picture readable and drawn, without marking the
    // card changed.
    doc.SetOutsideFilesAllowed(true);
    EXPECT_EQ(PageCentre(doc), kPictureColour) << c.what;
    EXPECT_EQ(doc.OutsideFiles()[0].State, ofsReadable) << c.what;
    EXPECT_FALSE(doc.HasUnsavedChanges()) << c.what << ": allowing is no change of the card";
  }
}

TEST(OutsideFiles, NothingButARegularPictureFileIsRead) {
  TScratchFolder dir;
  // Fake pictures: a FIFO, links to endless devices, a folder and a text file with a .png name.
  ASSERT_EQ(::mkfifo(dir.File("rohr.png").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir.File("null.png"));
  fs::create_symlink("/dev/urandom", dir.File("zufall.png"));
  fs::create_directory(dir.File("ordner.png"));
  test::WriteBytes(dir.File("text.png"), {'k', 'e', 'i', 'n', ' ', 'B', 'i', 'l', 'd'});
  struct Case {
    std::string stored;
    TOutsideFileState state;
    const char* message;
  };
  const Case cases[] = {
      {"rohr.png", ofsNotRegular, kMsgOutsideFileNotRegular},
      {"null.png", ofsNotRegular, kMsgOutsideFileNotRegular},
      {"zufall.png", ofsNotRegular, kMsgOutsideFileNotRegular},
      {"ordner.png", ofsNotRegular, kMsgOutsideFileNotRegular},
      {"/dev/zero", ofsNotRegular, kMsgOutsideFileNotRegular},
      {"/etc/passwd", ofsNotPicture, kMsgOutsideFileNotPicture},
      {"text.png", ofsNotPicture, kMsgOutsideFileNotPicture},
      {"fehlt.png", ofsMissing, kMsgResourceFileMissing},
  };
  // Every case reuses one card path; `WriteCardNaming` replaces it each time.
  for (const Case& c : cases) {
    const std::string card = dir.File("karte.wqx");
    WriteCardNaming(card, c.stored);
    TdtpDocument doc;
    std::vector<std::string> reported;
    doc.OnLoadError = [&](TdtpDocument*, TdtpShape*, const std::string& e) {
      reported.push_back(e);
    };
    doc.LoadFromFile(card);
    // Even with outside files allowed, nothing is drawn or loaded. The load error text names the
    // file as it is stored in the card.
    doc.SetOutsideFilesAllowed(true);
    EXPECT_EQ(PageCentre(doc), 0xFFFFFFFFu) << c.stored;
    ASSERT_EQ(doc.OutsideFiles().size(), 1u) << c.stored;
    EXPECT_EQ(doc.OutsideFiles()[0].State, c.state) << c.stored;
    auto* shape = dynamic_cast<TdtpBitmapShape*>(doc.Pages(0)->Shapes(0));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Image().OutsideProblem(), FormatMessage(c.message, {c.stored})) << c.stored;
    EXPECT_EQ(shape->Image().Data().Size(), 0) << c.stored;
  }
}

TEST(OutsideFiles, EveryPictureFormatTheProgramReadsIsRead) {
  TScratchFolder dir;
  for (const char* ext : {".bmp", ".jpg", ".png", ".gif", ".qzp"})
    test::WritePictureFile(dir.File(std::string("bild") + ext),
                           test::SolidPicture(5, 3, kPictureColour));
  // Builds a metafile of one rectangle, enhanced or not, with the given units-per-inch value;
  // "schlicht.wmf" is made with 0.
  const auto metafile = [&](const std::string& name, bool enhanced, int unitsPerInch) {
    TMetafileBuilder b(enhanced, {0, 0, 20, 10}, unitsPerInch);
    b.Rectangle(1, 1, 19, 9);
    const std::vector<uint8_t> bytes = b.Finish();
    test::WriteBytes(dir.File(name), bytes);
  };
  metafile("bild.emf", true, 96);
  metafile("bild.wmf", false, 96);
  metafile("schlicht.wmf", false, 0);
  // The name's extension does not decide: the bytes do.
  fs::copy_file(dir.File("bild.png"), dir.File("bild.txt"));
  for (const char* name : {"bild.bmp", "bild.jpg", "bild.png", "bild.gif", "bild.qzp", "bild.emf",
                           "bild.wmf", "schlicht.wmf", "bild.txt"}) {
    // A resource is read straight from XML without a document. It must load every byte of the
    // file, as the size check against `file_size` shows.
    xml::TXmlDocument doc;
    xml::TXmlNode node = doc.CreateRoot("Image");
    node.WriteString("FileName", dir.File(name));
    node.WriteString("Storage", "External");
    TdtpResource r;
    r.LoadFromXml(node);
    EXPECT_EQ(r.OutsideState(), ofsReadable) << name;
    EXPECT_EQ(r.Data().Size(), int64_t(fs::file_size(dir.File(name)))) << name;
  }
}

TEST(OutsideFiles, ARefusedFileIsNeitherOpenedNorMissingAndIsSavedAsItWasRead) {
  TScratchFolder dir;
  const std::string card = dir.File("karte.wqx");
  // /proc/self/mem would fail or hang a reader that opened it; it is never opened.
  for (const std::string stored : {"/proc/self/mem", "/etc/passwd"}) {
    WriteCardNaming(card, stored);
    TdtpDocument doc;
    doc.LoadFromFile(card);
    auto* shape = dynamic_cast<TdtpBitmapShape*>(doc.Pages(0)->Shapes(0));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Image().OutsideState(), ofsRefused) << stored;
    EXPECT_FALSE(shape->Image().IsMissing()) << stored;
    EXPECT_TRUE(shape->Image().HasContent()) << stored;
    // Marking the page modified forces it to be written again, so the saved name comes from the
    // loaded resource, not from the old stream.
    doc.Pages(0)->SetModified(true);
    doc.SaveToFile(card);
    TvqStorage saved;
    saved.LoadFromFile(card);
    EXPECT_NE(Text(saved.ReadStream("Page0001.xml")).find("<FileName>" + stored + "</FileName>"),
              std::string::npos)
        << stored;
  }
}

TEST(OutsideFiles, ARefusedPrivatePictureNeverReachesTheThumbnail) {
  TScratchFolder cards, privateFolder;
  const std::string picture = privateFolder.File("privat.png");
  test::WritePictureFile(picture, test::SolidPicture(4, 4, kPictureColour));
  const std::string card = cards.File("karte.wqx");
  // Each call rewrites the card, so both runs start from the same file.
  const auto thumbnailShowsPicture = [&](bool allow) {
    WriteCardNaming(card, picture);
    TdtpDocument doc;
    doc.LoadFromFile(card);
    doc.SetOutsideFilesAllowed(allow);
    doc.Pages(0)->SetModified(true); // the thumbnail is drawn again on saving
    doc.SaveToFile(card);
    TvqStorage saved;
    saved.LoadFromFile(card);
    const std::vector<uint8_t> bytes = saved.ReadStream("Thumb0001.bmp");
    TRasterViewStream in(bytes);
    TBitmap32 thumb;
    TdtpBmpFormat().LoadFromStream(&in, thumb, 0, 0, 0);
    for (int y = 0; y < thumb.Height(); ++y)
      for (int x = 0; x < thumb.Width(); ++x)
        if ((thumb.Pixel(x, y) | 0xFF000000u) == kPictureColour) return true;
    return false;
  };
  EXPECT_FALSE(thumbnailShowsPicture(false));
  // The allowed run shows the pixel scan can see the picture, so the false result above is
  // meaningful.
  EXPECT_TRUE(thumbnailShowsPicture(true)) << "the check above would see the picture";
}

TEST(OutsideFiles, APictureKeptInTheCardStoresOnlyItsFilesOwnName) {
  TScratchFolder dir;
  const std::string picture = dir.File("urlaub.png");
  test::WritePictureFile(picture, test::SolidPicture(3, 3, kPictureColour));
  for (const TdtpResourceStorage storage : {rsEmbedded, rsArchive, rsExternal}) {
    TdtpDocument doc;
    auto shape = std::make_unique<TdtpBitmapShape>();
    TdtpBitmapShape* s = shape.get();
    doc.AddShape(std::move(shape));
    s->Image().LoadFromFile(picture);
    s->SetStorageMode(storage);
    const std::string card = dir.File("karte.wqx");
    doc.SaveToFile(card);
    TvqStorage saved;
    saved.LoadFromFile(card);
    const std::string xml = Text(saved.ReadStream("Page0001.xml"));
    // Only external storage keeps the full path; embedded and archive storage keep just
    // "urlaub.png", and the folder's path must not appear anywhere in the page XML.
    const std::string expected = storage == rsExternal ? picture : "urlaub.png";
    EXPECT_NE(xml.find("<FileName>" + expected + "</FileName>"), std::string::npos)
        << ResourceStorageText(storage) << "\n"
        << xml;
    if (storage != rsExternal) {
      EXPECT_EQ(xml.find(dir.Path()), std::string::npos) << ResourceStorageText(storage);
    }
  }
}

TEST(SaveTarget, ATargetThatIsNoRegularFileIsRefusedBeforeAnythingIsOpened) {
  TScratchFolder dir;
  ASSERT_EQ(::mkfifo(dir.File("rohr.wqx").c_str(), 0600), 0);
  fs::create_directory(dir.File("ordner.wqx"));
  fs::create_symlink("/dev/null", dir.File("null.wqx"));
  struct Case {
    std::string target;
    std::string refused; // the file named in the message
  };
  // For the link, the message names the file the link points to, /dev/null, not the link itself.
  const Case cases[] = {{dir.File("rohr.wqx"), dir.File("rohr.wqx")},
                        {dir.File("ordner.wqx"), dir.File("ordner.wqx")},
                        {dir.File("null.wqx"), "/dev/null"}};
  for (const Case& c : cases) {
    TdtpDocument doc;
    doc.SetPageCount(1);
    try {
      doc.SaveToFile(c.target);
      ADD_FAILURE() << c.target << ": saved";
    } catch (const EDtpError& e) {
      EXPECT_EQ(std::string(e.what()), FormatMessage(kMsgSaveTargetNotRegular, {c.refused}));
    }
  }
  // `lstat` does not follow links, so this checks the FIFO itself is still a FIFO. Three names in
  // the folder mean no temporary or partial file was left next to the targets.
  struct stat st {};
  ASSERT_EQ(::lstat(dir.File("rohr.wqx").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "rohr.wqx is still there";
  EXPECT_EQ(dir.Names().size(), 3u) << "no file was left beside the targets";
}

} // namespace
} // namespace dtp
