// Editing a shape in place: which shape the user's keys go to, and ending the edit.
#include "engine/document/document.h"
#include "engine/shapes/shape.h"

namespace dtp {

void TdtpDocument::EditShape(TdtpShape* shape) {
  if (m_EditShape && m_EditShape != shape) EndEdit(true);
  if (!shape) return;
  SetDragState(5);
  m_EditShape = shape;
  shape->BeginEdit();
  // A shape that cannot be edited in place gives the edit back at once.
  if (!m_EditShape && m_DragState == 5) m_DragState = 0;
}

void TdtpDocument::EndEdit(bool commit) {
  if (m_DragState == 5) m_DragState = 0;
  TdtpShape* shape = m_EditShape;
  if (!shape) return;
  m_EditShape = nullptr;
  if (OnShapeEditClosed) OnShapeEditClosed(this, shape);
  shape->EndEdit(commit);
}

} // namespace dtp
