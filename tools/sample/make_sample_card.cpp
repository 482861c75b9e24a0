// Writes the bundled sample card assets/samples/beispielkarte.wqx (and its format
// companion file) through the engine's own API:
//
//   kartolino-make-sample assets/samples/beispielkarte.wqx [assets/samples/benchmark.wqx]
//
// The optional second file is the benchmark card (tools/sample/bench_card.h) that `make bench`
// renders end to end.
//
// The card has the first card format: A4 folded once to A6 portrait, three pages
// "Vorderseite" 105 x 148 mm, "Innenseite" 210 x 148 mm and "Rückseite" 105 x 148 mm, with
// the main window's design-time document settings. Front and back are default pages in the
// document's page colour; the inside spread has settings of its own.
//
// Front and back show the document's default background, a tile of small hearts; the
// inside spread has a tile of its own. Both pictures are drawn here, pixel by pixel, and
// stored in the card's container as parts of their own.
//
// The pages carry rectangles, ellipses and rounded rectangles with the effects a user
// gives them in the designer: gradient presets and a texture painted into a red fill (so
// the dark outline stays), soft shadows, a frame with rounded corners, brightness, hue and
// sepia adjustments, and translucent, turned and grouped shapes.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "app/card/card_format_file.h"
#include "app/card/card_formats.h"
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
#include "engine/model/effect_shape.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"
#include "engine/persistence/resource.h"
#include "platform/raster/bitmap32.h"
#include "tools/sample/bench_card.h"

namespace {

using dtp::TdtpDocument;
using dtp::TdtpPage;
using dtp::TdtpShape;

constexpr int kCardFormat = 0;
// Tiles are shown at 150 dpi: 60 pixels are about 10 mm on the card.
constexpr int kTile = 60;
// Samples per pixel side when a tile is drawn, for smooth edges.
constexpr int kSub = 4;

using dtp::TColor32;

TColor32 Mix(TColor32 under, TColor32 over, double cover) {
  const auto channel = [&](int shift) {
    const double a = (under >> shift) & 0xFF, b = (over >> shift) & 0xFF;
    return static_cast<TColor32>(std::lround(a + (b - a) * cover)) << shift;
  };
  return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// Draws a tile: for every pixel the share of its samples for which `inside` holds (in
// tile units, 0 … 1 across) puts `ink` over `paper`.
template <class Inside> dtp::TBitmap32 Tile(TColor32 paper, TColor32 ink, Inside inside) {
  dtp::TBitmap32 tile(kTile, kTile);
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx)
          hits += inside((x + (sx + 0.5) / kSub) / kTile, (y + (sy + 0.5) / kSub) / kTile);
      tile.SetPixel(x, y, Mix(paper, ink, double(hits) / (kSub * kSub)));
    }
  return tile;
}

// A heart in the middle of the tile and a quarter dot in each corner, so that the corners
// of four tiles make one dot.
dtp::TBitmap32 HeartTile() {
  return Tile(0xFFFFF5E6u, 0xFFE07A8Cu, [](double u, double v) {
    const double x = (u - 0.5) / 0.22, y = (0.47 - v) / 0.22;
    const double a = x * x + y * y - 1;
    const bool heart = a * a * a - x * x * y * y * y <= 0;
    const double cu = std::min(u, 1 - u), cv = std::min(v, 1 - v);
    const bool dot = cu * cu + cv * cv <= 0.06 * 0.06;
    return heart || dot;
  });
}

// Small white dots on a diagonal lattice over pale rose.
dtp::TBitmap32 DotTile() {
  return Tile(0xFFFFE8EEu, 0xFFFFFFFFu, [](double u, double v) {
    const auto near = [&](double cu, double cv) {
      return (u - cu) * (u - cu) + (v - cv) * (v - cv) <= 0.07 * 0.07;
    };
    return near(0.25, 0.25) || near(0.75, 0.75);
  });
}

// Fine diagonal stripes, for the texture of the poem's panel.
dtp::TBitmap32 StripeTile() {
  return Tile(0xFFFFF8F0u, 0xFFF2C6D0u, [](double u, double v) {
    const double d = u + v - std::floor(u + v);
    return d < 0.18 || (d > 0.5 && d < 0.56);
  });
}

// Colours of the designer are $00BBGGRR. A pure red fill is what the fill effects paint
// over with the red-channel replace mode: they take its red channel as coverage and leave the
// outline alone.
constexpr dtp::TColor kRedFill = 0x0000FF;

