/*
 * Plays metafile records onto a canvas. TPlayer keeps the device context (Dc), an object table and
 * a stack of saved contexts, and maps logical coordinates to canvas pixels through a composed
 * matrix. Begin sets m_Xf and m_Scale, which the drawing methods read, and loads pen, brush, fill
 * mode and clip onto the canvas, where a hook may override them. Between BeginPath and EndPath,
 * shapes collect as device-space figures in m_Path instead of being drawn; DrawPath later fills or
 * strokes them. Drawing steps charge an estimated cost against a budget sized from the visible
 * box, and bad records throw ESkipRecord.
 */
#include "platform/metafile/metafile_player.h"

#include <algorithm>
#include <cmath>

#include "platform/core/limits.h"
#include "platform/core/numeric.h"
#include "platform/fonts/font_face.h"
#include "platform/metafile/metafile_records.h"

namespace dtp::metafile {

namespace {

// Caps on the saved-context stack depth and on the pixel pen width and font height handed to the
// canvas.
constexpr size_t kMaxSavedStates = 4096;
constexpr int kMaxPenWidth = 16384;
constexpr int kMaxFontHeight = 8192;

int32_t ToPixel(double v) {
  return RoundToPixel(v);
}

TPoint ToPixel(const TFloatPoint& p) {
  return {ToPixel(p.X), ToPixel(p.Y)};
}

// The part of r inside the bitmap, as a product of its sides (0 when empty).
int64_t AreaInside(const TBitmap32& bitmap, int64_t l, int64_t t, int64_t r, int64_t b) {
  l = std::clamp<int64_t>(l, 0, bitmap.Width()), r = std::clamp<int64_t>(r, 0, bitmap.Width());
  t = std::clamp<int64_t>(t, 0, bitmap.Height()), b = std::clamp<int64_t>(b, 0, bitmap.Height());
  // Example: for a 100x50 bitmap and the rectangle (-10,-10)-(20,200), the corners clamp to
  // (0,0)-(20,50), giving 1000. An inverted rectangle gives 0 through the max.
  return std::max<int64_t>(0, r - l) * std::max<int64_t>(0, b - t);
}

// Each call builds a new shared object, so no two callers receive the same stock pen or brush.
TObjectPtr MakePen(TColor color, uint32_t style) {
  auto o = std::make_shared<TGdiObject>();
  o->Kind = okPen, o->Color = color, o->PenStyle = style;
  return o;
}

TObjectPtr MakeBrush(TColor color, uint32_t style) {
  auto o = std::make_shared<TGdiObject>();
  o->Kind = okBrush, o->Color = color, o->BrushStyle = style;
  return o;
}

} // namespace

// Rounds each point to a pixel and drops a point that lands on the same pixel as the one before
// it. If two or more input points collapse to one pixel, that pixel is repeated. For example, two
// points both rounding to (3,4) yield [(3,4),(3,4)], while a one-point input stays one point.
std::vector<TPoint> PixelPath(std::span<const TFloatPoint> points) {
  std::vector<TPoint> out;
  for (const TFloatPoint& p : points) {
    const TPoint q = ToPixel(p);
    if (out.empty() || !(q == out.back())) out.push_back(q);
  }
  if (out.size() == 1 && points.size() >= 2) out.push_back(out.front());
  return out;
}

// Maps a stock index to a freshly made object. DC_BRUSH and DC_PEN get the same defaults as the
// white brush and black pen. Indices in the font range get an okFont object with default fields.
// Unknown indices give nullptr, which Object turns into a skipped record.
TObjectPtr StockObject(uint32_t index) {
  switch (index) {
  case WHITE_BRUSH:
    return MakeBrush(clWhite, BS_SOLID);
  case LTGRAY_BRUSH:
    return MakeBrush(0xC0C0C0, BS_SOLID);
  case GRAY_BRUSH:
    return MakeBrush(0x808080, BS_SOLID);
  case DKGRAY_BRUSH:
    return MakeBrush(0x404040, BS_SOLID);
  case BLACK_BRUSH:
    return MakeBrush(clBlack, BS_SOLID);
  case NULL_BRUSH:
    return MakeBrush(clBlack, BS_NULL);
  case WHITE_PEN:
    return MakePen(clWhite, PS_SOLID);
  case BLACK_PEN:
    return MakePen(clBlack, PS_SOLID);
  case NULL_PEN:
    return MakePen(clBlack, PS_NULL);
  case DC_BRUSH:
    return MakeBrush(clWhite, BS_SOLID);
  case DC_PEN:
    return MakePen(clBlack, PS_SOLID);
  case DEFAULT_PALETTE: // among the fonts' numbers, but selecting it leaves the font alone
    return std::make_shared<TGdiObject>();
  default:
    if (index >= OEM_FIXED_FONT && index <= DEFAULT_GUI_FONT) {
      auto o = std::make_shared<TGdiObject>();
      o->Kind = okFont;
      return o;
    }
    return nullptr;
  }
}

// Converts a stored brush into a canvas brush. A hatch index beyond HS_DIAGCROSS falls back to
// solid. Pattern kinds keep the default style and borrow a raw pointer to the object's Pattern, so
// that object must outlive the canvas's use of the brush.
TBrush BrushOf(const TGdiObject& brush) {
  TBrush b;
  b.Color = brush.Color;
  // Indexed directly by the hatch value, so the order must follow the HS_ constants up to
  // HS_DIAGCROSS.
  static const TBrushStyle hatches[] = {bsHorizontal, bsVertical, bsFDiagonal,
                                        bsBDiagonal,  bsCross,    bsDiagCross};
  switch (brush.BrushStyle) {
  case BS_NULL:
    b.Style = bsClear;
    break;
  case BS_HATCHED:
    b.Style = brush.Hatch <= HS_DIAGCROSS ? hatches[brush.Hatch] : bsSolid;
    break;
  case BS_PATTERN:
  case BS_DIBPATTERN:
  case BS_DIBPATTERNPT:
    b.Bitmap = brush.Pattern.get();
    break;
  default:
    break;
  }
  return b;
}

// Composes in row-vector order, as Map applies the matrix: the result maps a point by this matrix
// first and then by n. Example: this translates by Dx=5 and n scales by M11=2, so r.Dx is 10 and
// x=0 goes to 5 and then to 10.
TMatrix TMatrix::Then(const TMatrix& n) const {
  TMatrix r;
  r.M11 = M11 * n.M11 + M12 * n.M21;
  r.M12 = M11 * n.M12 + M12 * n.M22;
  r.M21 = M21 * n.M11 + M22 * n.M21;
  r.M22 = M21 * n.M12 + M22 * n.M22;
  r.Dx = Dx * n.M11 + Dy * n.M21 + n.Dx;
  r.Dy = Dx * n.M12 + Dy * n.M22 + n.Dy;
  return r;
}

// Held within a range a float keeps (and far beyond any canvas); NaN gives 0.
TFloatPoint TMatrix::Map(double x, double y) const {
  // v == v is false only for NaN.
  const auto f = [](double v) {
    return v == v ? static_cast<float>(std::clamp(v, -kFarPixel * 4, kFarPixel * 4)) : 0.0f;
  };
  return {f(x * M11 + y * M21 + Dx), f(x * M12 + y * M22 + Dy)};
}

TPlayer::TPlayer(TCanvas& canvas, const TRect& box, bool enhanced, const TFrame& frame,
                 size_t objectSlots, const TMetafile::TRecordHook& hook)
    : m_Canvas(canvas), m_Box(box), m_Enhanced(enhanced), m_Frame(frame), m_Hook(hook), m_Scale(1),
      m_CanvasClip(canvas.ClipRect()), m_CanvasArea(canvas.ClipArea()) {
  // The table size is fixed here. Store rejects index 0 and anything past the end, while StoreFree
  // may fill any empty slot, including 0.
  Objects.resize(objectSlots);
  Dc.Pen = StockObject(BLACK_PEN);
  Dc.Brush = StockObject(WHITE_BRUSH);
  Dc.Font = StockObject(SYSTEM_FONT);
  // A WMF starts with window and viewport equal to the frame, so its logical units are frame units
  // until the picture changes them.
  if (!m_Enhanced) {
    // As a program playing the picture into a rectangle sets the context up: the frame is
    // both window and viewport, anisotropic.
    Dc.MapMode = MM_ANISOTROPIC;
    Dc.WinOrgX = Dc.VpOrgX = frame.Left, Dc.WinOrgY = Dc.VpOrgY = frame.Top;
    Dc.WinExtX = Dc.VpExtX = frame.Width, Dc.WinExtY = Dc.VpExtY = frame.Height;
  }
  // The budget grows with the part of the box that can be seen: a picture drawn large may
  // do more than its thumbnail.
  int64_t l = std::min(box.Left, box.Right), t = std::min(box.Top, box.Bottom);
  int64_t r = std::max(box.Left, box.Right), b = std::max(box.Top, box.Bottom);
  if (m_CanvasClip) {
    l = std::max<int64_t>(l, m_CanvasClip->Left), t = std::max<int64_t>(t, m_CanvasClip->Top);
    r = std::min<int64_t>(r, m_CanvasClip->Right), b = std::min<int64_t>(b, m_CanvasClip->Bottom);
  }
  // The budget never falls below kMetafileWorkFloor, so a box entirely off the canvas still allows
  // some work.
  m_Budget = std::max(limits::kMetafileWorkFloor,
                      limits::kMetafileWorkPerPixel * AreaInside(canvas.Bitmap(), l, t, r, b));
}

// Puts back the clip rectangle, or no clip, and the clip area the canvas had at construction,
// whatever clip playback set in between.
TPlayer::~TPlayer() {
  if (m_CanvasClip)
    m_Canvas.SetClipRect(*m_CanvasClip);
  else
    m_Canvas.ClearClip();
  m_Canvas.SetClipArea(m_CanvasArea);
}

// Logical units to canvas pixels: world transform (EMF), window to viewport by the map
// mode onto the device, the frame's part of that device onto the box. A WMF's device is
// its frame: until it sets a viewport of its own, its window maps onto the box.
TMatrix TPlayer::Transform() const {
  const double bw = m_Box.Width(), bh = m_Box.Height();
  double sx = 1, sy = 1;
  // The metric modes measure y upward, hence the negated sy. Example: MM_LOMETRIC has 10 units per
  // mm, so at 4 device pixels per mm sx is 0.4 and sy is -0.4.
  const auto metric = [&](double unitsPerMm) {
    sx = m_Frame.DevicePerMmX / unitsPerMm, sy = -m_Frame.DevicePerMmY / unitsPerMm;
  };
  switch (Dc.MapMode) {
  case MM_LOMETRIC:
    metric(10);
    break;
  case MM_HIMETRIC:
    metric(100);
    break;
  case MM_LOENGLISH:
    metric(100 / 25.4);
    break;
  case MM_HIENGLISH:
    metric(1000 / 25.4);
    break;
  case MM_TWIPS:
    metric(1440 / 25.4);
    break;
  case MM_ISOTROPIC:
  case MM_ANISOTROPIC:
    // With MM_ISOTROPIC both axes take the smaller magnitude and keep their own signs, so sx=2,
    // sy=-3 becomes 2, -2. Modes not listed keep 1:1.
    sx = Dc.VpExtX / Dc.WinExtX, sy = Dc.VpExtY / Dc.WinExtY;
    if (Dc.MapMode == MM_ISOTROPIC) {
      const double s = std::min(std::abs(sx), std::abs(sy));
      sx = std::copysign(s, sx), sy = std::copysign(s, sy);
    }
    break;
  default:
    break;
  }
  TMatrix page;
  page.M11 = sx, page.M22 = sy;
  // Chosen so that the window origin lands on the viewport origin: WinOrg*s + Dx equals VpOrg.
  page.Dx = Dc.VpOrgX - Dc.WinOrgX * sx, page.Dy = Dc.VpOrgY - Dc.WinOrgY * sy;
  TMatrix box;
  // Maps the frame rectangle onto m_Box: frame.Left goes to box.Left, and frame.Left+Width goes to
  // box.Left+bw.
  box.M11 = bw / m_Frame.Width, box.M22 = bh / m_Frame.Height;
  box.Dx = m_Box.Left - m_Frame.Left * box.M11, box.Dy = m_Box.Top - m_Frame.Top * box.M22;
  // The world transform is applied first, then the page mapping, then the box mapping.
  return Dc.World.Then(page).Then(box);
}

void TPlayer::Begin(uint32_t type) {
  // Recomputed on each call because the map mode, world transform or extents may have changed
  // since the last record.
  m_Xf = Transform();
  const double det = m_Xf.M11 * m_Xf.M22 - m_Xf.M12 * m_Xf.M21;
  // The square root of the area factor is an average linear scale: axis scales of 2 and 3 give
  // about 2.45. A non-finite determinant gives 0, which later makes pens 1 pixel wide and skips
  // text.
  m_Scale = std::isfinite(det) ? std::sqrt(std::abs(det)) : 0;

  const TGdiObject& pen = *Dc.Pen;
  TPen p;
  p.Color = pen.Color;
  static const TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear};
  const uint32_t style = pen.PenStyle & PS_STYLE_MASK;
  // The table is indexed by the PS_ value up to PS_NULL. Larger styles, such as alternate or user
  // styles, start as solid here.
  p.Style = style <= PS_NULL ? styles[style] : psSolid;
  const double width = pen.PenWidth * m_Scale;
  p.Mode = Dc.Rop2 == R2_XORPEN ? pmXor : pmCopy;
  // A non-positive width, or a scaled width below 1 or NaN, gives 1 pixel. Otherwise the width is
  // rounded and capped at kMaxPenWidth. Example: PenWidth 4 at scale 0.5 gives 2.
  p.Width = pen.PenWidth <= 0 || !(width >= 1) ? 1 : std::min(RoundToInt(width), kMaxPenWidth);
  if (style == PS_ALTERNATE && p.Width == 1) p.Dashes = {1, 1}; // every other pixel
  // May switch the style to solid and add dash lengths, caps and joins.
  if (pen.Extended) PenShape(pen, p);
  m_Canvas.Pen = p;

