#pragma once
// What a document needs of whatever shows it: a window, timers, the clipboard, message
// boxes, the keyboard. The document works without a host (every request is then a no-op),
// which is how print sheets and the headless renderer run.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/geometry.h"

namespace dtp {

// Stock cursor numbers the engine applies (negative numbers are the platform's cursors).
constexpr int crDefault = 0;
constexpr int crCross = -3;
constexpr int crHourGlass = -11;
constexpr int crAppStart = -19;
constexpr int crSizeNESW = -6;
constexpr int crSizeNS = -7;
constexpr int crSizeNWSE = -8;
constexpr int crSizeWE = -9;
constexpr int crHandPoint = -21;
constexpr int crSizeAll = -22;
// The document's own cursors, drawn by the application.
constexpr int crRotation = -30;
constexpr int crSizeCopy = -31;
// The insertion crosses a shape kind shows while it is placed with the mouse
// (TdtpShape::InsertCursor; kinds without one show crCross).
constexpr int crInsertLine = -33;
constexpr int crInsertRectangle = -35;
constexpr int crInsertEllipse = -36;
constexpr int crInsertText = -37;
constexpr int crInsertPicture = -38;

// Keyboard and mouse state of an input event.
enum TShiftStateBit : uint8_t {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
  ssDouble = 64,
};
using TShiftState = uint8_t;
enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

// The clipboard commands as the characters Ctrl+C, Ctrl+V and Ctrl+X type: the document's
// KeyPress takes them from the keyboard, EditMenuCommand from a menu, and an edited shape
// and the line editor get them as keys.
enum TClipboardKey : char16_t { cbCopy = 3, cbPaste = 22, cbCut = 24 };

// Virtual key codes of the keys the engine acts on.
constexpr uint16_t vkCancel = 3;
constexpr uint16_t vkBack = 8;
constexpr uint16_t vkTab = 9;
constexpr uint16_t vkReturn = 13;
constexpr uint16_t vkEscape = 27;
constexpr uint16_t vkEnd = 35;
constexpr uint16_t vkHome = 36;
constexpr uint16_t vkLeft = 37;
constexpr uint16_t vkUp = 38;
constexpr uint16_t vkRight = 39;
constexpr uint16_t vkDown = 40;
constexpr uint16_t vkExecute = 43;
constexpr uint16_t vkDelete = 46;
constexpr uint16_t vkF2 = 113;
constexpr uint16_t vkF5 = 116;

// What a scroll-bar message asks for (the bar's own codes).
enum TScrollCode : uint8_t {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scPosition,
  scTrack,
  scTop,
  scBottom,
  scEndScroll,
};
enum TScrollBarKind : uint8_t { sbHorizontal, sbVertical };

struct TScrollBarInfo {
  int Range = 0; // 0 … Range
  int Page = 0;
  int Position = 0;
  bool Enabled = false;
};

class IDocumentHost {
public:
  virtual ~IDocumentHost() = default;

  // Painting and scrolling of the view (client pixels).
  virtual void Repaint(const TRect& rect) = 0;
  virtual void RepaintAll() = 0;
  virtual void ScrollPixels(int dx, int dy) = 0;
  virtual TPoint ClientSize() const = 0;
  virtual void SetScrollBars(const TScrollBarInfo& horizontal, const TScrollBarInfo& vertical) = 0;

  // Cursor numbers are the document's (negative numbers are the platform's stock cursors).
  virtual void SetCursor(int cursor) = 0;
  // The hint window wraps its text at half the screen's width; clientPoint is its top-left.
  virtual void ShowHintWindow(TPoint clientPoint, const std::string& text) = 0;
  // The background of hint windows shown from now on (0xBBGGRR).
  virtual void SetHintWindowColor(uint32_t color) = 0;
  virtual void HideHintWindow() = 0;

  // Timers run on the user-interface thread; the id is the host's.
  virtual int CreateTimer(int intervalMs, std::function<void()> onTick) = 0;
  virtual void SetTimerInterval(int id, int intervalMs) = 0;
  virtual void SetTimerEnabled(int id, bool enabled) = 0;
  virtual void DestroyTimer(int id) = 0;
  // Milliseconds since some fixed start.
  virtual uint32_t TickCount() const = 0;

  virtual std::string ClipboardText() const = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
  virtual void MessageBox(const std::string& text) = 0;
  virtual void ProcessPendingMessages() = 0;
  virtual bool IsAltDown() const = 0;

  virtual void PopupMenu(TPoint clientPoint) = 0;
  virtual void StartDrag() = 0;
  // The view takes the keyboard focus (a left press on it).
  virtual void TakeFocus() = 0;
};

// Milliseconds from a monotonic clock, for a document without a host.
uint32_t MonotonicTickCount();

} // namespace dtp
