// Round trips, foreign files and corrupt input for the BMP, PNG, JPEG and GIF formats.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include "engine/codecs/raster_formats.h"
#include "platform/core/task_pool.h"

namespace dtp {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes the bitmap through the format's SaveToStream into a memory stream and returns the bytes;
// any ERasterError the format throws reaches the caller, which the empty-bitmap checks further
// down rely on.
Bytes Encode(TdtpRaster& format, const TBitmap32& bmp) {
  TRasterMemoryStream s;
  format.SaveToStream(&s, bmp);
  return s.Data();
}

// Wraps the bytes in a view stream and decodes one page; maxW and maxH bound the decoded size, and
// 4000 is the bound every test here uses unless it exercises reduction. The format object keeps
// the picture's own size afterwards, which the tests read through Width() and Height().
TBitmap32 Decode(TdtpRaster& format, const Bytes& data, int32_t maxW = 4000, int32_t maxH = 4000,
                 int32_t page = 0) {
  TRasterViewStream s(data);
  TBitmap32 bmp;
  format.LoadFromStream(&s, bmp, page, maxW, maxH);
  return bmp;
}

// A fresh format object of type F for each call, so nothing set on an earlier decode can influence
// this one.
template <class F> TBitmap32 DecodeWith(const Bytes& data) {
  F format;
  return Decode(format, data);
}

// Raises the error of decoding or "" when it decodes.
template <class F>
std::string DecodeError(const Bytes& data, int32_t maxW = 4000, int32_t page = 0) {
  // The same value is passed as both the width and the height limit. Only ERasterError is caught
  // here; any other exception leaves the helper and fails the test.
  F format;
  try {
    (void)Decode(format, data, maxW, maxW, page);
  } catch (const ERasterError& e) {
    return e.what();
  }
  return "";
}

// A fixed seed makes each picture the same on every run. Each pixel is a raw 32-bit draw, so alpha
// is random too unless `opaque` forces it to 0xFF.
TBitmap32 RandomBitmap(int w, int h, uint32_t seed, bool opaque = false) {
  std::mt19937 rng(seed);
  TBitmap32 bmp(w, h);
  for (int i = 0; i < w * h; ++i) bmp.Bits()[i] = rng() | (opaque ? 0xFF000000u : 0);
  return bmp;
}

// Slowly varying colours, as photographs have them.
TBitmap32 SmoothBitmap(int w, int h) {
  // Each channel stays within 27 to 227 and alpha is always 0xFF, so neither clipping nor
  // transparency affects the lossy codecs' comparisons.
  TBitmap32 bmp(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int r = int(127 + 100 * std::sin(x * 0.05));
      const int g = int(127 + 100 * std::cos(y * 0.04));
      const int b = int(127 + 100 * std::sin((x + y) * 0.03));
      bmp.SetPixel(x, y, 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b));
    }
  return bmp;
}

// ASSERT inside a helper only returns from the helper: a size mismatch skips the pixel loop, and
// the first differing pixel ends the comparison with its position in the message.
void ExpectSamePixels(const TBitmap32& a, const TBitmap32& b, const std::string& what) {
  ASSERT_EQ(a.Width(), b.Width()) << what;
  ASSERT_EQ(a.Height(), b.Height()) << what;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << what << " at " << x << "," << y;
}

