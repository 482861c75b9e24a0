// The text block drawn from glyph outlines of the document's shared fonts.
#include <algorithm>
#include <cmath>

#include "engine/font/font_engine.h"
#include "engine/kinds/text/text_shape.h"
#include "engine/model/document.h"
#include "platform/core/color.h"
#include "platform/core/numeric.h"

namespace dtp {

namespace {

void SetupRenderer(TdtpFontRenderer& r, const TdtpTextBaseShape& shape) {
  r.Size = shape.GetFontHeight();
  r.TightBounds = true;
  r.CharSpacing = shape.CharacterSpacing();
}

} // namespace

TdtpPolygonMemo::TdtpPolygonMemo() {
  m_AlwaysCached = false;
}

// The font stays with the manager (other shapes may share it) until the manager purges.
TdtpPolygonMemo::~TdtpPolygonMemo() = default;

void TdtpPolygonMemo::UpdateFont() {
  if (!m_Document) return;
  m_OutlineFont =
      m_Document->FontManager().AcquireFont(GetFontName(), GetFontStyle(), m_OutlineFont);
}

// A font of other values than the shape's is stale too: a shape read from a file is laid
// out from its stored spans before it is told it has been loaded.
bool TdtpPolygonMemo::EnsureFont() {
  if (!m_OutlineFont || m_OutlineFont->FaceName != GetFontName() ||
      m_OutlineFont->Style != GetFontStyle())
    UpdateFont();
  return m_OutlineFont != nullptr;
}

void TdtpPolygonMemo::Loaded() {
  TdtpMemoShape::Loaded();
  UpdateFont();
}

void TdtpPolygonMemo::SetDocument(TdtpDocument* doc) {
  // A font of another document's manager means nothing here.
  if (doc != m_Document) m_OutlineFont = nullptr;
  TdtpMemoShape::SetDocument(doc);
  if (doc) Update();
}

void TdtpPolygonMemo::Update() {
  UpdateFont();
  TdtpMemoShape::Update();
}

float TdtpPolygonMemo::LineHeight() {
  if (!EnsureFont()) return 0;
  return static_cast<float>(m_OutlineFont->LineHeight(GetFontHeight()));
}

void TdtpPolygonMemo::MeasureText(int start, int count, float& width, float& height) {
  width = height = 0;
  if (!EnsureFont()) return;
  TdtpFontRenderer r(m_OutlineFont);
  SetupRenderer(r, *this);
  std::u16string_view text = u"W";
  if (count != 0) {
    const int64_t n = static_cast<int64_t>(m_Text.size());
    const int64_t first = std::clamp<int64_t>(int64_t{start} - 1, 0, n);
    const int64_t last = std::clamp<int64_t>(first + std::max(count, 0), first, n);
    text = std::u16string_view(m_Text).substr(static_cast<size_t>(first),
                                              static_cast<size_t>(last - first));
  }
  double w = 0, h = 0;
  r.MeasureText(text, w, h);
  width = static_cast<float>(w);
  height = static_cast<float>(r.LineHeight());
}

void TdtpPolygonMemo::GetSpanCharPositions(TdtpTextSpan& span, float /*dpm*/) {
  if (!EnsureFont()) return;
  TdtpFontRenderer r(m_OutlineFont);
  SetupRenderer(r, *this);
  std::vector<double> positions;
  r.GetCharPositions(span.SpanText(), positions);
  for (size_t i = 0; i < positions.size(); ++i) {
    const int64_t entry = int64_t{span.CharPos} - 1 + static_cast<int64_t>(i);
    if (entry >= 0 && entry < static_cast<int64_t>(m_CharPositions.size()))
      m_CharPositions[static_cast<size_t>(entry)].X = static_cast<float>(positions[i]);
  }
}

void TdtpPolygonMemo::Paint(TBitmap32& bitmap, const TDeviceContext&) {
  if (!EnsureFont()) return;
  TdtpFontRenderer r(m_OutlineFont);
  SetupRenderer(r, *this);
  TPolygon32 polygon;
  polygon.Antialiased = true;
  polygon.FillMode = pfWinding;
  const double scale = m_DeviceTransform.m00;
  const TColor32 color = Color32FromColor(GetFontColor()) | 0xFF000000u;
  // Ink reaches at most about a line above and below the baseline: lines further from the
  // bitmap (a long block of which the page shows a part) are not laid out.
  const double reach = 2 * std::max(r.LineHeight(), r.Size) * std::fabs(scale) + 2;
  for (const auto& span : m_Spans) {
    // Only the baseline origin is transformed: a turned block is painted in its own frame.
    const TFloatPoint o = LocalToDevice({span->X, span->Y + static_cast<float>(r.AscentHeight())});
    if (o.Y < -reach || o.Y > bitmap.Height() + reach) continue;
    polygon.Clear();
    r.RenderText(span->SpanText(), polygon, o.X, o.Y, scale);
    polygon.DrawFill(bitmap, color);
  }
}

} // namespace dtp
