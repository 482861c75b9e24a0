/*
 * Turns a fit mode, a picture size, a box and a crop into the picture rectangle drawn and the box
 * rectangle it lands in. PictureFitOf brings a stored number into range, and PictureFitRects
 * applies ClampCrop to a Fill crop before mapping. WholePictureDest then extends a mapping back to
 * the whole picture, and PixelRect rounds a result to device pixels.
 */
#include "engine/model/picture_fit.h"

#include <algorithm>
#include <cmath>

namespace dtp {

TPictureFit PictureFitOf(int64_t value, TPictureFit fallback) {
  return value >= 0 && value <= static_cast<int64_t>(TPictureFit::Tile)
             ? static_cast<TPictureFit>(value)
             : fallback;
}

namespace {

float Within(float v, float low, float high, float def) {
  return std::isfinite(v) ? std::clamp(v, low, high) : def;
}

} // namespace

TPictureCrop ClampCrop(TPictureCrop crop) {
  const TPictureCrop def;
  return {Within(crop.X, 0, 1, def.X), Within(crop.Y, 0, 1, def.Y),
          Within(crop.Zoom, 1, kMaxCropZoom, def.Zoom)};
}

TPictureFitRects PictureFitRects(TPictureFit fit, int width, int height, const TFloatRect& box,
                                 const TPictureCrop& crop) {
  const float pw = static_cast<float>(width), ph = static_cast<float>(height);
  const float bw = box.Width(), bh = box.Height();
  // Written negated so that a NaN size also returns the empty mapping.
  if (!(pw > 0 && ph > 0 && bw > 0 && bh > 0)) return {};
  const TFloatRect whole{0, 0, pw, ph};
  switch (fit) {
  case TPictureFit::Fill: {
    const TPictureCrop c = ClampCrop(crop);
    // Picture pixels per box pixel when the picture just covers the box, then zoomed in.
    const float scale = std::min(pw / bw, ph / bh) / c.Zoom;
    // Example: a 200 × 100 picture in a 50 × 50 box at zoom 1 gives scale min(4, 2) = 2, so a 100
    // × 100 part shows; with X = 0.5 it starts at left (200 − 100) × 0.5 = 50, top 0.
    const float sw = std::min(pw, bw * scale), sh = std::min(ph, bh * scale);
    const float left = (pw - sw) * c.X, top = (ph - sh) * c.Y;
    return {{left, top, left + sw, top + sh}, box};
  }
  case TPictureFit::Fit: {
    // Example: 200 × 100 into 50 × 50 gives scale min(0.25, 0.5) = 0.25, so 50 × 25 is drawn, 12.5
    // below the box top.
    const float scale = std::min(bw / pw, bh / ph);
    const float dw = pw * scale, dh = ph * scale;
    const float left = box.Left + (bw - dw) / 2, top = box.Top + (bh - dh) / 2;
    return {whole, {left, top, left + dw, top + dh}};
  }
  case TPictureFit::Stretch:
  case TPictureFit::Tile:
    break;
  }
  return {whole, box};
}

TFloatRect WholePictureDest(const TPictureFitRects& rects, int width, int height) {
  if (rects.Empty()) return {};
  const float sx = rects.Dest.Width() / rects.Source.Width();
  const float sy = rects.Dest.Height() / rects.Source.Height();
  // The source origin is carried back at the same scale. In the Fill example, source 50…150 onto
  // box 0…50 gives sx 0.5, left −25, width 100.
  const float left = rects.Dest.Left - rects.Source.Left * sx;
  const float top = rects.Dest.Top - rects.Source.Top * sy;
  return {left, top, left + static_cast<float>(width) * sx, top + static_cast<float>(height) * sy};
}

TRect PixelRect(const TFloatRect& r) {
  // The size is rounded on its own, so a rectangle's pixel width does not depend on where its left
  // edge falls.
  const auto n = [](float v) { return static_cast<int>(std::lround(v)); };
  const int left = n(r.Left), top = n(r.Top);
  return {left, top, left + n(r.Width()), top + n(r.Height())};
}

} // namespace dtp
