// The text block drawn with the platform's text output.
#include <algorithm>

#include "engine/kinds/text/text_shape.h"
#include "engine/model/document.h"
#include "engine/model/line_edit.h"

namespace dtp {

// ---------------------------------------------------------------------------------------
// memo

TdtpMemoShape::TdtpMemoShape() {
  // Edits made through the line list come back as the shape's text.
  m_Lines.OnChange = [this](TvqWidestringList*) { LinesChanged(); };
  m_WordWrap = false;
  m_Multiline = true;
  m_ScaleFontOnResize = false;
}

void TdtpMemoShape::LinesChanged() {
  SetText(m_Lines.Text());
}

void TdtpMemoShape::MirrorLines(const std::u16string& text) {
  // The handler is set aside while the text is copied in, so the copy does not call LinesChanged
  // and SetText again in a loop.
  TvqWidestringList::TNotify saved = std::move(m_Lines.OnChange);
  m_Lines.OnChange = nullptr;
  m_Lines.SetText(text);
  m_Lines.OnChange = std::move(saved);
}

void TdtpMemoShape::SetText(const std::u16string& text) {
  MirrorLines(text);
  TdtpTextShape::SetText(text);
}

void TdtpMemoShape::LoadFromXml(xml::TXmlNode node) {
  TdtpTextShape::LoadFromXml(node);
  // The base read m_Text directly, so the list is refreshed from it without a change notice.
  MirrorLines(m_Text);
}

void TdtpMemoShape::KeyDown(uint16_t& key, TShiftState shift) {
  // With no editor or no edit in progress the key is left untouched.
  if (!Editor() || !IsEditing()) return;
  switch (key) {
  case vkCancel:
  case vkEscape:
    // Cancel and Escape end the edit without keeping the text.
    m_Document->EndEdit(false);
    break;
  case vkTab:
  case vkExecute:
  case vkF2:
    m_Document->EndEdit(true);
    break;
  case vkReturn:
    // Enter starts a new line; Ctrl+Enter ends the edit, keeping the text.
    if (shift & ssCtrl)
      m_Document->EndEdit(true);
    else
      Editor()->KeyDown(key, shift);
    break;
  default:
    Editor()->KeyDown(key, shift);
    break;
  }
}

} // namespace dtp