  const TBrush b = BrushOf(*Dc.Brush);
  m_Canvas.Brush = b;
  m_Canvas.FillMode = Dc.FillMode;
  ApplyClip();
  m_BrushForced = false;
  // The hook may change canvas state. A brush that differs from the one just set, in colour, style
  // or bitmap, is recorded in m_BrushForced.
  if (m_Hook) {
    m_Hook(m_Canvas, type);
    const TBrush& forced = m_Canvas.Brush;
    m_BrushForced = forced.Color != b.Color || forced.Style != b.Style || forced.Bitmap != b.Bitmap;
  }
}

// Extended pens: a geometric one ends and turns as its style says and dashes in lengths
// that grow with it (stock styles by its width, user styles in logical units); a
// cosmetic one dashes a user style in pixels.
void TPlayer::PenShape(const TGdiObject& pen, TPen& p) const {
  const uint32_t style = pen.PenStyle & PS_STYLE_MASK;
  const bool geometric = (pen.PenStyle & PS_TYPE_MASK) == PS_GEOMETRIC;
  if (style == PS_USERSTYLE) {
    p.Style = psSolid;
    for (const float e : pen.StyleEntries)
      p.Dashes.push_back(geometric ? float(std::min(e * m_Scale, 1e7)) : e);
  }
  if (!geometric) return;
  p.Geometric = true;
  switch (pen.PenStyle & PS_ENDCAP_MASK) {
  case PS_ENDCAP_SQUARE:
    p.Stroke.Cap = lcSquare;
    break;
  case PS_ENDCAP_FLAT:
    p.Stroke.Cap = lcFlat;
    break;
  default:
    p.Stroke.Cap = lcRound;
  }
  switch (pen.PenStyle & PS_JOIN_MASK) {
  case PS_JOIN_BEVEL:
    p.Stroke.Join = ljBevel;
    break;
  case PS_JOIN_MITER:
    p.Stroke.Join = ljMiter;
    break;
  default:
    p.Stroke.Join = ljRound;
  }
  p.Stroke.MiterLimit = Dc.MiterLimit;
  // Stock dash patterns in multiples of the pixel width, indexed from PS_DASH: a dash pen 4 pixels
  // wide becomes {12,4}.
  static const std::vector<float> stock[] = {{3, 1}, {1, 1}, {3, 1, 1, 1}, {3, 1, 1, 1, 1, 1}};
  if (style >= PS_DASH && style <= PS_DASHDOTDOT) {
    p.Style = psSolid;
    for (const float e : stock[style - PS_DASH]) p.Dashes.push_back(e * float(p.Width));
  }
}

