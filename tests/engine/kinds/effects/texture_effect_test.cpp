// The texture: where the tiles start with and without margins and offsets, the stretched
// copy, the cases that paint nothing, the picture as a resource in every storage mode,
// change notification, and undo of a removed texture putting its part back.
#include <gtest/gtest.h>

#include "platform/core/cpu.h"

#include <map>
#include <string>
#include <vector>

#include "engine/kinds/effects/fill_kernels.h"
#include "engine/kinds/effects/texture_effect.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/persistence/memory_stream.h"
#include "engine/persistence/storage.h"
#include "platform/core/errors.h"
#include "tests/engine/kinds/effects/fill_test_support.h"
#include "tests/engine/persistence/resource_fixture.h"
#include "tests/engine/persistence/storage_fixture.h"

namespace dtp {
namespace {

using test::TFilledEffectShape;

// Each test builds a shape that carries a texture effect, applies it to a bitmap filled with kGrey
// and checks every pixel against PictureColor, so that any pixel still grey marks a place where
// nothing was painted. TTextured holds that setup: a 3 x 2 mm shape with the 3 x 2 picture at one
// picture pixel per mm, so one tile covers 3 x 2 bitmap pixels at Context(1). The storage tests
// save a whole document, reopen the stream as a TvqStorage to collect its named parts, and compare
// those parts or the restored pixels after a load, an undo or a copy.
constexpr TColor32 kGrey = 0xFF808080u;

// Picture pixel (x, y) of a 3 x 2 picture: all different.
TColor32 PictureColor(int x, int y) {
  // The alpha byte is 0xFF, the low byte is the column plus 1 and the next byte is 0x10 times the
  // row plus 1, so every pixel is opaque and differs from the others in pictures this small; for
  // example, (2, 1) gives 0xFF002003.
  return 0xFF000000u | uint32_t(0x10 * (y + 1)) << 8 | uint32_t(x + 1);
}

TBitmap32 Picture(int w = 3, int h = 2) {
  TBitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, PictureColor(x, y));
  return b;
}

// Screen and render resolution are set to the same value, so the texture is placed and sampled at
// one scale; nearest neighbour gives exact copies, which the resampling tests need to predict each
// pixel.
TDeviceContext Context(float dpm, TStretchFilter quality = sfLinear) {
  TDeviceContext c;
  c.ScreenDpm = dpm;
  c.RenderDpm = dpm;
  c.Quality = quality;
  return c;
}

// A shape of w x h mm carrying one texture (Covered: the tile is copied exactly wherever
// the mask has alpha) with the 3 x 2 picture at 1 dot per mm.
struct TTextured {
  TFilledEffectShape Shape;
  TdtpTextureEffect* Texture = nullptr;
  explicit TTextured(float w = 3, float h = 2) {
    Shape.SetBounds(0, 0, w, h);
    auto t = std::make_unique<TdtpTextureEffect>();
    Texture = t.get();
    Shape.AddEffect(std::move(t));
    Texture->SetReplace(TReplaceMode::Covered);
    Texture->SetRenderDpm(1);
    const TBitmap32 picture = Picture();
    Texture->Texture().SetBitmap(&picture);
  }
  // Each call starts from a fresh grey bitmap, so pixels left by an earlier call cannot carry over
  // into the next result.
  TBitmap32 Apply(int w, int h, const TDeviceContext& context = Context(1)) {
    TBitmap32 bitmap(w, h);
    bitmap.Clear(kGrey);
    Texture->Apply(bitmap, context);
    return bitmap;
  }
};

// With a 3 x 2 tile, pixel (0, 0) shows picture column (0 − origin) mod 3 and row (0 − origin) mod
// 2. For example, a curb of 2 mm left and 1 mm top puts the origin at (2, 1), which gives column 1
// and row 1; a 1e9 mm offset leaves 1e9 mod 3 = 1, so column 2.
TEST(TextureOffsets, TilesStartAtTheCurbAndTheOffset) {
  struct Case {
    const char* what;
    bool tiled;
    float curbLeft, curbTop, offsetX, offsetY;
    int x0, y0; // picture pixel at bitmap pixel (0, 0)
  };
  const Case cases[] = {
      {"tiled, no margins", true, 0, 0, 0, 0, 0, 0},
      {"tiled, offset 1 mm: origin -1 raised to 2", true, 0, 0, 1, 1, 2, 1},
      {"tiled, curb 2 mm left and 1 mm top", true, 2, 1, 0, 0, 1, 1},
      {"tiled, curb and offset add up", true, 1, 0, 1, -3, 1, 1},
      {"tiled, offsets round to even: 0.5 gives 0", true, 0, 0, 0.5f, 0.4f, 0, 0},
      {"tiled, 1.5 rounds to 2", true, 0, 0, 1.5f, 0, 1, 0},
      {"tiled, a huge offset", true, 0, 0, 1e9f, 0, 2, 0},
      {"stretched, no margins: offsets are not used", false, 0, 0, 1, 1, 0, 0},
      {"stretched, curb 1 mm: the copy starts one pixel in", false, 1, 1, 0, 0, 2, 1},
  };
  // The same expectations are checked at each kernel level the process can run, so a kernel that
  // places its tiles differently fails here.
  for (const TKernelLevel level : kKernelLevels) {
    const TKernelLevelScope scope(level);
    for (const Case& c : cases) {
      TTextured t;
      t.Shape.SetCurb(c.curbLeft, c.curbTop, 0, 0);
      t.Texture->SetTiled(c.tiled);
      t.Texture->SetOffsetX(c.offsetX);
      t.Texture->SetOffsetY(c.offsetY);
      const TBitmap32 out = t.Apply(7, 5);
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
          ASSERT_EQ(out.Pixel(x, y), PictureColor((x + c.x0) % 3, (y + c.y0) % 2))
              << c.what << " at (" << x << ", " << y << ")";
    }
  }
}

TEST(TextureOffsets, AStretchedCopyIsResampledOnceOverTheShape) {
  // A 2 x 2 picture over a 4 x 4 mm shape at 1 dot per mm, nearest neighbour: each picture
  // pixel becomes a 2 x 2 block, and the copy repeats past the shape.
  TTextured t(4, 4);
  const TBitmap32 picture = Picture(2, 2);
  t.Texture->Texture().SetBitmap(&picture);
  t.Texture->SetTiled(false);
  // The copy is 4 pixels wide and repeats past the shape, so (x % 4) / 2 finds the picture column;
  // for example, x = 5 gives column 0.
  const TBitmap32 out = t.Apply(6, 4, Context(1, sfNearest));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      ASSERT_EQ(out.Pixel(x, y), PictureColor((x % 4) / 2, y / 2)) << x << ", " << y;
}

TEST(TextureOffsets, ACoveringOrAWholeCopyKeepsThePicturesProportions) {
  // The 3 x 2 picture over a 6 x 6 mm shape at 1 dot per mm, nearest neighbour: covering,
  // it is 9 x 6 with its middle 6 columns shown; whole, it is 6 x 4 with a transparent row
  // above and below.
  TTextured t(6, 6);
  t.Texture->SetFit(TPictureFit::Fill);
  // Tracing (x + 2) / 3 across the six columns gives picture columns 0, 1, 1, 1, 2, 2.
  TBitmap32 out = t.Apply(6, 6, Context(1, sfNearest));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x)
      ASSERT_EQ(out.Pixel(x, y), PictureColor((x + 2) / 3, y / 3)) << "fill " << x << ", " << y;
  t.Texture->SetFit(TPictureFit::Fit);
  // The rows above and below the fitted picture are expected to be 0 and not the grey background,
  // so the effect writes transparent pixels there.
  out = t.Apply(6, 6, Context(1, sfNearest));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x)
      ASSERT_EQ(out.Pixel(x, y), y == 0 || y == 5 ? 0u : PictureColor(x / 2, (y - 1) / 2))
          << "fit " << x << ", " << y;
}

