/*
 * Declares the backend that has no display. It overrides TBackend with a manual clock, an
 * OpenDisplay that always succeeds and no connection descriptor. Presents, cursor and pointer
 * events, resolution changes, debug lines, foreign messages and finished drops become record
 * entries instead of output. A second group of public methods serves the test access, and
 * Headless() returns the single instance that both groups share.
 */
#pragma once
// The headless backend: a screen in a struct, no display, and a record of everything a display
// would have shown.
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "platform/win/Backend_p.h"

namespace winsys {

class THeadlessBackend final : public TBackend {
 public:
  THeadlessBackend();

  WsBackend Kind() const override { return WsBackendHeadless; }
  bool ManualClock() const override { return true; }
  bool OpenDisplay() override { return true; }
  // -1 leaves nothing for the event loop to watch.
  int ConnectionFd() const override { return -1; }
  void ReadScreen(WsSCREEN& screen) const override;

  // Window changes are neither shown nor recorded; only presents and destruction reach the record
  // or the cursor map.
  void RealWindowChanged(TWindow&) override {}
  void RealWindowDestroyed(TWindow& window) override;
  void Present(TWindow& window, const WsRECT& area) override;

  void CursorCreated(WsHCURSOR cursor, const WsCURSORINFO& info) override;
  void CursorDestroyed(WsHCURSOR cursor) override;
  void CursorSet(WsHWND over, WsHCURSOR cursor) override;
  void PointerShown(int32_t count) override;
  void PointerClipped(const WsRECT* clip) override;
  void PointerWarped(WsPOINT point) override;

  void ResolutionChanged(bool begin, uint32_t ms) override;
  void RecordDebugLine(const char* line) override;
  void ForeignMessage(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam) override;
  void DropFinished(uint32_t fileCount) override;

  // Test access.
  void SetScreen(const WsSCREEN& screen);
  void CountUserMove();
  uint32_t RecordCount() const;
  bool RecordAt(uint32_t index, WsRECORD& entry) const;
  void ClearRecord();
  WsHCURSOR CursorOf(WsHWND hwnd) const;
  void PointerState(WsPOINTERSTATE& state) const;

 private:
  // Owns a copy of each entry's text, because the public record only carries a pointer.
  struct TEntry {
    WsRECORD Record{};
    std::string Text;
  };
  void Add(WsRecordKind kind, WsHWND hwnd, WsHCURSOR cursor, int64_t a = 0, int64_t b = 0, int64_t c = 0,
           int64_t d = 0, const char* text = nullptr);

  // Mutable so the const readers can lock it too.
  mutable std::mutex Lock;
  WsSCREEN Screen{};
  std::deque<TEntry> Record;  // a deque keeps each entry's text in place as the record grows
  // The cursor last set over each window, cleared when the window or the cursor is destroyed.
  std::map<WsHWND, WsHCURSOR> Cursors;
  WsPOINTERSTATE Pointer{};
};

THeadlessBackend& Headless();

}  // namespace winsys
