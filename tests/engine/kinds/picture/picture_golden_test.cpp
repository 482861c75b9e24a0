// A bitmap shape drawn whole and compared with a stored picture: a generated picture in a
// plain box, and the same picture turned with a frame and a shadow.
#include <gtest/gtest.h>

#include "engine/kinds/effects/frame_effect.h"
#include "engine/kinds/effects/shadow_effect.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "tests/engine/kinds/picture/picture_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/render_page.h"

namespace dtp {
namespace {

// Rings around the middle over the colour ramp, so that resampling and turns show.
TBitmap32 RingPicture(int w, int h) {
  TBitmap32 b = test::PatternPicture(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int dx = 2 * x - w, dy = 2 * y - h;
      if ((dx * dx + dy * dy) / 400 % 2 == 1) b.SetPixel(x, y, 0xFFF0F0F0u);
    }
  return b;
}

TEST(GoldenPicture, BitmapShapePlainAndTurnedWithFrameAndShadow) {
  TdtpDocument doc;
  doc.SetPageWidth(80);
  doc.SetPageHeight(46);
  doc.SetShowMargins(false);
  const TBitmap32 picture = RingPicture(120, 80);
  for (int turned = 0; turned < 2; ++turned) {
    auto s = std::make_unique<TdtpBitmapShape>();
    TdtpBitmapShape* p = s.get();
    doc.AddShape(std::move(s));
    p->Image().SetBitmap(&picture);
    p->SetBoundsAndAngle(turned ? 44 : 5, turned ? 10 : 8, 27, 18, turned ? 25 : 0);
    if (turned) {
      auto shadow = std::make_unique<TdtpShadowEffect>();
      shadow->SetColor(0x602010);
      p->AddEffect(std::move(shadow));
      auto frame = std::make_unique<TdtpFrameEffect>();
      frame->SetFrameWidth(0.8f);
      frame->SetFrameSpacing(1);
      frame->SetFrameRadius(1.5f);
      frame->SetFillAlpha(255);
      frame->SetFillColor(0xF0F8FF);
      frame->SetFrameColor(0x204080);
      p->AddEffect(std::move(frame));
    }
  }
  const TBitmap32 page = test::RenderPageOnDesk(doc, dtPrinter, 4);
  EXPECT_NE(doc.CurrentPage()->Shapes(1)->CacheBitmap(), nullptr) << "turned: drawn from its cache";
  EXPECT_TRUE(test::MatchesGolden("picture_bitmap_turned", page, 2));
}

} // namespace
} // namespace dtp
