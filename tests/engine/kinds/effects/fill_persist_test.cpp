// Every fill effect with all its values away from the defaults is saved in a shape, read
// back through the effect registry and saved again to the same text; the registry knows
// the public fill classes and not their base.
#include <gtest/gtest.h>

#include "engine/kinds/effects/alpha_to_color_effect.h"
#include "engine/kinds/effects/gradient_effect.h"
#include "engine/kinds/effects/replacement_effect.h"
#include "engine/kinds/effects/texture_effect.h"
#include "engine/model/effect_shape.h"
#include "platform/xml/xml.h"
#include "tests/engine/kinds/effects/fill_test_support.h"

namespace dtp {
namespace {

// Writes the shape into a fresh document under a root named shape and returns the indented text.
// The original shape and the reloaded one both go through this path, so the two can be compared as
// plain strings.
std::string Saved(const TdtpShape& shape) {
  xml::TXmlDocument doc;
  shape.SaveToXml(doc.CreateRoot("shape"));
  return doc.WriteIndented();
}

// The test saves the shape, parses the text, loads it into a new shape and saves again. Equal
// texts show that every written element is read back. Each dynamic_cast below throws std::bad_cast
// if the registry built a different class.
TEST(FillPersistence, EveryClassLoadsBackAndSavesByteIdentical) {
  TdtpEffectShape shape;
  shape.SetBounds(1, 2, 30, 20);

  // Each setter moves a value away from its default, so a load that skipped it would change the
  // second save.
  auto gradient = std::make_unique<TdtpGradientEffect>();
  gradient->SetEnabled(false);
  gradient->SetSource(-1);
  gradient->SetReplace(TReplaceMode::RedChannel);
  gradient->SetColor1(0x80FF0000u);
  gradient->SetColor2(0x0000FF00u);
  gradient->SetDirection(gdDiagonalDown);
  gradient->SetFillMethod(gfCol1Col2Col1);
  // With pmColorStops the two stops added below are the palette's source, and they are saved as
  // the gradient's stop list.
  gradient->SetPaletteMethod(pmColorStops);
  gradient->ColorStops().Add(0xFF112233u, 0.125);
  gradient->ColorStops().Add(0xFF445566u, 0.875);
  shape.AddEffect(std::move(gradient));

  // This second gradient sets only a preset, which covers the preset palette method next to the
  // stops method above.
  auto preset = std::make_unique<TdtpGradientEffect>();
  preset->SetPaletteMethod(pmPreset);
  preset->SetPreset(20);
  shape.AddEffect(std::move(preset));

  auto texture = std::make_unique<TdtpTextureEffect>();
  texture->SetEnabled(false);
  texture->SetSource(0);
  texture->SetReplace(TReplaceMode::GreenChannel);
  texture->SetOffsetX(1.25f);
  texture->SetOffsetY(-2.5f);
  texture->SetRenderDpm(11.811024f);
  texture->SetTiled(false);
  // A 3 × 2 picture with one translucent pixel at (1, 1). Reading that pixel after the load shows
  // the texture's pixels travel through the save, not just its settings.
  TBitmap32 picture(3, 2);
  picture.Clear(0xFF336699u);
  picture.SetPixel(1, 1, 0x80FFFFFFu);
  texture->Texture().SetBitmap(&picture);
  shape.AddEffect(std::move(texture));

  auto alpha = std::make_unique<TdtpAlphaToColorEffect>();
  alpha->SetEnabled(false);
  alpha->SetSource(2);
  shape.AddEffect(std::move(alpha));

  const std::string first = Saved(shape);
  xml::TXmlDocument doc;
  doc.Parse(first);
  TdtpEffectShape back;
  back.LoadFromXml(doc.Root());
  // ASSERT ends the test here if an effect was lost, because the Effects(i) casts below expect
  // four entries.
  ASSERT_EQ(back.EffectCount(), 4);
  EXPECT_EQ(Saved(back), first);

  const auto& g = dynamic_cast<const TdtpGradientEffect&>(*back.Effects(0));
  EXPECT_EQ(g.Replace(), TReplaceMode::RedChannel);
  EXPECT_EQ(g.Color1(), 0x80FF0000u);
  EXPECT_EQ(g.Direction(), gdDiagonalDown);
  EXPECT_EQ(g.FillMethod(), gfCol1Col2Col1);
  EXPECT_EQ(g.ColorStops().Count(), 2);
  EXPECT_EQ(dynamic_cast<const TdtpGradientEffect&>(*back.Effects(1)).Preset(), 20);
  const auto& t = dynamic_cast<const TdtpTextureEffect&>(*back.Effects(2));
  EXPECT_FLOAT_EQ(t.OffsetX(), 1.25f);
  EXPECT_FLOAT_EQ(t.OffsetY(), -2.5f);
  EXPECT_FALSE(t.Tiled());
  ASSERT_NE(t.Texture().Bitmap(), nullptr);
  EXPECT_EQ(t.Texture().Bitmap()->Pixel(1, 1), 0x80FFFFFFu);
  // The alpha effect is checked only by its class name and its Source of 2, a value away from the
  // default.
  EXPECT_EQ(back.Effects(3)->ClassName(), "TdtpAlphaToColorEffect");
  EXPECT_EQ(back.Effects(3)->Source(), 2);
}

// Each name is looked up in the registry. TdtpReplacementEffect is not registered itself, so its
// lookup gives the TdtpEffect entry, whose created object has an empty display name.
TEST(FillPersistence, RegistryAndDisplayNames) {
  struct Case {
    const char* name;
    const char* registered; // the class FindEffectClass gives
    const char* display;
  };
  const Case cases[] = {
      {"TdtpGradientEffect", "TdtpGradientEffect", "Gradient"},
      {"TdtpTextureEffect", "TdtpTextureEffect", "Texture"},
      {"TdtpAlphaToColorEffect", "TdtpAlphaToColorEffect", "AlphaToColor"},
      {"TdtpReplacementEffect", "TdtpEffect", ""},
  };
  for (const Case& c : cases) {
    const TEffectClassHolder* h = FindEffectClass(c.name);
    // h is used without a null check, so every name in the table has to resolve to some entry.
    EXPECT_EQ(h->Name, c.registered) << c.name;
    EXPECT_EQ(h->Create()->GetDisplayName(), c.display) << c.name;
    // Public is asserted only for the registered fill classes; the flag of the TdtpEffect entry is
    // left unchecked.
    if (h->Name != "TdtpEffect") {
      EXPECT_TRUE(h->Public) << c.name;
    }
  }
  // Built directly rather than through the registry, the replacement class still reports its own
  // display name.
  EXPECT_EQ(TdtpReplacementEffect().GetDisplayName(), "Replacement");
}

} // namespace
} // namespace dtp