template <class T>
std::unique_ptr<T> Box(const char* name, float x, float y, float w, float h, float angle = 0,
                       int alpha = 255) {
  auto s = std::make_unique<T>();
  s->SetName(name);
  s->SetBounds(x, y, w, h);
  s->SetDocAngle(angle);
  s->SetMasterAlpha(alpha);
  return s;
}

void Outline(dtp::TdtpPolygonShape& s, dtp::TColor fill, dtp::TColor line, float width) {
  s.SetFillColor(fill);
  s.SetOutlineColor(line);
  s.SetOutlineWidth(width);
}

// A gradient painted into the red fill (red-channel replace mode), running in `direction`.
dtp::TdtpGradientEffect& AddGradient(dtp::TdtpEffectShape& s, int direction) {
  auto g = std::make_unique<dtp::TdtpGradientEffect>();
  g->SetDirection(direction);
  g->SetReplace(dtp::TReplaceMode::RedChannel);
  dtp::TdtpGradientEffect& added = *g;
  s.AddEffect(std::move(g));
  return added;
}

void AddGradient(dtp::TdtpEffectShape& s, int preset, int direction) {
  dtp::TdtpGradientEffect& g = AddGradient(s, direction);
  g.SetPaletteMethod(dtp::pmPreset);
  g.SetPreset(preset);
}

void AddShadow(dtp::TdtpEffectShape& s, float dx, float dy, float blur) {
  auto e = std::make_unique<dtp::TdtpShadowEffect>();
  e->SetDeltaX(dx);
  e->SetDeltaY(dy);
  e->SetBlur(blur);
  s.AddEffect(std::move(e));
}

void SetPage(TdtpPage& page, const char* name, float width, float height) {
  page.SetDocWidth(width);
  page.SetDocHeight(height);
  page.SetName(name);
}

// A text shape of the current page, its font set; automatic sizing gives its box, which is
// then put with its top edge at y and, by its alignment, its left edge, right edge or
// middle at x (the shape's frame is turned by `angle` about its top-left corner).
template <class T>
T& AddText(TdtpDocument& doc, const char* name, const std::u16string& text, const char* font,
           float height, uint8_t style, dtp::TColor color, uint8_t alignment, float x, float y,
           float angle = 0) {
  auto owned = std::make_unique<T>();
  T& t = *owned;
  doc.AddShape(std::move(owned));
  t.SetName(name);
  t.SetFontName(font);
  t.SetFontHeight(height);
  t.SetFontStyle(style);
  t.SetFontColor(color);
  t.SetAlignment(alignment);
  t.SetText(text);
  const float w = t.DocWidth();
  const float left = alignment == 1 ? x - w : alignment == 2 ? x - w / 2 : x;
  t.SetBoundsAndAngle(left, y, w, t.DocHeight(), angle);
  return t;
}

void AddTexts(TdtpDocument& doc) {
  using dtp::fsBold;
  using dtp::fsItalic;
  using dtp::fsUnderline;
  // Vorderseite: an arched heading over the title plate, a straight one on it (turned with
  // the plate), a bowed line on the sunset band, and a plain line of platform text.
  doc.SetCurrentPageIndex(0);
  auto& arch = AddText<dtp::TdtpCurvedText>(doc, "Bogen", u"Herzlichen Glückwunsch",
                                            "Liberation Serif", 8, fsBold, 0x1E1E8C, 2, 52.5f, 8);
  arch.SetCurveAngle(28);
  arch.SetPosition(52.5f - arch.DocWidth() / 2, arch.DocTop());
  AddShadow(arch, 0.6f, 0.6f, 0.5f);
  AddText<dtp::TdtpCurvedText>(doc, "Überschrift", u"Alles Gute!", "DejaVu Serif", 10,
                               fsBold | fsItalic, 0x5A1E0A, 0, 22, 35.5f, -8);
  auto& bowl = AddText<dtp::TdtpCurvedText>(doc, "Schale", u"zum Geburtstag", "Liberation Sans", 7,
                                            fsItalic, 0xFFFFFF, 2, 52.5f, 94);
  bowl.SetTransformMethod(0);
  bowl.SetCurveAngle(-18);
  bowl.SetPosition(52.5f - bowl.DocWidth() / 2, bowl.DocTop());
  AddText<dtp::TdtpTextShape>(doc, "Datum", u"12. Dezember 2026", "Liberation Sans", 3.5f, 0,
                              0x404040, 0, 8, 125);

  // Innenseite: a centred poem in the textured panel, a wavy line and a text put into
  // perspective over the ocean ellipse, a right-aligned signature block.
  doc.SetCurrentPageIndex(1);
  auto& poem = AddText<dtp::TdtpMemoShape>(
      doc, "Gedichttext",
      u"Ein Jahr ist wieder um,\r\nund wir denken an dich.\r\n\r\nMögen alle deine "
      u"Wünsche\r\nin Erfüllung gehen\r\nund jeder Tag ein Fest sein!",
      "Liberation Serif", 4.6f, fsItalic, 0x3C1E50, 2, 52, 48);
  (void)poem;
  auto& wave = AddText<dtp::TdtpWavyText>(doc, "Welle", u"Lasst uns feiern!", "DejaVu Sans", 8,
                                          fsBold, 0x8C2878, 2, 158, 12);
  wave.WaveX().SetWaveLength(30);
  wave.WaveX().SetAmplitude(1.8f);
  wave.SetPosition(158 - wave.DocWidth() / 2, wave.DocTop());
  AddShadow(wave, 0.5f, 0.5f, 0.6f);
  auto& depth = AddText<dtp::TdtpProjectiveText>(
      doc, "Perspektive", u"Viel Glück", "Liberation Sans", 30, fsBold, 0xFFFFFF, 0, 128, 52);
  depth.SetCorner(1, {64, 9});
  depth.SetCorner(3, {64, 21});
  AddText<dtp::TdtpPolygonMemo>(doc, "Unterschriftstext", u"In Liebe\r\ndeine Anna und Familie",
                                "DejaVu Sans", 4, fsUnderline, 0x3C1E46, 1, 187, 114);

  // Rückseite: the imprint in platform text on the plate.
  doc.SetCurrentPageIndex(2);
  AddText<dtp::TdtpTextShape>(doc, "Impressumtext", u"Gestaltet mit Kartolino", "Liberation Sans",
                              3.8f, fsBold, 0xFFFFFF, 2, 52.5f, 130.5f);
}

