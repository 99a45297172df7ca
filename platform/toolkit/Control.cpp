/*
 * Implements a control's geometry, visibility, appearance taken from the parent, and mouse message
 * handling. Setters compare with the stored field, store the new value, then announce the change
 * with a CM_ notification sent through Perform, which wraps it in a TMessage for the virtual
 * WndProc. WndProc routes mouse messages through MouseButton to the overridable Click and Mouse
 * hooks, and sends unhandled wheel and context-menu messages up the parent chain. Colour, font,
 * hint and tablet options follow the parent while their Parent flag is set; the TakeParent methods
 * copy them and do nothing while loading. Bounds and visibility changes ask the parent to realign
 * and invalidate the old and new areas in the parent.
 */
#include "platform/toolkit/Control.h"

#include "platform/toolkit/Menus.h"
#include "platform/toolkit/WinControl.h"

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FMargins(std::make_unique<TMargins>()), FFont(std::make_unique<TFont>()) {
  // Margin edits realign only when AlignWithMargins is on; a font edit clears ParentFont unless
  // TakeParentFont made it.
  FMargins->OnChange = MakeEvent<&TControl::MarginsChanged>(this);
  FFont->OnChange = MakeEvent<&TControl::FontChanged>(this);
}

// FParent is still set here, so the parent removes this control from its list before the object
// goes away.
TControl::~TControl() { SetParent(nullptr); }

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* Value) {
  // dynamic_cast gives null for a component that is not a TWinControl, so such a value detaches
  // the control rather than attaching it.
  SetParent(dynamic_cast<TWinControl*>(Value));
}

void TControl::SetParent(TWinControl* AParent) {
  // Setting the same parent again is a no-op; without this check the control would be removed from
  // its parent and inserted again.
  if (AParent == FParent) return;
  if (AParent == this) throw EComponentError("A control cannot be its own parent");
  // The old parent has to drop the control before FParent changes.
  if (FParent) FParent->RemoveControl(this);
  FParent = AParent;
  if (AParent) {
    AParent->InsertControl(this);
    // While loading, the streamed values stand; Loaded takes the parent's values afterwards.
    if (!InState(csLoading)) {
      TakeParentFont();
      TakeParentColor();
      TakeParentShowHint();
      TakeParentTabletOptions();
    }
  }
}

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  // When all four values are equal there is no realign, no notification and no repaint.
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  // Captured before the fields change, so InvalidateChange can repaint the area the control
  // leaves.
  TRect old = BoundsRect();
  bool resized = AWidth != FWidth || AHeight != FHeight;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  // A CM_BOUNDSCHANGED handler that stores another area through SetClientArea keeps it until the
  // next bounds change.
  FClientArea = {0, 0, AWidth, AHeight};
  RequestAlign();
  Perform(CM_BOUNDSCHANGED);
  if (FParent) FParent->ChildBoundsOrVisibilityChanged(this);
  // A pure move, such as (0,0,50,20) to (10,0,50,20), does not call Resize or fire OnResize.
  if (resized) Resize();
  // Visibility does not change here, so the old area is repainted only if the control is visible.
  InvalidateChange(old, FVisible);
}

TRect TControl::GetClientRect() const { return FClientArea; }

// Adds each control's offset while walking up to AParent. Example: a control at (5,3) inside a
// panel at (10,20) on a form maps (1,1) to (16,24) in form coordinates. If AParent is not an
// ancestor, the walk adds every offset up to the top of the chain, the topmost control's included.
TPoint TControl::ClientToParent(TPoint Point, const TWinControl* AParent) const {
  if (!AParent) AParent = FParent;
  const TControl* control = this;
  while (control && control != AParent) {
    Point.X += control->FLeft;
    Point.Y += control->FTop;
    control = control->FParent;
  }
  return Point;
}

