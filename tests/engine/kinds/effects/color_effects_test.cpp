// Colour effects: the brightness/contrast tables, hue, saturation, lightness and sepia on
// single pixels, invisible pixels, the lookup kernels against each other and at every kernel
// level, and the persistence of every effect class of this family and of the shadow.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "engine/kinds/effects/color_effects.h"
#include "engine/kinds/effects/color_kernels.h"
#include "engine/kinds/effects/shadow_effect.h"
#include "engine/model/document.h"
#include "engine/model/effect_shape.h"
#include "platform/core/cpu.h"

namespace dtp {
namespace {

TColor32 Processed(TdtpEffect& effect, TColor32 pixel) {
  TBitmap32 b(1, 1);
  b.SetPixel(0, 0, pixel);
  effect.Apply(b, TDeviceContext{});
  return b.Pixel(0, 0);
}

// Each case sets brightness and contrast, then reads one level of the red table. Brightness adds
// to the level and clamps, so 20 moves 100 to 120 and 235 to 255. Contrast 0 flattens every level
// to 127.
TEST(BrightContrEffect, TablesOfBrightnessAndContrast) {
  struct Case {
    float brightness, contrast;
    int level, expected;
  };
  const Case cases[] = {
      {20, 1, 0, 20},   {20, 1, 235, 255}, {20, 1, 255, 255},   {20, 1, 100, 120},
      {0, 0, 0, 127},   {0, 0, 255, 127},  {-27.5f, 0, 3, 100}, // 99.5 rounds to even
      {0, 0.5f, 0, 64}, {0, 0.5f, 2, 64},  {0, 0.5f, 255, 191}, {0, 2, 0, 0},
      {0, 2, 128, 129}, {0, 2, 200, 255},  {-200, 1, 255, 55},  {200, 5, 0, 0},
      {0, 1, 77, 77},
  };
  for (const Case& c : cases) {
    TdtpBrightContrEffect e;
    e.SetBrightness(c.brightness);
    e.SetContrast(c.contrast);
    // The lambda reads the table only after the setters have run, so the setters alone must
    // rebuild the tables, with no Prepare call.
    const auto at = [&](int i) { return int(e.RedTable()[size_t(i)]); };
    EXPECT_EQ(at(c.level), c.expected)
        << "brightness " << c.brightness << ", contrast " << c.contrast << ", level " << c.level;
    // All three channel tables must be the same, so one red lookup per case is enough.
    EXPECT_EQ(e.GreenTable(), e.RedTable());
    EXPECT_EQ(e.BlueTable(), e.RedTable());
  }
  TdtpBrightContrEffect fresh;
  EXPECT_EQ(fresh.RedTable(), IdentityColorTable()) << "new: the identity, Contrast 1";
  EXPECT_EQ(Processed(fresh, 0x80123456u), 0x80123456u);
  TdtpBrightContrEffect shifted;
  shifted.SetBrightness(20);
  // Brightness 20 is 0x14, added to each colour byte: 0x10→0x24, 0x30→0x44, 0x50→0x64. Alpha 0x80
  // is left as it is.
  EXPECT_EQ(Processed(shifted, 0x80103050u), 0x80244464u) << "each channel, alpha kept";

  xml::TXmlDocument x;
  x.Parse("<Effect><ClassName>TdtpBrightContrEffect</ClassName><Brightness>10</Brightness>"
          "</Effect>");
  TdtpBrightContrEffect loaded;
  loaded.LoadFromXml(x.Root());
  // LoadFromXml only sets the properties; Prepare is called so that the tables reflect them before
  // they are read.
  loaded.Prepare();
  EXPECT_EQ(loaded.Contrast(), 0) << "a missing Contrast reads as 0";
  // Contrast 0 gives 127 for every level, and Brightness 10 lifts that to 137 at both ends.
  EXPECT_EQ(loaded.RedTable()[0], 137);
  EXPECT_EQ(loaded.RedTable()[255], 137);
}

TEST(ColorFunctionEffects, HueSaturationLightnessAndSepiaOnSinglePixels) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<TdtpEffect>()> make;
    TColor32 in, out;
  };
  // Returns a factory rather than an effect, so each case builds its own fresh effect when the
  // loop calls make().
  const auto hsl = [](float h, float s, float l) {
    return [=] {
      auto e = std::make_unique<TdtpHSLAdjustEffect>();
      e->SetHue(h);
      e->SetSaturation(s);
      e->SetLightness(l);
      return e;
    };
  };
  // Depth is set by loading a bare XML element, because the test sets it through persistence
  // rather than a setter.
  const auto sepia = [](int depth) {
    return [=]() -> std::unique_ptr<TdtpEffect> {
      auto e = std::make_unique<TdtpSepiaEffect>();
      xml::TXmlDocument x;
      x.Parse("<e><Depth>" + std::to_string(depth) + "</Depth></e>");
      e->LoadFromXml(x.Root());
      return e;
    };
  };
  // Hue is counted in whole turns, so 0.5 is half a turn and 2 is no turn. For saturation -1 the
  // grey is the mean of the largest and smallest channel: (0x33 + 0x99) / 2 = 0x66, and (255 + 0)
  // / 2 rounds to 0x80. Sepia at depth 35 adds 70 to red and 35 to green: black becomes 0x46,
  // 0x23, 0x00, and grey 0x80 becomes 0xC6, 0xA3, 0x80. At depth -10 black wraps to 256 - 20 =
  // 0xEC and 256 - 10 = 0xF6.
  const Case cases[] = {
      {"hue 0.5 turns red into cyan", hsl(0.5f, 0, 0), 0xFFFF0000u, 0xFF00FFFFu},
      {"hue 1/3 turns red into green", hsl(1.0f / 3, 0, 0), 0xFFFF0000u, 0xFF00FF00u},
      {"hue -0.5 wraps the other way", hsl(-0.5f, 0, 0), 0x80FF0000u, 0x8000FFFFu},
      {"hue 2 is a whole number of turns", hsl(2, 0, 0), 0xFF00FF00u, 0xFF00FF00u},
      {"lightness 1 turns any pixel white", hsl(0, 0, 1), 0x40123456u, 0x40FFFFFFu},
      {"lightness -1 turns any pixel black", hsl(0, 0, -1), 0xFFFFFFFFu, 0xFF000000u},
      {"saturation -1 turns it grey", hsl(0, -1, 0), 0xFFFF0000u, 0xFF808080u},
      {"saturation -1 keeps the lightness", hsl(0, -1, 0), 0xFF336699u, 0xFF666666u},
      {"no change keeps the colour", hsl(0, 0, 0), 0xFF336699u, 0xFF336699u},
      {"grey has no hue to turn", hsl(0.3f, 0, 0), 0xFF808080u, 0xFF808080u},
      {"an infinite hue ends (as whole turns)", hsl(INFINITY, 0, 0), 0xFFFF0000u, 0xFFFF0000u},
      {"a huge hue ends", hsl(-1e30f, 0, 0), 0xFFFF0000u, 0xFFFF0000u},
      {"sepia 35: white stays white", sepia(35), 0xFFFFFFFFu, 0xFFFFFFFFu},
      {"sepia 35: black", sepia(35), 0xFF000000u, 0xFF462300u},
      {"sepia 35: mid grey", sepia(35), 0x80808080u, 0x80C6A380u},
      {"sepia weights", sepia(0), 0xFF0A141Eu, 0xFF121212u},
      {"a negative depth wraps", sepia(-10), 0xFF000000u, 0xFFECF600u},
  };
  for (const Case& c : cases) {
    // Each effect is made fresh here, so one case's settings never carry over to the next.
    auto e = c.make();
    EXPECT_EQ(Processed(*e, c.in), c.out) << c.what;
  }
}

