// run() allocates nothing and takes no lock, whatever the ports do, with or without a worker:
// every allocation and mutex lock of the process is counted while the host's run calls are under
// way.

#include <gtest/gtest.h>

#include "tests/lv2/Lv2TestHost.h"
#include "tests/support/AllocationCounter.h"

namespace {

TEST(Lv2RunAllocationTest, RunAllocatesAndLocksNothingWhileEveryPortMoves) {
  TLv2World world;
  const TParamValues settings[] = {
      {40, 256, -48, 226, 0, 0}, {-90, 300, 60, -100, 1, 2}, {128, 0, 96, 512, 0, 1}, DefaultParams};
  for (TWorkerKind worker : {TWorkerKind::Deferred, TWorkerKind::None}) {
    SCOPED_TRACE(static_cast<int>(worker));
    TLv2TestInstance effect(world, {worker, 256}, 48000);
    const std::vector<float> input = TestSignal(1024);
    std::vector<float> output;
    output.reserve(2 * 1024);
    effect.Run(input, 0, 1024, output);  // connects buffers of 1024 frames, used from here on
    for (int round = 0; round < 20; ++round) {
      effect.SetParams(settings[round % 4]);
      long allocations, locks;
      {
        TAllocationCount count;
        for (uint32_t frames : {1u, 7u, 256u, 1000u})  // the last one is rendered in parts
          lilv_instance_run(effect.Instance(), frames);
        allocations = count.Count();
        locks = count.Locks();
      }
      EXPECT_EQ(allocations, 0) << "round " << round;
      EXPECT_EQ(locks, 0) << "round " << round;
      effect.RunPendingWork();  // what a host's worker would do meanwhile
    }
  }
}

}  // namespace
