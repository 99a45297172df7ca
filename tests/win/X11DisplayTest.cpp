// The display connection coming and going, on X servers of the test's own: a display that cannot
// be opened and a lost connection are told in the debug log and by the status; the loss reaches
// every top-level once as WsWM_DISPLAYLOST; the next window shown connects again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/win/x11/WinSysX11.h"
#include "tests/support/XvfbServer.h"
#include "tests/win/WindowOptions.h"

namespace {

// Collects debug lines and each WsWM_DISPLAYLOST as window and wParam, the loss number.
struct TSeen {
  std::vector<std::string> DebugLines;
  std::vector<std::pair<WsHWND, WsWPARAM>> Losses;
};
// Listening is a free procedure with no context, so it reaches the record through this pointer,
// which is null outside a test.
TSeen* Seen = nullptr;

WsLRESULT Listening(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam) {
  if (message == WsWM_DISPLAYLOST && Seen) Seen->Losses.emplace_back(hwnd, wParam);
  return WsDefWindowProc(hwnd, message, wParam, lParam);
}

class X11Display : public ::testing::Test {
 protected:
  void SetUp() override {
    Seen = &Record;
    WsSetDebugSink([](void* context, const char* line) { static_cast<TSeen*>(context)->DebugLines.push_back(line); },
                   &Record);
    // Cleared before any backend is chosen in the test.
    unsetenv("STERVANE_HEADLESS");
  }
  void TearDown() override {
    WsSetDebugSink(nullptr, nullptr);
    Seen = nullptr;
  }
  // Chooses X11 on a display.
  static void UseDisplay(const std::string& name) {
    // DISPLAY is set before the backend is selected, so the connection goes to the test's server.
    setenv("DISPLAY", name.c_str(), 1);
    ASSERT_TRUE(WinSysSelectBackend(WsBackendX11));
  }
  WsHWND ShownWindow() {
    // The class is registered once per process and stays registered across tests.
    static const bool registered = [] {
      WsWNDCLASS windowClass{0, Listening, nullptr, "X11DisplayTest", nullptr};
      return WsRegisterClass(&windowClass);
    }();
    EXPECT_TRUE(registered);
    const WsCREATEWINDOW options = WindowOptions("X11DisplayTest", WsKindTopLevel, WsRECT{10, 10, 110, 60}, nullptr, WsWS_VISIBLE);
    return WsCreateWindow(&options);
  }
  // Waits and dispatches in rounds until done holds, giving up and returning false after five
  // seconds.
  static bool PumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      WsWaitMessage(10);
      WinSysProcessDue(nullptr);
      if (done()) return true;
    }
    return false;
  }
  size_t LinesWith(const std::string& part) const {
    size_t count = 0;
    for (const std::string& line : Record.DebugLines) count += line.find(part) != std::string::npos;
    return count;
  }

  TSeen Record;
};

TEST_F(X11Display, ADisplayThatCannotBeOpenedIsNamedInTheDebugLog) {
  std::string gone;
  {
    // The server stops when the block ends, so its name points at a display nobody serves.
    TXvfbServer ended({24, true, -1});
    ASSERT_TRUE(ended.Running());
    gone = ended.Name();
  }
  UseDisplay(gone);
  // Selecting the backend does not connect; the status stays none until an open is tried.
  EXPECT_EQ(WinSysDisplayStatus(), WsDisplayNone);
  EXPECT_FALSE(WinSysOpenDisplay());
  EXPECT_EQ(WinSysDisplayStatus(), WsDisplayUnreachable);
  EXPECT_EQ(LinesWith("cannot open the X display \"" + gone + "\""), 1u);
  // A window shown meanwhile lives in the books, on no server.
  const WsHWND hwnd = ShownWindow();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(WinSysX11WindowId(hwnd), 0u);
  WsDestroyWindow(hwnd);
}

TEST_F(X11Display, ALostConnectionIsToldOnceAndTheNextWindowShownConnectsAgain) {
  std::optional<TXvfbServer> server(std::in_place, TXvfbServer::TOptions{24, true, -1});
  ASSERT_TRUE(server->Running());
  const int number = server->Number();
  UseDisplay(server->Name());
  // Showing the first window connects, so both get X ids.
  const WsHWND first = ShownWindow(), second = ShownWindow();
  ASSERT_NE(WinSysX11WindowId(first), 0u);
  EXPECT_EQ(WinSysDisplayStatus(), WsDisplayOpen);

  // The server is stopped to cut the connection.
  server.reset();
  ASSERT_TRUE(PumpUntil([] { return WinSysDisplayStatus() == WsDisplayLost; }));
  // Its result is not checked; the comparison below catches a missing or extra loss.
  PumpUntil([&] { return Record.Losses.size() >= 2; });
  // One more pass, so a duplicate loss would show in the count.
  WinSysProcessDue(nullptr);
  EXPECT_EQ(Record.Losses, (std::vector<std::pair<WsHWND, WsWPARAM>>{{first, 1}, {second, 1}}));
  EXPECT_EQ(LinesWith("the X connection was lost"), 1u);
  EXPECT_TRUE(WsIsWindow(first)) << "our windows live on";
  EXPECT_EQ(WinSysX11WindowId(first), 0u);

  // The same display number, so DISPLAY still names the new server.
  server.emplace(TXvfbServer::TOptions{24, true, number});
  ASSERT_TRUE(server->Running());
  const WsHWND third = ShownWindow();
  EXPECT_NE(WinSysX11WindowId(third), 0u);
  EXPECT_EQ(WinSysDisplayStatus(), WsDisplayOpen);

  // A second loss has the next number.
  Record.Losses.clear();
  server.reset();
  ASSERT_TRUE(PumpUntil([] { return WinSysDisplayStatus() == WsDisplayLost; }));
  PumpUntil([&] { return Record.Losses.size() >= 3; });
  ASSERT_EQ(Record.Losses.size(), 3u);
  // Each top-level, old and new alike, hears the second loss with wParam 2.
  for (const auto& [hwnd, loss] : Record.Losses) EXPECT_EQ(loss, 2u);
  for (const WsHWND hwnd : {first, second, third}) WsDestroyWindow(hwnd);
}

}  // namespace
