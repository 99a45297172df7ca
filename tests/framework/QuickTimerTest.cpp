// TQuickTimer on the manual clock: coalescing, Stop's purge, design time, a foreign window
// class, interval changes, resolution grants, video due times and the shared repeat timer.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "FrameworkTestSupport.h"
#include "framework/QuickTimers.h"

namespace {

// Records the clock time and the timer's Missed count for each tick, and runs During from inside
// the handler.
struct TTickLog {
  struct TTick {
    uint64_t Time;
    int32_t Missed;
  };
  std::vector<TTick> Ticks;
  std::function<void()> During;
  void OnTimer(void* Sender) {
    // Sender is taken to be the TQuickTimer whose OnTimer fired.
    Ticks.push_back({WsGetTickCount64(), static_cast<TQuickTimer*>(Sender)->Missed()});
    if (During) During();
  }
  // Binds OnTimer to this log, so the log must outlive the timer's use of the event.
  TNotifyEvent Event() { return MakeEvent<&TTickLog::OnTimer>(this); }
  std::vector<int32_t> Missed() const {
    std::vector<int32_t> missed;
    for (const TTick& tick : Ticks) missed.push_back(tick.Missed);
    return missed;
  }
};

class QuickTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The headless backend supplies the manual clock that WinSysHeadlessAdvance moves.
    WinSysSelectBackend(WsBackendHeadless);
    Start = WsGetTickCount64();
  }
  void TearDown() override {
    Pump();
    StopQuickTimers();
  }
  // Advances in steps of Step ms, pumping after each.
  static void Run(uint32_t Ms, uint32_t Step = 1) {
    // Steps until at least Ms has passed, so Run(150, 100) advances 200 ms.
    for (uint32_t done = 0; done < Ms; done += Step) {
      WinSysHeadlessAdvance(Step);
      Pump();
    }
  }
  uint64_t Start = 0;
};

