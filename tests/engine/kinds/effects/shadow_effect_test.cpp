// The shadow effect: how its values become the shift, window and margins, what it paints at
// the edge cases of window and intensity and at every kernel level, its undo records and its
// text properties.
#include <gtest/gtest.h>

#include <functional>

#include "engine/kinds/effects/shadow_effect.h"
#include "engine/kinds/effects/shadow_kernels.h"
#include "engine/model/document.h"
#include "engine/model/effect_shape.h"
#include "platform/core/cpu.h"
#include "platform/xml/values.h"

namespace dtp {
namespace {

constexpr TColor32 kPage = 0x00FFFFFFu; // a cache cleared to a white page, alpha 0
constexpr TColor32 kRed = 0xFFFF0000u;

TDeviceContext AtDpm(float d) {
  TDeviceContext c;
  c.ScreenDpm = d;
  c.RenderDpm = d;
  return c;
}

// A 120 x 90 cache with an opaque red block over [20, 60) x [20, 50).
TBitmap32 BlockPicture() {
  TBitmap32 b(120, 90);
  b.Clear(kPage);
  b.FillRect(20, 20, 60, 50, kRed);
  return b;
}

uint8_t AlphaAt(const TBitmap32& b, int x, int y) {
  return static_cast<uint8_t>(b.Pixel(x, y) >> 24);
}

TEST(ShadowEffect, DefaultsAtTenDotsPerMmShiftBy20And10RowsWithWindow15) {
  TdtpShadowEffect shadow;
  TBitmap32 actual = BlockPicture();
  shadow.Apply(actual, AtDpm(10));
  TBitmap32 expected = BlockPicture();
  shadow::TShadowParams p;
  p.Intensity = 0.7f;
  p.Shift = 20 + 10 * 120;
  p.Window = 15;
  p.Color = 0;
  shadow::ShadowKernels().At(klReference).Shadow(expected.Bits(), 120, 90, p);
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 120; ++x)
      ASSERT_EQ(actual.Pixel(x, y), expected.Pixel(x, y)) << x << ", " << y;
  EXPECT_EQ(actual.Pixel(30, 30), kRed) << "the shape stays in front";
  EXPECT_EQ(actual.Pixel(70, 45) & 0x00FFFFFFu, 0u) << "a black shadow";
  EXPECT_GT(AlphaAt(actual, 70, 45), 100);
  EXPECT_EQ(AlphaAt(actual, 5, 5), 0) << "far from the shadow nothing is painted";

