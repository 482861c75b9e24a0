/*
 * TFakeHost answers every IDocumentHost call by appending to a public vector, bumping a counter or
 * keeping the latest value, so a test drives a document and then reads those fields. TFakeRuler
 * does the same for IRuler. Timers sit in an ordered map under ids counted up from 1, and they run
 * only when the test calls FireTimers. A test may also set Client, Now and AltDown to steer
 * ClientSize, TickCount and IsAltDown.
 */
#pragma once
// A host for tests: records what the document asks for and fires timers on demand.

#include <map>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/ruler.h"

namespace dtp {

class TFakeHost : public IDocumentHost {
public:
  struct TTimer {
    int Interval = 0;
    bool Enabled = true;
    std::function<void()> OnTick;
  };

  void Repaint(const TRect& rect) override { Repaints.push_back(rect); }
  void RepaintAll() override { ++FullRepaints; }
  void ScrollPixels(int dx, int dy) override { Scrolls.push_back({dx, dy}); }
  TPoint ClientSize() const override { return Client; }
  void SetScrollBars(const TScrollBarInfo& h, const TScrollBarInfo& v) override {
    HorizontalBar = h;
    VerticalBar = v;
  }
  void SetCursor(int cursor) override { Cursors.push_back(cursor); }
  void ShowHintWindow(TPoint at, const std::string& text) override {
    HintText = text;
    HintPlace = at;
    // HintColor takes whatever SetHintWindowColor stored before this call, so a colour set later
    // only reaches the next hint shown.
    HintColor = PendingHintColor;
  }
  void HideHintWindow() override { HintText.clear(); }
  void SetHintWindowColor(uint32_t color) override { PendingHintColor = color; }
  int CreateTimer(int intervalMs, std::function<void()> onTick) override {
    // Ids start at 1 and are not reused after DestroyTimer, because m_NextTimer only grows.
    Timers[++m_NextTimer] = {intervalMs, true, std::move(onTick)};
    return m_NextTimer;
  }
  // Through operator[], an id that is not in the map gets a new default entry here and in
  // SetTimerEnabled.
  void SetTimerInterval(int id, int ms) override { Timers[id].Interval = ms; }
  void SetTimerEnabled(int id, bool enabled) override { Timers[id].Enabled = enabled; }
  void DestroyTimer(int id) override { Timers.erase(id); }
  uint32_t TickCount() const override { return Now; }
  std::string ClipboardText() const override { return Clipboard; }
  void SetClipboardText(const std::string& text) override { Clipboard = text; }
  void MessageBox(const std::string& text) override { Messages.push_back(text); }
  void ProcessPendingMessages() override { ++PendingMessageRuns; }
  bool IsAltDown() const override { return AltDown; }
  void PopupMenu(TPoint at) override { Popups.push_back(at); }
  void StartDrag() override { ++Drags; }
  void TakeFocus() override { ++FocusRequests; }

  // Fires every enabled timer with this interval once.
  void FireTimers(int intervalMs) {
    // The callbacks are copied out first, so a tick that creates or destroys timers does not
    // change the map while it is being walked.
    std::vector<std::function<void()>> due;
    for (auto& [id, t] : Timers)
      if (t.Enabled && t.Interval == intervalMs) due.push_back(t.OnTick);
    for (auto& f : due) f();
  }

  // The timer with this id, or none.
  const TTimer* FindTimer(int id) const {
    const auto it = Timers.find(id);
    return it == Timers.end() ? nullptr : &it->second;
  }
  // Every repaint request so far lies inside the client area.
  bool RepaintsInsideClient() const {
    // Rects are half-open here: a Right equal to Client.X still counts as inside.
    for (const TRect& r : Repaints)
      if (r.Left < 0 || r.Top < 0 || r.Right > Client.X || r.Bottom > Client.Y) return false;
    return true;
  }
  TPoint HintPlace;
  uint32_t HintColor = 0, PendingHintColor = 0;

  TPoint Client{800, 600};
  uint32_t Now = 0;
  bool AltDown = false;
  std::string Clipboard;
  std::string HintText;
  std::vector<TRect> Repaints;
  int FullRepaints = 0;
  std::vector<TPoint> Scrolls;
  TScrollBarInfo HorizontalBar, VerticalBar;
  std::vector<int> Cursors;
  std::map<int, TTimer> Timers;
  std::vector<std::string> Messages;
  int PendingMessageRuns = 0;
  std::vector<TPoint> Popups;
  int Drags = 0;
  int FocusRequests = 0;

private:
  int m_NextTimer = 0;
};

// A ruler that keeps the last values it was given.
class TFakeRuler : public IRuler {
public:
  void SetUnits(TRulerUnits units) override { Units = units; }
  void SetOffset(float mm) override { Offset = mm; }
  void SetPixelsPerMm(float pixelsPerMm) override { PixelsPerMm = pixelsPerMm; }
  void SetHairLine(int pixels) override { HairLine = pixels; }

  TRulerUnits Units = ruNone;
  // Until a setter runs, Offset and HairLine read -1 and Units reads ruNone.
  float Offset = -1;
  float PixelsPerMm = 0;
  int HairLine = -1;
};

} // namespace dtp
