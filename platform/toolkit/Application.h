#pragma once
// TApplication: the process's message loop for programs that own one (a plug-in never does),
// with its hooks: OnMessage sees every message first, OnIdle runs when the queue is empty until
// it says it is done, OnHint fires when the hint of the control under the pointer changes, and
// OnException gets every exception a handler throws while a message is dispatched, after
// which the loop goes on; OnHelp is asked to show help. Application() answers the one instance.

#include <exception>
#include <stdexcept>
#include <string>

#include "platform/toolkit/Component.h"
#include "platform/toolkit/Messages.h"

class TControl;

using TMessageEvent = TEvent<WsMSG&, bool&>;
using TIdleEvent = TEvent<void*, bool&>;
using TExceptionEvent = TEvent<void*, const std::exception&>;
// Sender, the help context asked for, whether a handler showed it.
using THelpEvent = TEvent<void*, int32_t, bool&>;

class TApplication : public TComponent {
 public:
  TApplication();

  // Takes and dispatches messages until a quit or Terminate.
  void Run();
  // Dispatches every message due now, then returns.
  void ProcessMessages();
  // Dispatches one message, waiting for it after an idle pass when there is none.
  void HandleMessage();
  // What the queue found empty calls for: the search for the control under the pointer and
  // OnIdle (unless the pump's idle hook runs it), then a wait for the next message unless OnIdle
  // asks for another pass. False when the wait came back with nothing: nothing can come any more.
  bool IdlePass();
  // A module's host pumps the queue and the window system's idle hook runs OnIdle: idle passes
  // leave it out, so that it runs once per emptying.
  void SetIdleFromPump(bool Value) { FIdleFromPump = Value; }
  void Terminate();
  bool Terminated() const { return FTerminated; }

  // Reports an exception caught at dispatch: OnException, else a debug line.
  void HandleException(const std::exception& Error);

  const std::u16string& Hint() const { return FHint; }
  void SetHint(const std::u16string& Value);
  // The control under the pointer as the idle search last found it.
  TControl* MouseControl() const { return FMouseControl; }
  bool IdleMouseSearch() const { return FIdleMouseSearch; }
  void SetIdleMouseSearch(bool Value) { FIdleMouseSearch = Value; }
  // Finds the control under the pointer now and takes its hint.
  void UpdateMouseControl();
  // The control the current hint is shown for: the control under the pointer, or one that
  // another shows a hint on behalf of (an open menu's popup component).
  TControl* HintControl() const { return FHintControl; }
  void SetHintControl(TControl* Control);

  // Help on a help context: the toolkit has no help viewer of its own, so OnHelp is where a
  // program shows it. Answers whether a handler did.
  bool ShowHelp(int32_t Context);

  // The window that stands for the application (the host's, for a plug-in).
  WsHWND Handle() const { return FHandle; }
  void SetHandle(WsHWND Value) { FHandle = Value; }
  int ModalLevel() const { return FModalLevel; }
  void ModalStarted() { ++FModalLevel; }
  void ModalFinished() {
    if (FModalLevel > 0) --FModalLevel;
  }

  TMessageEvent OnMessage;
  TIdleEvent OnIdle;
  TNotifyEvent OnHint;
  TExceptionEvent OnException;
  THelpEvent OnHelp;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  // false when there was no message (or a quit).
  bool ProcessMessage(WsMSG& Message);
  void SetMouseControl(TControl* Control);
  // Stops watching Control for its end unless the mouse or hint control still is it.
  void Unwatch(TControl* Control);

  bool FTerminated = false;
  std::u16string FHint;
  TControl* FMouseControl = nullptr;
  TControl* FHintControl = nullptr;
  bool FIdleMouseSearch = true;
  bool FIdleFromPump = false;
  WsHWND FHandle = nullptr;
  int FModalLevel = 0;
};

TApplication& Application();

// Runs Call and hands any exception to Application().HandleException: nothing a handler throws
// reaches the window system.
template <typename TCall>
void CatchAtDispatch(TCall&& Call) {
  try {
    Call();
  } catch (const std::exception& error) {
    Application().HandleException(error);
  } catch (...) {
    Application().HandleException(std::runtime_error("Unknown exception"));
  }
}
