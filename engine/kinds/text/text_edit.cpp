// Editing a text shape in place: the line editor, the blinking caret, navigation by lines,
// and the selection and caret painted over the view.
#include <algorithm>
#include <array>

#include "engine/kinds/text/text_base.h"
#include "engine/model/document.h"
#include "engine/model/line_edit.h"
#include "platform/canvas/canvas.h"
#include "platform/core/numeric.h"

namespace dtp {

namespace {

constexpr int kCaretBlinkMs = 400;
constexpr TColor kCaretColor = 0x800000; // navy
// The selected characters are tinted with this colour (0xRRGGBB), a third of it over what
// lies beneath, so the letters keep their own look and stay readable.
constexpr uint32_t kSelectionTint = 0x3399FF;
constexpr uint32_t kSelectionAlpha = 96; // of 255

// Tints the pixels of the canvas inside the quadrilateral (client pixels), within its clip.
void TintQuad(TCanvas& canvas, const std::array<TPoint, 4>& quad) {
  TPolygonRegion region;
  int x0 = quad[0].X, x1 = quad[0].X, y0 = quad[0].Y, y1 = quad[0].Y;
  for (const TPoint& q : quad) {
    region.Points.push_back({float(q.X), float(q.Y)});
    x0 = std::min(x0, q.X);
    x1 = std::max(x1, q.X);
    y0 = std::min(y0, q.Y);
    y1 = std::max(y1, q.Y);
  }
  TBitmap32& bitmap = canvas.Bitmap();
  TRect area{0, 0, bitmap.Width(), bitmap.Height()};
  if (const auto clip = canvas.ClipRect())
    area = {std::max(area.Left, clip->Left), std::max(area.Top, clip->Top),
            std::min(area.Right, clip->Right), std::min(area.Bottom, clip->Bottom)};
  x0 = std::max(x0, area.Left);
  y0 = std::max(y0, area.Top);
  x1 = std::min(x1, area.Right - 1);
  y1 = std::min(y1, area.Bottom - 1);
  const auto mix = [](uint32_t under, uint32_t over) {
    return (under * (255 - kSelectionAlpha) + over * kSelectionAlpha + 127) / 255;
  };
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      if (!region.Contains({x, y})) continue;
      const TColor32 c = bitmap.Pixel(x, y);
      const uint32_t r = mix((c >> 16) & 0xFF, (kSelectionTint >> 16) & 0xFF);
      const uint32_t g = mix((c >> 8) & 0xFF, (kSelectionTint >> 8) & 0xFF);
      const uint32_t b = mix(c & 0xFF, kSelectionTint & 0xFF);
      bitmap.SetPixel(x, y, (c & 0xFF000000u) | (r << 16) | (g << 8) | b);
    }
}

} // namespace

void TdtpTextBaseShape::StopCaretTimer() {
  if (m_CaretTimer == 0) return;
  if (IDocumentHost* host = DocumentHost()) host->DestroyTimer(m_CaretTimer);
  m_CaretTimer = 0;
}

void TdtpTextBaseShape::BeginEdit() {
  m_SavedText = m_Text;
  if (!m_AllowEdit) {
    if (m_Document) m_Document->EndEdit(true);
    return;
  }
  BuildCharPositions();
  StopCaretTimer();
  m_CaretBlinkOff = false;
  if (IDocumentHost* host = DocumentHost())
    m_CaretTimer = host->CreateTimer(kCaretBlinkMs, [this] {
      m_CaretBlinkOff = !m_CaretBlinkOff;
      Repaint();
    });
  m_Editor = std::make_unique<TdtpLineEdit>(DocumentHost());
  m_Editor->SetText(m_Text);
  m_Editor->OnChange = [this](TdtpLineEdit* editor) {
    {
      // The edit becomes one undo step when it ends; keys leave no steps of their own.
      TDisableUndoGuard quiet(m_Document);
      SetText(editor->Text());
    }
    m_SelStart = editor->SelStart();
    m_SelLength = editor->SelLength();
    m_CaretIndex = editor->CaretPos();
    BuildCharPositions();
    Repaint();
  };
  m_Editor->OnCaretMove = [this](TdtpLineEdit*, int position, uint16_t key) {
    return NavigateCaret(position, key);
  };
  m_Editor->SelectAll();
  Invalidate();
  Repaint();
}

