// kartolino-cli and the files a card names or has beside it: outside pictures read only
// where allowed and only as regular picture files, every one listed by `check`; every
// picture and clip-art decoded by `check`; a companion that is no regular file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <sys/stat.h>

#include "app/card/card_format_file.h"
#include "engine/codecs/raster_formats.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/kinds/picture/metafile_shape.h"
#include "engine/model/document.h"
#include "engine/persistence/storage.h"
#include "platform/metafile/metafile.h"
#include "platform/metafile/metafile_builder.h"
#include "tests/engine/kinds/picture/picture_fixture.h"
#include "tests/engine/persistence/resource_fixture.h"
#include "tests/engine/persistence/storage_fixture.h"
#include "tests/tools/cli/cli_run.h"
#include "tools/cli/card_cli.h"

namespace dtp {
namespace {

namespace fs = std::filesystem;
using test::TScratchFolder;

// Colour of every placeholder and outside picture, so a pixel of this colour shows that a picture
// was read and drawn.
constexpr TColor32 kPictureColour = 0xFF20C040u;

using TResult = test::TCliResult;
using test::RunCli;

// Replaces every occurrence. The search resumes after the inserted text, so a `to` that contains
// `from` is not replaced again.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Writes `card`, a 40 × 10 mm page with one 10 × 10 mm picture per stored name, side by
// side from the left, each naming its outside file as given.
void WriteCardNaming(const std::string& card, const std::vector<std::string>& stored) {
  // The placeholders are real pictures so the document can load and save the shapes. Their paths
  // are swapped for the stored names afterwards.
  TScratchFolder scratch;
  std::vector<std::string> placeholders;
  {
    TdtpDocument doc;
    doc.SetDefaultPageWidth(40);
    doc.SetDefaultPageHeight(10);
    doc.SetPageWidth(40);
    doc.SetPageHeight(10);
    for (size_t i = 0; i < stored.size(); ++i) {
      placeholders.push_back(scratch.File("platzhalter" + std::to_string(i) + ".png"));
      test::WritePictureFile(placeholders.back(), test::SolidPicture(2, 2, kPictureColour));
      auto shape = std::make_unique<TdtpBitmapShape>();
      TdtpBitmapShape* s = shape.get();
      doc.AddShape(std::move(shape));
      s->Image().LoadFromFile(placeholders.back());
      s->SetStorageMode(rsExternal);
      s->SetBounds(10.0f * float(i), 0, 10, 10);
    }
    doc.SaveToFile(card);
  }
  // The card is reopened as raw storage so the page XML can be edited as text, bypassing the
  // engine.
  TvqStorage storage;
  storage.LoadFromFile(card);
  const std::vector<uint8_t> bytes = storage.ReadStream("Page0001.xml");
  std::string xml(bytes.begin(), bytes.end());
  // Each placeholder path, as written at save time, is replaced by the name the test wants stored,
  // whether relative or absolute.
  for (size_t i = 0; i < stored.size(); ++i) xml = Replaced(xml, placeholders[i], stored[i]);
  storage.WriteStream("Page0001.xml", std::vector<uint8_t>(xml.begin(), xml.end()));
  storage.SaveToFile(card);
}

// Writes `card`, one page with the clip-art `file` kept in the card, width × height mm.
void WriteCardWithClipArt(const std::string& card, const std::string& file, float width,
                          float height) {
  TdtpDocument doc;
  doc.SetPageCount(1);
  doc.SetCurrentPageIndex(0);
  auto shape = std::make_unique<TdtpExposedMetafile>();
  TdtpExposedMetafile* s = shape.get();
  doc.AddShape(std::move(shape));
  s->Image().LoadFromFile(file);
  s->SetBounds(5, 5, width, height);
  doc.SaveToFile(card);
}

// A card folder with a picture beside the card, a FIFO, a text file and a picture in a
// folder of its own next to it.
class CardCliOutside : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(cards);
    fs::create_directories(outer);
    test::WritePictureFile(cards + "/bild.png", test::SolidPicture(2, 2, kPictureColour));
    test::WritePictureFile(outer + "/privat.png", test::SolidPicture(2, 2, kPictureColour));
    // A FIFO named like a picture. Opening it for reading would block, so the tool has to see that
    // it is no regular file.
    ASSERT_EQ(::mkfifo((cards + "/rohr.png").c_str(), 0600), 0);
    // A regular file with a picture extension but text content.
    test::WriteBytes(cards + "/text.png", {'k', 'e', 'i', 'n', ' ', 'B', 'i', 'l', 'd'});
  }

