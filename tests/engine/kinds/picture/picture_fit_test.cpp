// How a picture takes its box: the mapping itself, a 4:3 photo in a square frame drawn
// covering, letterboxed and stretched, the crop moved and zoomed by the mouse as one undo
// step, the values through a card saved and read back, and a card without them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/picture_fit.h"
#include "engine/persistence/memory_stream.h"
#include "tests/engine/persistence/storage_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/render_page.h"

namespace dtp {
namespace {

// Opaque colours that the photo uses, plus the page's white, checked on the rendered page.
constexpr TColor32 kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;
constexpr TColor32 kWhite = 0xFFFFFFFFu;

// A 4:3 photo of 40 x 30 pixels: a red edge on the left, a blue one on the right, green
// between, so a covering crop shows which part it keeps.
TBitmap32 Photo() {
  TBitmap32 b(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) b.SetPixel(x, y, x < 5 ? kRed : x >= 35 ? kBlue : kGreen);
  return b;
}

// The 40 × 30 photo goes into a 60 × 60 box. Fill takes a 30 × 30 window offset by (40 − 30) × X,
// so X = 0.5 gives 5..35, X = 0 gives 0..30 and X = 1 gives 10..40. Zoom 2 halves the window to 15
// × 15 at (25 × 0.5, 15 × 0.5) = (12.5, 7.5). Fit scales the photo to 60 × 45 and centres it,
// leaving 7.5 bands.
TEST(PictureFitRects, MapsThePictureAsItsFitSays) {
  const TFloatRect square{0, 0, 60, 60};
  struct Case {
    const char* what;
    TPictureFit fit;
    TPictureCrop crop;
    TFloatRect source, dest;
  };
  const Case cases[] = {
      {"stretch: all to all", TPictureFit::Stretch, {}, {0, 0, 40, 30}, square},
      {"tile maps as stretch", TPictureFit::Tile, {}, {0, 0, 40, 30}, square},
      {"fill: the middle square", TPictureFit::Fill, {}, {5, 0, 35, 30}, square},
      {"fill: the left edge", TPictureFit::Fill, {0, 0.5f, 1}, {0, 0, 30, 30}, square},
      {"fill: the right edge", TPictureFit::Fill, {1, 0.5f, 1}, {10, 0, 40, 30}, square},
      {"fill zoomed twice",
       TPictureFit::Fill,
       {0.5f, 0.5f, 2},
       {12.5f, 7.5f, 27.5f, 22.5f},
       square},
      {"fill: crop out of range", TPictureFit::Fill, {-3, 7, 0.2f}, {0, 0, 30, 30}, square},
      {"fit: bands above and below", TPictureFit::Fit, {}, {0, 0, 40, 30}, {0, 7.5f, 60, 52.5f}},
  };
  for (const Case& c : cases) {
    // The out-of-range crop {-3, 7, 0.2} lands on the left-edge window: X ends at 0, the zoom at
    // 1, and Y has no overflow to move.
    const TPictureFitRects r = PictureFitRects(c.fit, 40, 30, square, c.crop);
    EXPECT_EQ(r.Source, c.source) << c.what;
    EXPECT_EQ(r.Dest, c.dest) << c.what;
  }
  // A picture of zero width, or a box of zero width, gives an empty mapping.
  EXPECT_TRUE(PictureFitRects(TPictureFit::Fill, 0, 30, square).Empty());
  EXPECT_TRUE(PictureFitRects(TPictureFit::Fit, 40, 30, {5, 5, 5, 9}).Empty());
  // The whole picture drawn there and clipped to the box draws the mapped part.
  const TPictureFitRects left = PictureFitRects(TPictureFit::Fill, 40, 30, square, {0, 0.5f, 1});
  // The left-edge fill scales by 60 / 30 = 2, so the whole photo spans 80 × 60 from the box's
  // corner; clipped to the box, it shows the mapped part.
  EXPECT_EQ(WholePictureDest(left, 40, 30), (TFloatRect{0, 0, 80, 60}));
  EXPECT_EQ(PictureFitOf(9, TPictureFit::Stretch), TPictureFit::Stretch);
  // 9 is no fit and falls back to the given default, while 2 is read as Fit.
  EXPECT_EQ(PictureFitOf(2, TPictureFit::Stretch), TPictureFit::Fit);
}

// A 30 x 30 mm page drawn at 2 pixels a mm, the photo's frame filling it.
struct TFramedPhoto : ::testing::Test {
  TdtpDocument Doc;
  TdtpBitmapShape* Picture = nullptr;
  void SetUp() override {
    Doc.SetPageWidth(30);
    Doc.SetPageHeight(30);
    Doc.SetShowMargins(false);
    auto s = std::make_unique<TdtpBitmapShape>();
    Picture = s.get();
    Doc.AddShape(std::move(s));
    const TBitmap32 photo = Photo();
    Picture->Image().SetBitmap(&photo);
    // Bounds are set after the bitmap, so the frame is exactly the 30 × 30 page.
    Picture->SetBounds(0, 0, 30, 30);
  }
  // The page is drawn as for a printer at 2 pixels per mm, which gives a 60 × 60 bitmap.
  TBitmap32 Render() { return test::RenderPageOnDesk(Doc, dtPrinter, 2); }
  // The client point of a point of the frame (mm).
  TPoint Screen(float x, float y) const {
    const TFloatPoint p = Picture->LocalToScreen({x, y});
    return {static_cast<int>(std::lround(p.X)), static_cast<int>(std::lround(p.Y))};
  }
};

TEST_F(TFramedPhoto, EachFitShowsItsPartOfThePhoto) {
  struct Case {
    const char* what;
    TPictureFit fit;
    TPictureCrop crop;
    TColor32 left, middle, right, top, bottom; // at (2, 30), (30, 30), (57, 30), (30, 2), (30, 57)
  };
  // Stretch squeezes 40 px into 60, so the 5 px red edge covers 0..7.5 and blue starts at 52.5,
  // hence the checks at 2 and 57. Fill shows source 5..35, so pixel 2 reads column 6, which is
  // green. Fit leaves 7.5 px bands at the top and bottom, where the page's white shows.
  const Case cases[] = {
      {"stretch: edges squeezed in", TPictureFit::Stretch, {}, kRed, kGreen, kBlue, kGreen, kGreen},
      {"fill: the middle, no edge", TPictureFit::Fill, {}, kGreen, kGreen, kGreen, kGreen, kGreen},
      {"fill moved left: red edge",
       TPictureFit::Fill,
       {0, 0.5f, 1},
       kRed,
       kGreen,
       kGreen,
       kGreen,
       kGreen},
      {"fill moved right: blue edge",
       TPictureFit::Fill,
       {1, 0.5f, 1},
       kGreen,
       kGreen,
       kBlue,
       kGreen,
       kGreen},
      {"fit: transparent bands", TPictureFit::Fit, {}, kRed, kGreen, kBlue, kWhite, kWhite},
  };
  for (const Case& c : cases) {
    Picture->SetFit(c.fit);
    Picture->SetCrop(c.crop);
    const TBitmap32 page = Render();
    EXPECT_EQ(page.Pixel(2, 30), c.left) << c.what;
    EXPECT_EQ(page.Pixel(30, 30), c.middle) << c.what;
    EXPECT_EQ(page.Pixel(57, 30), c.right) << c.what;
    EXPECT_EQ(page.Pixel(30, 2), c.top) << c.what;
    EXPECT_EQ(page.Pixel(30, 57), c.bottom) << c.what;
  }
}

// Filling the 30 mm frame, the photo is 40 × 30 mm and so 10 mm too wide. A 2.5 mm pan moves X by
// 2.5 / 10 = 0.25, from 0.5 to 0.25; with no vertical overflow, even 100 mm leaves Y at 0.5.
TEST_F(TFramedPhoto, PanningKeepsTheFrameCoveredAndZoomStaysAtLeastOne) {
  Picture->SetFit(TPictureFit::Fill);
  // The photo at 30 mm high is 40 mm wide: 10 mm overflow.
  Picture->PanCrop(2.5f, 100);
  EXPECT_FLOAT_EQ(Picture->Crop().X, 0.25f) << "moved right shows more of its left";
  EXPECT_FLOAT_EQ(Picture->Crop().Y, 0.5f) << "no overflow up and down";
  // A 50 mm pan would give X = 0.25 − 5 = −4.75, so it stops at 0.
  Picture->PanCrop(50, 0);
  EXPECT_FLOAT_EQ(Picture->Crop().X, 0);
  // Zoom multiplies and is held at 1 or above, so halving it from 1 leaves 1.
  Picture->ZoomCrop(0.5f);
  EXPECT_FLOAT_EQ(Picture->Crop().Zoom, 1);
  Picture->ZoomCrop(2);
  EXPECT_FLOAT_EQ(Picture->Crop().Zoom, 2);
  // At zoom 2 the photo is 80 × 60 mm and 30 mm too tall, so −7.5 mm moves Y by 0.25, from 0.5 to
  // 0.75.
  Picture->PanCrop(0, -7.5f);
  EXPECT_FLOAT_EQ(Picture->Crop().Y, 0.75f) << "zoomed, it overflows up and down too";
  // Stretched, there is nothing to move.
  Picture->SetFit(TPictureFit::Stretch);
  // Stretch has no overflow, so a pan leaves X at 0.
  Picture->PanCrop(3, 3);
  EXPECT_FLOAT_EQ(Picture->Crop().X, 0);
}

TEST_F(TFramedPhoto, ACropSessionIsOneUndoStepAndEscGivesItBack) {
  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "kept" : "cancelled");
    Picture->SetFit(TPictureFit::Stretch);
    Picture->SetCrop({});
    const int64_t before = Doc.UndoPosition();
    // Opening the edit session switches the stretched picture to Fill.
    Doc.EditShape(Picture);
    ASSERT_EQ(Doc.EditShape(), Picture);
    EXPECT_EQ(Picture->Fit(), TPictureFit::Fill) << "the session covers the frame";
    // Drag the photo 5 mm to the right, then two wheel notches in.
    const TPoint from = Screen(15, 15), to = Screen(20, 15);
    // Dragging from frame point (15, 15) to (20, 15) moves 5 mm over a 10 mm overflow, which takes
    // X from 0.5 down to 0.
    Doc.MouseDown(mbLeft, ssLeft, from.X, from.Y);
    Doc.MouseMove(ssLeft, (from.X + to.X) / 2, from.Y);
    Doc.MouseMove(ssLeft, to.X, to.Y);
    Doc.MouseUp(mbLeft, ssLeft, to.X, to.Y);
    EXPECT_NEAR(Picture->Crop().X, 0, 0.02) << "the left edge shows";
    // Each notch multiplies the zoom by 1.1, so two notches give 1.21; true means the session took
    // the wheel.
    EXPECT_TRUE(Picture->EditMouseWheel(2));
    EXPECT_NEAR(Picture->Crop().Zoom, 1.21f, 1e-4);
    // The session puts nothing into the undo history while the crop is being chosen.
    EXPECT_EQ(Doc.UndoPosition(), before) << "nothing filed while choosing";
    uint16_t key = commit ? vkReturn : vkEscape;
    // Return keeps the changes as a single undo step, while Escape restores the fit and crop from
    // when the session opened.
    Doc.KeyDown(key, 0);
    EXPECT_EQ(Doc.EditShape(), nullptr);
    EXPECT_FALSE(Picture->EditMouseWheel(1)) << "after the session the wheel scrolls";
    if (!commit) {
      EXPECT_EQ(Picture->Fit(), TPictureFit::Stretch);
      EXPECT_EQ(Picture->Crop(), TPictureCrop{});
      EXPECT_EQ(Doc.UndoPosition(), before);
      continue;
    }
    EXPECT_EQ(Picture->Fit(), TPictureFit::Fill);
    EXPECT_EQ(Doc.UndoPosition(), before + 1);
    // A single undo brings back both the fit and the crop from before the session.
    ASSERT_TRUE(Doc.Undo());
    EXPECT_EQ(Picture->Fit(), TPictureFit::Stretch);
    EXPECT_EQ(Picture->Crop(), TPictureCrop{});
  }
}

