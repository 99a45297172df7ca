// Rendering allocates nothing: every allocation of the process is counted while blocks render.

#include <vector>

#include "tests/plugin/EffectFixture.h"
#include "tests/support/AllocationCounter.h"

namespace {

TEST_F(EffectTest, RenderAllocatesNothing) {
  struct Setting { int32_t Phase, Position, Sep; };
  // The three settings give no delay, a delay before the mix on the right input, and a delay after
  // the mix on the left output with a negative separation.
  const Setting settings[] = {{0, 1, 0}, {300, 0, -40}, {-300, 1, 90}};
  std::vector<float> source = StereoNoise(4096);
  std::vector<float> dest(source.size());
  for (const Setting& s : settings) {
    SCOPED_TRACE(s.Phase);
    Set(ParamPhase, s.Phase);
    Set(ParamPosition, s.Position);
    Set(ParamSeparation, s.Sep);
    long allocations;
    {
      TAllocationCount count;
      for (int block = 0; block < 200; ++block) {
        // The block lengths vary between 1 and 4096 frames. Each pass renders out of place and
        // then in place, so both paths must avoid allocating.
        Plug->Render(source.data(), dest.data(), 1 + block * 13 % 4096);
        Plug->Render(dest.data(), dest.data(), 512);
      }
      allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0);
  }
}

TEST(AllocationCounter, SeesAllocations) {
  long allocations;
  {
    TAllocationCount count;
    auto* memory = new std::vector<int>(100);
    allocations = count.Count();
    delete memory;
  }
  // Checking that the counter sees this allocation shows that a zero above means nothing was
  // allocated, not that the counter missed it.
  EXPECT_GE(allocations, 1) << "the counter must see what it is meant to catch";
}

}  // namespace
