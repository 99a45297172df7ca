// A host that removes the effect and adds it again unloads the module and loads it anew in the
// same process, while the window system it shares stays loaded. Each round shows the editor in a
// host window, drags a knob and turns another by the wheel, puts the editor back into its own
// form (request 0 with value 0), then releases the instance and unloads.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/host/PlugModule.h"
#include "platform/native/VozuvIzuvOzuri/FontCacheAbi.h"
#include "platform/win/WinSysHeadless.h"

namespace {

constexpr size_t EditorHandleOffset = 24;
constexpr int32_t HostErrorOp = 85;

struct TPanelPoint {
  int32_t X, Y;
};
constexpr TPanelPoint Phase{173, 46}, Volume{367, 74}, Outside{-50, -50};

void Pump() {
  while (WinSysProcessDue(nullptr)) {
  }
}

// One frame of the manual clock: the control under the pointer is looked for once a frame.
void Frames(int32_t Count) {
  for (int32_t i = 0; i < Count; ++i) {
    WinSysHeadlessAdvance(16);
    Pump();
  }
}

constexpr const char* HostClass = "ModuleReloadTestHost";

WsHINSTANCE ThisModule() { return WsGetModuleInstance(reinterpret_cast<const void*>(&Pump)); }

class TEditorRound {
 public:
  explicit TEditorRound(TPlugInstance& Plug) : Plug(Plug) {
    WsCREATEWINDOW options{};
    options.className = HostClass;
    options.instance = ThisModule();
    options.kind = WsKindTopLevel;
    options.style = WsWS_VISIBLE;
    options.x = 100;
    options.y = 100;
    options.width = 420;
    options.height = 130;
    Host = WsCreateWindow(&options);
  }
  ~TEditorRound() { WsDestroyWindow(Host); }

  // Shows the editor in the host window and answers the panel's window.
  WsHWND Show() {
    EXPECT_EQ(Plug.Request(0, 0, reinterpret_cast<intptr_t>(Host)), 0);
    Pump();
    std::memcpy(&Panel, reinterpret_cast<const uint8_t*>(Plug.Object()) + EditorHandleOffset, sizeof Panel);
    return Panel;
  }
  void Hide() {
    EXPECT_EQ(Plug.Request(0, 0, 0), 0);
    Pump();
  }
  void Move(TPanelPoint At) {
    WsPOINT point{At.X, At.Y};
    WsClientToScreen(Panel, &point);
    WinSysHeadlessMouseMove(point.x, point.y);
    Frames(2);
  }
  void Button(bool Down) {
    WinSysHeadlessMouseButton(WsButtonLeft, Down);
    Pump();
  }
  void Drag(TPanelPoint From, int32_t Dy) {
    Move(From);
    Button(true);
    Move({From.X, From.Y + Dy});
    Button(false);
  }
  void Wheel(TPanelPoint At, int32_t Delta) {
    Move(At);
    WinSysHeadlessWheel(Delta, false);
    Pump();
  }

 private:
  TPlugInstance& Plug;
  WsHWND Host = nullptr;
  WsHWND Panel = nullptr;
};

// The cursors made from images since the record was cleared and not destroyed since (the window
// system's own cursors, made once at their first use, stay).
std::set<WsHCURSOR> CursorsLeft() {
  std::set<WsHCURSOR> left;
  WsRECORD entry{};
  for (uint32_t i = 0; i < WinSysHeadlessRecordCount(); ++i) {
    if (!WinSysHeadlessRecordAt(i, &entry)) continue;
    if (entry.kind == WsRecordCursorCreated) left.insert(entry.cursor);
    if (entry.kind == WsRecordCursorDestroyed) left.erase(entry.cursor);
  }
  std::erase_if(left, [](WsHCURSOR Cursor) {
    WsCURSORINFO info{};
    return WinSysHeadlessCursorInfo(Cursor, &info) && info.role != 0;
  });
  return left;
}

void CollectLine(void* Lines, const char* Line) { static_cast<std::vector<std::string>*>(Lines)->push_back(Line); }

// Another module of the process holding the shared animation timer, so the module's release
// does not close it: whatever the module left registered there would still tick.
class TOtherTimerUser {
 public:
  TOtherTimerUser() {
    Library = dlopen((std::string(STERVANE_DIST_DIR) + "/Shared/VozuvIzuvOzuri_x64.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!Library) return;
    if (auto acquire = reinterpret_cast<TAcquireSharedAnimTimer>(dlsym(Library, "AcquireSharedAnimTimer")))
      Timer = acquire();
  }
  ~TOtherTimerUser() {
    if (Timer) Timer->Release();
    if (Library) dlclose(Library);
  }
  ISharedAnimTimer* Timer = nullptr;

 private:
  void* Library = nullptr;
};

class ModuleReload : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    setenv("STERVANE_HEADLESS", "1", 1);
    WsWNDCLASS hostClass{};
    hostClass.className = HostClass;
    hostClass.procedure = WsDefWindowProc;
    hostClass.instance = ThisModule();
    ASSERT_TRUE(WsRegisterClass(&hostClass));
  }
  void TearDown() override {
    WsSetDebugSink(nullptr, nullptr);
    WsUnregisterClass(HostClass, ThisModule());
  }

  // Three rounds of load, show, drag, wheel, hide, release, unload.
  void PlayRounds() {
    const std::string path = std::string(STERVANE_DIST_DIR) + "/Plugins/PeltoPlug_x64.so";
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      TStandInHost host{TStandInHost::TOptions{}};
      DebugLines.emplace_back();
      WinSysHeadlessRecordClear();
      WsSetDebugSink(&CollectLine, &DebugLines.back());
      {
        TPlugModule module(path);
        TPlugInstance plug(module, host, round);
        TEditorRound editor(plug);
        const WsHWND panel = editor.Show();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(WsIsWindowVisible(panel));
        editor.Drag(Phase, -10);
        editor.Wheel(Volume, 120);
        editor.Move(Outside);
        Frames(200);  // every glide and fade runs to its end
        EXPECT_EQ(plug.Get(3), 40) << "the phase knob follows the drag";
        EXPECT_EQ(plug.Get(1), 272) << "the volume knob takes the wheel notch";
        editor.Hide();
      }
      ASSERT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the module stays mapped: nothing is reloaded";
      // The module's code is gone now: whatever it left behind runs here, or in the next round.
      Frames(10);
      WsSetDebugSink(nullptr, nullptr);
      EXPECT_TRUE(CursorsLeft().empty()) << "cursors the module drew outlive it";
      WsPOINTERSTATE pointer{};
      WinSysHeadlessPointerState(&pointer);
      EXPECT_FALSE(pointer.clipped) << "the pointer stays confined";
      for (const auto& call : host.HostCalls()) EXPECT_NE(call.Op, HostErrorOp) << "the host was told of an error";
      for (const std::string& line : DebugLines.back()) EXPECT_EQ(line.find("failed"), std::string::npos) << line;
      EXPECT_EQ(DebugLines.back(), DebugLines.front()) << "a reload logs what the first load did";
    }
  }

  std::vector<std::vector<std::string>> DebugLines;
};

TEST_F(ModuleReload, TheEditorWorksAsTheFirstTime) { PlayRounds(); }

TEST_F(ModuleReload, NothingOfTheModuleTicksInTheAnimationTimerAnotherModuleHolds) {
  TOtherTimerUser other;
  ASSERT_NE(other.Timer, nullptr);
  PlayRounds();
}

}  // namespace