// Adds this control's offset at each level and recurses through the parent. A control with no
// parent treats its own coordinates as screen coordinates.
TPoint TControl::ClientToScreen(TPoint Point) const {
  if (!FParent) return Point;
  return FParent->ClientToScreen({Point.X + FLeft, Point.Y + FTop});
}

TPoint TControl::ScreenToClient(TPoint Point) const {
  // Subtracts the screen position of the client origin. With the origin at (100,50), the point
  // (130,60) becomes (30,10).
  TPoint origin = ClientToScreen({0, 0});
  return {Point.X - origin.X, Point.Y - origin.Y};
}

void TControl::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  // WParam carries the new visibility.
  Perform(CM_VISIBLECHANGED, Value);
  if (FParent) FParent->ChildBoundsOrVisibilityChanged(this);
  RequestAlign();
  // WasVisible is the old state. Hiding repaints the area that was covered; showing skips that
  // step and, because FVisible is now true, paints the bounds.
  InvalidateChange(BoundsRect(), !Value);
}

// A control with no parent counts as showing whenever it is visible.
bool TControl::Showing() const { return FVisible && (!FParent || FParent->Showing()); }

void TControl::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Perform(CM_ENABLEDCHANGED);
}

void TControl::SetAlign(TAlign Value) {
  if (Value == FAlign) return;
  FAlign = Value;
  RequestAlign();
}

void TControl::SetAlignWithMargins(bool Value) {
  if (Value == FAlignWithMargins) return;
  FAlignWithMargins = Value;
  RequestAlign();
}

void TControl::MarginsChanged(void*) {
  // Margins affect layout only when AlignWithMargins is on.
  if (FAlignWithMargins) RequestAlign();
}

void TControl::SetColor(TColor Value) {
  // The flag is cleared before the equality check, so setting the same colour still stops the
  // control following its parent.
  FParentColor = false;
  if (Value == FColor) return;
  FColor = Value;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool Value) {
  FParentColor = Value;
  TakeParentColor();
}

void TControl::TakeParentColor() {
  // Skipping equal colours avoids a redundant CM_COLORCHANGED and the repaint it causes.
  if (!FParentColor || !FParent || InState(csLoading) || FParent->Color() == FColor) return;
  FColor = FParent->Color();
  Perform(CM_COLORCHANGED);
}

void TControl::FontChanged(void*) {
  // A direct edit of Font turns ParentFont off. The Assign inside TakeParentFont also fires
  // OnChange, and the flag keeps that copy from counting as an edit.
  if (!FTakingParentFont) FParentFont = false;
  Perform(CM_FONTCHANGED);
}

void TControl::SetParentFont(bool Value) {
  FParentFont = Value;
  TakeParentFont();
}

void TControl::TakeParentFont() {
  // There is no equality check, unlike colour and hint; whether Assign reports a change is up to
  // TFont.
  if (!FParentFont || !FParent || InState(csLoading)) return;
  // The flag must be set before Assign, whose OnChange would otherwise clear FParentFont.
  FTakingParentFont = true;
  FFont->Assign(*FParent->Font());
  FTakingParentFont = false;
}

void TControl::SetShowHint(bool Value) {
  // As with colour, setting the same value still stops the control following its parent.
  FParentShowHint = false;
  if (Value == FShowHint) return;
  FShowHint = Value;
  Perform(CM_HINTSHOWCHANGED);
}

void TControl::SetParentShowHint(bool Value) {
  FParentShowHint = Value;
  TakeParentShowHint();
}

void TControl::TakeParentShowHint() {
  if (!FParentShowHint || !FParent || InState(csLoading) || FParent->ShowHint() == FShowHint)
    return;
  FShowHint = FParent->ShowHint();
  Perform(CM_HINTSHOWCHANGED);
}

void TControl::SetTabletOptions(uint32_t Value) {
  // Clearing the flag first means that setting the current options still detaches them from the
  // parent.
  FTouch.ParentTabletOptions = false;
  if (Value == FTouch.TabletOptions) return;
  FTouch.TabletOptions = Value;
  Perform(CM_TABLETOPTIONSCHANGED);
}