// Each colour effect with values that change every visible pixel.
std::vector<std::pair<std::string, std::unique_ptr<TdtpEffect>>> ColourEffects() {
  // Gamma and the two base classes are added at their defaults, so they show only that alpha is
  // kept.
  std::vector<std::pair<std::string, std::unique_ptr<TdtpEffect>>> list;
  auto bc = std::make_unique<TdtpBrightContrEffect>();
  bc->SetBrightness(40);
  bc->SetContrast(0.3f);
  list.emplace_back("brightness/contrast", std::move(bc));
  auto hsl = std::make_unique<TdtpHSLAdjustEffect>();
  hsl->SetHue(0.3f);
  hsl->SetLightness(0.2f);
  list.emplace_back("HSL", std::move(hsl));
  list.emplace_back("sepia", std::make_unique<TdtpSepiaEffect>());
  list.emplace_back("gamma", std::make_unique<TdtpGammaCorrectEffect>());
  list.emplace_back("function base", std::make_unique<TdtpColorFunctionEffect>());
  list.emplace_back("table base", std::make_unique<TdtpColorLUTEffect>());
  return list;
}

TEST(ColorEffects, InvisiblePixelsKeepAllFourBytes) {
  std::mt19937 rng(3);
  TBitmap32 b(37, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 37; ++x) b.SetPixel(x, y, (x % 2 ? 0xFF000000u : 0u) | (rng() & 0xFFFFFF));
  for (auto& [what, effect] : ColourEffects()) {
    TBitmap32 c = b;
    effect->Apply(c, TDeviceContext{});
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 37; ++x) {
        // Invisible pixels must come back unchanged in all four bytes. Visible ones need only keep
        // their alpha.
        if (x % 2 == 0) {
          ASSERT_EQ(c.Pixel(x, y), b.Pixel(x, y)) << what << " at " << x;
        }
        ASSERT_EQ(c.Pixel(x, y) >> 24, b.Pixel(x, y) >> 24) << what << ": alpha stays";
      }
  }
  TdtpGammaCorrectEffect gamma;
  TBitmap32 c = b;
  gamma.Apply(c, TDeviceContext{});
  // At its defaults the gamma effect leaves even the opaque pixels unchanged, byte for byte.
  EXPECT_TRUE(std::equal(c.Bits(), c.Bits() + 37 * 5, b.Bits())) << "gamma changes nothing";
}