// A line from a to b (page millimetres) with the given heads, width and colour.
void AddLine(TdtpDocument& doc, const char* name, dtp::TFloatPoint a, dtp::TFloatPoint b,
             uint8_t head0, uint8_t head1, float width, dtp::TColor color) {
  auto owned = std::make_unique<dtp::TdtpLineShape>();
  dtp::TdtpLineShape& line = *owned;
  doc.AddShape(std::move(owned));
  line.SetName(name);
  line.SetPoint(0, a);
  line.SetPoint(1, b);
  line.SetLineWidth(width);
  line.SetFillColor(color);
  line.SetOutlineColor(color);
  line.Arrow(0)->SetStyle(head0);
  line.Arrow(1)->SetStyle(head1);
}

// The back page's pictures from the application's picture folder, kept inside the card: a
// snap bitmap filled with a sky, a photo with frame and shadow, a clip-art cake, and lines
// with arrow heads pointing at them.
void AddPictures(TdtpDocument& doc, const std::string& pictures) {
  doc.SetCurrentPageIndex(2);
  auto snap = std::make_unique<dtp::TdtpSnapBitmap>();
  dtp::TdtpSnapBitmap& frame = *snap;
  doc.AddShape(std::move(snap));
  frame.SetName("Bilderrahmen");
  frame.SetBounds(14, 8, 77, 48);
  frame.Image().LoadFromFile(pictures + "/hintergrund-himmel.jpg");
  frame.Image().SetStorage(dtp::rsArchive);

  auto owned = std::make_unique<dtp::TdtpBitmapShape>();
  dtp::TdtpBitmapShape& photo = *owned;
  doc.AddShape(std::move(owned));
  photo.SetName("Foto");
  photo.Image().LoadFromFile(pictures + "/hintergrund-abendrot.jpg");
  photo.Image().SetStorage(dtp::rsArchive);
  photo.SetBoundsAndAngle(10, 66, 42, 42 * photo.DocHeight() / photo.DocWidth(), 6);
  auto photoFrame = std::make_unique<dtp::TdtpFrameEffect>();
  photoFrame->SetFrameRadius(2);
  photoFrame->SetFrameWidth(0.6f);
  photoFrame->SetFrameColor(0xFFFFFF);
  photo.AddEffect(std::move(photoFrame));
  AddShadow(photo, 1, 1.2f, 1.2f);

  auto clip = std::make_unique<dtp::TdtpExposedMetafile>();
  dtp::TdtpExposedMetafile& cake = *clip;
  doc.AddShape(std::move(clip));
  cake.SetName("Torte");
  cake.Image().LoadFromFile(pictures + "/geburtstagstorte.emf");
  cake.Image().SetStorage(dtp::rsArchive);
  cake.SetBounds(60, 62, 34, 34 * cake.DocHeight() / cake.DocWidth());

  AddLine(doc, "Pfeil links", {30, 118}, {30, 100}, dtp::asOval, dtp::asArrow, 0.6f, 0x6E4B2A);
  AddLine(doc, "Pfeil rechts", {75, 118}, {77, 100}, dtp::asDiamond, dtp::asStealthArrow, 0.6f,
          0x6E4B2A);
  AddLine(doc, "Linie", {12, 122}, {93, 122}, dtp::asRectangle, dtp::asOpenArrow, 0.4f, 0x3C2A8C);
}