void TControl::SetParentTabletOptions(bool Value) {
  FTouch.ParentTabletOptions = Value;
  TakeParentTabletOptions();
}

void TControl::TakeParentTabletOptions() {
  if (!FTouch.ParentTabletOptions || !FParent || InState(csLoading) ||
      FParent->Touch().TabletOptions == FTouch.TabletOptions)
    return;
  FTouch.TabletOptions = FParent->Touch().TabletOptions;
  Perform(CM_TABLETOPTIONSCHANGED);
}

void TControl::SetCursor(TCursor Value) {
  if (Value == FCursor) return;
  FCursor = Value;
  Perform(CM_CURSORCHANGED);
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
  if (Value == FPopupMenu) return;
  // Stops watching the old menu and watches the new one, so Notification can clear the pointer
  // when the watched menu is destroyed.
  if (FPopupMenu) RemoveFreeNotification(FPopupMenu);
  FPopupMenu = Value;
  if (FPopupMenu) FreeNotification(FPopupMenu);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  // Clearing on opRemove keeps FPopupMenu from pointing at a destroyed menu.
  if (Operation == TOperation::opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
  TComponent::Notification(AComponent, Operation);
}

TRect TControl::GetRect_Opacity() const {
  // A control counts as opaque only with csOpaque and full alpha. At PaintAlpha 128 it reports an
  // empty rectangle, so whatever lies behind it is still painted.
  if ((FControlStyle & csOpaque) && FPaintAlpha >= 256) return {0, 0, FWidth, FHeight};
  return {};
}

TRect TControl::GetRect_Outside() const { return {0, 0, FWidth, FHeight}; }

WsHRGN TControl::GetRgn_BaseClip() const {
  TRect outside = GetRect_Outside();
  return WsCreateRectRgn(outside.Left, outside.Top, outside.Right, outside.Bottom);
}

// Walks up the chain; only the topmost control returns the fixed value.
TColor TControl::GetBackColor() const { return FParent ? FParent->GetBackColor() : 0xFF000000; }

void TControl::DoTouch() { OnTouch(this); }

void TControl::DoGesture(const TGestureEventInfo& EventInfo, bool& Handled) { OnGesture(this, EventInfo, Handled); }

// Maps a gesture ID to its flag; an unknown ID gives 0, no flag.
uint32_t InteractiveGestureOf(int32_t GestureID) {
  switch (GestureID) {
    case igiZoom: return igZoom;
    case igiPan: return igPan;
    case igiRotate: return igRotate;
    case igiTwoFingerTap: return igTwoFingerTap;
    case igiPressAndTap: return igPressAndTap;
    default: return 0;
  }
}

void TControl::Invalidate() { InvalidateRect({0, 0, FWidth, FHeight}); }

void TControl::InvalidateRect(const TRect& R) {
  // Nothing happens without a parent or when hidden. Otherwise the rectangle is shifted into
  // parent coordinates: (0,0,10,10) on a control at (40,30) becomes (40,30,50,40).
  if (!FParent || !FVisible) return;
  FParent->InvalidateRect({R.Left + FLeft, R.Top + FTop, R.Right + FLeft, R.Bottom + FTop});
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::InvalidateChange(const TRect& OldBounds, bool WasVisible) {
  if (!FParent) return;
  // Both rectangles are in parent coordinates; when they overlap, the overlap is simply
  // invalidated twice.
  if (WasVisible) FParent->InvalidateRect(OldBounds);
  if (FVisible) FParent->InvalidateRect(BoundsRect());
}

void TControl::SetMouseCapture(bool Value) {
  if (!FParent) return;
  // Releasing only when this control holds the capture keeps it from taking the capture away from
  // a sibling.
  if (Value)
    FParent->SetCaptureControl(this);
  else if (FParent->CaptureControl() == this)
    FParent->SetCaptureControl(nullptr);
}

void TControl::RequestAlign() {
  // Only an aligned control, or one whose anchors differ from left and top, makes the parent lay
  // out again.
  if (FParent && (FAlign != alNone || FAnchors != (akLeft | akTop))) FParent->Realign();
}

WsLRESULT TControl::Perform(uint32_t Msg, WsWPARAM WParam, WsLPARAM LParam) {
  // Result starts at 0 and stays 0 unless a handler sets it.
  TMessage message{Msg, WParam, LParam, 0};
  WndProc(message);
  return message.Result;
}

void TControl::ChangeScale(int32_t M, int32_t D) {
  // Scales edges, not sizes. With M=3 and D=2, left 1 and width 1 give left 2 (1.5 rounds up) and
  // right 3, so width 1; a neighbour starting at 2 moves to 3 and still touches.
  int32_t left = MulDivRound(FLeft, M, D);
  int32_t top = MulDivRound(FTop, M, D);
  int32_t width = MulDivRound(FLeft + FWidth, M, D) - left;
  int32_t height = MulDivRound(FTop + FHeight, M, D) - top;
  FMargins->ChangeScale(M, D);
  // A font that follows the parent is left unscaled here.
  if (!FParentFont) FFont->SetHeight(MulDivRound(FFont->Height(), M, D));
  // Bounds go last, so the new geometry is applied in one SetBounds call.
  SetBounds(left, top, width, height);
}

void TControl::Loaded() {
  TComponent::Loaded();
  // Applies the parent's values that SetParent skipped while loading, then asks for alignment.
  TakeParentFont();
  TakeParentColor();
  TakeParentShowHint();
  TakeParentTabletOptions();
  RequestAlign();
}

void TControl::Click() { OnClick(this); }

void TControl::DblClick() { OnDblClick(this); }

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // csNoStdEvents silences only the handler; click tracking in MouseButton still runs.
  if (!(FControlStyle & csNoStdEvents)) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (!(FControlStyle & csNoStdEvents)) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (!(FControlStyle & csNoStdEvents)) OnMouseMove(this, Shift, X, Y);
}

// handled starts false, so without a handler the wheel goes to the parent.
bool TControl::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) {
  bool handled = false;
  OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
  return handled;
}

