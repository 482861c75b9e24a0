// Editing a shape in place: which shape the user's keys go to, and ending the edit.
#include <utility>

#include "engine/model/document.h"
#include "engine/model/shape.h"

namespace dtp {

void TdtpDocument::EditShape(TdtpShape* shape) {
  if (m_EditShape && m_EditShape != shape) EndEdit(true);
  if (!shape) return;
  SetDragState(dsEditing);
  if (m_EditShape != shape)
    m_EditFromSaved = m_SavedPosition == UndoPosition() ? m_SavedPosition : kSavedStateLost;
  m_EditShape = shape;
  shape->BeginEdit();
  // A shape that cannot be edited in place gives the edit back at once.
  if (!m_EditShape && m_DragState == dsEditing) m_DragState = dsIdle;
}

void TdtpDocument::EndEdit(bool commit) {
  if (m_DragState == dsEditing) m_DragState = dsIdle;
  TdtpShape* shape = m_EditShape;
  if (!shape) return;
  m_EditShape = nullptr;
  if (OnShapeEditClosed) OnShapeEditClosed(this, shape);
  shape->EndEdit(commit);
  // The edit's keys made the saved state look lost; given back (no step) or recorded (one
  // step), the card is where undo and redo find the saved state again.
  const int64_t from = std::exchange(m_EditFromSaved, kSavedStateLost);
  const int64_t now = UndoPosition();
  if (from != kSavedStateLost && m_SavedPosition == kSavedStateLost && from >= m_UndoBottom &&
      (now == from || now == from + 1)) {
    m_SavedPosition = from;
    CheckUnsaved();
  }
}

} // namespace dtp