  TScratchFolder root;
  // root is declared before cards and outer, so it is already constructed when their initialisers
  // call root.File.
  std::string cards = root.File("karten"), outer = root.File("privat");
  std::string card = cards + "/karte.wqx";
};

TEST_F(CardCliOutside, CheckListsEveryOutsideFileAndWhatBecameOfIt) {
  // Five names: one present, one missing, the FIFO, the text file, and one that climbs out of the
  // card's folder into outer.
  WriteCardNaming(card, {"bild.png", "fehlt.png", "rohr.png", "text.png", "../privat/privat.png"});
  const std::string listing =
      "outside files:\n"
      "  bild.png -> " +
      cards + "/bild.png: readable\n" + "  fehlt.png -> " + cards + "/fehlt.png: missing\n" +
      "  rohr.png -> " + cards + "/rohr.png: not a regular file\n" + "  text.png -> " + cards +
      "/text.png: not a picture\n" + "  ../privat/privat.png -> " + outer + "/privat.png: ";
  // Only the last listed line depends on the flag. The exit code reports a card error either way
  // because of the three broken files.
  for (const bool allow : {false, true}) {
    std::vector<std::string> args{"check", card};
    if (allow) args.push_back("--allow-outside-files");
    const TResult r = RunCli(args);
    EXPECT_EQ(r.Code, cli::kExitCardError) << allow;
    EXPECT_EQ(r.Out, listing + (allow ? "readable\n" : "outside the card's folder, not read\n"));
    for (const char* problem :
         {"outside file fehlt.png: missing\n", "outside file rohr.png: not a regular file\n",
          "outside file text.png: not a picture\n"})
      EXPECT_NE(r.Err.find(card + ": " + problem), std::string::npos) << problem << r.Err;
    // The file beyond the card's folder never appears on stderr, whether or not it is read.
    EXPECT_EQ(r.Err.find("privat"), std::string::npos) << r.Err;
  }
}

TEST_F(CardCliOutside, APictureBeyondTheCardsFolderIsDrawnOnlyWhenAllowed) {
  // The second picture is named by absolute path, outside the card's folder.
  WriteCardNaming(card, {"bild.png", outer + "/privat.png"});
  const TResult check = RunCli({"check", card});
  // Nothing here is broken, so a file skipped for lying outside the folder is not a card error.
  EXPECT_EQ(check.Code, cli::kExitOk) << check.Err;
  EXPECT_NE(check.Out.find(outer + "/privat.png: outside the card's folder, not read\n"),
            std::string::npos)
      << check.Out;
  EXPECT_NE(check.Out.find(card + ": ok, 1 pages"), std::string::npos) << check.Out;

  const std::string png = root.File("seite.png");
  for (const bool allow : {false, true}) {
    // At 25.4 dpi one pixel is one millimetre, so the page is 40 pixels wide and the pictures
    // cover x 0 to 9 and 10 to 19.
    std::vector<std::string> args{"render", card, "--dpi", "25.4", "-o", png};
    if (allow) args.push_back("--allow-outside-files");
    const TResult r = RunCli(args);
    ASSERT_EQ(r.Code, cli::kExitOk) << r.Err;
    TBitmap32 page;
    TdtpPngFormat().LoadFromFile(png, page, 0, 0, 0);
    ASSERT_EQ(page.Width(), 40);
    EXPECT_EQ(page.Pixel(5, 5), kPictureColour) << "the picture beside the card";
    // Without the flag the second picture is left out and the page stays white there.
    EXPECT_EQ(page.Pixel(15, 5), allow ? kPictureColour : 0xFFFFFFFFu) << allow;
  }
  const TResult info = RunCli({"info", card});
  ASSERT_EQ(info.Code, cli::kExitOk) << info.Err;
}