TEST(TexturePersistence, TheFitSurvivesAndACardWithoutItKeepsItsTiling) {
  struct Case {
    const char* what;
    const char* values; // the texture's elements before its picture
    TPictureFit fit;
  };
  const Case cases[] = {
      {"older card, tiled", "<Tiled>True</Tiled>", TPictureFit::Tile},
      {"older card, stretched", "", TPictureFit::Stretch},
      {"covering", "<Fit>1</Fit>", TPictureFit::Fill},
      {"whole", "<Fit>2</Fit>", TPictureFit::Fit},
      {"unknown value: the flag", "<Tiled>True</Tiled><Fit>77</Fit>", TPictureFit::Tile},
  };
  // A card without Fit takes its mode from Tiled, and an unknown Fit value also falls back to that
  // flag. On saving, Tiled is true only for Tile, and Fit is written only for Fill and Fit, so a
  // reader that knows only the flag still finds the tiling.
  for (const Case& c : cases) {
    xml::TXmlDocument x;
    x.Parse(std::string("<effect><ClassName>TdtpTextureEffect</ClassName>") + c.values +
            "</effect>");
    TdtpTextureEffect t;
    t.LoadFromXml(x.Root());
    EXPECT_EQ(t.Fit(), c.fit) << c.what;
    // Written and read back the same; a reader without fits finds the flag it knows.
    xml::TXmlDocument again;
    t.SaveToXml(again.CreateRoot("effect"));
    EXPECT_EQ(again.Root().ReadBool("Tiled", false), c.fit == TPictureFit::Tile) << c.what;
    EXPECT_EQ(static_cast<bool>(again.Root().FindChild("Fit")),
              c.fit == TPictureFit::Fill || c.fit == TPictureFit::Fit)
        << c.what;
    TdtpTextureEffect back;
    back.LoadFromXml(again.Root());
    EXPECT_EQ(back.Fit(), c.fit) << c.what;
  }
}

