// Pictures from outside the insert command: which files count as pictures, placing one on
// the page as one step (a file that is no picture changes nothing), and the preview.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/card/card_formats.h"
#include "app/card/card_pictures.h"
#include "engine/engine_classes.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "platform/core/errors.h"
#include "tests/app/card_page_fixture.h"

namespace dtp::card {
namespace {

const std::string kClipArt = std::string(KARTOLINO_SOURCE_DIR) + "/assets/img/";

TEST(IsPictureFile, ByExtension) {
  const struct {
    const char* Name;
    bool Picture;
  } cases[] = {
      {"a.png", true},  {"a.PNG", true}, {"a.jpg", true},  {"a.jpeg", true},   {"a.gif", true},
      {"a.bmp", true},  {"a.qzp", true}, {"a.emf", true},  {"a.WMF", true},    {"a.wqx", false},
      {"a.txt", false}, {"png", false},  {"a.tif", false}, {"ordner/", false}, {"a.png.zip", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPictureFile(c.Name), c.Picture) << c.Name;
}

// The application's folder (its default texture among others) is the source tree's assets.
class PlacedPicture : public CardPageTest {
protected:
  void SetUp() override {
    CardPageTest::SetUp();
    DesignCardDocument(m_Doc);
    BuildNewCard(m_Doc, 0);
    m_Doc.ClearUndo();
    m_Doc.SetModified(false);
  }
};

TEST_F(PlacedPicture, AtThePointAsOneStep) {
  TdtpShape* placed = PlacePicture(m_Doc, kClipArt + "herz.emf", 12, 34);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(m_Doc.ShapeCount(), 1);
  EXPECT_FLOAT_EQ(placed->DocLeft(), 12);
  EXPECT_FLOAT_EQ(placed->DocTop(), 34);
  EXPECT_GT(placed->DocWidth(), 0);
  EXPECT_TRUE(placed->Selected());
  ASSERT_TRUE(m_Doc.Undo());
  EXPECT_EQ(m_Doc.ShapeCount(), 0);
  EXPECT_FALSE(m_Doc.CanUndo());
}

TEST_F(PlacedPicture, NoPictureChangesNothing) {
  const auto file = std::filesystem::temp_directory_path() / "kartolino-kein-bild.png";
  std::ofstream(file) << "kein Bild";
  EXPECT_THROW(PlacePicture(m_Doc, file.string(), 0, 0), EDtpError);
  EXPECT_THROW(PlacePicture(m_Doc, kClipArt + "fehlt.emf", 0, 0), EDtpError);
  std::filesystem::remove(file);
  EXPECT_EQ(m_Doc.ShapeCount(), 0);
  EXPECT_FALSE(m_Doc.CanUndo());
  EXPECT_FALSE(m_Doc.HasUnsavedChanges());
}

using PicturePreview = CardPageTest;

TEST_F(PicturePreview, ClipArtIsDrawnFitted) {
  TBitmap32 out;
  DrawPicturePreview(kClipArt + "herz.emf", 120, 80, out);
  EXPECT_EQ(out.Width(), 120);
  EXPECT_EQ(out.Height(), 80);
  int coloured = 0;
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x)
      if ((out.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++coloured;
  EXPECT_GT(coloured, 100);
  EXPECT_THROW(DrawPicturePreview(kClipArt + "fehlt.emf", 120, 80, out), EDtpError);
}

} // namespace
} // namespace dtp::card
