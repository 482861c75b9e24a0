// Learning a home printer: the answers of the feed test give how the printed sheet goes back
// and whether the inside is turned; the calibration sheets' crosses and scales print where
// they are meant to, and the numbers read from a shifted print move the inside back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/card/page_raster.h"
#include "app/card/printer_setup.h"
#include "engine/engine_classes.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "platform/raster/bitmap32.h"

namespace dtp::card {
namespace {

constexpr float kDpm = 10; // pixels per mm
constexpr float kWidth = 210;

bool Dark(const TBitmap32& b, double xMm, double yMm) {
  const int x = static_cast<int>(xMm * kDpm), y = static_cast<int>(yMm * kDpm);
  if (x < 0 || y < 0 || x >= b.Width() || y >= b.Height()) return false;
  return (b.Pixel(x, y) & 0xFF) < 128;
}

TEST(FeedPlan, AnswersGiveTheFaceAndTheTurn) {
  struct {
    TFeedAnswers Answers;
    TFeedPlan Plan;
  } const rows[] = {
      // printed face up in the tray: the printer prints the face that lies down
      {{true, true}, {false, false}},
      {{true, false}, {false, true}},
      {{false, true}, {true, false}},
      {{false, false}, {true, true}},
  };
  for (const auto& r : rows) {
    const TFeedPlan p = PlanSecondSide(r.Answers);
    EXPECT_EQ(p.PrintedFaceUp, r.Plan.PrintedFaceUp)
        << r.Answers.ArrowOnMarkedFace << r.Answers.ArrowTowardsMark;
    EXPECT_EQ(p.TurnInside, r.Plan.TurnInside)
        << r.Answers.ArrowOnMarkedFace << r.Answers.ArrowTowardsMark;
  }
}

class PrinterSetup : public ::testing::Test {
protected:
  static TBitmap32 Render(TdtpDocument& doc) {
    TBitmap32 b;
    RenderPageAsPrinted(*doc.Pages(0), kDpm, b);
    return b;
  }
  // The centres (mm) of the whole-mm ticks of a scale behind the cross `c`, as printed on
  // the inside: the scale across below the cross (`across`) or the scale down right of it.
  // Two millimetres from the scale's line only the whole-mm ticks (3 mm long) reach.
  // `shift`: how far the print landed from its place (the scales' lines move with it).
  static std::vector<double> WholeTicks(const TBitmap32& inside, const TCalibrationPoint& c,
                                        bool across, TFloatPoint shift = {0, 0}) {
    const long x0 = std::lround((kWidth - c.X) * kDpm), y0 = std::lround(c.Y * kDpm);
    const long line = std::lround((kScaleOffset + 2 + (across ? shift.Y : shift.X)) * kDpm);
    std::vector<double> centres;
    long start = -1;
    for (long p = (across ? x0 : y0) - 120; p <= (across ? x0 : y0) + 120; ++p) {
      const TColor32 pixel =
          across ? inside.Pixel(int(p), int(y0 + line)) : inside.Pixel(int(x0 + line), int(p));
      const bool dark = (pixel & 0xFF) < 128;
      if (dark && start < 0) start = p;
      if (!dark && start >= 0) {
        centres.push_back((start + p) / 2.0 / kDpm); // the middle of pixels start … p - 1
        start = -1;
      }
    }
    return centres;
  }
  TEngineScope engine;
};

TEST_F(PrinterSetup, CrossesAndScalesPrintWhereTheyBelong) {
  TdtpDocument outsideDoc, insideDoc;
  BuildCalibrationOutside(outsideDoc);
  BuildCalibrationInside(insideDoc);
  const TBitmap32 outside = Render(outsideDoc), inside = Render(insideDoc);
  ASSERT_EQ(outside.Width(), 2100);
  for (const TCalibrationPoint& c : kCalibrationCrosses) {
    SCOPED_TRACE(std::to_string(c.X) + ", " + std::to_string(c.Y));
    for (double d : {-9.0, -4.0, 0.0, 4.0, 9.0}) {
      EXPECT_TRUE(Dark(outside, c.X + d, c.Y));
      EXPECT_TRUE(Dark(outside, c.X, c.Y + d));
    }
    EXPECT_FALSE(Dark(outside, c.X + 3, c.Y + 3));
    EXPECT_FALSE(Dark(outside, c.X + 12, c.Y));
    // Eleven whole-mm ticks from -5 to 5 on each scale, 1 mm apart, the middle one behind
    // the cross's arm.
    for (bool across : {true, false}) {
      const std::vector<double> ticks = WholeTicks(inside, c, across);
      ASSERT_EQ(ticks.size(), 11u) << across;
      for (size_t i = 1; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i] - ticks[i - 1], 1, 0.11);
      EXPECT_NEAR(ticks[5], across ? kWidth - c.X : c.Y, 0.11) << across;
    }
  }
}

// A printer that lands the inside 1.5 mm left of and 2 mm below its place: behind the
// cross's arms the scales read 1.5 and -2; stored as the offsets, they move the inside's
// content back, its zero ticks behind the arms again.
TEST_F(PrinterSetup, NumbersReadMoveTheInsideBack) {
  TdtpDocument insideDoc;
  BuildCalibrationInside(insideDoc);
  ShiftSheet(insideDoc, -1.5f, 2.0f);
  const TBitmap32 misprinted = Render(insideDoc);
  for (const TCalibrationPoint& c : kCalibrationCrosses) {
    // The number behind the arm: how far the scale's zero lies short of the arm.
    const double readX = kWidth - c.X - WholeTicks(misprinted, c, true, {-1.5f, 2}).at(5);
    const double readY = c.Y - WholeTicks(misprinted, c, false, {-1.5f, 2}).at(5);
    EXPECT_NEAR(readX, 1.5, 0.11);
    EXPECT_NEAR(readY, -2.0, 0.11);
  }
  ShiftSheet(insideDoc, 1.5f, -2.0f);
  const TBitmap32 corrected = Render(insideDoc);
  for (const TCalibrationPoint& c : kCalibrationCrosses) {
    EXPECT_NEAR(WholeTicks(corrected, c, true).at(5), kWidth - c.X, 0.11);
    EXPECT_NEAR(WholeTicks(corrected, c, false).at(5), c.Y, 0.11);
  }
}

TEST_F(PrinterSetup, FeedTestPageShowsTheArrowAndOben) {
  TdtpDocument doc;
  BuildFeedTestPage(doc, 210, 297, kFeedTestWord);
  const TBitmap32 page = Render(doc);
  EXPECT_TRUE(Dark(page, 105, 40));  // the head
  EXPECT_TRUE(Dark(page, 105, 150)); // the shaft
  EXPECT_FALSE(Dark(page, 40, 150)); // beside the shaft
  int ink = 0;                       // "OBEN" below the arrow
  for (double y = 222; y < 258; y += 1)
    for (double x = 42; x < 168; x += 1) ink += Dark(page, x, y);
  EXPECT_GT(ink, 300);
}

} // namespace
} // namespace dtp::card
