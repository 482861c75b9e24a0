// Pictures from outside the insert command: which files count as pictures, placing one on
// the page as one step (a file that is no picture changes nothing), and the preview.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "app/card/card_formats.h"
#include "app/card/card_panels.h"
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

TEST_F(PlacedPicture, APhotoCoversItsBoxAndFillsAnEmptyFrameKeepingTheFrame) {
  const std::string photo = kClipArt + "hintergrund-himmel.jpg";
  auto* placed = dynamic_cast<TdtpBitmapShape*>(PlacePicture(m_Doc, photo, 5, 5));
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->Fit(), TPictureFit::Fill) << "a placed photo covers its box";
  m_Doc.DeleteShape(0);
  m_Doc.ClearUndo();

  auto empty = std::make_unique<TdtpSnapBitmap>();
  empty->SetBounds(20, 30, 60, 40);
  TdtpSnapBitmap* frame = empty.get();
  m_Doc.AddShape(std::move(empty));
  m_Doc.ClearUndo();
  EXPECT_EQ(PlaceholderAt(m_Doc, {50, 50}), frame);
  EXPECT_EQ(PlaceholderAt(m_Doc, {10, 50}), nullptr) << "beside the frame";

  // A file that is no picture leaves the frame empty.
  EXPECT_THROW(FillPlaceholder(m_Doc, *frame, kClipArt + "fehlt.jpg"), EDtpError);
  EXPECT_EQ(m_Doc.CurrentPage()->Shapes(0), frame);
  EXPECT_FALSE(m_Doc.CanUndo());

  auto* filled = dynamic_cast<TdtpSnapBitmap*>(FillPlaceholder(m_Doc, *frame, photo));
  ASSERT_NE(filled, nullptr);
  ASSERT_EQ(m_Doc.ShapeCount(), 1);
  EXPECT_EQ(m_Doc.CurrentPage()->Shapes(0), filled);
  EXPECT_EQ(
      (TFloatRect{filled->DocLeft(), filled->DocTop(), filled->DocWidth(), filled->DocHeight()}),
      (TFloatRect{20, 30, 60, 40}))
      << "the frame keeps its box";
  EXPECT_EQ(filled->Fit(), TPictureFit::Fill);
  EXPECT_EQ(filled->Crop(), TPictureCrop{});
  EXPECT_TRUE(filled->Image().HasContent());
  EXPECT_TRUE(filled->Selected());
  EXPECT_EQ(PlaceholderAt(m_Doc, {50, 50}), nullptr) << "a filled frame takes no more";

  // One step gives the empty frame back.
  ASSERT_TRUE(m_Doc.Undo());
  EXPECT_FALSE(m_Doc.CanUndo());
  ASSERT_EQ(m_Doc.ShapeCount(), 1);
  auto* back = dynamic_cast<TdtpSnapBitmap*>(m_Doc.CurrentPage()->Shapes(0));
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(back->Image().HasContent());
  EXPECT_FLOAT_EQ(back->DocWidth(), 60);
  EXPECT_EQ(PlaceholderAt(m_Doc, {50, 50}), back);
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

// On the inside of a card folded once (two panels of 105 x 148 mm side by side) a picture
// keeps to one panel: pasted into the middle of the panel the view shows most of, fitted
// within that panel's margins, never across the fold.
TEST_F(PlacedPicture, InsideOfAFoldedCardKeepsToOnePanel) {
  m_Doc.SetCurrentPageIndex(1);
  TdtpPage& page = *m_Doc.CurrentPage();
  ASSERT_EQ(page.DocWidth(), 210);
  ASSERT_EQ(page.MarginLeft(), 5);
  EXPECT_EQ(PagePanels(TCardFormatId::A4FoldedToA6Portrait, 210, 148),
            (std::vector<TFloatRect>{{0, 0, 105, 148}, {105, 0, 210, 148}}));
  EXPECT_EQ(PagePanels(TCardFormatId::A4TwiceFoldedPortrait, 297, 210).size(), 3u);
  EXPECT_EQ(PanelRoom(m_Doc, {150, 20}), (TFloatRect{110, 5, 205, 143}));
  EXPECT_EQ(PanelRoom(m_Doc, {-10, 20}), (TFloatRect{5, 5, 100, 143}));

  const struct {
    const char* What;
    TFloatRect Visible;
    TFloatPoint Middle;
  } cases[] = {
      {"the whole page shown: the left panel", {-20, -20, 230, 170}, {52.5f, 74}},
      {"mostly the right panel shown", {80, 10, 200, 100}, {152.5f, 55}},
      {"as much of each: the left", {55, 0, 155, 148}, {80, 74}},
      {"nothing of the page shown", {300, 300, 400, 400}, {52.5f, 74}},
  };
  for (const auto& c : cases) {
    const TFloatPoint got = PastePoint(m_Doc, c.Visible);
    EXPECT_FLOAT_EQ(got.X, c.Middle.X) << c.What;
    EXPECT_FLOAT_EQ(got.Y, c.Middle.Y) << c.What;
  }

  // A photo far larger than a panel, centred on the fold: fitted to the left panel's room
  // and moved into it.
  const auto file = std::filesystem::temp_directory_path() / "kartolino-breit.png";
  TBitmap32 photo(3000, 1000);
  photo.Clear(0xFF3070C0);
  TdtpPngFormat().SaveToFile(file.string(), photo);
  const TdtpShape* placed = PlacePictureCentred(m_Doc, file.string(), 100, 74);
  std::filesystem::remove(file);
  ASSERT_NE(placed, nullptr);
  EXPECT_NEAR(placed->DocLeft(), 5, 0.01);
  EXPECT_NEAR(placed->DocWidth(), 95, 0.01);
  EXPECT_NEAR(placed->DocHeight(), 95 / 3.0, 0.01);
  EXPECT_NEAR(placed->DocTop() + placed->DocHeight() / 2, 74, 0.01);
  EXPECT_TRUE(placed->Selected());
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
