/*
 * Edits a UTF-16 string in place with a caret and a selection. Every edit first clamps the state
 * with Normalize, so values set from outside through SetCaretPos or SetSelection cannot index past
 * the text. KeyDown and KeyPress then change the text, and Changed normalizes again and raises
 * OnChange. Typed and pasted text pass through the case mode before insertion, and clipboard
 * traffic goes through the host.
 */
#include "engine/model/line_edit.h"

#include <algorithm>
#include <locale>

#include "platform/core/text.h"
#include "platform/host/host.h"

namespace dtp {

namespace {

// The case tables of a Unicode locale, whatever locale the process runs in.
const std::ctype<wchar_t>& CaseTables() {
  // Built once. The names are tried in order, with the empty name meaning the environment's
  // locale, and each unknown name throws runtime_error; the classic locale is the last resort.
  static const std::locale locale = [] {
    for (const char* name : {"C.UTF-8", "en_US.UTF-8", ""}) {
      try {
        return std::locale(name);
      } catch (const std::runtime_error&) {
      }
    }
    return std::locale::classic();
  }();
  return std::use_facet<std::ctype<wchar_t>>(locale);
}

char16_t ConvertCase(char16_t c, int mode) {
  // Surrogate halves have no case.
  if (mode == 0 || (c >= 0xD800 && c <= 0xDFFF)) return c;
  const auto w = static_cast<wchar_t>(c);
  const wchar_t r = mode == 1 ? CaseTables().toupper(w) : CaseTables().tolower(w);
  // A mapping that does not fit one UTF-16 unit leaves the character unchanged.
  return r >= 0 && r <= 0xFFFF ? static_cast<char16_t>(r) : c;
}

} // namespace

void TdtpLineEdit::Normalize() {
  const int maxLength = m_MaxLength;
  if (maxLength > 0 && static_cast<int>(m_Text.size()) > maxLength)
    m_Text.resize(static_cast<size_t>(maxLength));
  const int length = static_cast<int>(m_Text.size());
  m_CaretPos = std::clamp(m_CaretPos, 0, length);
  m_SelStart = std::clamp(m_SelStart, 0, length);
  // Keeps the selection end inside the text: with 5 units, start 3 and length 10, the length
  // becomes 2.
  m_SelLength = std::clamp(m_SelLength, 0, length - m_SelStart);
}

void TdtpLineEdit::Changed() {
  Normalize();
  // Normalized before notifying, so the listener reads a consistent state.
  if (OnChange) OnChange(this);
}

void TdtpLineEdit::SetText(const std::u16string& text) {
  // Equal text returns without notifying and keeps the caret and selection.
  if (text == m_Text) return;
  m_Text = text;
  m_CaretPos = static_cast<int>(m_Text.size());
  m_SelStart = m_CaretPos;
  m_SelLength = 0;
  Changed();
}

void TdtpLineEdit::SelectAll() {
  m_CaretPos = static_cast<int>(m_Text.size());
  m_SelStart = 0;
  m_SelLength = m_CaretPos;
  Changed();
}

void TdtpLineEdit::SetSelection(int start, int length) {
  m_SelStart = start;
  m_SelLength = length;
  // Clamps the values but does not notify.
  Normalize();
}

void TdtpLineEdit::DeleteSelection() {
  Normalize();
  m_Text.erase(static_cast<size_t>(m_SelStart), static_cast<size_t>(m_SelLength));
  m_CaretPos = m_SelStart;
  // The caret lands at the selection start, whichever end it stood at. No notification here; the
  // callers send it.
  m_SelLength = 0;
}

void TdtpLineEdit::InsertText(std::u16string_view text) {
  std::u16string t(text);
  for (char16_t& c : t) c = ConvertCase(c, m_CaseMode);
  Normalize();
  if (m_SelLength > 0) DeleteSelection();
  // Changed is not called here; KeyDown and KeyPress notify afterwards. Text past MaxLength is cut
  // only by the next Normalize.
  m_Text.insert(static_cast<size_t>(m_CaretPos), t);
  m_CaretPos += static_cast<int>(t.size());
  m_SelStart = m_CaretPos;
  m_SelLength = 0;
}

void TdtpLineEdit::KeyDown(uint16_t key, TShiftState shift) {
  // SetCaretPos stores values unchecked, so the state is clamped before any key uses it.
  Normalize();
  switch (key) {
  case vkBack:
  case vkDelete:
    if (m_SelLength > 0) {
      DeleteSelection();
    } else if (key == vkBack) {
      if (m_CaretPos == 0) return; // nothing before the caret: nothing changes
      m_Text.erase(static_cast<size_t>(m_CaretPos - 1), 1);
      --m_CaretPos;
    } else {
      if (m_CaretPos >= static_cast<int>(m_Text.size())) return;
      m_Text.erase(static_cast<size_t>(m_CaretPos), 1);
    }
    // Backspace with nothing before the caret and Delete at the end have already returned without
    // notifying.
    m_SelStart = m_CaretPos;
    break;
  case vkReturn:
    // Enter inserts two code units, CR then LF.
    InsertText(u"\r\n");
    break;
  case vkEnd:
  case vkHome:
  case vkLeft:
  case vkUp:
  case vkRight:
  case vkDown: {
    int p;
    // A hook set by the shape replaces every default movement, including Up and Down, which
    // otherwise act as Left and Right. Its answer is clamped to the text.
    if (OnCaretMove)
      p = OnCaretMove(this, m_CaretPos, key);
    else if (key == vkEnd)
      p = static_cast<int>(m_Text.size());
    else if (key == vkHome)
      p = 0;
    else if (key == vkLeft || key == vkUp)
      p = m_CaretPos - 1;
    else
      p = m_CaretPos + 1;
    p = std::clamp(p, 0, static_cast<int>(m_Text.size()));
    if (shift & ssShift) {
      if (m_SelLength == 0) m_SelStart = m_CaretPos; // the caret is the anchor
      if (m_CaretPos == m_SelStart) {
        const int end = m_SelStart + m_SelLength;
        m_SelStart = p;
        // Trace: text "abcdef", caret 2, no selection, Shift+Right. The anchor is 2 and the end is
        // 2, so the start becomes 3 with length -1, then flips to start 2, length 1, with the
        // caret at 3. A second Shift+Right finds the caret at the selection end and makes the
        // length 2.
        m_SelLength = end - p;
      } else if (m_CaretPos == m_SelStart + m_SelLength) {
        m_SelLength = p - m_SelStart;
      }
      if (m_SelLength < 0) {
        m_SelStart += m_SelLength;
        m_SelLength = -m_SelLength;
      }
    } else {
      m_SelStart = p;
      m_SelLength = 0;
    }
    m_CaretPos = p;
    break;
  }
  default:
    // Other keys change nothing and raise no notification.
    return;
  }
  Changed();
}

void TdtpLineEdit::KeyPress(char16_t ch) {
  Normalize();
  const auto selection = [this] {
    return m_Text.substr(static_cast<size_t>(m_SelStart), static_cast<size_t>(m_SelLength));
  };
  if (ch == cbCopy) {
    // Copy changes no text but still notifies; without a host nothing is copied.
    if (m_Host) m_Host->SetClipboardText(Utf16ToUtf8(selection()));
  } else if (ch == cbPaste) {
    // Paste without a host returns without notifying.
    if (!m_Host) return;
    InsertText(Utf8ToUtf16(m_Host->ClipboardText()));
  } else if (ch == cbCut) {
    // Cut without a host still deletes the selection.
    if (m_Host) m_Host->SetClipboardText(Utf16ToUtf8(selection()));
    // The caret goes to where the selection was, whichever end it stood at.
    DeleteSelection();
  } else if (ch >= 32) {
    // Codes below 32 that matched none of the commands above are ignored.
    InsertText(std::u16string_view(&ch, 1));
  } else {
    return;
  }
  Changed();
}

} // namespace dtp
