// Input routing, capture, focus and activation, key state and hooks.
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "platform/win/Backend_p.h"
#include "platform/win/Core_p.h"
#include "platform/win/Input_p.h"

namespace winsys {
namespace {

// Windows under a point, the topmost first: within a window its children (topmost first)
// come before it, so the next entry is always the window beneath.
void Collect(TWindow& window, WsPOINT point, std::vector<WsHWND>& found) {
  // A hidden or WS_EX_TRANSPARENT window is skipped together with its whole subtree, so nothing
  // under an invisible parent can be hit.
  if (!(window.Style & WsWS_VISIBLE) || (window.ExStyle & WsWS_EX_TRANSPARENT)) return;
  const WsPOINT origin = ClientOrigin(window);
  const int32_t x = point.x - origin.x, y = point.y - origin.y;
  // The test is in client coordinates with the right and bottom edges excluded: a 100x50 window
  // whose client origin is at screen (10,20) takes screen x 10..109 and y 20..69.
  if (x < 0 || y < 0 || x >= window.Width() || y >= window.Height()) return;
  // The shape is tested in the same client coordinates as the bounds.
  if (window.HasShape && !window.Shape.Contains(x, y)) return;
  // Children recurse before the window's own push_back, which is what puts every child ahead of
  // its parent in found.
  for (TWindow* child : window.Children) Collect(*child, point, found);
  found.push_back(window.Handle);
}

// The lock is held for the whole walk, so the tree cannot change while candidates are gathered; it
// is released before anything is sent to a window.
std::vector<WsHWND> WindowsAt(WsPOINT point) {
  std::vector<WsHWND> found;
  std::lock_guard lock(Books().Lock);
  for (TWindow* root : Books().Roots) Collect(*root, point, found);
  // Foreign windows are never candidates themselves; only our children inside them are collected,
  // and only after every root's tree, so they rank below all roots.
  Books().Windows.ForEach([&](uint64_t, const std::unique_ptr<TWindow>& window) {
    if (window && window->Kind == WsKindForeign)
      for (TWindow* child : window->Children) Collect(*child, point, found);
  });
  return found;
}

// The first queue in Queues order that has a capture wins, and queues whose owner is gone are
// skipped; routing therefore treats capture as program-wide, not per thread.
WsHWND CaptureWindow() {
  std::lock_guard lock(Books().Lock);
  for (auto& [thread, weak] : Books().Queues)
    if (auto queue = weak.lock(); queue && queue->Capture) return queue->Capture;
  return nullptr;
}

// Found the same way as the capture: the first live queue in Queues order that holds a grab.
WsHWND GrabWindow() {
  std::lock_guard lock(Books().Lock);
  for (auto& [thread, weak] : Books().Queues)
    if (auto queue = weak.lock(); queue && queue->Grab) return queue->Grab;
  return nullptr;
}

// Mouse wParam flags carry the held buttons plus Shift and Control only; Alt is left out.
uint32_t MouseFlags() {
  std::lock_guard lock(Books().Lock);
  return Books().PointerButtons | (Books().Modifiers & (WsMK_SHIFT | WsMK_CONTROL));
}

// In a state byte, 0x80 means down and bit 1 is the toggle, which flips only on a press from the
// up state, so repeats do not flip it: 0 -> press -> 0x81 -> repeat -> 0x81 -> release -> 0x01.
// Every caller shown holds Books().Lock.
void SetAsyncKey(int32_t virtualKey, bool down) {
  uint8_t& state = Books().AsyncKeys[virtualKey & 0xFF];
  if (down && !(state & 0x80)) state ^= 1;
  state = uint8_t(down ? state | 0x80 : state & ~0x80);
}

// Everything read from the books is snapshotted under the lock, and PostInput runs after it is
// released; the shared_ptr keeps the queue alive in between. Input for an unknown window is
// dropped silently.
void Queue(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam, uint64_t time, int32_t keyCode = 0,
           bool keyDown = false) {
  std::shared_ptr<TQueue> queue;
  TInputMessage input;
  {
    std::lock_guard lock(Books().Lock);
    TWindow* window = FindWindow(hwnd);
    if (!window) return;
    queue = window->Queue;
    // This snapshot includes Alt, unlike MouseFlags; ApplyInputState later rebuilds the receiver's
    // KeyState from it.
    input.Modifiers = Books().PointerButtons | Books().Modifiers;
    input.Message = WsMSG{hwnd, message, wParam, lParam, uint32_t(time), PointerPosition(), Books().ExtraInfo};
    // Bit n of SideKeysHeld is set when SideKeys[n] is down.
    for (size_t side = 0; side < std::size(SideKeys); ++side)
      if (Books().AsyncKeys[SideKeys[side]] & 0x80) input.SideKeysHeld |= uint8_t(1u << side);
  }
  input.KeyCode = keyCode;
  input.KeyDown = keyDown;
  PostInput(*queue, input);
}

WsLPARAM ClientPoint(WsHWND hwnd, WsPOINT screenPoint) {
  WsScreenToClient(hwnd, &screenPoint);
  return WsMAKELPARAM(screenPoint.x, screenPoint.y);
}

bool OnThisThread(WsHWND hwnd) { return WsGetWindowThreadId(hwnd) == CurrentThreadId(); }

// The pointer's target: the capture, else the routed window. False when a disabled window is
// hit; its top-level then hears WM_SETCURSOR with HT_ERROR.
bool Target(uint32_t message, THit& hit) {
  // A capture beats hit testing: the captured window gets every pointer event as HT_CLIENT, even
  // outside its bounds, and its enabled state is not checked.
  if (const WsHWND capture = CaptureWindow()) {
    hit = THit{capture, WsHT_CLIENT};
    return true;
  }
  hit = Route(PointerPosition());
  if (!hit.Window) {
    // Over no window of ours: an open menu hears it as a press outside.
    hit = THit{GrabWindow(), WsHT_CLIENT};
    return hit.Window != nullptr;
  }
  bool enabled;
  {
    std::lock_guard lock(Books().Lock);
    TWindow* window = FindWindow(hit.Window);
    enabled = window && EnabledWithAncestors(*window);
  }
  if (enabled) return true;
  // The cursor request reaches the root only when it belongs to the calling thread; either way the
  // event is dropped.
  const WsHWND root = WsGetRootWindow(hit.Window);
  if (root && OnThisThread(root))
    WsSendMessage(root, WsWM_SETCURSOR, WsWPARAM(root), WsMAKELPARAM(WsHT_ERROR, message));
  return false;
}

// WM_SETCURSOR is sent only to windows of the calling thread, matching Route, which hit-tests only
// those.
void SendSetCursor(const THit& hit, uint32_t message) {
  if (OnThisThread(hit.Window))
    WsSendMessage(hit.Window, WsWM_SETCURSOR, WsWPARAM(hit.Window), WsMAKELPARAM(hit.Code, message));
}

// Assumes the sizing-frame codes form one contiguous range from HT_LEFT to HT_BOTTOMRIGHT.
bool IsFrameCode(int32_t code) { return code >= WsHT_LEFT && code <= WsHT_BOTTOMRIGHT; }

// Buttons 0, 1 and 2 are left, right and middle; 3 and 4 both map to the X-button messages, told
// apart by the high word of wParam.
uint32_t ButtonMessage(int32_t button, bool down) {
  switch (button) {
    case 0: return down ? WsWM_LBUTTONDOWN : WsWM_LBUTTONUP;
    case 1: return down ? WsWM_RBUTTONDOWN : WsWM_RBUTTONUP;
    case 2: return down ? WsWM_MBUTTONDOWN : WsWM_MBUTTONUP;
    default: return down ? WsWM_XBUTTONDOWN : WsWM_XBUTTONUP;
  }
}

// Both tables are indexed by the same button number as ButtonMessage.
constexpr uint32_t ButtonFlags[] = {WsMK_LBUTTON, WsMK_RBUTTON, WsMK_MBUTTON, WsMK_XBUTTON1, WsMK_XBUTTON2};
constexpr int32_t ButtonKeys[] = {WsVK_LBUTTON, WsVK_RBUTTON, WsVK_MBUTTON, WsVK_XBUTTON1, WsVK_XBUTTON2};

// The pairing state is updated even when the window's class does not ask for double-clicks. The
// tolerance is half the box on each side: with doubleClickWidth 4, x may differ by at most 2.
// Times are unsigned, so a clock running backwards makes now - ClickTime huge and the pair fails.
bool IsDoubleClick(WsHWND hwnd, uint32_t message, WsPOINT point, uint64_t now) {
  WsSCREEN screen;
  ScreenFacts(screen);
  std::lock_guard lock(Books().Lock);
  TBooks& books = Books();
  TWindow* window = FindWindow(hwnd);
  const bool classAsks = window && window->Class && (window->Class->Style & WsCS_DBLCLKS);
  const bool doubled = classAsks && books.ClickWindow == hwnd && books.ClickMessage == message &&
                       now - books.ClickTime <= screen.doubleClickMs &&
                       std::abs(point.x - books.ClickPoint.x) <= screen.doubleClickWidth / 2 &&
                       std::abs(point.y - books.ClickPoint.y) <= screen.doubleClickHeight / 2;
  // A double-click ends the pair: the next press starts a new one.
  books.ClickWindow = doubled ? nullptr : hwnd;
  books.ClickMessage = message;
  books.ClickTime = now;
  books.ClickPoint = point;
  return doubled;
}

// A zero value means the table is full, reported as out of memory. The handle goes to the front of
// the calling thread's list, so RunHooks calls the newest hook first.
WsHHOOK AddHook(const THook& hook) {
  THook* slot = nullptr;
  const uint64_t value = Books().Hooks.Add(&slot);
  if (!value) return Fail(WsERROR_NOT_ENOUGH_MEMORY, "setting a hook"), nullptr;
  *slot = hook;
  const WsHHOOK handle = reinterpret_cast<WsHHOOK>(value);
  auto& hooks = CurrentQueue().Hooks;
  hooks.insert(hooks.begin(), handle);  // newest first
  return handle;
}

// Sets one of the calling thread's capture, focus or active window; answers the previous one.
WsHWND Exchange(WsHWND TQueue::*field, WsHWND hwnd) {
  TQueue& queue = CurrentQueue();
  std::lock_guard lock(Books().Lock);
  const WsHWND previous = queue.*field;
  queue.*field = hwnd;
  return previous;
}

}  // namespace

// Candidates are tried topmost first. WM_NCHITTEST goes only to windows of the calling thread, and
// others count as HT_CLIENT. Once a window answers HT_TRANSPARENT, later candidates are considered
// only on that window's thread: with [A (thread 1, transparent), B (thread 2), C (thread 1)], B is
// skipped and C is tested. With nothing left, the hit is empty, with a null window and HT_NOWHERE.
THit Route(WsPOINT screenPoint) {
  const std::vector<WsHWND> candidates = WindowsAt(screenPoint);
  uint32_t transparentThread = 0;
  for (const WsHWND hwnd : candidates) {
    const uint32_t thread = WsGetWindowThreadId(hwnd);
    if (transparentThread && thread != transparentThread) continue;
    const int32_t code = thread == CurrentThreadId()
                             ? int32_t(WsSendMessage(hwnd, WsWM_NCHITTEST, 0, WsMAKELPARAM(screenPoint.x, screenPoint.y)))
                             : WsHT_CLIENT;
    if (code != WsHT_TRANSPARENT) return THit{hwnd, code};
    transparentThread = thread;
  }
  return THit{};
}

void DeliverPointerMove(WsPOINT screenPoint, uint64_t time) {
  // The position is stored first, so that Target and Route below see the new point.
  SetPointerPosition(screenPoint);
  THit hit;
  const bool deliver = Target(WsWM_MOUSEMOVE, hit);
  WsHWND left = nullptr;
  {
    std::lock_guard lock(Books().Lock);
    // The leave is queued at most once per tracking request, since TrackLeave is cleared here, and
    // it goes out even when the move itself is dropped.
    const WsHWND previous = Books().PointerWindow;
    if (previous && previous != hit.Window)
      if (TWindow* window = FindWindow(previous); window && window->TrackLeave) {
        window->TrackLeave = false;
        left = previous;
      }
    Books().PointerWindow = hit.Window;
  }
  if (left) Queue(left, WsWM_MOUSELEAVE, 0, 0, time);
  if (!deliver) return;
  // While a capture is set, no WM_SETCURSOR is sent for moves.
  if (!CaptureWindow()) SendSetCursor(hit, WsWM_MOUSEMOVE);
  Queue(hit.Window, WsWM_MOUSEMOVE, MouseFlags(), ClientPoint(hit.Window, screenPoint), time);
}

void DeliverButton(int32_t button, bool down, uint64_t time) {
  // Only buttons 0..4 are accepted. Button and async state are updated before routing, so a press
  // that Target drops still counts as held.
  if (button < 0 || button > 4) return;
  {
    std::lock_guard lock(Books().Lock);
    if (down)
      Books().PointerButtons |= ButtonFlags[button];
    else
      Books().PointerButtons &= ~ButtonFlags[button];
    SetAsyncKey(ButtonKeys[button], down);
  }
  uint32_t message = ButtonMessage(button, down);
  THit hit;
  if (!Target(message, hit)) return;
  const WsPOINT point = PointerPosition();
  // A press on a frame the window answers for itself is a non-client press: the hit code and
  // the screen point, no double-click pairing.
  if (down && button <= 2 && IsFrameCode(hit.Code)) {
    // The right and middle non-client presses are computed as 3 and 6 past WM_NCLBUTTONDOWN, with
    // lParam in screen coordinates. Only presses take this path; the matching release goes out as
    // a client message.
    Queue(hit.Window, WsWM_NCLBUTTONDOWN + 3 * uint32_t(button), WsWPARAM(hit.Code), WsMAKELPARAM(point.x, point.y),
          time, ButtonKeys[button], down);
    return;
  }
  // Double-click messages follow their press: WM_xBUTTONDOWN + 2.
  if (down && IsDoubleClick(hit.Window, message, point, time)) message += 2;
  // The X button number goes in the high word: button 3 gives 1 << 16, and button 4 gives 2 << 16.
  const WsWPARAM xButton = button >= 3 ? WsWPARAM(button - 2) << 16 : 0;
  Queue(hit.Window, message, MouseFlags() | xButton, ClientPoint(hit.Window, point), time, ButtonKeys[button], down);
}

void DeliverWheel(int32_t delta, bool horizontal, uint64_t time) {
  const uint32_t message = horizontal ? WsWM_MOUSEHWHEEL : WsWM_MOUSEWHEEL;
  THit hit;
  if (!Target(message, hit)) return;
  const WsPOINT point = PointerPosition();
  // The delta is cut to a signed 16 bits in the high word (-120 becomes 0xFF88), and lParam stays
  // in screen coordinates, unlike button messages.
  Queue(hit.Window, message, MouseFlags() | (WsWPARAM(uint16_t(int16_t(delta))) << 16),
        WsMAKELPARAM(point.x, point.y), time);
}

bool DeliverKey(int32_t virtualKey, bool down, uint32_t character, uint64_t time, int32_t sideKey) {
  // Keys outside 1..255 are rejected before any state changes.
  if (virtualKey <= 0 || virtualKey > 255) return false;
  TQueue& queue = CurrentQueue();
  WsHWND target;
  bool alt;
  {
    std::lock_guard lock(Books().Lock);
    // The target comes from the calling thread's own queue, so the thread that injects a key
    // decides which focus applies.
    target = queue.Focus ? queue.Focus : queue.Active;
    SetAsyncKey(virtualKey, down);
    if (sideKey) SetAsyncKey(sideKey, down);
    // A held Alt, or Alt's own press and release, makes the message a WM_SYSKEY one.
    alt = (Books().Modifiers & WsMK_ALT) || virtualKey == WsVK_MENU;
  }
  // None of our windows has the focus, yet the key came to us: pressed over our window inside
  // another program's (an editor in a host), where the display sends keys to the window under
  // the pointer.
  if (!target) {
    const WsHWND capture = CaptureWindow();
    target = capture ? capture : Route(PointerPosition()).Window;
  }
  if (!target) target = GrabWindow();
  if (!target) return Fail(WsERROR_INVALID_WINDOW_HANDLE, "injecting a key (no focus, nothing under the pointer)"), false;
  const uint32_t message = alt ? (down ? WsWM_SYSKEYDOWN : WsWM_SYSKEYUP) : (down ? WsWM_KEYDOWN : WsWM_KEYUP);
  // lParam: a repeat count of 1; bits 30 and 31 set on release.
  const WsLPARAM lParam = down ? 1 : WsLPARAM(0xC0000001u);
  Queue(target, message, WsWPARAM(virtualKey), lParam, time, virtualKey, down);
  // WM_CHAR is queued right after the key-down, so it follows it; releases and a zero character
  // queue none.
  if (down && character) Queue(target, WsWM_CHAR, WsWPARAM(character), 1, time);
  return true;
}

void DeliverModifiers(uint32_t modifiers) {
  std::lock_guard lock(Books().Lock);
  // The whole modifier set is replaced, keeping only Shift, Control and Alt; each generic key's
  // toggle flips through SetAsyncKey when it goes from up to down.
  Books().Modifiers = modifiers & (WsMK_SHIFT | WsMK_CONTROL | WsMK_ALT);
  SetAsyncKey(WsVK_SHIFT, modifiers & WsMK_SHIFT);
  SetAsyncKey(WsVK_CONTROL, modifiers & WsMK_CONTROL);
  SetAsyncKey(WsVK_MENU, modifiers & WsMK_ALT);
}

void DeliverSideKey(int32_t sideKey, bool down) {
  std::lock_guard lock(Books().Lock);
  SetAsyncKey(sideKey, down);
}

void DeliverExtraInfo(uintptr_t extraInfo) {
  std::lock_guard lock(Books().Lock);
  Books().ExtraInfo = extraInfo;
}

void DeliverApplicationActive(bool active) {
  std::vector<WsHWND> roots, activeRoots;
  {
    std::lock_guard lock(Books().Lock);
    // An unchanged state is a no-op. Roots are gathered under the lock and told after it is
    // released: windows of the calling thread by SendMessage, others by PostMessage.
    if (Books().ApplicationActive == active) return;
    Books().ApplicationActive = active;
    for (TWindow* root : Books().Roots)
      if (root->Kind == WsKindTopLevel || root->Kind == WsKindPopup) {
        // Popups hear it too: an open menu closes when the program goes to the background.
        roots.push_back(root->Handle);
        // Only a root that is its own queue's active window gets WM_NCACTIVATE.
        if (root->Queue && root->Queue->Active == root->Handle) activeRoots.push_back(root->Handle);
      }
  }
  const auto tell = [](WsHWND root, uint32_t message, WsWPARAM wParam) {
    if (OnThisThread(root))
      WsSendMessage(root, message, wParam, 0);
    else
      WsPostMessage(root, message, wParam, 0);
  };
  for (const WsHWND root : roots) tell(root, WsWM_ACTIVATEAPP, active ? 1 : 0);
  // The active window of each thread looks active only while the program is.
  for (const WsHWND root : activeRoots) tell(root, WsWM_NCACTIVATE, active ? 1 : 0);
}

// KeyState is rebuilt from the snapshot carried by the message, so WsGetKeyState shows the state
// as of the message being handled, not the live state. Buttons and modifiers only set the down bit
// here; only KeyCode can flip its toggle, by the same rule as SetAsyncKey.
void ApplyInputState(TQueue& queue, const TInputMessage& input) {
  auto set = [&](int32_t key, bool down) {
    uint8_t& state = queue.KeyState[key];
    state = uint8_t(down ? state | 0x80 : state & ~0x80);
  };
  for (int button = 0; button < 5; ++button) set(ButtonKeys[button], input.Modifiers & ButtonFlags[button]);
  set(WsVK_SHIFT, input.Modifiers & WsMK_SHIFT);
  set(WsVK_CONTROL, input.Modifiers & WsMK_CONTROL);
  set(WsVK_MENU, input.Modifiers & WsMK_ALT);
  if (input.KeyCode) {
    uint8_t& state = queue.KeyState[input.KeyCode & 0xFF];
    if (input.KeyDown && !(state & 0x80)) state ^= 1;
    set(input.KeyCode & 0xFF, input.KeyDown);
  }
  for (size_t side = 0; side < std::size(SideKeys); ++side) set(SideKeys[side], input.SideKeysHeld >> side & 1);
}

// Answers false when a mouse hook swallows the message; message hooks then do not run. Mouse hooks
// run only for pointer messages, message hooks run for every message and may change it, and each
// handle is looked up again so a hook removed meanwhile is skipped.
bool RunHooks(TQueue& queue, WsMSG& message, bool mouse) {
  if (queue.Hooks.empty()) return true;
  const std::vector<WsHHOOK> hooks = queue.Hooks;  // a hook may remove itself or another
  if (mouse)
    for (const WsHHOOK handle : hooks) {
      THook* hook = Books().Hooks.Find(reinterpret_cast<uint64_t>(handle));
      if (hook && hook->MouseProc && hook->MouseProc(hook->Context, &message)) return false;
    }
  for (const WsHHOOK handle : hooks) {
    THook* hook = Books().Hooks.Find(reinterpret_cast<uint64_t>(handle));
    if (hook && hook->MessageProc) hook->MessageProc(hook->Context, &message);
  }
  return true;
}

// Runs only when a message was taken since the last idle pass. The flag is cleared just before
// each idle hook is called, so a message taken inside a hook sets it again; with no idle hook
// present, it stays set.
void RunIdleHooks(TQueue& queue) {
  if (!queue.TakenSinceIdle || queue.Hooks.empty()) return;
  const std::vector<WsHHOOK> hooks = queue.Hooks;
  for (const WsHHOOK handle : hooks) {
    THook* hook = Books().Hooks.Find(reinterpret_cast<uint64_t>(handle));
    if (!hook || !hook->IdleProc) continue;
    queue.TakenSinceIdle = false;
    hook->IdleProc(hook->Context);
  }
}

// Capture, focus and leave tracking always end; grab, active window and double-click pairing end
// only when the window is being destroyed. The backend hears of the ungrab while the lock is held,
// while the window hears CAPTURECHANGED and KILLFOCUS after it is released.
void ForgetWindowInput(TWindow& window, bool destroying) {
  const WsHWND hwnd = window.Handle;
  bool lostCapture = false, lostFocus = false;
  {
    std::lock_guard lock(Books().Lock);
    TQueue& queue = *window.Queue;
    if (queue.Capture == hwnd) {
      queue.Capture = nullptr;
      lostCapture = true;
    }
    if (queue.Focus == hwnd) {
      queue.Focus = nullptr;
      lostFocus = true;
    }
    if (destroying && queue.Grab == hwnd) {
      queue.Grab = nullptr;
      Backend().InputUngrabbed();
    }
    if (destroying && queue.Active == hwnd) queue.Active = nullptr;
    if (destroying && Books().ClickWindow == hwnd) Books().ClickWindow = nullptr;
    window.TrackLeave = false;
  }
  if (lostCapture) CallProcedure(hwnd, WsWM_CAPTURECHANGED, 0, 0);
  if (lostFocus) CallProcedure(hwnd, WsWM_KILLFOCUS, 0, 0);
}

}  // namespace winsys

