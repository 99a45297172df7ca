// Windows: creation, destruction, the tree and the stacking order, geometry and styles.
#include <algorithm>
#include <cstring>

#include "platform/win/Backend_p.h"
#include "platform/win/Classes_p.h"
#include "platform/win/Core_p.h"

namespace winsys {
namespace {

// A handle is the key number that Books().Windows.Add returned when the window was made, so
// converting it back gives the table key.
uint64_t Value(WsHWND hwnd) { return reinterpret_cast<uint64_t>(hwnd); }

// Popups and topmost windows stack above the rest.
int Band(const TWindow& window) {
  // Band 1 holds popups and any window with the topmost extended style, children included; band 0
  // holds the rest. Stack keeps every band-1 sibling ahead of every band-0 sibling.
  return window.Kind == WsKindPopup || (window.ExStyle & WsWS_EX_TOPMOST) ? 1 : 0;
}

// The front of the returned list is the top of the stacking order. Message and foreign windows
// belong to no list, so Stack, Unlink and Restack leave them alone.
std::vector<TWindow*>* SiblingsOf(TWindow& window) {
  if (window.Kind == WsKindChild) return &window.Parent->Children;
  if (window.Kind == WsKindTopLevel || window.Kind == WsKindPopup) return &Books().Roots;
  return nullptr;
}

// Places the window at the top of its band, or at the bottom, among its siblings.
void Stack(std::vector<TWindow*>& siblings, TWindow* window, bool top) {
  // The window is removed first so that reinserting never duplicates it; this also works for a new
  // window that is not in the list yet.
  siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
  const int band = Band(*window);
  auto place = siblings.begin();
  if (top) {
    while (place != siblings.end() && Band(**place) > band) ++place;
  } else {
    while (place != siblings.end() && Band(**place) >= band) ++place;
  }
  // Example with sibling bands [1,1,0,0]: a band-0 window goes to index 2 for the top and to the
  // end for the bottom; a band-1 window goes to index 0 for the top and to index 2 for the bottom.
  siblings.insert(place, window);
}

// Builds a zeroed pixel buffer for the new size and copies the overlapping top-left block row by
// row, reading with the old row stride. Example: going from 4x3 to 2x5 copies rows 0 to 2, 2
// pixels each, and leaves rows 3 and 4 zero. A negative size is clamped to 0, which gives an empty
// store. Place calls it with Books().Lock held.
void ResizeStore(TWindow& window, int32_t oldWidth, int32_t oldHeight) {
  const int32_t width = std::max(window.Width(), 0), height = std::max(window.Height(), 0);
  std::vector<uint32_t> store(size_t(width) * size_t(height), 0);
  for (int32_t y = 0; y < std::min(height, oldHeight); ++y)
    std::memcpy(&store[size_t(y) * width], &window.Store[size_t(y) * oldWidth],
                sizeof(uint32_t) * size_t(std::min(width, oldWidth)));
  window.Store.swap(store);
}

// The update region covering the window's client rectangle, used whenever the whole window must
// repaint.
TRegion Whole(const TWindow& window) { return TRegion(window.ClientRect()); }

// The window's rectangle in its parent's client (children) or on the screen.
WsRECT Offset(WsRECT rect, int32_t dx, int32_t dy) {
  // All four edges shift by the same amount, so the size never changes.
  return WsRECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

// What a hidden, moved or destroyed child uncovers is repainted in its parent.
void UncoverInParent(TWindow& window, const WsRECT& oldRect, const WsRECT* newRect) {
  // Only children of non-foreign parents are handled, since the shown code never paints foreign
  // windows. Every caller holds Books().Lock. With no new rectangle (hide, destroy, reshape) the
  // whole old rectangle is repainted. Example: old {0,0,100,50} and new {20,0,120,50} leave
  // {0,0,20,50} to repaint.
  if (window.Kind != WsKindChild || window.Parent->Kind == WsKindForeign) return;
  TRegion uncovered(oldRect);
  if (newRect) uncovered.Subtract(*newRect);
  if (!uncovered.Empty()) AddUpdate(*window.Parent, uncovered, true, true);
}

// Sent last in Place, with no lock held. The coordinates are Rect: parent-client coordinates for
// children, screen coordinates otherwise. WM_MOVE is sent whenever the window is placed, even if
// only the size changed.
void SendSizeAndMove(TWindow& window) {
  const WsHWND hwnd = window.Handle;
  const WsRECT rect = window.Rect;
  CallProcedure(hwnd, WsWM_MOVE, 0, WsMAKELPARAM(rect.left, rect.top));
  CallProcedure(hwnd, WsWM_SIZE, 0, WsMAKELPARAM(rect.right - rect.left, rect.bottom - rect.top));
}

// Declared ahead because CallProcedure, below, destroys a foreign wrapper's tree when the gone
// message arrives.
void DestroyTree(TWindow* window);

}  // namespace

// Takes no lock itself. Most callers hold Books().Lock while they use the result. An unknown
// handle gives null.
TWindow* FindWindow(WsHWND hwnd) {
  auto* slot = Books().Windows.Find(Value(hwnd));
  return slot ? slot->get() : nullptr;
}

// Separates a handle that exists but that FindOwnedWindow rejects (access denied) from one that
// does not exist at all. Either way the error is recorded and null returned.
TWindow* FindOwnWindow(WsHWND hwnd, const char* what) {
  if (TWindow* window = FindOwnedWindow(hwnd)) return window;
  Fail(FindWindow(hwnd) ? WsERROR_ACCESS_DENIED : WsERROR_INVALID_WINDOW_HANDLE, what);
  return nullptr;
}


// Real windows are the ones given a pixel Store and reported to the backend: top-levels, popups
// and children placed straight into a foreign window.
bool IsReal(const TWindow& window) {
  return window.Kind == WsKindTopLevel || window.Kind == WsKindPopup ||
         (window.Kind == WsKindChild && window.Parent->Kind == WsKindForeign);
}

// Climbs child links until it reaches a real window. A null start gives null, and so does a
// message or foreign window, because they are neither real nor children.
TWindow* RootOf(TWindow* window) {
  while (window && !IsReal(*window)) window = window->Kind == WsKindChild ? window->Parent : nullptr;
  return window;
}

// Frameless windows have client area and window rectangle alike, so the origin is the window's own
// top-left plus each ancestor's. Example: a child at (10,5) inside a top-level at (100,200) has
// its client origin at (110,205).
WsPOINT ClientOrigin(const TWindow& window) {
  // A foreign window's rectangle holds its place on the screen, so the walk ends after it.
  WsPOINT origin{window.Rect.left, window.Rect.top};
  for (const TWindow* parent = window.Kind == WsKindChild ? window.Parent : nullptr; parent;
       parent = parent->Kind == WsKindChild ? parent->Parent : nullptr) {
    origin.x += parent->Rect.left;
    origin.y += parent->Rect.top;
  }
  return origin;
}

// The backend reports where a real window actually is on the screen. Only the difference from the
// believed origin is applied. Example: believed (110,205) and seen (120,200) give dx=10 and dy=-5.
// For a child of a foreign window, the foreign rectangle shifts, and with it every child in that
// window.
void RealWindowSeenAt(WsHWND hwnd, WsPOINT screenOrigin) {
  std::lock_guard lock(Books().Lock);
  TWindow* window = FindWindow(hwnd);
  if (!window || !IsReal(*window)) return;
  const WsPOINT believed = ClientOrigin(*window);
  const int32_t dx = screenOrigin.x - believed.x, dy = screenOrigin.y - believed.y;
  if (!dx && !dy) return;
  // A window manager moved the top-level, or the program we are embedded in moved: only the
  // belief changes, the window itself is where it always was.
  WsRECT& moved = window->Kind == WsKindChild ? window->Parent->Rect : window->Rect;
  moved = WsRECT{moved.left + dx, moved.top + dy, moved.right + dx, moved.bottom + dy};
}

// Sums the offsets of the window and its non-real ancestors and stops before the real root. This
// gives the window's position inside the root's pixel Store; a real window itself gives (0,0).
WsPOINT OffsetInRoot(const TWindow& window) {
  WsPOINT offset{0, 0};
  for (const TWindow* step = &window; step && !IsReal(*step); step = step->Parent) {
    offset.x += step->Rect.left;
    offset.y += step->Rect.top;
  }
  return offset;
}

bool ShownWithAncestors(const TWindow& window) {
  // Message windows never count as shown. The walk accepts as soon as it reaches a foreign window,
  // whose visibility this code does not track.
  if (window.Kind == WsKindMessage) return false;
  for (const TWindow* step = &window; step; step = step->Kind == WsKindChild ? step->Parent : nullptr) {
    if (step->Kind == WsKindForeign) return true;
    if (!(step->Style & WsWS_VISIBLE)) return false;
  }
  return true;
}

bool EnabledWithAncestors(const TWindow& window) {
  // A foreign wrapper carries only WS_VISIBLE, so a walk that reaches one passes through it as
  // enabled.
  for (const TWindow* step = &window; step; step = step->Kind == WsKindChild ? step->Parent : nullptr)
    if (step->Style & WsWS_DISABLED) return false;
  return true;
}

// Several wrappers may share one foreign id. They are collected under the lock and posted to
// outside it. Each one is destroyed on its own thread when that thread handles ForeignGoneMessage
// through CallProcedure.
void ForeignWindowGone(uint64_t foreignId) {
  std::vector<std::pair<WsHWND, std::shared_ptr<TQueue>>> wrappers;
  {
    std::lock_guard lock(Books().Lock);
    Books().Windows.ForEach([&](uint64_t, const std::unique_ptr<TWindow>& window) {
      if (window && window->Kind == WsKindForeign && window->ForeignId == foreignId)
        wrappers.emplace_back(window->Handle, window->Queue);
    });
  }
  for (const auto& [hwnd, queue] : wrappers) PostTo(*queue, MakeMessage(hwnd, ForeignGoneMessage, 0, 0));
}

WsLRESULT CallProcedure(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam) {
  // A handle that FindOwnedWindow rejects gets no message, and the call quietly answers 0.
  TWindow* window = FindOwnedWindow(hwnd);
  return window ? CallProcedure(window, message, wParam, lParam) : 0;
}

// Foreign wrappers have no procedure. Their messages go to the backend, except the gone message,
// which tears down the wrapper's whole tree. Other windows use their own procedure, or the default
// one when none is set.
WsLRESULT CallProcedure(TWindow* window, uint32_t message, WsWPARAM wParam, WsLPARAM lParam) {
  const WsHWND hwnd = window->Handle;
  if (window->Kind == WsKindForeign) {
    if (message == ForeignGoneMessage)
      DestroyTree(window);
    else
      Backend().ForeignMessage(hwnd, message, wParam, lParam);
    return 0;
  }
  return window->Procedure ? window->Procedure(hwnd, message, wParam, lParam)
                           : WsDefWindowProc(hwnd, message, wParam, lParam);
}

namespace {

// Only the stacking list is touched. The window stays in Books().Windows until DestroyTree removes
// it.
void Unlink(TWindow& window) {
  if (auto* siblings = SiblingsOf(window))
    siblings->erase(std::remove(siblings->begin(), siblings->end(), &window), siblings->end());
}

// Destroying is set before anything else, so a WsDestroyWindow coming back in from WM_DESTROY, or
// from the recursion over children and owned windows, returns at once. The order is: repaint what
// the window covered, forget its input, notify the parent, send WM_DESTROY, destroy descendants,
// send WM_NCDESTROY, and drop it from the books last.
void DestroyTree(TWindow* window) {
  const WsHWND hwnd = window->Handle;
  if (window->Destroying) return;
  window->Destroying = true;
  if (window->Kind == WsKindChild && ShownWithAncestors(*window)) {
    std::lock_guard lock(Books().Lock);
    UncoverInParent(*window, window->Rect, nullptr);
  }
  ForgetWindowInput(*window, true);
  // The parent is skipped when it is being destroyed itself. wParam carries WM_DESTROY in the low
  // word and the child id, cut to 16 bits, in the high word; lParam is the child handle.
  if (window->Kind == WsKindChild && !window->Parent->Destroying)
    CallProcedure(window->Parent->Handle, WsWM_PARENTNOTIFY,
                  WsWPARAM(WsWM_DESTROY) | (WsWPARAM(uint16_t(window->Id)) << 16), WsLPARAM(Value(hwnd)));
  CallProcedure(hwnd, WsWM_DESTROY, 0, 0);
  // Children, then the windows it owns.
  for (;;) {
    // Each round scans again under the lock, because procedures called during the recursion may
    // add or remove windows.
    TWindow* next = nullptr;
    {
      std::lock_guard lock(Books().Lock);
      // The last live child in the list wins, so children go from the bottom of the stacking order
      // upward.
      for (TWindow* child : window->Children)
        if (!child->Destroying) next = child;
      if (!next)
        Books().Windows.ForEach([&](uint64_t, const std::unique_ptr<TWindow>& owned) {
          // Only owned windows on the same thread are destroyed here; owned windows on other
          // threads are left as they are.
          if (!next && owned && owned->Owner == hwnd && !owned->Destroying &&
              owned->ThreadId == window->ThreadId)
            next = owned.get();
        });
    }
    if (!next) break;
    DestroyTree(next);
  }
  CallProcedure(hwnd, WsWM_NCDESTROY, 0, 0);
  // Messages still queued for the handle are discarded so that none is dispatched after the handle
  // is gone.
  DropWindowMessages(*window->Queue, hwnd);
  ResetPaintState(*window);
  if (IsReal(*window)) Backend().RealWindowDestroyed(*window);
  std::lock_guard lock(Books().Lock);
  Unlink(*window);
  if (window->Class) --window->Class->WindowCount;
  if (Books().PointerWindow == hwnd) Books().PointerWindow = nullptr;
  // After this the handle is no longer found, and FindWindow returns null for it.
  Books().Windows.Remove(Value(hwnd));
}

// Shows or hides; answers whether the window was visible before.
bool SetVisible(TWindow& window, bool show) {
  // Returns early when the state already matches. When hiding, input is forgotten before the flag
  // clears, the parent area is repainted under the lock, and paint state is then reset. When
  // showing, the whole client area is invalidated. WM_SHOWWINDOW comes last, with wParam 1 or 0.
  const bool wasVisible = window.Style & WsWS_VISIBLE;
  if (wasVisible == show) return wasVisible;
  const WsHWND hwnd = window.Handle;
  if (!show) ForgetWindowInput(window, false);
  {
    std::lock_guard lock(Books().Lock);
    if (show)
      window.Style |= WsWS_VISIBLE;
    else
      window.Style &= ~uint32_t(WsWS_VISIBLE);
    if (!show) UncoverInParent(window, window.Rect, nullptr);
  }
  if (!show) ResetPaintState(window);
  if (show) AddUpdate(window, Whole(window), true, true);
  if (IsReal(window)) Backend().RealWindowChanged(window);
  CallProcedure(hwnd, WsWM_SHOWWINDOW, show ? 1 : 0, 0);
  return wasVisible;
}

bool SetEnabled(TWindow& window, bool enable) {
  const bool wasDisabled = window.Style & WsWS_DISABLED;
  // If the disabled flag differs from enable, the state already matches. Example: enable=true with
  // wasDisabled=false means the window is already enabled. The return value is the previous
  // disabled state.
  if (wasDisabled != enable) return wasDisabled;
  {
    std::lock_guard lock(Books().Lock);
    if (enable)
      window.Style &= ~uint32_t(WsWS_DISABLED);
    else
      window.Style |= WsWS_DISABLED;
  }
  if (!enable) ForgetWindowInput(window, false);
  CallProcedure(window.Handle, WsWM_ENABLE, enable ? 1 : 0, 0);
  return wasDisabled;
}

// Moves and sizes; invalidates what the change uncovers and what the window newly shows.
void Place(TWindow& window, const WsRECT& rect) {
  const WsRECT old = window.Rect;
  // Moving means the top-left changed; resizing means the width or height changed. A move that
  // keeps the size therefore never rebuilds the Store.
  const bool moved = old.left != rect.left || old.top != rect.top;
  const bool resized = old.right - old.left != rect.right - rect.left ||
                       old.bottom - old.top != rect.bottom - rect.top;
  if (!moved && !resized) return;
  // Visibility is read before the rectangle changes, so the uncovered old area is repainted only
  // if the window was really on screen.
  const bool shown = ShownWithAncestors(window);
  {
    std::lock_guard lock(Books().Lock);
    window.Rect = rect;
    // Only real windows own a Store. A non-real child draws into its root's Store at OffsetInRoot.
    if (IsReal(window) && resized) ResizeStore(window, old.right - old.left, old.bottom - old.top);
    if (shown) UncoverInParent(window, old, &rect);
  }
  if (shown) {
    const uint32_t classStyle = window.Class ? window.Class->Style : 0;
    const bool wider = rect.right - rect.left != old.right - old.left;
    const bool taller = rect.bottom - rect.top != old.bottom - old.top;
    TRegion update;
    // A moved non-real child repaints wholly, because its pixels now sit elsewhere in the root
    // Store. The class redraw styles also force a full repaint. Otherwise only the newly exposed
    // strip repaints. Example: 100x50 to 120x50 leaves {100,0,120,50}, and shrinking leaves
    // nothing.
    if ((moved && !IsReal(window)) || (wider && (classStyle & WsCS_HREDRAW)) ||
        (taller && (classStyle & WsCS_VREDRAW))) {
      update = Whole(window);
    } else if (resized) {
      update = Whole(window);
      update.Subtract(WsRECT{0, 0, old.right - old.left, old.bottom - old.top});
    }
    if (!update.Empty()) AddUpdate(window, update, true, true);
  }
  // The backend is told only about size changes. A real window that merely moved is not reported
  // here.
  if (IsReal(window) && resized) Backend().RealWindowChanged(window);
  SendSizeAndMove(window);
}

// Top, bottom and topmost requests respect the bands. An explicit insertAfter puts the window
// right after that sibling in the list, that is just below it, whatever its band. An unknown
// handle, a non-sibling or the window itself changes nothing.
void Restack(TWindow& window, WsHWND insertAfter) {
  std::lock_guard lock(Books().Lock);
  auto* siblings = SiblingsOf(window);
  if (!siblings) return;
  if (insertAfter == WsHWND_TOPMOST || insertAfter == WsHWND_NOTOPMOST) {
    if (insertAfter == WsHWND_TOPMOST)
      window.ExStyle |= WsWS_EX_TOPMOST;
    else
      window.ExStyle &= ~uint32_t(WsWS_EX_TOPMOST);
    Stack(*siblings, &window, true);
  } else if (insertAfter == WsHWND_TOP || insertAfter == WsHWND_BOTTOM) {
    Stack(*siblings, &window, insertAfter == WsHWND_TOP);
  } else {
    TWindow* above = FindWindow(insertAfter);
    auto place = std::find(siblings->begin(), siblings->end(), above);
    if (place == siblings->end() || above == &window) return;
    siblings->erase(std::remove(siblings->begin(), siblings->end(), &window), siblings->end());
    // Found again because the erase may have moved the sibling and invalidated the earlier
    // iterator.
    place = std::find(siblings->begin(), siblings->end(), above);
    siblings->insert(place + 1, &window);
  }
}

}  // namespace

}  // namespace winsys

using namespace winsys;

extern "C" {

// Validation, class lookup and slot creation happen under the lock. A child's parent must be on
// the caller's thread unless it is a foreign wrapper. For non-child kinds, options->parent becomes
// the owner. Message windows never keep WS_VISIBLE.
WsHWND WsCreateWindow(const WsCREATEWINDOW* options) {
  if (!options || !options->className || options->kind > WsKindMessage ||
      options->width < 0 || options->height < 0)
    return Fail(WsERROR_INVALID_PARAMETER, "WsCreateWindow"), nullptr;
  TQueue& queue = CurrentQueue();
  WsHWND hwnd = nullptr;
  {
    std::lock_guard lock(Books().Lock);
    TClass* windowClass = FindClass(options->instance, options->className);
    if (!windowClass) return Fail(WsERROR_CLASS_DOES_NOT_EXIST, "WsCreateWindow"), nullptr;
    TWindow* parent = nullptr;
    if (options->kind == WsKindChild) {
      parent = FindWindow(options->parent);
      if (!parent || parent->Kind == WsKindMessage || parent->Destroying ||
          (parent->Kind != WsKindForeign && parent->ThreadId != queue.ThreadId))
        return Fail(WsERROR_INVALID_WINDOW_HANDLE, "WsCreateWindow"), nullptr;
    }
    std::unique_ptr<TWindow>* slot = nullptr;
    // The slot is keyed to the creating thread; a zero value means the table could not grow.
    const uint64_t value = Books().Windows.Add(&slot, queue.ThreadId);
    if (!value) return Fail(WsERROR_NOT_ENOUGH_MEMORY, "WsCreateWindow"), nullptr;
    *slot = std::make_unique<TWindow>();
    TWindow& window = **slot;
    hwnd = reinterpret_cast<WsHWND>(value);
    window.Handle = hwnd;
    window.ThreadId = queue.ThreadId;
    window.Queue = QueueOfThread(queue.ThreadId);
    window.Class = windowClass;
    window.Procedure = windowClass->Procedure;
    window.Kind = options->kind;
    window.Style = options->kind == WsKindMessage ? options->style & ~uint32_t(WsWS_VISIBLE) : options->style;
    window.ExStyle = options->exStyle;
    window.Parent = parent;
    window.Owner = options->kind == WsKindChild ? nullptr : options->parent;
    window.Rect = WsRECT{options->x, options->y, options->x + options->width, options->y + options->height};
    window.Title = options->title ? options->title : "";
    window.Id = options->id;
    ++windowClass->WindowCount;
    // Only real windows get a Store: width*height zeroed pixels.
    if (IsReal(window)) window.Store.assign(size_t(options->width) * size_t(options->height), 0);
    if (auto* siblings = SiblingsOf(window)) Stack(*siblings, &window, true);
  }
  // WM_CREATE goes out with the lock released and receives the options pointer. A result of -1
  // destroys the window and fails the call.
  if (CallProcedure(hwnd, WsWM_CREATE, 0, WsLPARAM(options)) == -1) {
    WsDestroyWindow(hwnd);
    return Fail(WsERROR_INVALID_PARAMETER, "WsCreateWindow (WM_CREATE refused)"), nullptr;
  }
  // Looked up again, since the procedure may have destroyed the window while handling WM_CREATE.
  TWindow* window = FindWindow(hwnd);
  if (!window) return Fail(WsERROR_INVALID_WINDOW_HANDLE, "WsCreateWindow"), nullptr;
  if (IsReal(*window)) Backend().RealWindowChanged(*window);
  if (ShownWithAncestors(*window)) AddUpdate(*window, Whole(*window), true, true);
  return hwnd;
}

// The backend must accept watching the foreign id first; it reports the screen origin. The wrapper
// is a zero-size, visible rectangle at that origin. It has no class or procedure and sits in no
// sibling list.
WsHWND WsWrapForeignWindow(uint64_t foreignId) {
  if (!foreignId) return Fail(WsERROR_INVALID_PARAMETER, "WsWrapForeignWindow"), nullptr;
  WsPOINT screenOrigin{0, 0};
  if (!Backend().WatchForeignWindow(foreignId, screenOrigin))
    return Fail(WsERROR_INVALID_WINDOW_HANDLE, "WsWrapForeignWindow"), nullptr;
  TQueue& queue = CurrentQueue();
  std::lock_guard lock(Books().Lock);
  std::unique_ptr<TWindow>* slot = nullptr;
  const uint64_t value = Books().Windows.Add(&slot, queue.ThreadId);
  if (!value) return Fail(WsERROR_NOT_ENOUGH_MEMORY, "WsWrapForeignWindow"), nullptr;
  *slot = std::make_unique<TWindow>();
  TWindow& window = **slot;
  window.Handle = reinterpret_cast<WsHWND>(value);
  window.ThreadId = queue.ThreadId;
  window.Queue = QueueOfThread(queue.ThreadId);
  window.Kind = WsKindForeign;
  window.Style = WsWS_VISIBLE;
  window.ForeignId = foreignId;
  window.Rect = WsRECT{screenOrigin.x, screenOrigin.y, screenOrigin.x, screenOrigin.y};
  return window.Handle;
}

// An unknown handle gives 0.
uint64_t WsGetForeignId(WsHWND hwnd) {
  std::lock_guard lock(Books().Lock);
  TWindow* window = FindWindow(hwnd);
  return window ? window->ForeignId : 0;
}

bool WsDestroyWindow(WsHWND hwnd) {
  // Only the window's own thread can destroy it. The whole tree of children and same-thread owned
  // windows goes with it.
  TWindow* window = FindOwnWindow(hwnd, "WsDestroyWindow");
  if (!window) return false;
  DestroyTree(window);
  return true;
}

bool WsIsWindow(WsHWND hwnd) { return FindWindow(hwnd) != nullptr; }

bool WsIsWindowVisible(WsHWND hwnd) {
  std::lock_guard lock(Books().Lock);
  TWindow* window = FindWindow(hwnd);
  return window && ShownWithAncestors(*window);
}

bool WsIsWindowEnabled(WsHWND hwnd) {
  std::lock_guard lock(Books().Lock);
  TWindow* window = FindWindow(hwnd);
  // Only the window's own disabled flag is checked; disabled ancestors are ignored here.
  return window && !(window->Style & WsWS_DISABLED);
}

bool WsEnableWindow(WsHWND hwnd, bool enable) {
  TWindow* window = FindOwnWindow(hwnd, "WsEnableWindow");
  return window && SetEnabled(*window, enable);
}

bool WsShowWindow(WsHWND hwnd, int32_t command) {
  TWindow* window = FindOwnWindow(hwnd, "WsShowWindow");
  // Any command other than WsSW_HIDE shows the window. Only WsSW_SHOW on a top-level also
  // activates it. The return value is the previous visibility.
  if (!window || window->Kind == WsKindMessage || window->Kind == WsKindForeign) return false;
  const bool wasVisible = SetVisible(*window, command != WsSW_HIDE);
  if (command == WsSW_SHOW && window->Kind == WsKindTopLevel) WsSetActiveWindow(hwnd);
  return wasVisible;
}

bool WsSetWindowPos(WsHWND hwnd, WsHWND insertAfter, int32_t x, int32_t y, int32_t width,
                    int32_t height, uint32_t flags) {
  TWindow* window = FindOwnWindow(hwnd, "WsSetWindowPos");
  if (!window || window->Kind == WsKindForeign) return false;
  // A negative size is rejected only when the size is used.
  if (!(flags & WsSWP_NOSIZE) && (width < 0 || height < 0))
    return Fail(WsERROR_INVALID_PARAMETER, "WsSetWindowPos"), false;
  // Restacking happens before the move, so the parent repaints the child's old rectangle in its
  // new stacking place.
  if (!(flags & WsSWP_NOZORDER)) {
    Restack(*window, insertAfter);
    // A restacked child may now cover or uncover its siblings.
    if (window->Kind == WsKindChild && ShownWithAncestors(*window))
      AddUpdate(*window->Parent, TRegion(window->Rect), true, true);
    if (window->Kind == WsKindTopLevel && !(flags & WsSWP_NOACTIVATE)) WsSetActiveWindow(hwnd);
  }
  WsRECT rect = window->Rect;
  // Shifting by the difference keeps the old size when WsSWP_NOSIZE is set. Example: rect
  // {10,10,60,40} with x=0 and y=5 becomes {0,5,50,35}.
  if (!(flags & WsSWP_NOMOVE)) rect = Offset(rect, x - rect.left, y - rect.top);
  if (!(flags & WsSWP_NOSIZE)) {
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
  }
  Place(*window, rect);
  // Showing and hiding come after the placement, so the show repaints at the new place.
  if (flags & WsSWP_SHOWWINDOW) SetVisible(*window, true);
  if (flags & WsSWP_HIDEWINDOW) SetVisible(*window, false);
  return true;
}

bool WsMoveWindow(WsHWND hwnd, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint) {
  return WsSetWindowPos(hwnd, nullptr, x, y, width, height,
                        WsSWP_NOZORDER | WsSWP_NOACTIVATE | (repaint ? 0 : WsSWP_NOREDRAW));
}

bool WsGetWindowRect(WsHWND hwnd, WsRECT* screenRect) {
  std::lock_guard lock(Books().Lock);
  TWindow* window = FindWindow(hwnd);
  if (!window || !screenRect) return Fail(WsERROR_INVALID_WINDOW_HANDLE, "WsGetWindowRect"), false;
  const WsPOINT origin = ClientOrigin(*window);
  *screenRect = WsRECT{origin.x, origin.y, origin.x + window->Width(), origin.y + window->Height()};
  return true;
}

bool WsGetClientRect(WsHWND hwnd, WsRECT* clientRect) {
  std::lock_guard lock(Books().Lock);
  TWindow* window = FindWindow(hwnd);
  if (!window || !clientRect) return Fail(WsERROR_INVALID_WINDOW_HANDLE, "WsGetClientRect"), false;
  *clientRect = window->ClientRect();
  return true;
}

bool WsMapWindowPoints(WsHWND from, WsHWND to, WsPOINT* points, uint32_t count) {
  std::lock_guard lock(Books().Lock);
  // A null handle stands for the screen, origin (0,0). Example: mapping (3,4) from a client whose
  // origin is (110,205) to the screen gives (113,209).
  WsPOINT fromOrigin{0, 0}, toOrigin{0, 0};
  if (from) {
    TWindow* window = FindWindow(from);
    if (!window) return Fail(WsERROR_INVALID_WINDOW_HANDLE, "WsMapWindowPoints"), false;
    fromOrigin = ClientOrigin(*window);
  }
  if (to) {
    TWindow* window = FindWindow(to);
    if (!window) return Fail(WsERROR_INVALID_WINDOW_HANDLE, "WsMapWindowPoints"), false;
    toOrigin = ClientOrigin(*window);
  }
  // Checked after the handles, so a count of 0 with null points succeeds.
  if (count && !points) return Fail(WsERROR_INVALID_PARAMETER, "WsMapWindowPoints"), false;
  for (uint32_t i = 0; i < count; ++i) {
    points[i].x += fromOrigin.x - toOrigin.x;
    points[i].y += fromOrigin.y - toOrigin.y;
  }
  return true;
}

bool WsClientToScreen(WsHWND hwnd, WsPOINT* point) { return WsMapWindowPoints(hwnd, nullptr, point, 1); }

bool WsScreenToClient(WsHWND hwnd, WsPOINT* point) { return WsMapWindowPoints(nullptr, hwnd, point, 1); }

WsHWND WsGetParent(WsHWND hwnd) {
  std::lock_guard lock(Books().Lock);
  TWindow* window = FindWindow(hwnd);
  return window && window->Kind == WsKindChild ? window->Parent->Handle : nullptr;
}

WsHWND WsGetOwner(WsHWND hwnd) {
  std::lock_guard lock(Books().Lock);
  TWindow* window = FindWindow(hwnd);
  return window ? window->Owner : nullptr;
}

WsHWND WsSetParent(WsHWND hwnd, WsHWND newParent) {
  TWindow* window = FindOwnWindow(hwnd, "WsSetParent");
  TWindow* parent = FindWindow(newParent);
  // Only child windows can be moved. The check on WsIsChild rejects a new parent that lies inside
  // the window's own subtree, which would make a cycle.
  if (!window || window->Kind != WsKindChild || !parent || parent == window ||
      parent->Kind == WsKindMessage || (parent->Kind != WsKindForeign && parent->ThreadId != window->ThreadId) ||
      WsIsChild(hwnd, newParent))
    return Fail(WsERROR_INVALID_PARAMETER, "WsSetParent"), nullptr;
  const WsHWND oldParent = window->Parent->Handle;
  const bool wasReal = IsReal(*window);
  if (ShownWithAncestors(*window)) {
    std::lock_guard lock(Books().Lock);
    UncoverInParent(*window, window->Rect, nullptr);
  }
  {
    std::lock_guard lock(Books().Lock);
    Unlink(*window);
    window->Parent = parent;
    Stack(parent->Children, window, true);
    // Moving under or away from a foreign window changes whether the child is real. The Store is
    // allocated or freed to match, and the backend hears about it below.
    if (IsReal(*window) && !wasReal) window->Store.assign(size_t(window->Width()) * window->Height(), 0);
    if (!IsReal(*window)) window->Store.clear();
  }
  if (wasReal != IsReal(*window)) {
    if (wasReal)
      Backend().RealWindowDestroyed(*window);
    else
      Backend().RealWindowChanged(*window);
  }
  // Rect is kept as it was, so the window now sits at those coordinates inside the new parent's
  // client area.
  CountPaintWithChildren(*window);
  if (ShownWithAncestors(*window)) AddUpdate(*window, Whole(*window), true, true);
  return oldParent;
}

WsHWND WsGetWindow(WsHWND hwnd, uint32_t command) {
  std::lock_guard lock(Books().Lock);
  TWindow* window = FindWindow(hwnd);
  if (!window) return Fail(WsERROR_INVALID_WINDOW_HANDLE, "WsGetWindow"), nullptr;
  // The first child in the list is the topmost in the stacking order.
  if (command == WsGW_CHILD) return window->Children.empty() ? nullptr : window->Children.front()->Handle;
  auto* siblings = SiblingsOf(*window);
  if (!siblings || siblings->empty()) return nullptr;
  auto place = std::find(siblings->begin(), siblings->end(), window);
  switch (command) {
    case WsGW_HWNDFIRST: return siblings->front()->Handle;
    case WsGW_HWNDLAST: return siblings->back()->Handle;
    // Next walks toward the bottom of the stacking order, previous toward the top.
    case WsGW_HWNDNEXT: return place + 1 < siblings->end() ? place[1]->Handle : nullptr;
    case WsGW_HWNDPREV: return place > siblings->begin() ? place[-1]->Handle : nullptr;
    default: return Fail(WsERROR_INVALID_PARAMETER, "WsGetWindow"), nullptr;
  }
}

WsHWND WsGetRootWindow(WsHWND hwnd) {
  std::lock_guard lock(Books().Lock);
  TWindow* root = RootOf(FindWindow(hwnd));
  return root ? root->Handle : nullptr;
}

bool WsIsChild(WsHWND parent, WsHWND hwnd) {
  std::lock_guard lock(Books().Lock);
  // The parent is compared before each step up, so every ancestor along the child chain matches,
  // including a foreign one, and not just the direct parent.
  for (TWindow* step = FindWindow(hwnd); step && step->Kind == WsKindChild; step = step->Parent)
    if (step->Parent->Handle == parent) return true;
  return false;
}

WsWindowKind WsGetWindowKind(WsHWND hwnd) {
  std::lock_guard lock(Books().Lock);
  TWindow* window = FindWindow(hwnd);
  // An unknown handle also gives WsKindTopLevel, so check WsIsWindow first when the difference
  // matters.
  return window ? window->Kind : WsKindTopLevel;
}

uint32_t WsGetWindowThreadId(WsHWND hwnd) { return Books().Windows.OwnerOf(Value(hwnd)); }

intptr_t WsSetWindowLongPtr(WsHWND hwnd, int32_t index, intptr_t value) {
  TWindow* window = FindOwnWindow(hwnd, "WsSetWindowLongPtr");
  if (!window) return 0;
  // Read before any lock here, because WsGetWindowLongPtr takes Books().Lock itself.
  const intptr_t previous = WsGetWindowLongPtr(hwnd, index);
  switch (index) {
    case WsGWLP_WNDPROC:
      window->Procedure = reinterpret_cast<WsWNDPROC>(value);
      break;
    case WsGWLP_ID: window->Id = value; break;
    case WsGWLP_USERDATA: window->UserData = value; break;
    case WsGWL_STYLE: {
      const uint32_t style = uint32_t(value);
      // The enabled and visible bits go through SetEnabled and SetVisible so that their messages
      // and repaints happen. The write below keeps whatever those calls set, so a message window
      // stays hidden.
      SetEnabled(*window, !(style & WsWS_DISABLED));
      if (window->Kind != WsKindMessage) SetVisible(*window, style & WsWS_VISIBLE);
      std::lock_guard lock(Books().Lock);
      window->Style = (window->Style & (WsWS_VISIBLE | WsWS_DISABLED)) |
                      (style & ~uint32_t(WsWS_VISIBLE | WsWS_DISABLED));
      break;
    }
    case WsGWL_EXSTYLE: {
      const bool topmost = uint32_t(value) & WsWS_EX_TOPMOST;
      // A change of the topmost bit restacks the window first, moving it to the top of its new
      // band.
      if (topmost != bool(window->ExStyle & WsWS_EX_TOPMOST))
        Restack(*window, topmost ? WsHWND_TOPMOST : WsHWND_NOTOPMOST);
      std::lock_guard lock(Books().Lock);
      window->ExStyle = uint32_t(value);
      break;
    }
    default: return Fail(WsERROR_INVALID_PARAMETER, "WsSetWindowLongPtr"), 0;
  }
  // Success clears the last error, so a caller can tell a previous value of 0 from a failure.
  WsSetLastError(WsERROR_SUCCESS);
  return previous;
}

intptr_t WsGetWindowLongPtr(WsHWND hwnd, int32_t index) {
  std::lock_guard lock(Books().Lock);
  TWindow* window = FindWindow(hwnd);
  if (!window) return Fail(WsERROR_INVALID_WINDOW_HANDLE, "WsGetWindowLongPtr"), 0;
  switch (index) {
    case WsGWLP_WNDPROC: return reinterpret_cast<intptr_t>(window->Procedure);
    case WsGWLP_ID: return window->Id;
    case WsGWLP_USERDATA: return window->UserData;
    case WsGWL_STYLE: return intptr_t(window->Style);
    case WsGWL_EXSTYLE: return intptr_t(window->ExStyle);
    default: return Fail(WsERROR_INVALID_PARAMETER, "WsGetWindowLongPtr"), 0;
  }
}

bool WsSetWindowText(WsHWND hwnd, const char* text) {
  TWindow* window = FindOwnWindow(hwnd, "WsSetWindowText");
  if (!window) return false;
  {
    std::lock_guard lock(Books().Lock);
    window->Title = text ? text : "";
  }
  // The server shows the title of a real window: its names follow.
  if (IsReal(*window)) Backend().RealWindowChanged(*window);
  return true;
}

uint32_t WsGetWindowText(WsHWND hwnd, char* text, uint32_t capacity) {
  std::lock_guard lock(Books().Lock);
  TWindow* window = FindWindow(hwnd);
  if (!window) return Fail(WsERROR_INVALID_WINDOW_HANDLE, "WsGetWindowText"), 0;
  if (text && capacity) {
    // At most capacity-1 bytes are copied, then a terminator. The full length is returned either
    // way. Example: title "Hello" with capacity 3 gives "He" and returns 5.
    const size_t count = std::min<size_t>(capacity - 1, window->Title.size());
    std::memcpy(text, window->Title.data(), count);
    text[count] = 0;
  }
  return uint32_t(window->Title.size());
}

bool WsSetLayeredWindowAttributes(WsHWND hwnd, uint8_t alpha) {
  TWindow* window = FindOwnWindow(hwnd, "WsSetLayeredWindowAttributes");
  if (!window) return false;
  // Alpha applies only to real windows that carry the layered extended style.
  if (!IsReal(*window) || !(window->ExStyle & WsWS_EX_LAYERED))
    return Fail(WsERROR_INVALID_PARAMETER, "WsSetLayeredWindowAttributes"), false;
  {
    std::lock_guard lock(Books().Lock);
    window->Alpha = alpha;
  }
  Backend().RealWindowChanged(*window);
  return true;
}

bool WsGetLayeredWindowAttributes(WsHWND hwnd, uint8_t* alpha) {
  std::lock_guard lock(Books().Lock);
  TWindow* window = FindWindow(hwnd);
  if (!window || !alpha || !(window->ExStyle & WsWS_EX_LAYERED))
    return Fail(WsERROR_INVALID_PARAMETER, "WsGetLayeredWindowAttributes"), false;
  *alpha = window->Alpha;
  return true;
}

bool WsSetWindowRgn(WsHWND hwnd, WsHRGN region, bool redraw) {
  TWindow* window = FindOwnWindow(hwnd, "WsSetWindowRgn");
  if (!window) return false;
  TRegion* shape = FindRegion(region);
  // A null region clears the shape. A given region is copied and then deleted, so the caller must
  // not use it afterward.
  if (region && !shape) return Fail(WsERROR_INVALID_HANDLE, "WsSetWindowRgn"), false;
  const bool shown = ShownWithAncestors(*window);
  {
    std::lock_guard lock(Books().Lock);
    // The old rectangle is repainted in the parent before the shape changes, so areas the old
    // shape covered are drawn again.
    if (shown) UncoverInParent(*window, window->Rect, nullptr);
    window->HasShape = shape != nullptr;
    window->Shape = shape ? *shape : TRegion();
  }
  if (region) WsDeleteRgn(region);
  if (shown && redraw) AddUpdate(*window, Whole(*window), true, true);
  if (IsReal(*window)) Backend().RealWindowChanged(*window);
  return true;
}

int32_t WsGetWindowRgnBox(WsHWND hwnd, WsRECT* box) {
  std::lock_guard lock(Books().Lock);
  TWindow* window = FindWindow(hwnd);
  if (!window || !box) return Fail(WsERROR_INVALID_PARAMETER, "WsGetWindowRgnBox"), WsRGN_ERROR;
  // A window with no shape returns WsRGN_ERROR without recording an error.
  if (!window->HasShape) return WsRGN_ERROR;
  *box = window->Shape.Box();
  return window->Shape.Complexity();
}

WsLRESULT WsCallWindowProc(WsWNDPROC procedure, WsHWND hwnd, uint32_t message, WsWPARAM wParam,
                           WsLPARAM lParam) {
  // The procedure is called directly, with no handle lookup or ownership check.
  if (!procedure) return Fail(WsERROR_INVALID_PARAMETER, "WsCallWindowProc"), 0;
  return procedure(hwnd, message, wParam, lParam);
}

}  // extern "C"