TEST(ColorEffects, FastLookupMatchesTheReference) {
  std::mt19937 rng(5);
  uint8_t tables[3][256];
  for (auto& t : tables)
    for (uint8_t& v : t) v = static_cast<uint8_t>(rng());
  // Short runs for the tails; long ones reach the AVX2 kernel's shared green-blue table.
  std::vector<size_t> counts;
  // Every length from 0 to 64 covers the tails left after any vector block.
  for (size_t count = 0; count <= 64; ++count) counts.push_back(count);
  counts.push_back(65536);
  // 65536 + 8 · 37 + 5 = 65837, a long run that also ends 5 past a multiple of 8.
  counts.push_back(65536 + 8 * 37 + 5);
  for (size_t count : counts) {
    // The three spare words hold a known value, so a kernel that writes past count shows up in the
    // check on ref[count].
    std::vector<uint32_t> ref(count + 3, 0xABCDEF01u);
    for (size_t k = 0; k < count; ++k) {
      // About a third of the pixels get alpha 0, and about a third of the rest get alpha 1. The
      // remainder get a random alpha, so invisible and barely visible pixels are both common.
      const uint32_t alpha = rng() % 3 == 0 ? 0 : rng() % 3 == 0 ? 1 : rng() & 0xFF;
      ref[k] = (alpha << 24) | (rng() & 0xFFFFFF);
    }
    std::vector<uint32_t> portable = ref, fast = ref;
    const auto& kernels = colorlut::ColorKernels();
    // Each level's Lookup works in place on its own copy of the same pixels, with the same three
    // tables.
    kernels.At(klReference).Lookup(ref.data(), count, tables[0], tables[1], tables[2]);
    kernels.At(klPortable).Lookup(portable.data(), count, tables[0], tables[1], tables[2]);
    kernels.At(klOptimised).Lookup(fast.data(), count, tables[0], tables[1], tables[2]);
    ASSERT_EQ(portable, ref) << count;
    ASSERT_EQ(fast, ref) << count;
    EXPECT_EQ(ref[count], 0xABCDEF01u);
  }
}

// Through the effect, every kernel level gives the reference's pixels, on a bitmap large
// enough for the AVX2 kernel's shared green-blue table.
TEST(ColorEffects, BrightnessContrastIsTheSameAtEveryKernelLevel) {
  std::mt19937 rng(9);
  TBitmap32 picture(301, 250);
  for (int y = 0; y < 250; ++y)
    for (int x = 0; x < 301; ++x) picture.SetPixel(x, y, rng() % 4 == 0 ? rng() & 0xFFFFFF : rng());
  TdtpBrightContrEffect effect;
  effect.SetBrightness(-17);
  effect.SetContrast(1.7f);
  TBitmap32 expected = picture;
  {
    // The expected picture is produced with the level forced to the reference while this scope
    // lives.
    const TKernelLevelScope scope(klReference);
    effect.Apply(expected, TDeviceContext{});
  }
  // The reference level itself is in the loop, so it has to reproduce its own result too.
  for (const TKernelLevel level : kKernelLevels) {
    const TKernelLevelScope scope(level);
    TBitmap32 actual = picture;
    effect.Apply(actual, TDeviceContext{});
    EXPECT_TRUE(std::equal(actual.Bits(), actual.Bits() + 301 * 250, expected.Bits()))
        << KernelLevelName(level);
  }
}