// Only the three colour bytes count; alpha is ignored, and both pictures must have the same size.
// Identical pictures return 99 in place of an infinite value. A 40 dB bound means a mean squared
// error of at most 6.5, since 10·log10(65025 / 6.5) ≈ 40.
double Psnr(const TBitmap32& a, const TBitmap32& b) {
  double se = 0;
  for (int i = 0; i < a.Width() * a.Height(); ++i)
    for (int shift = 0; shift < 24; shift += 8) {
      const double d =
          double((a.Bits()[i] >> shift) & 0xFF) - double((b.Bits()[i] >> shift) & 0xFF);
      se += d * d;
    }
  const double mse = se / (3.0 * a.Width() * a.Height());
  return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

struct TSize {
  int W, H;
};
// One-pixel sides, single rows and columns, and odd sizes: for example a 7-pixel 24-bit BMP row
// holds 21 bytes and needs 3 bytes of padding to reach a multiple of four.
const TSize kAwkwardSizes[] = {{1, 1}, {1, 7}, {7, 1}, {11, 13}, {301, 301}};

// Little-endian store at a fixed offset; the buffer must already hold at + 2 bytes.
void PutU16(Bytes& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
// Little-endian 32-bit store at a fixed offset, as the BMP headers need; the buffer must already
// hold at + 4 bytes.
void PutU32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
void AppendU32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// Big-endian append, the byte order PNG uses for chunk lengths, CRCs and IHDR sizes.
void AppendU32BE(Bytes& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}

// ---------------------------------------------------------------- lossless round trips

TEST(RasterRoundTrip, LosslessFormatsKeepEveryPixelAtAwkwardSizes) {
  // A factory instead of an object, so that the writer and the reader are separate instances and
  // no state carries from encoding into decoding. `keepsAlpha` false makes the source opaque,
  // because 24-bit BMP stores no alpha.
  struct Format {
    const char* name;
    std::function<std::unique_ptr<TdtpRaster>()> make;
    bool keepsAlpha;
  };
  const Format formats[] = {
      {"BMP 32", [] { return std::make_unique<TdtpBmpFormat>(); }, true},
      {"BMP 24",
       [] {
         auto f = std::make_unique<TdtpBmpFormat>();
         f->SetBitsPerPixel(24);
         return f;
       },
       false},
      {"PNG", [] { return std::make_unique<TdtpPngFormat>(); }, true},
      {"QZP", [] { return std::make_unique<TQzpImage>(); }, true},
  };
  // Incremented for each format and size, so every combination encodes a different picture.
  uint32_t seed = 1;
  for (const Format& f : formats)
    for (const TSize& size : kAwkwardSizes) {
      const TBitmap32 src = RandomBitmap(size.W, size.H, seed++, !f.keepsAlpha);
      auto writer = f.make();
      const Bytes data = Encode(*writer, src);
      auto reader = f.make();
      const std::string what =
          std::string(f.name) + " " + std::to_string(size.W) + "x" + std::to_string(size.H);
      ExpectSamePixels(Decode(*reader, data), src, what);
      EXPECT_EQ(reader->Width(), size.W) << what;
      EXPECT_EQ(reader->Height(), size.H) << what;
    }
}

// Five junk bytes follow each picture; a reader that reads ahead or consumes the whole stream
// would leave the position past `size`.
TEST(RasterRoundTrip, ReadingStopsAtTheEndOfThePicture) {
  // Pictures inside a larger stream: the position ends right after each one.
  const TBitmap32 src = RandomBitmap(5, 3, 77);
  TdtpBmpFormat bmp;
  TdtpPngFormat png;
  TdtpJpgFormat jpg;
  TdtpGifFormat gif;
  TQzpImage qzp;
  for (TdtpRaster* f : std::initializer_list<TdtpRaster*>{&bmp, &png, &jpg, &gif, &qzp}) {
    Bytes data = Encode(*f, src);
    const size_t size = data.size();
    data.insert(data.end(), {1, 2, 3, 4, 5});
    TRasterViewStream s(data);
    TBitmap32 out;
    f->LoadFromStream(&s, out, 0, 4000, 4000);
    EXPECT_EQ(s.Position(), int64_t(size)) << f->RasterClass().ClassName;
    EXPECT_EQ(out.Width(), 5);
  }
}

// The decoder replaces the pixels and size but must leave the target's OuterColor, MasterAlpha and
// DrawMode as the caller set them.
TEST(RasterRoundTrip, DecodingKeepsTheTargetsDrawingSettings) {
  TdtpPngFormat png;
  const Bytes data = Encode(png, RandomBitmap(3, 2, 5));
  TRasterViewStream s(data);
  TBitmap32 target;
  target.OuterColor = 0x12345678;
  target.MasterAlpha = 77;
  target.DrawMode = dmBlend;
  png.LoadFromStream(&s, target, 0, 4000, 4000);
  EXPECT_EQ(target.Width(), 3);
  EXPECT_EQ(target.OuterColor, 0x12345678u);
  EXPECT_EQ(target.MasterAlpha, 77);
  EXPECT_EQ(target.DrawMode, dmBlend);
}

// Each format has a single page: page 1 must throw with this exact message, and a null stream must
// throw ERasterError when loading and when saving.
TEST(RasterRoundTrip, EveryFormatRefusesPagesAfterTheFirst) {
  const TBitmap32 src = RandomBitmap(2, 2, 3);
  TdtpBmpFormat bmp;
  TdtpPngFormat png;
  TdtpJpgFormat jpg;
  TdtpGifFormat gif;
  TQzpImage qzp;
  for (TdtpRaster* f : std::initializer_list<TdtpRaster*>{&bmp, &png, &jpg, &gif, &qzp}) {
    const Bytes data = Encode(*f, src);
    try {
      (void)Decode(*f, data, 4000, 4000, 1);
      // Reached only when decoding page 1 did not throw.
      ADD_FAILURE() << f->RasterClass().ClassName;
    } catch (const ERasterError& e) {
      EXPECT_STREQ(e.what(), "Requested non-existing page") << f->RasterClass().ClassName;
    }
    TBitmap32 out;
    EXPECT_THROW(f->LoadFromStream(nullptr, out, 0, 1, 1), ERasterError);
    EXPECT_THROW(f->SaveToStream(nullptr, src), ERasterError);
  }
}

// ---------------------------------------------------------------- BMP

struct TBmpLayout { // designated initialisers leave the rest at these defaults
  // 40 is the BITMAPINFOHEADER size and 12 the core header with 16-bit fields; 124 is used below
  // for a V5 header whose masks lie inside it.
  uint32_t headerSize = 40;
  // A negative height means rows stored from the top, as in the "8 bit top-down" case.
  int32_t w = 1, h = 1;
  uint16_t planes = 1, bpp = 24;
  uint32_t compression = 0;
  uint32_t colorsUsed = 0;
  std::vector<uint32_t> palette = {}; // 0x00RRGGBB
  std::vector<uint32_t> masks = {};   // after a 40-byte header, or inside larger ones
  Bytes pixels = {};
  int64_t offBits = -1; // -1: right after the palette
};

// The buffer always starts with the 14-byte file header plus at least 40 bytes, so the 40-byte
// header's fields can be written; shorter headers are cut back afterwards.
Bytes MakeBmp(const TBmpLayout& s) {
  Bytes h(14 + std::max<uint32_t>(s.headerSize, 40), 0);
  h[0] = 'B', h[1] = 'M';
  PutU32(h, 14, s.headerSize);
  // The core header stores width, height, planes and depth as 16-bit fields at the same place the
  // larger headers use 32-bit ones.
  if (s.headerSize == 12) {
    PutU16(h, 18, uint16_t(s.w));
    PutU16(h, 20, uint16_t(s.h));
    PutU16(h, 22, s.planes);
    PutU16(h, 24, s.bpp);
  } else {
    PutU32(h, 18, uint32_t(s.w));
    PutU32(h, 22, uint32_t(s.h));
    PutU16(h, 26, s.planes);
    PutU16(h, 28, s.bpp);
    PutU32(h, 30, s.compression);
    PutU32(h, 46, s.colorsUsed);
    // In headers larger than 40 bytes, the masks begin right after the first 40 bytes, at file
    // offset 54.
    if (s.headerSize > 40)
      for (size_t i = 0; i < s.masks.size(); ++i) PutU32(h, 54 + 4 * i, s.masks[i]);
  }
  // Sizes below 40 other than 12 are cut to their stated length; the "unknown header size" case
  // uses 20, leaving 34 bytes before the palette.
  if (s.headerSize != 12 && s.headerSize < 40) h.resize(14 + s.headerSize);
  // With a 40-byte header, bit-field masks follow the header as separate words, ahead of any
  // palette.
  if (s.headerSize == 40)
    for (uint32_t m : s.masks) AppendU32(h, m);
  // Each entry is written blue, green, red, the low byte of 0x00RRGGBB first; only non-core
  // headers add the fourth reserved byte.
  for (uint32_t c : s.palette) {
    h.push_back(uint8_t(c));
    h.push_back(uint8_t(c >> 8));
    h.push_back(uint8_t(c >> 16));
    if (s.headerSize != 12) h.push_back(0);
  }
  // The default offset is the current length, so the pixels start right after the header, masks
  // and palette.
  PutU32(h, 10, uint32_t(s.offBits >= 0 ? s.offBits : int64_t(h.size())));
  // The file-size field at offset 2 counts the header part plus the pixel bytes appended next.
  PutU32(h, 2, uint32_t(h.size() + s.pixels.size()));
  h.insert(h.end(), s.pixels.begin(), s.pixels.end());
  return h;
}

TEST(BmpFormat, ReadsForeignLayouts) {
  struct Case {
    const char* name;
    TBmpLayout layout;
    std::vector<TColor32> expected; // rows from the top
  };
  const uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, white = 0xFFFFFF;
  // The BMP palette values are 0x00RRGGBB, while the expected pixels are opaque ARGB, so a decoded
  // palette colour must gain alpha 0xFF.
  const TColor32 R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF, K = 0xFF000000;
  const Case cases[] = {
      {"1 bit, bottom-up, padded rows",
       {.w = 3, .h = 2, .bpp = 1, .palette = {0, white}, .pixels = {0xA0, 0, 0, 0, 0x40, 0, 0, 0}},
       {K, W, K, W, K, W}},
      {"4 bit with a short palette",
       {.w = 3,
        .h = 1,
        .bpp = 4,
        .colorsUsed = 3,
        .palette = {red, green, blue},
        .pixels = {0x21, 0x00, 0, 0}},
       {B, G, R}},
      {"8 bit top-down",
       {.w = 2,
        .h = -2,
        .bpp = 8,
        .colorsUsed = 2,
        .palette = {red, blue},
        .pixels = {0, 1, 0, 0, 1, 1, 0, 0}},
       {R, B, B, B}},
      {"16 bit 5-5-5", {.w = 2, .h = 1, .bpp = 16, .pixels = {0x00, 0x7C, 0x1F, 0x00}}, {R, B}},
      {"16 bit 5-6-5 bit fields",
       {.w = 2,
        .h = 1,
        .bpp = 16,
        .compression = 3,
        .masks = {0xF800, 0x07E0, 0x001F},
        .pixels = {0xE0, 0x07, 0xFF, 0xFF}},
       {G, W}},
      {"24 bit, core header",
       {.headerSize = 12, .w = 1, .h = 1, .bpp = 24, .pixels = {0xFF, 0, 0, 0}},
       {B}},
      {"32 bit V5 with an alpha mask",
       {.headerSize = 124,
        .w = 2,
        .h = 1,
        .bpp = 32,
        .compression = 3,
        .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
        .pixels = {1, 2, 3, 0x80, 4, 5, 6, 0}},
       {0x80030201, 0x00060504}},
      {"32 bit with unused alpha bytes is opaque",
       {.w = 2, .h = 1, .bpp = 32, .pixels = {1, 2, 3, 0, 4, 5, 6, 0}},
       {0xFF030201, 0xFF060504}},
      {"RLE8 with an absolute run",
       {.w = 4,
        .h = 2,
        .bpp = 8,
        .compression = 1,
        .colorsUsed = 2,
        .palette = {red, blue},
        .pixels = {4, 1, 0, 0, 0, 4, 0, 1, 0, 1, 0, 1}},
       {R, B, R, B, B, B, B, B}},
      {"RLE4 with a delta",
       {.w = 4,
        .h = 1,
        .bpp = 4,
        .compression = 2,
        .colorsUsed = 2,
        .palette = {red, blue},
        .pixels = {2, 0x11, 0, 2, 1, 0, 1, 0x10, 0, 1}},
       {B, B, R, B}},
  };
  for (const Case& c : cases) {
    const TBitmap32 bmp = DecodeWith<TdtpBmpFormat>(MakeBmp(c.layout));
    // The absolute height, since a top-down layout gives a negative one.
    const int w = c.layout.w, h = std::abs(c.layout.h);
    ASSERT_EQ(bmp.Width(), w) << c.name;
    ASSERT_EQ(bmp.Height(), h) << c.name;
    // Bits() is compared in order, row by row from the top, matching the order of `expected`
    // whatever the stored row order.
    for (int i = 0; i < w * h; ++i)
      EXPECT_EQ(bmp.Bits()[i], c.expected[size_t(i)]) << c.name << " pixel " << i;
  }
}

TEST(BmpFormat, WritesA40ByteHeaderBottomUp) {
  TBitmap32 src(2, 2);
  src.SetPixel(0, 0, 0x11223344);
  src.SetPixel(1, 1, 0xAABBCCDD);
  TdtpBmpFormat f;
  const Bytes data = Encode(f, src);
  // 54 header bytes (14 + 40) and 2 × 2 × 4 pixel bytes; no palette and no masks are written at 32
  // bits.
  ASSERT_EQ(data.size(), 54u + 16u);
  EXPECT_EQ(data[0], 'B');
  // Offset 14 holds the header size and offset 28 the bits per pixel.
  EXPECT_EQ(data[14], 40);
  EXPECT_EQ(data[28], 32);
  // The first stored row is the bottom one.
  EXPECT_EQ(Bytes(data.begin() + 54, data.begin() + 62),
            (Bytes{0, 0, 0, 0, 0xDD, 0xCC, 0xBB, 0xAA}));
  // An empty bitmap writes a header that reads back empty.
  const Bytes empty = Encode(f, TBitmap32());
  // An empty picture must still write a header that reads back as width 0, not throw.
  EXPECT_EQ(DecodeWith<TdtpBmpFormat>(empty).Width(), 0);
  // The writer supports only the depths tested above; 16 bits must throw.
  EXPECT_THROW(f.SetBitsPerPixel(16), ERasterError);
}

TEST(BmpFormat, RejectsBadInputWithAClearMessage) {
  // 10 × 10 at the default 24 bits: each row of 30 bytes is padded to 32, giving 320 pixel bytes.
  auto valid = [] { return TBmpLayout{.w = 10, .h = 10, .pixels = Bytes(320, 0)}; };
  // Changes one field of a copy of the valid layout, so every case differs from a readable file in
  // exactly that respect.
  auto with = [&](std::function<void(TBmpLayout&)> f) {
    TBmpLayout s = valid();
    f(s);
    return MakeBmp(s);
  };
  Bytes wrongMagic = MakeBmp(valid());
  wrongMagic[1] = 'X';
  // Thirty bytes end inside the info header, before the height field is complete.
  Bytes headerCut = MakeBmp(valid());
  headerCut.resize(30);
  // Claims 256 colours but stores 10 entries and no pixels, so the palette runs past the end of
  // the file.
  Bytes paletteCut = with([](TBmpLayout& s) {
    s.bpp = 8;
    s.colorsUsed = 256;
    s.palette.assign(10, 0);
    s.pixels.clear();
  });
  const std::string invalid = "Bitmap image is not valid ";
  const struct {
    const char* name;
    Bytes data;
    std::string message;
  } cases[] = {
      {"wrong magic", wrongMagic, invalid + "(wrong signature)"},
      {"empty file", {}, invalid + "(truncated data)"},
      {"header cut short", headerCut, invalid + "(truncated data)"},
      {"unknown header size", with([](TBmpLayout& s) { s.headerSize = 20; }),
       invalid + "(unknown header size)"},
      {"two planes", with([](TBmpLayout& s) { s.planes = 2; }), invalid + "(plane count is not 1)"},
      {"7 bits per pixel", with([](TBmpLayout& s) { s.bpp = 7; }),
       invalid + "(unsupported bit depth)"},
      {"embedded JPEG", with([](TBmpLayout& s) { s.compression = 4; }),
       invalid + "(unsupported compression)"},
      {"RLE8 on 24 bits", with([](TBmpLayout& s) { s.compression = 1; }),
       invalid + "(unsupported compression)"},
      {"negative width", with([](TBmpLayout& s) { s.w = -10; }), invalid + "(negative width)"},
      {"65535 x 65535", with([](TBmpLayout& s) { s.w = s.h = 65535; }),
       "Image too large (65535 x 65535 pixels)"},
      {"w x h beyond 32 bits", with([](TBmpLayout& s) { s.w = s.h = 65536; }),
       "Image too large (65536 x 65536 pixels)"},
      {"sides fine, too many pixels", with([](TBmpLayout& s) { s.w = s.h = 20000; }),
       "Image too large (20000 x 20000 pixels)"},
      {"lying height", with([](TBmpLayout& s) { s.h = 11; }), invalid + "(truncated data)"},
      {"pixel data cut short", with([](TBmpLayout& s) { s.pixels.resize(100); }),
       invalid + "(truncated data)"},
      {"palette larger than 8 bits allow", with([](TBmpLayout& s) {
         // 300 entries exceed the 256 that 8-bit indices can address.
         s.bpp = 8;
         s.colorsUsed = 300;
         s.palette.assign(300, 0);
       }),
       invalid + "(palette has more entries than the bit depth allows)"},
      {"palette cut short", paletteCut, invalid + "(truncated data)"},
      {"index outside the palette", with([](TBmpLayout& s) {
         // Index 5 with a two-entry palette; 120 bytes are 10 rows of 10 indices, each padded to
         // 12.
         s.bpp = 8;
         s.colorsUsed = 2;
         s.palette = {0, 0xFFFFFF};
         s.pixels.assign(120, 5);
       }),
       invalid + "(colour index outside the palette)"},
      {"pixel offset inside the header", with([](TBmpLayout& s) { s.offBits = 20; }),
       invalid + "(pixel data overlaps the header)"},
      {"pixel offset past the end", with([](TBmpLayout& s) { s.offBits = 100000; }),
       invalid + "(truncated data)"},
      {"RLE run past the row", with([](TBmpLayout& s) {
         // A run of five pixels in a two-pixel row, followed by the 0, 1 end-of-bitmap escape.
         s.w = 2, s.h = 1, s.bpp = 8, s.compression = 1, s.palette.assign(256, 0);
         s.pixels = {5, 1, 0, 1};
       }),
       invalid + "(run outside the picture)"},
      {"RLE without end marker", with([](TBmpLayout& s) {
         // Two pixels fill the row exactly, but the data ends without an end escape.
         s.w = 2, s.h = 1, s.bpp = 8, s.compression = 1, s.palette.assign(256, 0);
         s.pixels = {2, 1};
       }),
       invalid + "(truncated data)"},
      {"bit fields with holes", with([](TBmpLayout& s) {
         // 0x0F0F has a gap inside its bits; 200 bytes are 10 rows of 20, already a multiple of
         // four.
         s.bpp = 16, s.compression = 3, s.masks = {0x0F0F, 0x00F0, 0xF000};
         s.pixels.assign(200, 0);
       }),
       invalid + "(bit fields are not contiguous)"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeError<TdtpBmpFormat>(c.data), c.message) << c.name;
}

// ---------------------------------------------------------------- PNG

Bytes PngChunk(const char* type, const Bytes& data) {
  // The length field counts only the data; the CRC covers the type and the data but not the
  // length, as PNG defines it.
  Bytes out;
  AppendU32BE(out, uint32_t(data.size()));
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  AppendU32BE(out, uint32_t(crc32(0, body.data(), uInt(body.size()))));
  return out;
}

// A PNG from raw scan lines (a filter byte 0 is put before each).
Bytes MakePng(uint32_t w, uint32_t h, uint8_t depth, uint8_t colorType,
              const std::vector<Bytes>& rows,
              const std::vector<std::pair<const char*, Bytes>>& extra = {}) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  AppendU32BE(ihdr, w);
  AppendU32BE(ihdr, h);
  // Bit depth, colour type, then compression, filter method and interlace, all 0.
  ihdr.insert(ihdr.end(), {depth, colorType, 0, 0, 0});
  const Bytes c = PngChunk("IHDR", ihdr);
  out.insert(out.end(), c.begin(), c.end());
  // Extra chunks go between IHDR and IDAT, where PNG requires PLTE and tRNS.
  for (const auto& [type, data] : extra) {
    const Bytes e = PngChunk(type, data);
    out.insert(out.end(), e.begin(), e.end());
  }
  Bytes raw;
  for (const Bytes& r : rows) {
    raw.push_back(0);
    raw.insert(raw.end(), r.begin(), r.end());
  }
  // Compressed into a buffer of zlib's worst-case size, then shrunk to the length compress
  // reports; all rows go into a single IDAT.
  uLongf len = compressBound(uLong(raw.size()));
  Bytes z(len);
  compress(z.data(), &len, raw.data(), uLong(raw.size()));
  z.resize(len);
  const Bytes idat = PngChunk("IDAT", z);
  out.insert(out.end(), idat.begin(), idat.end());
  const Bytes iend = PngChunk("IEND", {});
  out.insert(out.end(), iend.begin(), iend.end());
  return out;
}

// The colour types used: 2 RGB, 0 grey, 4 grey with alpha, 6 RGBA, 3 palette. For the 2-bit row
// 0x18, the three indices are 0, 1, 2 (red, blue, green); tRNS lists alpha only for indices 0 and
// 1, so index 2 stays opaque.
TEST(PngFormat, ConvertsEveryColourTypeToArgb) {
  const struct {
    const char* name;
    Bytes png;
    std::vector<TColor32> expected;
  } cases[] = {
      {"RGB is opaque", MakePng(2, 1, 8, 2, {{1, 2, 3, 4, 5, 6}}), {0xFF010203, 0xFF040506}},
      {"grey", MakePng(2, 1, 8, 0, {{0x10, 0xF0}}), {0xFF101010, 0xFFF0F0F0}},
      {"grey with alpha", MakePng(1, 1, 8, 4, {{0x40, 0x80}}), {0x80404040}},
      {"16-bit RGBA keeps the high bytes",
       MakePng(1, 1, 16, 6, {{1, 9, 2, 9, 3, 9, 4, 9}}),
       {0x04010203}},
      {"2-bit palette with tRNS",
       MakePng(3, 1, 2, 3, {{0x18}},
               {{"PLTE", {255, 0, 0, 0, 0, 255, 0, 255, 0}}, {"tRNS", {255, 0}}}),
       {0xFFFF0000, 0x000000FF, 0xFF00FF00}},
  };
  // Bits() is compared in order: rows from the top, pixels left to right.
  for (const auto& c : cases) {
    const TBitmap32 bmp = DecodeWith<TdtpPngFormat>(c.png);
    ASSERT_EQ(size_t(bmp.Width() * bmp.Height()), c.expected.size()) << c.name;
    for (size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_EQ(bmp.Bits()[i], c.expected[i]) << c.name << " pixel " << i;
  }
}

TEST(PngFormat, WritesRgbaAtCompressionNine) {
  TdtpPngFormat f;
  const Bytes data = Encode(f, SmoothBitmap(64, 64));
  // Offset 25 is the IHDR colour type: the 8-byte signature, length, type, width and height take 8
  // + 4 + 4 + 4 + 4 = 24 bytes, then comes the depth byte.
  EXPECT_EQ(data[25], 6); // colour type RGBA
  // Level 9 shows in the zlib header's level bits (3: maximum compression).
  const size_t idat = 8 + 25 + 8;
  // IDAT must follow IHDR directly for `idat` to point at its data; the second zlib header byte's
  // top two bits hold the level class.
  ASSERT_EQ(std::memcmp(&data[idat - 4], "IDAT", 4), 0);
  EXPECT_EQ(data[idat + 1] >> 6, 3);
  // Writing an empty picture must throw; rfind with position 0 checks that the message starts with
  // this prefix.
  try {
    (void)Encode(f, TBitmap32());
    ADD_FAILURE() << "empty bitmap written";
  } catch (const ERasterError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Unable to write PNG image (", 0), 0u) << e.what();
  }
}

// With DropOpaqueAlpha, a picture whose pixels are all opaque is written as RGB (type 2); a single
// translucent pixel keeps RGBA (type 6). Both must read back unchanged, so an RGB file must decode
// with alpha 0xFF.
TEST(PngFormat, ToolsMayWriteOpaquePicturesFasterWithoutAlpha) {
  TBitmap32 opaque = SmoothBitmap(37, 21);
  for (int y = 0; y < opaque.Height(); ++y)
    for (int x = 0; x < opaque.Width(); ++x)
      opaque.SetPixel(x, y, opaque.Pixel(x, y) | 0xFF000000u);
  TBitmap32 translucent = opaque;
  translucent.SetPixel(5, 5, 0x80123456u);
  TdtpPngFormat f;
  f.CompressionLevel = 1;
  f.DropOpaqueAlpha = true;
  const struct {
    const TBitmap32* Picture;
    uint8_t ColourType;
  } cases[] = {{&opaque, 2}, {&translucent, 6}};
  for (const auto& c : cases) {
    const Bytes data = Encode(f, *c.Picture);
    EXPECT_EQ(data[25], c.ColourType);
    const TBitmap32 back = Decode(f, data);
    ASSERT_EQ(back.Width(), c.Picture->Width());
    for (int y = 0; y < back.Height(); ++y)
      for (int x = 0; x < back.Width(); ++x)
        ASSERT_EQ(back.Pixel(x, y), c.Picture->Pixel(x, y)) << x << "," << y;
  }
}

// A card at a small scale: paper white, a coloured panel, lines of "text", a noisy photo
// and a transparent margin when asked.
TBitmap32 CardLikeBitmap(int w, int h, bool transparentMargin) {
  // Later conditions override earlier ones: a blue band over the top quarter, dark stripes of 3
  // rows in every 12 between a third and half the height, a noisy gradient in the middle half of
  // the lower part, and optionally a 3-pixel margin alternating between fully transparent and
  // alpha 0x40.
  TBitmap32 bmp(w, h);
  // A fixed seed, so the noise and the encoded bytes are the same on every run.
  std::mt19937 rng(11);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      TColor32 c = 0xFFFFFFFF;
      if (y < h / 4) c = 0xFF2060A0;
      if (y > h / 3 && y < h / 2 && (y / 3) % 4 == 0 && x > w / 10 && x < w * 9 / 10)
        c = 0xFF202020;
      if (y >= h / 2 && x >= w / 4 && x < w * 3 / 4) {
        const uint32_t n = rng() % 24;
        c = 0xFF000000u | uint32_t(120 + x % 90 + n) << 16 | uint32_t(80 + y % 100 + n) << 8 |
            uint32_t(60 + (x + y) % 70 + n);
      }
      // Neighbouring margin pixels alternate by x + y parity, mixing alpha 0 and 0x40, so the
      // margin is never fully opaque.
      if (transparentMargin && (x < 3 || y < 3)) c = (x + y) % 2 ? 0x00000000 : 0x40FF0000;
      bmp.SetPixel(x, y, c);
    }
  return bmp;
}

// For each picture and level, the single-worker file must decode exactly, and the files from two
// and four workers must be byte-identical to it, so splitting the work must not change the output.
TEST(PngFormat, WrittenPicturesReadBackExactlyWhateverTheWorkers) {
  TBitmap32 empty(9, 5);
  for (int i = 0; i < 9 * 5; ++i) empty.Bits()[i] = 0;
  TBitmap32 white(33, 4);
  for (int i = 0; i < 33 * 4; ++i) white.Bits()[i] = 0xFFFFFFFF;
  const struct {
    const char* Name;
    TBitmap32 Picture;
    bool DropAlpha;
  } cases[] = {
      {"1x1 translucent", RandomBitmap(1, 1, 1), false},
      {"1 wide", RandomBitmap(1, 40, 2), false},
      {"2 wide, opaque", RandomBitmap(2, 9, 3, true), true},
      {"3 wide", RandomBitmap(3, 3, 4), true},
      {"5x1", RandomBitmap(5, 1, 5), false},
      {"all transparent black", empty, true},
      {"all white", white, true},
      {"smooth, odd size", SmoothBitmap(301, 17), true},
      {"noisy, larger than a chunk, boundaries inside rows", RandomBitmap(701, 300, 6), false},
      {"card, opaque, larger than a chunk", CardLikeBitmap(997, 211, false), true},
      {"card with a transparent margin", CardLikeBitmap(997, 211, true), true},
  };
  // Separate pools of one, two and four workers, swapped into the same format object through Pool.
  TTaskPool one(1), two(2), four(4);
  for (const auto& c : cases)
    for (const int level : {0, 3, 9}) {
      const std::string what = std::string(c.Name) + ", level " + std::to_string(level);
      TdtpPngFormat f;
      f.CompressionLevel = level;
      f.DropOpaqueAlpha = c.DropAlpha;
      f.Pool = &one;
      const Bytes serial = Encode(f, c.Picture);
      ExpectSamePixels(Decode(f, serial), c.Picture, what);
      f.Pool = &two;
      EXPECT_EQ(Encode(f, c.Picture), serial) << what << ", two workers";
      f.Pool = &four;
      EXPECT_EQ(Encode(f, c.Picture), serial) << what << ", four workers";
    }
}

struct TPngChunk {
  std::string Type;
  size_t Size;
};

// The chunks of a PNG file, their CRCs checked.
std::vector<TPngChunk> ChunksOf(const Bytes& png) {
  // Chunks start after the 8-byte signature and each adds 12 bytes of length, type and CRC. The
  // loop stops at a chunk that would run past the end, and the check after it then reports the
  // leftover bytes.
  std::vector<TPngChunk> chunks;
  size_t at = 8;
  while (at + 12 <= png.size()) {
    const size_t size =
        size_t(png[at]) << 24 | size_t(png[at + 1]) << 16 | size_t(png[at + 2]) << 8 | png[at + 3];
    if (at + 12 + size > png.size()) break;
    const uint8_t* body = &png[at + 4];
    // `body` points at the type, so the CRC covers size + 4 bytes: the type and the data.
    const uint32_t crc = uint32_t(crc32(0, body, uInt(size + 4)));
    const uint8_t* stored = body + 4 + size;
    EXPECT_EQ(crc, uint32_t(stored[0]) << 24 | uint32_t(stored[1]) << 16 |
                       uint32_t(stored[2]) << 8 | stored[3]);
    chunks.push_back({std::string(reinterpret_cast<const char*>(body), 4), size});
    at += 12 + size;
  }
  EXPECT_EQ(at, png.size()) << "bytes after the last chunk";
  return chunks;
}

TEST(PngFormat, WritesHeaderPixelsAndEndOnlyInBoundedChunks) {
  TdtpPngFormat f;
  // 400 × 300 RGBA noise is 480,000 raw bytes plus 300 filter bytes; noise barely compresses, so
  // chunks of at most 65,536 bytes need around eight IDATs, well above the four asserted.
  const Bytes data = Encode(f, RandomBitmap(400, 300, 8));
  const std::vector<TPngChunk> chunks = ChunksOf(data);
  ASSERT_GE(chunks.size(), 4u) << "several IDAT chunks for half a megabyte of noise";
  EXPECT_EQ(chunks.front().Type, "IHDR");
  EXPECT_EQ(chunks.front().Size, 13u);
  EXPECT_EQ(chunks.back().Type, "IEND");
  EXPECT_EQ(chunks.back().Size, 0u);
  // Every chunk between the first and the last must be a non-empty IDAT within the 65,536-byte
  // bound.
  for (size_t i = 1; i + 1 < chunks.size(); ++i) {
    EXPECT_EQ(chunks[i].Type, "IDAT") << i;
    EXPECT_GT(chunks[i].Size, 0u) << i;
    EXPECT_LE(chunks[i].Size, 65536u) << i;
  }
  // IHDR: 8 bits, RGBA, deflate, adaptive filtering, not interlaced.
  EXPECT_EQ(Bytes(data.begin() + 24, data.begin() + 29), (Bytes{8, 6, 0, 0, 0}));
}

// libpng's own writer at level 9 with its default filter choice: the size to match.
bool LibpngWrite(png_structp png, png_infop info, int w, int h, bool opaque, png_bytepp rows) {
  // libpng reports errors by longjmp to this point, making the function return false; the setjmp
  // must be in the frame that makes the libpng calls.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

// Packs the picture into RGB or RGBA rows for libpng and counts the bytes it writes without
// keeping them; 0 means libpng failed, which the caller asserts against.
size_t LibpngSize(const TBitmap32& bmp, bool opaque) {
  const size_t channels = opaque ? 3 : 4;
  Bytes pixels;
  std::vector<png_bytep> rows;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x) {
      const TColor32 c = bmp.Pixel(x, y);
      pixels.insert(pixels.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
      if (!opaque) pixels.push_back(uint8_t(c >> 24));
    }
  // The row pointers are taken only after `pixels` is complete, because growing the vector could
  // move its storage and leave earlier pointers dangling.
  for (int y = 0; y < bmp.Height(); ++y)
    rows.push_back(pixels.data() + size_t(y) * size_t(bmp.Width()) * channels);
  size_t size = 0;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // The write callback only adds n to the counter reached through the io pointer; the flush
  // callback is null.
  png_set_write_fn(
      png, &size,
      [](png_structp p, png_bytep, size_t n) { *static_cast<size_t*>(png_get_io_ptr(p)) += n; },
      nullptr);
  const bool written = LibpngWrite(png, info, bmp.Width(), bmp.Height(), opaque, rows.data());
  png_destroy_write_struct(&png, &info);
  return written ? size : 0;
}

TEST(PngFormat, FiltersRowsAsWellAsLibpng) {
  // The rows are filtered one by one with the filter of least cost and cut into chunks for
  // the cores: the file may be a little larger than libpng's, not much.
  const struct {
    const char* Name;
    TBitmap32 Picture;
    bool Opaque;
  } cases[] = {
      {"smooth", SmoothBitmap(640, 480), true},
      {"card", CardLikeBitmap(800, 564, false), true},
      {"card with alpha", CardLikeBitmap(800, 564, true), false},
  };
  for (const auto& c : cases) {
    TdtpPngFormat f;
    // Matches libpng's layout: opaque cases drop alpha on both sides, the alpha case keeps four
    // channels on both.
    f.DropOpaqueAlpha = c.Opaque;
    const size_t ours = Encode(f, c.Picture).size();
    const size_t reference = LibpngSize(c.Picture, c.Opaque);
    ASSERT_GT(reference, 0u) << c.Name;
    // Ours may be at most 5% larger than libpng's file.
    EXPECT_LT(double(ours), 1.05 * double(reference))
        << c.Name << ": " << ours << " bytes, libpng " << reference;
  }
}

TEST(PngFormat, RejectsBadInputWithAClearMessage) {
  // A 4 × 4 RGB picture, each row 12 bytes of 7.
  const Bytes good = MakePng(4, 4, 8, 2, std::vector<Bytes>(4, Bytes(12, 7)));
  Bytes wrongMagic = good;
  wrongMagic[1] = 'Q';
  Bytes truncated(good.begin(), good.begin() + long(good.size()) / 2);
  Bytes badCrc = good;
  // Offset 29 is the first byte of the IHDR CRC (8 signature + 4 length + 4 type + 13 data), so
  // flipping its low bit makes only that CRC wrong.
  badCrc[29] ^= 1;
  const std::string invalid = "PNG image is not valid ";
  const struct {
    const char* name;
    Bytes data;
    std::string message;
  } cases[] = {
      {"wrong magic", wrongMagic, invalid + "(wrong signature)"},
      {"empty", {}, invalid + "(wrong signature)"},
      {"truncated", truncated, invalid + "(truncated data)"},
      {"CRC error", badCrc, invalid + "(IHDR: CRC error)"},
      {"65535 x 65535", MakePng(65535, 65535, 8, 2, {}), invalid + "(Invalid IHDR data)"},
      {"lying dimensions", MakePng(20000, 20000, 8, 2, {Bytes(60000, 0)}),
       "Image too large (20000 x 20000 pixels)"},
      {"too few rows", MakePng(4, 40, 8, 2, std::vector<Bytes>(4, Bytes(12, 7))),
       invalid + "(Not enough image data)"},
      {"palette of a broken length", MakePng(1, 1, 8, 3, {{0}}, {{"PLTE", {1, 2, 3, 4}}}),
       invalid + "(PLTE: invalid)"},
      {"palette picture without a palette", MakePng(1, 1, 8, 3, {{0}}),
       invalid + "(IDAT: Missing PLTE before IDAT)"},
  };
  // Each message must match exactly, the codec's own text in parentheses included.
  for (const auto& c : cases) EXPECT_EQ(DecodeError<TdtpPngFormat>(c.data), c.message) << c.name;
}

// ---------------------------------------------------------------- JPEG

TEST(JpgFormat, QualityNinetyStaysAboveFortyDecibels) {
  for (const TSize& size : kAwkwardSizes) {
    const TBitmap32 src = SmoothBitmap(size.W, size.H);
    TdtpJpgFormat f;
    // The default quality is 90, which the 40 dB bound depends on.
    EXPECT_EQ(f.Quality(), 90);
    const TBitmap32 out = Decode(f, Encode(f, src));
    ASSERT_EQ(out.Width(), size.W);
    ASSERT_EQ(out.Height(), size.H);
    EXPECT_GE(Psnr(src, out), 40.0) << size.W << "x" << size.H;
    // JPEG has no alpha, so every decoded pixel must be opaque.
    for (int i = 0; i < size.W * size.H; ++i) ASSERT_EQ(out.Bits()[i] >> 24, 0xFFu);
  }
  TdtpJpgFormat low;
  low.SetQuality(20);
  TdtpJpgFormat high;
  const TBitmap32 src = SmoothBitmap(100, 100);
  // A lower quality must give a smaller file for the same picture.
  EXPECT_LT(Encode(low, src).size(), Encode(high, src).size());
}

// The cases show the rule: the denominator is the largest of 1, 2, 4, 8 for which the picture is
// at least that many times the limit in both directions. 128 × 96 against 64 × 10 gives ratios 2
// and 9.6, so 2; against 65 × 48 the width ratio is below 2, so 1; against 1 × 1 it stops at 8.
TEST(JpgFormat, LargePicturesAreDecodedAtOneOverD) {
  const Bytes data = [] {
    TdtpJpgFormat f;
    return Encode(f, SmoothBitmap(128, 96));
  }();
  const struct {
    int32_t maxW, maxH;
    int w, h;
  } cases[] = {
      {4000, 4000, 128, 96}, {65, 48, 128, 96}, // not twice the limit in both directions
      {64, 48, 64, 48},      {64, 10, 64, 48},  // 1/2
      {32, 24, 32, 24},                         // 1/4
      {16, 12, 16, 12},      {1, 1, 16, 12},    // 1/8 at most
  };
  for (const auto& c : cases) {
    TdtpJpgFormat f;
    const TBitmap32 out = Decode(f, data, c.maxW, c.maxH);
    EXPECT_EQ(out.Width(), c.w) << c.maxW << "x" << c.maxH;
    EXPECT_EQ(out.Height(), c.h) << c.maxW << "x" << c.maxH;
    // The format reports the file's full size, not the reduced one it decoded.
    EXPECT_EQ(f.Width(), 128);
  }
  // 9000 / 4000 = 2.25 gives 2, 16000 gives 4, 40000 gives 10, capped at 8; in the last call the
  // height ratio 7999 / 4000 is below 2, so no reduction.
  EXPECT_EQ(TdtpJpgFormat::ScaleDenominator(9000, 9000, 4000, 4000), 2);
  EXPECT_EQ(TdtpJpgFormat::ScaleDenominator(16000, 16000, 4000, 4000), 4);
  EXPECT_EQ(TdtpJpgFormat::ScaleDenominator(40000, 40000, 4000, 4000), 8);
  EXPECT_EQ(TdtpJpgFormat::ScaleDenominator(9000, 7999, 4000, 4000), 1);
}

// The offset of the SOF0 marker's height field.
size_t SofAt(const Bytes& jpeg) {
  // Looks for a baseline (C0) or progressive (C2) frame marker; +5 skips the marker, the 2-byte
  // length and the precision byte to the height. Returns 0 when there is none, so callers must
  // pass a file that has one.
  for (size_t i = 2; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) return i + 5;
  return 0;
}

// Both sizes are stored big-endian, height first.
Bytes WithJpegSize(Bytes jpeg, uint16_t w, uint16_t h) {
  const size_t at = SofAt(jpeg);
  jpeg[at] = uint8_t(h >> 8), jpeg[at + 1] = uint8_t(h);
  jpeg[at + 2] = uint8_t(w >> 8), jpeg[at + 3] = uint8_t(w);
  return jpeg;
}

TEST(JpgFormat, RejectsBadInputWithAClearMessage) {
  TdtpJpgFormat f;
  const Bytes good = Encode(f, SmoothBitmap(40, 40));
  Bytes truncated(good.begin(), good.begin() + long(good.size()) / 2);
  const std::string invalid = "JPEG image is not valid ";
  const struct {
    const char* name;
    Bytes data;
    int32_t maxW;
    std::string message;
  } cases[] = {
      {"wrong magic", MakeBmp(TBmpLayout{}), 4000,
       invalid + "(Not a JPEG file: starts with 0x42 0x4d)"},
      {"empty", {}, 4000, invalid + "(Premature end of input file)"},
      {"truncated", truncated, 4000, invalid + "(Premature end of input file)"},
      {"65535 x 65535", WithJpegSize(good, 65535, 65535), 4000,
       invalid + "(Maximum supported image dimension is 65500 pixels)"},
      {"lying dimensions", WithJpegSize(good, 30000, 30000), 100000,
       "Image too large (30000 x 30000 pixels)"},
      {"lying dimensions, reduced", WithJpegSize(good, 30000, 30000), 4000,
       invalid + "(Corrupt JPEG data: premature end of data segment)"},
      {"zero width", WithJpegSize(good, 0, 40), 4000,
       invalid + "(Empty JPEG image (DNL not supported))"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecodeError<TdtpJpgFormat>(c.data, c.maxW), c.message) << c.name;
  // Writing an empty picture must throw with the write prefix.
  try {
    (void)Encode(f, TBitmap32());
    ADD_FAILURE() << "empty bitmap written";
  } catch (const ERasterError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Unable to write JPEG image (", 0), 0u) << e.what();
  }
}

// JPEG files written by libjpeg itself in layouts the format never writes: progressive,
// greyscale, or CMYK with the Adobe convention (255 = no ink).
Bytes LibJpeg(const TBitmap32& bmp, bool progressive, J_COLOR_SPACE space = JCS_RGB) {
  // The output buffer is allocated by libjpeg through jpeg_mem_dest and freed with free after its
  // bytes are copied. The row buffer holds four bytes per pixel, enough for every component count
  // used here.
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = JDIMENSION(bmp.Width());
  c.image_height = JDIMENSION(bmp.Height());
  c.input_components = space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3;
  c.in_color_space = space;
  jpeg_set_defaults(&c);
  // Quality 95 with baseline-compatible tables, so that decoding errors come from the layout under
  // test.
  jpeg_set_quality(&c, 95, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  Bytes row(size_t(bmp.Width()) * 4);
  while (c.next_scanline < c.image_height) {
    const TColor32* line = bmp.ScanLine(int(c.next_scanline));
    for (int x = 0; x < bmp.Width(); ++x) {
      const uint8_t r = uint8_t(line[x] >> 16), g = uint8_t(line[x] >> 8), b = uint8_t(line[x]);
      // Samples are packed by the component count: 1 for grey, 3 for RGB, 4 for CMYK.
      uint8_t* p = &row[size_t(x) * size_t(c.input_components)];
      // Grey stores the green channel, so the test must build its grey source from green as well.
      if (space == JCS_GRAYSCALE) {
        p[0] = g;
      } else if (space == JCS_CMYK) {
        // R, G, B go straight into C, M, Y with K = 255; under the Adobe convention of 255 meaning
        // no ink, these decode back to the source colours.
        p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
      } else {
        p[0] = r, p[1] = g, p[2] = b;
      }
    }
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&c, &p, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

TEST(JpgFormat, GreyAndCmykPicturesBecomeOpaqueRgb) {
  TBitmap32 src = SmoothBitmap(32, 16);
  const TBitmap32 cmyk = DecodeWith<TdtpJpgFormat>(LibJpeg(src, false, JCS_CMYK));
  EXPECT_GE(Psnr(src, cmyk), 35.0);
  // Each pixel becomes its green value in all three channels, the same value LibJpeg writes for
  // greyscale, so the comparison measures only compression loss.
  for (int i = 0; i < 32 * 16; ++i)
    src.Bits()[i] = 0xFF000000u | ((src.Bits()[i] >> 8) & 0xFF) * 0x010101u;
  const TBitmap32 grey = DecodeWith<TdtpJpgFormat>(LibJpeg(src, false, JCS_GRAYSCALE));
  EXPECT_GE(Psnr(src, grey), 40.0);
  EXPECT_EQ(grey.Pixel(3, 3) >> 24, 0xFFu);
}

TEST(JpgFormat, ProgressivePicturesDecodeUpToFiveHundredScans) {
  const TBitmap32 src = SmoothBitmap(24, 16);
  const Bytes progressive = LibJpeg(src, true);
  EXPECT_GE(Psnr(src, DecodeWith<TdtpJpgFormat>(progressive)), 30.0);

  // A first-pass AC scan repeated at the end: libjpeg only warns about such a
  // progression and each copy decodes on its own, so without a limit it reads them all.
  std::vector<size_t> sos;
  // Collects every start-of-scan marker (FF DA).
  for (size_t i = 2; i + 1 < progressive.size(); ++i)
    if (progressive[i] == 0xFF && progressive[i + 1] == 0xDA) sos.push_back(i);
  ASSERT_GE(sos.size(), 4u);
  // Each scan brings its own Huffman table (DHT) just before it.
  auto tableBefore = [&](size_t at) {
    // The last Huffman table marker (FF C4) before `at`, which the test takes as the start of the
    // scan's own table.
    size_t dht = 0;
    for (size_t i = 2; i + 1 < at; ++i)
      if (progressive[i] == 0xFF && progressive[i + 1] == 0xC4) dht = i;
    return dht;
  };
  // The bytes from the table of the third scan up to the table of the fourth: one table and one
  // scan to repeat.
  const Bytes scan(progressive.begin() + long(tableBefore(sos[2])),
                   progressive.begin() + long(tableBefore(sos[3])));
  auto withScans = [&](int copies) {
    // Drops the end-of-image marker, appends the copies, then adds it back.
    Bytes out(progressive.begin(), progressive.end() - 2);
    for (int i = 0; i < copies; ++i) out.insert(out.end(), scan.begin(), scan.end());
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
  };
  // simple progression has 10 scans of a colour picture
  EXPECT_EQ(DecodeError<TdtpJpgFormat>(withScans(480)), "");
  // 480 copies plus the 10 original scans make 490, within the limit; 600 plus 10 make 610, over
  // 500.
  EXPECT_EQ(DecodeError<TdtpJpgFormat>(withScans(600)),
            "JPEG image is not valid (more than 500 scans)");
  // A progressive frame keeps every coefficient until the last scan: a lying size must
  // fail on the memory bound, not allocate gigabytes.
  EXPECT_EQ(DecodeError<TdtpJpgFormat>(WithJpegSize(progressive, 60000, 60000), 4000),
            "JPEG image is not valid (Backing store not supported)");
}

// ---------------------------------------------------------------- GIF

// GIF writes through giflib for fixtures the format itself never writes.
struct TGifBuild {
  Bytes data;
  // giflib's output callback: appends n bytes to the TGifBuild passed to EGifOpen, reached through
  // UserData, and reports all n written.
  static int Write(GifFileType* gif, const GifByteType* p, int n) {
    auto* self = static_cast<TGifBuild*>(gif->UserData);
    self->data.insert(self->data.end(), p, p + n);
    return n;
  }
};

Bytes MakeGif(int sw, int sh, const std::vector<GifColorType>& colors, bool globalMap, int left,
              int top, int w, int h, bool interlace, const std::vector<Bytes>& rowsInFileOrder) {
  // The screen gets colour resolution 8 and background index 0; the frame has no local map, and
  // rows are written in the order given, so an interlaced fixture must pass them already in
  // interlace order.
  TGifBuild b;
  int err = 0;
  GifFileType* gif = EGifOpen(&b, &TGifBuild::Write, &err);
  ColorMapObject* map =
      colors.empty() ? nullptr : GifMakeMapObject(int(colors.size()), colors.data());
  EGifPutScreenDesc(gif, sw, sh, 8, 0, globalMap ? map : nullptr);
  EGifPutImageDesc(gif, left, top, w, h, interlace, nullptr);
  for (const Bytes& r : rowsInFileOrder) EGifPutLine(gif, const_cast<GifPixelType*>(r.data()), w);
  EGifCloseFile(gif, &err);
  if (map) GifFreeMapObject(map);
  return b.data;
}

// The transparent index of the first graphic control extension, or -1.
int GifTransparentIndex(const Bytes& gif) {
  // A graphic control extension starts 21 F9 04; bit 0 of the following packed byte is the
  // transparency flag, and the index follows the two delay bytes at +6.
  for (size_t i = 0; i + 7 < gif.size(); ++i)
    if (gif[i] == 0x21 && gif[i + 1] == 0xF9 && gif[i + 2] == 4)
      return (gif[i + 3] & 1) ? gif[i + 6] : -1;
  return -1;
}

int GifGlobalColors(const Bytes& gif) {
  // Byte 10 is the screen descriptor's packed field: bit 7 says a global table follows, and the
  // low three bits N give 2 << N entries, for example N = 7 gives 256.
  return (gif[10] & 0x80) ? 2 << (gif[10] & 7) : 0;
}

TEST(GifFormat, FewColoursRoundTripExactly) {
  struct Case {
    const char* name;
    int colors, mapSize;
  } cases[] = {{"two colours", 2, 2}, {"three colours", 3, 4}, {"256 colours", 256, 256}};
  for (const Case& c : cases) {
    TBitmap32 src(16, 16);
    // Each pixel gets one of `colors` distinct opaque colours; three colours must take a
    // four-entry table, the next size a GIF table can have.
    for (int i = 0; i < 256; ++i)
      src.Bits()[i] = 0xFF000000u | uint32_t((i % c.colors) * 0x010305 + 0x102030);
    TdtpGifFormat f;
    const Bytes data = Encode(f, src);
    EXPECT_EQ(GifGlobalColors(data), c.mapSize) << c.name;
    EXPECT_EQ(GifTransparentIndex(data), -1) << c.name;
    ExpectSamePixels(Decode(f, data), src, c.name);
  }
}

TEST(GifFormat, ManyColoursAreQuantisedAndDithered) {
  const TBitmap32 src = SmoothBitmap(120, 90);
  TdtpGifFormat f;
  const Bytes data = Encode(f, src);
  EXPECT_EQ(GifGlobalColors(data), 256);
  const TBitmap32 out = Decode(f, data);
  ASSERT_EQ(out.Width(), 120);
  EXPECT_GE(Psnr(src, out), 30.0);
  // Dithering keeps the average colour of an area.
  for (int shift : {0, 8, 16}) {
    double a = 0, b = 0;
    for (int i = 0; i < 120 * 90; ++i)
      a += (src.Bits()[i] >> shift) & 0xFF, b += (out.Bits()[i] >> shift) & 0xFF;
    // Each channel's mean over the whole picture must stay within one level of the source's.
    EXPECT_NEAR(a / (120 * 90), b / (120 * 90), 1.0);
  }
}

TEST(GifFormat, PixelsBelowTheAlphaThresholdBecomeTransparent) {
  TBitmap32 src(4, 2);
  src.Clear(0xFFFF0000);
  src.SetPixel(0, 0, 0x1F00FF00); // alpha 31: transparent
  src.SetPixel(1, 0, 0x200000FF); // alpha 32: opaque
  src.SetPixel(2, 1, 0x00000000);
  TdtpGifFormat f;
  f.SetTransparentColor(0x00336699); // TColor: 0x00BBGGRR
  const Bytes data = Encode(f, src);
  const int t = GifTransparentIndex(data);
  ASSERT_GE(t, 0);
  // The palette entry of the transparent index is TransparentColor.
  const size_t entry = 13 + size_t(t) * 3;
  // The global table starts at 13, after the 6-byte signature and the 7-byte screen descriptor;
  // each entry is 3 bytes, red first, so 0x00336699 in blue-green-red order is stored 99, 66, 33.
  EXPECT_EQ(Bytes(data.begin() + long(entry), data.begin() + long(entry) + 3),
            (Bytes{0x99, 0x66, 0x33}));
  const TBitmap32 out = Decode(f, data);
  // Transparent pixels decode to all zero, colour included, and the alpha-32 pixel decodes fully
  // opaque.
  EXPECT_EQ(out.Pixel(0, 0), 0u);
  EXPECT_EQ(out.Pixel(1, 0), 0xFF0000FFu);
  EXPECT_EQ(out.Pixel(2, 1), 0u);
  EXPECT_EQ(out.Pixel(3, 1), 0xFFFF0000u);
}

TEST(GifFormat, TransparencyNeverTakesTheIndexOfAVisibleColour) {
  // 256 distinct opaque colours plus transparent pixels: one colour is merged so that a
  // free index is left for transparency.
  TBitmap32 src(17, 16);
  // Row-major index (i / 16) × 17 + i % 16 puts the 256 greys in columns 0 to 15 of the 17-pixel
  // rows, leaving column 16 for the transparent pixels.
  for (int i = 0; i < 256; ++i)
    src.Bits()[(i / 16) * 17 + i % 16] = 0xFF000000u | uint32_t(i * 0x010101);
  for (int y = 0; y < 16; ++y) src.SetPixel(16, y, 0);
  TdtpGifFormat f;
  const Bytes data = Encode(f, src);
  ASSERT_GE(GifTransparentIndex(data), 0);
  const TBitmap32 out = Decode(f, data);
  // Only column 16 may be transparent; any grey sharing the transparent index would decode with
  // alpha 0.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 17; ++x)
      EXPECT_EQ(out.Pixel(x, y) >> 24, x == 16 ? 0u : 255u) << x << "," << y;
}

TEST(GifFormat, ReadsTheFirstFrameWithOffsetAndInterlace) {
  const std::vector<GifColorType> colors = {{255, 0, 0}, {0, 0, 255}};
  // A 2 x 2 frame at (1, 1) on a 4 x 3 screen.
  const TBitmap32 offset =
      DecodeWith<TdtpGifFormat>(MakeGif(4, 3, colors, true, 1, 1, 2, 2, false, {{0, 1}, {1, 0}}));
  ASSERT_EQ(offset.Width(), 4);
  ASSERT_EQ(offset.Height(), 3);
  // Pixels outside the 2 × 2 frame decode as transparent black, and the frame's rows land one row
  // and one column in.
  EXPECT_EQ(offset.Pixel(0, 0), 0u);
  EXPECT_EQ(offset.Pixel(1, 1), 0xFFFF0000u);
  EXPECT_EQ(offset.Pixel(2, 1), 0xFF0000FFu);
  EXPECT_EQ(offset.Pixel(1, 2), 0xFF0000FFu);
  EXPECT_EQ(offset.Pixel(3, 2), 0u);

  // Interlaced rows are stored in the order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
  const int order[] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
  std::vector<Bytes> rows;
  // File row r holds r % 2 and (r % 3 == 0) as indices, so each decoded row y must show the values
  // of its own y once the reader puts the rows back in order.
  for (int r : order) rows.push_back({uint8_t(r % 2), uint8_t(r % 3 == 0)});
  const TBitmap32 inter =
      DecodeWith<TdtpGifFormat>(MakeGif(2, 10, colors, true, 0, 0, 2, 10, true, rows));
  for (int y = 0; y < 10; ++y) {
    EXPECT_EQ(inter.Pixel(0, y), y % 2 ? 0xFF0000FFu : 0xFFFF0000u) << y;
    EXPECT_EQ(inter.Pixel(1, y), y % 3 == 0 ? 0xFF0000FFu : 0xFFFF0000u) << y;
  }
}

TEST(GifFormat, RejectsBadInputWithAClearMessage) {
  const std::vector<GifColorType> four = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}};
  // A 4 × 4 frame using all four indices of a four-entry global table.
  const Bytes good =
      MakeGif(4, 4, four, true, 0, 0, 4, 4, false, std::vector<Bytes>(4, {0, 1, 2, 3}));
  Bytes wrongMagic = good;
  wrongMagic[0] = 'X';
  // Dropping the last 8 bytes cuts into the image data and its trailer.
  Bytes truncated(good.begin(), good.begin() + long(good.size()) - 8);
  Bytes huge = good;
  // Bytes 6 to 9 are the screen's width and height, little-endian, so all 0xFF gives 65535 ×
  // 65535.
  huge[6] = huge[7] = huge[8] = huge[9] = 0xFF;
  // Claim 2 colours and drop the last two entries: indices 2 and 3 point past the palette.
  Bytes shortPalette = good;
  // A size field of 0 means two entries; erasing bytes 6 to 11 of the table removes entries 2 and
  // 3, which the pixels still use.
  shortPalette[10] = uint8_t((shortPalette[10] & ~7) | 0);
  shortPalette.erase(shortPalette.begin() + 13 + 6, shortPalette.begin() + 13 + 12);
  // Clearing the global flag and removing the 12 table bytes leaves a frame with no colour table
  // at all, since it has no local one.
  Bytes noPalette = good;
  noPalette[10] &= 0x7F;
  noPalette.erase(noPalette.begin() + 13, noPalette.begin() + 13 + 12);
  const std::string invalid = "GIF image is not valid ";
  const struct {
    const char* name;
    Bytes data;
    std::string message;
  } cases[] = {
      {"wrong magic", wrongMagic, invalid + "(Data is not in GIF format)"},
      {"empty", {}, invalid + "(Failed to read from given file)"},
      {"truncated", truncated, invalid + "(Failed to read from given file)"},
      {"65535 x 65535 screen", huge, "Image too large (65535 x 65535 pixels)"},
      {"index outside the palette", shortPalette, invalid + "(colour index outside the palette)"},
      {"no colour table", noPalette, invalid + "(no colour table)"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeError<TdtpGifFormat>(c.data), c.message) << c.name;
  TdtpGifFormat f;
  // Writing an empty picture must throw here too.
  EXPECT_THROW((void)Encode(f, TBitmap32()), ERasterError);
}

} // namespace
} // namespace dtp
