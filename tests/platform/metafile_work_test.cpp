// The work one playback may do: records whose drawing would take minutes (millions of long
// segments, a pen wider than the page drawn again and again) stop the picture with
// kMsgMetafileTooMuchWork; a path of millions of points that mostly repeat a pixel is
// drawn, its repeats dropped, exactly as before.

#include <gtest/gtest.h>

#include "platform/core/bytes.h"
#include "tests/platform/metafile_test_support.h"

namespace dtp {
namespace {

using test::Classify;
using test::kMfRed;

using TBytes = std::vector<uint8_t>;

// Points hopping across the whole 100 × 100 picture, about 40 units apart.
std::vector<TPoint> Across(size_t n) {
  std::vector<TPoint> points(n);
  for (size_t i = 0; i < n; ++i)
    points[i] = {static_cast<int32_t>((i * 37) % 100), static_cast<int32_t>((i * 53) % 100)};
  return points;
}

// Points along y = 50 from x = 10 to 90, each unit repeated many times.
std::vector<TPoint> Dense(size_t n) {
  std::vector<TPoint> points(n);
  for (size_t i = 0; i < n; ++i) points[i] = {static_cast<int32_t>(10 + i * 80 / n), 50};
  return points;
}

TBytes Picture(bool enhanced, int penWidth, const test::TDraw& draw) {
  TMetafileBuilder b(enhanced, {0, 0, 100, 100});
  b.SelectObject(b.CreatePen(PS_SOLID, penWidth, kMfRed));
  b.SelectObject(b.CreateBrush(BS_SOLID, test::kMfBlue));
  draw(b);
  return b.Finish();
}

// The header of a PNG-compressed DIB promising a side × side picture.
TBytes PngDibHeader(int side) {
  TBytes info;
  TByteWriter(info).UInt32(40).Int32(side).Int32(side).UInt16(1).UInt16(0).UInt32(BI_PNG).Zeros(20);
  return info;
}

struct TWorkCase {
  const char* Name;
  std::function<TBytes()> File;
  bool Refused; // else drawn: the middle pixel is red
};

const TWorkCase kCases[] = {
    {"EmfPolylineOfAMillionPoints",
     [] { return Picture(true, 1, [](TMetafileBuilder& b) { b.Polyline(Across(1'000'000)); }); },
     true},
    {"EmfPolylinesOfTenMillionPoints",
     [] {
       return Picture(true, 1, [](TMetafileBuilder& b) {
         const std::vector<TPoint> points = Across(1'000'000);
         for (int i = 0; i < 10; ++i) b.Polyline(points, true);
       });
     },
     true},
    {"EmfPolygonsOfTenMillionPoints",
     [] {
       return Picture(true, 1, [](TMetafileBuilder& b) {
         const std::vector<TPoint> points = Across(1'000'000);
         for (int i = 0; i < 10; ++i) b.Polygon(points, true);
       });
     },
     true},
    {"EmfBeziersOfTenMillionPoints",
     [] {
       return Picture(true, 1, [](TMetafileBuilder& b) {
         const std::vector<TPoint> points = Across(1'000'000);
         for (int i = 0; i < 10; ++i) b.PolyBezier(points, true);
       });
     },
     true},
    {"WmfPolylinesOfNearlyTenMillionPoints",
     [] {
       return Picture(false, 1, [](TMetafileBuilder& b) {
         const std::vector<TPoint> points = Across(65'535);
         for (int i = 0; i < 152; ++i) b.Polyline(points);
       });
     },
     true},
    {"HalfAMillionLinesWithAPenWiderThanThePage",
     [] {
       return Picture(true, 16384, [](TMetafileBuilder& b) {
         b.MoveTo(10, 10);
         for (int i = 0; i < 500'000; ++i) b.LineTo(i % 2 ? 10 : 90, i % 2 ? 10 : 90);
       });
     },
     true},
    {"DensePolylineOfTwoMillionPointsWithAWidePen",
     [] {
       return Picture(true, 5, [](TMetafileBuilder& b) { b.Polyline(Dense(2'000'000), true); });
     },
     false},
    {"DensePolylineOfTwoMillionPoints",
     [] {
       return Picture(true, 1, [](TMetafileBuilder& b) { b.Polyline(Dense(2'000'000), true); });
     },
     false},
    {"WmfPolylinesOfNearlyTenMillionPointsInOnePixelColumnEach",
     [] {
       return Picture(false, 3, [](TMetafileBuilder& b) {
         const std::vector<TPoint> points = Dense(65'535);
         for (int i = 0; i < 152; ++i) b.Polyline(points);
       });
     },
     false},
    // Each would unpack to 10⁸ pixels, whether or not anyone can decode them.
    {"CompressedPicturesOfAHundredMillionPixels",
     [] {
       return Picture(true, 1, [](TMetafileBuilder& b) {
         const TBytes bits(64, 0);
         for (int i = 0; i < 4; ++i)
           b.StretchDib(0, 0, 100, 100, {0, 0, 0, 0}, PngDibHeader(10'000), bits);
       });
     },
     true},
    {"ThousandsOfFramedRegions",
     [] {
       return Picture(false, 1, [](TMetafileBuilder& b) {
         const TRect square[] = {{0, 0, 100, 100}};
         const uint32_t brush = b.CreateBrush(BS_SOLID, kMfRed);
         for (int i = 0; i < 5'000; ++i) b.FrameRegion(square, brush, 2, 2);
       });
     },
     true},
    {"FiftyFilledRegions",
     [] {
       return Picture(true, 1, [](TMetafileBuilder& b) {
         const TRect square[] = {{0, 0, 100, 100}};
         const uint32_t brush = b.CreateBrush(BS_SOLID, kMfRed);
         for (int i = 0; i < 50; ++i) b.FillRegion(square, brush);
       });
     },
     false},
    {"AThousandLongLines",
     [] {
       return Picture(true, 1, [](TMetafileBuilder& b) {
         std::vector<TPoint> points = Across(1'000);
         points.push_back({10, 50});
         points.push_back({90, 50});
         b.Polyline(points);
       });
     },
     false},
};

class MetafileWorkTest : public ::testing::TestWithParam<TWorkCase> {};

TEST_P(MetafileWorkTest, FinishesDrawnOrRefusedWithItsMessage) {
  const TWorkCase& c = GetParam();
  const TBytes file = c.File();
  const auto metafile = TMetafile::Load(file);
  TBitmap32 bitmap(400, 400);
  bitmap.Clear(test::kMfBack);
  TCanvas canvas(bitmap);
  std::string message = "(drawn)";
  try {
    metafile->Play(canvas, {0, 0, 400, 400});
  } catch (const EMetafileError& e) {
    message = e.what();
  }
  if (c.Refused) {
    EXPECT_EQ(message, kMsgMetafileTooMuchWork);
  } else {
    EXPECT_EQ(message, "(drawn)");
    EXPECT_EQ(Classify(bitmap.Pixel(200, 200)), 'P');
  }
}

INSTANTIATE_TEST_SUITE_P(Work, MetafileWorkTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(MetafileWork, TheBudgetGrowsWithTheVisibleBox) {
  // Sixty full-page rectangles: more than the least budget on a large page, yet well within
  // what that page's size allows.
  const TBytes file = Picture(true, 1, [](TMetafileBuilder& b) {
    for (int i = 0; i < 60; ++i) b.Rectangle(0, 0, 100, 100);
  });
  for (const int side : {100, 1100}) {
    TBitmap32 bitmap(side, side);
    bitmap.Clear(test::kMfBack);
    TCanvas canvas(bitmap);
    EXPECT_NO_THROW(TMetafile::Load(file)->Play(canvas, {0, 0, side, side})) << side;
    EXPECT_EQ(Classify(bitmap.Pixel(side / 2, side / 2)), 'B') << side;
  }
}

} // namespace
} // namespace dtp