void BuildCard(TdtpDocument& doc, const std::string& pictures) {
  // The designer's document: 105 x 148 mm default pages, 5 mm margins, a 1 mm grid,
  // pictures cached at 300 dpi, printer quality.
  dtp::card::DesignCardDocument(doc);
  // A warm ivory paper for the default pages (colours are $00BBGGRR), under a tiled
  // picture kept as a part of the card.
  doc.SetDefaultPageColor(0xE6F5FF);
  const dtp::TBitmap32 hearts = HeartTile();
  doc.SetDefaultBackground(&hearts);
  doc.DefaultBgrImage().SetStorage(dtp::rsArchive);
  doc.SetDefaultBackgroundTiled(true);

  while (doc.PageCount() < 3) doc.AddPage(nullptr);

  // Vorderseite: a translucent sunset band, a golden title plate turned a little, with a
  // soft shadow and a rounded frame, and a group of a flower and a leaf.
  TdtpPage& front = *doc.Pages(0);
  SetPage(front, "Vorderseite", 105, 148);
  doc.SetCurrentPageIndex(0);
  auto band = Box<dtp::TdtpRectangleShape>("Band", 0, 92, 105, 24, 0, 160);
  Outline(*band, kRedFill, kRedFill, -1);
  AddGradient(*band, 0, dtp::gdHorizontal); // EarlySunset
  doc.AddShape(std::move(band));

  auto title = Box<dtp::TdtpRoundRectShape>("Titel", 14, 30, 77, 22, -8);
  title->SetCornerWidth(6);
  title->SetCornerHeight(6);
  Outline(*title, kRedFill, 0x1E3C6E, 0.6f);
  AddGradient(*title, 17, dtp::gdDiagonalUp); // Gold
  auto frame = std::make_unique<dtp::TdtpFrameEffect>();
  frame->SetFrameRadius(5);
  frame->SetFrameWidth(0.8f);
  frame->SetFrameSpacing(2.5f);
  frame->SetFrameColor(0x3C2A8C);
  frame->SetFillColor(0xF0F8FF);
  frame->SetFillAlpha(200);
  title->AddEffect(std::move(frame));
  AddShadow(*title, 1.5f, 1.5f, 1.2f);
  doc.AddShape(std::move(title));

  auto group = Box<dtp::TdtpGroupShape>("Blumen", 60, 110, 36, 30);
  auto flower = Box<dtp::TdtpEllipseShape>("Blüte", 4, 4, 14, 14, 20);
  Outline(*flower, kRedFill, 0x4A1E8C, 0.4f);
  AddGradient(*flower, 15, dtp::gdFromCenter); // Rainbow
  auto hue = std::make_unique<dtp::TdtpHSLAdjustEffect>();
  hue->SetHue(0.6f);
  flower->AddEffect(std::move(hue));
  group->AddShape(std::move(flower));
  auto leaf = Box<dtp::TdtpEllipseShape>("Blatt", 18, 14, 16, 8, -35, 200);
  Outline(*leaf, kRedFill, 0x1E5A14, 0.4f);
  AddGradient(*leaf, 10, dtp::gdVertical); // Moss
  group->AddShape(std::move(leaf));
  doc.AddShape(std::move(group));

  // Innenseite: the spread, its own pale rose paper with white dots and wider margins; a
  // textured panel for the poem, an ocean ellipse for the greeting, a lightened plate for
  // the signature.
  TdtpPage& inside = *doc.Pages(1);
  SetPage(inside, "Innenseite", 210, 148);
  inside.SetIsDefaultPage(false);
  inside.SetPageColor(0xEEE8FF);
  inside.SetMarginLeft(8);
  inside.SetMarginTop(8);
  inside.SetMarginRight(8);
  inside.SetMarginBottom(8);
  const dtp::TBitmap32 dots = DotTile();
  inside.SetBackgroundImage(&dots);
  inside.BackgroundImage().SetStorage(dtp::rsArchive);
  inside.SetBackgroundTiled(true);
  doc.SetCurrentPageIndex(1);

  auto poem = Box<dtp::TdtpRectangleShape>("Gedicht", 12, 20, 80, 100);
  Outline(*poem, kRedFill, 0x5A3C96, 0.8f);
  auto* poemShape = poem.get();
  doc.AddShape(std::move(poem));
  auto texture = std::make_unique<dtp::TdtpTextureEffect>();
  texture->SetReplace(dtp::TReplaceMode::RedChannel);
  auto* textureEffect = texture.get();
  poemShape->AddEffect(std::move(texture));
  const dtp::TBitmap32 stripes = StripeTile();
  textureEffect->Texture().SetBitmap(&stripes);
  textureEffect->Texture().SetStorage(dtp::rsArchive);
  auto poemFrame = std::make_unique<dtp::TdtpFrameEffect>();
  poemFrame->SetFrameRadius(4);
  poemFrame->SetFrameSpacing(3);
  poemFrame->SetFrameWidth(0.5f);
  poemFrame->SetFrameColor(0x5A3C96);
  poemFrame->SetFillAlpha(0);
  poemShape->AddEffect(std::move(poemFrame));

  auto greeting = Box<dtp::TdtpEllipseShape>("Gruß", 118, 40, 80, 60, 4);
  Outline(*greeting, kRedFill, 0x503214, 1.0f);
  AddGradient(*greeting, 6, dtp::gdFromCenter); // Ocean
  AddShadow(*greeting, 2, 2, 2);
  doc.AddShape(std::move(greeting));

  auto signature = Box<dtp::TdtpRoundRectShape>("Unterschrift", 130, 112, 60, 16, 0, 220);
  signature->SetCornerWidth(4);
  signature->SetCornerHeight(4);
  Outline(*signature, 0x7A3C8C, 0x3C1E46, 0.5f);
  auto light = std::make_unique<dtp::TdtpBrightContrEffect>();
  light->SetBrightness(60);
  light->SetContrast(0.7f);
  signature->AddEffect(std::move(light));
  doc.AddShape(std::move(signature));

  // Rückseite: a small imprint plate in sepia at the foot and a hairline circle above it.
  TdtpPage& back = *doc.Pages(2);
  SetPage(back, "Rückseite", 105, 148);
  doc.SetCurrentPageIndex(2);
  auto imprint = Box<dtp::TdtpRoundRectShape>("Impressum", 20, 128, 65, 10);
  imprint->SetCornerWidth(3);
  imprint->SetCornerHeight(3);
  Outline(*imprint, kRedFill, 0x202020, 0.3f);
  dtp::TdtpGradientEffect& green = AddGradient(*imprint, dtp::gdHorizontal);
  green.SetColor1(0xFF2E7D32u);
  green.SetColor2(0xFFFFD54Fu);
  doc.AddShape(std::move(imprint));
  static_cast<dtp::TdtpEffectShape*>(doc.Shapes(0))
      ->AddEffect(std::make_unique<dtp::TdtpSepiaEffect>());
  auto seal = Box<dtp::TdtpEllipseShape>("Siegel", 42.5f, 100, 20, 20);
  Outline(*seal, 0xFFFFFF, 0x6E4B2A, 0);
  seal->SetUseFill(false);
  doc.AddShape(std::move(seal));

  AddTexts(doc);
  AddPictures(doc, pictures);
  // The card carries the glyphs of its outline texts, so it shows the same letters on a
  // machine without its fonts.
  doc.SetFontEmbedding(true);
  doc.SetCurrentPageIndex(0);
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s OUT.wqx [BENCH.wqx]\n", argv[0]);
    return 2;
  }
  std::string file = argv[1];
  try {
    TdtpDocument doc;
    // The application's picture folder sits beside the samples folder.
    BuildCard(doc, (std::filesystem::path(file).parent_path() / ".." / "img").lexically_normal());
    doc.SaveToFile(file);
    dtp::card::WriteCardFormatIndex(file, kCardFormat);
    std::printf("%s: %d pages, card format %d\n", file.c_str(), 3, kCardFormat);
    if (argc == 3) {
      file = argv[2];
      // The photo goes through a file, as a user's would; it lives beside the card only
      // until the card holds it.
      const std::string photo = file + ".foto.jpg";
      TdtpDocument bench;
      dtp::tools::BuildBenchCard(bench, photo);
      bench.SaveToFile(file);
      std::filesystem::remove(photo);
      std::printf("%s: 1 page, the benchmark card\n", file.c_str());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s: %s\n", argv[0], file.c_str(), e.what());
    return 1;
  }
  return 0;
}
