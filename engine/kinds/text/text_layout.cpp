// Lines of a text shape: splitting into spans (with word wrap), their positions, automatic
// sizing and the character positions the editor uses.
#include <algorithm>
#include <cmath>

#include "engine/kinds/text/text_base.h"
#include "engine/model/document.h"
#include "engine/model/line_edit.h"

namespace dtp {

namespace {

bool IsBreak(char16_t c) {
  return c == u'\r' || c == u'\n';
}
bool IsSkippedAfterCut(char16_t c) {
  return c == u'\r' || c == u'\n' || c == u' ';
}

class TFlagScope {
public:
  explicit TFlagScope(bool& flag) : m_Flag(flag) { m_Flag = true; }
  ~TFlagScope() { m_Flag = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

private:
  bool& m_Flag;
};

} // namespace

void TdtpTextBaseShape::BuildSpans() {
  PrepareFont();
  m_Spans.clear();
  const std::u16string& text = m_Text;
  const auto n = static_cast<int64_t>(text.size());
  if (!m_Multiline) {
    TdtpTextSpan* span = AddSpan();
    span->CharPos = 1;
    span->CharCount = static_cast<int32_t>(n);
  } else {
    int64_t pos = 0;
    while (pos < n) {
      int64_t end = pos;
      while (end < n && !IsBreak(text[static_cast<size_t>(end)])) ++end;
      int64_t next = end;
      if (next < n && text[static_cast<size_t>(next)] == u'\r') ++next;
      if (next < n && text[static_cast<size_t>(next)] == u'\n') ++next;
      if (!m_WordWrap) {
        TdtpTextSpan* span = AddSpan();
        span->CharPos = static_cast<int32_t>(pos + 1);
        span->CharCount = static_cast<int32_t>(end - pos);
      } else {
        WrapLine(pos, end);
      }
      pos = next;
    }
  }
  for (const auto& span : m_Spans) {
    float w = 0, h = 0;
    MeasureText(span->CharPos, span->CharCount, w, h);
    span->Width = w;
    span->Height = h;
  }
}

// Cuts the line [a, end) into spans that fit DocWidth. The cut candidates of one span form
// a decreasing sequence of lengths: the whole rest, then each time the part before the last
// blank or hyphen (or one character less), trailing blanks removed. The span takes the
// first candidate that measures narrower than the shape or is one character long. Widths
// grow with length, so instead of measuring every candidate from the longest down, the
// whole rest is tried first and then the fitting end of the sequence is found by galloping
// from the short end and bisecting; once no blank or hyphen is left, the sequence is just
// every length down to 1 and is not spelled out.
//
// A line far longer than the shape is wide (a letter pasted as one paragraph) must not be
// measured whole, nor its cuts walked, for every span: a window of the rest is doubled
// from kFirstWindow characters until it no longer fits, and the sequence is started from
// the window instead of the whole rest. This gives the same span: no candidate at least
// as long as the window fits, and below the window's length the two sequences meet at
// the window's own first cut and agree from there on. Each span so costs about the
// characters of a few lines, and the whole paragraph stays linear in its length.
void TdtpTextBaseShape::WrapLine(int64_t a, int64_t end) {
  const std::u16string& text = m_Text;
  const auto isCut = [&](int64_t i) {
    const char16_t c = text[static_cast<size_t>(i)];
    return c == u' ' || c == u'-';
  };
  // The last blank or hyphen at or before each position of the line, -1 for none.
  const int64_t lineStart = a;
  std::vector<int64_t> lastCut(static_cast<size_t>(end - a));
  for (int64_t i = a, last = -1; i < end; ++i) {
    if (isCut(i)) last = i;
    lastCut[static_cast<size_t>(i - lineStart)] = last;
  }
  constexpr int64_t kFirstWindow = 64;
  std::vector<int64_t> jumps;
  while (a < end) {
    const auto at = [&](int64_t i) { return text[static_cast<size_t>(a + i)]; };
    const auto fits = [&](int64_t length) {
      if (length <= 1) return true;
      float w = 0, h = 0;
      MeasureText(static_cast<int>(a + 1), static_cast<int>(length), w, h);
      return w < m_DocWidth;
    };
    int64_t window = end - a;
    for (int64_t w = kFirstWindow; w < end - a; w *= 2)
      if (!fits(w)) {
        window = w;
        break;
      }
    jumps.clear();
    int64_t c = window;
    jumps.push_back(c);
    while (c > 1) {
      const int64_t found = lastCut[static_cast<size_t>(a + c - 1 - lineStart)];
      const int64_t d = found > a ? found - a : 0;
      if (d == 0) break; // from here on every length down to 1
      int64_t cut = d;
      while (cut > 0 && at(cut - 1) == u' ') --cut;
      c = cut;
      jumps.push_back(c);
    }
    const int64_t tail = std::max<int64_t>(jumps.back() - 1, 0);
    const int64_t count = static_cast<int64_t>(jumps.size()) + tail;
    const auto candidate = [&](int64_t i) {
      const int64_t j = static_cast<int64_t>(jumps.size());
      if (i < j) return jumps[static_cast<size_t>(i)];
      const int64_t length = jumps.back() - (i - j + 1);
      // Only the first character of the tail can be a blank left to trim.
      return length == 1 && at(0) == u' ' ? 0 : length;
    };
    int64_t found = 0;
    if (!fits(candidate(0))) {
      int64_t good = count - 1, step = 1, bad = 0; // candidate(bad) is known not to fit
      while (good - step > bad) {
        if (!fits(candidate(good - step))) {
          bad = good - step;
          break;
        }
        good -= step;
        step *= 2;
      }
      while (good - bad > 1) {
        const int64_t mid = bad + (good - bad) / 2;
        if (fits(candidate(mid)))
          good = mid;
        else
          bad = mid;
      }
      found = good;
    }
    c = candidate(found);
    TdtpTextSpan* span = AddSpan();
    span->CharPos = static_cast<int32_t>(a + 1);
    span->CharCount = static_cast<int32_t>(c);
    int64_t k = c;
    while (a + k < end && IsSkippedAfterCut(at(k))) ++k;
    a += std::max<int64_t>(k, 1);
  }
}

void TdtpTextBaseShape::GetTextExtent(float& width, float& height) {
  width = height = 0;
  if (m_Multiline) {
    for (const auto& span : m_Spans) width = std::max(width, span->Width);
    height = static_cast<float>(SpanCount()) * LineHeight();
  } else if (!m_Spans.empty()) {
    width = m_Spans.front()->Width;
    height = m_Spans.front()->Height;
  }
}

void TdtpTextBaseShape::PositionSpans() {
  for (const auto& span : m_Spans) {
    if (m_Alignment == 1)
      span->X = m_DocWidth - span->Width;
    else if (m_Alignment == 2)
      span->X = (m_DocWidth - span->Width) * 0.5f;
    else
      span->X = 0;
  }
  float w = 0, h = 0;
  GetTextExtent(w, h);
  float y = 0;
  if (m_VertAlign == 1)
    y = (m_DocHeight - h) * 0.5f;
  else if (m_VertAlign == 2)
    y = m_DocHeight - h;
  const float lineHeight = m_Spans.empty() ? 0 : LineHeight();
  for (const auto& span : m_Spans) {
    span->Y = y;
    y += lineHeight;
  }
  if (IsEditing()) BuildCharPositions();
}

void TdtpTextBaseShape::Relayout() {
  BuildSpans();
  if (m_AutoSize) {
    TFlagScope inAutoSize(m_InAutoSize);
    // Undo must not see the size changes automatic sizing makes.
    TDisableUndoGuard noUndo(m_Document);
    float w = 0, h = 0;
    GetTextExtent(w, h);
    if (w == 0 && h == 0) MeasureText(0, 0, w, h);
    if (m_Multiline && m_WordWrap) w = m_DocWidth;
    float x = m_DocLeft, y = m_DocTop;
    if (m_Alignment == 1)
      x += m_DocWidth - w;
    else if (m_Alignment == 2)
      x += (m_DocWidth - w) * 0.5f;
    if (m_VertAlign == 1)
      y += (m_DocHeight - h) * 0.5f;
    else if (m_VertAlign == 2)
      y += m_DocHeight - h;
    SetBounds(x, y, w, h);
  }
  PositionSpans();
}

void TdtpTextBaseShape::SetDocSize(float w, float h) {
  if (m_InAutoSize || m_DocHeight == 0) {
    TdtpEffectShape::SetDocSize(w, h);
    return;
  }
  if (m_ScaleFontOnResize && m_AutoSize && !m_Multiline) {
    // Dragging a handle of a heading scales its letters; automatic sizing gives the box.
    SetFontHeight(GetFontHeight() * h / m_DocHeight);
    return;
  }
  TdtpEffectShape::SetDocSize(w, h);
  if (m_Multiline)
    Relayout();
  else
    PositionSpans();
}

void TdtpTextBaseShape::BuildCharPositions() {
  const size_t n = m_Text.size();
  m_CharPositions.assign(n + 1, TCharPosition{});
  m_CharSpan.assign(n + 1, -1);
  if (n == 0 || !m_Document) return;
  const float d = m_Document->RenderDpm();
  SetupMeasureFont(d);
  for (int i = 0; i < SpanCount(); ++i) {
    TdtpTextSpan& span = *m_Spans[static_cast<size_t>(i)];
    GetSpanCharPositions(span, d);
    for (int64_t k = 0; k <= span.CharCount; ++k) {
      const int64_t index = int64_t{span.CharPos} - 1 + k;
      if (index < 0 || index > static_cast<int64_t>(n)) continue;
      TCharPosition& p = m_CharPositions[static_cast<size_t>(index)];
      p.X += span.X;
      p.Y = span.Y;
      m_CharSpan[static_cast<size_t>(index)] = i;
    }
  }
  // A caret after a final line break stands where the line that break opens begins, by the
  // alignment, although that line is laid out only once a character follows.
  if (m_Multiline && m_CharSpan[n] < 0 && IsBreak(m_Text[n - 1])) {
    const float x = m_Alignment == 1 ? m_DocWidth : m_Alignment == 2 ? m_DocWidth * 0.5f : 0;
    const float y = m_Spans.empty() ? 0 : m_Spans.back()->Y + LineHeight();
    m_CharPositions[n] = {x, y};
  }
}

int TdtpTextBaseShape::NavigateCaret(int index, uint16_t key) const {
  const int n = static_cast<int>(m_CharSpan.size()) - 1;
  if (n < 0 || index < 0 || index > n) return index;
  const int s = m_CharSpan[static_cast<size_t>(index)];
  switch (key) {
  case vkEnd:
  case vkHome: {
    if (s < 0) return index;
    const TdtpTextSpan& span = *m_Spans[static_cast<size_t>(s)];
    return key == vkEnd ? span.CharPos + span.CharCount - 1 : span.CharPos - 1;
  }
  case vkLeft:
    for (int i = index - 1; i >= 0; --i)
      if (m_CharSpan[static_cast<size_t>(i)] >= 0) return i;
    return index;
  case vkRight:
    for (int i = index + 1; i <= n; ++i)
      if (m_CharSpan[static_cast<size_t>(i)] >= 0) return i;
    return index;
  case vkUp:
  case vkDown: {
    if (s < 0) return index;
    const int target = key == vkUp ? s - 1 : s + 1;
    if (target < 0 || target >= SpanCount()) return index;
    const float x = m_CharPositions[static_cast<size_t>(index)].X;
    int best = index;
    float bestDistance = -1;
    for (int i = 0; i <= n; ++i) {
      if (m_CharSpan[static_cast<size_t>(i)] != target) continue;
      const float dist = std::fabs(m_CharPositions[static_cast<size_t>(i)].X - x);
      if (bestDistance < 0 || dist < bestDistance) {
        best = i;
        bestDistance = dist;
      }
    }
    return best;
  }
  default:
    return index;
  }
}

} // namespace dtp
