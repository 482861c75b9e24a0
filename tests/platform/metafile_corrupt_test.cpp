// Broken metafiles: a structure that lies is refused with a clear EMetafileError; a record
// whose contents are bad is skipped and the picture plays on. Never a crash, a hang or an
// allocation sized by a field alone.

#include <gtest/gtest.h>

#include "platform/core/bytes.h"
#include "tests/platform/metafile_test_support.h"

namespace dtp {
namespace {

using test::Classify;
using test::MakePicture;
using test::PlayPicture;

using TBytes = std::vector<uint8_t>;

// A payload of little-endian 32-bit words.
TBytes Words(std::initializer_list<int64_t> words) {
  TBytes out;
  TByteWriter w(out);
  // Taking int64_t lets negative values and unsigned constants up to 0xFFFFFFFF share one list;
  // the cast keeps only the low 32 bits.
  for (int64_t v : words) w.UInt32(static_cast<uint32_t>(v));
  return out;
}

// Builds a payload of 16-bit values for WMF records. Each int keeps only its low 16 bits, so 0xFF
// and 30000 come through unchanged.
TBytes Shorts(std::initializer_list<int> values) {
  TBytes out;
  TByteWriter w(out);
  for (int v : values) w.Int16(static_cast<int16_t>(v));
  return out;
}

// Overwrites four bytes, little-endian, at offset at of a finished file. at + 4 must lie within b,
// because nothing here checks it.
void Put32(TBytes& b, size_t at, uint32_t v) {
  StoreLE<uint32_t>(std::span<uint8_t, 4>(b.data() + at, 4), v);
}

// The two-byte counterpart of Put32, used here on the WMF placeable header's 16-bit fields.
void Put16(TBytes& b, size_t at, uint16_t v) {
  StoreLE<uint16_t>(std::span<uint8_t, 2>(b.data() + at, 2), v);
}

// Each EMF record starts with its type word and then its size in bytes, so kEmfFirstRecord + 4 is
// the first record's size field.
constexpr size_t kEmfFirstRecord = 88; // the builder's header size
// A 22-byte placeable header and the 18-byte standard header come before the first WMF record.
// That record's first 32-bit word is its size in 16-bit words.
constexpr size_t kWmfFirstRecord = 22 + 18;

// Both helpers pass false as MakePicture's third argument. The two-argument calls further down
// take its default instead.
TBytes Emf(const test::TDraw& draw) {
  return MakePicture(true, draw, false);
}
TBytes Wmf(const test::TDraw& draw) {
  return MakePicture(false, draw, false);
}

// File is a factory, so each file, including the very large ones, is built only when its case
// runs. Message is compared with the exception's text exactly.
struct TRefusedCase {
  const char* Name;
  std::function<TBytes()> File;
  const char* Message;
};

const TRefusedCase kRefused[] = {
    {"Empty", [] { return TBytes(); }, kMsgMetafileUnknown},
    {"NotAMetafile", [] { return TBytes(100, 0x41); }, kMsgMetafileUnknown},
    {"EmfTruncatedInARecord",
     [] {
       TBytes f = Emf([](auto& b) { b.Rectangle(0, 0, 10, 10); });
       // Keeps the first record's 8-byte header and 4 more bytes, so that record's declared size
       // reaches past the end of the data.
       f.resize(kEmfFirstRecord + 12);
       return f;
     },
     kMsgMetafileCorrupted},
    {"EmfRecordSizeZero",
     [] {
       TBytes f = Emf([](auto& b) { b.Rectangle(0, 0, 10, 10); });
       // With a size of zero, a reader that advances by each record's size would stay on the same
       // record forever.
       Put32(f, kEmfFirstRecord + 4, 0);
       return f;
     },
     kMsgMetafileCorrupted},
    {"EmfRecordSizeBeyondTheFile",
     [] {
       TBytes f = Emf([](auto& b) { b.Rectangle(0, 0, 10, 10); });
       // Added to the record's offset, 88 + 0xFFFFFFF0 wraps to 72 in 32 bits, which lands back
       // inside the file.
       Put32(f, kEmfFirstRecord + 4, 0xFFFFFFF0u);
       return f;
     },
     kMsgMetafileCorrupted},
    {"EmfHeaderSizeTooSmall",
     [] {
       TBytes f = Emf([](auto&) {});
       // The header's own size field claims 40 bytes. The bounds (offsets 8 to 23) and the frame
       // (24 to 39) alone fill those 40 bytes, so no room is left for what follows them.
       Put32(f, 4, 40);
       return f;
     },
     kMsgMetafileCorrupted},
    {"EmfHeaderSizeBeyondTheFile",
     [] {
       TBytes f = Emf([](auto&) {});
       // A header size far beyond the file must be refused before the header is read to that
       // length.
       Put32(f, 4, 0x7FFFFFF0u);
       return f;
     },
     kMsgMetafileCorrupted},
    {"EmfNegativeFrameAndBounds",
     [] {
       // Of offsets 8 to 36, those with at % 16 below 8 (16, 20, 32 and 36) get -100, and the rest
       // (8, 12, 24 and 28) get 100.
       TBytes f = Emf([](auto&) {});
       // Bounds and frame both from (100, 100) to (-100, -100).
       for (size_t at = 8; at < 40; at += 4) Put32(f, at, at % 16 < 8 ? uint32_t(-100) : 100);
       return f;
     },
     kMsgMetafileBadSize},
    {"EmfAbsurdFrame",
     [] {
       TBytes f = Emf([](auto&) {});
       // Frame right sits at offset 32. The largest int32 there gives a width that no picture size
       // can be built from.
       Put32(f, 32, 0x7FFFFFFF); // frame right
       return f;
     },
     kMsgMetafileBadSize},
    {"EmfPointCountWhoseByteSizeOverflows",
     [] {
       return Emf([](auto& b) {
         // Bounds come first, then a count of 0x20000001 points at 8 bytes each. That is
         // 0x100000008 bytes, which wraps to 8 in 32 bits, less than the 16 bytes of points
         // present.
         b.Raw(EMR_POLYLINE, Words({0, 0, 10, 10, 0x20000001, 1, 2, 3, 4}));
       });
     },
     kMsgMetafileCorrupted},
    {"EmfPolyPolygonCountsBeyondTheRecord",
     [] {
       return Emf([](auto& b) {
         // 0x40000000 polygon counts at 4 bytes each come to 0x100000000 bytes, which wraps to 0
         // in 32 bits. The record holds only four more words.
         b.Raw(EMR_POLYPOLYGON, Words({0, 0, 10, 10, 0x40000000, 3, 3, 3, 3}));
       });
     },
     kMsgMetafileCorrupted},
    {"WmfPlaceableWithoutUnits",
     [] {
       TBytes f = Wmf([](auto&) {});
       // Offset 14 of the placeable header is its units per inch. Zero leaves no way to turn the
       // bounding box into a size.
       Put16(f, 14, 0);
       return f;
     },
     kMsgMetafileBadSize},
    {"WmfPlaceableAbsurdExtent",
     [] {
       TBytes f = Wmf([](auto&) {});
       // Left at offset 6 becomes -32000 and right at offset 10 becomes 32000, at one unit per
       // inch. That makes the picture 64000 inches wide.
       Put16(f, 6, uint16_t(-32000)), Put16(f, 10, 32000), Put16(f, 14, 1);
       return f;
     },
     kMsgMetafileBadSize},
    {"WmfRecordSizeZero",
     [] {
       TBytes f = Wmf([](auto& b) { b.Rectangle(0, 0, 10, 10); });
       Put32(f, kWmfFirstRecord, 0);
       return f;
     },
     kMsgMetafileCorrupted},
    {"WmfRecordBeyondTheFile",
     [] {
       TBytes f = Wmf([](auto& b) { b.Rectangle(0, 0, 10, 10); });
       // 0x7FFFFFFF words come to 0xFFFFFFFE bytes, more than a signed 32-bit byte count holds.
       Put32(f, kWmfFirstRecord, 0x7FFFFFFF);
       return f;
     },
     kMsgMetafileCorrupted},
    {"WmfTruncated",
     [] {
       TBytes f = Wmf([](auto& b) { b.Rectangle(0, 0, 10, 10); });
       // Only the first record's 4-byte size field survives; its function word and parameters are
       // gone.
       f.resize(kWmfFirstRecord + 4);
       return f;
     },
     kMsgMetafileCorrupted},
    {"WmfPolygonCountBeyondTheRecord",
     [] { return Wmf([](auto& b) {
            // A polygon of 30000 points needs 120000 bytes of coordinates, but the record carries
            // only two values.
            b.Raw(META_POLYGON, Shorts({30000, 1, 2}));
          }); },
     kMsgMetafileCorrupted},
    {"PlainWmfWithoutAWindow",
     [] {
       // As the size test's plain picture shows, a zero third argument leaves the size to a window
       // extent record, and none is written here.
       TMetafileBuilder b(false, {}, 0);
       b.Rectangle(0, 0, 10, 10);
       return b.Finish();
     },
     kMsgMetafileBadSize},
    {"MoreThanAMillionRecords",
     [] {
       TMetafileBuilder b(true, {0, 0, 100, 100});
       // i runs from 0 to 1,000,000 inclusive. That writes 1,000,001 SaveDC records, one past a
       // million before the header and end records are counted.
       for (int i = 0; i <= 1'000'000; ++i) b.SaveDC();
       return b.Finish();
     },
     kMsgMetafileTooManyRecords},
    {"MoreThanTenMillionPoints",
     [] {
       // Bounds come first, then a count of 10,000,001 16-bit points. The resize appends 4 zero
       // bytes per point, so the record is as long as its count says and only the point limit can
       // refuse it.
       TBytes payload = Words({0, 0, 10, 10, 10'000'001});
       payload.resize(payload.size() + size_t(10'000'001) * 4);
       TMetafileBuilder b(true, {0, 0, 100, 100});
       b.Raw(EMR_POLYLINE16, payload);
       return b.Finish();
     },
     kMsgMetafileTooManyPoints},
};

class MetafileRefusedTest : public ::testing::TestWithParam<TRefusedCase> {};

TEST_P(MetafileRefusedTest, RaisesItsMessage) {
  const TBytes file = GetParam().File();
  try {
    TMetafile::Load(file);
    // Reached only if Load returns. Any exception other than EMetafileError escapes the catch and
    // fails the test too.
    FAIL() << "loaded";
  } catch (const EMetafileError& e) {
    // Compares the text, not the pointer, so the message must match the constant character for
    // character.
    EXPECT_STREQ(e.what(), GetParam().Message);
  }
}

// Case names become test names, so each must be unique and made only of letters and digits.
INSTANTIATE_TEST_SUITE_P(Corrupt, MetafileRefusedTest, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TSkippedCase {
  const char* Name;
  bool Enhanced;
  test::TDraw Bad;
};

const TSkippedCase kSkipped[] = {
    {"EmfObjectIndexOutOfRange", true,
     [](auto& b) {
       // A pen is created at index 70000, then an index that was never created is selected and
       // another is deleted.
       b.Raw(EMR_CREATEPEN, Words({70000, 0, 1, 0, 0xFF})); // beyond the table
       b.SelectObject(500);
       b.DeleteObject(9999);
     }},
    {"EmfObjectIndexZero", true,
     [](auto& b) {
       // Creates a brush at index 0.
       b.Raw(EMR_CREATEBRUSHINDIRECT, Words({0, 0, 0xFF, 0}));
     }},
    {"WmfObjectIndexOutOfRange", false,
     [](auto& b) {
       // Neither index has been filled by any create record.
       b.SelectObject(500);
       b.DeleteObject(9999);
     }},
    {"WmfObjectTableFull", false,
     [](auto& b) {
       // The header counts the builder's slots; a create beyond them finds no slot.
       b.Raw(META_CREATEBRUSHINDIRECT, Shorts({0, 0xFF, 0, 0}));
     }},
    {"EmfPolyPolygonCountsDoNotAddUp", true,
     [](auto& b) {
       // Two polygons with 3 points in all, but their counts of 3 and 1 add up to 4. Three points
       // follow.
       b.Raw(EMR_POLYPOLYGON, Words({0, 0, 10, 10, 2, 3, 3, 1, 0, 0, 5, 0, 5, 5}));
     }},
    {"EmfPolygonShortPoints", true,
     [](auto& b) {
       // Bounds and a point count of zero, with no points after them.
       b.Raw(EMR_POLYGON, Words({0, 0, 10, 10, 0}));
     }},
    {"RestoreWithoutSave", true, [](auto& b) { b.RestoreDC(-5), b.RestoreDC(3), b.RestoreDC(0); }},
    {"WmfRestoreWithoutSave", false, [](auto& b) { b.RestoreDC(-5); }},
    {"NotFiniteWorldTransform", true,
     [](auto& b) {
       // NaN in the first matrix element.
       b.SetWorldTransform({std::numeric_limits<float>::quiet_NaN(), 0, 0, 1, 0, 0});
     }},
    {"UnknownWorldTransformMode", true,
     [](auto& b) {
       b.ModifyWorldTransform({2, 0, 0, 2, 0, 0}, 9); // no such mode
     }},
    {"ZeroExtents", true,
     [](auto& b) {
       // Zero window extents would divide any mapping by zero, and the viewport is zero wide as
       // well.
       b.SetMapMode(MM_ANISOTROPIC);
       b.SetWindowExt(0, 0);
       b.SetViewportExt(0, 10);
     }},
    {"WmfZeroWindow", false, [](auto& b) { b.SetWindowExt(0, 0); }},
    {"TextOffsetBeyondTheRecord", true,
     [](auto& b) {
       // Bounds, graphics mode 1, two zero scales and reference point (10, 10) come first. They
       // are followed by a character count and a string offset of 0x7FFFFFF0 each, far past the
       // record's end.
       b.Raw(EMR_EXTTEXTOUTW,
             Words({0, 0, 0, 0, 1, 0, 0, 10, 10, 0x7FFFFFF0, 0x7FFFFFF0, 0, 0, 0, 0, 0, 0}));
     }},
    {"WmfTextLongerThanTheRecord", false,
     [](auto& b) {
       // A string length of 5000 bytes with only one parameter word after it.
       b.Raw(META_TEXTOUT, Shorts({5000, 0}));
     }},
    {"AbsurdPenAndCoordinates", true,
     [](auto& b) {
       // The pen width is the int32 maximum, and the coordinates of ±2,000,000,000 differ by
       // 4,000,000,000, more than int32 holds.
       b.SelectObject(b.CreatePen(PS_SOLID, 0x7FFFFFFF, 0xFF));
       b.Rectangle(-2000000000, -2000000000, 2000000000, 2000000000);
       b.Ellipse(-2000000000, -2000000000, 2000000000, 2000000000);
       const TPoint far[] = {{-2000000000, 0}, {2000000000, 5}, {0, 2000000000}};
       b.Polygon(far);
       b.Arc(-2000000000, -2000000000, 2000000000, 2000000000, 0, 0, 1, 1);
       // Font height at the int32 maximum.
       b.SelectObject(b.CreateFont(0x7FFFFFFF, 400, false, "Liberation Sans"));
       b.TextOut(0, 0, u"X");
     }},
    {"WmfAbsurdWindow", false,
     [](auto& b) {
       // A 1 × 1 window maps one unit onto the whole 100-pixel box. The 30000-unit pen and the
       // ±32000 ellipse therefore become millions of pixels.
       b.SetWindowExt(1, 1);
       b.SelectObject(b.CreatePen(PS_SOLID, 30000, 0xFF));
       b.Ellipse(-32000, -32000, 32000, 32000);
     }},
};

// Loading succeeds and playing finishes; what the bad records would have drawn is not
// looked at.
class MetafileSkippedTest : public ::testing::TestWithParam<TSkippedCase> {};

TEST_P(MetafileSkippedTest, BadRecordIsSkippedAndThePicturePlaysOn) {
  const TSkippedCase& c = GetParam();
  TBytes file = MakePicture(
      c.Enhanced,
      [&](TMetafileBuilder& b) {
        // The rectangle after the bad records makes the player parse past them.
        c.Bad(b);
        b.Rectangle(10, 10, 90, 90);
      },
      false);
  std::unique_ptr<TMetafile> m;
  // ASSERT stops the test before m is dereferenced if Load throws.
  ASSERT_NO_THROW(m = TMetafile::Load(file));
  TBitmap32 bitmap(100, 100);
  bitmap.Clear(test::kMfBack);
  TCanvas canvas(bitmap);
  // Plays into the whole 100 × 100 bitmap. Only the absence of an exception is checked.
  ASSERT_NO_THROW(m->Play(canvas, {0, 0, 100, 100}));
}

INSTANTIATE_TEST_SUITE_P(Corrupt, MetafileSkippedTest, ::testing::ValuesIn(kSkipped),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(MetafileCorruptTest, BadRecordDoesNotStopTheRecordsAfterIt) {
  // The two-argument MakePicture's setup selects the pen and brush the rectangle is drawn with.
  const TBytes file = MakePicture(true, [](TMetafileBuilder& b) {
    b.Raw(EMR_POLYGON, Words({0, 0, 10, 10, 0})); // a polygon without points
    b.SelectObject(12345);
    b.Rectangle(10, 10, 90, 90);
  });
  // The centre is brush blue only if the rectangle after both bad records was played.
  EXPECT_EQ(Classify(PlayPicture(file).Pixel(50, 50)), 'B');
}

TEST(MetafileCorruptTest, DibWhoseBitsAreShorterThanItsHeaderSaysIsSkipped) {
  TBytes file = MakePicture(true, [](TMetafileBuilder& b) {
    // A 2 × 2 picture of four green pixels, stretched over the whole 100 × 100 box.
    b.StretchDIBits(0, 0, 100, 100, 2, 2, std::vector<uint32_t>(4, 0xFF00FF00));
  });
  // The DIB header's height (its record's start + 80 + 8) claims 4000 rows.
  for (size_t at = 88; at + 8 < file.size();) {
    // Steps record by record from the end of the 88-byte header, reading each type and size. The
    // at + 8 < size test keeps both words inside the file.
    const uint32_t type = LoadLE<uint32_t>(std::span<const uint8_t, 4>(file.data() + at, 4));
    const uint32_t size = LoadLE<uint32_t>(std::span<const uint8_t, 4>(file.data() + at + 4, 4));
    // The height sits 8 bytes into the DIB header, which follows the record's 80 fixed bytes. 4000
    // rows of 2 pixels need far more bits than the four pixels present.
    if (type == EMR_STRETCHDIBITS) Put32(file, at + 80 + 8, 4000);
    // size was read before the height changed, so the walk is not disturbed.
    at += size;
  }
  // The centre stays untouched: the picture was skipped rather than drawn from bytes past its
  // bits.
  EXPECT_EQ(Classify(PlayPicture(file).Pixel(50, 50)), '.');
}

TEST(MetafileCorruptTest, AMillionTinyRecordsLoadAndPlay) {
  TMetafileBuilder b(true, {0, 0, 100, 100});
  // 999,990 records alternating modes 1 and 2, plus the rectangle, stay below the million-record
  // limit.
  for (int i = 0; i < 999'990; ++i) b.SetPolyFillMode(1 + i % 2);
  b.Rectangle(10, 10, 90, 90);
  const TBytes file = b.Finish();
  const auto m = TMetafile::Load(file);
  // 999,991 is the 999,990 mode records plus the rectangle, so RecordCount leaves out the header
  // and the end record.
  EXPECT_EQ(m->RecordCount(), 999'991u);
  // Built without MakePicture's setup, so the rectangle is filled by the default brush, which
  // classifies as white.
  EXPECT_EQ(Classify(PlayPicture(file).Pixel(50, 50)), 'W');
}

} // namespace
} // namespace dtp