  float l = 0, t = 0, b = 0, r = 0;
  shadow.AdjustMargins(l, t, b, r);
  EXPECT_FLOAT_EQ(l, 0.25f);
  EXPECT_FLOAT_EQ(r, 4.25f);
  EXPECT_FLOAT_EQ(t, 1.25f);
  EXPECT_FLOAT_EQ(b, 3.25f);
}

// Through the effect, every kernel level the process can run at paints the same: a cache
// large enough for several bands and column blocks, with a soft edge, at 300 DPI.
TEST(ShadowEffect, EveryKernelLevelPaintsTheSame) {
  TBitmap32 picture(150, 140);
  picture.Clear(kPage);
  picture.FillRect(10, 12, 120, 110, kRed);
  for (int x = 10; x < 120; ++x) picture.SetPixel(x, 11, 0x80FF0000u);
  TdtpShadowEffect shadow;
  TBitmap32 expected = picture;
  {
    const TKernelLevelScope scope(klReference);
    shadow.Apply(expected, AtDpm(11.811024f));
  }
  for (const TKernelLevel level : kKernelLevels) {
    const TKernelLevelScope scope(level);
    TBitmap32 actual = picture;
    shadow.Apply(actual, AtDpm(11.811024f));
    EXPECT_TRUE(std::equal(actual.Bits(), actual.Bits() + 150 * 140, expected.Bits()))
        << KernelLevelName(level);
  }
}

TEST(ShadowEffect, MarginsGrowByTheReachOnEachSide) {
  struct Case {
    float dx, dy, blur;
    float left, top, bottom, right;
  };
  const Case cases[] = {
      {2, 1, 1.5f, 1.25f, 2.25f, 4.25f, 5.25f}, // added to a start of 1 mm each
      {-3, 0, 1, 5.5f, 2.5f, 2.5f, 1},          // a shadow to the left
      {0, -4, 0, 1, 5, 1, 1},                   // no blur, upwards
      {10, 10, 1, 1, 1, 12.5f, 12.5f},          // an offset beyond the blur
  };
  for (const Case& c : cases) {
    TdtpShadowEffect shadow;
    shadow.SetDeltaX(c.dx);
    shadow.SetDeltaY(c.dy);
    shadow.SetBlur(c.blur);
    float l = 1, t = 1, b = 1, r = 1;
    shadow.AdjustMargins(l, t, b, r);
    EXPECT_FLOAT_EQ(l, c.left) << c.dx << ", " << c.dy << ", " << c.blur;
    EXPECT_FLOAT_EQ(t, c.top) << c.dx << ", " << c.dy << ", " << c.blur;
    EXPECT_FLOAT_EQ(b, c.bottom) << c.dx << ", " << c.dy << ", " << c.blur;
    EXPECT_FLOAT_EQ(r, c.right) << c.dx << ", " << c.dy << ", " << c.blur;
  }
  TdtpEffectShape shape;
  shape.SetBounds(0, 0, 10, 10);
  auto shadow = std::make_unique<TdtpShadowEffect>();
  shadow->SetEnabled(false);
  shape.AddEffect(std::move(shadow));
  EXPECT_FLOAT_EQ(shape.OuterRight(), 4.25f) << "a disabled shadow still widens the margins";
  EXPECT_FALSE(shape.HasBitmapEffects());
}

TEST(ShadowEffect, WindowsAndIntensitiesAtTheEdges) {
  // Without blur (1.4 dots) the shadow is the coverage moved by (2, 1) pixels, alpha
  // 255 · 256 · 0.7 div 256 = 178.
  TdtpShadowEffect hard;
  hard.SetDeltaX(0.2f);
  hard.SetDeltaY(0.1f);
  hard.SetBlur(0.14f);
  TBitmap32 b = BlockPicture();
  hard.Apply(b, AtDpm(10));
  EXPECT_EQ(b.Pixel(61, 50), 0xB2000000u) << "inside the moved block";
  EXPECT_EQ(b.Pixel(21, 21), kRed);
  // Where no shadow falls, a transparent pixel takes the shadow's value 0 (still
  // transparent, its colour bytes gone).
  EXPECT_EQ(b.Pixel(62, 50), 0u) << "just right of the moved block";
  EXPECT_EQ(b.Pixel(61, 51), 0u) << "just below it";
  EXPECT_EQ(b.Pixel(21, 19), 0u) << "above the shape nothing moved in";

  // A window of 2 dots blurs as 3.
  TdtpShadowEffect two, three;
  two.SetBlur(0.2f);
  three.SetBlur(0.3f);
  TBitmap32 b2 = BlockPicture(), b3 = BlockPicture(), none = BlockPicture();
  two.Apply(b2, AtDpm(10));
  three.Apply(b3, AtDpm(10));
  hard.SetDeltaX(2);
  hard.SetDeltaY(1);
  hard.Apply(none, AtDpm(10));
  EXPECT_TRUE(std::equal(b2.Bits(), b2.Bits() + 120 * 90, b3.Bits()));
  EXPECT_FALSE(std::equal(b2.Bits(), b2.Bits() + 120 * 90, none.Bits())) << "it does blur";

  // Intensity 2 saturates: the inside of the blurred shadow is opaque.
  TdtpShadowEffect strong;
  strong.SetIntensity(2);
  TBitmap32 s = BlockPicture();
  strong.Apply(s, AtDpm(10));
  EXPECT_EQ(s.Pixel(60, 45), 0xFF000000u);
  EXPECT_LT(AlphaAt(s, 60, 68), 255) << "the edge stays soft";

  // The shadow colour is a 0x00BBGGRR value: blue.
  TdtpShadowEffect blue;
  blue.SetColor(0xFF0000); // blue in 0x00BBGGRR
  blue.SetBlur(0.1f);
  TBitmap32 c = BlockPicture();
  blue.Apply(c, AtDpm(10));
  EXPECT_EQ(c.Pixel(75, 45), 0xB20000FFu);
}

class ShadowUndo : public ::testing::Test {
protected:
  void SetUp() override {
    auto s = std::make_unique<TdtpEffectShape>();
    s->SetBounds(10, 10, 30, 20);
    s->AddEffect(std::make_unique<TdtpEffect>());
    s->AddEffect(std::make_unique<TdtpShadowEffect>());
    shape = s.get();
    doc.AddShape(std::move(s));
    doc.ClearUndo();
  }
  TdtpShadowEffect& Shadow() { return static_cast<TdtpShadowEffect&>(*shape->Effects(1)); }
  std::string Xml() const {
    xml::TXmlDocument x;
    shape->SaveToXml(x.CreateRoot("shape"));
    return x.WriteIndented();
  }
  TdtpDocument doc;
  TdtpEffectShape* shape = nullptr;
};

TEST_F(ShadowUndo, EveryPropertyRecordsItsOldValueAndUndoRestoresIt) {
  struct Case {
    std::string name, oldText;
    std::function<void(TdtpShadowEffect&)> edit;
  };
  const Case cases[] = {
      {"1.DeltaX", "2", [](auto& e) { e.SetDeltaX(-3.25f); }},
      {"1.DeltaY", "1", [](auto& e) { e.SetDeltaY(4); }},
      {"1.Intensity", "0.7", [](auto& e) { e.SetIntensity(1.5f); }},
      {"1.Blur", "1.5", [](auto& e) { e.SetBlur(0.3f); }},
      {"1.Color", "0", [](auto& e) { e.SetColor(0x00FF00); }},
      {"1.Color", "0", [](auto& e) { e.SetColor(clHighlight); }},
      {"1.Enabled", "True", [](auto& e) { e.SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    const std::string before = Xml();
    c.edit(Shadow());
    const std::string after = Xml();
    ASSERT_EQ(doc.UndoCount(), 1) << c.name;
    EXPECT_EQ(doc.UndoItems(0)->Kind, ckEffectProperty) << c.name;
    EXPECT_EQ(doc.UndoItems(0)->Name, c.name);
    EXPECT_EQ(doc.UndoItems(0)->Value, c.oldText) << c.name;
    ASSERT_TRUE(doc.Undo()) << c.name;
    EXPECT_EQ(Xml(), before) << c.name;
    ASSERT_TRUE(doc.Redo()) << c.name;
    EXPECT_EQ(Xml(), after) << c.name;
    ASSERT_TRUE(doc.Undo()) << c.name;
    doc.ClearUndo();
  }
  EXPECT_FLOAT_EQ(Shadow().Intensity(), 0.7f);
  Shadow().SetDeltaX(2);
  EXPECT_EQ(doc.UndoCount(), 0) << "an unchanged value records nothing";
}

TEST_F(ShadowUndo, TextPropertiesParseOrChangeNothing) {
  TdtpShadowEffect& e = Shadow();
  e.SetPropertyText("Blur", "2,5");
  EXPECT_FLOAT_EQ(e.Blur(), 2.5f) << "a comma reads as the decimal separator";
  e.SetPropertyText("intensity", "3");
  EXPECT_FLOAT_EQ(e.Intensity(), 3) << "names match without regard to case";
  e.SetPropertyText("Color", "255");
  EXPECT_EQ(e.Color(), 255);
  e.SetPropertyText("DeltaY", "no number");
  EXPECT_FLOAT_EQ(e.DeltaY(), 1);
  e.SetPropertyText("Color", "red");
  EXPECT_EQ(e.Color(), 255);
  e.SetPropertyText("Source", "0");
  EXPECT_EQ(e.Source(), 0) << "other names go to the base";
  e.SetPropertyText("DeltaX", xml::SingleToText(0.1f));
  EXPECT_EQ(e.DeltaX(), 0.1f) << "undo text gives the float back exactly";
}

} // namespace
} // namespace dtp