TEST(TextureApply, CasesThatPaintNothing) {
  struct Case {
    const char* what;
    std::function<void(TTextured&)> setup;
    float dpm;
  };
  // Every case must leave all twelve pixels grey. At RenderDpm 10, for example, the 3 x 2 picture
  // covers 0.3 x 0.2 mm, which is less than one bitmap pixel at 1 dot per mm.
  const Case cases[] = {
      {"a tile scaled below one pixel", [](TTextured& t) { t.Texture->SetRenderDpm(10); }, 1},
      {"a picture resolution of 0", [](TTextured& t) { t.Texture->SetRenderDpm(0); }, 1},
      {"a negative picture resolution", [](TTextured& t) { t.Texture->SetRenderDpm(-1); }, 1},
      {"a render resolution of 0", [](TTextured&) {}, 0},
      {"a tile beyond the picture size limit", [](TTextured& t) { t.Texture->SetRenderDpm(1e-6f); },
       1},
      {"a stretched copy on a shape 0.4 mm wide",
       [](TTextured& t) {
         t.Shape.SetBounds(0, 0, 0.4f, 2);
         t.Texture->SetTiled(false);
       },
       1},
      {"no picture", [](TTextured& t) { t.Texture->Texture().SetBitmap(nullptr); }, 1},
      {"Replace 5", [](TTextured& t) { t.Texture->SetReplace(static_cast<TReplaceMode>(5)); }, 1},
  };
  for (const Case& c : cases) {
    TTextured t;
    c.setup(t);
    const TBitmap32 out = t.Apply(4, 3, Context(c.dpm));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) ASSERT_EQ(out.Pixel(x, y), kGrey) << c.what;
  }
  // A texture that was never added to a shape is also expected to paint nothing, even though it
  // has a picture.
  TdtpTextureEffect alone;
  const TBitmap32 picture = Picture();
  alone.Texture().SetBitmap(&picture);
  TBitmap32 bitmap(2, 2);
  bitmap.Clear(kGrey);
  alone.Apply(bitmap, Context(1));
  EXPECT_EQ(bitmap.Pixel(0, 0), kGrey) << "an effect without a shape";
}

TEST(TexturePicture, NewPicturesRepaintAndAMissingFileEmptiesTheTexture) {
  test::TScratchFolder dir;
  const std::string file = dir.File("tile.png");
  test::WritePictureFile(file, test::SolidPicture(2, 2, 0xFF3060A0u));
  TTextured t;
  int changes = 0;
  // OnChange is counted separately for each step, and the count is reset before the next step.
  t.Shape.OnChange = [&](TdtpShape*) { ++changes; };

  t.Texture->Texture().LoadFromFile(file);
  EXPECT_GT(changes, 0) << "loading a file";
  EXPECT_EQ(t.Apply(1, 1).Pixel(0, 0), 0xFF3060A0u);

  changes = 0;
  const TBitmap32 picture = Picture();
  t.Texture->Texture().SetBitmap(&picture);
  EXPECT_GT(changes, 0) << "setting a picture";

  changes = 0;
  const std::string missing = dir.File("gone.png");
  // The missing file must throw EDtpError with this exact message, and it must also empty the
  // texture and send a change notice, so that the next render paints nothing.
  try {
    t.Texture->Texture().LoadFromFile(missing);
    ADD_FAILURE() << "a missing file loads";
  } catch (const EDtpError& e) {
    EXPECT_EQ(std::string(e.what()), "File does not exist: " + missing);
  }
  EXPECT_EQ(t.Texture->Texture().Bitmap(), nullptr);
  EXPECT_GT(changes, 0) << "the emptied texture is shown at the next render";
  EXPECT_EQ(t.Apply(1, 1).Pixel(0, 0), kGrey);
}