// --- objects and state ---

TObjectPtr TPlayer::Object(uint32_t index) const {
  TObjectPtr o;
  // The stock flag selects a fresh stock object; otherwise the index reads the table. An empty
  // slot, an out-of-range index or an unknown stock index throws, so callers always get a non-null
  // object.
  if (index & ENHMETA_STOCK_OBJECT)
    o = StockObject(index & ~ENHMETA_STOCK_OBJECT);
  else if (index < Objects.size())
    o = Objects[index];
  if (!o) throw ESkipRecord("no such object");
  return o;
}

// Kinds other than pen, brush and font change nothing. Dc shares ownership, so deleting the table
// slot later leaves a selected object alive.
void TPlayer::Select(uint32_t index) {
  const TObjectPtr o = Object(index);
  if (o->Kind == okPen) Dc.Pen = o;
  if (o->Kind == okBrush) Dc.Brush = o;
  if (o->Kind == okFont) Dc.Font = o;
}

void TPlayer::Delete(uint32_t index) {
  // Out-of-range indices are ignored without error.
  if (index < Objects.size()) Objects[index].reset();
}

void TPlayer::Store(uint32_t index, TObjectPtr object) {
  if (index == 0 || index >= Objects.size()) throw ESkipRecord("object index out of range");
  Objects[index] = std::move(object);
}

