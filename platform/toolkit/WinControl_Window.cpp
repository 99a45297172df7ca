// TWinControl and its window: made lazily, kept in step with the control's bounds and
// visibility, its messages dispatched by number with exceptions caught, its mouse messages
// routed to the windowless children, and its painting.

#include <utility>

#include "platform/toolkit/Application.h"
#include "platform/toolkit/DialogKeys.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/Utf.h"
#include "platform/toolkit/WinControl.h"

namespace {

// The one class name for every control window, looked up and registered under ClassModule by
// EnsureWindowClass and UnregisterWindowClass.
constexpr const char* WindowClassName = "TWinControl";

// The control whose window is being made: its first messages come before the window knows it.
thread_local TWinControl* Creating = nullptr;
// Keys a control did not use, on their way up its parents.
thread_local int KeysGoingUp = 0;

// True for any message number in the window system's mouse range; RouteMouse routes only these,
// plus WsWM_CONTEXTMENU, which lies outside it.
bool IsMouseMessage(uint32_t Msg) { return Msg >= WsWM_MOUSEFIRST && Msg <= WsWM_MOUSELAST; }

// Presses and double clicks of the three buttons only; WindowProcedure sends CM_ENTERING up the
// chain before one of these is dispatched, while releases, moves and the wheel never do.
bool IsPress(uint32_t Msg) {
  switch (Msg) {
    case WsWM_LBUTTONDOWN:
    case WsWM_LBUTTONDBLCLK:
    case WsWM_RBUTTONDOWN:
    case WsWM_RBUTTONDBLCLK:
    case WsWM_MBUTTONDOWN:
    case WsWM_MBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

}  // namespace

// A window counts as a control's only when its procedure is WindowProcedure, so the user data of a
// foreign window is never read as a control; a null window or a foreign one gives nullptr.
TWinControl* TWinControl::FindControl(WsHWND Window) {
  if (!Window) return nullptr;
  WsWNDPROC procedure = reinterpret_cast<WsWNDPROC>(WsGetWindowLongPtr(Window, WsGWLP_WNDPROC));
  if (procedure != &TWinControl::WindowProcedure) return nullptr;
  return reinterpret_cast<TWinControl*>(WsGetWindowLongPtr(Window, WsGWLP_USERDATA));
}

WsLRESULT TWinControl::WindowProcedure(WsHWND Window, uint32_t Msg, WsWPARAM WParam,
                                       WsLPARAM LParam) {
  // The window's user data holds its control; during WsCreateWindow it is still empty, so Creating
  // supplies the control and the first message binds window and control, letting the control see
  // its creation messages instead of WsDefWindowProc.
  auto* control = reinterpret_cast<TWinControl*>(WsGetWindowLongPtr(Window, WsGWLP_USERDATA));
  if (!control && Creating) {
    control = Creating;
    control->FHandle = Window;
    WsSetWindowLongPtr(Window, WsGWLP_USERDATA, reinterpret_cast<intptr_t>(control));
  }
  if (!control) return WsDefWindowProc(Window, Msg, WParam, LParam);
  // Result starts at 0; whatever the handlers leave there is what the window system gets back.
  TMessage message{Msg, WParam, LParam, 0};
  CatchAtDispatch([&] {
    // The parents, outermost first, then this control hear CM_ENTERING before the press is routed
    // to a child or handled here.
    if (IsPress(Msg)) control->TellEntering(true);
    // The parent chain has the wheel first; when it handles it, neither routing nor WndProc sees
    // it.
    if (Msg == WsWM_MOUSEWHEEL && control->MouseWheelHandler(message)) return;
    // RouteMouse returns false for messages that are the window's own, which then go to WndProc;
    // true means a windowless child took it.
    if (!control->RouteMouse(message)) {
      control->WndProc(message);
    } else if (Msg == WsWM_RBUTTONUP && message.Result == 0 && control->FHandle == Window) {
      // A child without a window took the release; the window still asks for its context menu,
      // which goes to the child under the pointer.
      WsDefWindowProc(Window, Msg, WParam, LParam);
    }
  });
  // WsWM_NCDESTROY is a window's last message, so FHandle is cleared and Handle makes a new
  // window; the check keeps a control that is no longer bound to this window from losing its
  // current one.
  if (Msg == WsWM_NCDESTROY && control->FHandle == Window) control->FHandle = nullptr;
  return message.Result;
}

// May throw from CreateWnd when the window system refuses the window.
WsHWND TWinControl::Handle() {
  if (!FHandle) CreateWnd();
  return FHandle;
}

// With a parent control the value is only stored; CreateParams uses it the next time a window is
// made while the control has no parent.
void TWinControl::SetParentWindow(WsHWND Value) {
  if (Value == FParentWindow) return;
  FParentWindow = Value;
  if (FHandle && !Parent()) WsSetParent(FHandle, Value);
}

WsHINSTANCE TWinControl::ClassModule() {
  return WsGetModuleInstance(reinterpret_cast<const void*>(&TWinControl::WindowProcedure));
}

// Registers only when the lookup fails, so every control shares one registration; WsCS_DBLCLKS
// makes the double-click messages that IsPress counts arrive at all.
void TWinControl::EnsureWindowClass() {
  WsWNDCLASS windowClass{};
  if (WsGetClassInfo(ClassModule(), WindowClassName, &windowClass)) return;
  windowClass = {WsCS_DBLCLKS, &TWinControl::WindowProcedure, ClassModule(), WindowClassName, nullptr};
  WsRegisterClass(&windowClass);
}

// A class that is already gone counts as success; otherwise the answer is WsUnregisterClass's.
bool TWinControl::UnregisterWindowClass() {
  WsWNDCLASS windowClass{};
  if (!WsGetClassInfo(ClassModule(), WindowClassName, &windowClass)) return true;
  return WsUnregisterClass(WindowClassName, ClassModule());
}

void TWinControl::CreateParams(WsCREATEWINDOW& Params) {
  EnsureWindowClass();
  Params.instance = ClassModule();
  Params.className = WindowClassName;
  // Asking for the parent's window may make it now, and with it this control's window, which
  // CreateWnd then checks for.
  WsHWND parent = Parent() ? Parent()->Handle() : FParentWindow;
  Params.kind = parent ? WsKindChild : WsKindTopLevel;
  Params.parent = parent;
  // The new window starts visible and enabled as the control is, so no separate show or enable
  // call follows.
  Params.style = WsWS_CLIPCHILDREN | WsWS_CLIPSIBLINGS | (Visible() ? WsWS_VISIBLE : 0) |
                 (Enabled() ? 0 : WsWS_DISABLED);
  Params.x = Left();
  Params.y = Top();
  Params.width = Width();
  Params.height = Height();
}

void TWinControl::CreateWnd() {
  WsCREATEWINDOW params{};
  CreateParams(params);
  // Asking for the parent's window made the parent's children's windows, ours among them.
  if (FHandle) return;
  // The title string must outlive WsCreateWindow, since params only points into it.
  std::string title = Utf16ToUtf8(Name());
  params.title = title.c_str();
  // Creating is saved and restored so that a window made from inside another's creation messages
  // leaves it pointing at the outer control again.
  TWinControl* outer = Creating;
  Creating = this;
  WsHWND window = WsCreateWindow(&params);
  Creating = outer;
  // On failure Creating is already restored and FHandle stays null, so a later Handle call tries
  // again.
  if (!window) throw Exception("Error creating window");
  FHandle = window;
  // Set again here in case the window sent no message while being made.
  WsSetWindowLongPtr(window, WsGWLP_USERDATA, reinterpret_cast<intptr_t>(this));
  // Each windowed child's CreateParams now finds this window as its parent, so children are made
  // after FHandle is set.
  for (TWinControl* child : FWinControls) child->Handle();
}

void TWinControl::DestroyWnd() {
  WsHWND window = FHandle;
  WsDestroyWindow(window);
  FHandle = nullptr;
}

// Children's windows go first; capture and leave tracking belonged to the old window, so they are
// reset for the next one.
void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  for (TWinControl* child : FWinControls) child->DestroyHandle();
  FCaptureControl = nullptr;
  FTrackingLeave = false;
  DestroyWnd();
}

void TWinControl::SyncWindowBounds() {
  // Only position and size follow the control; z-order and activation are left alone, and without
  // a window CreateParams picks up the bounds later.
  if (FHandle)
    WsSetWindowPos(FHandle, nullptr, Left(), Top(), Width(), Height(),
                   WsSWP_NOZORDER | WsSWP_NOACTIVATE);
}

void TWinControl::SyncWindowVisibility() {
  // WsSW_SHOWNA shows the window without activating it.
  if (FHandle) WsShowWindow(FHandle, Visible() ? WsSW_SHOWNA : WsSW_HIDE);
}

void TWinControl::InvalidateChange(const TRect&, bool) {
  // The window system invalidates what a moved or hidden window uncovers.
}

TPoint TWinControl::ClientToScreen(TPoint Point) const {
  // Without a window TControl's own computation answers; nothing is made for it.
  if (!FHandle) return TControl::ClientToScreen(Point);
  WsPOINT point{Point.X, Point.Y};
  WsClientToScreen(FHandle, &point);
  return {point.x, point.y};
}

void TWinControl::InvalidateRect(const TRect& R) {
  if (!FHandle) return;
  WsRECT rect{R.Left, R.Top, R.Right, R.Bottom};
  // No window means nothing to invalidate; the background is not erased, since PaintHandler covers
  // the area.
  WsInvalidateRect(FHandle, &rect, false);
}

void TWinControl::Update() {
  if (FHandle) WsUpdateWindow(FHandle);
}

// Never makes a window: a control without one is not focused.
bool TWinControl::Focused() const { return FHandle && WsGetFocus() == FHandle; }

bool TWinControl::CanFocus() const {
  // Every control up the chain must be visible and enabled; a visible edit inside a hidden panel
  // cannot take the focus.
  for (const TControl* control = this; control; control = control->Parent())
    if (!control->Visible() || !control->Enabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  if (!CanFocus()) return;
  // Only the parents hear CM_ENTERING here; the control itself learns of the focus through
  // WsWM_SETFOCUS.
  TellEntering(false);
  WsSetFocus(Handle());
}

// A windowless child takes the window's capture so moves outside still reach it; nullptr or this
// gives it back if the window held it, and FCaptureControl is set even without a window.
void TWinControl::SetCaptureControl(TControl* Control) {
  FCaptureControl = Control;
  if (Control && Control != this) {
    if (FHandle && WsGetCapture() != FHandle) WsSetCapture(FHandle);
  } else if (FHandle && WsGetCapture() == FHandle) {
    WsReleaseCapture();
  }
}

void TWinControl::SetMouseCapture(bool Value) {
  if (Value) {
    // Taken from a windowless child in the same window: the window system tells no one, so the
    // child hears it here.
    if (TControl* lost = std::exchange(FCaptureControl, nullptr)) lost->Perform(CM_CAPTURELOST);
    WsSetCapture(Handle());
  } else if (FHandle && WsGetCapture() == FHandle) {
    WsReleaseCapture();
  }
}

// FMouseControl changes before either message, so handlers already see the new value; moving from
// A to B, A hears CM_MOUSELEAVE and then B CM_MOUSEENTER, each with itself in LParam.
void TWinControl::UpdateMouseControl(TControl* Control) {
  if (Control == FMouseControl) return;
  TControl* left = FMouseControl;
  FMouseControl = Control;
  if (left) left->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<WsLPARAM>(left));
  if (Control) Control->Perform(CM_MOUSEENTER, 0, reinterpret_cast<WsLPARAM>(Control));
}

// Tracking ends, so the next mouse message makes RouteMouse track again and tell the window
// CM_MOUSEENTER; the child leaves before the window does.
void TWinControl::MouseLeft() {
  FTrackingLeave = false;
  UpdateMouseControl(nullptr);
  Perform(CM_MOUSELEAVE, 0, reinterpret_cast<WsLPARAM>(this));
}

bool TWinControl::MouseWheelHandler(TMessage& Message) {
  // The control without a parent answers false; an override returning true stops the wheel there.
  return Parent() && Parent()->MouseWheelHandler(Message);
}

bool TWinControl::RouteMouse(TMessage& Message) {
  if (Message.Msg == WsWM_MOUSELEAVE) {
    MouseLeft();
    return true;
  }
  // These carry screen coordinates; every other mouse message carries client ones.
  bool screenPoint = Message.Msg == WsWM_MOUSEWHEEL || Message.Msg == WsWM_MOUSEHWHEEL ||
                     Message.Msg == WsWM_CONTEXTMENU;
  if (!IsMouseMessage(Message.Msg) && Message.Msg != WsWM_CONTEXTMENU) return false;
  // A window that holds the mouse itself keeps it, as a windowless child holding it gets it:
  // whatever child the pointer passes, the drag stays with the window.
  if (Message.Msg != WsWM_CONTEXTMENU && !FCaptureControl && FHandle && WsGetCapture() == FHandle) return false;
  TPoint point{WsGET_X_LPARAM(Message.LParam), WsGET_Y_LPARAM(Message.LParam)};
  if (screenPoint) point = ScreenToClient(point);
  TControl *pointed, *under;
  // Pointed may be disabled and chooses the cursor; under is enabled and takes the mouse.
  ControlsAtPos(point, pointed, under);
  // A move that WsWM_SETCURSOR deferred shows the cursor of the child found by this same search,
  // disabled or not.
  if (Message.Msg == WsWM_MOUSEMOVE && FCursorPending) {
    FCursorPending = false;
    Screen().ShowCursorOf(pointed ? pointed : this);
  }
  // Enter and leave follow only client-coordinate messages; if WsTrackMouseEvent fails, the next
  // message tries again.
  if (!screenPoint) {
    if (!FTrackingLeave && FHandle) {
      // The pointer came in: the window first, then the child it is over.
      FTrackingLeave = WsTrackMouseEvent(FHandle, WsTME_LEAVE);
      Perform(CM_MOUSEENTER, 0, reinterpret_cast<WsLPARAM>(this));
    }
    UpdateMouseControl(under);
  }
  // A capturing child gets every mouse message but the context menu, which goes to the child under
  // the pointer.
  TControl* target = (FCaptureControl && Message.Msg != WsWM_CONTEXTMENU) ? FCaptureControl : under;
  if (!target || target == this) return false;
  // Client points are made relative to the target: the pointer at (50, 30) over a child at Left
  // 40, Top 10 reaches it as (10, 20).
  WsLPARAM lParam = screenPoint ? Message.LParam
                                : WsMAKELPARAM(point.X - target->Left(), point.Y - target->Top());
  Message.Result = target->Perform(Message.Msg, Message.WParam, lParam);
  return true;
}

void TWinControl::KeyDown(uint16_t& Key, TShiftState Shift) { OnKeyDown(this, Key, Shift); }

void TWinControl::KeyUp(uint16_t& Key, TShiftState Shift) { OnKeyUp(this, Key, Shift); }

void TWinControl::KeyPress(char16_t& Key) { OnKeyPress(this, Key); }

void TWinControl::KeyMessage(TMessage& Message) {
  // A negative key state means the key is held.
  TShiftState shift = 0;
  if (WsGetKeyState(WsVK_SHIFT) < 0) shift |= WsMK_SHIFT;
  if (WsGetKeyState(WsVK_CONTROL) < 0) shift |= WsMK_CONTROL;
  if (WsGetKeyState(WsVK_MENU) < 0) shift |= WsMK_ALT;
  bool handled;
  if (Message.Msg == WsWM_CHAR) {
    auto key = static_cast<char16_t>(Message.WParam);
    KeyPress(key);
    handled = key == 0;
  } else {
    auto key = static_cast<uint16_t>(Message.WParam);
    // Windowless children are offered dialog keys topmost first, and the first to answer nonzero
    // consumes the key.
    if (Message.Msg == WsWM_KEYDOWN || Message.Msg == WsWM_SYSKEYDOWN) {
      KeyDown(key, shift);
      // By index: the child that takes the key may free itself.
      for (size_t i = FControls.size(); key != 0 && i-- > 0;)
        if (FControls[i]->Perform(CM_DIALOGKEY, key, static_cast<WsLPARAM>(shift)) != 0) key = 0;
    } else {
      KeyUp(key, shift);
    }
    handled = key == 0;
  }
  // Unhandled keys go to the parent's WndProc, which runs its own KeyMessage and so on up; the
  // window at the top hands them to its default procedure.
  if (handled) {
    Message.Result = 0;
  } else if (Parent()) {
    // The counter drops even when the parent's handling throws, and KeyComingUp reads it while the
    // parent handles the key.
    struct TGoingUp {
      TGoingUp() { ++KeysGoingUp; }
      ~TGoingUp() { --KeysGoingUp; }
    } goingUp;
    Message.Result = Parent()->Perform(Message.Msg, Message.WParam, Message.LParam);
  } else {
    DefaultHandler(Message);
  }
}

bool TWinControl::KeyComingUp() { return KeysGoingUp > 0; }

void TWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WsWM_KEYDOWN:
    case WsWM_KEYUP:
    case WsWM_CHAR:
    case WsWM_SYSKEYDOWN:
    case WsWM_SYSKEYUP:
      KeyMessage(Message);
      return;
    case WsWM_PAINT:
      // A DC in WParam comes from PaintControls or PaintTo; otherwise WsBeginPaint and WsEndPaint
      // paint and validate the invalid area.
      if (Message.WParam) {
        PaintHandler(reinterpret_cast<WsHDC>(Message.WParam));
      } else if (FHandle) {
        WsPAINTSTRUCT paint{};
        WsHDC dc = WsBeginPaint(FHandle, &paint);
        if (dc) PaintHandler(dc);
        WsEndPaint(FHandle, &paint);
      }
      return;
    case WsWM_CAPTURECHANGED:
      // The capturing child is cleared before it hears CM_CAPTURELOST, then the window itself
      // hears it.
      if (FCaptureControl) {
        TControl* lost = FCaptureControl;
        FCaptureControl = nullptr;
        lost->Perform(CM_CAPTURELOST);
      }
      Perform(CM_CAPTURELOST);
      return;
    case WsWM_SETCURSOR:
      // Only for this window's own client area; children windows answer for theirs.
      if (reinterpret_cast<WsHWND>(Message.WParam) == FHandle &&
          static_cast<int16_t>(Message.LParam & 0xFFFF) == WsHT_CLIENT) {
        // A move is routed right after: its search for the child under the pointer serves the
        // cursor too.
        const uint32_t mouseMessage = (static_cast<uint32_t>(Message.LParam) >> 16) & 0xFFFF;
        // Any other mouse message, or a cursor the screen forces, is applied at once; Result 1
        // tells the window system the cursor is set.
        if (mouseMessage == WsWM_MOUSEMOVE && Screen().Cursor() == crDefault)
          FCursorPending = true;
        else
          Screen().ApplyCursor(*this);
        Message.Result = 1;
        return;
      }
      break;
    case WsWM_SETFOCUS:
    case WsWM_KILLFOCUS: {
      if (Message.Msg == WsWM_SETFOCUS)
        OnEnter(this);
      else
        OnExit(this);
      // The parents hear where the focus is now: forms keep their active control by it.
      TWinControl* focused = FindControl(WsGetFocus());
      // Innermost parent first, each hears the control now holding the focus, or nullptr when no
      // control of this kind does.
      for (TWinControl* parent = Parent(); parent; parent = parent->Parent())
        parent->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<WsLPARAM>(focused));
      return;
    }
    case CM_VISIBLECHANGED:
      // Returning keeps TControl::WndProc from seeing it.
      SyncWindowVisibility();
      return;
    case CM_ENABLEDCHANGED:
      // Break, so TControl's own handling still follows.
      if (FHandle) WsEnableWindow(FHandle, Enabled());
      break;
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
    case CM_HINTSHOWCHANGED:
    case CM_TABLETOPTIONSCHANGED: {
      uint32_t notification = Message.Msg == CM_FONTCHANGED       ? CM_PARENTFONTCHANGED
                              : Message.Msg == CM_COLORCHANGED    ? CM_PARENTCOLORCHANGED
                              : Message.Msg == CM_HINTSHOWCHANGED ? CM_PARENTSHOWHINTCHANGED
                                                                  : CM_PARENTTABLETOPTIONSCHANGED;
      // Windowless then windowed children each hear the parent's change before TControl handles
      // the message itself.
      for (int index = 0; index < ControlCount(); ++index) Controls(index)->Perform(notification);
      break;
    }
    case CM_CAPTURELOST:
      return;
    case WsWM_GESTURE: {
      const auto handle = reinterpret_cast<WsHGESTUREINFO>(Message.LParam);
      WsGESTUREINFO info;
      // The gesture handle is closed whether or not its information could be read.
      if (WsGetGestureInfo(handle, &info)) GestureHandler(info);
      WsCloseGestureInfoHandle(handle);
      Message.Result = 1;
      return;
    }
    case WsWM_TABLET_QUERYSYSTEMGESTURESTATUS: {
      const TControl& under = TouchedControl({WsGET_X_LPARAM(Message.LParam), WsGET_Y_LPARAM(Message.LParam)});
      // The touched control's tablet options decide: 0 keeps press-and-hold, the other answer
      // turns it off there.
      Message.Result = (under.Touch().TabletOptions & toPressAndHold) ? 0 : WsTABLET_DISABLE_PRESSANDHOLD;
      return;
    }
    default:
      break;
  }
  TControl::WndProc(Message);
}