TEST_F(CardCliOutside, CheckDecodesEveryClipArtAndReportsTheDecodersMessage) {
  // An EMF header that says it is shorter than an EMF header can be.
  std::vector<uint8_t> emf(44, 0);
  emf[0] = 1;
  emf[4] = 44;
  emf[40] = 0x20, emf[41] = 0x45, emf[42] = 0x4D, emf[43] = 0x46;
  // The expected stderr line uses the decoder's own message, so the test does not depend on its
  // wording.
  std::string message;
  try {
    TMetafile::Load(emf);
  } catch (const EMetafileError& e) {
    message = e.what();
  }
  ASSERT_FALSE(message.empty());
  const std::string file = root.File("kaputt.emf");
  test::WriteBytes(file, emf);
  WriteCardWithClipArt(card, file, 10, 10);
  const TResult r = RunCli({"check", card});
  EXPECT_EQ(r.Code, cli::kExitCardError);
  // A clip-art failure is reported on stderr with its page number, and nothing goes to stdout.
  EXPECT_EQ(r.Out, "");
  EXPECT_NE(r.Err.find(card + ": page 1: " + message + "\n"), std::string::npos) << r.Err;
}

TEST_F(CardCliOutside, RenderAndSheetsTellOfAClipArtStoppedByItsWorkBudget) {
  // Twenty thousand lines with a pen wider than the page: the picture stops drawing when
  // its work budget is spent; the page and the sheets are still written, with a warning.
  TMetafileBuilder b(true, {0, 0, 90, 30});
  b.SelectObject(b.CreatePen(PS_SOLID, 16384, 0x0000FF));
  b.MoveTo(0, 0);
  // Alternates between two opposite corners for 20000 segments, each drawn with the wide pen
  // selected above.
  for (int i = 0; i < 20'000; ++i) b.LineTo(i % 2 ? 0 : 90, i % 2 ? 0 : 30);
  const std::string file = root.File("schwer.emf");
  test::WriteBytes(file, b.Finish());
  WriteCardWithClipArt(card, file, 90, 30);
  const TResult render = RunCli({"render", card, "--dpi", "50", "-o", root.File("seite.png")});
  EXPECT_EQ(render.Code, cli::kExitOk) << render.Err;
  EXPECT_TRUE(fs::exists(root.File("seite.png")));
  // The warning names the shape kind, and the budget message ends a line of its own.
  EXPECT_NE(render.Err.find("warning: TdtpExposedMetafile"), std::string::npos) << render.Err;
  EXPECT_NE(render.Err.find(std::string(kMsgMetafileTooMuchWork) + "\n"), std::string::npos)
      << render.Err;
  // Making sheets meets the same budget and still exits successfully.
  const TResult sheets = RunCli({"sheets", card, "--dpi", "50", "-o", root.File("bogen")});
  EXPECT_EQ(sheets.Code, cli::kExitOk) << sheets.Err;
  EXPECT_NE(sheets.Err.find(kMsgMetafileTooMuchWork), std::string::npos) << sheets.Err;
}

TEST_F(CardCliOutside, ACompanionThatIsNoRegularFileIsNotRead) {
  WriteCardNaming(card, {"bild.png"});
  const std::string companion = card::CardFormatFileName(card);
  // Three companions that are not regular files: a FIFO and symlinks to two character devices.
  // Reading any of them would block or never end.
  for (const std::string device : {"fifo", "/dev/zero", "/dev/urandom"}) {
    std::error_code ec;
    // Removes the previous iteration's companion first; the error_code absorbs the failure on the
    // first pass, when none exists yet.
    fs::remove(companion, ec);
    if (device == "fifo")
      ASSERT_EQ(::mkfifo(companion.c_str(), 0600), 0);
    else
      fs::create_symlink(device, companion);
    const TResult info = RunCli({"info", card});
    EXPECT_EQ(info.Code, cli::kExitOk) << device << info.Err;
    const TResult sheets = RunCli({"sheets", card, "--dpi", "10", "-o", root.File("bogen")});
    EXPECT_EQ(sheets.Code, cli::kExitOk) << device << sheets.Err;
    // The companion is skipped, so sheets reports the card format as unknown while info and sheets
    // still succeed.
    EXPECT_NE(sheets.Out.find("card format unknown"), std::string::npos) << sheets.Out;
  }
}

} // namespace
} // namespace dtp