void TPlayer::StoreFree(TObjectPtr object) {
  // Takes the first empty slot, counting up from 0.
  for (TObjectPtr& slot : Objects)
    if (!slot) {
      slot = std::move(object);
      return;
    }
  throw ESkipRecord("object table full");
}

void TPlayer::SaveDC() {
  // Saves beyond kMaxSavedStates are dropped without error.
  if (m_Saved.size() < kMaxSavedStates) m_Saved.push_back(Dc);
}

void TPlayer::RestoreDC(int32_t which) {
  const int64_t n = static_cast<int64_t>(m_Saved.size());
  // A negative value counts back from the top, and a positive one is a 1-based position from the
  // bottom. With 3 saved: -1 gives keep=2, restoring m_Saved[2] and leaving 2; 2 gives keep=1,
  // restoring m_Saved[1] and leaving 1. Zero or out of range skips the record.
  const int64_t keep = which < 0 ? n + which : int64_t(which) - 1;
  if (which == 0 || keep < 0 || keep >= n) throw ESkipRecord("no such saved state");
  Dc = m_Saved[static_cast<size_t>(keep)];
  m_Saved.resize(static_cast<size_t>(keep));
}

void TPlayer::SetWorld(const TMatrix& m, uint32_t mode) {
  // Every entry is checked before Dc.World changes, so a rejected record leaves the transform as
  // it was.
  for (double v : {m.M11, m.M12, m.M21, m.M22, m.Dx, m.Dy})
    if (!std::isfinite(v) || std::abs(v) > 1e9) throw ESkipRecord("bad transform");
  switch (mode) {
  case MWT_IDENTITY:
    Dc.World = TMatrix();
    break;
  case MWT_LEFTMULTIPLY:
    // Left multiply applies m before the existing world transform; right multiply applies it
    // after.
    Dc.World = m.Then(Dc.World);
    break;
  case MWT_RIGHTMULTIPLY:
    Dc.World = Dc.World.Then(m);
    break;
  case MWT_SET:
    Dc.World = m;
    break;
  default:
    throw ESkipRecord("bad transform mode");
  }
}

// --- drawing ---

void TPlayer::Spend(int64_t cost) {
  // m_Spent accumulates over the whole playback. Going past the budget throws EMetafileError
  // rather than ESkipRecord.
  m_Spent += cost;
  if (m_Spent > m_Budget) throw EMetafileError(kMsgMetafileTooMuchWork);
}

void TPlayer::ChargeArea(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t extra) {
  // Corners are normalized first. Only the part on the bitmap is charged, plus extra.
  Spend(AreaInside(m_Canvas.Bitmap(), std::min(left, right), std::min(top, bottom),
                   std::max(left, right), std::max(top, bottom)) +
        extra);
}

void TPlayer::Charge(std::span<const TPoint> points, bool closed) {
  const int counts[] = {static_cast<int>(points.size())};
  // A closed shape counts as one part made of all its points; an open one passes no counts, so
  // ChargeParts walks it as a single chain.
  ChargeParts(points, closed ? std::span<const int>(counts) : std::span<const int>(), closed);
}

// The canvas allocates and sweeps one mask of the extent the pen can reach; a one-pixel pen
// walks each segment (cut to the mask beyond 2^16 pixels), a wide one fills each segment's
// stroke, which cannot cover more than the mask, crossing its rows; a fill crosses each
// edge's rows.
void TPlayer::ChargeParts(std::span<const TPoint> points, std::span<const int> counts,
                          bool closed) {
  if (points.empty()) return;
  const TPen& pen = m_Canvas.Pen;
  const bool stroke = pen.Style != psClear;
  const bool fill = closed && m_Canvas.Brush.Style != bsClear;
  const int64_t width = std::max(1, pen.Width);
  int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
  for (const TPoint& p : points) {
    x0 = std::min<int64_t>(x0, p.X), y0 = std::min<int64_t>(y0, p.Y);
    x1 = std::max<int64_t>(x1, p.X), y1 = std::max<int64_t>(y1, p.Y);
  }
  const TBitmap32& bitmap = m_Canvas.Bitmap();
  // The base cost is the pen-widened bounding box clipped to the bitmap, plus one unit per point.
  const int64_t mask = AreaInside(bitmap, x0 - width, y0 - width, x1 + width + 1, y1 + width + 1);
  const int64_t rows = std::clamp<int64_t>(y1 - y0 + 2 * width + 1, 0, bitmap.Height());
  int64_t cost = mask + static_cast<int64_t>(points.size());
  // A wide dashed pen strokes every dash on its own, seen or not.
  double period = 0;
  for (const float d : pen.Dashes) period += std::max(0.0f, d);
  const bool dashed = stroke && width > 1 && period >= 1;
  const auto segment = [&](TPoint a, TPoint b) {
    const int64_t dx = std::llabs(int64_t(b.X) - a.X), dy = std::llabs(int64_t(b.Y) - a.Y);
    // Example: a dash period of 16 over a 160-pixel segment charges (10+1)*64 = 704.
    if (dashed) cost += (static_cast<int64_t>(double(std::max(dx, dy)) / period) + 1) * 64;
    if (stroke)
      cost += width == 1 ? std::min<int64_t>(std::max(dx, dy), int64_t(1) << 16)
                         : std::min<int64_t>((std::max(dx, dy) + width) * width, mask) +
                               std::min(dy + width, rows);
    if (fill) cost += std::min(dy, rows);
  };
  const auto part = [&](std::span<const TPoint> p, bool shut) {
    for (size_t i = 0; i + 1 < p.size(); ++i) segment(p[i], p[i + 1]);
    if (shut && p.size() >= 2) segment(p.back(), p.front());
  };
  if (counts.empty()) {
    part(points, false);
  } else {
    size_t at = 0;
    for (const int c : counts) {
      // A count beyond the remaining points is cut to what is left, and a negative count becomes
      // 0.
      const size_t n = std::min(static_cast<size_t>(std::max(c, 0)), points.size() - at);
      part(points.subspan(at, n), true);
      at += n;
    }
  }
  Spend(cost);
}

