// A host's stderr is for what its user can act on: loading the module, showing and hiding the
// editor, taking its picture and failing window-system calls on the way write nothing there
// (the debug log takes such lines). A program of its own: it owns the process's stderr.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/PlugModule.h"
#include "platform/win/WinSys.h"

namespace {

// Everything written to fd 2 while it lives.
class TCapturedStderr {
 public:
  TCapturedStderr() : Path(::testing::TempDir() + "stervane-host-stderr-" + std::to_string(getpid())) {
    std::fflush(stderr);
    Saved = dup(STDERR_FILENO);
    FILE* file = std::fopen(Path.c_str(), "w");
    dup2(fileno(file), STDERR_FILENO);
    std::fclose(file);
  }
  ~TCapturedStderr() { std::remove(Path.c_str()); }
  std::string Finish() {
    std::fflush(stderr);
    dup2(Saved, STDERR_FILENO);
    close(Saved);
    std::ifstream in(Path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string Path;
  int Saved = -1;
};

TEST(HostStderr, TheModuleAndTheWindowSystemWriteNothingAUserCannotActOn) {
  setenv("STERVANE_HEADLESS", "1", 1);
  unsetenv("STERVANE_DEBUG");
  TCapturedStderr captured;
  {
    TPlugModule module(std::string(STERVANE_DIST_DIR) + "/Plugins/PeltoPlug_x64.so");
    TStandInHost host{TStandInHost::TOptions{}};
    TPlugInstance plug(module, host, 1);
    WsWNDCLASS windowClass{0, WsDefWindowProc, nullptr, "HostStderrTest", nullptr};
    WsRegisterClass(&windowClass);
    WsCREATEWINDOW options{};
    options.className = "HostStderrTest";
    options.kind = WsKindTopLevel;
    options.width = 400;
    options.height = 110;
    const WsHWND window = WsCreateWindow(&options);
    plug.Request(0, 0, reinterpret_cast<intptr_t>(window));
    WsShowWindow(window, WsSW_SHOW);
    WinSysProcessDue(nullptr);
    std::vector<uint8_t> pixels(400 * 110 * 3);
    TSnapshotRecord record{pixels.data(), 400, 110, 0, 0, 0};
    plug.Request(35, 0, reinterpret_cast<intptr_t>(&record));
    plug.Request(0, 0, 0);
    WsDestroyWindow(window);
    // Failures of the window system on the way: one line each in the debug log, none here.
    EXPECT_FALSE(WsDestroyWindow(window));
    EXPECT_FALSE(WsShowWindow(nullptr, WsSW_SHOW));
  }
  const std::string written = captured.Finish();
  EXPECT_EQ(written.find("shared cursor library"), std::string::npos) << written;
  EXPECT_EQ(written.find("WinSys:"), std::string::npos) << written;
  EXPECT_EQ(written, "");
}

}  // namespace
