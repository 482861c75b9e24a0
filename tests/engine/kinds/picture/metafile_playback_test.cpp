// The metafile shape with real EMF and WMF files: sizing from the reader's size, and the
// shape's pen and brush forced onto every filled figure while their overrides are set.
#include <gtest/gtest.h>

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

TEST(MetafilePlayback, ARealFileSizesAnEmptyShapeAt150DotsPerInch) {
  TScratchFolder folder;
  for (const bool enhanced : {true, false}) {
    const std::string file = folder.File(enhanced ? "f.emf" : "f.wmf");
    test::WriteBytes(file, ThreeFigures(enhanced));
    TdtpExposedMetafile s;
    s.Image().LoadFromFile(file);
    TResourceLock lock(s.Image());
    const TMetafile* m = s.Metafile();
    ASSERT_NE(m, nullptr) << enhanced;
    EXPECT_EQ(m->Enhanced(), enhanced);
    EXPECT_NEAR(s.DocWidth(), m->Width() / kPictureDotsPerMm, 1e-4) << enhanced;
    EXPECT_NEAR(s.DocHeight(), m->Height() / kPictureDotsPerMm, 1e-4) << enhanced;
    EXPECT_NEAR(s.AspectRatio(), float(m->Width()) / float(m->Height()), 1e-4) << enhanced;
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