using namespace winsys;

extern "C" {

// Message-only windows cannot take capture. The previous holder hears WM_CAPTURECHANGED, with the
// new holder in lParam, unless it is the same window.
WsHWND WsSetCapture(WsHWND hwnd) {
  TWindow* window = FindOwnWindow(hwnd, "WsSetCapture");
  if (!window || window->Kind == WsKindMessage) return nullptr;
  const WsHWND previous = Exchange(&TQueue::Capture, hwnd);
  if (previous && previous != hwnd) CallProcedure(previous, WsWM_CAPTURECHANGED, 0, WsLPARAM(hwnd));
  return previous;
}

// Always succeeds, even with no capture set.
bool WsReleaseCapture(void) {
  const WsHWND previous = Exchange(&TQueue::Capture, nullptr);
  if (previous) CallProcedure(previous, WsWM_CAPTURECHANGED, 0, 0);
  return true;
}

// The grab is recorded in the queue before the backend is asked, and it stays even when the
// backend answers false.
bool WsGrabInput(WsHWND hwnd) {
  TWindow* window = FindOwnWindow(hwnd, "WsGrabInput");
  if (!window || window->Kind == WsKindMessage) return false;
  Exchange(&TQueue::Grab, hwnd);
  return Backend().InputGrabbed(hwnd);
}

// Only the window that holds the calling thread's grab can end it; null or any other window is a
// no-op.
void WsUngrabInput(WsHWND hwnd) {
  TQueue& queue = CurrentQueue();
  {
    std::lock_guard lock(Books().Lock);
    if (!hwnd || queue.Grab != hwnd) return;
    queue.Grab = nullptr;
  }
  Backend().InputUngrabbed();
}

WsHWND WsGetCapture(void) {
  TQueue& queue = CurrentQueue();
  std::lock_guard lock(Books().Lock);
  return queue.Capture;
}

// TME_LEAVE is required, and TME_CANCEL together with it turns tracking off. If the pointer is
// already outside the window, the leave is posted at once and no tracking is kept.
bool WsTrackMouseEvent(WsHWND hwnd, uint32_t flags) {
  TWindow* window = FindOwnWindow(hwnd, "WsTrackMouseEvent");
  if (!window) return false;
  if (!(flags & WsTME_LEAVE)) return Fail(WsERROR_INVALID_PARAMETER, "WsTrackMouseEvent"), false;
  bool leftAlready;
  {
    std::lock_guard lock(Books().Lock);
    window->TrackLeave = !(flags & WsTME_CANCEL);
    leftAlready = window->TrackLeave && Books().PointerWindow != hwnd;
    if (leftAlready) window->TrackLeave = false;
  }
  // Asked while the pointer is elsewhere: the leave comes at once.
  if (leftAlready) PostTo(*window->Queue, MakeMessage(hwnd, WsWM_MOUSELEAVE, 0, 0));
  return true;
}

// Reads the calling thread's queue without the lock: 0x8000 when down, plus bit 1 for the toggle.
int16_t WsGetKeyState(int32_t virtualKey) {
  const uint8_t state = CurrentQueue().KeyState[virtualKey & 0xFF];
  return int16_t((state & 0x80 ? 0x8000 : 0) | (state & 1));
}

// Async state answers only the down bit; the toggle is never reported here.
int16_t WsGetAsyncKeyState(int32_t virtualKey) {
  std::lock_guard lock(Books().Lock);
  const uint8_t state = Books().AsyncKeys[virtualKey & 0xFF];
  return int16_t(state & 0x80 ? 0x8000 : 0);
}

// Null clears the focus. Setting the same window sends nothing; otherwise the backend is told
// first, then KILLFOCUS goes to the old window and SETFOCUS to the new.
WsHWND WsSetFocus(WsHWND hwnd) {
  if (hwnd && !FindOwnWindow(hwnd, "WsSetFocus")) return nullptr;
  const WsHWND previous = Exchange(&TQueue::Focus, hwnd);
  if (previous == hwnd) return previous;
  Backend().FocusChanged(hwnd);
  if (previous) CallProcedure(previous, WsWM_KILLFOCUS, WsWPARAM(hwnd), 0);
  if (hwnd) CallProcedure(hwnd, WsWM_SETFOCUS, WsWPARAM(previous), 0);
  return previous;
}

WsHWND WsGetFocus(void) {
  TQueue& queue = CurrentQueue();
  std::lock_guard lock(Books().Lock);
  return queue.Focus;
}

// Null clears the active window, and setting the same window sends nothing.
WsHWND WsSetActiveWindow(WsHWND hwnd) {
  if (hwnd && !FindOwnWindow(hwnd, "WsSetActiveWindow")) return nullptr;
  const WsHWND previous = Exchange(&TQueue::Active, hwnd);
  if (previous == hwnd) return previous;
  // WM_NCACTIVATE (the look) then WM_ACTIVATE: 0 inactive, 1 active.
  if (previous) {
    CallProcedure(previous, WsWM_NCACTIVATE, 0, 0);
    CallProcedure(previous, WsWM_ACTIVATE, 0, WsLPARAM(hwnd));
  }
  if (hwnd) {
    CallProcedure(hwnd, WsWM_NCACTIVATE, 1, 0);
    CallProcedure(hwnd, WsWM_ACTIVATE, 1, WsLPARAM(previous));
  }
  return previous;
}

WsHWND WsGetActiveWindow(void) {
  TQueue& queue = CurrentQueue();
  std::lock_guard lock(Books().Lock);
  return queue.Active;
}

bool WsIsApplicationActive(void) {
  std::lock_guard lock(Books().Lock);
  return Books().ApplicationActive;
}

WsHWND WsWindowFromPoint(WsPOINT screenPoint) { return Route(screenPoint).Window; }

WsHHOOK WsSetMessageHook(WsMessageHookProc procedure, void* context) {
  if (!procedure) return Fail(WsERROR_INVALID_PARAMETER, "WsSetMessageHook"), nullptr;
  // THook's fields are filled by position: thread, message, mouse and idle procedures, then
  // context; exactly one procedure is set.
  return AddHook(THook{CurrentThreadId(), procedure, nullptr, nullptr, context});
}

WsHHOOK WsSetMouseHook(WsMouseHookProc procedure, void* context) {
  if (!procedure) return Fail(WsERROR_INVALID_PARAMETER, "WsSetMouseHook"), nullptr;
  return AddHook(THook{CurrentThreadId(), nullptr, procedure, nullptr, context});
}

WsHHOOK WsSetIdleHook(WsIdleHookProc procedure, void* context) {
  if (!procedure) return Fail(WsERROR_INVALID_PARAMETER, "WsSetIdleHook"), nullptr;
  // Marking the queue busy makes the new idle hook run at the next idle pass, even if no message
  // is taken before it.
  CurrentQueue().TakenSinceIdle = true;
  return AddHook(THook{CurrentThreadId(), nullptr, nullptr, procedure, context});
}

bool WsUnhookHook(WsHHOOK hook) {
  THook* found = Books().Hooks.Find(reinterpret_cast<uint64_t>(hook));
  // Only the thread that set a hook may remove it. It leaves the thread's list first, then the
  // table, and a copy of the list taken in RunHooks then fails to find it.
  if (!found || found->ThreadId != CurrentThreadId()) return Fail(WsERROR_INVALID_HANDLE, "WsUnhookHook"), false;
  auto& hooks = CurrentQueue().Hooks;
  hooks.erase(std::remove(hooks.begin(), hooks.end(), hook), hooks.end());
  Books().Hooks.Remove(reinterpret_cast<uint64_t>(hook));
  return true;
}

}  // extern "C"
