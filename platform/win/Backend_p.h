#pragma once
// The seam between the core and a backend. The core keeps every book (windows, queues, regions,
// stores, the pointer); a backend shows real windows, presents their stores, realises cursors
// and the pointer, and reports the screen. Headless keeps a record instead of showing anything.

#include <cstdint>

#include "platform/win/WinSysHeadless.h"

namespace winsys {

struct TWindow;

class TBackend {
 public:
  virtual ~TBackend() = default;
  virtual WsBackend Kind() const = 0;
  // Headless runs on the manual clock.
  virtual bool ManualClock() const = 0;
  virtual bool OpenDisplay() = 0;
  virtual WsDisplayStatus DisplayStatus() const { return WsDisplayNone; }
  // The descriptor of the display connection, joined to every queue's wait; -1 for none.
  virtual int ConnectionFd() const = 0;
  // Takes in what the display connection has delivered; run before every wait.
  virtual void Drain() {}
  virtual void ReadScreen(WsSCREEN& screen) const = 0;
  // Whether another program's window can be embedded into; a display then watches it, so its
  // destruction reaches ForeignWindowGone, and tells where its (0, 0) is on the screen (headless
  // takes any id, watches nothing and leaves the origin at the screen's corner).
  virtual bool WatchForeignWindow(uint64_t, WsPOINT& /*screenOrigin*/) { return true; }

  // Real windows (top-levels, popups, embedded children): their store changed size, they were
  // shown or hidden, or a painted area is ready.
  virtual void RealWindowChanged(TWindow& window) = 0;
  virtual void RealWindowDestroyed(TWindow& window) = 0;
  virtual void Present(TWindow& window, const WsRECT& area) = 0;

  // Cursors and pointer.
  virtual void CursorCreated(WsHCURSOR cursor, const WsCURSORINFO& info) = 0;
  virtual void CursorDestroyed(WsHCURSOR cursor) = 0;
  virtual void CursorSet(WsHWND over, WsHCURSOR cursor) = 0;
  virtual void PointerShown(int32_t count) = 0;
  virtual void PointerClipped(const WsRECT* clip) = 0;
  // The display's pointer and keyboard grab for a window of ours; false when refused.
  virtual bool InputGrabbed(WsHWND) { return true; }
  virtual void InputUngrabbed() {}
  // The keyboard focus moved to a window of ours (nullptr: to none).
  virtual void FocusChanged(WsHWND) {}
  virtual void PointerWarped(WsPOINT point) = 0;

  // What only a record keeps.
  virtual void ResolutionChanged(bool begin, uint32_t ms) = 0;
  virtual void RecordDebugLine(const char* line) = 0;
  virtual void ForeignMessage(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam) = 0;
  virtual void DropFinished(uint32_t fileCount) = 0;
};

TBackend& HeadlessBackend();
TBackend& X11Backend();

}  // namespace winsys
