// The picture folder as the picture browser reads it: categories from folders, entries
// named after their files (only the first letter raised: "herz-mit-pfeil" reads "Herz mit
// pfeil"), a search that ignores case and umlaut spelling; and the bundled folder itself.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/card/clipart_library.h"

namespace dtp::card {
namespace {

namespace fs = std::filesystem;

const std::string kAssets = std::string(KARTOLINO_SOURCE_DIR) + "/assets/img";

class ClipArtLibraryTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_Root = fs::temp_directory_path() /
             ("kartolino-library-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_Root);
    for (const char* f :
         {"herz.emf", "hintergrund-rosa.png", "Natur/gaensebluemchen.emf", "Natur/Käfer.WMF",
          "Natur/Blume_rot.jpeg", "Rahmen & Ecken/ecke-ranke.emf", "Liebe/herz-mit-pfeil.wmf",
          "Liebe/liesmich.txt", "Liebe/.versteckt.emf", ".cache/herz.emf", "Leer/notiz.txt",
          "Feste/Ostern/osterei.wmf", "Über uns/Übung.gif"}) {
      fs::create_directories((m_Root / f).parent_path());
      std::ofstream(m_Root / f) << "x";
    }
    m_Lib = TClipArtLibrary::Read(m_Root.string());
  }
  void TearDown() override { fs::remove_all(m_Root); }

  static std::vector<std::string> Names(const std::vector<const TLibraryEntry*>& entries) {
    std::vector<std::string> names;
    for (const TLibraryEntry* e : entries) names.push_back(e->Name);
    return names;
  }

  fs::path m_Root;
  TClipArtLibrary m_Lib;
};

using Strings = std::vector<std::string>;

// The bundled pictures' files are named in ASCII; their captions are written as German is
// written.
TEST(PictureCaptions, ASCIISpellingsGetTheirUmlautsBack) {
  const struct {
    const char* stem;
    const char* caption;
  } cases[] = {
      {"gaensebluemchen", "Gänseblümchen"},
      {"sektglaeser", "Sektgläser"},
      {"christbaumkugel", "Christbaumkugel rot"},
      {"christbaumkugel-blau", "Christbaumkugel blau"},
      {"hintergrund-fruehling", "Hintergrund Frühling"},
      {"marmor-gruen", "Marmor grün"},
      {"aquarell-gruen", "Aquarell grün"},
      {"Gaensebluemchen_gelb", "Gänseblümchen gelb"},
      // Words not known keep their spelling: "ue" is not always "ü".
      {"feuerwerk", "Feuerwerk"},
      {"aktuell-blau", "Aktuell blau"},
      {"füßchen", "Füßchen"},
      {"herz-mit-pfeil", "Herz mit pfeil"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PictureDisplayName(c.stem), c.caption) << c.stem;
}

// Every bundled picture's caption is written with umlauts where German has them.
TEST(PictureCaptions, NoBundledCaptionSpellsAnUmlautOut) {
  const TClipArtLibrary lib = TClipArtLibrary::Read(kAssets);
  ASSERT_FALSE(lib.Entries().empty());
  for (const TLibraryEntry& e : lib.Entries())
    for (const char* ascii : {"ae", "oe", "uem", "uen", "ues", "uet", "ueck", "uer"})
      if (e.Name.find(ascii) != std::string::npos && e.Name.find("euer") == std::string::npos)
        ADD_FAILURE() << e.Name << " (" << e.File << ")";
}

TEST_F(ClipArtLibraryTest, CategoriesAreTheFoldersThatHoldPictures) {
  // Sorted as spoken ("Über" as "Ueber"); hidden folders, folders with no picture left out.
  EXPECT_EQ(m_Lib.Categories(),
            (Strings{"", "Feste/Ostern", "Liebe", "Natur", "Rahmen & Ecken", "Über uns"}));
  EXPECT_EQ(Names(m_Lib.InCategory("")), (Strings{"Herz", "Hintergrund rosa"}));
  EXPECT_EQ(Names(m_Lib.InCategory("Natur")), (Strings{"Blume rot", "Gänseblümchen", "Käfer"}));
  EXPECT_EQ(Names(m_Lib.InCategory("Liebe")), (Strings{"Herz mit pfeil"}));
  EXPECT_EQ(Names(m_Lib.InCategory("Über uns")), (Strings{"Übung"}));
  EXPECT_TRUE(m_Lib.InCategory("Leer").empty());
  EXPECT_EQ(m_Lib.Entries().size(), 9u);
}

TEST_F(ClipArtLibraryTest, EntriesKnowTheirFileAndWhetherTheyAreClipArt) {
  const auto found = m_Lib.Search("käfer");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->File, (m_Root / "Natur/Käfer.WMF").string());
  EXPECT_TRUE(found[0]->ClipArt);
  const auto photo = m_Lib.Search("blume rot");
  ASSERT_EQ(photo.size(), 1u);
  EXPECT_FALSE(photo[0]->ClipArt);
}

TEST_F(ClipArtLibraryTest, SearchIgnoresCaseAndUmlautSpelling) {
  const struct {
    const char* query;
    Strings names;
  } cases[] = {
      {"herz", {"Herz", "Herz mit pfeil"}},
      {"HERZ PFEIL", {"Herz mit pfeil"}},
      {"pfeil herz", {"Herz mit pfeil"}},
      {"herz-mit", {"Herz mit pfeil"}},
      {"Gänseblümchen", {"Gänseblümchen"}},
      {"GÄNSE", {"Gänseblümchen"}},
      {"kaefer", {"Käfer"}},
      {"KÄFER", {"Käfer"}},
      {"ueb", {"Übung"}},
      {"natur", {"Blume rot", "Gänseblümchen", "Käfer"}},
      {"ostern", {"Osterei"}},
      {"  ranke  ", {"Ecke Ranke"}},
      {"löwe", {}},
      {"",
       {"Herz", "Hintergrund rosa", "Osterei", "Herz mit pfeil", "Blume rot", "Gänseblümchen",
        "Käfer", "Ecke Ranke", "Übung"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Names(m_Lib.Search(c.query)), c.names) << c.query;
  const std::string liebe = "Liebe";
  EXPECT_EQ(Names(m_Lib.Search("herz", &liebe)), (Strings{"Herz mit pfeil"}));
}

TEST(ClipArtLibrary, AMissingFolderIsAnEmptyLibrary) {
  const TClipArtLibrary lib = TClipArtLibrary::Read("/nonexistent/kartolino/img");
  EXPECT_TRUE(lib.Entries().empty());
  EXPECT_TRUE(lib.Categories().empty());
  EXPECT_TRUE(lib.Search("").empty());
}

// The bundled folder: the categories the browser promises, each with pictures, and enough
// clip-art, backgrounds and textures.
TEST(ClipArtLibrary, TheBundledFolderHasEveryCategoryAndEnoughPictures) {
  const TClipArtLibrary lib = TClipArtLibrary::Read(kAssets);
  for (const char* category : {"Geburtstag", "Liebe", "Natur", "Feste", "Weihnachten", "Ostern",
                               "Baby", "Rahmen & Ecken", "Symbole"})
    EXPECT_GE(lib.InCategory(category).size(), 5u) << category;
  int clipArt = 0, backgrounds = 0;
  for (const TLibraryEntry& e : lib.Entries()) {
    clipArt += e.ClipArt;
    backgrounds += !e.ClipArt && e.Category.empty();
  }
  EXPECT_GE(clipArt, 100);
  EXPECT_GE(backgrounds, 12);
  EXPECT_GE(lib.InCategory("textur").size(), 12u);
}

} // namespace
} // namespace dtp::card
