/*
 * Builds shapes for the card templates on `m_Doc`. Each shape passes through `Add`, which hands
 * ownership to the document and returns a reference for further setup. `Paper`, `ToFront`,
 * `PageWidth` and `PageHeight` act on the document's current page, so `OnPage` must be called
 * before them. Fill effects paint over a pure red fill in red-channel replace mode, which keeps
 * the outline. Text helpers first create and style a shape with `Text`, then `FitAndPlace` shrinks
 * it to fit and positions it.
 */
#include "tools/templates/template_kit.h"

#include <algorithm>
#include <memory>

#include "engine/kinds/effects/frame_effect.h"
#include "engine/kinds/effects/gradient_effect.h"
#include "engine/kinds/effects/shadow_effect.h"
#include "engine/kinds/effects/texture_effect.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/kinds/picture/metafile_shape.h"
#include "engine/kinds/text/polygon_text.h"
#include "engine/kinds/text/text_shape.h"
#include "engine/kinds/vector/box_shapes.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/persistence/locked_bitmap.h"
#include "engine/persistence/resource.h"
#include "platform/core/text.h"

namespace dtp::tools {

namespace {

// The fill effects paint over a pure red fill and leave the outline alone.
constexpr TColor kRedFill = 0x0000FF;

// Round rectangles get 6 mm corners; `bkRect` and any unlisted kind fall through to a plain
// rectangle.
std::unique_ptr<TdtpPolygonShape> MakeBox(TBoxKind kind) {
  switch (kind) {
  case bkEllipse:
    return std::make_unique<TdtpEllipseShape>();
  case bkRoundRect: {
    auto r = std::make_unique<TdtpRoundRectShape>();
    r->SetCornerWidth(6);
    r->SetCornerHeight(6);
    return r;
  }
  case bkRect:
    break;
  }
  return std::make_unique<TdtpRectangleShape>();
}

} // namespace

// The reference is taken before the move, because the `unique_ptr` is empty afterwards; it stays
// usable while the document holds the shape.
template <class T> T& TKit::Add(std::unique_ptr<T> shape) {
  T& added = *shape;
  m_Doc.AddShape(std::move(shape));
  return added;
}

TdtpPage& TKit::OnPage(int index) {
  m_Doc.SetCurrentPageIndex(index);
  return *m_Doc.Pages(index);
}

float TKit::PageWidth() const {
  return m_Doc.Pages(m_Doc.CurrentPageIndex())->DocWidth();
}

float TKit::PageHeight() const {
  return m_Doc.Pages(m_Doc.CurrentPageIndex())->DocHeight();
}

// The page is taken off the default settings before its colour is set; a null texture leaves the
// background as it was.
void TKit::Paper(TColor color, const char* texture) {
  TdtpPage& page = *m_Doc.Pages(m_Doc.CurrentPageIndex());
  page.SetIsDefaultPage(false);
  page.SetPageColor(color);
  if (!texture) return;
  page.BackgroundImage().LoadFromFile(Picture(std::string("textur/") + texture));
  page.BackgroundImage().SetStorage(rsArchive);
  page.SetBackgroundTiled(true);
}

TdtpEffectShape& TKit::Box(TBoxKind kind, float x, float y, float w, float h, TColor fill,
                           TColor outline, float outlineWidth, float angle, int alpha) {
  std::unique_ptr<TdtpPolygonShape> box = MakeBox(kind);
  box->SetBounds(x, y, w, h);
  box->SetDocAngle(angle);
  box->SetMasterAlpha(alpha);
  box->SetFillColor(fill);
  // A negative outline width makes the outline colour copy the fill, as the gradient and preset
  // boxes do by passing -1 with `kRedFill`.
  box->SetOutlineColor(outlineWidth < 0 ? fill : outline);
  box->SetOutlineWidth(outlineWidth);
  return Add(std::move(box));
}

TdtpEffectShape& TKit::GradientBox(TBoxKind kind, float x, float y, float w, float h, uint32_t from,
                                   uint32_t to, int direction, int alpha) {
  // The red fill plus the red-channel replace mode lets the gradient cover the whole area; the
  // angle is always 0 here.
  TdtpEffectShape& s = Box(kind, x, y, w, h, kRedFill, 0, -1, 0, alpha);
  auto g = std::make_unique<TdtpGradientEffect>();
  g->SetDirection(direction);
  g->SetReplace(TReplaceMode::RedChannel);
  g->SetColor1(from);
  g->SetColor2(to);
  s.AddEffect(std::move(g));
  return s;
}

TdtpEffectShape& TKit::PresetBox(TBoxKind kind, float x, float y, float w, float h, int preset,
                                 int direction, int alpha) {
  // Same as `GradientBox`, but the colours come from the preset palette instead of two end
  // colours.
  TdtpEffectShape& s = Box(kind, x, y, w, h, kRedFill, 0, -1, 0, alpha);
  auto g = std::make_unique<TdtpGradientEffect>();
  g->SetDirection(direction);
  g->SetReplace(TReplaceMode::RedChannel);
  g->SetPaletteMethod(pmPreset);
  g->SetPreset(preset);
  s.AddEffect(std::move(g));
  return s;
}

TdtpEffectShape& TKit::TextureBox(TBoxKind kind, float x, float y, float w, float h,
                                  const char* texture, TColor outline, float outlineWidth) {
  TdtpEffectShape& s = Box(kind, x, y, w, h, kRedFill, outline, outlineWidth);
  auto t = std::make_unique<TdtpTextureEffect>();
  t->SetReplace(TReplaceMode::RedChannel);
  TdtpTextureEffect& added = *t;
  s.AddEffect(std::move(t));
  // The texture is loaded through the kept reference after ownership moved into the shape; its
  // file lies in the pictures' "textur/" folder.
  added.Texture().LoadFromFile(Picture(std::string("textur/") + texture));
  added.Texture().SetStorage(rsArchive);
  return s;
}

// The photo as a texture at the resolution that makes it cover the box, centred: the box
// shows the middle of the photo at its own aspect instead of a stretched or letterboxed one.
TdtpEffectShape& TKit::Photo(const char* file, float x, float y, float w, float h) {
  TdtpEffectShape& s = Box(bkRect, x, y, w, h, kRedFill);
  auto t = std::make_unique<TdtpTextureEffect>();
  t->SetReplace(TReplaceMode::RedChannel);
  TdtpTextureEffect& added = *t;
  s.AddEffect(std::move(t));
  added.Texture().LoadFromFile(Picture(file));
  added.Texture().SetStorage(rsArchive);
  // The pixel size is read through the locked bitmap once the texture is loaded.
  const TLockedBitmap picture(&added.Texture());
  const float pw = float(picture->Width()), ph = float(picture->Height());
  // Taking the smaller pixels-per-mm ratio makes the photo cover the box. For example, 3000x2000
  // px into a 100x50 mm box gives min(30, 40) = 30, so the photo spans 100 x 66.7 mm.
  const float dpm = std::min(pw / w, ph / h);
  added.SetRenderDpm(dpm);
  // Negative offsets centre the overflow: in that example offsetX is (100-100)/2 = 0 and offsetY
  // is (50-66.7)/2 ≈ -8.3 mm, so the top and bottom are cropped evenly.
  added.SetOffsetX((w - pw / dpm) / 2);
  added.SetOffsetY((h - ph / dpm) / 2);
  return s;
}

// The snap bitmap's own frame and words (its first two children) take the template's colours
// and German words; they hide by themselves when a photo is put in.
TdtpEffectShape& TKit::PhotoPlaceholder(float x, float y, float w, float h, TColor tint, TColor ink,
                                        const std::u16string& words) {
  TdtpSnapBitmap& frame = Add(std::make_unique<TdtpSnapBitmap>());
  frame.SetBounds(x, y, w, h);
  // These reference `dynamic_cast`s throw `std::bad_cast` if the first two children are not a
  // polygon and a text shape.
  auto& box = dynamic_cast<TdtpPolygonShape&>(*frame.Shapes(0));
  box.SetFillColor(tint);
  box.SetOutlineColor(ink);
  auto& text = dynamic_cast<TdtpTextBaseShape&>(*frame.Shapes(1));
  text.SetFontName(kSans);
  // The font is 9% of the shorter side; for example, a 60x40 mm frame gets 3.6 mm lettering.
  text.SetFontHeight(std::min(w, h) * 0.09f);
  text.SetFontStyle(fsBold);
  text.SetFontColor(ink);
  text.SetText(words);
  return frame;
}

TdtpEffectShape& TKit::Clip(const char* file, float cx, float y, float w, float angle) {
  TdtpExposedMetafile& clip = Add(std::make_unique<TdtpExposedMetafile>());
  clip.Image().LoadFromFile(Picture(file));
  clip.Image().SetStorage(rsArchive);
  // The height keeps the picture's aspect ratio, and `cx` is the horizontal centre, so the left
  // edge is `cx - w/2`.
  const float h = w * clip.DocHeight() / clip.DocWidth();
  clip.SetBoundsAndAngle(cx - w / 2, y, w, h, angle);
  return clip;
}

void TKit::ToFront(TdtpShape& s) {
  TdtpPage& page = *m_Doc.Pages(m_Doc.CurrentPageIndex());
  // The shape is bubbled up one swap at a time until it holds the last index; a negative index
  // from `IndexOfShape` runs no swap.
  for (int i = page.IndexOfShape(&s); i >= 0 && i + 1 < page.ShapeCount(); ++i)
    page.ExchangeShapes(i, i + 1);
}

void TKit::Shadow(TdtpEffectShape& s, float d, float blur, TColor color, float intensity) {
  auto e = std::make_unique<TdtpShadowEffect>();
  // The same offset `d` goes to both axes, so the shadow always falls diagonally down and right
  // for positive `d`.
  e->SetDeltaX(d);
  e->SetDeltaY(d);
  e->SetBlur(blur);
  e->SetColor(color);
  e->SetIntensity(intensity);
  s.AddEffect(std::move(e));
}

void TKit::Frame(TdtpEffectShape& s, float width, float radius, float spacing, TColor color,
                 TColor fill, int fillAlpha) {
  auto f = std::make_unique<TdtpFrameEffect>();
  f->SetFrameWidth(width);
  f->SetFrameRadius(radius);
  f->SetFrameSpacing(spacing);
  f->SetFrameColor(color);
  f->SetFillColor(fill);
  f->SetFillAlpha(fillAlpha);
  s.AddEffect(std::move(f));
}

// The alignment is stored on the shape; `FitAndPlace` reads 1 as right edge at x, 2 as middle at
// x, and anything else as left edge at x.
template <class T>
T& TKit::Text(const std::u16string& text, const TTextStyle& style, uint8_t align) {
  T& t = Add(std::make_unique<T>());
  t.SetFontName(style.Font);
  t.SetFontHeight(style.Height);
  t.SetFontStyle(style.Style);
  t.SetFontColor(style.Color);
  t.SetAlignment(align);
  t.SetText(text);
  return t;
}

// Automatic sizing gives the box; a text wider than maxW gets a smaller font (the height
// scales the width), then it is put by its alignment at x.
void TKit::FitAndPlace(TdtpTextBaseShape& t, const TTextStyle& style, float x, float y, float maxW,
                       uint8_t align, float maxH) {
  // The scale only shrinks and never enlarges, and it starts from `style.Height`. For example, a
  // 100 mm wide text with maxW 80 and style height 10 gets height 8, if the height limit allows
  // it.
  const float scale = std::min(maxW / t.DocWidth(), maxH / t.DocHeight());
  if (scale < 1) t.SetFontHeight(style.Height * scale);
  // The width is read again because the font change resized the box. For example, with align 2, x
  // 52.5 and width 40, the left edge is 32.5.
  const float w = t.DocWidth();
  const float left = align == 1 ? x - w : align == 2 ? x - w / 2 : x;
  t.SetPosition(left, y);
}

TdtpTextBaseShape& TKit::Arch(const std::u16string& text, const TTextStyle& style, float cx,
                              float y, float maxW, float curve) {
  // Alignment 2 makes `cx` the middle of the arched text.
  auto& t = Text<TdtpCurvedText>(text, style, 2);
  t.SetCurveAngle(curve);
  FitAndPlace(t, style, cx, y, maxW, 2);
  return t;
}

TdtpTextBaseShape& TKit::Wavy(const std::u16string& text, const TTextStyle& style, float cx,
                              float y, float maxW, float waveLength, float amplitude) {
  auto& t = Text<TdtpWavyText>(text, style, 2);
  t.WaveX().SetWaveLength(waveLength);
  t.WaveX().SetAmplitude(amplitude);
  FitAndPlace(t, style, cx, y, maxW, 2);
  return t;
}

TdtpTextBaseShape& TKit::Line(const std::u16string& text, const TTextStyle& style, float cx,
                              float y, float maxW) {
  // A curved text with no curve angle set, placed like the arch.
  auto& t = Text<TdtpCurvedText>(text, style, 2);
  FitAndPlace(t, style, cx, y, maxW, 2);
  return t;
}

TdtpTextBaseShape& TKit::Block(const std::u16string& text, const TTextStyle& style, float x,
                               float y, float maxW, float maxH, uint8_t align) {
  std::u16string lines;
  // Each '\n' becomes "\r\n", the line break the memo texts in the sample card use; for example,
  // "a\nb" becomes "a\r\nb".
  for (char16_t c : text) {
    if (c == u'\n') lines += u'\r';
    lines += c;
  }
  auto& t = Text<TdtpPolygonMemo>(lines, style, align);
  FitAndPlace(t, style, x, y, maxW, align, maxH);
  return t;
}

} // namespace dtp::tools