void TdtpTextBaseShape::EndEdit(bool accept) {
  // Keys changed the text unrecorded. A cancelled edit goes back to the text it began with;
  // an accepted one goes back too and sets its text again as one undo step (with whatever
  // the new text resizes).
  const std::u16string edited = m_Text;
  if (!accept || (m_Editor && edited != m_SavedText)) {
    TDisableUndoGuard quiet(m_Document);
    SetText(m_SavedText);
  }
  if (accept && m_Editor && edited != m_SavedText) {
    TUndoGuard step(m_Document);
    SetText(edited);
  }
  StopCaretTimer();
  m_Editor.reset();
  m_SelStart = m_SelLength = 0;
  Invalidate();
  Repaint();
}

void TdtpTextBaseShape::KeyDown(uint16_t& key, TShiftState shift) {
  if (!m_Editor || !IsEditing()) return;
  switch (key) {
  case vkEscape:
  case vkCancel:
    m_Document->EndEdit(false);
    break;
  case vkTab:
  case vkReturn:
  case vkF2:
  case vkExecute:
    m_Document->EndEdit(true);
    break;
  default:
    m_Editor->KeyDown(key, shift);
    break;
  }
}

void TdtpTextBaseShape::KeyPress(char16_t& key) {
  if (m_Editor) m_Editor->KeyPress(key);
}

void TdtpTextBaseShape::KeyUp(uint16_t& key, TShiftState shift) {
  if (m_Editor) m_Editor->KeyUp(key, shift);
}

void TdtpTextBaseShape::EditDblClick() {
  if (m_Editor) m_Editor->SelectAll();
}

void TdtpTextBaseShape::EditMouseDown(TMouseButton, TShiftState, int x, int y) {
  if (IsEditing() && !HitTest({x, y})) m_Document->EndEdit(true);
}

void TdtpTextBaseShape::PaintSelection(TCanvas& canvas) {
  if (!IsEditing()) {
    TdtpEffectShape::PaintSelection(canvas);
    return;
  }
  const size_t n = m_CharPositions.size();
  if (n == 0) return;
  const float lineHeight = LineHeight();
  const auto at = [&](float x, float y) {
    if (m_Mirrored) x = m_DocWidth - x;
    const TFloatPoint p = LocalToScreen({x, y});
    return TPoint{RoundToPixel(p.X), RoundToPixel(p.Y)};
  };
  // Selected characters, run by run within one span.
  const int first = std::max(0, m_SelStart),
            last = std::min<int>(m_SelStart + m_SelLength, static_cast<int>(n) - 1);
  const TPen pen = canvas.Pen;
  for (int i = first; i < last;) {
    const int span = m_CharSpan[static_cast<size_t>(i)];
    int j = i;
    while (j + 1 < last && m_CharSpan[static_cast<size_t>(j + 1)] == span) ++j;
    if (span >= 0) {
      const TCharPosition a = m_CharPositions[static_cast<size_t>(i)];
      const float xEnd = m_CharPositions[static_cast<size_t>(j + 1)].X;
      const std::array<TPoint, 4> quad{at(a.X, a.Y), at(xEnd, a.Y), at(xEnd, a.Y + lineHeight),
                                       at(a.X, a.Y + lineHeight)};
      TintQuad(canvas, quad);
    }
    i = j + 1;
  }
  if (!m_CaretBlinkOff && m_CaretIndex >= 0 && static_cast<size_t>(m_CaretIndex) < n) {
    const TCharPosition c = m_CharPositions[static_cast<size_t>(m_CaretIndex)];
    canvas.Pen = TPen{kCaretColor, 2, psSolid, pmCopy};
    const TPoint a = at(c.X, c.Y), b = at(c.X, c.Y + lineHeight);
    canvas.MoveTo(a.X, a.Y);
    canvas.LineTo(b.X, b.Y);
  }
  canvas.Pen = pen;
}

} // namespace dtp
