// The metafile shape with real EMF and WMF files: sizing from the reader's size, and the
// shape's pen and brush forced onto every filled figure while their overrides are set.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/kinds/picture/metafile_shape.h"
#include "engine/model/render.h"
#include "platform/metafile/metafile_builder.h"
#include "tests/engine/kinds/picture/picture_fixture.h"
#include "tests/engine/persistence/storage_fixture.h"

namespace dtp {
namespace {

using test::TScratchFolder;

// A 90 × 30 picture: a rectangle, an ellipse and a triangle side by side, each with its own
// pen and solid brush (red, green, blue in 0x00BBGGRR).
std::vector<uint8_t> ThreeFigures(bool enhanced) {
  TMetafileBuilder b(enhanced, {0, 0, 90, 30});
  const uint32_t brushes[] = {0x0000FF, 0x00FF00, 0xFF0000};
  for (int i = 0; i < 3; ++i) {
    const uint32_t pen = b.CreatePen(0, 1, 0x000080);
    const uint32_t brush = b.CreateBrush(0, brushes[i]);
    b.SelectObject(pen);
    b.SelectObject(brush);
    const int l = 30 * i;
    if (i == 0) b.Rectangle(l + 2, 2, l + 28, 28);
    if (i == 1) b.Ellipse(l + 2, 2, l + 28, 28);
    if (i == 2) {
      const TPoint triangle[] = {{l + 2, 28}, {l + 15, 2}, {l + 28, 28}};
      b.Polygon(triangle);
    }
    b.DeleteObject(pen);
    b.DeleteObject(brush);
  }
  return b.Finish();
}

// An EMF whose frame is 4.99 × 6.99 mm (18.86 × 26.42 screen pixels, 19 × 26 rounded).
std::vector<uint8_t> SmallFrame() {
  TMetafileBuilder b(true, {0, 0, 19, 26});
  b.Rectangle(0, 0, 19, 26);
  std::vector<uint8_t> file = b.Finish();
  const int32_t frame[] = {0, 0, 499, 699}; // rclFrame in 0.01 mm, after type, size, bounds
  std::memcpy(file.data() + 24, frame, sizeof frame);
  return file;
}

// The shape takes the frame's size unrounded, and its aspect with it.
TEST(MetafilePlayback, ARealFileSizesAnEmptyShapeAt150DotsPerInch) {
  TScratchFolder folder;
  struct TCase {
    const char* Name;
    std::vector<uint8_t> Bytes;
    double Aspect; // 0: from the metafile's exact size
  };
  const TCase cases[] = {{"f.emf", ThreeFigures(true), 0},
                         {"f.wmf", ThreeFigures(false), 0},
                         {"small.emf", SmallFrame(), 4.99 / 6.99}};
  for (const TCase& c : cases) {
    const std::string file = folder.File(c.Name);
    test::WriteBytes(file, c.Bytes);
    TdtpExposedMetafile s;
    s.Image().LoadFromFile(file);
    TResourceLock lock(s.Image());
    const TMetafile* m = s.Metafile();
    ASSERT_NE(m, nullptr) << c.Name;
    EXPECT_EQ(m->Enhanced(), std::string(c.Name).ends_with(".emf")) << c.Name;
    EXPECT_NEAR(s.DocWidth(), m->ExactWidth() / kPictureDotsPerMm, 1e-4) << c.Name;
    EXPECT_NEAR(s.DocHeight(), m->ExactHeight() / kPictureDotsPerMm, 1e-4) << c.Name;
    const double aspect = c.Aspect > 0 ? c.Aspect : m->ExactWidth() / m->ExactHeight();
    EXPECT_NEAR(s.AspectRatio(), aspect, 1e-4) << c.Name;
    EXPECT_TRUE(s.PreserveAspect());
  }
}

TEST(MetafilePlayback, TheShapesBrushAndPenReachEveryFilledFigure) {
  TBitmap32 pattern(4, 4);
  pattern.Clear(0xFFFF00FFu); // magenta: a fill in this colour came from the pattern
  struct Case {
    const char* what;
    bool pen, brush, withPattern;
    TColor32 fills[3];
    TColor32 edge; // the rectangle's top edge
  };
  const TColor32 own[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  const TColor32 yellow = 0xFFFFFF00u, magenta = 0xFFFF00FFu;
  const Case cases[] = {
      {"own pens and brushes", false, false, false, {own[0], own[1], own[2]}, 0xFF800000u},
      {"forced brush", false, true, false, {yellow, yellow, yellow}, 0xFF800000u},
      {"forced brush with its pattern",
       false,
       true,
       true,
       {magenta, magenta, magenta},
       0xFF800000u},
      {"forced pen keeps the fills", true, false, false, {own[0], own[1], own[2]}, 0xFF00FF00u},
  };
  for (const bool enhanced : {true, false}) {
    for (const Case& c : cases) {
      const std::string what = std::string(c.what) + (enhanced ? " (EMF)" : " (WMF)");
      TdtpExposedMetafile s;
      const std::vector<uint8_t> bytes = ThreeFigures(enhanced);
      s.Image().SetExtension(enhanced ? ".emf" : ".wmf");
      s.Image().Data().Write(bytes.data(), bytes.size());
      s.SetBounds(0, 0, 90, 30);
      s.SetPen(TPen{0x00FF00, 1, psSolid, pmCopy});
      s.SetBrush(TBrush{0x00FFFF, bsSolid, nullptr});
      if (c.withPattern) s.SetBrushBitmap(&pattern);
      s.SetOverridePen(c.pen);
      s.SetOverrideBrush(c.brush);
      TBitmap32 bmp(90, 30);
      TDeviceContext context;
      context.ScreenDpm = context.RenderDpm = 1;
      PaintInto(s, bmp, {0, 0, 90, 30}, context);
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bmp.Pixel(15 + 30 * i, 18), c.fills[i]) << what << ", figure " << i;
      EXPECT_EQ(bmp.Pixel(15, 2), c.edge) << what << ", outline";
      EXPECT_EQ(bmp.Pixel(0, 0), 0u) << what << ", untouched stays transparent";
    }
  }
}

} // namespace
} // namespace dtp
