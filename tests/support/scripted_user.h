#pragma once
// A user for tests: presses, moves, releases, double-clicks and types through the
// document's input entry points with the modifier keys it holds, as a window forwards them.

#include <string>

#include "engine/model/document.h"
#include "platform/host/fake_host.h"

namespace dtp::test {

class TScriptedUser {
public:
  TScriptedUser(TdtpDocument& doc, TFakeHost& host) : m_Doc(doc), m_Host(host) {}

  // Modifier keys held from now on (ssShift, ssCtrl, ssAlt); Alt also shows in the host's
  // keyboard state.
  void Hold(TShiftState keys) {
    m_Keys = keys;
    m_Host.AltDown = (keys & ssAlt) != 0;
  }
  void LetGo() { Hold(0); }

  void Press(TPoint p, TMouseButton button = mbLeft) {
    m_Buttons = TShiftState(m_Buttons | Flag(button));
    m_Doc.MouseDown(button, State(), p.X, p.Y);
  }
  void Move(TPoint p) { m_Doc.MouseMove(State(), p.X, p.Y); }
  void Release(TPoint p, TMouseButton button = mbLeft) {
    m_Buttons = TShiftState(m_Buttons & ~Flag(button));
    m_Doc.MouseUp(button, TShiftState(State() | Flag(button)), p.X, p.Y);
  }
  void Click(TPoint p) {
    Press(p);
    Release(p);
  }
  // Press, then moves in `steps` even steps to `to`, then release there.
  void Drag(TPoint from, TPoint to, int steps = 4) {
    Press(from);
    for (int i = 1; i <= steps; ++i)
      Move({from.X + (to.X - from.X) * i / steps, from.Y + (to.Y - from.Y) * i / steps});
    Release(to);
  }
  // The window's order: press, release, the double-click in place of the second press,
  // then its release.
  void DoubleClick(TPoint p) {
    Click(p);
    m_Buttons = TShiftState(m_Buttons | ssLeft);
    m_Doc.DblClick();
    Release(p);
  }

  void Key(uint16_t key) {
    uint16_t k = key;
    m_Doc.KeyDown(k, m_Keys);
    k = key;
    m_Doc.KeyUp(k, m_Keys);
  }
  void Type(const std::u16string& text) {
    for (char16_t c : text) {
      char16_t k = c;
      m_Doc.KeyPress(k);
    }
  }
  // Ctrl with a letter as the window delivers it: the control character.
  void CtrlKey(char letter) {
    char16_t k = static_cast<char16_t>(letter - 'A' + 1);
    m_Doc.KeyPress(k);
  }

private:
  static TShiftState Flag(TMouseButton b) {
    return b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle;
  }
  TShiftState State() const { return TShiftState(m_Keys | m_Buttons); }
  TdtpDocument& m_Doc;
  TFakeHost& m_Host;
  TShiftState m_Keys = 0;
  TShiftState m_Buttons = 0;
};

} // namespace dtp::test
