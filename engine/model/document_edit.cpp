// Editing a shape in place: which shape the user's keys go to, and ending the edit.
#include "engine/model/document.h"
#include "engine/model/shape.h"

namespace dtp {

void TdtpDocument::EditShape(TdtpShape* shape) {
  if (m_EditShape && m_EditShape != shape) EndEdit(true);
  if (!shape) return;
  SetDragState(dsEditing);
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
}

} // namespace dtp
