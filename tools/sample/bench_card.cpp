/*
 * Builds a fixed test card in a document: one page of 210 by 148 mm with no margins, set for the
 * printer at 300 dpi. The page carries a diagonal gradient background, a radial glow, a framed
 * photo with a shadow and three shadowed headings. The photo is first written as a JPEG to
 * `photoFile`, then loaded back and kept inside the card. The helpers each create one shape or
 * effect, hand it to its owner and return it, or apply it, so it can be set up further.
 */
#include "tools/sample/bench_card.h"

#include <memory>
#include <string>

#include "engine/codecs/raster_formats.h"
#include "engine/kinds/effects/frame_effect.h"
#include "engine/kinds/effects/gradient_effect.h"
#include "engine/kinds/effects/shadow_effect.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/kinds/text/polygon_text.h"
#include "engine/kinds/vector/box_shapes.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "platform/fonts/font_face.h"
#include "tools/art/art_raster.h"

namespace dtp::tools {

namespace {

// Colours of the designer are $00BBGGRR; gradient stops are 0xAARRGGBB.
constexpr TColor kInk = 0x38158A;    // #8A1538
// In $00BBGGRR order 0x20103A reads RR 3A, GG 10, BB 20, which is #3A1020.
constexpr TColor kShadow = 0x20103A; // #3A1020
// DejaVu's ascender in em: the distance from a text box's top to its baseline.
constexpr float kAscent = 0.928f;

void AddShadow(TdtpEffectShape& s) {
  auto e = std::make_unique<TdtpShadowEffect>();
  e->SetDeltaX(1.4f);
  e->SetDeltaY(1.8f);
  e->SetBlur(2);
  e->SetIntensity(0.45f);
  e->SetColor(kShadow);
  s.AddEffect(std::move(e));
}

void AddStops(TdtpEffectShape& s, int direction, std::initializer_list<TdtpColorStop> stops) {
  auto g = std::make_unique<TdtpGradientEffect>();
  g->SetDirection(direction);
  g->SetPaletteMethod(pmColorStops);
  // Each stop is copied into the effect's own list, and Prepare runs once all of them are in,
  // before the effect is handed to the shape.
  for (const TdtpColorStop& stop : stops) g->ColorStops().Add(stop.Color(), stop.Position());
  g->Prepare();
  s.AddEffect(std::move(g));
}

template <class T>
T& AddBox(TdtpDocument& doc, const char* name, float x, float y, float w, float h) {
  // The document takes ownership of the new shape before it is named and sized; the reference
  // still points to the same object, now owned by the document.
  auto owned = std::make_unique<T>();
  T& s = *owned;
  doc.AddShape(std::move(owned));
  s.SetName(name);
  s.SetBounds(x, y, w, h);
  return s;
}

// A heading centred at x with its top at `top`, bent by `angle`.
TdtpCurvedText& AddHeading(TdtpDocument& doc, const char* name, const std::u16string& text,
                           uint8_t style, float em, float angle, float x, float top,
                           float spacing = 0) {
  auto owned = std::make_unique<TdtpCurvedText>();
  TdtpCurvedText& t = *owned;
  doc.AddShape(std::move(owned));
  t.SetName(name);
  t.SetFontName("DejaVu Serif");
  t.SetFontHeight(em);
  t.SetFontStyle(style);
  t.SetFontColor(kInk);
  t.SetCharacterSpacing(spacing);
  t.SetAlignment(2);
  t.SetText(text);
  t.SetCurveAngle(angle);
  // Placement comes last, because DocWidth is read only after the text, font and curve are set; x
  // minus half the width centres the box on x.
  t.SetPosition(x - t.DocWidth() / 2, top);
  AddShadow(t);
  return t;
}

} // namespace

void BuildBenchCard(TdtpDocument& doc, const std::string& photoFile) {
  doc.SetDefaultPageWidth(210);
  doc.SetDefaultPageHeight(148);
  doc.SetDefaultMarginLeft(0);
  doc.SetDefaultMarginTop(0);
  doc.SetDefaultMarginRight(0);
  doc.SetDefaultMarginBottom(0);
  doc.SetHelperMethod(hmNone);
  doc.SetDefaultPageColor(0xFFFFFF);
  doc.SetRenderDPI(300);
  doc.SetDevice(dtPrinter);
  // A document with no pages gets one; an existing first page is reused and renamed.
  if (doc.PageCount() < 1) doc.AddPage(nullptr);
  doc.Pages(0)->SetName("Karte");
  doc.SetCurrentPageIndex(0);

  auto& background = AddBox<TdtpRectangleShape>(doc, "Hintergrund", 0, 0, 210, 148);
  background.SetOutlineWidth(-1);
  AddStops(background, gdDiagonalUp, {{0xFFFDF1D8u, 0}, {0xFFF6C9C9u, 0.55}, {0xFFB8D4EEu, 1}});

  // A 148 mm circle centred at (151, 44): its box starts 74 mm before the centre on each axis.
  auto& glow = AddBox<TdtpEllipseShape>(doc, "Schein", 151 - 74, 44 - 74, 148, 148);
  glow.SetOutlineWidth(-1);
  // White with alpha 0xB4 at the centre, fading to fully transparent white at the edge.
  AddStops(glow, gdFromCenter, {{0xB4FFFFFFu, 0}, {0x00FFFFFFu, 1}});

  // The photo: a JPEG of quality 90 kept in the card as a part of its own.
  TdtpJpgFormat codec;
  codec.SetQuality(90);
  codec.SaveToFile(photoFile, art::Landscape(1200, 1600, 7));
  auto& photo = AddBox<TdtpBitmapShape>(doc, "Foto", 11, 17, 86, 114);
  photo.Image().LoadFromFile(photoFile);
  photo.Image().SetStorage(rsArchive);
  // The bounds are set again once the image is loaded, so the box is 86 by 114 mm at (11, 17)
  // after loading too.
  photo.SetBounds(11, 17, 86, 114);
  auto frame = std::make_unique<TdtpFrameEffect>();
  frame->SetFrameRadius(4);
  frame->SetFrameSpacing(0);
  frame->SetFrameWidth(0.5f);
  photo.AddEffect(std::move(frame));
  AddShadow(photo);

  AddHeading(doc, "Herzlichen", u"Herzlichen", 0, 17, 25, 156, 40, 0.035f);
  // The top is the baseline minus the ascent: for 21 mm text, 103 - 0.928 × 21 = 83.512, so the
  // baseline falls at 103.
  AddHeading(doc, "Glückwunsch", u"Glückwunsch", fsItalic, 21, 0, 154, 103 - kAscent * 21);
  // Likewise 130 - 0.928 × 12 = 118.864 puts this baseline at 130.
  AddHeading(doc, "Geburtstag", u"zum Geburtstag!", 0, 12, 0, 154, 130 - kAscent * 12);
}

} // namespace dtp::tools
