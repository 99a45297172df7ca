// The timer queue: one thread runs every routine. On the real clock it sleeps until the next due
// time; on the manual clock it runs only what WinSysHeadlessAdvance hands it, so tests are
// deterministic while the routines still run on a real second thread.
#include <condition_variable>
#include <map>
#include <thread>

#include "platform/win/Clock_p.h"
#include "platform/win/Core_p.h"
#include "platform/win/TimerQueue_p.h"

namespace winsys {
namespace {

// DueMs is absolute in NowMs units; Armed turns false once a one-shot timer has fired.
struct TTimer {
  WsTIMERROUTINE Routine = nullptr;
  void* Parameter = nullptr;
  uint64_t DueMs = 0;
  uint32_t PeriodMs = 0;
  bool Armed = false;
  uint64_t Sequence = 0;  // keeps timers due at the same time in order of creation
};

// One mutex guards every field. Wake rouses the runner after any change; Idle tells Delete and
// Advance that the runner has settled.
class TTimerQueue {
 public:
  WsHTIMER Create(WsTIMERROUTINE routine, void* parameter, uint32_t dueMs, uint32_t periodMs) {
    std::lock_guard lock(Lock);
    // The runner starts with the first timer and runs for the rest of the process.
    StartThread();
    const uint64_t id = EncodeHandle(THandleTag::Timer, 0, NextIndex++);
    Timers[id] = TTimer{routine, parameter, NowMs() + dueMs, periodMs, true, NextSequence++};
    Wake.notify_all();
    return reinterpret_cast<WsHTIMER>(id);
  }

  bool Change(WsHTIMER handle, uint32_t dueMs, uint32_t periodMs) {
    std::lock_guard lock(Lock);
    auto timer = Timers.find(reinterpret_cast<uint64_t>(handle));
    if (timer == Timers.end()) return false;
    timer->second.DueMs = NowMs() + dueMs;
    timer->second.PeriodMs = periodMs;
    timer->second.Armed = true;
    // A fresh sequence puts the timer after others already due at the same time; a fired one-shot
    // is armed again.
    timer->second.Sequence = NextSequence++;
    Wake.notify_all();
    return true;
  }

  // Answers an error code, 0 on success.
  uint32_t Delete(WsHTIMER handle, bool wait) {
    const uint64_t id = reinterpret_cast<uint64_t>(handle);
    std::unique_lock lock(Lock);
    auto timer = Timers.find(id);
    if (timer == Timers.end()) return WsERROR_INVALID_HANDLE;
    const bool onTimerThread = RunnerId == std::this_thread::get_id();
    // Waiting here would never end: Running clears only after this very routine returns.
    if (wait && Running == id && onTimerThread) return WsERROR_BUSY;
    // Erasing while the routine runs is allowed: Run copied routine and parameter beforehand and
    // never touches the timer afterwards.
    Timers.erase(timer);
    Wake.notify_all();
    // Returns at once when this timer's routine is not running.
    if (wait) Idle.wait(lock, [&] { return Running != id; });
    return WsERROR_SUCCESS;
  }

  bool Advance(uint32_t ms) {
    std::unique_lock lock(Lock);
    // The runner cannot wait for itself.
    if (RunnerId == std::this_thread::get_id()) return false;
    const uint64_t target = NowMs() + ms;
    for (;;) {
      TTimer* next = Earliest();
      if (!next || next->DueMs > target) break;
      // The clock only moves forward, to each due time in turn.
      if (next->DueMs > NowMs()) SetManualMs(next->DueMs);
      HandedOff = true;
      Wake.notify_all();
      // Waits until nothing runs and nothing is due at the current time, so a periodic timer due
      // again at the same moment also fires. With period 10 first due at 10, advancing 25 from 0
      // fires at 10 and 20 and leaves the clock at 25.
      Idle.wait(lock, [&] {
        TTimer* due = Earliest();
        return Running == 0 && (!due || due->DueMs > NowMs());
      });
      HandedOff = false;
    }
    SetManualMs(target);
    return true;
  }

