// The fold diagrams of the format dialog. Each shows the printed outside of the flat sheet
// (panels named, fold lines dashed, a curved arrow per fold), an arrow, and the folded card
// a little opened so that what lies under the front can be seen.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/canvas/canvas.h"
#include "platform/core/errors.h"
#include "platform/fonts/font_face.h"
#include "platform/raster/polygon32.h"
#include "tools/art/make_previews.h"

namespace previews {

using namespace dtp;

namespace {

constexpr TColor32 Rgb(uint32_t rgb) {
  return 0xFF000000u | rgb;
}
// The canvas and the text renderer take 0x00BBGGRR.
TColor ToColor(TColor32 c) {
  return static_cast<TColor>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

constexpr TColor32 kFront = Rgb(0xFCDCE3);
constexpr TColor32 kBack = Rgb(0xDCE6F4);
constexpr TColor32 kInside = Rgb(0xFFF1C8);
constexpr TColor32 kFlap = Rgb(0xD8F0DA);
constexpr TColor32 kOutline = Rgb(0x464650);
constexpr TColor32 kShadow = Rgb(0xD4D4DA);
constexpr TColor32 kFold = Rgb(0xC8283C);
constexpr TColor32 kArrow = Rgb(0x2A5AAA);
constexpr TColor32 kText = Rgb(0x28283A);
constexpr TColor32 kCaption = Rgb(0x66666E);

constexpr int kSmallestText = 7;
constexpr int kMargin = 8;
constexpr int kCaptionHeight = 16;
constexpr int kArcRoom = 14;   // beside the sheet, for the fold arrows
constexpr int kArrowGap = 34;  // between the flat sheet and the folded card
constexpr double kLift = 0.07; // how much nearer the opened front edge comes, of its length

struct TPanel {
  double X, Y, W, H; // mm on the flat sheet as drawn
  const char16_t* Label;
  TColor32 Fill;
};

// A panel that folds onto another; the arrow runs from its centre over the fold.
struct TFold {
  int Moving, Onto;
};

struct TPicture {
  double SheetW, SheetH;
  std::vector<TPanel> Panels;
  bool SideBySide; // panels side by side: vertical fold lines, hinge on the left
  std::vector<TFold> Folds;
  double CardW, CardH;
  const char16_t* Under; // what the opened front shows
  TColor32 UnderFill;
  const TPreviewWords* Words = &kGermanWords;
};

struct TBox {
  double X, Y, W, H;
};

TTextFont Font(int size, TColor32 color, uint8_t style) {
  TTextFont font;
  font.Name = "DejaVu Sans";
  font.Style = style;
  font.Height = -size;
  font.Color = ToColor(color);
  return font;
}

// The largest size up to `size` at which the text is at most `maxWidth` wide; 0 when even
// the smallest legible one is wider.
int FittingSize(std::u16string_view text, double maxWidth, int size, uint8_t style = 0) {
  for (; size >= kSmallestText; --size)
    if (TextExtent(Font(size, 0, style), text).X <= maxWidth) return size;
  return 0;
}

// Centred text, made smaller until it fits `maxWidth` (or as small as legible).
void Label(TBitmap32& bitmap, double cx, double cy, std::u16string_view text, double maxWidth,
           int size, TColor32 color, uint8_t style = 0) {
  const TTextFont font =
      Font(std::max(FittingSize(text, maxWidth, size, style), kSmallestText), color, style);
  const TPoint extent = TextExtent(font, text);
  const int x = static_cast<int>(std::lround(cx - extent.X / 2.0));
  const int y = static_cast<int>(std::lround(cy - extent.Y / 2.0));
  DrawText(bitmap, {x, y, x + extent.X + 2, y + extent.Y + 2}, text, font);
}

// Centred text reading upwards, on a solid background of colour `ground`: drawn upright
// onto that colour, then copied turned by a quarter, pixel for pixel.
void UpwardLabel(TBitmap32& bitmap, double cx, double cy, std::u16string_view text, int size,
                 TColor32 color, TColor32 ground) {
  const TTextFont font = Font(size, color, 0);
  const TPoint extent = TextExtent(font, text);
  TBitmap32 upright(extent.X, extent.Y);
  upright.Clear(ground);
  DrawText(upright, upright.BoundsRect(), text, font);
  const int left = static_cast<int>(std::lround(cx - extent.Y / 2.0));
  const int bottom = static_cast<int>(std::lround(cy + extent.X / 2.0));
  for (int y = 0; y < extent.Y; ++y)
    for (int x = 0; x < extent.X; ++x) bitmap.SetPixelS(left + y, bottom - x, upright.Pixel(x, y));
}

// A label for a panel `width` × `height` pixels: across it where it fits at a good size,
// otherwise upwards along a tall panel.
void PanelLabel(TBitmap32& bitmap, double cx, double cy, std::u16string_view text, double width,
                double height, int size, TColor32 ground) {
  if (FittingSize(text, width - 5, size) >= size - 1 || height <= width)
    Label(bitmap, cx, cy, text, width - 5, size, kText);
  else
    UpwardLabel(bitmap, cx, cy, text, std::max(FittingSize(text, height - 8, size), kSmallestText),
                kText, ground);
}

int Px(double v) {
  return static_cast<int>(std::lround(v));
}

void Rect(TCanvas& canvas, const TBox& r, TColor32 fill, TColor32 pen) {
  canvas.Brush = {ToColor(fill), bsSolid, nullptr};
  canvas.Pen = {ToColor(pen), 1, psSolid, pmCopy};
  canvas.Rectangle(Px(r.X), Px(r.Y), Px(r.X + r.W) + 1, Px(r.Y + r.H) + 1);
}

void DashedLine(TCanvas& canvas, double x1, double y1, double x2, double y2) {
  canvas.Pen = {ToColor(kFold), 1, psDash, pmCopy};
  canvas.MoveTo(Px(x1), Px(y1));
  canvas.LineTo(Px(x2), Px(y2));
}

// A stroke with a filled head at its end, pointing along its last piece.
void Arrow(TBitmap32& bitmap, const TPath& path, TColor32 color, double width = 1.6,
           double head = 6) {
  const TPt end = path.back(), before = path[path.size() - 2];
  const double len = std::hypot(end.x - before.x, end.y - before.y);
  const double dx = (end.x - before.x) / len, dy = (end.y - before.y) / len;
  TPath shaft = path;
  shaft.back() = {end.x - dx * head * 0.7, end.y - dy * head * 0.7};
  StrokePath(bitmap, shaft, width, color, false);
  FillPath(bitmap,
           {end,
            {end.x - dx * head - dy * head * 0.55, end.y - dy * head + dx * head * 0.55},
            {end.x - dx * head + dy * head * 0.55, end.y - dy * head - dx * head * 0.55}},
           color);
}

void DrawSheet(TBitmap32& bitmap, const TPicture& p, const TBox& sheet, double scale) {
  TCanvas canvas(bitmap);
  Rect(canvas, {sheet.X + 3, sheet.Y + 3, sheet.W, sheet.H}, kShadow, kShadow);
  for (const TPanel& panel : p.Panels)
    Rect(canvas,
         {sheet.X + panel.X * scale, sheet.Y + panel.Y * scale, panel.W * scale, panel.H * scale},
         panel.Fill, panel.Fill);
  canvas.Brush.Style = bsClear;
  canvas.Pen = {ToColor(kOutline), 1, psSolid, pmCopy};
  canvas.Rectangle(Px(sheet.X), Px(sheet.Y), Px(sheet.X + sheet.W) + 1, Px(sheet.Y + sheet.H) + 1);
  for (size_t i = 0; i + 1 < p.Panels.size(); ++i) {
    const TPanel& panel = p.Panels[i];
    if (p.SideBySide) {
      const double x = sheet.X + (panel.X + panel.W) * scale;
      DashedLine(canvas, x, sheet.Y + 1, x, sheet.Y + sheet.H);
    } else {
      const double y = sheet.Y + (panel.Y + panel.H) * scale;
      DashedLine(canvas, sheet.X + 1, y, sheet.X + sheet.W, y);
    }
  }
  for (const TPanel& panel : p.Panels)
    Label(bitmap, sheet.X + (panel.X + panel.W / 2) * scale,
          sheet.Y + (panel.Y + panel.H / 2) * scale, panel.Label, panel.W * scale - 6, 12, kText);
  // Each arrow arches outside the sheet from the moving panel over its fold.
  for (size_t i = 0; i < p.Folds.size(); ++i) {
    const TPanel& from = p.Panels[static_cast<size_t>(p.Folds[i].Moving)];
    const TPanel& onto = p.Panels[static_cast<size_t>(p.Folds[i].Onto)];
    const double reach = 0.6;
    if (p.SideBySide) {
      const double x1 = sheet.X + (from.X + from.W / 2) * scale;
      const double x2 = sheet.X + (onto.X + onto.W / 2) * scale;
      const double xm = x1 + (x2 - x1) * reach;
      const double y = sheet.Y - 1;
      Arrow(bitmap, Curve({x1, y}, {(x1 + xm) / 2, y - 2 * kArcRoom + 4}, {xm, y}), kArrow);
    } else {
      const double y1 = sheet.Y + (from.Y + from.H / 2) * scale;
      const double y2 = sheet.Y + (onto.Y + onto.H / 2) * scale;
      const double ym = y1 + (y2 - y1) * reach;
      const double x = sheet.X - 1;
      Arrow(bitmap, Curve({x, y1}, {x - 2 * kArcRoom + 4, (y1 + ym) / 2}, {x, ym}), kArrow);
    }
    if (p.Folds.size() > 1) {
      const std::u16string number(1, static_cast<char16_t>(u'1' + i));
      // Beside where the arrow starts, on the side away from where it goes.
      const double side = p.Folds[i].Moving < p.Folds[i].Onto ? -1 : 1;
      const double cx =
          p.SideBySide ? sheet.X + (from.X + from.W / 2) * scale + 6 * side : sheet.X - 5;
      const double cy =
          p.SideBySide ? sheet.Y - 5 : sheet.Y + (from.Y + from.H / 2) * scale + 6 * side;
      Label(bitmap, cx, cy, number, 10, 9, kArrow, fsBold);
    }
  }
}

// The folded card with its front opened a little towards the viewer: the front's free
// edge comes nearer (longer) while it swings over, uncovering part of what lies beneath.
void DrawFolded(TBitmap32& bitmap, const TPicture& p, const TBox& card) {
  TCanvas canvas(bitmap);
  Rect(canvas, {card.X + 3, card.Y + 3, card.W, card.H}, kShadow, kShadow);
  Rect(canvas, card, p.UnderFill, kOutline);
  TPath front;
  TBox under;
  if (p.SideBySide) {
    const double edge = card.X + card.W * 0.56, lift = card.H * kLift;
    front = {{card.X, card.Y},
             {edge, card.Y - lift},
             {edge, card.Y + card.H + lift},
             {card.X, card.Y + card.H}};
    under = {edge, card.Y, card.X + card.W - edge, card.H};
  } else {
    const double edge = card.Y + card.H * 0.56, lift = card.W * kLift * 0.6;
    front = {{card.X, card.Y},
             {card.X + card.W, card.Y},
             {card.X + card.W + lift, edge},
             {card.X - lift, edge}};
    under = {card.X, edge, card.W, card.Y + card.H - edge};
  }
  FillPath(bitmap, front, kFront);
  StrokePath(bitmap, front, 1.1, kOutline, true);
  const TPt c{(front[0].x + front[2].x) / 2, (front[0].y + front[2].y) / 2};
  if (p.SideBySide)
    PanelLabel(bitmap, c.x, c.y, p.Words->Front, front[1].x - front[0].x, card.H, 12, kFront);
  else
    Label(bitmap, c.x, c.y, p.Words->Front, card.W - 6, 12, kText);
  PanelLabel(bitmap, under.X + under.W / 2, under.Y + under.H / 2, p.Under, under.W, under.H, 12,
             p.UnderFill);
}

void Caption(TBitmap32& bitmap, double cx, std::u16string_view text) {
  Label(bitmap, cx, kPreviewHeight - kMargin - kCaptionHeight / 2.0 + 2, text, 120, 11, kCaption);
}

void MiddleArrow(TBitmap32& bitmap, double x1, double x2, double y) {
  Arrow(bitmap, {{x1 + 6, y}, {x2 - 6, y}}, kOutline, 2.2, 8);
}

TBitmap32 Draw(const TPicture& p) {
  TBitmap32 bitmap(kPreviewWidth, kPreviewHeight);
  bitmap.Clear(0xFFFFFFFF);
  const double top = kMargin + (p.SideBySide ? kArcRoom : 0);
  const double left = kMargin + (p.SideBySide ? 0 : kArcRoom);
  const double availW = kPreviewWidth - kMargin - left - kArrowGap;
  const double availH = kPreviewHeight - kMargin - kCaptionHeight - 4 - top;
  // A narrow folded card is drawn larger than the sheet's scale, so its labels stay legible.
  const double grow = p.SideBySide ? 1.25 : 1.0;
  const double cardW = p.CardW * grow, cardH = p.CardH * grow;
  const double tallCard = p.SideBySide ? cardH * (1 + 2 * kLift) : cardH;
  const double scale =
      std::min(availW / (p.SheetW + cardW + 4), availH / std::max(p.SheetH, tallCard));
  const double used = (p.SheetW + cardW) * scale + kArrowGap;
  const double x0 = left + (kPreviewWidth - kMargin - left - used) / 2;
  const double mid = top + availH / 2;
  const TBox sheet{x0, mid - p.SheetH * scale / 2, p.SheetW * scale, p.SheetH * scale};
  const TBox card{x0 + sheet.W + kArrowGap, mid - cardH * scale / 2, cardW * scale, cardH * scale};
  DrawSheet(bitmap, p, sheet, scale);
  DrawFolded(bitmap, p, card);
  MiddleArrow(bitmap, sheet.X + sheet.W + 3, card.X, mid);
  Caption(bitmap, sheet.X + sheet.W / 2, p.Words->Outside);
  Caption(bitmap, card.X + card.W / 2, p.Words->Folded);
  return bitmap;
}

// A post card is printed on its front only; the back stays free for the address.
TBitmap32 DrawPostcard(const TPreviewWords& words) {
  TBitmap32 bitmap(kPreviewWidth, kPreviewHeight);
  bitmap.Clear(0xFFFFFFFF);
  TCanvas canvas(bitmap);
  const double scale = 0.68, w = 148 * scale, h = 105 * scale, gap = 26;
  const double y = (kPreviewHeight - h - kCaptionHeight) / 2;
  const double x1 = (kPreviewWidth - 2 * w - gap) / 2, x2 = x1 + w + gap;
  Rect(canvas, {x1 + 3, y + 3, w, h}, kShadow, kShadow);
  Rect(canvas, {x1, y, w, h}, kFront, kOutline);
  Label(bitmap, x1 + w / 2, y + h / 2, words.Front, w - 6, 13, kText);
  Rect(canvas, {x2 + 3, y + 3, w, h}, kShadow, kShadow);
  Rect(canvas, {x2, y, w, h}, Rgb(0xFFFFFF), kOutline);
  // Stamp, dividing line and address lines.
  canvas.Brush.Style = bsClear;
  canvas.Pen = {ToColor(kCaption), 1, psDot, pmCopy};
  canvas.Rectangle(Px(x2 + w - 20), Px(y + 6), Px(x2 + w - 6), Px(y + 23));
  canvas.Pen.Style = psSolid;
  canvas.MoveTo(Px(x2 + w / 2), Px(y + 8));
  canvas.LineTo(Px(x2 + w / 2), Px(y + h - 8));
  for (int i = 0; i < 3; ++i) {
    const int ly = Px(y + h * 0.5 + i * 9);
    canvas.MoveTo(Px(x2 + w / 2 + 6), ly);
    canvas.LineTo(Px(x2 + w - 8), ly);
  }
  Label(bitmap, x2 + w / 4, y + h / 2, words.Back, w / 2 - 6, 11, kText);
  MiddleArrow(bitmap, x1 + w + 3, x2, y + h / 2);
  Label(bitmap, x1 + w / 2, y + h + kCaptionHeight / 2.0 + 4, words.Printed, w, 11, kCaption);
  Label(bitmap, x2 + w / 2, y + h + kCaptionHeight / 2.0 + 4, words.Blank, w, 11, kCaption);
  return bitmap;
}

} // namespace

TPath Curve(TPt a, TPt c, TPt b, int steps) {
  TPath path;
  for (int i = 0; i <= steps; ++i) {
    const double t = double(i) / steps, u = 1 - t;
    path.push_back(
        {u * u * a.x + 2 * u * t * c.x + t * t * b.x, u * u * a.y + 2 * u * t * c.y + t * t * b.y});
  }
  return path;
}

void FillPath(TBitmap32& bitmap, const TPath& path, TColor32 color) {
  TPolygon32 polygon;
  polygon.FillMode = pfWinding;
  for (const TPt& p : path) polygon.Add(p.x, p.y);
  polygon.DrawFill(bitmap, color);
}

void StrokePath(TBitmap32& bitmap, const TPath& path, double width, TColor32 color, bool closed) {
  TPolygon32 polygon;
  polygon.Closed = closed;
  for (const TPt& p : path) polygon.Add(p.x, p.y);
  polygon.StrokeOutline(FixedFromFloat(width / 2)).DrawFill(bitmap, color);
}

TBitmap32 FormatPreview(int picture, const TPreviewWords& words) {
  const TPreviewWords& w = words;
  switch (picture) {
  case 0: // once folded, portrait card: the outside lies back | front
    return Draw({210,
                 148,
                 {{0, 0, 105, 148, w.Back, kBack}, {105, 0, 105, 148, w.Front, kFront}},
                 true,
                 {{0, 1}},
                 105,
                 148,
                 w.Inside,
                 kInside,
                 &w});
  case 1: // once folded at the top, landscape card
    return Draw({148,
                 210,
                 {{0, 0, 148, 105, w.Back, kBack}, {0, 105, 148, 105, w.Front, kFront}},
                 false,
                 {{0, 1}},
                 148,
                 105,
                 w.Inside,
                 kInside,
                 &w});
  case 4: // three portrait panels of 99 mm; the flap folds in first, then the front over it
    return Draw({297,
                 210,
                 {{0, 0, 99, 210, w.Flap, kFlap},
                  {99, 0, 99, 210, w.Back, kBack},
                  {198, 0, 99, 210, w.Front, kFront}},
                 true,
                 {{0, 1}, {2, 1}},
                 99,
                 210,
                 w.Flap,
                 kFlap,
                 &w});
  case 5:
    return Draw({210,
                 297,
                 {{0, 0, 210, 99, w.Flap, kFlap},
                  {0, 99, 210, 99, w.Back, kBack},
                  {0, 198, 210, 99, w.Front, kFront}},
                 false,
                 {{0, 1}, {2, 1}},
                 210,
                 99,
                 w.Flap,
                 kFlap,
                 &w});
  case 8:
    return DrawPostcard(w);
  default:
    throw EDtpError("No preview picture " + std::to_string(picture));
  }
}

} // namespace previews
