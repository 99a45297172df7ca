// The timer queue on the manual clock: firing times, changes from inside a routine, deletion
// with wait, and catching up after a long advance.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "tests/win/WinSysFixture.h"

namespace {

// Records which probe fired and the absolute tick at that moment. The defaulted == lets whole
// vectors be compared.
struct TFiring {
  int Timer;
  uint64_t Time;
  bool operator==(const TFiring&) const = default;
};

// What a routine does: record the time; at its nth firing, change its own timer.
struct TTimerProbe {
  int Id = 0;
  WsHTIMER Handle = nullptr;
  int ChangeAt = 0;  // 0: never
  uint32_t NewDue = 0, NewPeriod = 0;
  int Firings = 0;
  std::mutex* Lock = nullptr;
  std::vector<TFiring>* Out = nullptr;
};

void Probe(void* parameter) {
  auto* probe = static_cast<TTimerProbe*>(parameter);
  {
    std::lock_guard lock(*probe->Lock);
    // Recording happens under the shared lock, which the tests also take when they read out while
    // routines may run.
    probe->Out->push_back(TFiring{probe->Id, WsGetTickCount64()});
  }
  // Firings is at least 1 after the increment, so a ChangeAt of 0 never matches. The change is
  // made from inside the routine.
  if (++probe->Firings == probe->ChangeAt) WsChangeTimerQueueTimer(probe->Handle, probe->NewDue, probe->NewPeriod);
}

TEST(TimerQueueTest, RoutinesFireAtTheirDueTimesInOrder) {
  struct TTimerSetUp {
    uint32_t Due, Period;
    int ChangeAt = 0;
    uint32_t NewDue = 0, NewPeriod = 0;
  };
  struct TCase {
    const char* Name;
    std::vector<TTimerSetUp> Timers;
    uint32_t Advance;
    std::vector<TFiring> Expected;  // times relative to the start
  };
  // Traced cases: "periodic" is due at 10 and then every 20, giving 10, 30, 50 and 70 within 75.
  // In "stretches", the change at 10 makes the next firing 40 and then every 30. A firing due
  // exactly at the end of the advance, such as 100, is included.
  const TCase cases[] = {
      {"once", {{10, 0}}, 50, {{0, 10}}},
      {"periodic", {{10, 20}}, 75, {{0, 10}, {0, 30}, {0, 50}, {0, 70}}},
      {"due at once, then every frame", {{0, 16}}, 48, {{0, 0}, {0, 16}, {0, 32}, {0, 48}}},
      {"second firing makes it a one-shot 5 ms later", {{10, 10, 2, 5, 0}}, 100, {{0, 10}, {0, 20}, {0, 25}}},
      {"first firing stretches the period", {{10, 10, 1, 30, 30}}, 100, {{0, 10}, {0, 40}, {0, 70}, {0, 100}}},
      {"a one-shot re-armed as it fires fires again", {{10, 0, 1, 15, 0}}, 100, {{0, 10}, {0, 25}}},
      {"a one-shot re-armed periodic keeps firing", {{10, 0, 1, 20, 30}}, 100, {{0, 10}, {0, 30}, {0, 60}, {0, 90}}},
      {"two timers interleave", {{10, 10}, {15, 10}}, 40,
       {{0, 10}, {1, 15}, {0, 20}, {1, 25}, {0, 30}, {1, 35}, {0, 40}}},
      {"same due time: creation order", {{10, 0}, {10, 0}}, 10, {{0, 10}, {1, 10}}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    std::mutex lock;
    std::vector<TFiring> out;
    // The vector is sized before any address is taken, so &probes[i] stays valid while the timers
    // use it.
    std::vector<TTimerProbe> probes(test.Timers.size());
    const uint64_t start = WsGetTickCount64();
    for (size_t i = 0; i < test.Timers.size(); ++i) {
      const TTimerSetUp& timer = test.Timers[i];
      probes[i] = TTimerProbe{int(i), nullptr, timer.ChangeAt, timer.NewDue, timer.NewPeriod, 0, &lock, &out};
    }
    // Handles are set before any routine can run: routines run only inside Advance.
    for (size_t i = 0; i < test.Timers.size(); ++i)
      probes[i].Handle = WsCreateTimerQueueTimer(Probe, &probes[i], test.Timers[i].Due, test.Timers[i].Period);
    ASSERT_TRUE(WinSysHeadlessAdvance(test.Advance));
    EXPECT_EQ(WsGetTickCount64(), start + test.Advance);
    // Deleting with wait ensures no routine touches probes or out after this loop.
    for (auto& probe : probes) EXPECT_TRUE(WsDeleteTimerQueueTimer(probe.Handle, WsTimerWaitForRoutine));
    for (TFiring& firing : out) firing.Time -= start;
    EXPECT_EQ(out, test.Expected);
  }
}

// A one-shot timer that has fired stays in the queue: changed later, it is due again.
TEST(TimerQueueTest, AFiredOneShotChangedLaterIsDueAgain) {
  std::mutex lock;
  std::vector<TFiring> out;
  TTimerProbe probe{0, nullptr, 0, 0, 0, 0, &lock, &out};
  const uint64_t start = WsGetTickCount64();
  probe.Handle = WsCreateTimerQueueTimer(Probe, &probe, 10, 0);
  WinSysHeadlessAdvance(50);
  // Changed at tick 50 with a due of 5, the fired one-shot fires again at 55.
  ASSERT_TRUE(WsChangeTimerQueueTimer(probe.Handle, 5, 0));
  WinSysHeadlessAdvance(50);
  WsDeleteTimerQueueTimer(probe.Handle, WsTimerWaitForRoutine);
  for (TFiring& firing : out) firing.Time -= start;
  EXPECT_EQ(out, (std::vector<TFiring>{{0, 10}, {0, 55}}));
}

TEST(TimerQueueTest, NothingRunsUntilTheClockIsAdvanced) {
  std::mutex lock;
  std::vector<TFiring> out;
  TTimerProbe probe{0, nullptr, 0, 0, 0, 0, &lock, &out};
  probe.Handle = WsCreateTimerQueueTimer(Probe, &probe, 0, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  {
    std::lock_guard guard(lock);
    EXPECT_TRUE(out.empty());
  }
  // An advance of 0 still runs a timer that is already due.
  WinSysHeadlessAdvance(0);
  EXPECT_EQ(out.size(), 1u);
  WsDeleteTimerQueueTimer(probe.Handle, WsTimerWaitForRoutine);
}

TEST(TimerQueueTest, ALongAdvanceCatchesUpEveryMissedDueTime) {
  std::mutex lock;
  std::vector<TFiring> out;
  TTimerProbe probe{0, nullptr, 0, 0, 0, 0, &lock, &out};
  const uint64_t start = WsGetTickCount64();
  probe.Handle = WsCreateTimerQueueTimer(Probe, &probe, 16, 16);
  WinSysHeadlessAdvance(1000);
  WsDeleteTimerQueueTimer(probe.Handle, WsTimerWaitForRoutine);
  // Over 1000 ms a 16 ms timer is due at 16, 32 and so on up to 992: 62 firings, since 1000 / 16 =
  // 62.5.
  ASSERT_EQ(out.size(), 62u);
  for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].Time - start, 16 * (i + 1)) << i;
}

// A routine that waits on a latch the test opens.
struct TLatched {
  std::mutex Lock;
  std::condition_variable Changed;
  bool Entered = false, Released = false, Finished = false;
  WsHTIMER Handle = nullptr;
  bool DeleteFromInside = false;
  bool InsideAnswer = true;
  uint32_t InsideError = 0;
};

// Either deletes its own timer from inside and records the answer, or signals Entered and blocks
// until the test sets Released.
void Latched(void* parameter) {
  auto* latch = static_cast<TLatched*>(parameter);
  if (latch->DeleteFromInside) {
    latch->InsideAnswer = WsDeleteTimerQueueTimer(latch->Handle, WsTimerWaitForRoutine);
    latch->InsideError = WsGetLastError();
    return;
  }
  std::unique_lock lock(latch->Lock);
  latch->Entered = true;
  latch->Changed.notify_all();
  latch->Changed.wait(lock, [&] { return latch->Released; });
  latch->Finished = true;
}

TEST(TimerQueueTest, DeleteWithWaitReturnsAfterTheRunningRoutine) {
  TLatched latch;
  latch.Handle = WsCreateTimerQueueTimer(Latched, &latch, 5, 0);
  // The routine runs on the advancer thread, which stays inside WinSysHeadlessAdvance until the
  // latch is released.
  std::thread advancer([] { WinSysHeadlessAdvance(10); });
  {
    std::unique_lock lock(latch.Lock);
    latch.Changed.wait(lock, [&] { return latch.Entered; });
  }
  std::atomic<bool> deleted{false};
  bool finishedWhenDeleted = false;
  std::thread deleter([&] {
    EXPECT_TRUE(WsDeleteTimerQueueTimer(latch.Handle, WsTimerWaitForRoutine));
    std::lock_guard lock(latch.Lock);
    // Finished is read under the routine's own lock, right after the delete returns.
    finishedWhenDeleted = latch.Finished;
    deleted = true;
  });
  // While the routine is latched the delete cannot have returned.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_FALSE(deleted);
  {
    std::lock_guard lock(latch.Lock);
    latch.Released = true;
    latch.Changed.notify_all();
  }
  deleter.join();
  advancer.join();
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(finishedWhenDeleted);
  EXPECT_FALSE(WsDeleteTimerQueueTimer(latch.Handle, WsTimerNoWait));  // gone already
}

// Deleting with wait from inside the routine fails with WsERROR_BUSY instead of waiting on itself.
// The timer can still be deleted normally afterwards.
TEST(TimerQueueTest, DeleteWithWaitFromInsideItsRoutineRefuses) {
  TLatched latch;
  latch.DeleteFromInside = true;
  latch.Handle = WsCreateTimerQueueTimer(Latched, &latch, 1, 0);
  WinSysHeadlessAdvance(1);
  EXPECT_FALSE(latch.InsideAnswer);
  EXPECT_EQ(latch.InsideError, uint32_t(WsERROR_BUSY));
  EXPECT_TRUE(WsDeleteTimerQueueTimer(latch.Handle, WsTimerWaitForRoutine));
}

TEST(TimerQueueTest, ATimerRoutinePostsToTheUserInterfaceThread) {
  const uint32_t thread = WsGetCurrentThreadId();
  const WsHTIMER timer = WsCreateTimerQueueTimer(
      [](void* parameter) {
        // The parameter is the test thread's id. Firings at 16, 32 and 48 leave three ticks in
        // that thread's queue.
        WsPostThreadMessage(*static_cast<const uint32_t*>(parameter), WsWM_TIMERTICK, 0, 0);
      },
      const_cast<uint32_t*>(&thread), 16, 16);
  WinSysHeadlessAdvance(48);
  WsDeleteTimerQueueTimer(timer, WsTimerWaitForRoutine);
  int ticks = 0;
  WsMSG message;
  while (WsPeekMessage(&message, nullptr, 0, 0, WsPM_REMOVE)) ticks += message.message == WsWM_TIMERTICK;
  EXPECT_EQ(ticks, 3);
}

TEST(TimerQueueTest, ResolutionGrantsAreRecorded) {
  EXPECT_EQ(WsTimeBeginPeriod(4), uint32_t(WsTIMERR_NOERROR));
  EXPECT_EQ(WsTimeBeginPeriod(1), uint32_t(WsTIMERR_NOERROR));
  EXPECT_EQ(WsTimeBeginPeriod(0), uint32_t(WsTIMERR_NOCANDO));
  EXPECT_EQ(WsTimeBeginPeriod(1001), uint32_t(WsTIMERR_NOCANDO));
  EXPECT_EQ(WsTimeEndPeriod(4), uint32_t(WsTIMERR_NOERROR));
  // Only one grant of 4 was made, so a second end for it is refused.
  EXPECT_EQ(WsTimeEndPeriod(4), uint32_t(WsTIMERR_NOCANDO));
  uint32_t active[4] = {};
  // Grants of 0 and 1001 were refused and the 4 was ended, so only the grant of 1 is still active.
  ASSERT_EQ(WinSysHeadlessActiveResolutions(active, 4), 1u);
  EXPECT_EQ(active[0], 1u);
  EXPECT_EQ(WsTimeEndPeriod(1), uint32_t(WsTIMERR_NOERROR));
  EXPECT_EQ(WinSysHeadlessActiveResolutions(nullptr, 0), 0u);
}

TEST(TimerQueueTest, ClockAndCounterAgree) {
  int64_t frequency = 0, before = 0, after = 0;
  ASSERT_TRUE(WsQueryPerformanceFrequency(&frequency));
  EXPECT_EQ(frequency, 1000000000);
  WsQueryPerformanceCounter(&before);
  WinSysHeadlessAdvance(250);
  WsQueryPerformanceCounter(&after);
  // The frequency means the counter counts nanoseconds, so 250 ms is 250,000,000 counts.
  EXPECT_EQ(after - before, 250 * 1000000);
}

}  // namespace
