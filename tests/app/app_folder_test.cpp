// The application's folder: where it is looked for (the environment, beside the executable,
// the installed layout), and that the files the application reads from it are shipped.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/card/app_folder.h"
#include "app/card/card_formats.h"
#include "engine/codecs/raster_formats.h"

namespace dtp::card {
namespace {

namespace fs = std::filesystem;

// A scratch tree, and KARTOLINO_ASSETS as the test found it restored afterwards.
class AppFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (const char* env = std::getenv("KARTOLINO_ASSETS")) m_SavedEnv = env;
    m_Root = fs::temp_directory_path() /
             ("kartolino-app-folder-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_Root);
    fs::create_directories(m_Root);
  }
  void TearDown() override {
    if (m_SavedEnv)
      setenv("KARTOLINO_ASSETS", m_SavedEnv->c_str(), 1);
    else
      unsetenv("KARTOLINO_ASSETS");
    fs::remove_all(m_Root);
  }
  std::string Path(const std::string& relative) const { return (m_Root / relative).string(); }
  void MakeFolder(const std::string& relative) const { fs::create_directories(m_Root / relative); }

  fs::path m_Root;
  std::optional<std::string> m_SavedEnv;
};

struct TSearchCase {
  const char* Name;
  std::vector<const char*> Folders; // created under the scratch tree
  const char* Env;                  // relative to the tree; nullptr: unset, "": set but empty
  const char* Expected;             // relative to the tree, ends with '/'; "": none found
};

TEST_F(AppFolderTest, SearchOrder) {
  const TSearchCase cases[] = {
      {"build tree: assets beside the executable", {"bin/assets/img"}, nullptr, "bin/assets/"},
      {"installed: share/kartolino above bin",
       {"bin", "share/kartolino/img"},
       nullptr,
       "share/kartolino/"},
      {"beside wins over installed",
       {"bin/assets/img", "share/kartolino/img"},
       nullptr,
       "bin/assets/"},
      {"the environment wins", {"own/img", "bin/assets/img"}, "own", "own/"},
      {"environment without img/ is passed over", {"own", "bin/assets/img"}, "own", "bin/assets/"},
      {"environment naming nothing is passed over",
       {"bin", "share/kartolino/img"},
       "missing",
       "share/kartolino/"},
      {"empty environment is ignored", {"bin/assets/img"}, "", "bin/assets/"},
      {"a folder without img/ does not count", {"bin/assets", "share/kartolino"}, nullptr, ""},
  };
  for (const TSearchCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove_all(m_Root);
    for (const char* folder : c.Folders) MakeFolder(folder);
    MakeFolder("bin");
    if (!c.Env)
      unsetenv("KARTOLINO_ASSETS");
    else
      setenv("KARTOLINO_ASSETS", *c.Env ? Path(c.Env).c_str() : "", 1);
    const std::string expected = *c.Expected ? Path(c.Expected) : "";
    EXPECT_EQ(AppFolderFor(Path("bin")), expected);
    EXPECT_EQ(AppFolderFor(Path("bin") + "/"), expected);
  }
}

TEST_F(AppFolderTest, RunningProgramTakesTheEnvironment) {
  MakeFolder("own/img");
  setenv("KARTOLINO_ASSETS", Path("own").c_str(), 1);
  EXPECT_EQ(AppFolder(), Path("own/"));
  EXPECT_EQ(ExecutableFolder().back(), '/');
}

// The files the application reads from its folder, as the repository ships them.
const fs::path kAssets = fs::path(KARTOLINO_SOURCE_DIR) / "assets";

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ShippedFiles, EveryFormatPreviewIsADrawing) {
  std::set<std::string> previews;
  for (TCardFormatId format : kCardFormats) previews.insert(CardFormat(format).Preview);
  EXPECT_EQ(previews, (std::set<std::string>{"0.bmp", "1.bmp", "4.bmp", "5.bmp", "8.bmp"}));
  for (const std::string& name : previews) {
    SCOPED_TRACE(name);
    const fs::path file = kAssets / name;
    ASSERT_TRUE(fs::is_regular_file(file));
    const std::string bytes = ReadFile(file);
    ASSERT_GT(bytes.size(), 30u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<uint8_t>(bytes[28]), 24) << "bits per pixel";
    TBitmap32 picture;
    TdtpBmpFormat().LoadFromFile(file.string(), picture, 0, 0, 0);
    ASSERT_EQ(picture.Width(), 240);
    ASSERT_EQ(picture.Height(), 170);
    // A diagram: mostly white paper, but a good share of lines, panels and text in
    // several colours.
    std::set<TColor32> colors;
    int inked = 0;
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) {
        const TColor32 c = picture.Pixel(x, y) & 0xFFFFFF;
        colors.insert(c);
        inked += c != 0xFFFFFF;
      }
    EXPECT_GT(inked, picture.Width() * picture.Height() / 10);
    EXPECT_LT(inked, picture.Width() * picture.Height() * 9 / 10);
    EXPECT_GT(colors.size(), 20u);
  }
}

