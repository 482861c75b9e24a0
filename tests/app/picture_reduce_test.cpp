// How many pixels a placed picture needs at the highest print quality, the reduced picture
// the card then stores, and what that saves for a camera photo in a 10 cm frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/card/card_objects.h"
#include "app/card/picture_reduce.h"
#include "engine/codecs/raster_formats.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/persistence/locked_bitmap.h"
#include "tests/app/card_page_fixture.h"

namespace dtp::card {
namespace {

namespace fs = std::filesystem;

TEST(PictureReduce, SizesForTheHighestPrintQuality) {
  // Each box side needs mm / 25.4 * 600 pixels, rounded up. The picture is scaled so it covers
  // both sides, and the other side follows the picture's ratio, also rounded up. Camera: 2363 *
  // 6000 / 8000 = 1772.25, giving 1773. Wide picture in a square box: its 4000-pixel height needs
  // 1182, so its width is 2364. Tiny frame: the height drops to 1 and the width follows at 1000. A
  // picture is kept whenever its short side already has fewer pixels than needed.
  const struct {
    const char* what;
    int w, h;
    double mmW, mmH;
    TPixelSize reduced;
    bool larger;
  } cases[] = {
      // 100 mm at 600 dpi are 2362.2 pixels, taken as 2363; 75 mm 1771.7, taken as 1772.
      {"camera photo in a 10 cm frame", 8000, 6000, 100, 75, {2363, 1773}, true},
      {"upright photo", 3000, 4000, 50, 66.6667, {1182, 1576}, true},
      {"exactly enough", 2363, 1772, 100, 75, {2363, 1772}, false},
      {"too few pixels are never enlarged", 800, 600, 100, 75, {800, 600}, false},
      {"square box, wide picture: the short side decides", 8000, 4000, 50, 50, {2364, 1182}, true},
      {"square box, its short side just enough", 4000, 1000, 50, 50, {4000, 1000}, false},
      {"wide box, square picture", 5000, 5000, 100, 20, {2363, 2363}, true},
      {"a tiny frame keeps at least a pixel", 10000, 10, 0.01, 0.01, {1000, 1}, true},
      {"an empty box says nothing: kept", 400, 300, 0, 0, {400, 300}, false},
      {"a box empty in one direction: kept", 400, 300, 50, 0, {400, 300}, false},
      {"an empty picture stays empty", 0, 0, 100, 75, {0, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TPixelSize got = ReducedPictureSize(c.w, c.h, c.mmW, c.mmH);
    EXPECT_EQ(got.Width, c.reduced.Width);
    EXPECT_EQ(got.Height, c.reduced.Height);
    // In every case the picture counts as larger than needed exactly when its reduced size differs
    // from its own size.
    EXPECT_EQ(PictureLargerThanNeeded(c.w, c.h, c.mmW, c.mmH), c.larger);
  }
  // Here each side is rounded on its own, so 75 mm gives 1772, not the 1773 that the ratio gives
  // above. 25.4 mm is one inch and gives exactly 600.
  EXPECT_EQ(PrintPixels(100, 75), (TPixelSize{2363, 1772}));
  EXPECT_EQ(PrintPixels(25.4, 25.4), (TPixelSize{600, 600}));
}

TEST(PictureReduce, ReducedPictureKeepsItsColoursAndOpaquePicturesBecomeJpeg) {
  // Left half red, right half blue: the reduced picture keeps both, with a soft seam.
  TBitmap32 picture(1200, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 1200; ++x) picture.SetPixel(x, y, x < 600 ? 0xFFE01010u : 0xFF1010E0u);
  const TBitmap32 reduced = ReducePicture(picture, 20, 10); // covers 473 x 237 pixels
  // The short side decides: 10 mm needs 237 rows, and the 2:1 picture then takes 474 columns, one
  // more than the 473 that the frame width alone needs.
  ASSERT_EQ(reduced.Width(), 474);
  ASSERT_EQ(reduced.Height(), 237);
  // Both probes lie far from the seam, so they keep their colours exactly; the blend at the seam
  // itself is not checked.
  EXPECT_EQ(reduced.Pixel(10, 100), 0xFFE01010u);
  EXPECT_EQ(reduced.Pixel(460, 100), 0xFF1010E0u);
  std::string ext;
  // Every pixel is opaque, so the encoder picks JPEG.
  const auto jpeg = EncodeReducedPicture(reduced, ext);
  EXPECT_EQ(ext, ".jpg");
  TBitmap32 back;
  TRasterViewStream in(jpeg);
  TdtpJpgFormat().LoadFromStream(&in, back, 0, 4000, 4000);
  // Decoding the JPEG again shows that the encoded picture keeps the reduced width.
  EXPECT_EQ(back.Width(), 474);

  // Transparent pixels keep their alpha: PNG.
  TBitmap32 clear = reduced;
  // A single transparent pixel is enough to switch the encoder to PNG.
  clear.SetPixel(0, 0, 0x00000000u);
  EXPECT_FALSE(EncodeReducedPicture(clear, ext).empty());
  EXPECT_EQ(ext, ".png");

  // Not larger than needed: the same pixels.
  const TBitmap32 same = ReducePicture(reduced, 100, 75);
  EXPECT_EQ(same.Width(), reduced.Width());
  EXPECT_EQ(same.Pixel(300, 100), reduced.Pixel(300, 100));
}

// A camera's 24 megapixels in a 100 x 75 mm frame: the card as it stores the original and
// as it stores the reduced picture. The numbers are printed for the closing note.
class PhotoInAFrame : public CardPageTest {
protected:
  struct TMeasure {
    int Width = 0, Height = 0;
    uintmax_t CardBytes = 0;
    // Width * height * 4, computed in 64 bits so that large pictures do not overflow int.
    int64_t DecodedBytes = 0;
  };

  // Builds a one-page 148 x 105 card with the picture in a 100 x 75 frame, then saves it to
  // measure the file. The bitmap lock is held only inside its block, while the size is read, and
  // is released before saving.
  TMeasure CardWith(const fs::path& picture, const std::string& name) {
    TdtpDocument doc;
    doc.SetPageCount(1);
    doc.SetCurrentPageIndex(0);
    doc.CurrentPage()->SetDocSize(148, 105);
    auto shape = MakePicture(picture.string());
    auto* bitmap = dynamic_cast<TdtpBitmapShape*>(shape.get());
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value;
    // the empty measure then fails the later checks.
    EXPECT_TRUE(bitmap);
    if (!bitmap) return {};
    bitmap->SetBounds(24, 15, 100, 75);
    doc.AddShape(std::move(shape));
    TMeasure m;
    {
      TLockedBitmap p(&bitmap->Image());
      m.Width = p->Width();
      m.Height = p->Height();
      m.DecodedBytes = int64_t(p->Width()) * p->Height() * 4;
    }
    const fs::path card = m_Folder / (name + ".wqx");
    doc.SaveToFile(card.string());
    m.CardBytes = fs::file_size(card);
    return m;
  }

  void SetUp() override {
    CardPageTest::SetUp();
    // The process id keeps test runs that happen at the same time out of each other's folders.
    m_Folder = fs::temp_directory_path() / ("kartolino-photo-" + std::to_string(getpid()));
    fs::create_directories(m_Folder);
  }
  void TearDown() override {
    fs::remove_all(m_Folder);
    CardPageTest::TearDown();
  }

  fs::path m_Folder;
};

TEST_F(PhotoInAFrame, ReducingStoresAFractionOfTheCameraPhoto) {
  const fs::path original = m_Folder / "kamera.jpg";
  {
    // Gradients with a little sensor grain, saved as a camera would (quality 90).
    TBitmap32 photo(8000, 6000);
    // A fixed seed for a linear congruential generator makes the same photo on every run.
    uint32_t noise = 12345;
    for (int y = 0; y < photo.Height(); ++y) {
      TColor32* line = photo.ScanLine(y);
      for (int x = 0; x < photo.Width(); ++x) {
        noise = noise * 1664525u + 1013904223u;
        // The top four bits give 0 to 15, so the grain runs from -8 to 7.
        const int grain = int(noise >> 28) - 8;
        const auto ch = [&](int v) { return uint32_t(std::clamp(v + grain, 0, 255)); };
        // Red rises with x, green with y and blue falls with x; clamping keeps each channel within
        // 0 to 255.
        line[x] = 0xFF000000u | ch(60 + x / 40) << 16 | ch(90 + y / 30) << 8 | ch(200 - x / 50);
      }
    }
    TdtpJpgFormat jpeg;
    jpeg.SetQuality(90);
    jpeg.SaveToFile(original.string(), photo);
  }
  const TMeasure kept = CardWith(original, "original");

  const fs::path small = m_Folder / "verkleinert.jpg";
  {
    TBitmap32 decoded;
    TdtpJpgFormat().LoadFromFile(original.string(), decoded, 0, 32768, 32768);
    // Guards the reduction below: an 8000 x 6000 photo needs reducing for a 100 x 75 mm frame.
    ASSERT_TRUE(PictureLargerThanNeeded(decoded.Width(), decoded.Height(), 100, 75));
    std::string ext;
    const auto bytes = EncodeReducedPicture(ReducePicture(decoded, 100, 75), ext);
    ASSERT_EQ(ext, ".jpg");
    std::ofstream(small, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  const TMeasure reduced = CardWith(small, "verkleinert");

  EXPECT_EQ(kept.Width, 8000);
  EXPECT_EQ(kept.Height, 6000);
  EXPECT_EQ(reduced.Width, 2363);
  // These match the camera case in SizesForTheHighestPrintQuality.
  EXPECT_EQ(reduced.Height, 1773);
  // 48 million pixels against about 4.19 million is a little over elevenfold, so the decoded
  // picture is more than ten times smaller.
  EXPECT_LT(reduced.DecodedBytes * 10, kept.DecodedBytes);
  EXPECT_LT(reduced.CardBytes * 4, kept.CardBytes);
  // %ju matches uintmax_t, and int64_t is cast to long long to match %lld.
  std::printf("original: %d x %d, card %ju bytes, decoded %lld bytes\n"
              "reduced:  %d x %d, card %ju bytes, decoded %lld bytes\n",
              kept.Width, kept.Height, kept.CardBytes, static_cast<long long>(kept.DecodedBytes),
              reduced.Width, reduced.Height, reduced.CardBytes,
              static_cast<long long>(reduced.DecodedBytes));
}

} // namespace
} // namespace dtp::card