// Hatches on an opaque background first paint the background colour.
void TPlayer::FillBackground(const std::function<void()>& draw) {
  const TBrush brush = m_Canvas.Brush;
  // The draw closure runs twice in this case, so any charge inside it is paid for both passes.
  if (Dc.BkMode == OPAQUE && !brush.Bitmap && brush.Style != bsSolid && brush.Style != bsClear) {
    const TPen pen = m_Canvas.Pen;
    m_Canvas.Pen.Style = psClear;
    m_Canvas.Brush = TBrush{Dc.BkColor, bsSolid, nullptr};
    draw();
    m_Canvas.Pen = pen;
    m_Canvas.Brush = brush;
  }
  draw();
}

void TPlayer::Shape(std::vector<TFloatPoint> points, bool closed) {
  if (points.empty()) return;
  // Inside a path, the device-space points are stored as a figure, and rounding to pixels waits
  // until the path is drawn.
  if (m_InPath) {
    m_Path.push_back({std::move(points), closed});
    return;
  }
  const std::vector<TPoint> px = PixelPath(points);
  if (closed) {
    FillBackground([&] {
      Charge(px, true);
      m_Canvas.Polygon(px);
    });
  } else {
    Charge(px, false);
    m_Canvas.Polyline(px);
  }
}

void TPlayer::MoveTo(double x, double y) {
  Dc.CurX = x, Dc.CurY = y;
  // Inside a path, each move starts a new one-point open figure.
  if (m_InPath) m_Path.push_back({{Dev(x, y)}, false});
}

void TPlayer::LineTo(double x, double y) {
  const TFloatPoint to = Dev(x, y);
  if (m_InPath) {
    // Starts a figure at the current position when there is none or the last one is closed.
    if (m_Path.empty() || m_Path.back().Closed) m_Path.push_back({{Dev(Dc.CurX, Dc.CurY)}, false});
    m_Path.back().Points.push_back(to);
  } else {
    const TPoint a = ToPixel(Dev(Dc.CurX, Dc.CurY)), b = ToPixel(to);
    const TPoint line[] = {a, b};
    Charge(line, false);
    m_Canvas.MoveTo(a.X, a.Y);
    m_Canvas.LineTo(b.X, b.Y);
  }
  // The current position is kept in logical units and mapped again at each use.
  Dc.CurX = x, Dc.CurY = y;
}

void TPlayer::Poly(std::span<const TFloatPoint> points, bool closed, bool fromCurrent) {
  std::vector<TFloatPoint> dev;
  dev.reserve(points.size() + 1);
  // From the current position, an empty list changes nothing. Inside a path, each point becomes a
  // LineTo, extending the open figure.
  if (fromCurrent) {
    if (points.empty()) return;
    if (m_InPath) {
      for (const TFloatPoint& p : points) LineTo(p.X, p.Y);
      return;
    }
    dev.push_back(Dev(Dc.CurX, Dc.CurY));
    // Outside a path, the current position moves to the last point before drawing.
    Dc.CurX = points.back().X, Dc.CurY = points.back().Y;
  }
  for (const TFloatPoint& p : points) dev.push_back(Dev(p.X, p.Y));
  Shape(std::move(dev), closed);
}

void TPlayer::PolyPoly(std::span<const TFloatPoint> points, std::span<const uint32_t> counts,
                       bool closed) {
  size_t at = 0;
  // Inside a path, or for open lines, each part is handled as its own Poly. Closed parts outside a
  // path are drawn with one PolyPolygon call and charged once.
  if (m_InPath || !closed) {
    for (const uint32_t c : counts) {
      const size_t n = std::min<size_t>(c, points.size() - at);
      Poly(points.subspan(at, n), closed, false);
      at += n;
    }
    return;
  }
  std::vector<TPoint> px;
  std::vector<int> parts;
  std::vector<TFloatPoint> dev;
  for (const uint32_t c : counts) {
    const size_t n = std::min<size_t>(c, points.size() - at);
    dev.clear();
    for (const TFloatPoint& p : points.subspan(at, n)) dev.push_back(Dev(p.X, p.Y));
    const std::vector<TPoint> part = PixelPath(dev);
    px.insert(px.end(), part.begin(), part.end());
    parts.push_back(static_cast<int>(part.size()));
    at += n;
  }
  FillBackground([&] {
    ChargeParts(px, parts, true);
    m_Canvas.PolyPolygon(px, parts);
  });
}

