#pragma once
// TControl: a visible element with a parent, bounds, visibility and enabling, alignment with
// margins and anchors, colour, font and hint that may follow the parent's, a cursor slot and a
// popup menu. Its messages (the window system's numbers and the CM_ notifications) arrive
// through Perform and are dispatched by number in WndProc; a windowless control gets its mouse
// messages from its windowed parent, in its own coordinates. UI thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/toolkit/Component.h"
#include "platform/toolkit/Font.h"
#include "platform/toolkit/Gestures.h"
#include "platform/toolkit/Margins.h"
#include "platform/toolkit/Messages.h"
#include "platform/toolkit/Types.h"

class TWinControl;
class TPopupMenu;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind : uint32_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = uint32_t;

// Control style: what a control is and wants.
enum TControlStyleBit : uint32_t {
  csAcceptsControls = 1u << 0,
  csCaptureMouse = 1u << 1,   // the mouse stays with the control while a button is held
  csClickEvents = 1u << 3,    // a press and release inside make a click
  csOpaque = 1u << 6,         // covers its bounds completely
  csDoubleClicks = 1u << 7,   // double-clicks reach DblClick; otherwise they count as presses
  csNoStdEvents = 1u << 12,   // the standard mouse events (OnMouseDown …) stay silent
  csTouch = 1u << 24,
  csQuickTransparent = 1u << 25,
};
using TControlStyle = uint32_t;

// Control state: what is happening to a control now.
enum TControlStateBit : uint32_t {
  csLButtonDown = 1u << 0,
  csClicked = 1u << 1,
  csPaintCopy = 1u << 6,  // painting into a copy, not the screen
  csAligning = 1u << 10,
};
using TControlState = uint32_t;

enum TMouseButton { mbLeft, mbRight, mbMiddle };
// WsMK_ flags of the message.
using TShiftState = uint32_t;
// A wheel event from the horizontal wheel (a tilt): positive towards the right. Above the
// window system's MK_ flags and clear of the controls' own touch and pen marks (bits 16, 17).
constexpr TShiftState ssDouble = 1u << 18;

// Cursor slots of Screen.Cursors; 0 is the default (ask the parent).
using TCursor = int16_t;
constexpr TCursor crDefault = 0;

