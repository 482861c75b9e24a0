// Editing a text shape in place: the line editor, the blinking caret, navigation by lines,
// and the selection and caret painted over the view.
#include <algorithm>
#include <array>

#include "engine/kinds/text/text_base.h"
#include "engine/model/document.h"
#include "engine/model/edit_keys.h"
#include "engine/model/line_edit.h"
#include "platform/canvas/canvas.h"
#include "platform/core/numeric.h"

namespace dtp {

namespace {

constexpr int kCaretBlinkMs = 400;
constexpr TColor kCaretColor = 0x800000; // navy
constexpr int kCaretWidth = 2;           // pixels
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
  BeginKeepingBox();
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
      const bool changed = editor->Text() != m_Text;
      SetText(editor->Text());
      if (changed) KeepBox();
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
  // Keys changed the text (and a kept box its letters and place) unrecorded. A cancelled
  // edit goes back to how it began; an accepted one goes back too and sets its text again
  // as one undo step (with whatever the new text resizes).
  const std::u16string edited = m_Text;
  const bool changed = m_Editor && edited != m_SavedText;
  if (!accept || changed || m_KeepBox) {
    TDisableUndoGuard quiet(m_Document);
    SetText(m_SavedText);
    if (m_KeepBox) {
      SetFontHeight(m_SavedFontHeight);
      SetPosition(m_SavedPosition.X, m_SavedPosition.Y);
    }
  }
  if (accept && changed) {
    TUndoGuard step(m_Document);
    SetText(edited);
    KeepBox();
  }
  m_KeepBox = false;
  StopCaretTimer();
  m_Editor.reset();
  m_SelStart = m_SelLength = 0;
  Invalidate();
  Repaint();
}

void TdtpTextBaseShape::BeginKeepingBox() {
  m_KeepBox = ScalesWithFont();
  m_KeptArea.reset();
  if (!m_KeepBox) return;
  const TFloatRect box = GetBoundingBox(false);
  m_KeptCentre = {(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2};
  m_SavedFontHeight = GetFontHeight();
  m_SavedPosition = {m_DocLeft, m_DocTop};
  TFloatRect area;
  if (m_Document && m_Document->OnGetEditArea && m_Document->OnGetEditArea(m_Document, this, area))
    m_KeptArea = area;
}

void TdtpTextBaseShape::KeepBox() {
  if (!m_KeepBox) return;
  // From the letters the edit began with, so a text made shorter again grows back.
  SetFontHeight(m_SavedFontHeight);
  const TFloatPoint c = m_KeptCentre;
  CentreAt(c.X, c.Y);
  if (!m_KeptArea) return;
  const TFloatRect& area = *m_KeptArea;
  // The box may reach from its centre to the nearest side of the area, either way.
  const float width = 2 * std::min(c.X - area.Left, area.Right - c.X);
  const float height = 2 * std::min(c.Y - area.Top, area.Bottom - c.Y);
  if (width <= 0 || height <= 0) return; // a centre outside the area: no size would do
  // The box of a turned text grows with its letters as the text's own box does; a line
  // need not follow its letters exactly (rounded outlines), hence a few passes.
  for (int pass = 0; pass < 3; ++pass) {
    const TFloatRect box = GetBoundingBox(false);
    if (m_DocWidth <= 0 || m_DocHeight <= 0 || box.Width() <= 0 || box.Height() <= 0) return;
    const float scale = std::min(width / box.Width(), height / box.Height());
    if (scale >= 1) return;
    FitLettersInto(m_DocWidth * scale, m_DocHeight * scale);
    CentreAt(c.X, c.Y);
  }
}

void TdtpTextBaseShape::KeyDown(uint16_t& key, TShiftState shift) {
  if (!m_Editor || !IsEditing()) return;
  if (const std::optional<bool> keep = EditEndKey(key))
    m_Document->EndEdit(*keep);
  else
    m_Editor->KeyDown(key, shift);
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
  const auto at = [&](float x, float y) { return EditPixel(x, y); };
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
  TPoint a, b;
  if (!m_CaretBlinkOff && CaretLine(a, b)) {
    canvas.Pen = TPen{kCaretColor, kCaretWidth, psSolid, pmCopy};
    canvas.MoveTo(a.X, a.Y);
    canvas.LineTo(b.X, b.Y);
  }
  canvas.Pen = pen;
}

TPoint TdtpTextBaseShape::EditPixel(float x, float y) const {
  if (m_Mirrored) x = m_DocWidth - x;
  const TFloatPoint p = LocalToScreen({x, y});
  return TPoint{RoundToPixel(p.X), RoundToPixel(p.Y)};
}

bool TdtpTextBaseShape::CaretLine(TPoint& top, TPoint& bottom) {
  if (!IsEditing() || m_CaretIndex < 0 ||
      static_cast<size_t>(m_CaretIndex) >= m_CharPositions.size())
    return false;
  const TCharPosition c = m_CharPositions[static_cast<size_t>(m_CaretIndex)];
  top = EditPixel(c.X, c.Y);
  bottom = EditPixel(c.X, c.Y + LineHeight());
  return true;
}

TRect TdtpTextBaseShape::CaretRect() {
  TPoint a, b;
  if (!CaretLine(a, b)) return {};
  // The pen's width either side of the line.
  return {std::min(a.X, b.X) - kCaretWidth, std::min(a.Y, b.Y) - kCaretWidth,
          std::max(a.X, b.X) + kCaretWidth + 1, std::max(a.Y, b.Y) + kCaretWidth + 1};
}

TRect TdtpTextBaseShape::GetScreenBounds() {
  const TRect bounds = TdtpEffectShape::GetScreenBounds();
  const TRect caret = CaretRect();
  return caret.Left < caret.Right ? UnionRect(bounds, caret) : bounds;
}

} // namespace dtp
