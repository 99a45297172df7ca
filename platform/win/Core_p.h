#pragma once
// The books the core keeps: classes, windows, queues, the z-order, the pointer. Every change to
// the window tree happens on the window's own thread under TBooks::Lock; other threads read it
// under the lock, the owner may read without. No procedure is ever called with the lock held.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win/Handles_p.h"
#include "platform/win/Region_p.h"
#include "platform/win/WinSys.h"

namespace winsys {

class TBackend;
struct TQueue;

struct TClass {
  WsHINSTANCE Instance = nullptr;
  std::string Name;
  uint32_t Style = 0;
  WsWNDPROC Procedure = nullptr;
  WsHCURSOR Cursor = nullptr;
  uint32_t WindowCount = 0;
};

struct TWindow {
  WsHWND Handle = nullptr;
  uint32_t ThreadId = 0;
  std::shared_ptr<TQueue> Queue;
  TClass* Class = nullptr;
  WsWNDPROC Procedure = nullptr;
  WsWindowKind Kind = WsKindTopLevel;
  uint32_t Style = 0;
  uint32_t ExStyle = 0;
  TWindow* Parent = nullptr;      // children only (a foreign parent embeds)
  WsHWND Owner = nullptr;
  std::vector<TWindow*> Children; // top of the stack first
  WsRECT Rect{};                  // children: in the parent's client; others: screen
  std::string Title;
  intptr_t Id = 0;
  intptr_t UserData = 0;
  uint8_t Alpha = 255;
  bool HasShape = false;
  TRegion Shape;                  // client coordinates
  TRegion Update;                 // client coordinates
  bool UpdateErase = false;
  bool NeedsPaint = false;        // has an update region
  bool PaintCounted = false;      // needs paint and is not held: counted in its queue's PaintCount
  int32_t UpdateHolds = 0;        // WsHoldUpdates on it; it and its children paint nothing
  bool AcceptDrops = false;
  bool TrackLeave = false;
  bool Destroying = false;
  uint64_t ForeignId = 0;
  std::vector<uint32_t> Store;    // real windows: the client's premultiplied pixels

  int32_t Width() const { return Rect.right - Rect.left; }
  int32_t Height() const { return Rect.bottom - Rect.top; }
  WsRECT ClientRect() const { return WsRECT{0, 0, Width(), Height()}; }
};

// One input message with the key state it carries: the MK_ mask (buttons, shift, control, alt)
// and, for a key, the key it changes.
// The left and right Shift, Ctrl and Alt keys, whose states every input message carries.
inline constexpr int32_t SideKeys[] = {WsVK_LSHIFT, WsVK_RSHIFT, WsVK_LCONTROL, WsVK_RCONTROL, WsVK_LMENU, WsVK_RMENU};

struct TInputMessage {
  WsMSG Message{};
  uint32_t Modifiers = 0;
  int32_t KeyCode = 0;   // 0: none
  uint8_t SideKeysHeld = 0;  // a bit per left and right Shift, Ctrl and Alt (SideKeys order)
  bool KeyDown = false;
};

struct THook {
  uint32_t ThreadId = 0;
  WsMessageHookProc MessageProc = nullptr;
  WsMouseHookProc MouseProc = nullptr;
  WsIdleHookProc IdleProc = nullptr;
  void* Context = nullptr;
};

struct TQueue {
  explicit TQueue(uint32_t threadId);
  ~TQueue();
  TQueue(const TQueue&) = delete;
  TQueue& operator=(const TQueue&) = delete;

  const uint32_t ThreadId;
  int EventFd = -1;
  int ReadyFd = -1;  // readable when EventFd or the display connection is: what hosts poll
  std::atomic<bool> Signaled{false};

  // Owner thread only.
  std::deque<WsMSG> Posted;
  std::deque<TInputMessage> Input;
  bool QuitPending = false;
  int32_t QuitCode = 0;
  uint32_t PaintCount = 0;
  WsMSG Last{};                        // the message most recently taken
  bool TakenSinceIdle = true;          // something was taken since the idle hooks last ran
  uint8_t KeyState[256] = {};          // as of the message most recently taken
  std::vector<WsHHOOK> Hooks;          // newest first

