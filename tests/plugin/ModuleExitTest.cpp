// A host that quits in a hurry calls exit with the module loaded and its instances alive, the
// editor shown or not, or after releasing some of it. Whatever it left, the process ends with
// its own exit code and prints nothing more than one that released everything.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/host/PlugModule.h"
#include "platform/win/WinSys.h"
#include "tests/support/ChildProcess.h"

namespace {

std::string ModulePath() { return std::string(STERVANE_DIST_DIR) + "/Plugins/PeltoPlug_x64.so"; }

void Pump() {
  while (WinSysProcessDue(nullptr)) {
  }
}

TEST(ModuleExit, ExitWithAnythingLeftEndsQuietly) {
  unsetenv("DISPLAY");
  struct TCase {
    const char* Name;
    std::function<void()> Body;
  };
  // Made in the child and never freed: the host is gone before anything of it would be.
  auto host = [] { return new TStandInHost(TStandInHost::TOptions{}); };
  const TCase cases[] = {
      {"an instance alive", [&] { new TPlugInstance(*new TPlugModule(ModulePath()), *host(), 1); }},
      {"an instance alive with its editor placed",
       [&] {
         auto* plug = new TPlugInstance(*new TPlugModule(ModulePath()), *host(), 1);
         plug->Request(0, 0, 0);
         Pump();
       }},
      {"two instances, one released",
       [&] {
         auto* module = new TPlugModule(ModulePath());
         auto* stays = new TPlugInstance(*module, *host(), 1);
         stays->Request(0, 0, 0);
         delete new TPlugInstance(*module, *host(), 2);
         Pump();
       }},
      {"the instance released, the module loaded",
       [&] { delete new TPlugInstance(*new TPlugModule(ModulePath()), *host(), 1); }},
  };
  const TChildEnd clean = RunInChild([&] {
    auto* module = new TPlugModule(ModulePath());
    delete new TPlugInstance(*module, *host(), 1);
    delete module;
  });
  ASSERT_TRUE(clean.Exited) << "a host that releases everything ends by signal " << clean.Signal;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TChildEnd end = RunInChild(c.Body);
    EXPECT_TRUE(end.Exited) << "ended by signal " << end.Signal;
    EXPECT_EQ(end.Code, 0);
    // The window system says it could not take out a window class still in use by the editor
    // left alive: a debug line, not an ending.
    EXPECT_EQ(WithoutLines(end.Stderr, "WinSys: "), WithoutLines(clean.Stderr, "WinSys: "));
  }
}

}  // namespace
