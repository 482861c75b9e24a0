// What the document does with the user's keys and the popup menu; while a shape is edited
// in place everything goes to that shape.
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"

namespace dtp {

void TdtpDocument::KeyDown(uint16_t& key, TShiftState shift) {
  if (!m_AllowKeyInput) return;
  if (m_DragState == dsEditing && m_EditShape) {
    m_EditShape->KeyDown(key, shift);
    return;
  }
  switch (key) {
  case vkEscape:
    SetDragState(dsIdle);
    CancelInsertion();
    break;
  case vkDelete:
    DeleteSelection();
    break;
  case vkF2:
    if (TdtpShape* first = SelectedShapes(0)) EditShape(first);
    break;
  case vkF5:
    if (TdtpPage* page = CurrentPage()) page->RebuildAll();
    break;
  default:
    break;
  }
}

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
  if (Host()) Host()->PopupMenu({x, y});
}

void TdtpDocument::EditMenuCommand(char16_t key) {
  if (m_DragState != dsEditing || !m_EditShape) return;
  m_EditShape->KeyPress(key);
}

} // namespace dtp
