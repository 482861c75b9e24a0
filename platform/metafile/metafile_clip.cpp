// The clip of the player's device context: a rectangle while the records only intersect
// rectangles, an area of pixels once paths, regions or other combinations come in.

#include <algorithm>
#include <cmath>

#include "platform/core/numeric.h"
#include "platform/metafile/metafile_player.h"

namespace dtp::metafile {

namespace {

// The smallest pixel box around the given points, each edge rounded with RoundToPixel; the huge
// starting values give way to the first point. All four corners are passed because a rotated or
// skewed transform can put any of them at an extreme.
TRect PixelBounds(std::initializer_list<TFloatPoint> corners) {
  double l = 1e18, t = 1e18, r = -1e18, b = -1e18;
  for (const TFloatPoint& p : corners) {
    l = std::min<double>(l, p.X), t = std::min<double>(t, p.Y);
    r = std::max<double>(r, p.X), b = std::max<double>(b, p.Y);
  }
  return {RoundToPixel(l), RoundToPixel(t), RoundToPixel(r), RoundToPixel(b)};
}

// Intersection of two rectangles. When they do not overlap, the last step keeps the result empty
// instead of inverted: {0,0,10,10} met with {20,0,30,10} gives Left 20 and Right 10, and Right is
// raised to 20, a zero-width box.
TRect Meet(TRect a, const TRect& b) {
  a.Left = std::max(a.Left, b.Left), a.Top = std::max(a.Top, b.Top);
  a.Right = std::min(a.Right, b.Right), a.Bottom = std::min(a.Bottom, b.Bottom);
  a.Right = std::max(a.Right, a.Left), a.Bottom = std::max(a.Bottom, a.Top);
  return a;
}

// Any value other than the five region modes throws ESkipRecord, so the whole record is dropped.
TClipCombine CombineMode(uint32_t mode) {
  switch (mode) {
  case RGN_AND:
    return caAnd;
  case RGN_OR:
    return caOr;
  case RGN_XOR:
    return caXor;
  case RGN_DIFF:
    return caDiff;
  case RGN_COPY:
    return caCopy;
  default:
    throw ESkipRecord("bad region mode");
  }
}

} // namespace

// The DC's rectangles are met with the caller's clip. Two areas are ANDed into a fresh copy, so
// neither Dc.Area nor m_CanvasArea changes; a single area is handed over as the same shared
// object.
void TPlayer::ApplyClip() {
  std::optional<TRect> clip = Dc.Clip;
  if (m_CanvasClip) clip = clip ? Meet(*clip, *m_CanvasClip) : *m_CanvasClip;
  if (clip)
    m_Canvas.SetClipRect(*clip);
  else
    m_Canvas.ClearClip();
  if (Dc.Area && m_CanvasArea) {
    auto both = std::make_shared<TClipArea>(*Dc.Area);
    both->Combine(*m_CanvasArea, caAnd);
    m_Canvas.SetClipArea(std::move(both));
  } else {
    m_Canvas.SetClipArea(Dc.Area ? Dc.Area : m_CanvasArea);
  }
}

// Clip areas cover what can be seen: the bitmap inside the caller's clip rectangle.
TRect TPlayer::ClipFrame() const {
  const TRect bitmap = m_Canvas.Bitmap().BoundsRect();
  return m_CanvasClip ? Meet(bitmap, *m_CanvasClip) : bitmap;
}

// Replaces the clip by an area: the current clip, expressed over ClipFrame, combined with the
// given area. Work is charged by the frame's pixel count, so a 1000 by 500 frame spends 500000.
void TPlayer::CombineClip(const TClipArea& area, uint32_t mode) {
  const TClipCombine how = CombineMode(mode);
  const TRect frame = ClipFrame();
  Spend(int64_t(frame.Width()) * frame.Height());
  // The start flag is set only when there is no current area to OR in, so the rectangle alone then
  // limits the start. A copy starts from neither.
  auto result = std::make_shared<TClipArea>(frame, how != caCopy && !Dc.Area);
  if (how != caCopy) {
    if (Dc.Area) result->Combine(*Dc.Area, caOr);
    if (Dc.Clip) result->IntersectRect(*Dc.Clip);
  }
  result->Combine(area, how);
  // For a copy the old rectangle must not limit the new region; for the other modes it is already
  // inside the area.
  Dc.Clip.reset();
  Dc.Area = std::move(result);
}

void TPlayer::IntersectClip(double l, double t, double r, double b) {
  // m_Xf is refreshed from the current transform before the corners go through Dev.
  m_Xf = Transform();
  TRect c = PixelBounds({Dev(l, t), Dev(r, t), Dev(l, b), Dev(r, b)});
  if (Dc.Clip) c = Meet(c, *Dc.Clip);
  // Without a clip rectangle to meet, this is what keeps an inverted rectangle empty.
  c.Right = std::max(c.Right, c.Left), c.Bottom = std::max(c.Bottom, c.Top);
  Dc.Clip = c;
}

TMatrix TPlayer::DeviceTransform() {
  // The whole DC is saved and restored, so the call leaves every field as it was. Only the extents
  // take part in the result.
  const TDcState saved = Dc;
  // Device units are logical units under MM_TEXT with no origins and no world transform.
  Dc.World = TMatrix(), Dc.MapMode = MM_TEXT;
  Dc.WinOrgX = Dc.WinOrgY = Dc.VpOrgX = Dc.VpOrgY = 0;
  const TMatrix m = Transform();
  Dc = saved;
  return m;
}

void TPlayer::IntersectDeviceClip(double l, double t, double r, double b) {
  const TMatrix device = DeviceTransform();
  // Device rectangles include their right and bottom pixels, so l 0 and r 9 span ten device units.
  TRect c = PixelBounds(
      {device.Map(l, t), device.Map(r + 1, t), device.Map(l, b + 1), device.Map(r + 1, b + 1)});
  if (Dc.Clip) c = Meet(c, *Dc.Clip);
  Dc.Clip = c;
}

// An exclusion that cuts a whole side off a clip rectangle keeps it a rectangle; any other
// makes the clip an area.
void TPlayer::ExcludeClip(double l, double t, double r, double b) {
  m_Xf = Transform();
  const TRect e = PixelBounds({Dev(l, t), Dev(r, t), Dev(l, b), Dev(r, b)});
  if (!Dc.Area) {
    // With no clip rectangle, the bitmap bounds stand for the current clip.
    TRect c = Dc.Clip.value_or(m_Canvas.Bitmap().BoundsRect());
    bool cut = true;
    // An exclusion as tall as the clip trims a side it reaches: c {0,0,100,100} and e
    // {-5,-5,30,120} give c.Left 30.
    if (e.Top <= c.Top && e.Bottom >= c.Bottom) {
      if (e.Left <= c.Left) c.Left = std::max(c.Left, e.Right);
      if (e.Right >= c.Right) c.Right = std::min(c.Right, e.Left);
    } else if (e.Left <= c.Left && e.Right >= c.Right) {
      if (e.Top <= c.Top) c.Top = std::max(c.Top, e.Bottom);
      if (e.Bottom >= c.Bottom) c.Bottom = std::min(c.Bottom, e.Top);
    } else {
      cut = false;
    }
    if (cut || e.Right <= c.Left || e.Left >= c.Right || e.Bottom <= c.Top || e.Top >= c.Bottom) {
      c.Right = std::max(c.Right, c.Left), c.Bottom = std::max(c.Bottom, c.Top);
      Dc.Clip = c;
      return;
    }
  }
  // Otherwise the excluded rectangle becomes an area and is subtracted from the current clip.
  TClipArea area(ClipFrame());
  area.AddRect(e);
  CombineClip(area, RGN_DIFF);
}

// Every four values are one rectangle. A trailing partial group is ignored, and empty or inverted
// rectangles are skipped. Corners are mapped, rounded to pixels and shifted by dx and dy; device
// picks DeviceTransform for values already in device units.
TClipArea TPlayer::RegionArea(std::span<const double> ltrb, bool device, int dx, int dy) {
  const TMatrix m = device ? DeviceTransform() : Transform();
  TClipArea area(ClipFrame());
  TPolygon32 polygon;
  polygon.FillMode = pfWinding;
  for (size_t i = 0; i + 3 < ltrb.size(); i += 4) {
    const double l = ltrb[i], t = ltrb[i + 1], r = ltrb[i + 2], b = ltrb[i + 3];
    if (!(l < r && t < b)) continue;
    Spend(4);
    polygon.NewLine();
    for (const TFloatPoint& p : {m.Map(l, t), m.Map(r, t), m.Map(r, b), m.Map(l, b)})
      polygon.Add(double(RoundToPixel(p.X)) + dx, double(RoundToPixel(p.Y)) + dy);
  }
  // Rectangles of a region do not overlap, but a broken one may: the non-zero rule keeps
  // every rectangle inside whatever its neighbours.
  if (polygon.PointCount() > 0) area.AddPolygon(polygon);
  return area;
}

void TPlayer::SelectClipRects(std::span<const double> ltrb, uint32_t mode, bool device) {
  CombineMode(mode); // a bad mode skips the record before any work
  CombineClip(RegionArea(ltrb, device), mode);
}

const std::vector<double>& TPlayer::RegionAt(uint32_t index) const {
  // An index past the table, an empty slot or an object of another kind skips the record.
  if (index >= Objects.size() || !Objects[index] || Objects[index]->Kind != okRegion)
    throw ESkipRecord("no such region");
  return Objects[index]->RegionRects;
}

void TPlayer::SelectClipRegion(uint32_t index) {
  // A selected region object replaces the clip, and its rectangles are taken in logical units.
  SelectClipRects(RegionAt(index), RGN_COPY, false);
}

void TPlayer::ClipToPath(uint32_t mode) {
  if (m_InPath) throw ESkipRecord("clip path not usable");
  // The mode is checked before the path is read, so a bad mode leaves m_Path as it is.
  CombineMode(mode);
  TPolygon32 polygon;
  // The polygon fills by the DC's fill mode, and each figure becomes one outline of pixel points.
  polygon.FillMode = Dc.FillMode;
  for (const TFigure& f : m_Path) {
    const std::vector<TPoint> px = PixelPath(f.Points);
    Spend(static_cast<int64_t>(px.size()));
    polygon.NewLine();
    for (const TPoint& p : px) polygon.Add(double(p.X), double(p.Y));
  }
  m_Path.clear();
  TClipArea area(ClipFrame());
  // Fewer than three points enclose nothing, so the area gets no polygon.
  if (polygon.PointCount() >= 3) area.AddPolygon(polygon);
  CombineClip(area, mode);
}

} // namespace dtp::metafile