TEST(TexturePicture, APictureThatDoesNotDecodeIsReportedOnceAndLeftOut) {
  TdtpDocument doc;
  std::vector<std::string> errors;
  doc.OnLoadError = [&](TdtpDocument*, TdtpShape*, const std::string& e) { errors.push_back(e); };
  auto shape = std::make_unique<TFilledEffectShape>();
  shape->SetBounds(0, 0, 3, 2);
  auto texture = std::make_unique<TdtpTextureEffect>();
  TdtpTextureEffect* t = texture.get();
  shape->AddEffect(std::move(texture));
  doc.AddShape(std::move(shape));
  xml::TXmlDocument x;
  // The embedded data does not decode as a picture. The effect is applied twice, and the
  // document's load error must fire only once while both renders leave the bitmap grey.
  x.Parse("<effect><ClassName>TdtpTextureEffect</ClassName><Replace>4</Replace>"
          "<RenderDpm>1</RenderDpm><Texture><ClassName>TdtpBitmapResource</ClassName><Data>"
          "<Size>4</Size><Filter>Base64</Filter><Buffer>AAECAw==</Buffer></Data>"
          "<FileName>.png</FileName><Storage>Embedded</Storage></Texture></effect>");
  t->LoadFromXml(x.Root());
  TBitmap32 bitmap(2, 2);
  for (int i = 0; i < 2; ++i) {
    bitmap.Clear(kGrey);
    t->Apply(bitmap, Context(1));
    EXPECT_EQ(bitmap.Pixel(0, 0), kGrey);
  }
  EXPECT_EQ(errors.size(), 1u);
}

// --- storage modes and undo -------------------------------------------------------------

using Parts = std::map<std::string, std::vector<uint8_t>>;

// Saves the document into the stream, reopens the bytes as a storage and copies each named stream
// into a map, so that two saves can be compared part by part.
Parts SaveParts(TdtpDocument& doc, TvqMemoryStream& out) {
  doc.SaveToStream(out);
  TvqStorage s;
  s.LoadFromStream(out);
  Parts parts;
  for (int i = 0; i < s.StreamCount(); ++i)
    parts[s.StreamNames(i)] = s.ReadStream(s.StreamNames(i));
  return parts;
}

// The page is loaded before its shapes are read. The result is null if the first shape is not an
// effect shape or its first effect is not a texture, and the callers' ASSERT_NE catches that.
TdtpTextureEffect* TextureOf(TdtpDocument& doc) {
  doc.CurrentPage()->EnsureLoaded();
  auto* shape = dynamic_cast<TdtpEffectShape*>(doc.CurrentPage()->Shapes(0));
  return shape ? dynamic_cast<TdtpTextureEffect*>(shape->Effects(0)) : nullptr;
}

TEST(TextureStorage, EveryModeSavesLoadsAndSavesTheSameParts) {
  struct Case {
    const char* what;
    TdtpResourceStorage storage;
    bool fromFile;
  };
  const Case cases[] = {
      {"embedded picture", rsEmbedded, false}, {"embedded file", rsEmbedded, true},
      {"archive picture", rsArchive, false},   {"archive file", rsArchive, true},
      {"outside file", rsExternal, true},
  };
  // The cases cover pictures set directly and pictures loaded from a file, in each storage mode
  // (the outside mode only from a file). Each case writes its own scratch file and builds a fresh
  // document.
  for (const Case& c : cases) {
    test::TScratchFolder dir;
    const std::string file = dir.File("texture.png");
    const TBitmap32 picture = Picture();
    test::WritePictureFile(file, picture);

    TdtpDocument doc;
    auto shape = std::make_unique<TFilledEffectShape>();
    shape->SetBounds(5, 5, 10, 8);
    auto texture = std::make_unique<TdtpTextureEffect>();
    TdtpTextureEffect* t = texture.get();
    shape->AddEffect(std::move(texture));
    doc.AddShape(std::move(shape));
    t->Texture().SetStorage(c.storage);
    if (c.fromFile)
      t->Texture().LoadFromFile(file);
    else
      t->Texture().SetBitmap(&picture);

    TvqMemoryStream first;
    const Parts before = SaveParts(doc, first);
    TdtpDocument back;
    back.LoadFromStream(first);
    TdtpTextureEffect* loaded = TextureOf(back);
    ASSERT_NE(loaded, nullptr) << c.what;
    EXPECT_EQ(loaded->Texture().Storage(), c.storage) << c.what;
    ASSERT_NE(loaded->Texture().Bitmap(), nullptr) << c.what;
    EXPECT_TRUE(test::SamePixels(*loaded->Texture().Bitmap(), picture)) << c.what;
    // The loaded page is marked modified before it is saved again. Every part from the first save,
    // apart from those whose names start with Thumb, must then come back with the same bytes.
    back.CurrentPage()->SetModified(true);
    TvqMemoryStream second;
    const Parts after = SaveParts(back, second);
    for (const auto& [name, bytes] : before) {
      if (name.rfind("Thumb", 0) == 0) continue;
      ASSERT_TRUE(after.count(name)) << c.what << ": " << name;
      EXPECT_EQ(after.at(name), bytes) << c.what << ": " << name;
    }
  }
}

