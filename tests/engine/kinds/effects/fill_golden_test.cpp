// Whole pictures of the fills on effect shapes drawn through their caches, untouched and
// turned: a gradient page and a texture page.
#include <gtest/gtest.h>

#include "engine/kinds/effects/gradient_effect.h"
#include "engine/kinds/effects/texture_effect.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/render.h"
#include "tests/engine/kinds/effects/fill_test_support.h"
#include "tests/support/golden.h"
#include "tests/support/render_page.h"

namespace dtp {
namespace {

using test::MatchesGolden;
using test::TFilledEffectShape;

// The tolerance given to MatchesGolden when comparing with the stored picture.
constexpr int kTolerance = 2;
// Dots per millimetre used to render the page.
constexpr float kDpm = 4;

// Renders the whole page for the printer device at kDpm.
TBitmap32 RenderPage(TdtpDocument& doc) {
  return test::RenderPageOnDesk(doc, dtPrinter, kDpm);
}

// Returns a raw pointer taken before the shape is moved into the document, so a test can still
// inspect the shape's cache afterwards.
TdtpEffectShape* AddShape(TdtpDocument& doc, float x, float y, float w, float h, float angle,
                          std::unique_ptr<TdtpEffect> effect) {
  auto shape = std::make_unique<TFilledEffectShape>();
  shape->SetBoundsAndAngle(x, y, w, h, angle);
  shape->AddEffect(std::move(effect));
  TdtpEffectShape* s = shape.get();
  doc.AddShape(std::move(shape));
  return s;
}

// Sets a 48 by 26 page with margins hidden, so that only the shapes are drawn.
TdtpDocument& Page(TdtpDocument& doc) {
  doc.SetPageWidth(48);
  doc.SetPageHeight(26);
  doc.SetShowMargins(false);
  return doc;
}

TEST(GoldenFills, GradientsUntouchedAndTurned) {
  TdtpDocument doc;
  Page(doc);
  auto fire = std::make_unique<TdtpGradientEffect>();
  fire->SetPaletteMethod(pmPreset);
  // Preset palettes are chosen by number. The trailing names are the existing labels.
  fire->SetPreset(8); // Fire
  fire->SetDirection(gdDiagonalUp);
  AddShape(doc, 2, 3, 18, 20, 0, std::move(fire));
  auto ocean = std::make_unique<TdtpGradientEffect>();
  ocean->SetPaletteMethod(pmPreset);
  ocean->SetPreset(6); // Ocean
  ocean->SetDirection(gdFromCenter);
  ocean->SetFillMethod(gfCol1Col2Col1);
  // The second shape is turned 30 degrees, so the fill is also drawn through a rotation.
  TdtpEffectShape* turned = AddShape(doc, 26, 9, 14, 16, 30, std::move(ocean));
  EXPECT_TRUE(MatchesGolden("fill_gradients", RenderPage(doc), kTolerance));
  // A cache bitmap on the turned shape shows that it was drawn through its cache.
  EXPECT_NE(turned->CacheBitmap(), nullptr) << "drawn through the cache";
}

TEST(GoldenFills, TexturesTiledAndStretchedTurned) {
  // An 8 px tile at 2 dots per mm (4 mm), shown at 4 dots per mm: a cream square with a
  // green diagonal and a red dot.
  TBitmap32 tile(8, 8);
  // A cream tile with a green diagonal and a red 2-by-2 square near the top right corner.
  tile.Clear(0xFFF8F0D0u);
  for (int i = 0; i < 8; ++i) tile.SetPixel(i, i, 0xFF207040u);
  tile.FillRect(5, 1, 7, 3, 0xFFC03030u);

  TdtpDocument doc;
  Page(doc);
  auto tiled = std::make_unique<TdtpTextureEffect>();
  // At 2 dots per mm the 8 px tile covers 4 mm, which is 16 px at kDpm 4. The 1 mm offset moves
  // the tiling by 4 px.
  tiled->SetRenderDpm(2);
  tiled->SetOffsetX(1);
  // The texture is given the tile's address, and the tile is a local that lasts until after the
  // render.
  tiled->Texture().SetBitmap(&tile);
  AddShape(doc, 2, 3, 18, 20, 0, std::move(tiled));
  auto stretched = std::make_unique<TdtpTextureEffect>();
  // Untiled, the single tile is stretched over the turned frame instead of repeating.
  stretched->SetTiled(false);
  stretched->Texture().SetBitmap(&tile);
  TdtpEffectShape* turned = AddShape(doc, 26, 9, 14, 16, 30, std::move(stretched));
  EXPECT_TRUE(MatchesGolden("fill_textures", RenderPage(doc), kTolerance));
  EXPECT_NE(turned->CacheBitmap(), nullptr);
}

} // namespace
} // namespace dtp
