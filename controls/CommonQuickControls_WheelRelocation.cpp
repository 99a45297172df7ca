/*
 * Hides the pointer during a drag, turns its movement into scaled deltas and wraps it inside a
 * rectangle so a drag can go on past the screen edge. All of this works through one file-level
 * TRelocation record. StartRelocation fills it. Each MoveRelocation reads the pointer against
 * Last, then may warp the pointer and move Last along with it. EndRelocation puts the pointer back
 * at the press point and shows it again.
 */
#include "controls/CommonQuickControls_WheelRelocation.h"

#include <algorithm>

#include "controls/CommonQuickControls_Selector.h"
#include "platform/toolkit/WinControl.h"

// Both stay null unless the host sets them. ReadPointer then falls back to the window system's
// cursor position.
TRelocationHook RelocationHook = nullptr;
TPointerPositionFunction RelocationPointerPosition = nullptr;

namespace {

constexpr int32_t ConfinementInset = 32;  // pixels inside the monitor and clip edges

struct TRelocation {
  bool Active = false;
  WsPOINT Start{};
  WsPOINT Last{};
  TShiftState Shift = 0;
  double Factor = 1;
  WsRECT Confinement{};

  bool FromTouchOrPen() const { return Shift & (ssTouch | ssPen); }
};

TRelocation State;

bool ReadPointer(WsPOINT& Point) {
  return RelocationPointerPosition ? RelocationPointerPosition(&Point) : WsGetCursorPos(&Point);
}

WsRECT MonitorBoundsAt(WsPOINT Point) {
  WsSCREEN screen{};
  // With no screen data the area is empty, so the confinement becomes {32, 32, −32, −32}. Wrapped
  // leaves coordinates alone when High ≤ Low, so the pointer is then never wrapped.
  if (!WsGetScreen(&screen)) return {0, 0, 0, 0};
  const WsRECT desktop{0, 0, screen.desktopWidth, screen.desktopHeight};
  for (uint32_t i = 0; i < screen.monitorCount && i < WsMAX_MONITORS; ++i) {
    const WsRECT& r = screen.monitors[i].bounds;
    // Right and bottom edges are excluded. A point on no monitor gets the whole desktop.
    if (Point.x >= r.left && Point.x < r.right && Point.y >= r.top && Point.y < r.bottom) return r;
  }
  return desktop;
}

WsRECT Intersection(const WsRECT& A, const WsRECT& B) {
  return {std::max(A.left, B.left), std::max(A.top, B.top), std::min(A.right, B.right),
          std::min(A.bottom, B.bottom)};
}

// A coordinate beyond an edge comes in at the opposite edge less the overshoot.
int32_t Wrapped(int32_t Value, int32_t Low, int32_t High) {
  if (High <= Low) return Value;
  // With Low 32 and High 1000, 20 wraps to 988 and 1010 wraps to 42.
  if (Value < Low) return High - (Low - Value);
  if (Value > High) return Low + (Value - High);
  return Value;
}

// Ends a drag the library leaves behind when it is unloaded.
struct TEndAtUnload {
  // Its destructor runs during static destruction, which restores a hidden pointer if a drag is
  // still active.
  ~TEndAtUnload() { EndRelocation(); }
} EndAtUnload;

}  // namespace

WsHWND TopLevelWindow(const TControl& Control) {
  TWinControl* window = Control.Parent();
  while (window && window->Parent()) window = window->Parent();
  return window && window->HandleAllocated() ? window->Handle() : nullptr;
}

bool StartRelocation(WsHWND TopLevel, WsPOINT Start, TShiftState Shift) {
  if (State.Active) return true;
  WsPOINT now{};
  if (!ReadPointer(now)) return false;
  if (RelocationHook) RelocationHook(TopLevel, Start);
  WsShowCursor(false);
  State.Active = true;
  State.Start = Start;
  State.Last = now;
  State.Shift = Shift;
  // Touch and pen motion counts triple because their pointer is never warped.
  State.Factor = (Shift & (ssTouch | ssPen)) ? 3 : 1;
  WsRECT area = MonitorBoundsAt(Start);
  WsRECT clip{};
  // A failed clip query leaves the monitor area as it is.
  if (WsGetClipCursor(&clip)) area = Intersection(area, clip);
  State.Confinement = {area.left + ConfinementInset, area.top + ConfinementInset,
                       area.right - ConfinementInset, area.bottom - ConfinementInset};
  return true;
}

TRelocationDelta MoveRelocation() {
  WsPOINT now{};
  if (!State.Active || !ReadPointer(now)) return {};
  // The delta is last minus now, so moving right by 5 with factor 3 gives X = −15.
  const TRelocationDelta delta{(State.Last.x - now.x) * State.Factor, (State.Last.y - now.y) * State.Factor};
  State.Last = now;
  if (!State.FromTouchOrPen()) {
    const WsRECT& r = State.Confinement;
    const WsPOINT wrapped{Wrapped(now.x, r.left, r.right), Wrapped(now.y, r.top, r.bottom)};
    // Last takes the warped position so that the jump itself is not counted as motion on the next
    // call. If the warp fails, Last stays at the unwrapped point.
    if ((wrapped.x != now.x || wrapped.y != now.y) && WsSetCursorPos(wrapped.x, wrapped.y))
      State.Last = wrapped;
  }
  return delta;
}

void EndRelocation() {
  if (!State.Active) return;
  State.Active = false;
  // Touch and pen drags never moved the pointer, so it is left where it is.
  if (!State.FromTouchOrPen()) WsSetCursorPos(State.Start.x, State.Start.y);
  WsShowCursor(true);
}

bool RelocationActive() { return State.Active; }
double RelocationFactor() { return State.Factor; }
void SetRelocationFactor(double Factor) { State.Factor = Factor; }
TShiftState RelocationShift() { return State.Shift; }
WsRECT RelocationConfinement() { return State.Confinement; }