void TPlayer::Bezier(std::span<const TFloatPoint> points, bool fromCurrent) {
  // Control points are rounded to pixels before flattening. With fewer than four of them nothing
  // is drawn and the current position stays put.
  const TFloatPoint start = Dev(Dc.CurX, Dc.CurY);
  std::vector<TPoint> control;
  if (fromCurrent) control.push_back(ToPixel(start));
  for (const TFloatPoint& p : points) control.push_back(ToPixel(Dev(p.X, p.Y)));
  if (control.size() < 4) return;
  const std::vector<TPoint> line = FlattenBezier(control);
  std::vector<TFloatPoint> dev;
  for (const TPoint& p : line) dev.push_back({float(p.X), float(p.Y)});
  if (fromCurrent) {
    const size_t segments = points.size() / 3;
    // The current position moves to the end of the last complete three-point segment: 7 points
    // give 2 segments and points[5].
    Dc.CurX = points[segments * 3 - 1].X, Dc.CurY = points[segments * 3 - 1].Y;
    if (m_InPath) {
      if (m_Path.empty() || m_Path.back().Closed) m_Path.push_back({{start}, false});
      // The first flattened point equals start, which the figure already holds, so it is skipped.
      m_Path.back().Points.insert(m_Path.back().Points.end(), dev.begin() + 1, dev.end());
      return;
    }
  }
  Shape(std::move(dev), false);
}

namespace {

// True when the matrix has no rotation or shear, so an axis-aligned rectangle stays axis-aligned
// after mapping.
bool Aligned(const TMatrix& m) {
  return m.M12 == 0 && m.M21 == 0;
}

} // namespace

void TPlayer::Rectangle(double l, double t, double r, double b) {
  // Without rotation or shear, the canvas draws the rounded corners directly. Otherwise, or inside
  // a path, the four mapped corners become a closed polygon.
  if (!m_InPath && Aligned(m_Xf)) {
    const TPoint a = ToPixel(Dev(l, t)), c = ToPixel(Dev(r, b));
    const TPoint corners[] = {a, {c.X, a.Y}, c, {a.X, c.Y}};
    FillBackground([&] {
      Charge(corners, true);
      m_Canvas.Rectangle(a.X, a.Y, c.X, c.Y);
    });
    return;
  }
  Shape({Dev(l, t), Dev(r, t), Dev(r, b), Dev(l, b)}, true);
}

void TPlayer::Ellipse(double l, double t, double r, double b) {
  if (!m_InPath && Aligned(m_Xf)) {
    const TPoint a = ToPixel(Dev(l, t)), c = ToPixel(Dev(r, b));
    const TPoint corners[] = {a, {c.X, a.Y}, c, {a.X, c.Y}};
    FillBackground([&] {
      Charge(corners, true);
      m_Canvas.Ellipse(a.X, a.Y, c.X, c.Y);
    });
    return;
  }
  std::vector<TFloatPoint> dev;
  // Start and end are both at the right middle point, which EllipseArcPoints is given for a full
  // turn.
  for (const TFloatPoint& p : EllipseArcPoints(l, t, r, b, r, (t + b) / 2, r, (t + b) / 2))
    dev.push_back(Dev(p.X, p.Y));
  Shape(std::move(dev), true);
}

void TPlayer::RoundRect(double l, double t, double r, double b, double w, double h) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  // Radii are half of the corner sizes, capped at half of each side. A zero radius gives a plain
  // rectangle.
  const double rx = std::min(std::abs(w) / 2, (r - l) / 2),
               ry = std::min(std::abs(h) / 2, (b - t) / 2);
  if (!(rx > 0 && ry > 0)) return Rectangle(l, t, r, b);
  std::vector<TFloatPoint> dev;
  // Quarter arcs corner by corner, counter-clockwise from the top right.
  const double cx[] = {r - rx, l + rx, l + rx, r - rx}, cy[] = {t + ry, t + ry, b - ry, b - ry};
  // Steps per quarter follow the scaled radius. Example: rx=ry=20 at scale 1 gives 10 steps, or 44
  // points in all.
  const int steps = static_cast<int>(std::clamp(std::max(rx, ry) * m_Scale / 2, 2.0, 256.0));
  for (int q = 0; q < 4; ++q)
    for (int i = 0; i <= steps; ++i) {
      const double a = kPi / 2 * (q + double(i) / steps);
      // For q=0 the arc runs from (r, t+ry) up to (r-rx, t), since y decreases as sin grows.
      dev.push_back(Dev(cx[q] + rx * std::cos(a), cy[q] - ry * std::sin(a)));
    }
  Shape(std::move(dev), true);
}

void TPlayer::ArcLike(int kind, double l, double t, double r, double b, double xs, double ys,
                      double xe, double ye) {
  // For a clockwise arc, the arc is built from end to start and then reversed, so its points still
  // run from the start.
  std::vector<TFloatPoint> arc = Dc.ArcClockwise ? EllipseArcPoints(l, t, r, b, xe, ye, xs, ys)
                                                 : EllipseArcPoints(l, t, r, b, xs, ys, xe, ye);
  if (Dc.ArcClockwise) std::reverse(arc.begin(), arc.end());
  if (arc.empty()) return;
  // Kind 3 draws a line from the current position and then the arc, moving the current position to
  // the arc's end. Kind 2 adds the centre; kind 0 stays open, and other kinds close the arc.
  if (kind == 3) return Poly(arc, false, true);
  std::vector<TFloatPoint> dev;
  for (const TFloatPoint& p : arc) dev.push_back(Dev(p.X, p.Y));
  if (kind == 2) dev.push_back(Dev((l + r) / 2, (t + b) / 2));
  Shape(std::move(dev), kind != 0);
}