  // Shared with other threads: under Books().Lock.
  WsHWND Capture = nullptr;
  WsHWND Grab = nullptr;               // takes the input no window of ours would (WsGrabInput)
  WsHWND Focus = nullptr;
  WsHWND Active = nullptr;

  // Messages from other threads.
  std::mutex InboxLock;
  std::vector<WsMSG> InboxPosted;
  std::vector<TInputMessage> InboxInput;
  std::atomic<bool> InboxFilled{false};

  // Joins the display connection's descriptor to ReadyFd, or takes it out.
  void WatchConnection(int fd, bool watch);
  // Makes the event descriptor readable (once per batch).
  void Signal();
  // Clears the descriptor when nothing is left; re-signals when the inbox filled meanwhile.
  void Unsignal();
  // Moves the inbox to the owner's lists (owner thread).
  void TakeInbox();
  bool HasWork() const { return !Posted.empty() || !Input.empty() || PaintCount || QuitPending; }
  // Makes the descriptor readable and answers true when work came in; otherwise clears it.
  bool SettleSignal();
};

struct TDisplayListener {
  WsDisplayListener Listener;
  void* Context;
};

struct TBooks {
  std::mutex Lock;
  THandleTable<std::unique_ptr<TWindow>, THandleTag::Window> Windows;
  std::vector<std::unique_ptr<TClass>> Classes;
  std::vector<TWindow*> Roots;  // top-levels and popups, top of the stack first
  std::unordered_map<uint32_t, std::weak_ptr<TQueue>> Queues;
  std::vector<TDisplayListener> DisplayListeners;
  THandleTable<THook, THandleTag::Hook> Hooks;
  // The pointer (packed x, y: message makers on any thread read it without the lock).
  std::atomic<uint64_t> Pointer{0};
  WsHWND PointerWindow = nullptr;  // the window routing last found under the pointer
  uint32_t PointerButtons = 0;     // WsMK_ button bits held
  uint32_t Modifiers = 0;          // WsMK_SHIFT, WsMK_CONTROL, WsMK_ALT held
  uintptr_t ExtraInfo = 0;
  uint8_t AsyncKeys[256] = {};     // bit 7 held, bit 0 toggled
  bool ApplicationActive = false;
  // The last button press, for double-clicks.
  WsHWND ClickWindow = nullptr;
  uint32_t ClickMessage = 0;
  uint64_t ClickTime = 0;
  WsPOINT ClickPoint{0, 0};
};

extern TBooks* const TheBooks;
inline TBooks& Books() { return *TheBooks; }
WsPOINT PointerPosition();
void SetPointerPosition(WsPOINT point);
TBackend& Backend();

// The calling thread's id and queue, read on every call: plain thread-locals with the
// initial-exec model, so each read is a direct access. The few bytes fit the static TLS reserve
// glibc keeps for libraries loaded later, as this one is when a host opens the module.
extern thread_local constinit uint32_t ThreadIdValue __attribute__((tls_model("initial-exec")));
extern thread_local constinit TQueue* ThreadQueueValue __attribute__((tls_model("initial-exec")));
uint32_t AssignThreadId();
TQueue& MakeThreadQueue();
inline uint32_t CurrentThreadId() {
  const uint32_t id = ThreadIdValue;
  return id ? id : AssignThreadId();
}
// Made on first use.
inline TQueue& CurrentQueue() {
  TQueue* queue = ThreadQueueValue;
  return queue ? *queue : MakeThreadQueue();
}

// Error and debug line in one go; answers nothing so callers can `return Fail(...), value`.
void Fail(uint32_t error, const char* what);

// Windows.
TWindow* FindWindow(WsHWND hwnd);                  // any thread; the caller keeps it alive
TWindow* FindOwnWindow(WsHWND hwnd, const char* what);  // the calling thread's, else fails
// The calling thread's window, else nullptr; no lock (only its owner ends a window).
inline TWindow* FindOwnedWindow(WsHWND hwnd) {
  auto* slot = Books().Windows.FindOwned(reinterpret_cast<uint64_t>(hwnd), CurrentThreadId());
  return slot ? slot->get() : nullptr;
}
// Another program's window died: every handle wrapping it is destroyed on its own thread (with
// the windows embedded in it), through a message only the core queues. Any thread.
void ForeignWindowGone(uint64_t foreignId);
constexpr uint32_t ForeignGoneMessage = WsWM_USER - 1;  // below WsWM_USER: the window system's own
bool IsReal(const TWindow& window);                // owns a store: top-levels, popups, embedded
TWindow* RootOf(TWindow* window);                  // the real window it draws into
WsPOINT ClientOrigin(const TWindow& window);       // the client's (0, 0) on the screen
// The display found a real window's (0, 0) at this point of the screen (its pointer events say
// so): a top-level a window manager moved, or the foreign window it sits in moved.
void RealWindowSeenAt(WsHWND hwnd, WsPOINT screenOrigin);
WsPOINT OffsetInRoot(const TWindow& window);       // the client's (0, 0) in its root's store
bool ShownWithAncestors(const TWindow& window);
// It or one of the windows it is a child of holds its updates (WsHoldUpdates).
bool UpdatesHeld(const TWindow& window);
// Brings the queue's paint count in step after holds above the window changed (held, let go,
// or the window moved to another parent).
void CountPaintWithChildren(TWindow& window);
bool EnabledWithAncestors(const TWindow& window);
// Calls the procedure of a window of the calling thread (0 for any other).
WsLRESULT CallProcedure(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam);
WsLRESULT CallProcedure(TWindow* window, uint32_t message, WsWPARAM wParam, WsLPARAM lParam);

// Regions: the object behind a handle (any thread; the caller keeps it alive), or nullptr.
TRegion* FindRegion(WsHRGN region);
// A new handle for a copy of Region (nullptr when out of handles).
WsHRGN MakeRegionHandle(const TRegion& region);

// Queues.
void PostTo(TQueue& queue, const WsMSG& message);
// What a wait of the thread that set it asks before it blocks (headless; nullptr removes it).
void SetWaitFeeder(bool (*feed)(void* context), void* context);
void PostInput(TQueue& queue, const TInputMessage& input);
void DropWindowMessages(TQueue& queue, WsHWND hwnd);
WsMSG MakeMessage(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam);
std::shared_ptr<TQueue> QueueOfThread(uint32_t threadId);  // under the lock
// Joins the display connection to every queue's ReadyFd (when it opens), or takes it out (before
// it closes); queues made later join it themselves.
void WatchConnection(int fd, bool watch);

// Painting: adds to or removes from a window's update region and keeps its queue's paint count.
void AddUpdate(TWindow& window, const TRegion& region, bool erase, bool withChildren);
void RemoveUpdate(TWindow& window, const TRegion* region);  // nullptr: all
void ResetPaintState(TWindow& window);
// WM_PAINT, then WM_NCPAINT with the region that was to be painted; a procedure that leaves its
// update region alone is validated, so WM_PAINT never repeats.
WsLRESULT SendPaint(WsHWND hwnd);
TRegion VisibleRegion(const TWindow& window);  // client coordinates

// Input: the state behind WsGetKeyState for the thread that takes a message.
void ApplyInputState(TQueue& queue, const TInputMessage& input);
// Runs the hooks on a message being taken; answers false when a mouse hook swallowed it.
bool RunHooks(TQueue& queue, WsMSG& message, bool mouse);
// The pump found the queue empty.
void RunIdleHooks(TQueue& queue);
// Releases capture, focus and mouse tracking a dying or hidden window holds.
void ForgetWindowInput(TWindow& window, bool destroying);

// Clock.
uint64_t NowMs();
int64_t NowCounter();  // 10^9 per second
void SetManualClock(bool manual);

// Screen.
void ScreenFacts(WsSCREEN& screen);

// Debug output (also to the headless record).
void DebugLine(const char* line);

}  // namespace winsys
