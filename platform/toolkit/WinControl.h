#pragma once
// TWinControl: a control with a window of its own, made when first needed, and the parent of
// other controls. It keeps its windowless and its windowed children in two lists, each in
// z-order with the topmost last; aligns them inside its padding; routes its window's mouse
// messages to the windowless child under the pointer (or the one holding the capture), telling
// each child when the pointer enters and leaves it; and takes the focus. Its window may live in
// a foreign window (a host's). Messages reach WndProc by number; an exception thrown while one
// is handled goes to Application's OnException and never into the window system.

#include <vector>

#include "platform/toolkit/Control.h"

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // Called by TControl::SetParent: a child joins or leaves one of the lists.
  void InsertControl(TControl* Control);
  void RemoveControl(TControl* Control);
  // Called by TControl after a child moved, was resized, shown or hidden.
  virtual void ChildBoundsOrVisibilityChanged(TControl*) {}
  // Windowless children, then windowed ones; each list bottom first.
  int ControlCount() const { return static_cast<int>(FControls.size() + FWinControls.size()); }
  TControl* Controls(int Index) const;
  const std::vector<TControl*>& GraphicControls() const { return FControls; }
  const std::vector<TWinControl*>& WinControls() const { return FWinControls; }
  // Moves a child to the top or bottom of its list.
  void BringToFront(TControl* Child);
  void SendToBack(TControl* Child);
  // The topmost visible windowless child whose hit test answers client at Point (client
  // coordinates); disabled children count only with AllowDisabled.
  TControl* ControlAtPos(TPoint Point, bool AllowDisabled) const;
  // The enabled windowless child under a screen point, else the control itself: what a finger
  // or gesture there touches.
  TControl& TouchedControl(TPoint ScreenPoint);
  // Both answers of ControlAtPos in one search: the topmost child enabled or not (Pointed, whose
  // cursor shows) and the topmost enabled one (Routed, which takes the mouse).
  void ControlsAtPos(TPoint Point, TControl*& Pointed, TControl*& Routed) const;

  TPadding* Padding() const { return FPadding.get(); }
  // Alignment waits while disabled; enabling realigns once.
  void DisableAlign() { ++FAlignLevel; }
  void EnableAlign();
  void Realign();
  // Union of the bounds of the visible children that scroll with the content, or (MaxInt,
  // MaxInt, 0, 0) when there is none.
  virtual TRect ContentExtent() const;
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  void ChangeScale(int32_t M, int32_t D) override;

  // The window, made now when there is none yet.
  WsHWND Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  // A window of another program (or the host) to live in, for a control without a parent.
  WsHWND ParentWindow() const { return FParentWindow; }
  void SetParentWindow(WsHWND Value);
  void DestroyHandle();
  static TWinControl* FindControl(WsHWND Window);
  // True while a key a control did not use goes up to its parents: the focus has seen it.
  static bool KeyComingUp();
  // Takes the controls' window class out of the window system, which outlives this code when a
  // host unloads the module; the next window registers it again. False while windows of it
  // remain.
  static bool UnregisterWindowClass();

  bool Focused() const;
  bool CanFocus() const;
  virtual void SetFocus();
  // Whether Control is this control or lies inside it; whether the focused window does.
  bool ContainsControl(const TControl* Control) const;
  bool ContainsFocus() const;

  // Whether Tab stops here. The tab order places the control among its parent's windowed
  // children (0 first; -1 without a parent); setting it moves the others along.
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value) { FTabStop = Value; }
  int32_t TabOrder() const { return Parent() ? FTabOrder : -1; }
  void SetTabOrder(int32_t Value);
  // The windowed children in tab order.
  std::vector<TWinControl*> TabList() const;
  // Appends the windowed descendants in tab order, each followed by its own.
  virtual void GetTabOrderList(std::vector<TWinControl*>& List) const;

  // The windowless child that holds the mouse while a button is held (the layer's capture).
  TControl* CaptureControl() const { return FCaptureControl; }
  void SetCaptureControl(TControl* Control);
  // The windowless child the pointer is over, or nullptr.
  TControl* MouseControl() const { return FMouseControl; }

  // A wheel message that reached this window, before it goes to the windowless child under the
  // pointer or holding the capture: the parent chain has the first say, so that a form or an
  // editor panel can route its wheel itself. True when handled there.
  virtual bool MouseWheelHandler(TMessage& Message);

  // Paints the windowless children into DC (already set to this control's client origin),
  // bottom first, from First on (nullptr: all).
  void PaintControls(WsHDC DC, TControl* First);
  // Paints the control and its children into DC at (X, Y) as a copy (csPaintCopy).
  void PaintTo(WsHDC DC, int32_t X, int32_t Y);

  void WndProc(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void SetMouseCapture(bool Value) override;
  void InvalidateRect(const TRect& R) override;
  void Update() override;
  TPoint ClientToScreen(TPoint Point) const override;

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

 protected:
  // Keys reach the focused window; each fires its event, and what it leaves unhandled (Key not
  // 0) goes on up the parent chain.
  virtual void KeyDown(uint16_t& Key, TShiftState Shift);
  virtual void KeyUp(uint16_t& Key, TShiftState Shift);
  virtual void KeyPress(char16_t& Key);
  // Lays Control-free alignment out in Rect (client coordinates less padding).
  virtual void AlignControls(TControl* AControl, TRect& Rect);
  // Window creation options; overrides add styles.
  virtual void CreateParams(WsCREATEWINDOW& Params);
  virtual void CreateWnd();
  virtual void DestroyWnd();
  // Paints the window: PaintWindow, then the windowless children.
  virtual void PaintHandler(WsHDC DC);
  // The control's own drawing on its window.
  virtual void PaintWindow(WsHDC DC);
  // Child has moved in the z-order; called before the child is repainted.
  virtual void ChildRestacked(TControl*) {}
  void Loaded() override;
  void InvalidateChange(const TRect& OldBounds, bool WasVisible) override;

 private:
  void AnchorChildren(int32_t OldClientWidth, int32_t OldClientHeight);
  // Numbers the windowed children 0, 1, … in their tab order.
  void RenumberTabs(const std::vector<TWinControl*>& Sequence);
  // Tells the parents, outermost first, and with Self this control too, that it is entering
  // (CM_ENTERING).
  void TellEntering(bool Self);
  void PaddingChanged(void* Sender);
  void Restack(TControl* Child, bool ToFront);
  void UpdateMouseControl(TControl* Control);
  // Hands a mouse message of the window to the windowless child it is for; false when it is
  // the window's own.
  bool RouteMouse(TMessage& Message);
  // Hands a gesture to the control under it and on up.
  void GestureHandler(const WsGESTUREINFO& Info);
  // A key message: this window's handler, then the parent's while nobody handled it.
  void KeyMessage(TMessage& Message);
  void MouseLeft();
  void SyncWindowBounds();
  void SyncWindowVisibility();
  static WsLRESULT WindowProcedure(WsHWND Window, uint32_t Msg, WsWPARAM WParam, WsLPARAM LParam);
  // The module the window procedure lives in, which owns the controls' window class.
  static WsHINSTANCE ClassModule();
  static void EnsureWindowClass();

  std::vector<TControl*> FControls;
  std::vector<TWinControl*> FWinControls;
  std::unique_ptr<TPadding> FPadding;
  int FAlignLevel = 0;
  bool FAlignPending = false;
  WsHWND FHandle = nullptr;
  WsHWND FParentWindow = nullptr;
  TControl* FCaptureControl = nullptr;
  TControl* FMouseControl = nullptr;
  bool FTrackingLeave = false;
  bool FTabStop = false;
  int32_t FTabOrder = 0;
  // A cursor asked for by a pointer move: the routing of that move sets it.
  bool FCursorPending = false;
};
