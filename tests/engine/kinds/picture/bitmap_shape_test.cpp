// Raster picture shapes: sizing from a loaded picture at 150 dpi, the snap bitmap's fit
// into its area and its placeholder, hit tests, and drawing with the render's kernel.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/model/document.h"
#include "engine/model/render.h"
#include "platform/core/errors.h"
#include "platform/raster/resample.h"
#include "tests/engine/kinds/picture/picture_fixture.h"
#include "tests/engine/persistence/storage_fixture.h"

namespace dtp {
namespace {

using test::PatternPicture;
using test::TScratchFolder;
using test::WritePicture;

// Each expected size is the pixel count at 150 dots per inch: 300 px is 2 in, or 50.8 mm; one
// pixel is 25.4 / 150 = 0.169333 mm; 59 px is 9.990667 mm. The aspect is width over height, for
// example 59 / 7 = 8.428571.
TEST(BitmapShape, LoadingAPictureSizesTheShapeAt150DotsPerInch) {
  struct Case {
    int w, h;
    float docW, docH, aspect;
  };
  const Case cases[] = {{300, 150, 50.8f, 25.4f, 2},
                        {150, 300, 25.4f, 50.8f, 0.5f},
                        {1, 1, 0.169333f, 0.169333f, 1},
                        {59, 7, 9.990667f, 1.185333f, 8.428571f}};
  TScratchFolder folder;
  for (const Case& c : cases) {
    TdtpBitmapShape s;
    s.SetBounds(5, 6, 70, 70); // an existing size is replaced by the picture's
    s.Image().LoadFromFile(WritePicture(folder.File("p.png"), c.w, c.h));
    EXPECT_NEAR(s.DocWidth(), c.docW, 1e-4) << c.w << "x" << c.h;
    EXPECT_NEAR(s.DocHeight(), c.docH, 1e-4) << c.w << "x" << c.h;
    EXPECT_NEAR(s.AspectRatio(), c.aspect, 1e-4) << c.w << "x" << c.h;
    EXPECT_TRUE(s.PreserveAspect());
    // Loading replaces only the size, so the left and top set beforehand stay at 5 and 6.
    EXPECT_EQ(s.DocLeft(), 5);
    EXPECT_EQ(s.DocTop(), 6);
  }
}

TEST(BitmapShape, MissingOrUndecodableFilesLeaveTheShapeAlone) {
  TScratchFolder folder;
  TdtpBitmapShape s;
  s.SetBounds(1, 2, 30, 20);
  const std::string missing = folder.File("none.png");
  try {
    // A missing file raises EDtpError with the path in its message, and that throw leaves the 30 ×
    // 20 box as it was.
    s.Image().LoadFromFile(missing);
    ADD_FAILURE() << "no error";
  } catch (const EDtpError& e) {
    EXPECT_EQ(std::string(e.what()), "File does not exist: " + missing);
  }
  test::WriteBytes(folder.File("bad.png"), {1, 2, 3, 4, 5});
  // Bytes that do not decode raise nothing here, and the box and the unlocked aspect stay as set.
  s.Image().LoadFromFile(folder.File("bad.png"));
  EXPECT_EQ(s.DocWidth(), 30);
  EXPECT_EQ(s.DocHeight(), 20);
  EXPECT_FALSE(s.PreserveAspect());
  // Drawing a picture that does not decode draws nothing and raises nothing.
  TBitmap32 bmp(40, 40);
  bmp.Clear(0x12345678u);
  TDeviceContext c;
  // One pixel per millimetre for both screen and render, so the 40 × 40 rect covers the bitmap one
  // to one.
  c.ScreenDpm = c.RenderDpm = 1;
  PaintInto(s, bmp, {0, 0, 40, 40}, c);
  // Every pixel is compared with the clear colour, so any stray write fails.
  for (int i = 0; i < 40 * 40; ++i) ASSERT_EQ(bmp.Bits()[i], 0x12345678u);
}

TEST(BitmapShape, DrawsThePictureIntoItsBoxWithTheRendersKernel) {
  TdtpBitmapShape s;
  const TBitmap32 picture = PatternPicture(7, 5);
  // The 7 × 5 pattern is handed over directly rather than loaded from a file, so no 150 dpi sizing
  // happens and the bounds set next decide the box.
  s.Image().SetBitmap(&picture);
  s.SetBounds(0, 0, 20, 10);
  std::vector<TBitmap32> drawn;
  for (const TStretchFilter filter : {sfNearest, sfLinear, sfLanczos}) {
    TDeviceContext c;
    c.ScreenDpm = c.RenderDpm = 3;
    c.Quality = filter;
    TBitmap32 bmp(66, 36);
    // At 3 pixels per mm the 22 × 12 mm rect fills the 66 × 36 bitmap; mm 0 lands at pixel (0 + 1)
    // × 3 = 3, mm 20 at 21 × 3 = 63 and mm 10 at 11 × 3 = 33.
    PaintInto(s, bmp, {-1, -1, 21, 11}, c); // the box is pixels (3, 3) to (63, 33)
    TBitmap32 expected(66, 36);
    // The reference is the whole picture stretched into pixels 3..63 by 3..33 with the same filter
    // and blended at full opacity, so the shape must add nothing of its own.
    StretchTransfer(expected, {3, 3, 63, 33}, expected.BoundsRect(), picture, picture.BoundsRect(),
                    filter, dmBlend, cmMerge, 255);
    for (int i = 0; i < 66 * 36; ++i)
      ASSERT_EQ(bmp.Bits()[i], expected.Bits()[i]) << "filter " << int(filter) << " pixel " << i;
    EXPECT_EQ(bmp.Pixel(2, 10), 0u) << "nothing outside the box";
    EXPECT_EQ(bmp.Pixel(3, 3), picture.Pixel(0, 0)) << "corner pixel";
    drawn.push_back(std::move(bmp));
  }
  // Nearest and Lanczos give different colours in the middle of the box, which shows the chosen
  // filter really reaches the draw.
  EXPECT_NE(drawn[0].Pixel(30, 20), drawn[2].Pixel(30, 20)) << "the kernels differ";
}

TEST(SnapBitmap, StartsAsAFramedPlaceholder) {
  TdtpSnapBitmap s;
  // The placeholder is 120 × 80 mm; its text sits 2 mm in at 116 × 76, which leaves a 2 mm frame
  // margin on every side.
  EXPECT_EQ(s.DocWidth(), 120);
  EXPECT_EQ(s.DocHeight(), 80);
  EXPECT_TRUE(s.Grouped());
  ASSERT_EQ(s.ShapeCount(), 2);
  EXPECT_EQ(s.Shapes(0)->ClassName(), "TdtpRectangleShape");
  EXPECT_EQ(s.Shapes(1)->ClassName(), "TdtpMemoShape");
  EXPECT_EQ(s.Shapes(1)->DocLeft(), 2);
  EXPECT_EQ(s.Shapes(1)->DocWidth(), 116);
  EXPECT_EQ(s.Shapes(1)->DocHeight(), 76);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(s.Shapes(i)->Visible());
    EXPECT_TRUE(s.Shapes(i)->Fixed());
  }
  // The owner clearing its children keeps the fixed placeholder.
  s.Clear();
  // Clear leaves both fixed children in place, so the count is still two.
  EXPECT_EQ(s.ShapeCount(), 2);
}

TEST(SnapBitmap, FitsANewPictureKeepingAreaAndCentre) {
  struct Case {
    const char* what;
    int pw, ph;
    float w, h;       // box before
    float newW, newH; // box after
  };
  // The new box keeps the old area and centre with the picture's aspect: 120 × 80 = 9600 mm², so a
  // square picture gives √9600 = 97.98 per side, and a 3:1 picture gives h = √3200 = 56.57 and w =
  // 169.71. A 1:4 picture in a 60 × 60 box gives 30 × 120. A box with no area keeps its bounds.
  const Case cases[] = {
      {"square picture", 400, 400, 120, 80, 97.97959f, 97.97959f},
      {"wide picture", 300, 100, 120, 80, 169.70563f, 56.56854f},
      {"tall picture", 10, 40, 60, 60, 30, 120},
      {"zero-area box keeps its bounds", 400, 400, 0, 80, 0, 80},
  };
  TScratchFolder folder;
  for (const Case& c : cases) {
    TdtpSnapBitmap s;
    s.SetBounds(10, 20, c.w, c.h);
    s.Image().LoadFromFile(WritePicture(folder.File("p.png"), c.pw, c.ph));
    EXPECT_NEAR(s.DocWidth(), c.newW, 1e-3) << c.what;
    EXPECT_NEAR(s.DocHeight(), c.newH, 1e-3) << c.what;
    // The centre is checked rather than the corner because the box grows or shrinks around its
    // middle.
    EXPECT_NEAR(s.DocLeft() + s.DocWidth() / 2, 10 + c.w / 2, 1e-3) << c.what;
    EXPECT_NEAR(s.DocTop() + s.DocHeight() / 2, 20 + c.h / 2, 1e-3) << c.what;
    EXPECT_TRUE(s.PreserveAspect()) << c.what;
    // Once a picture is loaded, the frame and the text are both hidden.
    EXPECT_FALSE(s.Shapes(0)->Visible()) << c.what;
    EXPECT_FALSE(s.Shapes(1)->Visible()) << c.what;
    // The hidden frame followed the box.
    EXPECT_NEAR(s.Shapes(0)->DocWidth(), c.newW, 1e-3) << c.what;
  }
}

TEST(SnapBitmap, ClearingThePictureShowsThePlaceholderAgain) {
  TScratchFolder folder;
  TdtpSnapBitmap s;
  s.Image().LoadFromFile(WritePicture(folder.File("p.png"), 40, 30));
  ASSERT_FALSE(s.Shapes(0)->Visible());
  // A file that is no picture: the placeholder comes back, the box stays.
  test::WriteBytes(folder.File("bad.png"), {9, 9, 9});
  const float w = s.DocWidth();
  // The undecodable file brings the placeholder back but does not resize the box, so the width
  // measured before still holds.
  s.Image().LoadFromFile(folder.File("bad.png"));
  EXPECT_TRUE(s.Shapes(0)->Visible());
  EXPECT_TRUE(s.Shapes(1)->Visible());
  EXPECT_EQ(s.DocWidth(), w);
}

// A document at 1 pixel per mm with an unshifted view, so shape millimetres are pixels.
class SnapHitFixture : public ::testing::Test {
protected:
  void SetUp() override {
    doc.SetViewStyle(vsNormal);
    doc.SetScreenDpm(1);
    auto s = std::make_unique<TdtpSnapBitmap>();
    // At 1 pixel per mm the 120 × 80 placeholder covers client pixels 100..220 across and 100..180
    // down.
    s->SetPosition(100, 100);
    snap = s.get();
    doc.AddShape(std::move(s));
  }
  TdtpDocument doc;
  TdtpSnapBitmap* snap = nullptr;
};

TEST_F(SnapHitFixture, AClickOnThePlaceholderSelectsTheSnapBitmap) {
  struct Case {
    const char* what;
    TPoint p;
    bool hit;
  };
  // (160, 140) falls inside the text's span of 102..218, (101, 101) lies in the 2 mm frame outside
  // the text, and x = 230 is past 220.
  const Case cases[] = {{"on the text", {160, 140}, true},
                        {"on the frame outside the text", {101, 101}, true},
                        {"outside", {230, 140}, false}};
  for (const Case& c : cases) {
    // found starts as a non-null dummy, so a miss must actually write nullptr into it.
    TdtpShape* found = reinterpret_cast<TdtpShape*>(1);
    EXPECT_EQ(snap->HitTestDeep(c.p, found), c.hit) << c.what;
    // A hit on either child reports the snap bitmap itself, never the frame or the text.
    EXPECT_EQ(found, c.hit ? static_cast<TdtpShape*>(snap) : nullptr) << c.what;
  }
  // The text is really there: asked directly, it answers for itself.
  TdtpShape* text = nullptr;
  // Asked directly, the text hits and names itself, so the snap bitmap returning itself is a
  // choice, not an empty spot under the point.
  EXPECT_TRUE(snap->Shapes(1)->HitTestDeep({160, 140}, text));
  EXPECT_EQ(text, snap->Shapes(1));
}

TEST_F(SnapHitFixture, WithAPictureTheBoxStillSelectsTheSnapBitmap) {
  TScratchFolder folder;
  snap->Image().LoadFromFile(WritePicture(folder.File("p.png"), 60, 40));
  // With a picture loaded the text is hidden, yet a click inside the box still selects the snap
  // bitmap.
  ASSERT_FALSE(snap->Shapes(1)->Visible());
  TdtpShape* found = nullptr;
  EXPECT_TRUE(snap->HitTestDeep({160, 140}, found));
  EXPECT_EQ(found, snap);
}

} // namespace
} // namespace dtp
