// Whole pictures of the polygon texts compared with stored ones, drawn at 150 dots per
// inch: a straight line with its bars, arches and bowls with both bending methods, a wave,
// a quadrilateral, and a font whose cubic outlines reach the engine as quadratics.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/engine_classes.h"
#include "engine/kinds/text/polygon_text.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "tests/support/golden.h"
#include "tests/support/render_page.h"

namespace dtp {
namespace {

using test::MatchesGolden;

constexpr int kTolerance = 2;
constexpr float kDpm = 150 / 25.4f;

class GoldenPolygonText : public ::testing::Test {
protected:
  void SetUp() override { RegisterEngineClasses(); }

  void NewPage(float w, float h) {
    doc.SetPageWidth(w);
    doc.SetPageHeight(h);
    doc.SetShowMargins(false);
  }

  template <class T>
  T* Add(const std::u16string& text, const char* font, float height, float x, float y,
         TColor color = 0x803010) {
    auto s = std::make_unique<T>();
    T* p = s.get();
    doc.AddShape(std::move(s));
    p->SetFontName(font);
    if (height > 0) p->SetFontHeight(height);
    p->SetFontColor(color);
    p->SetText(text);
    p->SetPosition(x, y);
    return p;
  }

  TBitmap32 Render() { return test::RenderPageOnDesk(doc, dtPrinter, kDpm); }

  TdtpDocument doc;
};

TEST_F(GoldenPolygonText, StraightLineWithUnderlineAndStrikeout) {
  NewPage(80, 20);
  auto* s = Add<TdtpCurvedText>(u"Straight text", "Liberation Sans", 10, 4, 4);
  s->SetFontStyle(4 | 8);
  EXPECT_TRUE(MatchesGolden("polytext_straight_bars", Render(), kTolerance));
}

TEST_F(GoldenPolygonText, ArchesAndBowlsWithBothMethods) {
  NewPage(110, 64);
  struct Cell {
    float angle;
    uint8_t method;
    float x, y;
  };
  // Left column bent point by point, right column character by character.
  for (const Cell c :
       {Cell{20, 0, 4, 4}, Cell{20, 1, 58, 4}, Cell{-20, 0, 4, 36}, Cell{-20, 1, 58, 36}}) {
    auto* s = Add<TdtpCurvedText>(u"Arched line", "DejaVu Serif", 8, c.x, c.y, 0x206020);
    s->SetTransformMethod(c.method);
    s->SetCurveAngle(c.angle);
  }
  EXPECT_TRUE(MatchesGolden("polytext_arch_bowl", Render(), kTolerance));
}

TEST_F(GoldenPolygonText, WavyText) {
  NewPage(90, 26);
  auto* s = Add<TdtpWavyText>(u"Riding the waves", "Liberation Sans", 9, 4, 4, 0xA02020);
  s->WaveX().SetAmplitude(2);
  s->WaveX().SetWaveLength(20);
  EXPECT_TRUE(MatchesGolden("polytext_wavy", Render(), kTolerance));
}

TEST_F(GoldenPolygonText, ProjectiveText) {
  NewPage(60, 44);
  auto* s = Add<TdtpProjectiveText>(u"Depth", "Liberation Sans", 0, 6, 6, 0x202080);
  s->SetBold(true);
  // Right edge shorter and raised: the line recedes to the right.
  s->SetCorner(1, {44, 8});
  s->SetCorner(3, {44, 22});
  EXPECT_TRUE(MatchesGolden("polytext_projective", Render(), kTolerance));
}

TEST_F(GoldenPolygonText, CffFontRendersThroughTheQuadraticSplit) {
  NewPage(80, 20);
  Add<TdtpCurvedText>(u"Cubic curves", "FreeSans", 10, 4, 4, 0x000000);
  EXPECT_TRUE(MatchesGolden("polytext_cff_freesans", Render(), kTolerance));
}

} // namespace
} // namespace dtp
