// The committed benchmark card (make sample) holds the scene the whole-card benchmark
// measures.
#include <gtest/gtest.h>

#include <string>

#include "engine/codecs/raster_formats.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"
#include "engine/persistence/resource.h"

namespace dtp {
namespace {

// The root of the source tree, from the build's KARTOLINO_SOURCE_DIR definition, so the committed
// card is read where it lies.
const std::string kSource = KARTOLINO_SOURCE_DIR;

TEST(BenchmarkCard, HoldsTheSceneWithItsPhotoAsAJpegPart) {
  TdtpDocument doc;
  doc.LoadFromFile(kSource + "/assets/samples/benchmark.wqx");
  ASSERT_EQ(doc.PageCount(), 1);
  TdtpPage& page = *doc.Pages(0);
  // Pages are read when first needed, so the shapes are loaded before they are counted.
  page.EnsureLoaded();
  EXPECT_FLOAT_EQ(page.DocWidth(), 210);
  EXPECT_FLOAT_EQ(page.DocHeight(), 148);
  const char* classes[] = {"TdtpRectangleShape", "TdtpEllipseShape", "TdtpBitmapShape",
                           "TdtpCurvedText",     "TdtpCurvedText",   "TdtpCurvedText"};
  ASSERT_EQ(page.ShapeCount(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(page.Shapes(i)->ClassName(), classes[i]) << i;

  auto* photo = dynamic_cast<TdtpBitmapShape*>(page.Shapes(2));
  ASSERT_NE(photo, nullptr);
  // The photo is kept as a part inside the card file, not as a reference to an outside file, and
  // that part keeps its .jpg extension.
  EXPECT_EQ(photo->Image().Storage(), rsArchive);
  EXPECT_EQ(photo->Image().GetExtension(), ".jpg");
  // Locking decodes the picture. The check fails if the part cannot be found or read.
  const TLockedBitmap picture(&photo->Image());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 1200);
  EXPECT_EQ(picture->Height(), 1600);
}

} // namespace
} // namespace dtp
