// An LV2 host that quits in a hurry: exit with the plug-in instantiated through lilv and never
// freed, its world still loaded. The process ends with its own exit code and prints nothing
// more than one that freed everything.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/lv2/Lv2TestHost.h"
#include "tests/support/ChildProcess.h"

namespace {

TEST(Lv2Exit, ExitWithAnInstanceAliveEndsQuietly) {
  unsetenv("DISPLAY");
  const TChildEnd clean = RunInChild([] {
    auto* world = new TLv2World;
    delete new TLv2TestInstance(*world, TTestHostOptions{});
    delete world;
  });
  ASSERT_TRUE(clean.Exited) << "a host that frees everything ends by signal " << clean.Signal;
  for (const bool ran : {false, true}) {
    SCOPED_TRACE(ran ? "after a block" : "never run");
    const TChildEnd end = RunInChild([ran] {
      auto* world = new TLv2World;
      auto* instance = new TLv2TestInstance(*world, TTestHostOptions{});
      if (ran) {
        std::vector<float> output;
        instance->Run(std::vector<float>(2 * 64, 0.25f), 0, 64, output);
      }
    });
    EXPECT_TRUE(end.Exited) << "ended by signal " << end.Signal;
    EXPECT_EQ(end.Code, 0);
    EXPECT_EQ(end.Stderr, clean.Stderr);
  }
}

}  // namespace
