// Editing a text shape in place: the line editor, the blinking caret, navigation by lines,
// and the selection and caret painted over the view.
#include <array>

#include "engine/kinds/text/text_base.h"
#include "engine/model/document.h"
#include "engine/model/line_edit.h"
#include "platform/canvas/canvas.h"
#include "platform/core/numeric.h"

namespace dtp {

namespace {

constexpr int kCaretBlinkMs = 400;
constexpr TColor kSelectionHatch = 0x808080; // grey
constexpr TColor kCaretColor = 0x800000;     // navy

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
  const TBrush brush = canvas.Brush;
  canvas.Pen.Style = psClear;
  canvas.Brush.Style = bsDiagCross;
  canvas.Brush.Color = kSelectionHatch;
  for (int i = first; i < last;) {
    const int span = m_CharSpan[static_cast<size_t>(i)];
    int j = i;
    while (j + 1 < last && m_CharSpan[static_cast<size_t>(j + 1)] == span) ++j;
    if (span >= 0) {
      const TCharPosition a = m_CharPositions[static_cast<size_t>(i)];
      const float xEnd = m_CharPositions[static_cast<size_t>(j + 1)].X;
      const std::array<TPoint, 4> quad{at(a.X, a.Y), at(xEnd, a.Y), at(xEnd, a.Y + lineHeight),
                                       at(a.X, a.Y + lineHeight)};
      canvas.Polygon(quad);
    }
    i = j + 1;
  }
  canvas.Brush = brush;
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
