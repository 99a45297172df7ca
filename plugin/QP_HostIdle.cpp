#include "plugin/QP_HostIdle.h"

#include "platform/toolkit/Application.h"
#include "platform/win/WinSys.h"

namespace {

// A thread message of our own: taken after everything posted before it.
constexpr uint32_t IdleProbe = 0x8000 + 0x0E15;

struct TIdleWatch {
  WsHHOOK Hook = nullptr;
  uint32_t Thread = 0;
  bool ProbePending = false;
} Watch;

// Every message taken queues one probe behind it; a probe taken from a queue holding nothing
// but paints means the queue was drained.
void MessageTaken(void*, WsMSG* Message) {
  if (Message->message != IdleProbe || Message->hwnd) {
    if (!Watch.ProbePending) Watch.ProbePending = WsPostThreadMessage(Watch.Thread, IdleProbe, 0, 0);
    return;
  }
  Watch.ProbePending = false;
  // Posted messages and input come before paints: a paint found first means only paints are
  // left, which the host's next pass handles and which bring no probe of their own.
  WsMSG next;
  if (WsPeekMessage(&next, nullptr, 0, 0, WsPM_NOREMOVE) && next.message != WsWM_PAINT) return;
  TApplication& application = Application();
  bool done = true;
  CatchAtDispatch([&] { application.OnIdle(&application, done); });
}

}  // namespace

void StartHostIdle() {
  if (Watch.Hook) return;
  Watch.Thread = WsGetCurrentThreadId();
  Watch.Hook = WsSetMessageHook(MessageTaken, nullptr);
  // The first pass comes once the queue has drained what is in it now.
  Watch.ProbePending = WsPostThreadMessage(Watch.Thread, IdleProbe, 0, 0);
}

void StopHostIdle() {
  if (!Watch.Hook) return;
  WsUnhookHook(Watch.Hook);
  Watch = {};
}
