// The page layouts of the templates. Sizes follow the page, so one layout serves every
// format: headings take a share of the page's width, the inside spread is cut into the
// panels its folds make.

#include <algorithm>

#include "app/card/card_formats.h"
#include "engine/kinds/effects/gradient_effect.h"
#include "engine/kinds/text/text_base.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "platform/fonts/font_face.h"
#include "tools/templates/template_designs.h"
#include "tools/templates/template_kit.h"

namespace dtp::tools {

namespace {

constexpr uint32_t Opaque(uint32_t rgb) {
  return 0xFF000000u | rgb;
}

struct TPanel {
  float X, Y, W, H;
};

// The panels the folds cut a page into: along its longer side, `count` equal parts.
std::vector<TPanel> Panels(float w, float h, int count) {
  std::vector<TPanel> panels;
  for (int i = 0; i < count; ++i)
    if (w >= h)
      panels.push_back({w / count * i, 0, w / count, h});
    else
      panels.push_back({0, h / count * i, w, h / count});
  return panels;
}

TTextStyle Style(const TTheme& t, float height, uint8_t style, uint32_t rgb) {
  return {t.HeadFont, height, style, Rgb(rgb)};
}

// Two small ornaments in opposite corners of a panel, turned towards its middle.
void Corners(TKit& kit, const TTheme& t, const TPanel& p, float size) {
  const float m = size * 0.2f;
  kit.Clip(t.Ornament, p.X + m + size / 2, p.Y + m, size, -12);
  kit.Clip(t.Ornament, p.X + p.W - m - size / 2, p.Y + p.H - m - size, size, 168);
}

// Whether a page is a tall narrow panel (a card folded twice, upright).
bool IsTall(const TPanel& p) {
  return p.H > 1.6f * p.W;
}

// `text` broken at the blank nearest its middle, for a narrow column.
std::u16string TwoLines(std::u16string text) {
  const size_t mid = text.size() / 2;
  size_t best = std::u16string::npos;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == u' ' && (best == std::u16string::npos ||
                            (i > mid ? i - mid : mid - i) < (best > mid ? best - mid : mid - best)))
      best = i;
  if (best != std::u16string::npos) text[best] = u'\n';
  return text;
}

// `text` in two centred lines at cx, its last line ending at `bottom`.
TdtpTextBaseShape& TwoLinesAbove(TKit& kit, const std::u16string& text, const TTextStyle& style,
                                 float cx, float bottom, float maxW, float maxH) {
  auto& t = kit.Block(TwoLines(text), style, cx, bottom - maxH, maxW, maxH);
  t.SetPosition(t.DocLeft(), bottom - t.DocHeight());
  return t;
}

void FramedFront(TKit& kit, const TTheme& t, const TPanel& p) {
  const float s = std::min(p.W, p.H);
  kit.GradientBox(bkRect, p.X, p.Y, p.W, p.H, Opaque(t.Light), Opaque(t.Deep), gdVertical);
  const float m = s * 0.08f;
  auto& panel = kit.Box(bkRoundRect, p.X + m, p.Y + m, p.W - 2 * m, p.H - 2 * m, Rgb(t.Paper),
                        Rgb(t.Accent), 0.5f, 0, 225);
  TKit::Frame(panel, 0.4f, 4, 2.5f, Rgb(t.Accent));
  TKit::Shadow(panel, 1.2f, 1.5f, Rgb(t.Deep), 0.7f);
  auto& head = kit.Arch(t.Heading, Style(t, s * 0.13f, fsBold, t.Ink), p.X + p.W / 2,
                        p.Y + m + s * 0.06f, p.W - 2 * m - s * 0.1f, 30);
  TKit::Shadow(head, 0.4f, 0.4f, Rgb(t.Light));
  const float motifTop = head.DocTop() + head.DocHeight() + s * 0.03f;
  const float sublineH = s * 0.075f;
  // A tall narrow panel has the motif larger, in the middle of its room, and the subline in
  // two lines clear of the corner ornaments.
  const bool tall = IsTall(p);
  const float room = tall ? p.Y + p.H - m - s * 0.5f - motifTop
                          : p.Y + p.H - m - s * 0.06f - sublineH * 1.8f - motifTop;
  auto& motif = kit.Clip(t.Motif, p.X + p.W / 2, motifTop,
                         std::min(p.W * (tall ? 0.72f : 0.55f), room * 0.9f));
  if (motif.DocHeight() > room)
    motif.SetBounds(motif.DocLeft(), motifTop, motif.DocWidth() * room / motif.DocHeight(), room);
  motif.SetPosition(p.X + p.W / 2 - motif.DocWidth() / 2,
                    tall ? motifTop + (room - motif.DocHeight()) / 2 : motifTop);
  TKit::Shadow(motif, 0.8f, 1.0f, 0, 0.5f);
  if (tall)
    TwoLinesAbove(kit, t.Subline, Style(t, sublineH, fsItalic, t.Accent), p.X + p.W / 2,
                  p.Y + p.H - m - s * 0.26f, p.W - 2 * m - s * 0.3f, sublineH * 3);
  else
    kit.Wavy(t.Subline, Style(t, sublineH, fsItalic, t.Accent), p.X + p.W / 2,
             p.Y + p.H - m - s * 0.05f - sublineH * 1.6f, p.W - 2 * m - s * 0.1f, s * 0.35f,
             s * 0.012f);
  Corners(kit, t, {p.X + m, p.Y + m, p.W - 2 * m, p.H - 2 * m}, s * 0.1f);
}

void BandFront(TKit& kit, const TTheme& t, const TPanel& p) {
  const float s = std::min(p.W, p.H);
  if (t.Ground)
    kit.Photo(t.Ground, p.X, p.Y, p.W, p.H);
  else
    kit.PresetBox(bkRect, p.X, p.Y, p.W, p.H, t.Preset, gdVertical);
  const float bandY = p.Y + p.H * 0.62f, bandH = p.H * 0.24f;
  auto& motif = kit.Clip(t.Motif, p.X + p.W / 2, p.Y + p.H * 0.08f,
                         std::min(p.W * 0.7f, (bandY - p.Y - p.H * 0.08f) * 0.9f));
  if (motif.DocTop() + motif.DocHeight() > bandY) {
    const float h = bandY - motif.DocTop() - s * 0.02f;
    motif.SetBounds(p.X + p.W / 2 - motif.DocWidth() * h / motif.DocHeight() / 2, motif.DocTop(),
                    motif.DocWidth() * h / motif.DocHeight(), h);
  }
  TKit::Shadow(motif, 1.2f, 1.6f, 0, 0.6f);
  auto& band = kit.GradientBox(bkRect, p.X, bandY, p.W, bandH, Opaque(t.Light), Opaque(t.Paper),
                               gdHorizontal, 200);
  TKit::Shadow(band, 0.6f, 1.2f, 0, 0.4f);
  kit.Arch(t.Heading, Style(t, bandH * 0.42f, fsBold, t.Ink), p.X + p.W / 2, bandY + bandH * 0.12f,
           p.W * 0.86f, 12);
  kit.Wavy(t.Subline, Style(t, bandH * 0.24f, fsItalic, t.Deep), p.X + p.W / 2,
           bandY + bandH * 0.62f, p.W * 0.8f, s * 0.3f, s * 0.01f);
  kit.Clip(t.Ornament, p.X + p.W * 0.88f, p.Y + p.H - s * 0.13f, s * 0.09f, 10);
}

void MedallionFront(TKit& kit, const TTheme& t, const TPanel& p) {
  const float s = std::min(p.W, p.H);
  kit.TextureBox(bkRect, p.X, p.Y, p.W, p.H, t.Texture);
  const float d = s * 0.56f;
  const float cy = p.Y + p.H * 0.5f;
  auto& medal = kit.GradientBox(bkEllipse, p.X + p.W / 2 - d / 2, cy - d / 2, d, d, Opaque(t.Paper),
                                Opaque(t.Light), gdFromCenter);
  TKit::Frame(medal, 0.6f, d / 2, 2, Rgb(t.Accent));
  TKit::Shadow(medal, 1.2f, 2, Rgb(t.Deep), 0.6f);
  auto& motif = kit.Clip(t.Motif, p.X + p.W / 2, cy - d * 0.3f, d * 0.6f);
  if (motif.DocHeight() > d * 0.6f)
    motif.SetBounds(p.X + p.W / 2 - motif.DocWidth() * 0.6f * d / motif.DocHeight() / 2,
                    cy - d * 0.3f, motif.DocWidth() * 0.6f * d / motif.DocHeight(), d * 0.6f);
  const float top = cy - d / 2;
  const float headH = s * 0.12f;
  auto& head = kit.Arch(t.Heading, Style(t, headH, fsBold, t.Ink), p.X + p.W / 2,
                        std::max(p.Y + s * 0.05f, top - headH * 2.2f), p.W * 0.88f, 40);
  TKit::Shadow(head, 0.5f, 0.5f, Rgb(t.Paper));
  kit.Wavy(t.Subline, Style(t, s * 0.075f, fsItalic, t.Deep), p.X + p.W / 2, cy + d / 2 + s * 0.05f,
           p.W * 0.84f, s * 0.4f, s * 0.015f);
  Corners(kit, t, p, s * 0.13f);
}

// The words the empty picture frame shows until a photo is put in.
constexpr const char16_t* kPhotoWords = u"Bild hier einfügen";

// The empty picture frame, w × h at x, y, on a white mount edged in the accent.
void PhotoFrame(TKit& kit, const TTheme& t, float x, float y, float w, float h, float s) {
  auto& photo = kit.PhotoPlaceholder(x, y, w, h, Rgb(t.Light), Rgb(t.Deep), kPhotoWords);
  TKit::Frame(photo, 0.3f, 1, s * 0.03f, Rgb(t.Accent), 0xFFFFFF, 255);
  TKit::Shadow(photo, 1, 1.6f, Rgb(t.Deep), 0.6f);
  kit.Clip(t.Ornament, x - s * 0.02f, y - s * 0.07f, s * 0.1f, -15);
}

// A photo's usual 4:3 (3:4 upright), as large as fits `maxW` × `maxH`.
void PhotoSize(float aspect, float maxW, float maxH, float& w, float& h) {
  h = maxH;
  w = h * aspect;
  if (w > maxW) {
    w = maxW;
    h = w / aspect;
  }
}

// Upright: the heading above, the picture frame in the middle with the motif on its lower
// corner like a sticker, the subline under both. Lying: the picture frame on the left, the
// heading, the motif and the subline beside it. A post card keeps room for its closing.
void PhotoFront(TKit& kit, const TTheme& t, const TPanel& p) {
  const float s = std::min(p.W, p.H);
  kit.GradientBox(bkRect, p.X, p.Y, p.W, p.H, Opaque(t.Paper), Opaque(t.Light), gdVertical);
  const float m = s * 0.05f;
  auto& edge = kit.Box(bkRoundRect, p.X + m, p.Y + m, p.W - 2 * m, p.H - 2 * m, Rgb(t.Paper),
                       Rgb(t.Accent), 0.5f, 0, 0);
  TKit::Frame(edge, 0.35f, 4, 1.5f, Rgb(t.Accent));
  const float closing = t.Entry.Format == card::TCardFormatId::Postcard ? s * 0.08f : 0;
  const float pad = s * 0.08f, sublineH = s * 0.075f;
  const TTextStyle headStyle = Style(t, s * 0.12f, fsBold, t.Ink);
  const TTextStyle sublineStyle = Style(t, sublineH, fsItalic, t.Accent);
  float w = 0, h = 0;
  if (p.W > 1.2f * p.H) {
    PhotoSize(4.0f / 3, p.W * 0.5f, p.H - 2 * m - 2 * pad - closing, w, h);
    const float x = p.X + m + pad, y = p.Y + (p.H - closing - h) / 2;
    PhotoFrame(kit, t, x, y, w, h, s);
    const float left = x + w + pad, right = p.X + p.W - m - pad * 0.6f;
    const float cx = (left + right) / 2, colW = right - left;
    auto& head = kit.Block(TwoLines(t.Heading), headStyle, cx, y, colW, h * 0.36f);
    TKit::Shadow(head, 0.4f, 0.4f, Rgb(t.Paper));
    auto& subline = TwoLinesAbove(kit, t.Subline, sublineStyle, cx, y + h, colW, h * 0.22f);
    const float motifTop = head.DocTop() + head.DocHeight() + s * 0.04f;
    const float room = subline.DocTop() - s * 0.04f - motifTop;
    auto& motif = kit.Clip(t.Motif, cx, motifTop, std::min(colW * 0.6f, room));
    const float scale = std::min(1.0f, room / motif.DocHeight());
    const float mw = motif.DocWidth() * scale, mh = motif.DocHeight() * scale;
    motif.SetBounds(cx - mw / 2, motifTop + (room - mh) / 2, mw, mh);
    TKit::Shadow(motif, 0.6f, 0.8f, 0, 0.5f);
    return;
  }
  // A tall panel has the heading and the subline in two lines, and a taller photo.
  const bool tall = IsTall(p);
  auto& head = tall ? kit.Block(TwoLines(t.Heading), headStyle, p.X + p.W / 2, p.Y + m + s * 0.08f,
                                p.W - 2 * m - s * 0.14f, s * 0.3f)
                    : kit.Arch(t.Heading, headStyle, p.X + p.W / 2, p.Y + m + s * 0.06f,
                               p.W - 2 * m - s * 0.14f, 20);
  TKit::Shadow(head, 0.4f, 0.4f, Rgb(t.Paper));
  const float sublineY = p.Y + p.H - m - closing - s * 0.05f - sublineH * (tall ? 3.0f : 1.5f);
  auto& motif = kit.Clip(t.Motif, 0, 0, s * 0.26f, 8);
  const float mw = motif.DocWidth(), mh = motif.DocHeight();
  const float top = head.DocTop() + head.DocHeight() + s * 0.06f;
  const float bottom = sublineY - s * 0.03f - mh * 0.45f;
  PhotoSize(p.W >= p.H ? 4.0f / 3
            : tall     ? 2.0f / 3
                       : 3.0f / 4,
            p.W * (tall ? 0.78f : 0.74f), bottom - top, w, h);
  const float x = p.X + (p.W - w) / 2, y = top + (bottom - top - h) / 2;
  PhotoFrame(kit, t, x, y, w, h, s);
  // The sticker lies on the frame.
  kit.ToFront(motif);
  motif.SetPosition(x + w - mw * 0.75f, y + h - mh * 0.55f);
  TKit::Shadow(motif, 0.6f, 0.8f, 0, 0.5f);
  if (tall)
    TwoLinesAbove(kit, t.Subline, sublineStyle, p.X + p.W / 2, p.Y + p.H - m - closing - s * 0.06f,
                  p.W - 2 * m - s * 0.1f, sublineH * 2.6f);
  else
    kit.Wavy(t.Subline, sublineStyle, p.X + p.W / 2, sublineY, p.W - 2 * m - s * 0.1f, s * 0.35f,
             s * 0.01f);
}

void Front(TKit& kit, const TTheme& t, const TPanel& p) {
  switch (t.Layout) {
  case flPhoto:
    PhotoFront(kit, t, p);
    break;
  case flBand:
    BandFront(kit, t, p);
    break;
  case flMedallion:
    MedallionFront(kit, t, p);
    break;
  case flFramed:
    FramedFront(kit, t, p);
    break;
  }
}

// The first panel inside: a textured, framed picture panel with the motif and a line.
void PicturePanel(TKit& kit, const TTheme& t, const TPanel& p) {
  const float s = std::min(p.W, p.H), m = s * 0.08f;
  auto& panel = kit.TextureBox(bkRoundRect, p.X + m, p.Y + m, p.W - 2 * m, p.H - 2 * m, t.Texture,
                               Rgb(t.Accent), 0.5f);
  TKit::Frame(panel, 0.5f, 4, 3, Rgb(t.Accent));
  TKit::Shadow(panel, 1, 1.5f, Rgb(t.Deep), 0.5f);
  auto& line = kit.Wavy(t.Inside, Style(t, s * 0.09f, fsBold, t.Ink), p.X + p.W / 2,
                        p.Y + m + s * 0.08f, p.W - 2 * m - s * 0.12f, s * 0.4f, s * 0.015f);
  // The motif as large as the panel allows, in the middle of the room under the line.
  const float top = line.DocTop() + line.DocHeight() + s * 0.04f;
  const float room = p.Y + p.H - m - s * 0.08f - top;
  auto& motif = kit.Clip(t.Motif, p.X + p.W / 2, top, std::min(p.W * 0.6f, room));
  const float scale = std::min(1.0f, room / motif.DocHeight());
  const float mw = motif.DocWidth() * scale, mh = motif.DocHeight() * scale;
  motif.SetBounds(p.X + p.W / 2 - mw / 2, top + (room - mh) / 2, mw, mh);
  TKit::Shadow(motif, 0.8f, 1, 0, 0.5f);
}

// A middle panel (cards folded twice): a gradient ellipse with the ornament and the heading.
void MiddlePanel(TKit& kit, const TTheme& t, const TPanel& p) {
  const float s = std::min(p.W, p.H);
  auto& oval = kit.GradientBox(bkEllipse, p.X + p.W * 0.12f, p.Y + p.H * 0.3f, p.W * 0.76f,
                               p.H * 0.4f, Opaque(t.Paper), Opaque(t.Light), gdFromCenter, 230);
  TKit::Shadow(oval, 1, 2, Rgb(t.Deep), 0.5f);
  kit.Clip(t.Ornament, p.X + p.W / 2, p.Y + p.H * 0.36f, s * 0.3f);
  kit.Arch(t.Subline, Style(t, s * 0.09f, fsItalic, t.Deep), p.X + p.W / 2, p.Y + p.H * 0.18f,
           p.W * 0.8f, 25);
}

// The last panel inside: the verse, a rule, the closing.
void VersePanel(TKit& kit, const TTheme& t, const TPanel& p) {
  const float s = std::min(p.W, p.H), m = s * 0.1f;
  kit.Clip(t.Ornament, p.X + p.W / 2, p.Y + p.H * 0.1f, s * 0.12f);
  auto& verse = kit.Block(t.Verse, {kBookSerif, s * 0.06f, fsItalic, Rgb(t.Ink)}, p.X + p.W / 2,
                          p.Y + p.H * 0.25f, p.W - 2 * m, p.H * 0.4f);
  // A short verse sits in the middle of its room.
  verse.SetPosition(verse.DocLeft(), p.Y + p.H * 0.25f + (p.H * 0.4f - verse.DocHeight()) / 2);
  kit.GradientBox(bkRect, p.X + p.W * 0.3f, p.Y + p.H * 0.7f, p.W * 0.4f, 0.6f, Opaque(t.Paper),
                  Opaque(t.Accent), gdHorizontal);
  kit.Block(t.Closing, {kBookSerif, s * 0.05f, fsItalic, Rgb(t.Deep)}, p.X + p.W / 2,
            p.Y + p.H * 0.74f, p.W - 2 * m, p.H * 0.14f);
}

void Inside(TKit& kit, const TTheme& t, int panels) {
  kit.Paper(Rgb(t.Paper));
  const std::vector<TPanel> p = Panels(kit.PageWidth(), kit.PageHeight(), panels);
  PicturePanel(kit, t, p.front());
  if (panels == 3) MiddlePanel(kit, t, p[1]);
  VersePanel(kit, t, p.back());
}

void Flap(TKit& kit, const TTheme& t) {
  const float w = kit.PageWidth(), h = kit.PageHeight(), s = std::min(w, h);
  kit.GradientBox(bkRect, 0, 0, w, h, Opaque(t.Paper), Opaque(t.Light), gdDiagonalDown);
  auto& frame = kit.Box(bkRoundRect, s * 0.06f, s * 0.06f, w - s * 0.12f, h - s * 0.12f,
                        Rgb(t.Paper), Rgb(t.Accent), 0.4f, 0, 110);
  TKit::Frame(frame, 0.4f, 4, 2, Rgb(t.Accent));
  kit.Clip(t.Motif, w / 2, h * 0.2f, s * 0.45f);
  kit.Wavy(t.Inside, Style(t, s * 0.09f, fsBold, t.Deep), w / 2, h * 0.7f, w * 0.8f, s * 0.4f,
           s * 0.015f);
}

void Back(TKit& kit, const TTheme& t) {
  const float w = kit.PageWidth(), h = kit.PageHeight(), s = std::min(w, h);
  kit.Paper(Rgb(t.Paper));
  auto& seal = kit.GradientBox(bkEllipse, w / 2 - s * 0.15f, h * 0.45f - s * 0.15f, s * 0.3f,
                               s * 0.3f, Opaque(t.Paper), Opaque(t.Light), gdFromCenter);
  TKit::Frame(seal, 0.4f, s * 0.15f, 1.5f, Rgb(t.Accent));
  kit.Clip(t.Ornament, w / 2, h * 0.45f - s * 0.09f, s * 0.18f);
  kit.Line(t.Back, Style(t, s * 0.055f, fsItalic, t.Deep), w / 2, h * 0.45f + s * 0.2f, w * 0.8f);
  kit.GradientBox(bkRect, 0, h - s * 0.1f, w, s * 0.1f, Opaque(t.Light), Opaque(t.Deep),
                  gdHorizontal);
  kit.Line(u"Gestaltet mit Kartolino", {kPlainSans, s * 0.035f, fsBold, Rgb(0xFFFFFF)}, w / 2,
           h - s * 0.075f, w * 0.6f);
}

// A post card has its front only: the picture side carries the closing as well.
void PostcardFront(TKit& kit, const TTheme& t, const TPanel& p) {
  Front(kit, t, p);
  const float s = std::min(p.W, p.H);
  // On a photo ground the closing is light, on paper it is in the deep colour.
  kit.Line(t.Closing, Style(t, s * 0.05f, fsItalic, t.Layout == flBand ? t.Paper : t.Deep),
           p.X + p.W / 2, p.Y + p.H - s * 0.075f, p.W * 0.5f);
}

} // namespace

void BuildTemplate(TdtpDocument& doc, const TTheme& theme, const std::string& pictures) {
  card::DesignCardDocument(doc);
  card::BuildNewCard(doc, theme.Entry.Format);
  TKit kit(doc, pictures);
  for (int i = 0; i < doc.PageCount(); ++i) {
    const std::string name = kit.OnPage(i).Name();
    const TPanel whole{0, 0, kit.PageWidth(), kit.PageHeight()};
    if (theme.Entry.Format == card::TCardFormatId::Postcard)
      PostcardFront(kit, theme, whole);
    else if (name == "Vorderseite")
      Front(kit, theme, whole);
    else if (name == "Innenseite")
      Inside(kit, theme, doc.PageCount() == 4 ? 3 : 2);
    else if (name == "Klappseite")
      Flap(kit, theme);
    else
      Back(kit, theme);
  }
  doc.SetFontEmbedding(true);
  doc.SetCurrentPageIndex(0);
}

} // namespace dtp::tools