TEST(ShippedFiles, IconIsACardOnATransparentGround) {
  const fs::path file = kAssets / "icons" / "kartolino.png";
  ASSERT_TRUE(fs::is_regular_file(file));
  TBitmap32 icon;
  TdtpPngFormat().LoadFromFile(file.string(), icon, 0, 0, 0);
  ASSERT_EQ(icon.Width(), 256);
  ASSERT_EQ(icon.Height(), 256);
  for (const auto& [x, y] : {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}})
    EXPECT_EQ(icon.Pixel(x, y) >> 24, 0u) << x << "," << y;
  EXPECT_EQ(icon.Pixel(128, 128) >> 24, 255u);
  std::set<uint32_t> alphas;
  for (int x = 0; x < 256; ++x) alphas.insert(icon.Pixel(x, 128) >> 24);
  EXPECT_GT(alphas.size(), 2u) << "edges are antialiased";
}

// The pictures a help page shows (src="NAME"): each a file beside it, so the page needs
// nothing from outside the help folder.
std::vector<std::string> PicturesOf(const std::string& page) {
  std::vector<std::string> names;
  const std::string key = "src=\"";
  for (size_t at = page.find("src="); at != std::string::npos; at = page.find("src=", at + 1)) {
    if (page.compare(at, key.size(), key) != 0) {
      names.push_back(page.substr(at, 12)); // not quoted: reported as it stands
      continue;
    }
    const size_t end = page.find('"', at + key.size());
    names.push_back(page.substr(at + key.size(), end - at - key.size()));
  }
  return names;
}

// Each help page is self-contained HTML in its language: the pictures it shows lie beside it
// in the help folder, and it names nothing else outside itself.
TEST(ShippedFiles, HelpPageIsSelfContainedGermanHtml) {
  struct TPage {
    const char* File;
    const char* Lang;
    const char* Umlauts; // a word written as UTF-8
    std::vector<const char*> Topics;
  };
  const TPage pages[] = {
      {"index.htm",
       "de",
       "Außenseite",
       {"Neue Karte", ".wqx2", "Karte drucken", "Einstellungen", "Rückgängig"}},
      {"index_en.htm", "en", "–", {"New card", ".wqx2", "Print card", "Settings", "Undo"}},
  };
  for (const TPage& p : pages) {
    SCOPED_TRACE(p.File);
    const fs::path file = kAssets / "hilfe" / p.File;
    ASSERT_TRUE(fs::is_regular_file(file));
    const std::string page = ReadFile(file);
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find(std::string("<html lang=\"") + p.Lang + "\">"), std::string::npos);
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(page.find(p.Umlauts), std::string::npos) << "written as UTF-8";
    for (const char* outside : {"http:", "https:", "<link", "@import", "url("})
      EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    for (const std::string& picture : PicturesOf(page)) {
      EXPECT_EQ(picture.find_first_of("/\\:"), std::string::npos) << picture;
      EXPECT_TRUE(fs::is_regular_file(kAssets / "hilfe" / picture)) << picture;
    }
    for (const char* topic : p.Topics) EXPECT_NE(page.find(topic), std::string::npos) << topic;
  }
}

// What the picture check above lets through and what it does not.
TEST(ShippedFiles, HelpPicturesAreFilesBesideThePage) {
  EXPECT_EQ(PicturesOf("<p>kein Bild</p>"), std::vector<std::string>{});
  EXPECT_EQ(PicturesOf("<img src=\"falz-0.png\"> <img src=\"a/b.png\">"),
            (std::vector<std::string>{"falz-0.png", "a/b.png"}));
  EXPECT_EQ(PicturesOf("<img src=http://x/y.png>"), std::vector<std::string>{"src=http://x"});
}

} // namespace
} // namespace dtp::card
