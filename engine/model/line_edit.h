#pragma once
// The editable text of a text shape while the user edits it in place: caret, selection,
// case mode and maximum length over a UTF-16 string, driven by key codes and characters.
// The shape listens to its change notification and lends it a caret-movement hook that
// knows the shape's lines.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/host/host.h"

namespace dtp {

class IDocumentHost;

class TdtpLineEdit {
public:
  // (sender, caret position, key) → the new caret position.
  using TCaretMoveEvent = std::function<int(TdtpLineEdit* sender, int position, uint16_t key)>;
  using TNotify = std::function<void(TdtpLineEdit* sender)>;

  // The clipboard is the host's; without a host copy and paste do nothing.
  explicit TdtpLineEdit(IDocumentHost* host = nullptr) : m_Host(host) {}
  virtual ~TdtpLineEdit() = default;

  virtual void KeyDown(uint16_t key, TShiftState shift);
  virtual void KeyPress(char16_t ch);
  virtual void KeyUp(uint16_t /*key*/, TShiftState /*shift*/) {}

  const std::u16string& Text() const { return m_Text; }
  // When different: replaces the text, caret at the end, no selection; notifies.
  void SetText(const std::u16string& text);
  void SelectAll();
  // Replaces the selection (or inserts at the caret) by `text`, case-converted.
  void InsertText(std::u16string_view text);

  int CaretPos() const { return m_CaretPos; }
  void SetCaretPos(int p) { m_CaretPos = p; }
  int SelStart() const { return m_SelStart; }
  int SelLength() const { return m_SelLength; }
  void SetSelection(int start, int length);
  int CaseMode() const { return m_CaseMode; } // 0 none, 1 upper, 2 lower
  void SetCaseMode(int mode) { m_CaseMode = mode; }
  int MaxLength() const { return m_MaxLength; } // 0 = unlimited
  void SetMaxLength(int n) { m_MaxLength = n; }

  TCaretMoveEvent OnCaretMove;
  TNotify OnChange;

private:
  void Normalize();
  void Changed();
  void DeleteSelection();

  IDocumentHost* m_Host;
  int m_CaretPos = 0;
  int m_CaseMode = 0;
  int m_MaxLength = 0;
  int m_SelLength = 0;
  int m_SelStart = 0;
  std::u16string m_Text;
};

} // namespace dtp
