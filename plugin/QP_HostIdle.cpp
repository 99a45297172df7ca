/*
 * Installs at most one idle hook per process. The hook runs the application's OnIdle, passing
 * errors through CatchAtDispatch, and SetIdleFromPump tells the application whether the hook is in
 * place.
 */
#include "plugin/QP_HostIdle.h"

#include "platform/toolkit/Application.h"
#include "platform/win/WinSys.h"

namespace {

WsHHOOK IdleHook = nullptr;

// The host's pump found the UI queue empty.
void QueueEmptied(void*) {
  TApplication& application = Application();
  bool done = true;
  CatchAtDispatch([&] { application.OnIdle(&application, done); });
}

}  // namespace

void StartHostIdle() {
  if (IdleHook) return;
  IdleHook = WsSetIdleHook(QueueEmptied, nullptr);
  Application().SetIdleFromPump(true);
}

void StopHostIdle() {
  if (!IdleHook) return;
  WsUnhookHook(IdleHook);
  IdleHook = nullptr;
  Application().SetIdleFromPump(false);
}
