// run() allocates nothing, whatever the ports do: every allocation of the process is counted
// while the host's run calls are under way.

#include <gtest/gtest.h>

#include "tests/lv2/Lv2TestHost.h"
#include "tests/support/AllocationCounter.h"

namespace {

TEST(Lv2RunAllocationTest, RunAllocatesNothingWhileEveryPortMoves) {
  TLv2World world;
  TLv2TestInstance effect(world, {TWorkerKind::Deferred, 256});
  const std::vector<float> input = TestSignal(1024);
  std::vector<float> output;
  output.reserve(2 * 1024);
  effect.Run(input, 0, 1024, output);  // connects buffers of 1024 frames, used from here on
  const TParamValues settings[] = {
      {40, 256, -48, 226, 0, 0}, {-90, 300, 60, -100, 1, 2}, {128, 0, 96, 512, 0, 1}, DefaultParams};
  for (int round = 0; round < 20; ++round) {
    effect.SetParams(settings[round % 4]);
    long allocations;
    {
      TAllocationCount count;
      for (uint32_t frames : {1u, 7u, 256u, 1000u})  // the last one is rendered in parts
        lilv_instance_run(effect.Instance(), frames);
      allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0) << "round " << round;
    effect.RunPendingWork();  // the delay line is resized here, off the audio thread
  }
}

}  // namespace
