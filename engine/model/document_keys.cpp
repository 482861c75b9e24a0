// What the document does with the user's keys and the popup menu; while a shape is edited
// in place everything goes to that shape.
#include <algorithm>
#include <cmath>

#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"

namespace dtp {

namespace {

// With snapping off, or on a page without a positive grid, an arrow moves the selection by these
// distances in millimetres: 0.5 alone and 5 with Shift.
constexpr float kNudgeStep = 0.5f;      // mm
constexpr float kShiftNudgeStep = 5.0f; // mm

} // namespace

// The key is passed by reference so that an edited shape can change or swallow it. While a shape
// is edited in place it gets every key, and none of the shortcuts below run.
void TdtpDocument::KeyDown(uint16_t& key, TShiftState shift) {
  if (!m_AllowKeyInput) return;
  if (m_DragState == dsEditing && m_EditShape) {
    m_EditShape->KeyDown(key, shift);
    return;
  }
  switch (key) {
  case vkEscape:
    // Esc first drops a pending insertion; with nothing pending it clears the selection.
    if (m_DragState == dsIdle && !m_PreparedShape && HasSelection()) {
      ClearSelection();
      SetFocusShape(nullptr);
    }
    // The drag state is reset only after the check above, which needs the state as it was before
    // the key.
    SetDragState(dsIdle);
    CancelInsertion();
    break;
  case vkTab:
    // Shift+Tab walks the shapes backwards. Tab does nothing in the middle of a drag or an edit.
    if (m_DragState == dsIdle) SelectNextShape((shift & ssShift) == 0);
    break;
  case vkLeft:
  case vkRight:
  case vkUp:
  case vkDown: {
    // Arrows move shapes only in edit mode, with no drag under way and something selected.
    if (m_DragState != dsIdle || m_Mode != vmEdit || !HasSelection()) break;
    const float step = NudgeStep((shift & ssShift) != 0);
    // The y axis grows downward. For example, Up with a 0.5 step gives dx 0 and dy −0.5.
    NudgeSelection(key == vkLeft    ? -step
                   : key == vkRight ? step
                                    : 0,
                   key == vkUp     ? -step
                   : key == vkDown ? step
                                   : 0);
    break;
  }
  case vkDelete:
    DeleteSelection();
    break;
  case vkF2:
    // EditShape ends any other shape's edit before it starts this one.
    if (TdtpShape* first = SelectedShapes(0)) EditShape(first);
    break;
  case vkF5:
    if (TdtpPage* page = CurrentPage()) page->RebuildAll();
    break;
  default:
    break;
  }
}

// With snapping on, a plain step is one grid cell, and a Shift step is the whole number of cells
// nearest 5 mm, at least one. A 2 mm grid gives round(2.5) = 3 cells, or 6 mm; a 20 mm grid gives
// round(0.25) = 0, raised to 1 cell, or 20 mm.
float TdtpDocument::NudgeStep(bool shift) {
  TdtpPage* page = CurrentPage();
  const float grid = page ? page->GridSize() : 0;
  if (!m_SnapToGrid || grid <= 0) return shift ? kShiftNudgeStep : kNudgeStep;
  if (!shift) return grid;
  return grid * std::max(1.0f, std::round(kShiftNudgeStep / grid));
}

// A burst continues only if nothing has touched the undo lists since the last nudge. The last
// record must be the very one the mark holds, there must be no redo, and the position and saved
// position must not have moved. The shape IDs must also match in the same order.
bool TdtpDocument::NudgeContinues(const std::vector<int32_t>& shapes) const {
  const void* last = m_UndoList.empty() ? nullptr : m_UndoList.back().get();
  return last && last == m_NudgeMark.LastRecord && m_RedoList.empty() &&
         UndoPosition() == m_NudgeMark.Position && m_SavedPosition == m_NudgeMark.Saved &&
         shapes == m_NudgeMark.Shapes;
}

void TdtpDocument::NudgeSelection(float dx, float dy) {
  CheckBusy();
  std::vector<TdtpShape*> moving;
  for (TdtpShape* s : Selection())
    if (s->AllowMove()) moving.push_back(s);
  // A move of zero, or a selection with nothing movable, records nothing and leaves the last
  // burst's mark as it was.
  if (moving.empty() || (dx == 0 && dy == 0)) return;
  std::vector<int32_t> ids;
  for (const TdtpShape* s : moving) ids.push_back(s->ID());
  {
    TUndoGuard undo(*this);
    // A press that continues a burst files its records into the burst's step, so one undo
    // takes the whole burst back (whichever directions it went).
    if (m_UndoGroupDepth == 1 && NudgeContinues(ids)) m_GroupHasCommand = true;
    for (TdtpShape* s : moving) s->SetPosition(s->DocLeft() + dx, s->DocTop() + dy);
  }
  // The mark is taken after the undo guard closes, so it holds the record that this press's step
  // ended with.
  m_NudgeMark = {m_UndoList.empty() ? nullptr : m_UndoList.back().get(), UndoPosition(),
                 m_SavedPosition, std::move(ids)};
  if (TdtpShape* focused = FocusedShape()) ShapeChanged(focused);
}

// Only visible, selectable shapes take part, and the walk wraps around. With 4 candidates, forward
// from index 3 gives (3+1)%4 = 0, and backward from 0 gives (0+3)%4 = 3. With no focused or
// selected candidate it starts at the first shape, or the last one going backward.
void TdtpDocument::SelectNextShape(bool forward) {
  std::vector<TdtpShape*> candidates;
  for (int i = 0; i < ShapeCount(); ++i)
    if (Shapes(i)->Visible() && Shapes(i)->AllowSelect()) candidates.push_back(Shapes(i));
  if (candidates.empty()) return;
  const int n = static_cast<int>(candidates.size());
  TdtpShape* from = FocusedShape();
  if (!from || !from->Selected()) from = SelectedShapes(0);
  const auto at = std::find(candidates.begin(), candidates.end(), from);
  int next;
  if (at == candidates.end())
    next = forward ? 0 : n - 1;
  else
    next = (static_cast<int>(at - candidates.begin()) + (forward ? 1 : n - 1)) % n;
  TUpdateGuard update(*this);
  ClearSelection();
  candidates[static_cast<size_t>(next)]->SetSelected(true);
  SetFocusShape(candidates[static_cast<size_t>(next)]);
}

// Only the clipboard characters are handled here, and only they are cleared to 0 so that nothing
// else acts on them. Any other character returns unchanged.
void TdtpDocument::KeyPress(char16_t& key) {
  if (!m_AllowKeyInput) return;
  if (m_DragState == dsEditing && m_EditShape) {
    m_EditShape->KeyPress(key);
    return;
  }
  switch (key) {
  case cbCopy:
    CopySelection();
    break;
  case cbPaste:
    Paste();
    break;
  case cbCut:
    CutSelection();
    break;
  default:
    return;
  }
  key = 0;
}

void TdtpDocument::KeyUp(uint16_t& key, TShiftState shift) {
  if (!m_AllowKeyInput) return;
  if (m_DragState == dsEditing && m_EditShape) m_EditShape->KeyUp(key, shift);
}

void TdtpDocument::ContextPopup(int x, int y) {
  // Shapes offer no menus of their own yet: an edited shape gets the built-in
  // Cut/Copy/Paste menu, anything else the view's menu.
  m_EditMenuPopup = m_DragState == dsEditing && m_EditShape;
  // The flag is set before the menu is asked for, so the host can choose which menu to show.
  // Without a host the flag is still set but no menu appears.
  if (Host()) Host()->PopupMenu({x, y});
}

// The built-in menu's commands reach the edited shape as the same characters its keys would send.
// With no edit under way they are ignored.
void TdtpDocument::EditMenuCommand(char16_t key) {
  if (m_DragState != dsEditing || !m_EditShape) return;
  m_EditShape->KeyPress(key);
}

} // namespace dtp
