// Whole pictures of the shadow, the colour effects and alpha to colour on an effect shape drawn
// through its cache, once upright and once turned, compared with stored pictures.
#include <gtest/gtest.h>

#include <functional>

#include "engine/kinds/effects/alpha_to_color_effect.h"
#include "engine/kinds/effects/color_effects.h"
#include "engine/kinds/effects/shadow_effect.h"
#include "engine/model/document.h"
#include "engine/model/effect_shape.h"
#include "engine/model/page.h"
#include "engine/model/render.h"
#include "tests/support/golden.h"
#include "tests/support/render_page.h"

namespace dtp {
namespace {

using test::MatchesGolden;

constexpr int kTolerance = 2;

// Fills its frame in three colours (orange, a blue top-left quarter, a grey bottom band), so
// that colour effects, turns and the shadow's offset all show.
class TPatchShape : public TdtpEffectShape {
public:
  void Paint(TBitmap32& bitmap, const TDeviceContext&) override {
    const int l = DeviceLeft(), t = DeviceTop(), r = DeviceRight(), b = DeviceBottom();
    bitmap.FillRect(l, t, r, b, 0xFFF08020u);
    bitmap.FillRect(l, t, (l + r) / 2, (t + b) / 2, 0xFF2050D0u);
    bitmap.FillRect(l, b - (b - t) / 4, r, b, 0xFF909090u);
  }
};

TBitmap32 RenderWith(const std::function<std::unique_ptr<TdtpEffect>()>& make) {
  TdtpDocument doc;
  doc.SetPageWidth(44);
  doc.SetPageHeight(26);
  doc.SetShowMargins(false);
  for (int turned = 0; turned < 2; ++turned) {
    auto shape = std::make_unique<TPatchShape>();
    shape->SetBoundsAndAngle(turned ? 27 : 4, turned ? 9 : 5, 12, 9, turned ? 30 : 0);
    shape->AddEffect(make());
    doc.AddShape(std::move(shape));
  }
  TBitmap32 bmp = test::RenderPageOnDesk(doc, dtPrinter, 4);
  TdtpPage* page = doc.CurrentPage();
  for (int i = 0; i < page->ShapeCount(); ++i)
    EXPECT_NE(page->Shapes(i)->CacheBitmap(), nullptr) << "drawn through its cache";
  return bmp;
}

TEST(GoldenEffects, ShadowBrightnessContrastHslSepiaAndAlphaToColor) {
  struct Case {
    const char* golden;
    std::function<std::unique_ptr<TdtpEffect>()> make;
  };
  const Case cases[] = {
      {"effect_shadow",
       [] {
         auto e = std::make_unique<TdtpShadowEffect>();
         e->SetColor(0x602010); // dark blue in 0x00BBGGRR
         return e;
       }},
      {"effect_bright_contr",
       [] {
         auto e = std::make_unique<TdtpBrightContrEffect>();
         e->SetBrightness(30);
         e->SetContrast(0.6f);
         return e;
       }},
      {"effect_hsl",
       [] {
         auto e = std::make_unique<TdtpHSLAdjustEffect>();
         e->SetHue(0.33f);
         e->SetSaturation(-0.2f);
         return e;
       }},
      {"effect_sepia", [] { return std::make_unique<TdtpSepiaEffect>(); }},
      // Coverage becomes black on white over the whole cache, its margins included.
      {"effect_alpha_to_color", [] { return std::make_unique<TdtpAlphaToColorEffect>(); }},
  };
  for (const Case& c : cases) EXPECT_TRUE(MatchesGolden(c.golden, RenderWith(c.make), kTolerance));
}

} // namespace
} // namespace dtp
