/*
 * Runs the message loop over the window system's queue. Run repeats HandleMessage, which
 * dispatches one message through ProcessMessage or, when none is waiting, makes an idle pass: it
 * finds the control under the pointer, runs OnIdle, then blocks until the next message. Each user
 * hook runs inside CatchAtDispatch, so an exception goes to HandleException instead of unwinding
 * through the loop. The mouse and hint controls are watched by free notification, and Notification
 * clears them when their control goes away.
 */
#include "platform/toolkit/Application.h"

#include "platform/toolkit/Control.h"
#include "platform/toolkit/Utf.h"
#include "platform/toolkit/WinControl.h"

TApplication::TApplication() : TComponent(nullptr) {}

// Constructed on the first call and shared by every later caller.
TApplication& Application() {
  static TApplication application;
  return application;
}

void TApplication::Run() {
  while (!FTerminated) HandleMessage();
}

bool TApplication::ProcessMessage(WsMSG& Message) {
  if (!WsPeekMessage(&Message, nullptr, 0, 0, WsPM_REMOVE)) return false;
  // A quit ends the loop: the flag stops Run, and the false result stops ProcessMessages.
  if (Message.message == WsWM_QUIT) {
    FTerminated = true;
    return false;
  }
  bool handled = false;
  CatchAtDispatch([&] { OnMessage(Message, handled); });
  // A handler that sets handled keeps the message from reaching its window.
  if (!handled) WsDispatchMessage(&Message);
  return true;
}

void TApplication::ProcessMessages() {
  WsMSG message;
  while (ProcessMessage(message)) {
  }
}

void TApplication::HandleMessage() {
  WsMSG message;
  // An idle pass runs only when no message came and no quit has been seen.
  if (ProcessMessage(message) || FTerminated) return;
  IdlePass();
}

bool TApplication::IdlePass() {
  if (FIdleMouseSearch) UpdateMouseControl();
  bool done = true;
  if (!FIdleFromPump) CatchAtDispatch([&] { OnIdle(this, done); });
  // Not done: the next pass comes at once instead of after the next message.
  if (!done || FTerminated) return true;
  return WsWaitMessage(UINT32_MAX);
}

void TApplication::Terminate() {
  FTerminated = true;
  // The posted quit wakes a loop blocked in WsWaitMessage, so it sees the flag.
  WsPostQuitMessage(0);
}

void TApplication::HandleException(const std::exception& Error) {
  if (OnException)
    OnException(this, Error);
  else
    WsOutputDebugString(Error.what());
}

void TApplication::SetHint(const std::u16string& Value) {
  // UpdateMouseControl sets the hint on every idle pass, so this check fires OnHint only on real
  // changes.
  if (Value == FHint) return;
  FHint = Value;
  CatchAtDispatch([&] { OnHint(this); });
}

bool TApplication::ShowHelp(int32_t Context) {
  bool shown = false;
  CatchAtDispatch([&] { OnHelp(this, Context, shown); });
  return shown;
}

void TApplication::UpdateMouseControl() {
  WsPOINT point;
  TControl* control = nullptr;
  if (WsGetCursorPos(&point)) {
    TWinControl* windowed = TWinControl::FindControl(WsWindowFromPoint(point));
    control = windowed;
    if (windowed) {
      TPoint client = windowed->ScreenToClient({point.x, point.y});
      if (TControl* child = windowed->ControlAtPos(client, true)) control = child;
    }
  }
  SetMouseControl(control);
  SetHintControl(control);
  SetHint(control ? control->Hint() : std::u16string());
}

void TApplication::SetMouseControl(TControl* Control) {
  if (Control == FMouseControl) return;
  TControl* old = FMouseControl;
  // The field is set before Unwatch so that Unwatch compares against the new pair; the old control
  // stays watched while it is still the hint control.
  FMouseControl = Control;
  Unwatch(old);
  if (FMouseControl) FreeNotification(FMouseControl);
}

void TApplication::SetHintControl(TControl* Control) {
  if (Control == FHintControl) return;
  TControl* old = FHintControl;
  FHintControl = Control;
  Unwatch(old);
  if (FHintControl) FreeNotification(FHintControl);
}

void TApplication::Unwatch(TControl* Control) {
  if (Control && Control != FMouseControl && Control != FHintControl) RemoveFreeNotification(Control);
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  // Clearing the pointers on removal keeps them from outliving their control.
  if (Operation == TOperation::opRemove && AComponent == FMouseControl) FMouseControl = nullptr;
  if (Operation == TOperation::opRemove && AComponent == FHintControl) FHintControl = nullptr;
  TComponent::Notification(AComponent, Operation);
}
