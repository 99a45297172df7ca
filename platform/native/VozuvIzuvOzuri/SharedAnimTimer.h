#pragma once
// The shared animation timer: one per process. A timer-queue timer posts the tick message to a
// message-only window of class "TTimerWindow" (this library's own) while something is
// registered; at most one tick is pending, and its delivery calls every registration on the
// window's thread with the ticks and milliseconds since the previous delivery.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "AnimCallbacks.h"
#include "FontCacheAbi.h"
#include "platform/win/WinSys.h"

class TSharedAnimTimer final : public ISharedAnimTimer {
 public:
  // Counts an acquisition; the first one makes the window on the calling thread. Null when the
  // window cannot be made.
  static ISharedAnimTimer* Acquire();

  int32_t ElapsedTicks() override { return FElapsedTicks; }
  int32_t ElapsedMs() override { return FElapsedMs; }
  void SetInterval(int32_t Ms) override;
  void Release() override;
  void Wake() override;
  int32_t AddCallback(TAnimCallback Code, void* Object) override;
  bool RemoveCallback(TAnimCallback Code, void* Object) override;
  bool RemoveObjectCallbacks(void* Object) override;

 private:
  static WsLRESULT WindowProc(WsHWND Window, uint32_t Message, WsWPARAM WParam, WsLPARAM LParam);
  static void Tick(void* Self);
  bool Open();
  void Close();
  void StartTicking();
  void StopTicking();
  void Deliver();

  int32_t FAcquisitions = 0;
  WsHWND FWindow = nullptr;
  WsHTIMER FTimer = nullptr;
  uint32_t FInterval = 16;
  TAnimCallbacks FCallbacks;
  // The tick count of the previous delivery, or of the start after an idle spell.
  uint64_t FLastDelivery = 0;
  int32_t FElapsedTicks = 0;
  int32_t FElapsedMs = 0;
  // Written by the timer thread.
  std::atomic<int32_t> FTicks{0};
  std::atomic<bool> FPending{false};
};