TEST(TextureStorage, UndoOfARemovedTextureRestoresItsPart) {
  TdtpDocument doc;
  auto shape = std::make_unique<TFilledEffectShape>();
  shape->SetBounds(5, 5, 10, 8);
  // The first texture gets no picture, so GetResourceNames reports exactly one name, the part of
  // the second texture.
  shape->AddEffect(std::make_unique<TdtpTextureEffect>());
  auto texture = std::make_unique<TdtpTextureEffect>();
  TdtpTextureEffect* t = texture.get();
  shape->AddEffect(std::move(texture));
  TdtpEffectShape* target = shape.get();
  doc.AddShape(std::move(shape));
  t->Texture().SetStorage(rsArchive);
  const TBitmap32 picture = Picture();
  t->Texture().SetBitmap(&picture);

  std::vector<std::string> names;
  target->GetResourceNames(names);
  ASSERT_EQ(names.size(), 1u);
  const std::string part = names[0];
  ASSERT_TRUE(doc.Storage()->StreamExists(part));
  const std::vector<uint8_t> bytes = doc.Storage()->ReadStream(part);

  doc.ClearUndo();
  // Deleting the effect takes its part out of the storage. Undo must put back the same bytes under
  // the same archive name, together with the decoded pixels.
  target->DeleteEffect(1);
  EXPECT_FALSE(doc.Storage()->StreamExists(part)) << "the undo record carries the part";
  ASSERT_TRUE(doc.Undo());
  ASSERT_EQ(target->EffectCount(), 2);
  auto* restored = dynamic_cast<TdtpTextureEffect*>(target->Effects(1));
  ASSERT_NE(restored, nullptr);
  ASSERT_TRUE(doc.Storage()->StreamExists(part));
  EXPECT_EQ(doc.Storage()->ReadStream(part), bytes);
  EXPECT_EQ(restored->Texture().ArchiveName(), part);
  ASSERT_NE(restored->Texture().Bitmap(), nullptr);
  EXPECT_TRUE(test::SamePixels(*restored->Texture().Bitmap(), picture));
}

TEST(TextureStorage, ACopiedArchiveTextureOwnsItsPart) {
  TdtpDocument doc;
  auto shape = std::make_unique<TFilledEffectShape>();
  shape->SetBounds(5, 5, 10, 8);
  auto original = std::make_unique<TdtpTextureEffect>();
  TdtpTextureEffect* source = original.get();
  shape->AddEffect(std::move(original));
  auto copy = std::make_unique<TdtpTextureEffect>();
  TdtpTextureEffect* target = copy.get();
  shape->AddEffect(std::move(copy));
  TdtpEffectShape* owner = shape.get();
  doc.AddShape(std::move(shape));
  source->Texture().SetStorage(rsArchive);
  const TBitmap32 picture = Picture();
  source->Texture().SetBitmap(&picture);

  // After Assign the copy must have a part of its own, with a name different from the source's.
  // Deleting the source at index 0 must then leave the copy's picture whole.
  target->Assign(*source);
  std::vector<std::string> names;
  owner->GetResourceNames(names);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_NE(names[0], names[1]) << "two textures, two parts";
  owner->DeleteEffect(0);
  ASSERT_NE(target->Texture().Bitmap(), nullptr);
  EXPECT_TRUE(test::SamePixels(*target->Texture().Bitmap(), picture));
}

} // namespace
} // namespace dtp
