#include "engine/kinds/text/polygon_text.h"

#include <algorithm>
#include <cstdint>

#include "engine/model/document.h"
#include "platform/core/text.h"
#include "platform/xml/values.h"

namespace dtp {

TdtpPolygonText::TdtpPolygonText() {
  m_TextOutline.Antialiased = true;
  m_TextOutline.FillMode = pfWinding;
}

// The font reference stays with the manager, as for every shape of the engine.
TdtpPolygonText::~TdtpPolygonText() = default;

// ---------------------------------------------------------------------------------------
// font and outline

void TdtpPolygonText::UpdateFont() {
  if (!m_Document) return;
  m_OutlineFont =
      m_Document->FontManager().AcquireFont(GetFontName(), GetFontStyle(), m_OutlineFont);
}

// A font of other values than the shape's is stale too: a shape read from a file is laid
// out from its stored spans before it is told it has been loaded.
bool TdtpPolygonText::EnsureFont() {
  if (!m_OutlineFont || m_OutlineFont->FaceName != GetFontName() ||
      m_OutlineFont->Style != GetFontStyle())
    UpdateFont();
  return m_OutlineFont != nullptr;
}

void TdtpPolygonText::BuildOutline() {
  if (!EnsureFont()) return;
  m_TextOutline.Clear();
  TdtpFontRenderer renderer(m_OutlineFont);
  renderer.Size = GetFontHeight();
  renderer.Placements = &m_Placements;
  renderer.CharSpacing = CharacterSpacing();
  if (m_Subdivide) renderer.MaxSegment = 1.0;
  // The baseline one ascent below the top, so that the line fills y from 0 to LineHeight.
  renderer.RenderText(m_Text, m_TextOutline, 0, renderer.AscentHeight(), 1);
  renderer.MeasureText(m_Text, m_LayoutWidth, m_LayoutHeight);
  TFixed w = FixedFromFloat(m_LayoutWidth), h = FixedFromFloat(m_LayoutHeight);
  TransformOutline(w, h);
  if (m_Normalize) {
    NormalizeOutline(m_TextOutline, w, h);
    m_LayoutWidth = w / 65536.0;
    m_LayoutHeight = h / 65536.0;
  }
}

void TdtpPolygonText::SetTransformMethod(uint8_t v) {
  if (v == m_TransformMethod) return;
  RecordIntegerUndo(ckProperty, "TransformMethod", m_TransformMethod);
  m_TransformMethod = v;
  m_Subdivide = v == 0;
  Update();
}

// ---------------------------------------------------------------------------------------
// overrides

void TdtpPolygonText::Loaded() {
  TdtpTextBaseShape::Loaded();
  UpdateFont();
  BuildOutline();
}

void TdtpPolygonText::Paint(TBitmap32& bitmap, const TDeviceContext& /*context*/) {
  // The outline lies at the frame's origin whatever the span's place: the layout is the
  // outline's own.
  const TAffineMatrix& m = DeviceTransform();
  TFixedTransform t;
  t.Matrix[0][0] = FixedFromFloat(m.m00);
  t.Matrix[0][1] = FixedFromFloat(m.m10);
  t.Matrix[0][2] = FixedFromFloat(m.m20);
  t.Matrix[1][0] = FixedFromFloat(m.m01);
  t.Matrix[1][1] = FixedFromFloat(m.m11);
  t.Matrix[1][2] = FixedFromFloat(m.m21);
  // Only the contours that reach the bitmap are copied: the page may show a small part of
  // a very long line.
  TPolygon32 device;
  device.Antialiased = true;
  device.FillMode = pfWinding;
  const int64_t right = int64_t{bitmap.Width() + 1} << 16,
                bottom = int64_t{bitmap.Height() + 1} << 16;
  const int64_t before = -(int64_t{1} << 16);
  TPolygon32::TContour c;
  for (const TPolygon32::TContour& source : m_TextOutline.Points()) {
    if (source.empty()) continue;
    c.resize(source.size());
    int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
    for (size_t i = 0; i < source.size(); ++i) {
      const TFixedPoint p = t.Transform(source[i]);
      c[i] = p;
      x0 = std::min<int64_t>(x0, p.X), x1 = std::max<int64_t>(x1, p.X);
      y0 = std::min<int64_t>(y0, p.Y), y1 = std::max<int64_t>(y1, p.Y);
    }
    if (x1 < before || y1 < before || x0 > right || y0 > bottom) continue;
    device.NewLine();
    for (const TFixedPoint& p : c) device.Add(p);
  }
  device.DrawFill(bitmap, Color32FromColor(GetFontColor()));
}

void TdtpPolygonText::SetDocument(TdtpDocument* doc) {
  // The font belongs to the old document's manager, which may go away before this shape
  // does; the new document gives its own.
  if (doc != m_Document) m_OutlineFont = nullptr;
  TdtpTextBaseShape::SetDocument(doc);
  Update();
}

bool TdtpPolygonText::SetPropertyByName(std::string_view name, std::string_view text) {
  if (SameText(name, "TransformMethod")) {
    if (const auto v = xml::ParseInt(text)) SetTransformMethod(static_cast<uint8_t>(*v));
    return true;
  }
  return TdtpTextBaseShape::SetPropertyByName(name, text);
}

void TdtpPolygonText::MeasureText(int /*start*/, int /*count*/, float& width, float& height) {
  width = static_cast<float>(m_LayoutWidth);
  height = static_cast<float>(m_LayoutHeight);
}

void TdtpPolygonText::Update() {
  UpdateFont();
  TdtpTextBaseShape::Update();
}

void TdtpPolygonText::GetSpanCharPositions(TdtpTextSpan& span, float /*dpm*/) {
  if (span.CharCount <= 0) return;
  // The caret follows the layout before reshaping: the pen positions, and after the last
  // character the right end of its ink.
  const auto placements = static_cast<int64_t>(m_Placements.size());
  const auto positions = static_cast<int64_t>(m_CharPositions.size());
  const int64_t first = static_cast<int64_t>(span.CharPos) - 1;
  for (int64_t i = std::max<int64_t>(first, 0); i < first + span.CharCount; ++i)
    if (i < placements && i < positions)
      m_CharPositions[static_cast<size_t>(i)].X =
          static_cast<float>(m_Placements[static_cast<size_t>(i)].Start / 65536.0);
  const int64_t after = first + span.CharCount, last = after - 1;
  if (last >= 0 && last < placements && after < positions)
    m_CharPositions[static_cast<size_t>(after)].X =
        static_cast<float>(m_Placements[static_cast<size_t>(last)].End / 65536.0);
}

// ---------------------------------------------------------------------------------------
// persistence

void TdtpPolygonText::SaveToXml(xml::TXmlNode node) const {
  TdtpTextBaseShape::SaveToXml(node);
  node.WriteInteger("TransformMethod", m_TransformMethod, 0);
}

void TdtpPolygonText::LoadFromXml(xml::TXmlNode node) {
  TdtpTextBaseShape::LoadFromXml(node);
  TDisableUndoGuard quiet(m_Document);
  // Through the setter, which also chooses whether to subdivide.
  const auto v = node.ReadInteger("TransformMethod", 0);
  SetTransformMethod(static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255)));
}

} // namespace dtp