void TPlayer::AngleArc(double x, double y, double radius, double start, double sweep) {
  if (!std::isfinite(start) || !std::isfinite(sweep)) throw ESkipRecord("bad angles");
  // The sweep is held to ten turns each way, and the start is reduced modulo 360.
  sweep = std::clamp(sweep, -3600.0, 3600.0);
  const double a0 = std::fmod(start, 360.0) * kPi / 180, s = sweep * kPi / 180;
  // Points follow the scaled arc length, from 4 to 4096: radius 100 at scale 1 over 90 degrees
  // gives 52.
  const int n = static_cast<int>(std::clamp(radius * m_Scale * std::abs(s) / 3, 4.0, 4096.0));
  std::vector<TFloatPoint> arc;
  for (int i = 0; i <= n; ++i) {
    const double a = a0 + s * i / n;
    arc.push_back({float(x + radius * std::cos(a)), float(y - radius * std::sin(a))});
  }
  // Drawn from the current position, so a line joins it to the arc's start and the current
  // position ends at the arc's end.
  Poly(arc, false, true);
}

void TPlayer::PolyDraw(std::span<const TFloatPoint> points, std::span<const uint8_t> types) {
  // startX and startY track the figure's start, so a close flag outside a path can draw a line
  // back to it.
  double startX = Dc.CurX, startY = Dc.CurY;
  for (size_t i = 0; i < points.size(); ++i) {
    const uint8_t type = types[i] & ~PT_CLOSEFIGURE;
    size_t last = i;
    if (type == PT_MOVETO) {
      MoveTo(points[i].X, points[i].Y);
      startX = points[i].X, startY = points[i].Y;
    } else if (type == PT_LINETO) {
      LineTo(points[i].X, points[i].Y);
    } else if (type == PT_BEZIERTO && i + 2 < points.size()) {
      Bezier(points.subspan(i, 3), true);
      // A Bezier consumes three points, and the close flag is read from the third. Too few
      // remaining points skip the record, though earlier points are already drawn.
      last = i += 2;
    } else {
      throw ESkipRecord("bad point type");
    }
    if (types[last] & PT_CLOSEFIGURE) {
      if (m_InPath)
        CloseFigure();
      else
        LineTo(startX, startY);
    }
  }
}

void TPlayer::Text(double x, double y, std::u16string_view text, bool useRef,
                   std::span<const double> spacing) {
  if (m_InPath || text.empty()) return;
  const bool updateCp = (Dc.TextAlign & TA_UPDATECP) != 0;
  if (updateCp && !useRef) x = Dc.CurX, y = Dc.CurY;
  // With a spacing for every character, each character is drawn on its own, left-aligned at the
  // running advance. Example: "ab" with {10,12}, right-aligned at x=100, starts at 78 and draws at
  // 78 and 88.
  if (spacing.size() >= text.size() && text.size() > 1 && Dc.Font->Escapement % 3600 == 0) {
    double total = 0;
    for (size_t i = 0; i < text.size(); ++i) total += spacing[i];
    const uint32_t align = Dc.TextAlign;
    if ((align & TA_HORIZONTAL_MASK) == TA_RIGHT) x -= total;
    if ((align & TA_HORIZONTAL_MASK) == TA_CENTER) x -= total / 2;
    // Alignment and current-position updates are turned off for the single-character calls and
    // restored afterwards.
    Dc.TextAlign = align & ~uint32_t(TA_HORIZONTAL_MASK | TA_UPDATECP);
    double at = x;
    for (size_t i = 0; i < text.size(); ++i) {
      Text(at, y, text.substr(i, 1), true);
      at += spacing[i];
    }
    Dc.TextAlign = align;
    if (updateCp) Dc.CurX = x + total;
    return;
  }
  const TGdiObject& font = *Dc.Font;
  // A zero font height gives -16 after scaling. Otherwise the logical height is scaled. Heights
  // under one pixel draw nothing.
  const double h =
      (font.FontHeight == 0 ? -16 / std::max(m_Scale, 1e-9) : font.FontHeight) * m_Scale;
  if (!(std::abs(h) >= 1)) return;
  TTextFont f;
  f.Name = font.Face;
  f.Style = font.FontStyle;
  f.Height = std::clamp(RoundToInt(h), -kMaxFontHeight, kMaxFontHeight);
  f.Color = Dc.TextColor;
  const TPoint extent = TextExtent(f, text);
  TFloatPoint p = Dev(x, y);
  switch (Dc.TextAlign & TA_HORIZONTAL_MASK) {
  case TA_RIGHT:
    p.X -= float(extent.X);
    break;
  case TA_CENTER:
    p.X -= float(extent.X) / 2;
    break;
  default:
    break;
  }
  if ((Dc.TextAlign & TA_VERTICAL_MASK) == TA_BOTTOM) p.Y -= float(extent.Y);
  // The ascent share is computed once per font object and cached. Example: ascent 800 and descent
  // 200 give 0.8. A failed face keeps the 0.8 fallback.
  if ((Dc.TextAlign & TA_VERTICAL_MASK) == TA_BASELINE) {
    if (font.AscentShare < 0) {
      font.AscentShare = 0.8;
      try {
        const auto face = TFontFace::Create(f.Name.empty() ? kDefaultFontFamily : f.Name, f.Style);
        const double a = face->Ascent(), d = face->Descent();
        if (a > 0 && a + d > 0) font.AscentShare = a / (a + d);
      } catch (const EDtpError&) {
      }
    }
    p.Y -= float(extent.Y * font.AscentShare);
  }
  if (font.Escapement % 3600 != 0) { // turned text: the offsets turn with it
    const TFloatPoint ref = Dev(x, y);
    // Escapement is in tenths of a degree. The alignment offset from the reference point is
    // rotated by it, and the charge covers a square of side 2*reach around the rotated point.
    const double a = font.Escapement / 10.0 * kPi / 180, c = std::cos(a), s = std::sin(a);
    const double ox = double(p.X) - ref.X, oy = double(p.Y) - ref.Y;
    const double tx = ref.X + ox * c + oy * s, ty = ref.Y - ox * s + oy * c;
    const int64_t reach = int64_t(extent.X) + 2 * std::abs(int64_t(extent.Y));
    ChargeArea(int64_t(tx) - reach, int64_t(ty) - reach, int64_t(tx) + reach, int64_t(ty) + reach,
               static_cast<int64_t>(text.size()) * std::max(1, std::abs(f.Height)));
    m_Canvas.TextOutTurned(tx, ty, text, f, font.Escapement / 10.0);
    // The extent is divided by the scale to advance the current position in logical units.
    if (updateCp && m_Scale > 0) Dc.CurX += extent.X / m_Scale;
    return;
  }
  // Rounded after alignment, so the cells filled below match where the text lands.
  const TPoint at = ToPixel(p);
  // Every letter is laid out and drawn, seen or not.
  ChargeArea(at.X, at.Y, int64_t(at.X) + extent.X + std::abs(extent.Y) / 2,
             int64_t(at.Y) + extent.Y,
             static_cast<int64_t>(text.size()) * std::max(1, std::abs(f.Height)));
  if (Dc.BkMode == OPAQUE) { // an opaque background fills the text's cells first
    const TBrush brush = m_Canvas.Brush;
    m_Canvas.Brush.Color = Dc.BkColor;
    m_Canvas.FillRect({at.X, at.Y, at.X + extent.X, at.Y + extent.Y});
    m_Canvas.Brush = brush;
  }
  m_Canvas.TextOut(at.X, at.Y, text, f);
  if (updateCp && m_Scale > 0) Dc.CurX += extent.X / m_Scale;
}

