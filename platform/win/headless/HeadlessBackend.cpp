/*
 * Holds the headless backend's state: a screen struct, a record of what a display would have been
 * asked to do, the cursor last set over each window, and the pointer state, all guarded by one
 * mutex. Backend callbacks lock, update that state and append an entry through Add. The
 * test-access readers lock and copy out. Add takes no lock itself, so each caller holds Lock
 * before calling it. The one instance is made on the first call to Headless() and never freed.
 */
#include "platform/win/headless/HeadlessBackend.h"

#include "platform/win/Core_p.h"

namespace winsys {

// A function-local static is initialised once, even when several threads make the first call
// together.
THeadlessBackend& Headless() {
  // Never destroyed: threads may still write debug lines at exit.
  static auto* backend = new THeadlessBackend;
  return *backend;
}

TBackend& HeadlessBackend() { return Headless(); }

// Starts from the same default screen WinSysHeadlessDefaultScreen gives callers, so ReadScreen has
// facts before any SetScreen.
THeadlessBackend::THeadlessBackend() { WinSysHeadlessDefaultScreen(&Screen); }

void THeadlessBackend::ReadScreen(WsSCREEN& screen) const {
  std::lock_guard lock(Lock);
  screen = Screen;
}

void THeadlessBackend::SetScreen(const WsSCREEN& screen) {
  std::lock_guard lock(Lock);
  Screen = screen;
}

void THeadlessBackend::Add(WsRecordKind kind, WsHWND hwnd, WsHCURSOR cursor, int64_t a, int64_t b, int64_t c,
                           int64_t d, const char* text) {
  // The timestamp comes from NowMs. The record's text pointer stays null here; RecordAt points it
  // at Text on the way out.
  TEntry& entry = Record.emplace_back();
  entry.Record = WsRECORD{kind, NowMs(), hwnd, cursor, a, b, c, d, nullptr};
  if (text) entry.Text = text;
}

void THeadlessBackend::RealWindowDestroyed(TWindow& window) {
  std::lock_guard lock(Lock);
  // Forgetting the window's cursor makes CursorOf return null for a handle that may later be
  // reused.
  Cursors.erase(window.Handle);
}

void THeadlessBackend::Present(TWindow& window, const WsRECT& area) {
  std::lock_guard lock(Lock);
  Add(WsRecordPresent, window.Handle, nullptr, area.left, area.top, area.right, area.bottom);
}

void THeadlessBackend::CursorCreated(WsHCURSOR cursor, const WsCURSORINFO& info) {
  std::lock_guard lock(Lock);
  Add(WsRecordCursorCreated, nullptr, cursor, info.width, info.height, info.hotX, info.hotY);
}

void THeadlessBackend::CursorDestroyed(WsHCURSOR cursor) {
  std::lock_guard lock(Lock);
  Add(WsRecordCursorDestroyed, nullptr, cursor);
  // Any window still showing the destroyed cursor falls back to null, so CursorOf never hands out
  // a destroyed handle.
  for (auto& [hwnd, shown] : Cursors)
    if (shown == cursor) shown = nullptr;
}

void THeadlessBackend::CursorSet(WsHWND over, WsHCURSOR cursor) {
  std::lock_guard lock(Lock);
  Add(WsRecordCursorSet, over, cursor);
  // A set with no window is still recorded, but the per-window map is left alone.
  if (over) Cursors[over] = cursor;
}

void THeadlessBackend::PointerShown(int32_t count) {
  std::lock_guard lock(Lock);
  Pointer.showCount = count;
  Add(WsRecordPointerShow, nullptr, nullptr, count);
}

void THeadlessBackend::PointerClipped(const WsRECT* clip) {
  std::lock_guard lock(Lock);
  Pointer.clipped = clip != nullptr;
  Pointer.clip = clip ? *clip : WsRECT{};
  // A release zeroes Pointer.clip and is recorded with a..d = 0, -1, 0, 0.
  if (clip)
    Add(WsRecordPointerClip, nullptr, nullptr, clip->left, clip->top, clip->right, clip->bottom);
  else
    Add(WsRecordPointerClip, nullptr, nullptr, 0, -1, 0, 0);
}

void THeadlessBackend::PointerWarped(WsPOINT point) {
  std::lock_guard lock(Lock);
  ++Pointer.warps;
  Add(WsRecordPointerWarp, nullptr, nullptr, point.x, point.y);
}

void THeadlessBackend::CountUserMove() {
  std::lock_guard lock(Lock);
  ++Pointer.userMoves;
}

void THeadlessBackend::ResolutionChanged(bool begin, uint32_t ms) {
  std::lock_guard lock(Lock);
  Add(begin ? WsRecordResolutionBegin : WsRecordResolutionEnd, nullptr, nullptr, ms);
}

void THeadlessBackend::RecordDebugLine(const char* line) {
  std::lock_guard lock(Lock);
  Add(WsRecordDebugLine, nullptr, nullptr, 0, 0, 0, 0, line);
}

void THeadlessBackend::ForeignMessage(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam) {
  std::lock_guard lock(Lock);
  // wParam goes into b as a signed 64-bit value, lParam into c, and d stays 0.
  Add(WsRecordForeignMessage, hwnd, nullptr, message, int64_t(wParam), lParam);
}

void THeadlessBackend::DropFinished(uint32_t fileCount) {
  std::lock_guard lock(Lock);
  Add(WsRecordDropFinished, nullptr, nullptr, fileCount);
}

uint32_t THeadlessBackend::RecordCount() const {
  std::lock_guard lock(Lock);
  return uint32_t(Record.size());
}

bool THeadlessBackend::RecordAt(uint32_t index, WsRECORD& entry) const {
  std::lock_guard lock(Lock);
  if (index >= Record.size()) return false;
  entry = Record[index].Record;
  // Empty text comes back as null. A non-null pointer stays valid as the record grows, but not
  // after ClearRecord.
  entry.text = Record[index].Text.empty() ? nullptr : Record[index].Text.c_str();
  return true;
}

void THeadlessBackend::ClearRecord() {
  std::lock_guard lock(Lock);
  // Text pointers handed out earlier by RecordAt dangle after this.
  Record.clear();
}

WsHCURSOR THeadlessBackend::CursorOf(WsHWND hwnd) const {
  std::lock_guard lock(Lock);
  auto found = Cursors.find(hwnd);
  return found == Cursors.end() ? nullptr : found->second;
}

void THeadlessBackend::PointerState(WsPOINTERSTATE& state) const {
  std::lock_guard lock(Lock);
  state = Pointer;
}

}  // namespace winsys
