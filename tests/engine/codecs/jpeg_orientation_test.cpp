// Photos taken sideways come in upright: the EXIF orientation of a JPEG turns and mirrors
// the decoded picture, whether it is read directly, by a picture shape or by a texture;
// malformed EXIF is ignored.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/codecs/jpeg_orientation.h"
#include "engine/codecs/raster_formats.h"
#include "engine/kinds/effects/texture_effect.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/persistence/locked_bitmap.h"
#include "platform/core/bytes.h"
#include "tests/engine/persistence/storage_fixture.h"

namespace dtp {
namespace {

using Bytes = std::vector<uint8_t>;

// The upright picture: 3 x 2 blocks of 16 pixels in six clearly different colours, so that
// every turn and mirror of it differs from it.
constexpr int kBlock = 16, kCols = 3, kRows = 2;
constexpr TColor32 kColours[kRows][kCols] = {{0xFFE02020, 0xFF20C020, 0xFF2040E0},
                                             {0xFFF0E020, 0xFF20E0E0, 0xFFE020E0}};

TColor32 UprightAt(int x, int y) {
  return kColours[y / kBlock][x / kBlock];
}

// Where the stored picture's first row and first column are seen, per orientation 1 … 8
// (the tag's own definition): the stored picture is built from the upright one by it.
struct TEdges {
  char row0, col0; // 't'op, 'b'ottom, 'l'eft, 'r'ight
};
constexpr TEdges kEdges[9] = {{},         {'t', 'l'}, {'t', 'r'}, {'b', 'r'}, {'b', 'l'},
                              {'l', 't'}, {'r', 't'}, {'r', 'b'}, {'l', 'b'}};

TBitmap32 StoredFor(int orientation) {
  const int uw = kCols * kBlock, uh = kRows * kBlock;
  const TEdges e = kEdges[orientation];
  const bool rowsAreColumns = e.row0 == 'l' || e.row0 == 'r';
  TBitmap32 stored(rowsAreColumns ? uh : uw, rowsAreColumns ? uw : uh);
  for (int sy = 0; sy < stored.Height(); ++sy)
    for (int sx = 0; sx < stored.Width(); ++sx) {
      int x = 0, y = 0;
      if (rowsAreColumns) {
        x = e.row0 == 'l' ? sy : uw - 1 - sy;
        y = e.col0 == 't' ? sx : uh - 1 - sx;
      } else {
        y = e.row0 == 't' ? sy : uh - 1 - sy;
        x = e.col0 == 'l' ? sx : uw - 1 - sx;
      }
      stored.SetPixel(sx, sy, UprightAt(x, y));
    }
  return stored;
}

uint16_t Be(uint16_t v, bool bigEndian) {
  return bigEndian ? uint16_t(v << 8 | v >> 8) : v;
}
uint32_t Be(uint32_t v, bool bigEndian) {
  return bigEndian ? (v << 24 | (v & 0xFF00) << 8 | (v >> 8 & 0xFF00) | v >> 24) : v;
}

// A TIFF block with one directory holding the given entries (tag, type, count, value).
struct TEntry {
  uint16_t tag, type;
  uint32_t count;
  uint16_t value;
};
Bytes Tiff(const std::vector<TEntry>& entries, bool bigEndian) {
  Bytes t;
  TByteWriter w(t);
  w.Chars(bigEndian ? "MM" : "II").UInt16(Be(uint16_t(42), bigEndian));
  w.UInt32(Be(uint32_t(8), bigEndian)).UInt16(Be(uint16_t(entries.size()), bigEndian));
  for (const TEntry& e : entries)
    w.UInt16(Be(e.tag, bigEndian))
        .UInt16(Be(e.type, bigEndian))
        .UInt32(Be(e.count, bigEndian))
        .UInt16(Be(e.value, bigEndian))
        .UInt16(0);
  w.UInt32(0);
  return t;
}

// The JPEG with an APP1 segment of the given payload put right after its start marker.
Bytes WithApp1(const Bytes& jpeg, const Bytes& payload) {
  Bytes out(jpeg.begin(), jpeg.begin() + 2);
  const size_t length = payload.size() + 2;
  out.insert(out.end(), {0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length)});
  out.insert(out.end(), payload.begin(), payload.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

Bytes ExifPayload(const Bytes& tiff) {
  Bytes p{'E', 'x', 'i', 'f', 0, 0};
  p.insert(p.end(), tiff.begin(), tiff.end());
  return p;
}

Bytes Jpeg(const TBitmap32& picture) {
  TRasterMemoryStream s;
  TdtpJpgFormat jpeg;
  jpeg.SetQuality(95);
  jpeg.SaveToStream(&s, picture);
  return s.Data();
}

Bytes OrientedJpeg(int orientation, bool bigEndian = false) {
  return WithApp1(Jpeg(StoredFor(orientation)),
                  ExifPayload(Tiff({{0x0112, 3, 1, uint16_t(orientation)}}, bigEndian)));
}

TBitmap32 Decode(const Bytes& data, TdtpJpgFormat& format, int32_t maxW = 4000,
                 int32_t maxH = 4000) {
  TRasterViewStream s(data);
  TBitmap32 bmp;
  format.LoadFromStream(&s, bmp, 0, maxW, maxH);
  return bmp;
}

// Block centres only: JPEG blurs the edges between blocks.
void ExpectUpright(const TBitmap32& bmp, const std::string& what) {
  ASSERT_EQ(bmp.Width(), kCols * kBlock) << what;
  ASSERT_EQ(bmp.Height(), kRows * kBlock) << what;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const TColor32 got = bmp.Pixel(c * kBlock + kBlock / 2, r * kBlock + kBlock / 2);
      const TColor32 want = kColours[r][c];
      for (int shift : {0, 8, 16})
        EXPECT_NEAR(int(got >> shift & 0xFF), int(want >> shift & 0xFF), 12)
            << what << " block " << r << "," << c;
    }
}

TEST(JpegOrientation, EveryOrientationDecodesToTheSameUprightPixels) {
  for (int o = 1; o <= 8; ++o)
    for (bool bigEndian : {false, true}) {
      const std::string what = "orientation " + std::to_string(o) + (bigEndian ? " (MM)" : " (II)");
      const Bytes file = OrientedJpeg(o, bigEndian);
      EXPECT_EQ(JpegOrientation(file), o) << what;
      TdtpJpgFormat format;
      ExpectUpright(Decode(file, format), what);
      EXPECT_EQ(format.Width(), kCols * kBlock) << what;
      EXPECT_EQ(format.Height(), kRows * kBlock) << what;
    }
}

TEST(JpegOrientation, TheWantedSizeBoundsTheUprightPicture) {
  // A 64 x 512 stored picture shown as 512 x 64: asked for at most 256 x 32 it halves.
  TBitmap32 tall(64, 512);
  tall.Clear(0xFF808080);
  const Bytes file = WithApp1(Jpeg(tall), ExifPayload(Tiff({{0x0112, 3, 1, 6}}, false)));
  TdtpJpgFormat format;
  const TBitmap32 bmp = Decode(file, format, 256, 32);
  EXPECT_EQ(bmp.Width(), 256);
  EXPECT_EQ(bmp.Height(), 32);
  EXPECT_EQ(format.Width(), 512);
  EXPECT_EQ(format.Height(), 64);
}

TEST(JpegOrientation, MalformedOrMissingExifLeavesThePictureAsStored) {
  const Bytes plain = Jpeg(StoredFor(1));
  const auto exif = [&](const Bytes& tiff) { return WithApp1(plain, ExifPayload(tiff)); };
  Bytes truncated = Tiff({{0x0112, 3, 1, 6}}, false);
  truncated.resize(14);
  Bytes farOffset = Tiff({{0x0112, 3, 1, 6}}, false);
  farOffset[4] = 0xF0, farOffset[5] = 0xFF, farOffset[6] = 0xFF, farOffset[7] = 0x7F;
  // Claims 65535 entries; the one there is no orientation, the search runs off the end.
  Bytes manyEntries = Tiff({{0x010F, 2, 4, 0x4B4B}}, true);
  manyEntries[8] = 0xFF, manyEntries[9] = 0xFF;
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"no EXIF", plain},
      {"value 0", exif(Tiff({{0x0112, 3, 1, 0}}, false))},
      {"value 9", exif(Tiff({{0x0112, 3, 1, 9}}, false))},
      {"value as a long", exif(Tiff({{0x0112, 4, 1, 6}}, false))},
      {"two values", exif(Tiff({{0x0112, 3, 2, 6}}, false))},
      {"other tags only", exif(Tiff({{0x010F, 2, 4, 0x4B4B}, {0x0110, 2, 4, 6}}, false))},
      {"directory cut off", exif(truncated)},
      {"directory beyond the segment", exif(farOffset)},
      {"more entries than bytes", exif(manyEntries)},
      {"unknown byte order", exif(Bytes{'X', 'X', 42, 0, 8, 0, 0, 0})},
      {"not EXIF", WithApp1(plain, Bytes{'h', 't', 't', 'p', ':', '/', '/'})},
      {"empty APP1", WithApp1(plain, Bytes{})},
      {"segment longer than the file",
       [&] {
         Bytes b = WithApp1(plain, ExifPayload(Tiff({{0x0112, 3, 1, 6}}, false)));
         b[4] = 0xFF, b[5] = 0xFF;
         return Bytes(b.begin(), b.begin() + 40);
       }()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JpegOrientation(c.file), 1) << c.what;
    if (c.file.size() < plain.size()) continue; // cut off: the JPEG itself is broken
    TdtpJpgFormat format;
    ExpectUpright(Decode(c.file, format), c.what);
  }
  EXPECT_EQ(JpegOrientation(Bytes{}), 1);
  EXPECT_EQ(JpegOrientation(Bytes{0xFF, 0xD8, 0xFF}), 1);
}

// What a card shows: the picture shape and the texture read the file through their resource.
TEST(JpegOrientation, PictureShapeAndTextureShowThePhotoUpright) {
  test::TScratchFolder folder;
  const std::string file = folder.File("handyfoto.jpg");
  test::WriteFile(file, OrientedJpeg(8));

  TdtpBitmapShape shape;
  shape.Image().LoadFromFile(file);
  TLockedBitmap picture(&shape.Image());
  ASSERT_TRUE(picture);
  ExpectUpright(*picture, "picture shape");

  TdtpTextureEffect texture;
  texture.Texture().LoadFromFile(file);
  TLockedBitmap tile(&texture.Texture());
  ASSERT_TRUE(tile);
  ExpectUpright(*tile, "texture");
}

} // namespace
} // namespace dtp