// The first tick advances the clock 250 ms inside its handler; with NoOverflow no ticks queue and
// the next tick reports 2 missed, otherwise 2 ticks queue and are each delivered with none missed.
TEST_F(QuickTimerTest, SlowHandlerCoalescesOnlyWithNoOverflow) {
  for (bool noOverflow : {true, false}) {
    SCOPED_TRACE(noOverflow ? "NoOverflow" : "every tick");
    TQuickTimer timer(nullptr);
    TTickLog log;
    uint32_t mostQueued = 0;
    log.During = [&] {
      if (log.Ticks.size() == 1) {
        WinSysHeadlessAdvance(250);  // three intervals pass inside OnTimer
        // Counts timer ticks queued for any window right after the clock jump.
        mostQueued = std::max(mostQueued, WinSysHeadlessQueuedCount(nullptr, WsWM_TIMERTICK, WsWM_TIMERTICK));
      }
    };
    timer.OnTimer = log.Event();
    timer.SetNoOverflow(noOverflow);
    timer.SetEnabled(true);
    Run(100, 100);
    Run(50, 50);
    Run(200, 100);  // two ticks on time after the slow one
    if (noOverflow) {
      EXPECT_EQ(log.Missed(), (std::vector<int32_t>{0, 2, 0, 0})) << "the count starts again at each posted tick";
      EXPECT_EQ(mostQueued, 0u);
    } else {
      EXPECT_EQ(log.Missed(), (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
      EXPECT_EQ(mostQueued, 2u);
    }
    // Missed reports 0 again after the last on-time tick.
    EXPECT_EQ(timer.Missed(), 0);
  }
}

// Both timers are due after 100 ms and a quit is posted; disabling the first removes its queued
// tick, leaving the second's tick and the quit in posting order.
TEST_F(QuickTimerTest, StopPurgesOnlyItsOwnTicks) {
  TQuickTimer first(nullptr), second(nullptr);
  TTickLog firstLog, secondLog;
  first.OnTimer = firstLog.Event();
  second.OnTimer = secondLog.Event();
  first.SetEnabled(true);
  second.SetEnabled(true);
  WinSysHeadlessAdvance(100);
  WsPostQuitMessage(7);
  first.SetEnabled(false);
  std::vector<uint32_t> order;
  WsMSG message;
  int32_t exitCode = 0;
  // Messages are drained by hand so the quit is seen and its exit code read.
  while (WsPeekMessage(&message, nullptr, 0, 0, WsPM_REMOVE)) {
    order.push_back(message.message);
    if (message.message == WsWM_QUIT) exitCode = static_cast<int32_t>(message.wParam);
    WsDispatchMessage(&message);
  }
  EXPECT_EQ(order, (std::vector<uint32_t>{WsWM_TIMERTICK, WsWM_QUIT}));
  EXPECT_EQ(exitCode, 7);
  EXPECT_TRUE(firstLog.Ticks.empty());
  EXPECT_EQ(secondLog.Ticks.size(), 1u);
}

// While designing, Enabled is kept but no tick arrives in 500 ms.
TEST_F(QuickTimerTest, DesignTimeReportsEnabledButNeverTicks) {
  TQuickTimer timer(nullptr);
  TTickLog log;
  timer.OnTimer = log.Event();
  timer.SetDesigning(true);
  timer.SetEnabled(true);
  EXPECT_TRUE(timer.Enabled());
  Run(500, 100);
  EXPECT_TRUE(log.Ticks.empty());
}

WsLRESULT ForeignProcedure(WsHWND Window, uint32_t Message, WsWPARAM WParam, WsLPARAM LParam) {
  return WsDefWindowProc(Window, Message, WParam, LParam);
}

// A class registered first under the name TTimerWindow with a foreign procedure does not stop
// ticks, and afterwards the class has a different procedure.
TEST_F(QuickTimerTest, ForeignTimerWindowClassIsReplaced) {
  WsWNDCLASS foreign{};
  foreign.procedure = &ForeignProcedure;
  foreign.className = "TTimerWindow";
  ASSERT_TRUE(WsRegisterClass(&foreign));
  TQuickTimer timer(nullptr);
  TTickLog log;
  timer.OnTimer = log.Event();
  timer.SetEnabled(true);
  Run(200, 100);
  EXPECT_EQ(log.Ticks.size(), 2u);
  WsWNDCLASS now{};
  // The module instance is looked up from the foreign procedure's address, the module that
  // registered the class.
  ASSERT_TRUE(WsGetClassInfo(WsGetModuleInstance(reinterpret_cast<const void*>(&ForeignProcedure)),
                             "TTimerWindow", &now));
  EXPECT_NE(now.procedure, &ForeignProcedure);
}

// Ticks come at 100 and 200; the interval changes at 150 and the next tick is due 50 ms later, at
// 200, then 250 and 300.
TEST_F(QuickTimerTest, IntervalChangedMidwayRestartsFromThen) {
  TQuickTimer timer(nullptr);
  TTickLog log;
  timer.OnTimer = log.Event();
  timer.SetInterval(100);
  timer.SetEnabled(true);
  Run(150, 10);
  timer.SetInterval(50);
  Run(160, 10);
  std::vector<uint64_t> times;
  for (const auto& tick : log.Ticks) times.push_back(tick.Time - Start);
  EXPECT_EQ(times, (std::vector<uint64_t>{100, 200, 250, 300}));
}

// Returns at most 16 grants, even if the count reports more.
std::vector<uint32_t> ActiveResolutions() {
  uint32_t ms[16];
  const uint32_t count = WinSysHeadlessActiveResolutions(ms, 16);
  return {ms, ms + std::min(count, 16u)};
}

// A timer holds one grant at most: setting it again replaces the last entry, 0 becomes 1, 5000 is
// granted as 1000 while Resolution keeps 5000, and destruction releases it.
TEST_F(QuickTimerTest, ResolutionGrants) {
  const std::vector<uint32_t> before = ActiveResolutions();
  {
    TQuickTimer timer(nullptr);
    EXPECT_EQ(timer.Resolution(), -1);
    EXPECT_EQ(ActiveResolutions(), before);
    timer.SetResolution(4);
    EXPECT_EQ(ActiveResolutions().size(), before.size() + 1);
    EXPECT_EQ(ActiveResolutions().back(), 4u);
    timer.SetResolution(0);  // clamped to the supported minimum
    EXPECT_EQ(ActiveResolutions().back(), 1u);
    EXPECT_EQ(ActiveResolutions().size(), before.size() + 1);
    timer.SetResolution(5000);
    EXPECT_EQ(ActiveResolutions().back(), 1000u);
    EXPECT_EQ(timer.Resolution(), 5000);
  }
  EXPECT_EQ(ActiveResolutions(), before) << "destroying the timer ends its grant";
}

TEST_F(QuickTimerTest, VideoModeLandsTicksJustAfterAVerticalBlank) {
  THeadlessScreen screen;
  // A 60 Hz compositor gives the vertical blanks at multiples of 1000/60 ms that the comment below
  // traces.
  WinSysHeadlessSetCompositor(&screen.Screen, 60, 1);
  screen.Apply();
  TQuickTimer timer(nullptr);
  TTickLog log;
  timer.OnTimer = log.Event();
  timer.SetMode(QT_Video);
  timer.SetInterval(33);
  timer.SetEnabled(true);
  Run(400);
  // The first tick comes after the plain interval; each later one is due at the blank (multiples
  // of 1000/60 ms) nearest one interval on, cut to whole milliseconds, plus 2: 66.7 gives 68,
  // 100 (a nanosecond early in the counter's units) 101, 133.3 gives 135.
  std::vector<uint64_t> times;
  for (const auto& tick : log.Ticks) times.push_back(tick.Time);
  EXPECT_EQ(times, (std::vector<uint64_t>{33, 68, 101, 135, 168, 201, 235, 268, 301, 335, 368}));
}

// The handlers do nothing; they only give events with distinct objects and methods.
struct TRepeatClient {
  void OnRepeat(void*) {}
  void OnOther(void*) {}
};

// StopRepeat only stops for the same object and method, StopRepeatFor for the same object; the
// shared repeat timer remains after stopping, just disabled.
TEST_F(QuickTimerTest, RepeatTimerOwnership) {
  TRepeatClient owner, stranger;
  const TNotifyEvent method = MakeEvent<&TRepeatClient::OnRepeat>(&owner);
  EXPECT_EQ(RepeatTimer(), nullptr);
  EXPECT_FALSE(StopRepeat(method));
  StartRepeat(80, method);
  ASSERT_NE(RepeatTimer(), nullptr);
  EXPECT_TRUE(RepeatTimer()->Enabled());
  EXPECT_TRUE(RepeatTimer()->NoOverflow());
  EXPECT_EQ(RepeatTimer()->Interval(), 80);
  EXPECT_FALSE(StopRepeat(MakeEvent<&TRepeatClient::OnRepeat>(&stranger)));
  EXPECT_FALSE(StopRepeat(MakeEvent<&TRepeatClient::OnOther>(&owner)));
  EXPECT_FALSE(StopRepeatFor(&stranger));
  EXPECT_TRUE(RepeatTimer()->Enabled());
  EXPECT_TRUE(StopRepeatFor(&owner));
  EXPECT_FALSE(RepeatTimer()->Enabled());
  StartRepeat(80, method);
  EXPECT_TRUE(StopRepeat(method));
  EXPECT_FALSE(RepeatTimer()->Enabled());
}

}  // namespace