TControl& TWinControl::TouchedControl(TPoint ScreenPoint) {
  // Disabled children are passed over, so a touch on one goes to this control.
  TControl* under = ControlAtPos(ScreenToClient(ScreenPoint), false);
  return under ? *under : *this;
}

void TWinControl::GestureHandler(const WsGESTUREINFO& Info) {
  const TPoint screenPoint{Info.location.x, Info.location.y};
  TGestureEventInfo event;
  event.GestureID = int32_t(Info.id);
  event.Flags = Info.flags;
  event.Distance = Info.distance;
  event.Angle = Info.angle;
  // The gesture's bit, tested against each control's InteractiveGestures.
  const uint32_t gesture = InteractiveGestureOf(event.GestureID);
  // From the control under the gesture up: one that takes the gesture hears it, and unless it
  // handles it, passes it on only with parent pass-through.
  for (TControl* control = &TouchedControl(screenPoint); control; control = control->Parent()) {
    if (!(control->Touch().InteractiveGestures & gesture)) continue;
    bool handled = false;
    // Each control gets the location in its own client coordinates; one that does not take the
    // gesture is skipped and the search goes on up.
    event.Location = control->ScreenToClient(screenPoint);
    control->DoGesture(event, handled);
    if (handled || !(control->Touch().InteractiveGestureOptions & igoParentPassthrough)) return;
  }
}

