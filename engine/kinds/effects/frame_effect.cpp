/*
 * Draws a frame behind a shape. A path along the shape's own outline, or along its enlarged box,
 * becomes fill and outline polygons. These are painted into a separate bitmap of the target's
 * size, and each target pixel is then merged with its frame pixel. The setters skip unchanged
 * values and call Changed, and the six properties round-trip through XML.
 */
#include "engine/kinds/effects/frame_effect.h"

#include <algorithm>

#include "engine/model/effect_shape.h"
#include "engine/model/vector_paths.h"
#include "platform/raster/blend.h"
#include "platform/xml/read_single.h"

namespace dtp {

void TdtpFrameEffect::Apply(TBitmap32& bitmap, const TDeviceContext& /*context*/) {
  if (!m_Shape || bitmap.Empty()) return;
  TBitmap32 frame(bitmap.Width(), bitmap.Height());
  frame.CombineMode = cmMerge;

  const float w = m_Shape->DocWidth(), h = m_Shape->DocHeight(), s = m_FrameSpacing;
  // Example: a 40 × 20 shape with FrameRadius 15 gets corners of radius 10.
  const float r = std::min(m_FrameRadius, std::min(h, w) / 2);
  const float scale = DeviceScale(*m_Shape);
  // A shape cut to an outline of its own is framed along it, else along its box.
  TFloatPath path;
  // Without an outline of its own, the box grows by the spacing on every side: spacing 2 on a
  // shape 40 wide gives a path from −2 to 42.
  if (!m_Shape->AddOutlinePath(path, s, scale)) {
    if (r != 0)
      AddRoundRectPath(path, -s, -s, w + 2 * s, h + 2 * s, r, r, scale);
    else
      AddRectPath(path, -s, -s, w + 2 * s, h + 2 * s);
  }
  const TVectorPolygons polygons =
      BuildPolygons(path, m_Shape->DeviceTransform(), m_FrameWidth, true, m_FrameWidth > 0);

  if (m_FillAlpha != 0) {
    // Negative values draw a transparent fill, and values above 255 draw an opaque one.
    const auto alpha = static_cast<uint32_t>(std::clamp(m_FillAlpha, 0, 255));
    polygons.Fill.DrawFill(frame, SetAlpha(Color32FromColor(m_FillColor), alpha));
  }
  const TColor32 line = Color32FromColor(m_FrameColor);
  // The line is drawn after the fill so it covers the fill's edge; a width of zero gives a
  // hairline along the fill polygons.
  if (m_FrameWidth == 0)
    polygons.Fill.DrawEdge(frame, line);
  else if (polygons.Outline)
    polygons.Outline->DrawFill(frame, line);

  TColor32* b = bitmap.Bits();
  const TColor32* f = frame.Bits();
  // Counted in size_t so a large width × height does not overflow int; the frame has the same
  // size, so index i is the same pixel in both bitmaps.
  const size_t n = static_cast<size_t>(bitmap.Width()) * static_cast<size_t>(bitmap.Height());
  for (size_t i = 0; i < n; ++i) b[i] = MergeColor32(b[i], f[i], 255);
}

void TdtpFrameEffect::AdjustMargins(float& left, float& top, float& bottom, float& right) const {
  // 0 first, so that a NaN sum leaves the margins alone.
  const float m = std::max(0.0f, m_FrameWidth + m_FrameSpacing + 0.5f);
  left = std::max(left, m);
  top = std::max(top, m);
  bottom = std::max(bottom, m);
  right = std::max(right, m);
}

void TdtpFrameEffect::SetFillAlpha(int32_t v) {
  if (v == m_FillAlpha) return;
  m_FillAlpha = v;
  Changed();
}

void TdtpFrameEffect::SetFillColor(TColor v) {
  if (v == m_FillColor) return;
  m_FillColor = v;
  Changed();
}

void TdtpFrameEffect::SetFrameWidth(float v) {
  if (v == m_FrameWidth) return;
  // Invalidated while the old width still holds, since AdjustMargins derives the margins from it.
  InvalidateArea();
  m_FrameWidth = v;
  Changed();
}

void TdtpFrameEffect::SetFrameRadius(float v) {
  if (v == m_FrameRadius) return;
  m_FrameRadius = v;
  Changed();
}

void TdtpFrameEffect::SetFrameSpacing(float v) {
  if (v == m_FrameSpacing) return;
  InvalidateArea();
  m_FrameSpacing = v;
  Changed();
}

void TdtpFrameEffect::SetFrameColor(TColor v) {
  if (v == m_FrameColor) return;
  m_FrameColor = v;
  Changed();
}

void TdtpFrameEffect::SaveToXml(xml::TXmlNode node) const {
  TdtpEffect::SaveToXml(node);
  node.WriteInteger("FillAlpha", m_FillAlpha, 0);
  node.WriteColor("FillColor", m_FillColor, 0);
  node.WriteFloat("FrameWidth", m_FrameWidth, 0);
  node.WriteFloat("FrameSpacing", m_FrameSpacing, 0);
  node.WriteFloat("FrameRadius", m_FrameRadius, 0);
  node.WriteColor("FrameColor", m_FrameColor, 0);
}

void TdtpFrameEffect::LoadFromXml(xml::TXmlNode node) {
  TdtpEffect::LoadFromXml(node);
  // The stored integer is clamped into int32 range, so 5000000000 reads as INT32_MAX; a missing
  // entry reads as 0, not the member default of 255.
  m_FillAlpha = static_cast<int32_t>(
      std::clamp<int64_t>(node.ReadInteger("FillAlpha", 0), INT32_MIN, INT32_MAX));
  m_FillColor = node.ReadColor("FillColor", 0);
  m_FrameWidth = ReadSingle(node, "FrameWidth", 0);
  m_FrameSpacing = ReadSingle(node, "FrameSpacing", 0);
  m_FrameRadius = ReadSingle(node, "FrameRadius", 0);
  m_FrameColor = node.ReadColor("FrameColor", 0);
}

} // namespace dtp