using TMouseEvent = TEvent<void*, TMouseButton, TShiftState, int32_t, int32_t>;
using TMouseMoveEvent = TEvent<void*, TShiftState, int32_t, int32_t>;
using TMouseWheelEvent = TEvent<void*, TShiftState, int32_t, TPoint, bool&>;
using TContextPopupEvent = TEvent<void*, TPoint, bool&>;
// A handler that sets Handled has taken the gesture.
using TGestureEvent = TEvent<void*, const TGestureEventInfo&, bool&>;
// A handler that sets Key to 0 has handled it; otherwise it goes on to the parent window.
using TKeyEvent = TEvent<void*, uint16_t&, TShiftState>;
using TKeyPressEvent = TEvent<void*, char16_t&>;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

  int32_t Left() const { return FLeft; }
  int32_t Top() const { return FTop; }
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  void SetLeft(int32_t Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int32_t Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int32_t Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int32_t Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  // Moves and sizes the control (in its parent's client coordinates); the parent realigns.
  virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  TRect BoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
  // The client rectangle in the control's own coordinates; (0, 0, Width, Height) by default.
  virtual TRect GetClientRect() const;
  // The stored client rectangle that GetClientRect answers by default. The parent's search for
  // the child under the pointer reads it without a virtual call, so a windowless control whose
  // client rectangle is not its bounds stores it here (SetClientArea).
  const TRect& ClientArea() const { return FClientArea; }
  TRect ClientRect() const { return GetClientRect(); }
  int32_t ClientWidth() const { return GetClientRect().Width(); }
  int32_t ClientHeight() const { return GetClientRect().Height(); }
  // Points between the control's coordinates and its parent's (or the screen's).
  TPoint ClientToParent(TPoint Point, const TWinControl* AParent = nullptr) const;
  virtual TPoint ClientToScreen(TPoint Point) const;
  TPoint ScreenToClient(TPoint Point) const;

  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, with every parent visible.
  bool Showing() const;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  TMargins* Margins() const { return FMargins.get(); }
  bool AlignWithMargins() const { return FAlignWithMargins; }
  void SetAlignWithMargins(bool Value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value) { FAnchors = Value; }

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);
  TFont* Font() const { return FFont.get(); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  const std::u16string& Hint() const { return FHint; }
  void SetHint(const std::u16string& Value) { FHint = Value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value);

  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
  TControlState ControlState() const { return FControlState; }
  void SetControlState(TControlState Value) { FControlState = Value; }

  // Paint opacity in 256ths: 256 or more paints normally, 1..255 translucently, 0 or less not
  // at all.
  int32_t PaintAlpha() const { return FPaintAlpha; }
  // Draws the control; the layer draws nothing.
  virtual void Paint() {}
  // The part of the control, in its own coordinates, covered with opaque pixels.
  virtual TRect GetRect_Opacity() const;
  // The part it paints into (more than its bounds when it draws shadows or glows).
  virtual TRect GetRect_Outside() const;
  // A new region of the outside rectangle; the caller deletes it.
  virtual WsHRGN GetRgn_BaseClip() const;
  // The colour children treat as their background: the parent's, 0xFF000000 without one.
  virtual TColor GetBackColor() const;
  // The touch engine calls it with this control's contacts of a delivery (read them there).
  virtual void DoTouch();
  // A gesture over the control; Handled stops it going on to the parent.
  virtual void DoGesture(const TGestureEventInfo& EventInfo, bool& Handled);
  TTouchManager& Touch() { return FTouch; }
  const TTouchManager& Touch() const { return FTouch; }
  // Tablet options of its own (the control stops following its parent's), or following the
  // parent's again. A change is told to the control (CM_TABLETOPTIONSCHANGED), and a windowed
  // control tells its children (CM_PARENTTABLETOPTIONSCHANGED).
  void SetTabletOptions(uint32_t Value);
  void SetParentTabletOptions(bool Value);

  // Invalidates the control's bounds (or a part of them) in the window it is drawn in.
  void Invalidate();
  virtual void InvalidateRect(const TRect& R);
  // Paints what is invalid now rather than at the next pass of the loop: a windowless control
  // through its parent's window.
  virtual void Update();
  // Asks the parent to realign around this control.
  void RequestAlign();
  // Takes or gives back the mouse: a windowless control through its parent's capture control,
  // a windowed one through its window.
  virtual void SetMouseCapture(bool Value);
  // Sends a message straight to the control.
  WsLRESULT Perform(uint32_t Msg, WsWPARAM WParam = 0, WsLPARAM LParam = 0);
  // Scales position, size, margins and (unless it follows the parent) the font by M / D,
  // rounding half away from zero; right and bottom edges are scaled, so neighbours stay
  // neighbours.
  virtual void ChangeScale(int32_t M, int32_t D);

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TMouseWheelEvent OnMouseWheel;
  TContextPopupEvent OnContextPopup;
  TNotifyEvent OnResize;
  TNotifyEvent OnTouch;
  TGestureEvent OnGesture;

  // Dispatches by message number; overrides handle theirs and call this for the rest.
  virtual void WndProc(TMessage& Message);
  // What happens to a message nobody handled: nothing here, the window system's default for a
  // windowed control.
  virtual void DefaultHandler(TMessage&) {}
  // Whether the control moves with its container's content and counts in its extent.
  virtual bool ScrollsWithContent() const { return true; }

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
  // True when the wheel was handled here; otherwise it goes on to the parent.
  virtual bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos);
  virtual void Resize();
  // Called after the bounds or the visibility changed, with the bounds before: invalidates what
  // the control covered and covers. Quick controls send it to their paint root instead.
  virtual void InvalidateChange(const TRect& OldBounds, bool WasVisible);
  // Copies what follows the parent from the parent.
  void TakeParentFont();
  void TakeParentColor();
  void TakeParentShowHint();
  void TakeParentTabletOptions();
  void Changed(uint32_t Notification) { Perform(Notification); }
  // Every bounds change resets it to (0, 0, Width, Height) before CM_BOUNDSCHANGED.
  void SetClientArea(const TRect& R) { FClientArea = R; }

  int32_t FPaintAlpha = 256;

 private:
  void FontChanged(void* Sender);
  void MarginsChanged(void* Sender);
  void MouseButton(TMessage& Message, TMouseButton Button, bool Down, bool Double);
  // The wheel and the context menu go up when unhandled: to the parent, else the system.
  void PassToParent(TMessage& Message);

  TWinControl* FParent = nullptr;
  int32_t FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  TRect FClientArea;
  bool FVisible = true;
  bool FEnabled = true;
  TAlign FAlign = alNone;
  std::unique_ptr<TMargins> FMargins;
  bool FAlignWithMargins = false;
  TAnchors FAnchors = akLeft | akTop;
  TColor FColor = clWindowText;
  bool FParentColor = false;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  std::u16string FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TCursor FCursor = crDefault;
  TPopupMenu* FPopupMenu = nullptr;
  TControlStyle FControlStyle = csCaptureMouse | csClickEvents | csDoubleClicks;
  TControlState FControlState = 0;
  TTouchManager FTouch;
  bool FTakingParentFont = false;
};
