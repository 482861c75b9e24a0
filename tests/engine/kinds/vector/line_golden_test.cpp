// Whole pictures of lines with every arrow head, at two bar widths, and of a freehand
// stroke, compared with stored ones.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/kinds/vector/freehand_shape.h"
#include "engine/kinds/vector/line_shape.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "tests/support/golden.h"
#include "tests/support/render_page.h"

namespace dtp {
namespace {

using test::MatchesGolden;

constexpr int kTolerance = 2;
constexpr float kDpm = 6;

TEST(GoldenLines, EveryArrowHeadAtTwoWidthsAndAFreehandStroke) {
  TdtpDocument doc;
  doc.SetPageWidth(110);
  doc.SetPageHeight(100);
  doc.SetShowMargins(false);
  // One row per head style: a thin line on the left, a thick one on the right, each with
  // the style at its end and the next style at its start, slightly sloped so that the
  // heads' slanted edges are antialiased.
  struct Width {
    float x, line, head, length;
  };
  const Width widths[] = {{6, 0.5f, 3, 4}, {58, 1.5f, 6, 8}};
  for (int style = 0; style < kArrowStyleCount; ++style)
    for (const Width& w : widths) {
      auto made = std::make_unique<TdtpLineShape>();
      TdtpLineShape* s = made.get();
      doc.AddShape(std::move(made));
      const float y = 8 + style * 11.0f;
      s->SetPoint(0, {w.x, y});
      s->SetPoint(1, {w.x + 44, y + 3});
      s->SetLineWidth(w.line);
      s->SetFillColor(style % 2 ? 0x20206A : 0x6A3A10);
      for (int end : {0, 1}) {
        TdtpArrow& a = *s->Arrow(end);
        a.SetWidth(w.head);
        a.SetLength(w.length);
        a.SetStyle(static_cast<uint8_t>(end ? style : (style + 1) % kArrowStyleCount));
      }
    }

  // A freehand stroke drawn the way the user draws it: a wave across the bottom.
  doc.SetScreenDpm(10);
  auto made = std::make_unique<TdtpFreehandShape>();
  TdtpFreehandShape* f = made.get();
  f->SetBounds(5, 82, 10, 10);
  f->SetAutoRestart(false);
  f->SetOutlineWidth(0.8f);
  f->SetOutlineColor(0x1A7A1A);
  doc.AddShape(std::move(made));
  doc.EditShape(f);
  const auto screen = [f](float x, float y) {
    const TFloatPoint p = f->Parent()->LocalToScreen({x, y});
    return TPoint{static_cast<int>(std::lround(p.X)), static_cast<int>(std::lround(p.Y))};
  };
  TPoint p = screen(6, 90 + 6 * std::sin(6 / 8.0f));
  f->EditMouseDown(mbLeft, ssLeft, p.X, p.Y);
  for (int i = 1; i <= 200; ++i) {
    const float x = 6 + i * 0.5f;
    p = screen(x, 90 + 6 * std::sin(x / 8));
    f->EditMouseMove(ssLeft, p.X, p.Y);
  }
  f->EditMouseUp(mbLeft, 0, p.X, p.Y);
  ASSERT_EQ(doc.EditShape(), nullptr);
  ASSERT_EQ(doc.ShapeCount(), 2 * kArrowStyleCount + 1);

  EXPECT_TRUE(
      MatchesGolden("vector_lines", test::RenderPageOnDesk(doc, dtPrinter, kDpm), kTolerance));
}

} // namespace
} // namespace dtp
