// The test access of WinSysHeadless.h: screen, manual clock, injection, the record.
#include <algorithm>

#include "platform/win/Clock_p.h"
#include "platform/win/Core_p.h"
#include "platform/win/Cursors_p.h"
#include "platform/win/Drops_p.h"
#include "platform/win/Input_p.h"
#include "platform/win/Screen_p.h"
#include "platform/win/TimerQueue_p.h"
#include "platform/win/Touch_p.h"
#include "platform/win/headless/HeadlessBackend.h"

using namespace winsys;

namespace {

// Every call here needs the headless backend.
bool Active(const char* what) {
  // Returns true only on the headless backend. Otherwise it reports WsERROR_NOT_SUPPORTED under
  // the caller's name and returns false, so each entry point that checks it first does nothing
  // else on another backend.
  if (Backend().Kind() == WsBackendHeadless) return true;
  Fail(WsERROR_NOT_SUPPORTED, what);
  return false;
}

bool InRange(uint32_t message, uint32_t first, uint32_t last) {
  // Both bounds zero means no filter. Otherwise the range includes both ends: first = 0x200, last
  // = 0x20A matches 0x200 and 0x20A. A range of first = 0, last = 5 is a normal range, not a
  // wildcard.
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

}  // namespace

extern "C" {

void WinSysHeadlessDefaultScreen(WsSCREEN* screen) {
  // A null pointer is ignored. The struct is zeroed first, so any field not set below stays zero.
  if (!screen) return;
  *screen = WsSCREEN{};
  screen->desktopWidth = 1920;
  screen->desktopHeight = 1080;
  screen->ppi = 96;
  screen->awareness = WsDpiAware;
  screen->monitorDensities = false;
  screen->monitorCount = 1;
  // The work area leaves a 40-pixel strip for a panel at the bottom.
  screen->monitors[0] = WsMONITOR{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true, 0, 0, 0, 0};
  screen->refreshHz = 60;
  // The compositor starts off; WinSysHeadlessSetCompositor turns it on in a caller's copy.
  screen->compositor = WsCOMPOSITOR{false, false, 0, 0, false};
  screen->cursorWidth = screen->cursorHeight = 32;
  screen->cursorShadow = false;
  screen->dragWidth = screen->dragHeight = 4;
  screen->doubleClickMs = 500;
  screen->doubleClickWidth = screen->doubleClickHeight = 4;
  screen->wheelLines = 3;
  screen->input = WsINPUTDEVICES{};
  // Not provisional: these are the headless screen's real facts. The X11 backend marks this same
  // default provisional when it has no connection.
  screen->provisional = false;
}

bool WinSysHeadlessSetScreen(const WsSCREEN* screen) {
  if (!Active("WinSysHeadlessSetScreen")) return false;
  // Only the monitor count and the desktop size are checked; every other field is taken as given.
  if (!screen || screen->monitorCount > WsMAX_MONITORS || screen->desktopWidth <= 0 || screen->desktopHeight <= 0)
    return Fail(WsERROR_INVALID_PARAMETER, "WinSysHeadlessSetScreen"), false;
  Headless().SetScreen(*screen);
  // The new facts are stored under the lock before the change is announced, so anyone reacting to
  // it reads them.
  AnnounceDisplayChange();
  return true;
}

void WinSysHeadlessSetCompositor(WsSCREEN* screen, uint32_t numerator, uint32_t denominator) {
  if (!screen) return;
  // No backend check, because this only edits the caller's struct; it takes effect through
  // WinSysHeadlessSetScreen. The second field is true only when both numbers are nonzero: 1 and 0
  // gives false but keeps both numbers.
  screen->compositor = WsCOMPOSITOR{true, numerator && denominator, numerator, denominator, true};
}

bool WinSysHeadlessAdvance(uint32_t ms) {
  if (!Active("WinSysHeadlessAdvance")) return false;
  // AdvanceManualClock refuses on the timer thread, which is reported as WsERROR_ACCESS_DENIED.
  if (AdvanceManualClock(ms)) return true;
  Fail(WsERROR_ACCESS_DENIED, "WinSysHeadlessAdvance (on the timer thread)");
  return false;
}

bool WinSysHeadlessSetFeeder(WsHeadlessFeeder feeder, void* context) {
  if (!Active("WinSysHeadlessSetFeeder")) return false;
  SetWaitFeeder(feeder, context);
  return true;
}

bool WinSysHeadlessMouseMove(int32_t x, int32_t y) {
  if (!Active("WinSysHeadlessMouseMove")) return false;
  // Injected moves are counted apart from warps, so PointerState can tell the user's moves from
  // the program's.
  Headless().CountUserMove();
  DeliverPointerMove(WsPOINT{x, y}, NowMs());
  return true;
}

bool WinSysHeadlessMouseButton(WsButton button, bool down) {
  if (!Active("WinSysHeadlessMouseButton")) return false;
  // Rejects any value outside the WsButtonLeft to WsButtonX2 range.
  if (button < WsButtonLeft || button > WsButtonX2)
    return Fail(WsERROR_INVALID_PARAMETER, "WinSysHeadlessMouseButton"), false;
  DeliverButton(button, down, NowMs());
  return true;
}

bool WinSysHeadlessWheel(int32_t delta, bool horizontal) {
  if (!Active("WinSysHeadlessWheel")) return false;
  DeliverWheel(delta, horizontal, NowMs());
  return true;
}

bool WinSysHeadlessKey(int32_t virtualKey, bool down, uint32_t character) {
  // The && skips DeliverKey off the headless backend, and DeliverKey's own result is returned.
  return Active("WinSysHeadlessKey") && DeliverKey(virtualKey, down, character, NowMs());
}

void WinSysHeadlessSetModifiers(uint32_t modifiers) {
  // This returns nothing, so off the headless backend the failure shows only through Fail.
  if (Active("WinSysHeadlessSetModifiers")) DeliverModifiers(modifiers);
}

void WinSysHeadlessSetExtraInfo(uintptr_t extraInfo) {
  if (Active("WinSysHeadlessSetExtraInfo")) DeliverExtraInfo(extraInfo);
}

bool WinSysHeadlessTouch(const WsTOUCHINPUT* inputs, uint32_t count) {
  if (!Active("WinSysHeadlessTouch")) return false;
  // A count of zero is rejected like a null array.
  if (!inputs || !count) return Fail(WsERROR_INVALID_PARAMETER, "WinSysHeadlessTouch"), false;
  DeliverTouch(inputs, count, NowMs());
  return true;
}

bool WinSysHeadlessGesture(const WsGESTUREINFO* gesture) {
  if (!Active("WinSysHeadlessGesture")) return false;
  if (!gesture) return Fail(WsERROR_INVALID_PARAMETER, "WinSysHeadlessGesture"), false;
  // The gesture goes to whatever window lies under its location.
  const WsHWND hwnd = Route(gesture->location).Window;
  if (!hwnd) return Fail(WsERROR_INVALID_WINDOW_HANDLE, "WinSysHeadlessGesture (no window there)"), false;
  SendGesture(hwnd, *gesture, NowMs());
  return true;
}

bool WinSysHeadlessActivateApp(bool active) {
  if (!Active("WinSysHeadlessActivateApp")) return false;
  DeliverApplicationActive(active);
  return true;
}

bool WinSysHeadlessDropFiles(int32_t x, int32_t y, const char* const* paths, uint32_t count) {
  if (!Active("WinSysHeadlessDropFiles")) return false;
  if (!paths || !count) return Fail(WsERROR_INVALID_PARAMETER, "WinSysHeadlessDropFiles"), false;
  // DeliverDrop's result is returned as it is.
  return DeliverDrop(WsPOINT{x, y}, paths, count);
}

// These readers skip Active. On another backend they work, but they only see the headless
// instance, which Headless() creates on first use.
uint32_t WinSysHeadlessRecordCount(void) { return Headless().RecordCount(); }

bool WinSysHeadlessRecordAt(uint32_t index, WsRECORD* entry) {
  return entry && Headless().RecordAt(index, *entry);
}

void WinSysHeadlessRecordClear(void) { Headless().ClearRecord(); }

bool WinSysHeadlessCursorInfo(WsHCURSOR cursor, WsCURSORINFO* info) {
  return info && CursorFacts(cursor, *info);
}

WsHCURSOR WinSysHeadlessCursorOf(WsHWND hwnd) { return Headless().CursorOf(hwnd); }

void WinSysHeadlessPointerState(WsPOINTERSTATE* state) {
  if (state) Headless().PointerState(*state);
}

uint32_t WinSysHeadlessActiveResolutions(uint32_t* ms, uint32_t capacity) {
  const std::vector<uint32_t> grants = ActiveGrants();
  // The copy stops at capacity, but the full count is returned: 3 grants with capacity 2 copy 2
  // and return 3. A null ms asks for the count alone.
  if (ms) std::copy_n(grants.begin(), std::min<size_t>(capacity, grants.size()), ms);
  return uint32_t(grants.size());
}

uint32_t WinSysHeadlessQueuedCount(WsHWND hwnd, uint32_t first, uint32_t last) {
  TQueue& queue = CurrentQueue();
  // A filled inbox is taken into the queue first, so its messages are counted with the rest.
  if (queue.InboxFilled.load()) queue.TakeInbox();
  uint32_t count = 0;
  for (const WsMSG& message : queue.Posted)
    count += (!hwnd || message.hwnd == hwnd) && InRange(message.message, first, last);
  for (const TInputMessage& input : queue.Input)
    count += (!hwnd || input.Message.hwnd == hwnd) && InRange(input.Message.message, first, last);
  return count;
}

}  // extern "C"
