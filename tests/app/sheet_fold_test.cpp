// The rendered print sheets: every card page lands where its panel folds to, turned the right
// way, and `kartolino-cli sheets` writes both sheets of a card.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "app/card/card_formats.h"
#include "app/card/print_sheets.h"
#include "engine/codecs/raster_formats.h"
#include "engine/engine_classes.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"
#include "platform/raster/bitmap32.h"
#include "tools/cli/card_cli.h"

namespace dtp::card {
namespace {

constexpr TColor32 kRed = 0xFFFF0000u;
constexpr float kDpm = 2;    // pixels per mm
constexpr float kMarker = 8; // mm from the page's top-left corner to the marker's centre

// A shape that paints its rectangle red.
class TMarkerShape : public TdtpShape {
public:
  static std::string StaticClassName() { return "TTestMarkerShape"; }
  std::string ClassName() const override { return StaticClassName(); }
  void Paint(TBitmap32& bitmap, const TDeviceContext&) override {
    bitmap.FillRect(DeviceLeft(), DeviceTop(), DeviceRight(), DeviceBottom(), kRed);
  }
};

bool IsRed(const TBitmap32& b, double xMm, double yMm) {
  const int x = static_cast<int>(xMm * kDpm), y = static_cast<int>(yMm * kDpm);
  if (x < 0 || y < 0 || x >= b.Width() || y >= b.Height()) return false;
  const TColor32 c = b.Pixel(x, y);
  return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 60 && (c & 0xFF) < 60;
}

class SheetFold : public ::testing::Test {
protected:
  void SetUp() override { RegisterShapeClass<TMarkerShape>(); }
  TEngineScope engine;
};

// Each card page has a red square near its top-left corner only: on the rendered sheet the
// square must sit where the placement turns that corner to, and the page's top-right
// corner must stay clear (a mirrored or wrongly turned panel puts the square there).
TEST_F(SheetFold, MarkersLandWhereThePanelsFold) {
  for (TCardFormatId format : kCardFormats) {
    TdtpDocument card;
    BuildNewCard(card, format);
    for (int i = 0; i < card.PageCount(); ++i) {
      auto marker = std::make_unique<TMarkerShape>();
      marker->SetBounds(kMarker - 3, kMarker - 3, 6, 6);
      card.Pages(i)->AddShape(std::move(marker));
    }
    for (TSheetSide side : {ssInside, ssOutside}) {
      SCOPED_TRACE(std::to_string(CardFormatNumber(format)) +
                   (side == ssInside ? " inside" : " outside"));
      TdtpDocument sheet;
      PrepareSheetDocument(sheet);
      if (!BuildSheet(card, format, side, sheet)) continue;
      TBitmap32 picture;
      cli::RenderPageAsPrinted(*sheet.Pages(0), kDpm, picture);
      for (const TSheetPlacement& p : SheetPlacements(format, side)) {
        const double a = p.Angle * std::numbers::pi / 180;
        const float w = card.Pages(p.Page)->DocWidth();
        // A page point (u, v) on the sheet: turned counter-clockwise on screen.
        const auto at = [&](double u, double v) {
          return std::pair{p.X + u * std::cos(a) + v * std::sin(a),
                           p.Y - u * std::sin(a) + v * std::cos(a)};
        };
        const auto [mx, my] = at(kMarker, kMarker);
        const auto [ox, oy] = at(w - kMarker, kMarker);
        EXPECT_TRUE(IsRed(picture, mx, my)) << "page " << p.Page << " at " << mx << ", " << my;
        EXPECT_FALSE(IsRed(picture, ox, oy)) << "page " << p.Page << " at " << ox << ", " << oy;
      }
    }
  }
}

// The paper turned over `edge`: the inside sheet as seen from the outside side.
TBitmap32 Turned(const TBitmap32& b, TDuplexEdge edge) {
  TBitmap32 out(b.Width(), b.Height());
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const int tx = edge == deLongEdge ? b.Width() - 1 - x : x;
      const int ty = edge == deShortEdge ? b.Height() - 1 - y : y;
      out.SetPixel(tx, ty, b.Pixel(x, y));
    }
  return out;
}

// A duplex job of both sheets, the second turned over the format's edge, then folded: the
// inside page lies behind the front as a reader opening the card finds it. Behind a point of
// the front lies the inside point mirrored over the front's axis parallel to the fold (a
// side fold keeps up and down, a top fold swaps them), so markers at two points of the
// inside page, one below the other, must land behind the front's mirrored points.
TEST_F(SheetFold, DuplexTurnPutsTheInsideBehindTheFront) {
  constexpr int kFront = 0, kInside = 1;
  for (TCardFormatId format : kCardFormats) {
    SCOPED_TRACE("format " + std::to_string(CardFormatNumber(format)));
    if (SheetPlacements(format, ssOutside).empty()) {
      EXPECT_EQ(DuplexEdge(format), deNone);
      continue;
    }
    const TDuplexEdge edge = DuplexEdge(format);
    ASSERT_NE(edge, deNone);
    TdtpDocument card;
    BuildNewCard(card, format);
    for (float v : {kMarker, 3 * kMarker}) {
      auto marker = std::make_unique<TMarkerShape>();
      marker->SetBounds(kMarker - 3, v - 3, 6, 6);
      card.Pages(kInside)->AddShape(std::move(marker));
    }
    TdtpDocument sheet;
    PrepareSheetDocument(sheet);
    ASSERT_TRUE(BuildSheet(card, format, ssInside, sheet));
    TBitmap32 inside;
    cli::RenderPageAsPrinted(*sheet.Pages(0), kDpm, inside);
    const TBitmap32 behind = Turned(inside, edge);

    // The front's placement, its size, and whether the fold runs along its left or right
    // edge (a side fold) or its top or bottom edge.
    const float w = card.Pages(kFront)->DocWidth(), h = card.Pages(kFront)->DocHeight();
    for (const TSheetPlacement& p : SheetPlacements(format, ssOutside)) {
      if (p.Page != kFront) continue;
      const double a = p.Angle * std::numbers::pi / 180;
      const auto at = [&](double u, double v) {
        return std::pair{p.X + u * std::cos(a) + v * std::sin(a),
                         p.Y - u * std::sin(a) + v * std::cos(a)};
      };
      bool sideFold = false, found = false;
      for (const TSheetLine& l : SheetLines(format)) {
        if (l.Cut) continue;
        for (double u : {0.0, double(w)}) {
          const auto [x0, y0] = at(u, 0);
          const auto [x1, y1] = at(u, h);
          const bool onLine = l.X0 == l.X1 ? std::abs(x0 - l.X0) < 1 && std::abs(x1 - l.X0) < 1
                                           : std::abs(y0 - l.Y0) < 1 && std::abs(y1 - l.Y0) < 1;
          if (onLine) sideFold = true, found = true;
        }
        for (double v : {0.0, double(h)}) {
          const auto [x0, y0] = at(0, v);
          const auto [x1, y1] = at(w, v);
          const bool onLine = l.X0 == l.X1 ? std::abs(x0 - l.X0) < 1 && std::abs(x1 - l.X0) < 1
                                           : std::abs(y0 - l.Y0) < 1 && std::abs(y1 - l.Y0) < 1;
          if (onLine) found = true;
        }
      }
      ASSERT_TRUE(found) << "the front touches no fold";
      for (float v : {kMarker, 3 * kMarker}) {
        const auto [x, y] = sideFold ? at(w - kMarker, v) : at(kMarker, h - v);
        EXPECT_TRUE(IsRed(behind, x, y))
            << "inside marker " << v << " not behind the front at " << x << ", " << y
            << (sideFold ? " (side fold)" : " (top fold)");
      }
    }
  }
}

struct TCliResult {
  int Code;
  std::string Out, Err;
};

TCliResult RunCli(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = cli::Run(args, out, err);
  return {code, out.str(), err.str()};
}

class SheetsCommand : public ::testing::Test {
protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("card-sheets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  static TBitmap32 Load(const std::string& file) {
    TBitmap32 b;
    TdtpPngFormat().LoadFromFile(file, b, 0, 0, 0);
    return b;
  }
  const std::string sample = KARTOLINO_SOURCE_DIR "/assets/samples/beispielkarte.wqx";
  std::filesystem::path folder;
};

// The sample card (format 0 by its companion file): the inside sheet holds the inside
// spread twice, pictures and backgrounds included, as the page itself renders.
TEST_F(SheetsCommand, SampleCardSheetsShowItsPages) {
  const std::string prefix = (folder / "karte").string();
  const TCliResult r = RunCli({"sheets", sample, "--dpi", "50.8", "-o", prefix});
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_NE(r.Out.find("inside sheet of format 0, 420 x 594 px"), std::string::npos) << r.Out;
  const TBitmap32 inside = Load(prefix + "-inside.png");
  const TBitmap32 outside = Load(prefix + "-outside.png");
  EXPECT_EQ(outside.Width(), 420);
  EXPECT_EQ(outside.Height(), 594);

  const std::string page = (folder / "innen.png").string();
  ASSERT_EQ(RunCli({"render", sample, "--page", "2", "--dpi", "50.8", "-o", page}).Code, 0);
  const TBitmap32 spread = Load(page);
  ASSERT_EQ(spread.Width(), 420);
  for (int top : {0, 298}) { // the lower copy from 149 mm, at 2 pixels per mm
    double diff = 0;
    for (int y = 0; y < spread.Height(); ++y)
      for (int x = 0; x < spread.Width(); ++x)
        for (int shift : {0, 8, 16}) {
          const int a = (inside.Pixel(x, y + top) >> shift) & 0xFF;
          const int b = (spread.Pixel(x, y) >> shift) & 0xFF;
          diff += std::abs(a - b);
        }
    EXPECT_LT(diff / (3.0 * spread.Width() * spread.Height()), 2.0) << "copy at " << top;
  }
}

TEST_F(SheetsCommand, FormatOptionAndErrors) {
  const std::string prefix = (folder / "post").string();
  TCliResult r = RunCli({"sheets", sample, "--format", "8", "--dpi", "25.4", "-o", prefix});
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_NE(r.Out.find("format 8 has no outside sheet"), std::string::npos) << r.Out;
  EXPECT_EQ(Load(prefix + "-inside.png").Width(), 105);
  EXPECT_FALSE(std::filesystem::exists(prefix + "-outside.png"));

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"sheets", sample, "--format", "9", "-o", prefix},
        {"sheets", sample, "--format", "1.5", "-o", prefix},
        {"sheets", sample, "--format", "1e20", "-o", prefix},
        {"sheets", sample, "--format", "-1", "-o", prefix},
        {"sheets", sample},
        {"sheets", "-o", prefix},
        {"sheets", sample, sample, "-o", prefix}})
    EXPECT_EQ(RunCli(args).Code, cli::kExitUsage) << args.size();
  r = RunCli({"sheets", (folder / "none.wqx").string(), "-o", prefix});
  EXPECT_EQ(r.Code, cli::kExitCardError);
}

} // namespace
} // namespace dtp::card
