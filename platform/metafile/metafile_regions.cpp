// Regions drawn by the region records (filled, framed, painted, inverted), the clip moved
// by an offset, and the rectangle of the text records that fills behind the text or
// clips it.

#include <algorithm>
#include <cmath>

#include "platform/core/numeric.h"
#include "platform/metafile/metafile_player.h"

namespace dtp::metafile {

namespace {

constexpr int kMaxFrameStroke = 1 << 15;
constexpr int64_t kMaxClipShift = int64_t(1) << 28;

int Shifted(int v, int64_t by) {
  return static_cast<int>(std::clamp<int64_t>(v + by, -kMaxClipShift * 2, kMaxClipShift * 2));
}

} // namespace

void TPlayer::PaintArea(const TClipArea& area, const TBrush& brush, bool invert) {
  const TRect b = area.Bounds();
  if (b.Right <= b.Left || b.Bottom <= b.Top) return;
  const std::shared_ptr<const TClipArea> before = m_Canvas.ClipArea();
  auto inside = std::make_shared<TClipArea>(area);
  if (before) inside->Combine(*before, caAnd);
  const TPen pen = m_Canvas.Pen;
  const TBrush brushBefore = m_Canvas.Brush;
  m_Canvas.SetClipArea(inside);
  // Regions are filled as blocks of pixels, not by the pen's mix: copied, or inverted by
  // exclusive-or with white.
  m_Canvas.Pen = TPen{};
  m_Canvas.Pen.Style = psClear;
  m_Canvas.Pen.Mode = invert ? pmXor : pmCopy;
  m_Canvas.Brush = invert ? TBrush{clWhite, bsSolid, nullptr} : brush;
  ChargeArea(b.Left, b.Top, b.Right, b.Bottom, 1);
  // The clear pen leaves a rectangle's right and bottom edges out: one more on each side,
  // the area decides.
  FillBackground([&] { m_Canvas.Rectangle(b.Left - 1, b.Top - 1, b.Right + 1, b.Bottom + 1); });
  m_Canvas.SetClipArea(before);
  m_Canvas.Pen = pen;
  m_Canvas.Brush = brushBefore;
}

void TPlayer::FillRegion(std::span<const double> ltrb, bool device, const TGdiObject* brush) {
  if (m_InPath) return;
  const TRect frame = ClipFrame();
  Spend(int64_t(frame.Width()) * frame.Height());
  // A brush the hook forces on every record replaces the record's own as well.
  PaintArea(RegionArea(ltrb, device), brush && !m_BrushForced ? BrushOf(*brush) : m_Canvas.Brush,
            false);
}

void TPlayer::InvertRegion(std::span<const double> ltrb, bool device) {
  if (m_InPath) return;
  const TRect frame = ClipFrame();
  Spend(int64_t(frame.Width()) * frame.Height());
  PaintArea(RegionArea(ltrb, device), TBrush{}, true);
}

// The frame is what of the region does not survive it being moved by the stroke's width
// left and right and by its height up and down: a band of that width inside every edge.
void TPlayer::FrameRegion(std::span<const double> ltrb, bool device, const TGdiObject& brush,
                          double w, double h) {
  if (m_InPath) return;
  const auto pixels = [](double v, double scale) {
    const double px = std::abs(v) * scale;
    if (!(px > 0)) return 0;
    return std::clamp(RoundToInt(std::min(px, double(kMaxFrameStroke))), 1, kMaxFrameStroke);
  };
  const int pw = pixels(w, std::hypot(m_Xf.M11, m_Xf.M12));
  const int ph = pixels(h, std::hypot(m_Xf.M21, m_Xf.M22));
  if (pw == 0 && ph == 0) return; // no strokes; with one side 0, only the other side has them
  const TRect frame = ClipFrame();
  Spend(6 * int64_t(frame.Width()) * frame.Height());
  TClipArea region = RegionArea(ltrb, device);
  TClipArea kept = region;
  const int shifts[][2] = {{pw, 0}, {-pw, 0}, {0, ph}, {0, -ph}};
  for (const auto& s : shifts) kept.Combine(RegionArea(ltrb, device, s[0], s[1]), caAnd);
  region.Combine(kept, caDiff);
  PaintArea(region, m_BrushForced ? m_Canvas.Brush : BrushOf(brush), false);
}

void TPlayer::OffsetClip(double x, double y) {
  m_Xf = Transform();
  const double fx = x * m_Xf.M11 + y * m_Xf.M21, fy = x * m_Xf.M12 + y * m_Xf.M22;
  if (!std::isfinite(fx) || !std::isfinite(fy)) throw ESkipRecord("bad offset");
  const int64_t dx = RoundToPixel(fx), dy = RoundToPixel(fy);
  if (Dc.Clip) {
    TRect& c = *Dc.Clip;
    c = {Shifted(c.Left, dx), Shifted(c.Top, dy), Shifted(c.Right, dx), Shifted(c.Bottom, dy)};
  }
  if (Dc.Area) {
    const TRect frame = Dc.Area->Frame();
    Spend(int64_t(frame.Width()) * frame.Height());
    auto moved = std::make_shared<TClipArea>(*Dc.Area);
    moved->Offset(static_cast<int>(std::clamp<int64_t>(dx, -kMaxClipShift, kMaxClipShift)),
                  static_cast<int>(std::clamp<int64_t>(dy, -kMaxClipShift, kMaxClipShift)));
    Dc.Area = std::move(moved);
  }
}

void TPlayer::BoxedText(double x, double y, std::u16string_view text, bool useRef,
                        std::span<const double> spacing, uint32_t options, const double (&box)[4]) {
  if (m_InPath) return;
  const double l = box[0], t = box[1], r = box[2], b = box[3];
  if (options & ETO_OPAQUE) {
    const auto px = [](TFloatPoint p) { return TPoint{RoundToPixel(p.X), RoundToPixel(p.Y)}; };
    const TPoint corners[] = {px(Dev(l, t)), px(Dev(r, t)), px(Dev(r, b)), px(Dev(l, b))};
    const TBrush brush = m_Canvas.Brush;
    m_Canvas.Brush = TBrush{Dc.BkColor, bsSolid, nullptr};
    if (m_Xf.M12 == 0 && m_Xf.M21 == 0) {
      const TPoint a = corners[0], c = corners[2];
      ChargeArea(a.X, a.Y, c.X, c.Y, 1);
      m_Canvas.FillRect(
          {std::min(a.X, c.X), std::min(a.Y, c.Y), std::max(a.X, c.X), std::max(a.Y, c.Y)});
    } else { // turned: the rectangle as a polygon
      const TPen pen = m_Canvas.Pen;
      m_Canvas.Pen.Style = psClear;
      Charge(corners, true);
      m_Canvas.Polygon(corners);
      m_Canvas.Pen = pen;
    }
    m_Canvas.Brush = brush;
  }
  if (!(options & ETO_CLIPPED)) return Text(x, y, text, useRef, spacing);
  // The clip narrowed to the rectangle while the text is drawn, whatever the text raises.
  struct TRestore {
    TPlayer& Player;
    std::optional<TRect> Clip;
    std::shared_ptr<const TClipArea> Area;
    ~TRestore() {
      Player.Dc.Clip = Clip, Player.Dc.Area = Area;
      Player.ApplyClip();
    }
  } restore{*this, Dc.Clip, Dc.Area};
  IntersectClip(l, t, r, b);
  ApplyClip();
  Text(x, y, text, useRef, spacing);
}

} // namespace dtp::metafile
