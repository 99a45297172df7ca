#include "SharedAnimTimer.h"

#include <algorithm>

namespace {

constexpr const char* TimerWindowClass = "TTimerWindow";

TSharedAnimTimer TheTimer;

}  // namespace

ISharedAnimTimer* TSharedAnimTimer::Acquire() {
  if (TheTimer.FAcquisitions == 0 && !TheTimer.Open()) return nullptr;
  ++TheTimer.FAcquisitions;
  return &TheTimer;
}

void TSharedAnimTimer::Release() {
  if (FAcquisitions == 0) return;
  if (--FAcquisitions == 0) Close();
}

bool TSharedAnimTimer::Open() {
  const WsHINSTANCE instance = WsGetModuleInstance(reinterpret_cast<const void*>(&WindowProc));
  WsWNDCLASS windowClass{};
  if (!WsGetClassInfo(instance, TimerWindowClass, &windowClass)) {
    windowClass = {};
    windowClass.procedure = &WindowProc;
    windowClass.instance = instance;
    windowClass.className = TimerWindowClass;
    if (!WsRegisterClass(&windowClass)) return false;
  }
  WsCREATEWINDOW options{};
  options.instance = instance;
  options.className = TimerWindowClass;
  options.kind = WsKindMessage;
  FWindow = WsCreateWindow(&options);
  if (!FWindow) return false;
  WsSetWindowLongPtr(FWindow, WsGWLP_USERDATA, reinterpret_cast<intptr_t>(this));
  return true;
}

void TSharedAnimTimer::Close() {
  StopTicking();
  // The registrations point into code that is about to go away.
  FCallbacks.Clear();
  WsDestroyWindow(FWindow);
  FWindow = nullptr;
  WsUnregisterClass(TimerWindowClass, WsGetModuleInstance(reinterpret_cast<const void*>(&WindowProc)));
}

void TSharedAnimTimer::StartTicking() {
  if (FTimer || !FWindow) return;
  FTicks = 0;
  FPending = false;
  // After an idle spell the first delivery counts from now: one tick, about one interval.
  FLastDelivery = WsGetTickCount64();
  FTimer = WsCreateTimerQueueTimer(&Tick, this, FInterval, FInterval);
}

void TSharedAnimTimer::StopTicking() {
  if (!FTimer) return;
  WsDeleteTimerQueueTimer(FTimer, WsTimerWaitForRoutine);
  FTimer = nullptr;
  // A tick still queued would start the next active spell with a stale delivery.
  WsMSG message;
  while (WsPeekMessage(&message, FWindow, WsWM_TIMERTICK, WsWM_TIMERTICK, WsPM_REMOVE))
    if (message.message == WsWM_QUIT) WsPostQuitMessage(static_cast<int32_t>(message.wParam));
}

void TSharedAnimTimer::Tick(void* Self) {
  auto* timer = static_cast<TSharedAnimTimer*>(Self);
  timer->FTicks.fetch_add(1);
  if (!timer->FPending.exchange(true)) WsPostMessage(timer->FWindow, WsWM_TIMERTICK, 0, 0);
}

WsLRESULT TSharedAnimTimer::WindowProc(WsHWND Window, uint32_t Message, WsWPARAM WParam, WsLPARAM LParam) {
  if (Message != WsWM_TIMERTICK) return WsDefWindowProc(Window, Message, WParam, LParam);
  auto* timer = reinterpret_cast<TSharedAnimTimer*>(WsGetWindowLongPtr(Window, WsGWLP_USERDATA));
  if (timer) timer->Deliver();
  return 0;
}

void TSharedAnimTimer::Deliver() {
  const uint64_t now = WsGetTickCount64();
  FElapsedTicks = FTicks.exchange(0);
  FElapsedMs = static_cast<int32_t>(std::min<uint64_t>(now - FLastDelivery, INT32_MAX));
  FLastDelivery = now;
  FCallbacks.Deliver();
  FElapsedTicks = 0;
  FElapsedMs = 0;
  // Cleared after the callbacks: ticks that came meanwhile are counted for the next delivery
  // instead of queueing another.
  FPending = false;
  if (FCallbacks.Empty()) StopTicking();
}

void TSharedAnimTimer::SetInterval(int32_t Ms) {
  FInterval = static_cast<uint32_t>(std::max(Ms, 1));
  if (FTimer) WsChangeTimerQueueTimer(FTimer, FInterval, FInterval);
}

// Windows that become visible call this; ticking normally runs whenever something is
// registered, so this only restarts a timer that could not be made before.
void TSharedAnimTimer::Wake() {
  if (!FCallbacks.Empty()) StartTicking();
}

int32_t TSharedAnimTimer::AddCallback(TAnimCallback Code, void* Object) {
  if (!Code) return 0;
  const int32_t result = FCallbacks.Add(Code, Object);
  StartTicking();
  return result;
}

bool TSharedAnimTimer::RemoveCallback(TAnimCallback Code, void* Object) {
  const bool removed = FCallbacks.Remove(Code, Object);
  if (FCallbacks.Empty()) StopTicking();
  return removed;
}

bool TSharedAnimTimer::RemoveObjectCallbacks(void* Object) {
  const bool removed = FCallbacks.RemoveObject(Object);
  if (FCallbacks.Empty()) StopTicking();
  return removed;
}
