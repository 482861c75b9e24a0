// Pictures from outside the insert command: which files count as pictures, placing one on
// the page as one step (a file that is no picture changes nothing), and the preview.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/card/card_formats.h"
#include "app/card/card_pictures.h"
#include "engine/codecs/raster_formats.h"
#include "engine/engine_classes.h"
#include "engine/kinds/picture/bitmap_shape.h"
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
    BuildNewCard(m_Doc, TCardFormatId::A4FoldedToA6Portrait);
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

// A picture comes in at its own size (150 dots per inch) as long as the page holds it; a
// larger one (a camera's photo is over a metre wide so) is fitted within the margins, in
// its proportions, its corner where it was put.
TEST_F(PlacedPicture, LargerThanThePageIsFittedWithinTheMargins) {
  TdtpPage& page = *m_Doc.CurrentPage();
  const float roomWidth = page.DocWidth() - page.MarginLeft() - page.MarginRight();
  const float roomHeight = page.DocHeight() - page.MarginTop() - page.MarginBottom();
  const struct {
    int Width, Height;
    bool Fitted;
  } cases[] = {
      {120, 80, false},   // 20 x 14 mm
      {8000, 6000, true}, // wider and higher than the page
      {300, 6000, true},  // higher only
      {6000, 300, true},  // wider only
  };
  const auto file = std::filesystem::temp_directory_path() / "kartolino-foto.png";
  for (const auto& c : cases) {
    TBitmap32 photo(c.Width, c.Height);
    photo.Clear(0xFF3070C0);
    TdtpPngFormat().SaveToFile(file.string(), photo);
    TdtpShape* placed = PlacePicture(m_Doc, file.string(), 5, 6);
    ASSERT_NE(placed, nullptr);
    const float naturalWidth = c.Width / kPictureDotsPerMm;
    const float naturalHeight = c.Height / kPictureDotsPerMm;
    EXPECT_FLOAT_EQ(placed->DocLeft(), 5) << c.Width;
    EXPECT_FLOAT_EQ(placed->DocTop(), 6) << c.Width;
    if (c.Fitted) {
      EXPECT_LE(placed->DocWidth(), roomWidth + 0.01f) << c.Width;
      EXPECT_LE(placed->DocHeight(), roomHeight + 0.01f) << c.Width;
      // One side fills the room.
      EXPECT_TRUE(std::abs(placed->DocWidth() - roomWidth) < 0.01f ||
                  std::abs(placed->DocHeight() - roomHeight) < 0.01f)
          << c.Width;
      EXPECT_NEAR(placed->DocWidth() / placed->DocHeight(), naturalWidth / naturalHeight, 0.01)
          << c.Width;
    } else {
      EXPECT_NEAR(placed->DocWidth(), naturalWidth, 0.01) << c.Width;
      EXPECT_NEAR(placed->DocHeight(), naturalHeight, 0.01) << c.Width;
    }
  }
  std::filesystem::remove(file);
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