TEST(ColorEffects, NamesAndTheRegistry) {
  struct Case {
    std::string name, display;
    bool registered;
  };
  const Case cases[] = {
      {"TdtpShadowEffect", "Shadow", true},
      {"TdtpBrightContrEffect", "Brightness/Contrast", true},
      {"TdtpHSLAdjustEffect", "HSL Adjustment", true},
      {"TdtpSepiaEffect", "Sepia", true},
      {"TdtpGammaCorrectEffect", "GammaCorrect", false},
      {"TdtpColorLUTEffect", "ColorLUT", false},
      {"TdtpColorFunctionEffect", "ColorFunction", false},
  };
  for (const Case& c : cases) {
    // The holder is dereferenced without a null check: an unregistered name still returns a
    // holder, named "TdtpEffect".
    const TEffectClassHolder* h = FindEffectClass(c.name);
    EXPECT_EQ(h->Name, c.registered ? c.name : "TdtpEffect") << c.name;
    if (c.registered) {
      EXPECT_TRUE(h->Public) << c.name;
      // Create builds a new effect from the holder, and its display name must match the registered
      // class.
      EXPECT_EQ(h->Create()->GetDisplayName(), c.display);
    }
  }
  // Unregistered classes still have their own display names when they are built directly.
  EXPECT_EQ(TdtpGammaCorrectEffect().GetDisplayName(), "GammaCorrect");
  EXPECT_EQ(TdtpColorLUTEffect().GetDisplayName(), "ColorLUT");
  EXPECT_EQ(TdtpColorFunctionEffect().GetDisplayName(), "ColorFunction");
}

// Saves into a fresh "Shape" root and writes compact text, so two saves can be compared as
// strings.
std::string ShapeXml(const TdtpEffectShape& shape) {
  xml::TXmlDocument x;
  shape.SaveToXml(x.CreateRoot("Shape"));
  return x.WriteCompact();
}

// Brightness, contrast, hue, saturation and lightness record undo like every other effect
// property, so a dialog's changes to a picture can be taken back.
TEST(ColorEffects, EveryColourPropertyCanBeUndone) {
  TdtpDocument doc;
  auto owned = std::make_unique<TdtpEffectShape>();
  owned->SetBounds(10, 10, 30, 20);
  owned->AddEffect(std::make_unique<TdtpBrightContrEffect>());
  owned->AddEffect(std::make_unique<TdtpHSLAdjustEffect>());
  TdtpEffectShape* shape = owned.get();
  doc.AddShape(std::move(owned));
  // Clearing the history here means the five edits below are the only undo steps.
  doc.ClearUndo();
  // The effects are cast by index, which relies on the order in which they were added.
  auto& bc = static_cast<TdtpBrightContrEffect&>(*shape->Effects(0));
  auto& hsl = static_cast<TdtpHSLAdjustEffect&>(*shape->Effects(1));
  const std::function<void()> edits[] = {
      [&] { bc.SetBrightness(40); }, [&] { bc.SetContrast(2.5f); }, [&] { hsl.SetHue(0.25f); },
      [&] { hsl.SetSaturation(-0.5f); }, [&] { hsl.SetLightness(0.125f); }};
  for (const auto& edit : edits) edit();
  // Each setter must record exactly one undo step.
  ASSERT_EQ(doc.UndoCount(), 5);
  // Undoing all five restores the defaults: brightness 0, contrast 1, and hue, saturation and
  // lightness 0.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(bc.Brightness(), 0);
  EXPECT_EQ(bc.Contrast(), 1);
  EXPECT_EQ(hsl.Hue(), 0);
  EXPECT_EQ(hsl.Saturation(), 0);
  EXPECT_EQ(hsl.Lightness(), 0);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(doc.Redo());
  EXPECT_EQ(bc.Brightness(), 40);
  EXPECT_EQ(bc.Contrast(), 2.5f);
  EXPECT_EQ(hsl.Hue(), 0.25f);
  EXPECT_EQ(hsl.Saturation(), -0.5f);
  EXPECT_EQ(hsl.Lightness(), 0.125f);
}

