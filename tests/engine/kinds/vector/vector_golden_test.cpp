// Whole pictures of the vector kinds and the frame effect compared with stored ones.
//
// Each kind is drawn in a grid: columns outline (1 mm, translucent fill), hairline and
// stipple; rows painted straight into the page, through an always-kept cache, and through
// the cache turned by 20 degrees.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/kinds/effects/frame_effect.h"
#include "engine/kinds/vector/box_shapes.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/render.h"
#include "platform/core/numeric.h"
#include "tests/engine/kinds/vector/vector_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/render_page.h"

namespace dtp {
namespace {

using test::MatchesGolden;

constexpr int kTolerance = 2;
constexpr float kDpm = 4;
constexpr float kCellW = 26, kCellH = 22, kShapeW = 18, kShapeH = 13;

TBitmap32 RenderPage(TdtpDocument& doc) {
  return test::RenderPageOnDesk(doc, dtPrinter, kDpm);
}

void NewPage(TdtpDocument& doc, float w, float h) {
  doc.SetPageWidth(w);
  doc.SetPageHeight(h);
  doc.SetShowMargins(false);
}

// A five-pointed star (its middle is a hole by the even-odd rule) and a small square.
TFloatPath Star() {
  TFloatPath path(1);
  for (int i = 0; i < 5; ++i) {
    const double a = DegToRad(-90 + i * 144.0);
    path[0].push_back({static_cast<float>(kShapeW / 2 + kShapeW / 2 * std::cos(a)),
                       static_cast<float>(kShapeH / 2 + kShapeH / 2 * std::sin(a))});
  }
  path.push_back({{1, 10}, {4, 10}, {4, 13}, {1, 13}});
  return path;
}

using TMaker = std::function<std::unique_ptr<TdtpPolygonShape>()>;

TBitmap32 KindGrid(const TMaker& make) {
  TdtpDocument doc;
  NewPage(doc, 3 * kCellW, 3 * kCellH);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      auto s = make();
      TdtpPolygonShape* p = s.get();
      doc.AddShape(std::move(s));
      p->SetBounds(col * kCellW + 4, row * kCellH + 4, kShapeW, kShapeH);
      p->SetFillColor(0x30A0E0); // orange in 0x00BBGGRR
      p->SetOutlineColor(0x602010);
      if (col == 0) {
        p->SetOutlineWidth(1);
        p->SetFillAlpha(160);
      } else if (col == 1) {
        p->SetOutlineWidth(0);
      } else {
        p->SetUseOutline(false);
        p->SetUseStipple(true);
      }
      if (row == 1) p->SetAlwaysCached(true);
      if (row == 2) p->SetDocAngle(20);
    }
  return RenderPage(doc);
}

TEST(GoldenVector, EveryKindWithOutlineHairlineAndStipple) {
  struct Case {
    const char* golden;
    TMaker make;
  };
  const Case cases[] = {
      {"vector_polygon",
       [] {
         auto s = std::make_unique<TdtpPolygonShape>();
         test::LoadStoredPoints(*s, Star(), kShapeW, kShapeH);
         return s;
       }},
      {"vector_rectangle", [] { return std::make_unique<TdtpRectangleShape>(); }},
      {"vector_roundrect",
       [] {
         auto s = std::make_unique<TdtpRoundRectShape>();
         s->SetCornerWidth(4);
         s->SetCornerHeight(2.5f);
         return s;
       }},
      {"vector_ellipse", [] { return std::make_unique<TdtpEllipseShape>(); }},
  };
  for (const Case& c : cases) EXPECT_TRUE(MatchesGolden(c.golden, KindGrid(c.make), kTolerance));
}

TEST(GoldenVector, FrameEffect) {
  TdtpDocument doc;
  NewPage(doc, 80, 40);
  struct Frame {
    float x, y, angle, width, spacing, radius;
    int fillAlpha;
  };
  // A rounded frame with a translucent fill, a hairline frame, a square one turned.
  const Frame frames[] = {
      {6, 8, 0, 1, 2, 2, 160}, {34, 8, 0, 0, 1.5f, 0, 255}, {60, 12, 15, 0.6f, 1, 0, 0}};
  for (const Frame& f : frames) {
    auto s = std::make_unique<TdtpRectangleShape>();
    TdtpRectangleShape* p = s.get();
    doc.AddShape(std::move(s));
    p->SetBoundsAndAngle(f.x, f.y, 14, 18, f.angle);
    p->SetOutlineWidth(0.3f);
    auto e = std::make_unique<TdtpFrameEffect>();
    e->SetFrameWidth(f.width);
    e->SetFrameSpacing(f.spacing);
    e->SetFrameRadius(f.radius);
    e->SetFillAlpha(f.fillAlpha);
    e->SetFillColor(0xC0F0F0);
    e->SetFrameColor(0x204080);
    p->AddEffect(std::move(e));
  }
  EXPECT_TRUE(MatchesGolden("frame_effect", RenderPage(doc), kTolerance));
}

} // namespace
} // namespace dtp
