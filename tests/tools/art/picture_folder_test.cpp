// The committed picture folder (make assets): its textures tile without seams and every
// clip-art picture reads and draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/codecs/raster_formats.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"
#include "engine/persistence/locked_bitmap.h"
#include "engine/persistence/resource.h"
#include "platform/canvas/canvas.h"
#include "platform/metafile/metafile.h"
#include "platform/raster/bitmap32.h"

namespace dtp {
namespace {

const std::string kSource = KARTOLINO_SOURCE_DIR;

// Mean absolute channel difference between two columns (or rows) of a picture.
double EdgeDifference(const TBitmap32& b, bool columns, int i, int j) {
  const int n = columns ? b.Height() : b.Width();
  double sum = 0;
  for (int k = 0; k < n; ++k) {
    const TColor32 p = columns ? b.Pixel(i, k) : b.Pixel(k, i);
    const TColor32 q = columns ? b.Pixel(j, k) : b.Pixel(k, j);
    for (int shift : {0, 8, 16})
      sum += std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF));
  }
  return sum / (3.0 * n);
}

// Across the seam a texture changes no more than between two neighbouring columns inside
// it (with room for the JPEG's blocks).
TEST(Textures, AreSquareAndTileWithoutSeams) {
  const std::filesystem::path folder = kSource + "/assets/img/textur";
  ASSERT_TRUE(std::filesystem::exists(folder / "default.jpg"));
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    TBitmap32 b;
    TdtpJpgFormat().LoadFromFile(entry.path().string(), b, 0, 4000, 4000);
    ASSERT_EQ(b.Width(), b.Height());
    EXPECT_TRUE(b.Width() == 256 || b.Width() == 512);
    const int last = b.Width() - 1;
    for (bool columns : {true, false}) {
      const double inside = EdgeDifference(b, columns, last / 2, last / 2 + 1);
      EXPECT_LE(EdgeDifference(b, columns, last, 0), 2 * inside + 2) << (columns ? "x" : "y");
    }
    ++seen;
  }
  EXPECT_GE(seen, 4);
}

// Every clip-art picture, in the folder and in its category folders, reads in the format
// its extension names and inks at least 3 % of its box, so a broken writer or an empty
// picture shows here.
TEST(ClipArt, EveryPictureReadsAndDrawsInItsBox) {
  int seen = 0, enhanced = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource + "/assets/img")) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".emf" && ext != ".wmf") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_LE(bytes.size(), 16u * 1024) << "clip-art stays small";
    const auto picture = TMetafile::Load(bytes);
    EXPECT_EQ(picture->Enhanced(), ext == ".emf");
    TBitmap32 b(100, 100);
    b.Clear(0xFFFFFFFFu);
    TCanvas canvas(b);
    picture->Play(canvas, {0, 0, 100, 100});
    int inked = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) inked += (b.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(inked, 300) << inked;
    ++seen;
    enhanced += picture->Enhanced();
  }
  EXPECT_GE(seen, 100);
  // Both formats are there to be tried.
  EXPECT_GE(enhanced, 40);
  EXPECT_GE(seen - enhanced, 40);
}

} // namespace
} // namespace dtp
