// What the insert commands put on a card (effect chains by slot, the shapes and their
// settings), the page background, and the styles the toolbar gives the selection.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/card/card_objects.h"
#include "engine/engine_classes.h"
#include "engine/kinds/effects/color_effects.h"
#include "engine/kinds/effects/frame_effect.h"
#include "engine/kinds/effects/gradient_effect.h"
#include "engine/kinds/effects/shadow_effect.h"
#include "engine/kinds/effects/texture_effect.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/kinds/picture/metafile_shape.h"
#include "engine/kinds/text/polygon_text.h"
#include "engine/kinds/text/text_shape.h"
#include "engine/kinds/vector/box_shapes.h"
#include "engine/kinds/vector/line_shape.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/persistence/locked_bitmap.h"
#include "tests/app/card_page_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/render_page.h"

namespace dtp::card {
namespace {

namespace fs = std::filesystem;

// The asset paths are built from the compile-time source folder, not from the KARTOLINO_ASSETS
// variable that the missing-texture test sets, so pictures passed by full path still resolve after
// that test.
const std::string kAssets = std::string(KARTOLINO_SOURCE_DIR) + "/assets/";

// Shapes go on the page selected unless the test says otherwise.
class CardObjects : public CardPageTest {
protected:
  // The page takes ownership through AddToPage and the raw pointer stays valid while the shape is
  // on the page. The selected flag is set afterwards, so the selection commands in these tests act
  // on every shape added with the default.
  TdtpShape* Add(std::unique_ptr<TdtpShape> s, bool selected = true) {
    TdtpShape* raw = AddToPage(std::move(s));
    raw->SetSelected(selected);
    return raw;
  }
};

// One expected slot of an effect chain: the effect's class name and whether it starts enabled.
struct TSlotCase {
  const char* Class;
  bool Enabled;
};

// Compares a shape's effect chain slot by slot, by position, with the list. An ASSERT failure here
// returns only from this helper, not from the calling test. Effects of the four checked kinds must
// also carry their defaults: a shadow at 0.7 in colour 0, a frame of radius 2, and a gradient or
// texture replacing the red channel, the texture loaded from default.jpg.
void ExpectChain(const TdtpShape* shape, std::initializer_list<TSlotCase> slots) {
  const auto* chain = dynamic_cast<const TdtpEffectShape*>(shape);
  ASSERT_TRUE(chain);
  ASSERT_EQ(chain->EffectCount(), static_cast<int>(slots.size()));
  int i = 0;
  for (const TSlotCase& c : slots) {
    SCOPED_TRACE(i);
    EXPECT_EQ(chain->Effects(i)->ClassName(), c.Class);
    EXPECT_EQ(chain->Effects(i)->Enabled(), c.Enabled);
    if (const auto* s = dynamic_cast<const TdtpShadowEffect*>(chain->Effects(i))) {
      EXPECT_FLOAT_EQ(s->Intensity(), 0.7f);
      EXPECT_EQ(s->Color(), 0);
    }
    if (const auto* f = dynamic_cast<const TdtpFrameEffect*>(chain->Effects(i))) {
      EXPECT_FLOAT_EQ(f->FrameRadius(), 2);
    }
    if (const auto* g = dynamic_cast<const TdtpGradientEffect*>(chain->Effects(i))) {
      EXPECT_EQ(g->Replace(), TReplaceMode::RedChannel);
      EXPECT_EQ(g->PaletteMethod(), 0);
    }
    if (const auto* t = dynamic_cast<const TdtpTextureEffect*>(chain->Effects(i))) {
      EXPECT_EQ(t->Replace(), TReplaceMode::RedChannel);
      EXPECT_EQ(fs::path(t->Texture().FileName()).filename(), "default.jpg");
      EXPECT_TRUE(t->Texture().HasContent());
    }
    ++i;
  }
}

// Seven slots, all disabled, used whole by text shapes. Vector shapes take only the first three,
// and pictures reuse positions 3 to 6 (frame, shadow, gradient, texture) after their own three
// adjustments.
constexpr TSlotCase kTextChain[] = {{"TdtpShadowEffect", false},  {"TdtpGradientEffect", false},
                                    {"TdtpTextureEffect", false}, {"TdtpFrameEffect", false},
                                    {"TdtpShadowEffect", false},  {"TdtpGradientEffect", false},
                                    {"TdtpTextureEffect", false}};

// Every maker result is checked against its chain: all four text kinds and the text block share
// the seven slots, vector shapes get three, and PNG and EMF pictures get eight.
TEST_F(CardObjects, EveryInsertedKindCarriesItsSlotChain) {
  TTextOptions text;
  for (TTextKind kind :
       {TTextKind::Normal, TTextKind::Round, TTextKind::Perspective, TTextKind::Wavy}) {
    text.Kind = kind;
    auto s = MakeText(text);
    ExpectChain(s.get(), {kTextChain[0], kTextChain[1], kTextChain[2], kTextChain[3], kTextChain[4],
                          kTextChain[5], kTextChain[6]});
  }
  auto block = MakeTextBlock({});
  ExpectChain(block.get(), {kTextChain[0], kTextChain[1], kTextChain[2], kTextChain[3],
                            kTextChain[4], kTextChain[5], kTextChain[6]});
  for (TVectorKind kind :
       {TVectorKind::Line, TVectorKind::Circle, TVectorKind::Rectangle, TVectorKind::RoundRect}) {
    auto s = MakeVectorShape(kind);
    ExpectChain(s.get(), {kTextChain[0], kTextChain[1], kTextChain[2]});
    // The cast assumes every listed vector kind is a TdtpPolygonShape; each starts with a 0.2
    // outline.
    EXPECT_FLOAT_EQ(static_cast<TdtpPolygonShape*>(s.get())->OutlineWidth(), 0.2f);
  }
  for (const char* file : {"img/hintergrund-rosa.png", "img/herz.emf"}) {
    SCOPED_TRACE(file);
    auto s = MakePicture(kAssets + file);
    // A picture's first two slots, brightness/contrast and HSL, are the only ones enabled from the
    // start, and its shadow comes last.
    ExpectChain(s.get(), {{"TdtpBrightContrEffect", true},
                          {"TdtpHSLAdjustEffect", true},
                          {"TdtpGammaCorrectEffect", false},
                          kTextChain[3],
                          kTextChain[4],
                          kTextChain[5],
                          kTextChain[6],
                          {"TdtpShadowEffect", false}});
    EXPECT_TRUE(s->PreserveAspect());
    EXPECT_TRUE(s->AlwaysCached());
  }
}

// With the assets folder pointing at a folder that has img but no textures, each maker that needs
// the default texture throws before returning a shape.
TEST_F(CardObjects, MissingDefaultTextureInsertsNothing) {
  // A folder of the application with pictures but without textures.
  const fs::path empty = fs::temp_directory_path() / "kartolino-no-textures";
  fs::create_directories(empty / "img");
  // The final argument 1 overwrites any existing value, so later lookups in this process see the
  // empty folder.
  setenv("KARTOLINO_ASSETS", empty.c_str(), 1);
  const std::string expected =
      "File does not exist: " + (empty / "img/textur/default.jpg").string();
  // A try/catch is used because EXPECT_THROW cannot compare the exception's message.
  try {
    MakeText({});
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_EQ(e.what(), expected);
  }
  EXPECT_THROW(MakeVectorShape(TVectorKind::Circle), std::exception);
  EXPECT_THROW(MakeTextBlock({}), std::exception);
}

TEST_F(CardObjects, TextKindsTakeTheDialogValues) {
  TTextOptions o;
  o.Text = u"Hallo";
  // The fields are font name, colour, points, bold and italic, in the order the font test further
  // down reads them back.
  o.Style = {"DejaVu Serif", 0x00FF00, 24, true, true};
  o.Angle = 45;
  o.WaveXAmplitude = 3;
  o.WaveXLength = 30;
  o.WaveYAmplitude = 1;
  o.WaveYLength = 15;

  o.Kind = TTextKind::Normal;
  auto normal = MakeText(o);
  ASSERT_TRUE(dynamic_cast<TdtpCurvedText*>(normal.get()));
  // Normal text is a curved text with angle 0, so only Round passes the dialog's angle, here 45.
  EXPECT_FLOAT_EQ(static_cast<TdtpCurvedText*>(normal.get())->CurveAngle(), 0);

  o.Kind = TTextKind::Round;
  auto round = MakeText(o);
  EXPECT_FLOAT_EQ(static_cast<TdtpCurvedText*>(round.get())->CurveAngle(), 45);

  o.Kind = TTextKind::Perspective;
  EXPECT_TRUE(dynamic_cast<TdtpProjectiveText*>(MakeText(o).get()));

  o.Kind = TTextKind::Wavy;
  auto wavy = MakeText(o);
  auto* w = dynamic_cast<TdtpWavyText*>(wavy.get());
  ASSERT_TRUE(w);
  EXPECT_FLOAT_EQ(w->WaveX().Amplitude(), 3);
  EXPECT_FLOAT_EQ(w->WaveX().WaveLength(), 30);
  EXPECT_FLOAT_EQ(w->WaveY().Amplitude(), 1);
  EXPECT_FLOAT_EQ(w->WaveY().WaveLength(), 15);

  for (TdtpShape* s : {normal.get(), round.get(), wavy.get()}) {
    const auto* t = static_cast<TdtpTextBaseShape*>(s);
    EXPECT_EQ(t->Text(), u"Hallo");
    EXPECT_EQ(t->GetFontName(), "DejaVu Serif");
    EXPECT_EQ(t->GetFontColor(), 0x00FF00);
    // Points become millimetres: 24 × 25.4 / 72 ≈ 8.467.
    EXPECT_NEAR(t->GetFontHeight(), 24 * 25.4f / 72, 1e-4);
    // Bold and italic together give 3. Once bold is cleared the style test reads 2, so bold is 1
    // and italic is 2.
    EXPECT_EQ(t->GetFontStyle(), 3);
  }

  // A size box that holds no number (-1) keeps the shape's own size.
  o.Style.Points = -1;
  o.Kind = TTextKind::Normal;
  auto unsized = MakeText(o);
  // Only a positive height is required, since the shape keeps a default of its own.
  EXPECT_GT(static_cast<TdtpTextBaseShape*>(unsized.get())->GetFontHeight(), 0);
}

// The lines are joined with CR LF, and the empty middle line yields two in a row. The mapping puts
// Centre at 2 and Right at 1, not in the enum's order.
TEST_F(CardObjects, TextBlockJoinsLinesAndMapsAlignment) {
  const struct {
    TBlockAlign Align;
    uint8_t Expected;
  } cases[] = {{TBlockAlign::Left, 0}, {TBlockAlign::Centre, 2}, {TBlockAlign::Right, 1}};
  for (const auto& c : cases) {
    TTextBlockOptions o;
    o.Lines = {u"Erste", u"", u"Dritte"};
    o.Align = c.Align;
    auto s = MakeTextBlock(o);
    auto* block = dynamic_cast<TdtpMemoShape*>(s.get());
    ASSERT_TRUE(block);
    EXPECT_EQ(block->Text(), u"Erste\r\n\r\nDritte");
    EXPECT_EQ(block->Alignment(), c.Expected);
    EXPECT_TRUE(block->AllowResize());
  }
}

TEST_F(CardObjects, PicturesByExtensionWithTheirHints) {
  auto bitmap = MakePicture(kAssets + "img/hintergrund-rosa.png");
  ASSERT_TRUE(dynamic_cast<TdtpBitmapShape*>(bitmap.get()));
  // The lock holds the shape's image while its width and height are read for the expected hint,
  // "name (w × h)".
  TLockedBitmap picture(&static_cast<TdtpBitmapShape*>(bitmap.get())->Image());
  EXPECT_EQ(bitmap->Hint(), "hintergrund-rosa.png (" + std::to_string(picture->Width()) + " × " +
                                std::to_string(picture->Height()) + ")");

  // The extension is compared in lower case.
  const fs::path upper = fs::temp_directory_path() / "KARTOLINO-HERZ.EMF";
  // The copy gets an upper-case name to show the extension is matched in lower case. Overwriting
  // lets reruns succeed, and a metafile's hint is its file name alone.
  fs::copy_file(kAssets + "img/herz.emf", upper, fs::copy_options::overwrite_existing);
  auto clip = MakePicture(upper.string());
  EXPECT_TRUE(dynamic_cast<TdtpExposedMetafile*>(clip.get()));
  EXPECT_EQ(clip->Hint(), "KARTOLINO-HERZ.EMF");
}

TEST_F(CardObjects, UnreadablePicturesRaise) {
  const fs::path dir = fs::temp_directory_path() / "kartolino-bad-pictures";
  fs::create_directories(dir);
  for (const char* name : {"kaputt.png", "kaputt.emf", "leer.jpg"}) {
    SCOPED_TRACE(name);
    // The name starting with 'l' (leer.jpg) gets an empty file; the other two get bytes that are
    // no picture.
    std::ofstream(dir / name, std::ios::binary) << (name[0] == 'l' ? "" : "not a picture");
    EXPECT_THROW(MakePicture((dir / name).string()), std::exception);
  }
  try {
    MakePicture((dir / "fehlt.png").string());
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_EQ(e.what(), "File does not exist: " + (dir / "fehlt.png").string());
  }
}

TEST_F(CardObjects, PictureSlotsKeepTheirPositionsThroughAFile) {
  // Gamma is not a registered effect: a reloaded card holds a plain effect in its slot, and
  // every other slot stays where the commands look for it.
  Add(MakePicture(kAssets + "img/hintergrund-rosa.png"));
  // The shadow slot is enabled before saving, so the enabled flag must survive the file as well as
  // the slot order.
  SlotEffect<TdtpShadowEffect>(m_Doc.Shapes(0), TPictureSlot::Shadow)->SetEnabled(true);
  const fs::path file = fs::temp_directory_path() / "kartolino-picture-slots.wqx";
  m_Doc.SaveToFile(file.string());
  TdtpDocument loaded;
  loaded.LoadFromFile(file.string());
  // The test makes the page current and calls EnsureLoaded before counting its shapes.
  loaded.SetCurrentPageIndex(0);
  TdtpPage* page = loaded.CurrentPage();
  page->EnsureLoaded();
  ASSERT_EQ(page->ShapeCount(), 1);
  const TdtpShape* s = page->Shapes(0);
  // The gamma slot comes back as a plain TdtpEffect, yet the slots after it keep their places.
  EXPECT_EQ(SlotEffect<TdtpEffect>(s, TPictureSlot::Gamma)->ClassName(), "TdtpEffect");
  EXPECT_TRUE(SlotEffect<TdtpBrightContrEffect>(s, TPictureSlot::BrightContr));
  EXPECT_TRUE(SlotEffect<TdtpFrameEffect>(s, TFrameSlot::Frame));
  EXPECT_TRUE(SlotEnabled(s, TPictureSlot::Shadow));
}

// What a background pixel shows: 'R', 'G' or 'B' where that colour rules (resampling blurs
// the bands' edges), 'W' for the paper.
char Shows(TColor32 c) {
  // Colours are read as 0xAARRGGBB with red in bits 16 to 23. A channel counts as ruling above
  // 0xC0 only when the other two are under 0x40, so a blurred edge pixel with red near 0x80 gives
  // '?'.
  const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  if (r > 0xF0 && g > 0xF0 && b > 0xF0) return 'W';
  if (r > 0xC0 && g < 0x40 && b < 0x40) return 'R';
  if (g > 0xC0 && r < 0x40 && b < 0x40) return 'G';
  if (b > 0xC0 && r < 0x40 && g < 0x40) return 'B';
  return '?';
}

// A tall photo (3:4) as the background of the landscape page, drawn at 4 pixels a mm: a
// red band along its top, a blue one along its bottom, green between.
TEST_F(CardObjects, BackgroundTakesThePageAsItsFitSays) {
  // 60 × 80 pixels, fully opaque: rows 0 to 9 red, rows 70 to 79 blue, green between.
  TBitmap32 photo(60, 80);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 60; ++x)
      photo.SetPixel(x, y, y < 10 ? 0xFFFF0000u : y >= 70 ? 0xFF0000FFu : 0xFF00FF00u);
  const fs::path file = fs::temp_directory_path() / "kartolino-hochformat.png";
  test::WritePng(file.string(), photo);
  m_Doc.SetShowMargins(false);
  struct Case {
    const char* what;
    TPictureFit fit;
    // at the page's top middle, its middle, its bottom middle, its left middle, and in the
    // second row of tiles (14.25 mm down)
    const char* shows;
  };
  const Case cases[] = {
      {"fill: covers, cut above and below", TPictureFit::Fill, "GGGGG"},
      {"fit: whole, paper beside it", TPictureFit::Fit, "RGBWW"},
      {"stretch: whole, distorted", TPictureFit::Stretch, "RGBGG"},
      {"tile: at its own size, again and again", TPictureFit::Tile, "RGGGR"},
  };
  for (const Case& c : cases) {
    SetBackground(m_Doc, file.string(), c.fit);
    EXPECT_EQ(BackgroundOf(*m_Doc.CurrentPage()).Fit, c.fit) << c.what;
    // At 4 pixels a mm the 148 × 105 page is 592 × 420. The samples at x 296 lie on its middle
    // column, x 20 is 5 mm in, and y 57 is 14.25 mm down.
    const TBitmap32 page = test::RenderPageOnDesk(m_Doc, dtPrinter, 4);
    ASSERT_EQ(page.Width(), 592);
    const std::string shows{Shows(page.Pixel(296, 3)), Shows(page.Pixel(296, 200)),
                            Shows(page.Pixel(296, 410)), Shows(page.Pixel(20, 200)),
                            Shows(page.Pixel(4, 57))};
    // For Fit, the 3:4 photo fills the 105 mm height and is 78.75 mm wide, about 34.6 to 113.4 mm
    // across. Both samples near the left edge therefore show paper, 'W'.
    EXPECT_EQ(shows, c.shows) << c.what;
  }
  fs::remove(file);
}

TEST_F(CardObjects, BackgroundIsReplacedNotStacked) {
  const std::string first = kAssets + "img/hintergrund-rosa.png";
  const std::string second = kAssets + "img/textur/holz.jpg";
  Add(MakeVectorShape(TVectorKind::Circle), false);
  EXPECT_FALSE(BackgroundOf(*m_Doc.CurrentPage()).Present);

  SetBackground(m_Doc, first, TPictureFit::Stretch);
  SetBackground(m_Doc, second, TPictureFit::Tile);
  TdtpPage& page = *m_Doc.CurrentPage();
  ASSERT_EQ(page.ShapeCount(), 2);
  TdtpShape* bg = PageBackground(page);
  // The circle was added first, yet the background sits at index 0 below it, and two calls left
  // one background, not two.
  ASSERT_EQ(bg, page.Shapes(0));
  auto* rect = dynamic_cast<TdtpRectangleShape*>(bg);
  ASSERT_TRUE(rect);
  // The background rectangle spans the whole page, 148 × 105 mm, with no outline and a single
  // effect. Every Allow flag is off, so it cannot be selected, moved, resized, rotated, edited or
  // deleted.
  EXPECT_FLOAT_EQ(rect->DocWidth(), 148);
  EXPECT_FLOAT_EQ(rect->DocHeight(), 105);
  EXPECT_EQ(rect->FillColor(), 255);
  EXPECT_FLOAT_EQ(rect->OutlineWidth(), 0);
  EXPECT_FALSE(rect->AllowSelect() || rect->AllowMove() || rect->AllowResize() ||
               rect->AllowRotate() || rect->AllowEdit() || rect->AllowDelete());
  ASSERT_EQ(rect->EffectCount(), 1);
  const TBackgroundInfo info = BackgroundOf(page);
  EXPECT_TRUE(info.Present);
  EXPECT_EQ(info.FileName, second);
  EXPECT_EQ(info.Fit, TPictureFit::Tile);

  // A picture that cannot be read leaves the background as it was.
  EXPECT_THROW(SetBackground(m_Doc, kAssets + "img/fehlt.png", TPictureFit::Tile), std::exception);
  // The failed call also leaves no undo step of its own: the Undo below brings back the first
  // background, not the second.
  EXPECT_EQ(BackgroundOf(page).FileName, second);

  // One undo step brings the first background back (with the picture's own name only: the
  // picture lives in the card).
  m_Doc.Undo();
  EXPECT_EQ(BackgroundOf(*m_Doc.CurrentPage()).FileName, "hintergrund-rosa.png");

  // Choosing the kept picture again by that name (the dialog shows it) only changes the
  // tiling: the picture stays, though no file of that name is at hand.
  SetBackground(m_Doc, "hintergrund-rosa.png", TPictureFit::Tile);
  EXPECT_EQ(BackgroundOf(*m_Doc.CurrentPage()).FileName, "hintergrund-rosa.png");
  EXPECT_EQ(BackgroundOf(*m_Doc.CurrentPage()).Fit, TPictureFit::Tile);
  auto* kept =
      SlotEffect<TdtpTextureEffect>(PageBackground(*m_Doc.CurrentPage()), TBackgroundSlot::Texture);
  ASSERT_TRUE(kept);
  TBitmap32* picture = kept->Texture().Bitmap();
  ASSERT_TRUE(picture);
  EXPECT_GT(picture->Width(), 0);
  // This Undo reverts the fit change, leaving the first background in place for the removal steps.
  m_Doc.Undo();

  RemoveBackground(m_Doc);
  EXPECT_FALSE(BackgroundOf(*m_Doc.CurrentPage()).Present);
  // Removal deletes only the background shape; the circle stays.
  EXPECT_EQ(m_Doc.CurrentPage()->ShapeCount(), 1);
  RemoveBackground(m_Doc); // the circle is not a background
  EXPECT_EQ(m_Doc.CurrentPage()->ShapeCount(), 1);
}

TEST_F(CardObjects, StylesReachTheKindsTheyServe) {
  TTextOptions wavy;
  wavy.Kind = TTextKind::Wavy;
  // All five shapes are selected, so each command below reaches every kind at once, and each kind
  // takes only what it serves.
  TdtpShape* text = Add(MakeText(wavy));
  TdtpShape* block = Add(MakeTextBlock({}));
  TdtpShape* circle = Add(MakeVectorShape(TVectorKind::Circle));
  TdtpShape* picture = Add(MakePicture(kAssets + "img/hintergrund-rosa.png"));
  TdtpShape* clip = Add(MakePicture(kAssets + "img/herz.emf"));

  SetSelectionBold(m_Doc, true);
  SetSelectionItalic(m_Doc, true);
  EXPECT_EQ(static_cast<TdtpTextBaseShape*>(text)->GetFontStyle(), 3);
  EXPECT_EQ(static_cast<TdtpTextBaseShape*>(block)->GetFontStyle(), 3);
  SetSelectionBold(m_Doc, false);
  // Clearing bold leaves italic, 3 becomes 2, which shows the two flags are set independently.
  EXPECT_EQ(static_cast<TdtpTextBaseShape*>(text)->GetFontStyle(), 2);

  SetSelectionShadow(m_Doc, true);
  for (TdtpShape* s : {text, block, circle}) EXPECT_TRUE(SlotEnabled(s, TTextSlot::Shadow));
  for (TdtpShape* s : {picture, clip}) {
    EXPECT_TRUE(SlotEnabled(s, TPictureSlot::Shadow));
    EXPECT_TRUE(SlotEnabled(s, TPictureSlot::BrightContr))
        << "slot 0 of a picture is not its shadow";
  }

  // Colour: texts lose their fills, vector shapes keep theirs.
  for (TdtpShape* s : {text, circle})
    SlotEffect<TdtpEffect>(s, TTextSlot::Gradient)->SetEnabled(true);
  // The selection's colour is read from the text's font colour.
  EXPECT_EQ(SelectionColor(m_Doc), static_cast<TdtpTextBaseShape*>(text)->GetFontColor());
  SetSelectionColor(m_Doc, 0x123456);
  EXPECT_EQ(FillColorOf(text), 0x123456);
  // Setting a colour switches off a text's gradient so the plain fill shows, while the circle
  // keeps its gradient enabled.
  EXPECT_FALSE(SlotEnabled(text, TTextSlot::Gradient));
  EXPECT_EQ(FillColorOf(circle), 0x123456);
  EXPECT_TRUE(SlotEnabled(circle, TTextSlot::Gradient));

  TTextStyle font{"DejaVu Sans", 0, 18, true, false};
  SetSelectionFont(m_Doc, font);
  TTextStyle read;
  // SelectionFont returns true and fills the style when the selection has a font to report.
  ASSERT_TRUE(SelectionFont(m_Doc, read));
  EXPECT_EQ(read.FontName, "DejaVu Sans");
  EXPECT_EQ(read.Points, 18);
  EXPECT_TRUE(read.Bold);
  EXPECT_FALSE(read.Italic);
  EXPECT_EQ(static_cast<TdtpTextBaseShape*>(block)->GetFontName(), "DejaVu Sans");

  // Every command is one undo step.
  m_Doc.Undo();
  EXPECT_NE(static_cast<TdtpTextBaseShape*>(block)->GetFontName(), "DejaVu Sans");
  m_Doc.Undo();
  EXPECT_EQ(SlotEnabled(text, TTextSlot::Gradient), true);
  EXPECT_NE(FillColorOf(circle), 0x123456);
}

TEST_F(CardObjects, ShapesAreFoundByIdOnTheCurrentPageOnly) {
  TdtpShape* circle = Add(MakeVectorShape(TVectorKind::Circle));
  const int32_t id = circle->ID();
  EXPECT_EQ(FindShape(m_Doc, id), circle);
  // ID 0 matches no shape here.
  EXPECT_EQ(FindShape(m_Doc, 0), nullptr);
  m_Doc.DeleteShape(0);
  EXPECT_EQ(FindShape(m_Doc, id), nullptr);
  m_Doc.Undo();
  // Undo restores the deleted shape with the same ID, so a lookup by the stored ID finds it again.
  EXPECT_NE(FindShape(m_Doc, id), nullptr) << "undo brings the same shape back";
  m_Doc.SetPageCount(2);
  m_Doc.SetCurrentPageIndex(1);
  // The shape still exists on page 0, but the lookup searches only the current page, now page 1.
  EXPECT_EQ(FindShape(m_Doc, id), nullptr);
}

} // namespace
} // namespace dtp::card