void TWinControl::DefaultHandler(TMessage& Message) {
  // Without a window Result stays as it was.
  if (FHandle) Message.Result = WsDefWindowProc(FHandle, Message.Msg, Message.WParam, Message.LParam);
}

void TWinControl::PaintHandler(WsHDC DC) {
  PaintWindow(DC);
  PaintControls(DC, nullptr);
}

void TWinControl::PaintWindow(WsHDC) {}

void TWinControl::PaintControls(WsHDC DC, TControl* First) {
  bool painting = First == nullptr;
  // Bottom first, so higher children paint over lower ones; children before First, hidden ones and
  // those with PaintAlpha of 0 or less are skipped.
  for (TControl* child : FControls) {
    if (child == First) painting = true;
    if (!painting || !child->Visible() || child->PaintAlpha() <= 0) continue;
    // The DC is restored after each child, so every child starts from this control's origin, moved
    // to its Left and Top and clipped to its size.
    int32_t saved = WsSaveDC(DC);
    WsOffsetViewportOrgEx(DC, child->Left(), child->Top(), nullptr);
    WsIntersectClipRect(DC, 0, 0, child->Width(), child->Height());
    // The child paints as a copy only while this control does, and the flag is cleared after.
    child->SetControlState(child->ControlState() | (ControlState() & csPaintCopy));
    child->Perform(WsWM_PAINT, reinterpret_cast<WsWPARAM>(DC), 0);
    child->SetControlState(child->ControlState() & ~csPaintCopy);
    WsRestoreDC(DC, saved);
  }
}

void TWinControl::PaintTo(WsHDC DC, int32_t X, int32_t Y) {
  SetControlState(ControlState() | csPaintCopy);
  int32_t saved = WsSaveDC(DC);
  WsOffsetViewportOrgEx(DC, X, Y, nullptr);
  WsIntersectClipRect(DC, 0, 0, Width(), Height());
  PaintHandler(DC);
  // Viewport offsets add up: PaintTo at (100, 50) paints a child at (10, 20) at (110, 70) of DC.
  for (TWinControl* child : FWinControls)
    if (child->Visible()) child->PaintTo(DC, child->Left(), child->Top());
  WsRestoreDC(DC, saved);
  SetControlState(ControlState() & ~csPaintCopy);
}