TEST_F(TFramedPhoto, AClickOutsideKeepsTheCrop) {
  Picture->SetBounds(5, 5, 20, 20);
  Doc.EditShape(Picture);
  // One notch gives a zoom of 1.1.
  EXPECT_TRUE(Picture->EditMouseWheel(1));
  const TPoint outside = Screen(-3, -3);
  // A click at (−3, −3) mm, outside the frame, ends the session and keeps the 1.1 zoom.
  Doc.MouseDown(mbLeft, ssLeft, outside.X, outside.Y);
  Doc.MouseUp(mbLeft, ssLeft, outside.X, outside.Y);
  EXPECT_EQ(Doc.EditShape(), nullptr);
  EXPECT_NEAR(Picture->Crop().Zoom, 1.1f, 1e-4);
}

TEST(PictureFitPersistence, ACardKeepsFitAndCropAndAnOldCardStretches) {
  test::TScratchFolder folder;
  const std::string file = folder.File("photo.png");
  test::WritePng(file, Photo());
  TvqMemoryStream card;
  TBitmap32 drawn;
  {
    TdtpDocument doc;
    doc.SetPageWidth(30);
    doc.SetPageHeight(30);
    doc.SetShowMargins(false);
    auto s = std::make_unique<TdtpBitmapShape>();
    TdtpBitmapShape* p = s.get();
    doc.AddShape(std::move(s));
    p->Image().LoadFromFile(file);
    // Embedded storage puts the pixels into the card, so the loaded document renders without the
    // scratch file.
    p->SetStorageMode(rsEmbedded);
    p->SetBounds(0, 0, 30, 30);
    p->SetFit(TPictureFit::Fill);
    p->SetCrop({0.2f, 0.7f, 1.5f});
    drawn = test::RenderPageOnDesk(doc, dtPrinter, 2);
    doc.SaveToStream(card);
  }
  TdtpDocument loaded;
  loaded.LoadFromStream(card);
  auto* p = dynamic_cast<TdtpBitmapShape*>(loaded.CurrentPage()->Shapes(0));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Fit(), TPictureFit::Fill);
  EXPECT_EQ(p->Crop(), (TPictureCrop{0.2f, 0.7f, 1.5f}));
  const TBitmap32 again = test::RenderPageOnDesk(loaded, dtPrinter, 2);
  ASSERT_EQ(again.Width(), drawn.Width());
  // The reloaded page must match the first render pixel for pixel, so fit and crop came back
  // unchanged.
  for (int i = 0; i < drawn.Width() * drawn.Height(); ++i)
    ASSERT_EQ(again.Bits()[i], drawn.Bits()[i]) << "pixel " << i;

  // A picture written before fits existed has none of the values: it stretches.
  xml::TXmlDocument xml;
  xml::TXmlNode node = xml.CreateRoot("Shape");
  p->SaveToXml(node);
  // Each value must be present before it is removed, so the stripped node tests the defaults
  // rather than something never written.
  for (const char* name : {"Fit", "CropX", "CropY", "CropZoom"}) {
    ASSERT_TRUE(node.FindChild(name)) << name << " is written";
    node.RemoveChild(node.FindChild(name));
  }
  TdtpBitmapShape old;
  old.LoadFromXml(node);
  // With the four values gone, the shape reads Stretch and the default crop.
  EXPECT_EQ(old.Fit(), TPictureFit::Stretch);
  EXPECT_EQ(old.Crop(), TPictureCrop{});
}

TEST(PictureFitSnapBitmap, ACoveringPictureKeepsThePlaceholdersBox) {
  test::TScratchFolder folder;
  const std::string file = folder.File("photo.png");
  test::WritePng(file, Photo());
  // With Fill or Fit the picture adapts inside its box, so loading keeps the placeholder's 10, 20,
  // 50 × 50 box instead of resizing it.
  for (const TPictureFit fit : {TPictureFit::Fill, TPictureFit::Fit}) {
    TdtpSnapBitmap s;
    s.SetBounds(10, 20, 50, 50);
    s.SetFit(fit);
    s.Image().LoadFromFile(file);
    EXPECT_EQ(s.DocLeft(), 10);
    EXPECT_EQ(s.DocTop(), 20);
    EXPECT_EQ(s.DocWidth(), 50);
    EXPECT_EQ(s.DocHeight(), 50);
    EXPECT_FALSE(s.Shapes(0)->Visible()) << "the frame is hidden";
  }
}

} // namespace
} // namespace dtp