 private:
  // Called with the lock held.
  void StartThread() {
    if (Started) return;
    Started = true;
    std::thread runner([this] { Run(); });
    RunnerId = runner.get_id();
    runner.detach();
  }

  // Scans every timer, skipping unarmed ones; equal due times fall to the smaller Sequence.
  TTimer* Earliest(uint64_t* earliestId = nullptr) {
    TTimer* earliest = nullptr;
    for (auto& [id, timer] : Timers)
      if (timer.Armed && (!earliest || timer.DueMs < earliest->DueMs ||
                          (timer.DueMs == earliest->DueMs && timer.Sequence < earliest->Sequence))) {
        earliest = &timer;
        if (earliestId) *earliestId = id;
      }
    return earliest;
  }

  void Run() {
    std::unique_lock lock(Lock);
    for (;;) {
      uint64_t id = 0;
      TTimer* next = Earliest(&id);
      const bool manual = ClockIsManual();
      // On the manual clock nothing fires until Advance hands off.
      if (!next || (manual && !HandedOff)) {
        Idle.notify_all();
        Wake.wait(lock);
        continue;
      }
      const uint64_t now = NowMs();
      if (next->DueMs > now) {
        Idle.notify_all();
        if (manual)
          Wake.wait(lock);
        else
          Wake.wait_for(lock, std::chrono::milliseconds(next->DueMs - now));
        continue;
      }
      // A late thread fires every missed due time in order: the next one counts from this one.
      if (next->PeriodMs)
        next->DueMs += next->PeriodMs;
      else
        next->Armed = false;
      // Published before unlocking so Delete can wait for this routine; routine and parameter are
      // copied because the timer may be changed or erased while it runs.
      Running = id;
      const WsTIMERROUTINE routine = next->Routine;
      void* parameter = next->Parameter;
      lock.unlock();
      routine(parameter);
      lock.lock();
      Running = 0;
      // Lets Delete and Advance see that the routine has returned.
      Idle.notify_all();
    }
  }

  std::mutex Lock;
  std::condition_variable Wake;
  std::condition_variable Idle;
  std::map<uint64_t, TTimer> Timers;
  bool Started = false;
  std::thread::id RunnerId;
  uint64_t Running = 0;
  // True only while Advance waits for due routines; lets Run fire on the manual clock.
  bool HandedOff = false;
  uint32_t NextIndex = 0;
  uint64_t NextSequence = 0;
};

TTimerQueue& Queue() {
  // Never destroyed: its thread is detached and may still be waiting at exit.
  static TTimerQueue* queue = new TTimerQueue;
  return *queue;
}

}  // namespace

bool AdvanceManualClock(uint32_t ms) { return Queue().Advance(ms); }

}  // namespace winsys

using namespace winsys;

extern "C" {

WsHTIMER WsCreateTimerQueueTimer(WsTIMERROUTINE routine, void* parameter, uint32_t dueMs,
                                 uint32_t periodMs) {
  if (!routine) return Fail(WsERROR_INVALID_PARAMETER, "WsCreateTimerQueueTimer"), nullptr;
  return Queue().Create(routine, parameter, dueMs, periodMs);
}

bool WsChangeTimerQueueTimer(WsHTIMER timer, uint32_t dueMs, uint32_t periodMs) {
  if (Queue().Change(timer, dueMs, periodMs)) return true;
  Fail(WsERROR_INVALID_HANDLE, "WsChangeTimerQueueTimer");
  return false;
}

bool WsDeleteTimerQueueTimer(WsHTIMER timer, WsTimerWait wait) {
  // Any wait value other than WsTimerWaitForRoutine deletes without waiting.
  const uint32_t error = Queue().Delete(timer, wait == WsTimerWaitForRoutine);
  if (error == WsERROR_SUCCESS) return true;
  Fail(error, "WsDeleteTimerQueueTimer");
  return false;
}

}  // extern "C"