TEST(ColorEffects, EveryClassSavesLoadsAndSavesTheSameBytes) {
  TdtpEffectShape shape;
  auto shadow = std::make_unique<TdtpShadowEffect>();
  shadow->SetDeltaX(-1.25f);
  shadow->SetDeltaY(3);
  shadow->SetIntensity(0.35f);
  shadow->SetBlur(2.2f);
  shadow->SetColor(0x1234AB);
  shadow->SetEnabled(false);
  // Source -1 and a disabled shadow check that values off the defaults are saved too.
  shadow->SetSource(-1);
  shape.AddEffect(std::move(shadow));
  auto bc = std::make_unique<TdtpBrightContrEffect>();
  bc->SetBrightness(-12.5f);
  bc->SetContrast(1.7f);
  shape.AddEffect(std::move(bc));
  auto hsl = std::make_unique<TdtpHSLAdjustEffect>();
  hsl->SetHue(0.12f);
  hsl->SetSaturation(-0.4f);
  hsl->SetLightness(0.05f);
  shape.AddEffect(std::move(hsl));
  {
    xml::TXmlDocument x;
    // Sepia has no Depth setter here, so a negative depth is loaded from XML.
    x.Parse("<e><Enabled>True</Enabled><Depth>-7</Depth></e>");
    auto sepia = std::make_unique<TdtpSepiaEffect>();
    sepia->LoadFromXml(x.Root());
    shape.AddEffect(std::move(sepia));
  }
  const std::string saved = ShapeXml(shape);
  // Each non-default property must appear as its own element in the saved text.
  for (const char* name : {"DeltaX", "DeltaY", "Intensity", "Blur", "Color", "Brightness",
                           "Contrast", "Hue", "Saturation", "Lightness", "Depth"})
    EXPECT_NE(saved.find(std::string("<") + name + ">"), std::string::npos) << name;

  xml::TXmlDocument x;
  x.Parse(saved);
  TdtpEffectShape copy;
  copy.LoadFromXml(x.Root());
  // Saving the loaded copy must give the same bytes as the first save.
  EXPECT_EQ(ShapeXml(copy), saved);
  const auto& s = static_cast<const TdtpShadowEffect&>(*copy.Effects(0));
  EXPECT_EQ(s.DeltaX(), -1.25f);
  EXPECT_EQ(s.Intensity(), 0.35f);
  EXPECT_EQ(s.Color(), 0x1234AB);
  EXPECT_FALSE(s.Enabled());
  const auto& loadedBc = static_cast<const TdtpBrightContrEffect&>(*copy.Effects(1));
  // The copy's table is compared with the original's, which checks that the shape's load rebuilds
  // the tables without an explicit Prepare.
  EXPECT_EQ(loadedBc.RedTable(),
            static_cast<const TdtpBrightContrEffect&>(*shape.Effects(1)).RedTable())
      << "loading rebuilds the tables";
  EXPECT_EQ(static_cast<const TdtpSepiaEffect&>(*copy.Effects(3)).Depth(), -7);

  TdtpEffectShape defaults;
  defaults.AddEffect(std::make_unique<TdtpShadowEffect>());
  defaults.AddEffect(std::make_unique<TdtpBrightContrEffect>());
  defaults.AddEffect(std::make_unique<TdtpHSLAdjustEffect>());
  defaults.AddEffect(std::make_unique<TdtpSepiaEffect>());
  const std::string plain = ShapeXml(defaults);
  x.Parse(plain);
  copy.LoadFromXml(x.Root());
  // Defaults round-trip as well, reusing the same XML document and the same copy shape.
  EXPECT_EQ(ShapeXml(copy), plain) << "new effects round-trip too";
}

// Gamma correction is not in the registry, so after loading it comes back as the base class.
TEST(ColorEffects, AGammaCorrectionComesBackAsAPlainEffectInItsSlot) {
  TdtpEffectShape shape;
  shape.AddEffect(std::make_unique<TdtpBrightContrEffect>());
  shape.AddEffect(std::make_unique<TdtpHSLAdjustEffect>());
  auto gamma = std::make_unique<TdtpGammaCorrectEffect>();
  // Disabling it checks that the base effect loaded in its place still reads Enabled.
  gamma->SetEnabled(false);
  shape.AddEffect(std::move(gamma));
  shape.AddEffect(std::make_unique<TdtpSepiaEffect>());
  xml::TXmlDocument x;
  x.Parse(ShapeXml(shape));
  TdtpEffectShape copy;
  copy.LoadFromXml(x.Root());
  // All four effects come back, and the sepia after the unregistered effect stays in slot 3.
  ASSERT_EQ(copy.EffectCount(), 4);
  EXPECT_EQ(copy.Effects(0)->ClassName(), "TdtpBrightContrEffect");
  EXPECT_EQ(copy.Effects(1)->ClassName(), "TdtpHSLAdjustEffect");
  EXPECT_EQ(copy.Effects(2)->ClassName(), "TdtpEffect");
  EXPECT_FALSE(copy.Effects(2)->Enabled());
  EXPECT_EQ(copy.Effects(3)->ClassName(), "TdtpSepiaEffect");
}

} // namespace
} // namespace dtp
