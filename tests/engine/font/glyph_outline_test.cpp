/*
 * Tests the building blocks under glyph outlines. TSortedList and TdtpGlyphList cover ordering and
 * lookup, TdtpGlyph::Orientation covers winding by signed area, and FlattenQuad covers splitting
 * quadratic curves into points. BuildGlyphOutline is tested on byte records made by TRecords: a
 * 16-byte header (byte count, type, start point), then curve records (type, point count, points).
 * The header's byte count is kept covering its curves. BuildGlyphOutline turns y down and builds
 * either the whole outline or none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/font/font_engine.h"
#include "engine/font/sorted_list.h"
#include "platform/core/bytes.h"
#include "platform/fonts/font_face.h"
#include "tests/engine/font/font_test_support.h"

namespace dtp {
namespace {

using test::kUnit;
using TContour = TPolygon32::TContour;

TFixedPoint U(int x, int y) {
  return {x * kUnit, y * kUnit};
}

// --- sorted list -------------------------------------------------------------------------

TEST(SortedList, AddKeepsOrderAndFindGivesTheInsertionPlace) {
  TSortedList<int> list;
  // Returns −1, 0 or 1; the bool from *a > *b gives the 1. The third argument is unused.
  list.OnCompare = [](const int* a, const int* b, int32_t) { return *a < *b ? -1 : *a > *b; };
  for (int v : {5, 1, 9, 3, 7, 3}) list.Add(std::make_unique<int>(v));
  std::vector<int> got;
  for (int i = 0; i < list.Count(); ++i) got.push_back(*list.Items(i));
  EXPECT_EQ(got, (std::vector<int>{1, 3, 3, 5, 7, 9}));

  int index = -1;
  const int four = 4, nine = 9, zero = 0, ten = 10;
  // A miss still sets index to the insertion place: 4 would go at 3, after 1, 3, 3.
  EXPECT_FALSE(list.Find(&four, index));
  EXPECT_EQ(index, 3);
  EXPECT_TRUE(list.Find(&nine, index));
  EXPECT_EQ(index, 5);
  EXPECT_FALSE(list.Find(&zero, index));
  EXPECT_EQ(index, 0);
  EXPECT_FALSE(list.Find(&ten, index));
  // A value larger than all gives index Count(), here 6.
  EXPECT_EQ(index, 6);
}

TEST(SortedList, UnsortedListAppendsSearchesLinearlyAndSortsOnRequest) {
  TSortedList<int> list;
  list.OnCompare = [](const int* a, const int* b, int32_t) { return *a < *b ? -1 : *a > *b; };
  // Unsorted, Add appends in the given order and Find scans every item.
  list.Sorted = false;
  // Many equal keys and a descending run: the cases a careless partition gets wrong.
  std::vector<int> values;
  // The list counts down from 60 to 1, and each multiple of 7 is replaced by 4, giving eight extra
  // 4s among the descending run.
  for (int i = 60; i > 0; --i) values.push_back(i % 7 == 0 ? 4 : i);
  for (int v : values) list.Add(std::make_unique<int>(v));
  EXPECT_EQ(*list.Items(0), values[0]);
  int index = -1;
  const int missing = 1000;
  EXPECT_FALSE(list.Find(&missing, index));
  // An unsorted miss reports Count() as its index.
  EXPECT_EQ(index, list.Count());

  list.Sort();
  EXPECT_TRUE(list.Sorted);
  std::sort(values.begin(), values.end());
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(*list.Items(i), values[static_cast<size_t>(i)]);
}

TEST(GlyphList, FindsByUnsignedCode) {
  TdtpGlyphList list;
  // As signed 16-bit values, 0x8000 and 0xFFFF would be negative; the list orders them as
  // unsigned.
  for (uint16_t code : {0xFFFF, 0x41, 0x8000, 0x7FFF}) {
    auto g = std::make_unique<TdtpGlyph>();
    g->Code = code;
    list.Add(std::move(g));
  }
  EXPECT_EQ(list.Items(0)->Code, 0x41);
  EXPECT_EQ(list.Items(3)->Code, 0xFFFF) << "codes above 0x7FFF sort after the others";
  ASSERT_NE(list.FindGlyph(0x8000), nullptr);
  EXPECT_EQ(list.FindGlyph(0x8000)->Code, 0x8000);
  EXPECT_EQ(list.FindGlyph(0x42), nullptr);
}

// --- winding -----------------------------------------------------------------------------

TEST(Glyph, OrientationBySignedArea) {
  struct Case {
    const char* name;
    std::vector<TContour> contours;
    int expected;
  };
  const Case cases[] = {
      {"positive square", {test::Square(true)}, 1},
      {"negative square", {test::Square(false)}, 2},
      {"two points only", {test::Units({{0, 0}, {100, 100}})}, 0},
      {"opposite squares cancel", {test::Square(true), test::Square(false)}, 0},
      {"extreme coordinates",
       {{{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {INT32_MAX, INT32_MAX}}},
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TdtpGlyph g;
    // A glyph without an outline always reports 0.
    EXPECT_EQ(g.Orientation(), 0) << "no outline";
    g.Outline = std::make_unique<TPolygon32>();
    for (const auto& contour : c.contours) {
      g.Outline->NewLine();
      g.Outline->Points().back() = contour;
    }
    const int o = g.Orientation(); // must not overflow (the sanitizer watches)
    // A negative expectation marks a case that only has to run without overflow; its result is not
    // checked.
    if (c.expected >= 0) {
      EXPECT_EQ(o, c.expected);
    }
  }
}

// --- flattening --------------------------------------------------------------------------

TEST(FlattenQuad, Cases) {
  struct Case {
    const char* name;
    TFixedPoint a, b, d;
    TContour expected;
  };
  const Case cases[] = {
      {"control on the start", U(0, 0), U(0, 0), U(300, 40), {U(0, 0), U(300, 40)}},
      {"control on the end", U(0, 0), U(300, 40), U(300, 40), {U(300, 40), U(300, 40)}},
      // Flat enough halves go through their control midpoints: q0, m, q1, d.
      {"flat", U(0, 0), U(10, 10), U(20, 0), {U(5, 5), U(10, 5), U(15, 5), U(20, 0)}},
      // Midpoints truncate toward zero: (-3 + 0) div 2 = -1, not -2.
      {"negative odd midpoint", {-3, -3}, {0, 0}, {1, 0}, {{-1, -1}, {0, 0}, {0, 0}, {1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TContour got;
    FlattenQuad(got, c.a, c.b, c.d);
    EXPECT_EQ(got, c.expected);
  }
}

TEST(FlattenQuad, CurvedEnoughRecursesUntilPiecesAreFlat) {
  TContour got;
  FlattenQuad(got, U(0, 0), U(500, 1000), U(1000, 0));
  ASSERT_GT(got.size(), 8u);
  EXPECT_EQ(got.back(), U(1000, 0));
  for (size_t i = 1; i < got.size(); ++i) {
    EXPECT_GE(got[i].X, got[i - 1].X) << "monotone in x for this curve";
    // The curve peaks at y = 500 at its middle, so no flattened point may rise above it.
    EXPECT_LE(got[i].Y, U(0, 500).Y) << "inside the control triangle";
  }
}

// --- outline records ---------------------------------------------------------------------

struct TRecords {
  std::vector<uint8_t> bytes;
  // The offset of the latest header, so Curve and SetCb patch the byte count of the contour being
  // built.
  size_t headerAt = 0;
  TRecords& Header(TFixedPoint start, uint32_t type = kOutlineHeaderType) {
    headerAt = bytes.size();
    // The byte count starts at 16, the size of the header alone.
    TByteWriter(bytes).UInt32(16).UInt32(type).Int32(start.X).Int32(start.Y);
    return *this;
  }
  TRecords& Curve(uint16_t type, std::vector<TFixedPoint> points, int countDelta = 0) {
    TByteWriter w(bytes);
    // countDelta lets a record claim more points than are written after it.
    w.UInt16(type).UInt16(static_cast<uint16_t>(static_cast<int>(points.size()) + countDelta));
    for (const TFixedPoint p : points) w.Int32(p.X).Int32(p.Y);
    // Keep the header's byte count in step with what follows it.
    StoreLE<uint32_t>(std::span<uint8_t, 4>(bytes.data() + headerAt, 4),
                      static_cast<uint32_t>(bytes.size() - headerAt));
    return *this;
  }
  // Overwrites the latest header's byte count with a chosen bad value.
  TRecords& SetCb(uint32_t cb) {
    StoreLE<uint32_t>(std::span<uint8_t, 4>(bytes.data() + headerAt, 4), cb);
    return *this;
  }
};

// The expected spline is flattened in y-up units, while BuildGlyphOutline turns y down, so Y is
// negated.
TContour Flipped(TContour c) {
  for (auto& p : c) p.Y = -p.Y;
  return c;
}

TEST(BuildGlyphOutline, Records) {
  // A spline of three points: two pieces joined at the midpoint of q0 and q1.
  TContour spline{U(0, 0)};
  FlattenQuad(spline, U(0, 0), U(0, 100), U(50, 150));
  FlattenQuad(spline, U(50, 150), U(100, 200), U(200, 200));

  struct Case {
    const char* name;
    TRecords records;
    std::vector<TContour> expected; // empty: no outline
  };
  const Case cases[] = {
      {"lines, y turned down",
       TRecords().Header(U(0, 0)).Curve(kCurveLine, {U(100, 0), U(100, 100), U(0, 100)}),
       {{U(0, 0), U(100, 0), U(100, -100), U(0, -100)}}},
      {"a line point on the current point is dropped",
       TRecords().Header(U(0, 0)).Curve(kCurveLine, {U(0, 0), U(10, 0), U(10, 0), U(10, 10)}),
       {{U(0, 0), U(10, 0), U(10, -10)}}},
      {"spline of several points",
       TRecords().Header(U(0, 0)).Curve(kCurveQSpline, {U(0, 100), U(100, 200), U(200, 200)}),
       {Flipped(spline)}},
      {"two contours, lines and splines mixed",
       TRecords()
           .Header(U(0, 0))
           .Curve(kCurveLine, {U(10, 0)})
           .Curve(kCurveQSpline, {U(10, 10), U(10, 10)})
           .Header(U(50, 50))
           .Curve(kCurveLine, {U(60, 50), U(60, 60)}),
       {{U(0, 0), U(10, 0), U(10, -10), U(10, -10)}, {U(50, -50), U(60, -50), U(60, -60)}}},
      {"a bare header is a one-point contour", TRecords().Header(U(7, 7)), {{U(7, -7)}}},
      {"first header of another type",
       TRecords().Header(U(0, 0), 25).Curve(kCurveLine, {U(1, 0)}),
       {}},
      {"a later header of another type",
       TRecords()
           .Header(U(0, 0))
           .Curve(kCurveLine, {U(1, 0)})
           .Header(U(5, 5), 7)
           .Curve(kCurveLine, {U(6, 5)}),
       {}},
      {"curve of unknown type", TRecords().Header(U(0, 0)).Curve(3, {U(1, 0)}), {}},
      {"cb past the data", TRecords().Header(U(0, 0)).Curve(kCurveLine, {U(1, 0)}).SetCb(40), {}},
      {"cb inside the header",
       TRecords().Header(U(0, 0)).Curve(kCurveLine, {U(1, 0)}).SetCb(8),
       {}},
      {"cb that cuts a record",
       TRecords().Header(U(0, 0)).Curve(kCurveLine, {U(1, 0)}).SetCb(20),
       {}},
      {"cb of 2^32 - 1", TRecords().Header(U(0, 0)).SetCb(0xFFFFFFFF), {}},
      {"point count past the contour",
       TRecords().Header(U(0, 0)).Curve(kCurveLine, {U(1, 0), U(1, 1)}, 1),
       {}},
      {"point count of 65535",
       TRecords().Header(U(0, 0)).Curve(kCurveQSpline, {U(1, 0), U(1, 1)}, 65533),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TdtpGlyph g;
    // Checked after the call to show that outline building leaves the advance untouched.
    g.Advance = 123;
    BuildGlyphOutline(c.records.bytes, g);
    EXPECT_EQ(g.Advance, 123);
    if (c.expected.empty()) {
      // Any bad record discards the whole outline, including contours that read correctly before
      // it.
      EXPECT_EQ(g.Outline, nullptr);
    } else {
      ASSERT_NE(g.Outline, nullptr);
      EXPECT_EQ(g.Outline->Points(), c.expected);
    }
  }
}

TEST(BuildGlyphOutline, EveryTruncationIsSafe) {
  const TRecords r = TRecords()
                         .Header(U(0, 0))
                         .Curve(kCurveLine, {U(100, 0)})
                         .Curve(kCurveQSpline, {U(100, 100), U(0, 100)})
                         .Header(U(20, 20))
                         .Curve(kCurveLine, {U(30, 20), U(30, 30)});
  // The first contour takes bytes 0 to 47, the second header starts at 48, and the whole is 84
  // bytes; each shorter prefix is tried.
  for (size_t n = 0; n < r.bytes.size(); ++n) {
    TdtpGlyph g;
    BuildGlyphOutline(std::span<const uint8_t>(r.bytes.data(), n), g);
    // Cut inside the first contour: nothing; cut in the second one's header only: the
    // first contour alone (a header needs more than itself to be read).
    if (g.Outline) {
      EXPECT_EQ(g.Outline->ContourCount(), 1u) << "cut at " << n;
    }
  }
}

} // namespace
} // namespace dtp