void TPlayer::Blit(double x, double y, double w, double h, const TBitmap32* picture, uint32_t rop) {
  if (m_InPath) return;
  const TPoint a = ToPixel(Dev(x, y)), c = ToPixel(Dev(x + w, y + h));
  // When usesSource holds, the picture is stretched over the mapped rectangle, and a missing
  // picture draws nothing. Otherwise only PATCOPY, BLACKNESS and WHITENESS paint; other codes draw
  // nothing.
  const bool usesSource = (((rop >> 2) ^ rop) & 0x330000) != 0;
  if (usesSource) {
    if (!picture) return;
    ChargeArea(a.X, a.Y, c.X, c.Y);
    m_Canvas.StretchDraw({a.X, a.Y, c.X, c.Y}, *picture);
    return;
  }
  const TBrush brush = m_Canvas.Brush;
  if (rop == BLACKNESS) m_Canvas.Brush = TBrush{clBlack, bsSolid, nullptr};
  if (rop == WHITENESS) m_Canvas.Brush = TBrush{clWhite, bsSolid, nullptr};
  // PATCOPY paints with the current brush; BLACKNESS and WHITENESS swap in a solid brush first.
  if (rop == PATCOPY || rop == BLACKNESS || rop == WHITENESS) {
    const TPen pen = m_Canvas.Pen;
    m_Canvas.Pen.Style = psClear;
    ChargeArea(a.X, a.Y, c.X, c.Y, 1);
    // The clear pen leaves the right and bottom edges out; widen by one to cover them.
    m_Canvas.Rectangle(std::min(a.X, c.X), std::min(a.Y, c.Y), std::max(a.X, c.X) + 1,
                       std::max(a.Y, c.Y) + 1);
    m_Canvas.Pen = pen;
  }
  m_Canvas.Brush = brush;
}

// --- paths ---

void TPlayer::BeginPath() {
  // Any figures from an earlier path are discarded.
  m_InPath = true;
  m_Path.clear();
}

void TPlayer::EndPath() {
  // Figures stay in m_Path until DrawPath consumes them.
  m_InPath = false;
}

void TPlayer::CloseFigure() {
  if (m_InPath && !m_Path.empty()) m_Path.back().Closed = true;
}

void TPlayer::DrawPath(bool fill, bool stroke) {
  // Ignored while a path is open. Otherwise the path is consumed, so a second call draws nothing.
  if (m_InPath) return;
  std::vector<TFigure> figures = std::move(m_Path);
  m_Path.clear();
  DrawFigures(figures, fill, stroke);
}

// Filling treats every figure as closed, whatever its flag, and clears the pen when there is no
// stroke. Stroking alone clears the brush and honours each figure's flag. With neither, nothing is
// drawn. Pen and brush are restored afterwards.
void TPlayer::DrawFigures(const std::vector<TFigure>& figures, bool fill, bool stroke) {
  const TPen pen = m_Canvas.Pen;
  const TBrush brush = m_Canvas.Brush;
  if (fill) {
    std::vector<TPoint> px;
    std::vector<int> counts;
    for (const TFigure& f : figures) {
      const std::vector<TPoint> part = PixelPath(f.Points);
      px.insert(px.end(), part.begin(), part.end());
      counts.push_back(static_cast<int>(part.size()));
    }
    if (!stroke) m_Canvas.Pen.Style = psClear;
    FillBackground([&] {
      ChargeParts(px, counts, true);
      m_Canvas.PolyPolygon(px, counts);
    });
  } else if (stroke) {
    m_Canvas.Brush.Style = bsClear;
    m_Canvas.Brush.Bitmap = nullptr;
    for (const TFigure& f : figures) {
      const std::vector<TPoint> px = PixelPath(f.Points);
      Charge(px, f.Closed);
      if (f.Closed)
        m_Canvas.Polygon(px);
      else
        m_Canvas.Polyline(px);
    }
  }
  m_Canvas.Pen = pen;
  m_Canvas.Brush = brush;
}

} // namespace dtp::metafile
