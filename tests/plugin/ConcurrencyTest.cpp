// The host renders on one thread while another changes the phase offset, which resizes the
// delay line. The module must bracket every resize with the host's processing lock; run under
// AddressSanitizer a missed bracket shows up as a use of freed memory.

#include <atomic>
#include <cmath>
#include <thread>

#include "tests/plugin/EffectFixture.h"

namespace {

TEST_F(EffectTest, PhaseChangesWhileAnotherThreadRenders) {
  Set(ParamPosition, 0);
  std::atomic<bool> stop{false};
  std::atomic<bool> finite{true};
  std::atomic<int> blocks{0};
  std::thread audio([&] {
    std::vector<float> block = StereoNoise(256);
    while (!stop.load()) {
      Host.WhileNotLocked([&] {
        EXPECT_EQ(Host.LockDepth(), 0) << "a block ran inside the plug-in's lock";
        Plug->Render(block.data(), block.data(), 256);
      });
      for (float& sample : block) {
        if (!std::isfinite(sample)) finite = false;
        sample = sample * 0.5f + 0.25f;
      }
      ++blocks;
    }
  });
  for (int i = 0; i < 400 || blocks.load() < 200; ++i) {
    Set(ParamPhase, (i * 37) % 1025 - 512);
    if (i % 3 == 0) Set(ParamPosition, i % 2);
  }
  stop = true;
  audio.join();
  EXPECT_TRUE(finite.load());
  EXPECT_GE(Host.LockCount(), 400);
  EXPECT_EQ(Host.LockDepth(), 0) << "every lock was released";
}

}  // namespace