void TControl::Resize() { OnResize(this); }

void TControl::MouseButton(TMessage& Message, TMouseButton Button, bool Down, bool Double) {
  // The low 16 bits of WParam hold the key and button flags; X and Y come from LParam as signed
  // values.
  TShiftState shift = Message.WParam & 0xFFFF;
  int32_t x = WsGET_X_LPARAM(Message.LParam), y = WsGET_Y_LPARAM(Message.LParam);
  // A press at (5,5) that is dragged out to (200,5) on a 100-wide control and released there gives
  // no Click, but MouseUp still fires.
  if (!Down) {
    if (Button == mbLeft) {
      FControlState &= ~csLButtonDown;
      if (FControlStyle & csCaptureMouse) SetMouseCapture(false);
      if (FControlState & csClicked) {
        FControlState &= ~csClicked;
        // Click fires before MouseUp.
        if (PtInRect(GetClientRect(), {x, y})) Click();
      }
    }
    MouseUp(Button, shift, x, y);
    return;
  }
  if (Button == mbLeft) {
    // The capture is taken first, so moves outside the control still reach it while the button is
    // held.
    if (FControlStyle & csCaptureMouse) SetMouseCapture(true);
    FControlState |= csLButtonDown;
    if (FControlStyle & csClickEvents) FControlState |= csClicked;
    // DblClick fires before MouseDown. Without csDoubleClicks, a double-click is handled as a
    // plain press.
    if (Double && (FControlStyle & csDoubleClicks)) DblClick();
  }
  MouseDown(Button, shift, x, y);
}

void TControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WsWM_LBUTTONDOWN:
    case WsWM_LBUTTONDBLCLK:
      MouseButton(Message, mbLeft, true, Message.Msg == WsWM_LBUTTONDBLCLK);
      break;
    case WsWM_RBUTTONDOWN:
    case WsWM_RBUTTONDBLCLK:
      MouseButton(Message, mbRight, true, Message.Msg == WsWM_RBUTTONDBLCLK);
      break;
    case WsWM_MBUTTONDOWN:
    case WsWM_MBUTTONDBLCLK:
      MouseButton(Message, mbMiddle, true, Message.Msg == WsWM_MBUTTONDBLCLK);
      break;
    case WsWM_LBUTTONUP:
      MouseButton(Message, mbLeft, false, false);
      break;
    case WsWM_RBUTTONUP:
      MouseButton(Message, mbRight, false, false);
      break;
    case WsWM_MBUTTONUP:
      MouseButton(Message, mbMiddle, false, false);
      break;
    case WsWM_MOUSEMOVE:
      MouseMove(Message.WParam & 0xFFFF, WsGET_X_LPARAM(Message.LParam),
                WsGET_Y_LPARAM(Message.LParam));
      break;
    case WsWM_MOUSEWHEEL:
    case WsWM_MOUSEHWHEEL: {
      // Not handled here: the parent has its turn.
      TPoint position{WsGET_X_LPARAM(Message.LParam), WsGET_Y_LPARAM(Message.LParam)};
      TShiftState shift = Message.WParam & 0xFFFF;
      // The horizontal wheel is marked with ssDouble so one handler can tell the two wheels apart.
      if (Message.Msg == WsWM_MOUSEHWHEEL) shift |= ssDouble;
      if (DoMouseWheel(shift, WsGET_WHEEL_DELTA(Message.WParam), position))
        Message.Result = 1;
      else
        PassToParent(Message);
      break;
    }
    case WsWM_CONTEXTMENU: {
      TPoint position{WsGET_X_LPARAM(Message.LParam), WsGET_Y_LPARAM(Message.LParam)};
      bool handled = false;
      OnContextPopup(this, position, handled);
      // The popup menu is shown only if OnContextPopup left the message unhandled.
      // SetPopupComponent comes before Popup so the menu knows which control it serves.
      if (!handled && FPopupMenu) {
        FPopupMenu->SetPopupComponent(this);
        FPopupMenu->Popup(position.X, position.Y);
        handled = true;
      }
      if (handled)
        Message.Result = 1;
      else
        PassToParent(Message);
      break;
    }
    case CM_HITTEST:
      // Hit testing uses the client rectangle in the control's own coordinates.
      Message.Result = PtInRect(GetClientRect(), {WsGET_X_LPARAM(Message.LParam),
                                                  WsGET_Y_LPARAM(Message.LParam)})
                           ? WsHT_CLIENT
                           : WsHT_NOWHERE;
      break;
    case CM_MOUSEENTER:
      OnMouseEnter(this);
      break;
    case CM_MOUSELEAVE:
      OnMouseLeave(this);
      break;
    case CM_PARENTFONTCHANGED:
      TakeParentFont();
      break;
    case CM_PARENTCOLORCHANGED:
      TakeParentColor();
      break;
    case CM_PARENTSHOWHINTCHANGED:
      TakeParentShowHint();
      break;
    case CM_PARENTTABLETOPTIONSCHANGED:
      TakeParentTabletOptions();
      break;
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
    case CM_ENABLEDCHANGED:
      // Each of these visual changes repaints the whole control.
      Invalidate();
      break;
    case CM_TOUCH:
      DoTouch();
      break;
    default:
      DefaultHandler(Message);
      break;
  }
}

void TControl::PassToParent(TMessage& Message) {
  // The parent's Perform runs its WndProc, so the message climbs until a control handles it or the
  // top control's DefaultHandler gets it.
  if (FParent)
    Message.Result = FParent->Perform(Message.Msg, Message.WParam, Message.LParam);
  else
    DefaultHandler(Message);
}
