// The live host's audio path in real time. One instance serves the period callback and the
// editor: while another thread changes the parameters (the phase offset and position resize and
// switch the delay under the processing lock), the callback allocates nothing, takes no lock,
// makes no system call and never goes out silent; a period that does find the lock held goes
// out silent rather than wait.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "apps/stervane/BlockGate.h"
#include "apps/stervane/LiveProcessor.h"
#include "platform/host/PlugModule.h"
#include "platform/host/StandInHost.h"
#include "tests/support/AllocationCounter.h"

namespace {

constexpr int32_t VolumeParam = 1, PhaseParam = 3, PositionParam = 4;

class LiveRealTimeTest : public testing::Test {
 protected:
  LiveRealTimeTest() {
    Plug.Request(PR_SampleRate, 0, 48000);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    for (auto* channel : {&InLeft, &InRight})
      for (float& sample : *channel) sample = noise(random);
  }
  void Process(uint32_t Frames) { Processor.Process(InLeft.data(), InRight.data(), OutLeft.data(), OutRight.data(), Frames); }

  TBlockGate Gate;
  TStandInHost Host{[this] {
    TStandInHost::TOptions options;
    options.Gate = &Gate;
    return options;
  }()};
  TPlugModule Module{std::string(STERVANE_DIST_DIR) + "/Plugins/PeltoPlug_x64.so"};
  TPlugInstance Plug{Module, Host, 1};
  TLiveProcessor Processor{Plug, Gate};
  std::vector<float> InLeft = std::vector<float>(2048), InRight = InLeft, OutLeft = InLeft, OutRight = InLeft;
};

TEST_F(LiveRealTimeTest, ChangesNeverMakeTheCallbackWaitAllocateOrGoSilent) {
  Gate.SetRunning(true);
  std::atomic<bool> done{false};
  long allocations = 0, locks = 0, calls = 0, blocks = 0;
  std::thread audio([&] {
    // Periods of every size, the longest rendered in parts; then the rest of a 2 ms period.
    const uint32_t periods[] = {64, 256, 2048, 1};
    for (size_t i = 0; !done.load(); ++i) {
      {
        TAllocationCount count(TAllocationCount::TScope::ThisThread);
        Process(periods[i % std::size(periods)]);
        allocations += count.Count();
        locks += count.Locks();
        calls += count.SystemCalls();
      }
      ++blocks;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  const int32_t phases[] = {300, -512, 12, 0, 512, -40};
  for (int round = 0; round < 60; ++round) {
    Plug.ParamOp(PhaseParam, phases[round % std::size(phases)], PO_Set);
    Plug.ParamOp(PositionParam, round % 2, PO_Set);
    Plug.ParamOp(VolumeParam, 100 + round, PO_Set);
  }
  done = true;
  audio.join();
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(locks, 0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Gate.SilentBlocks(), 0u) << "of " << blocks << " blocks";
  EXPECT_GE(Host.LockCount(), 120) << "the delay changes went through the gate";
  EXPECT_GT(blocks, 60);
}

// The gate held (as the editor holds it while it resizes the delay): the period goes out silent
// at once and is counted, and the next one, the gate free, renders again.
TEST_F(LiveRealTimeTest, APeriodThatFindsTheGateHeldGoesOutSilentWithoutWaiting) {
  Gate.Lock();
  std::fill(OutLeft.begin(), OutLeft.end(), 1.0f);
  std::thread([&] { Process(256); }).join();
  Gate.Unlock();
  EXPECT_EQ(Gate.SilentBlocks(), 1u);
  EXPECT_EQ(std::count(OutLeft.begin(), OutLeft.begin() + 256, 0.0f), 256);
  Process(256);
  Plug.Request(PR_JumpToTargets, 0, 0);
  Process(256);
  EXPECT_EQ(Gate.SilentBlocks(), 1u);
  EXPECT_EQ(OutLeft[100], InLeft[100]) << "the defaults pass the signal as it is";
}

}  // namespace
