// The editor's requests through the built module: raw offsets, the stand-in host, no display.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/PlugModule.h"
#include "platform/win/WinSys.h"

namespace {

// Byte written around every buffer this file hands to the module, so a write past the expected end
// shows up as a changed guard.
constexpr uint8_t Guard = 0x7F;
// Byte offset in the instance object of the editor's window handle, which stays 0 until an editor
// exists.
constexpr size_t EditorHandleOffset = 24;

// Reads the handle with memcpy, so the offset needs no alignment and no knowledge of the object's
// type.
intptr_t EditorHandleOf(const TPlugInstance& Instance) {
  intptr_t handle = 0;
  std::memcpy(&handle, reinterpret_cast<const uint8_t*>(Instance.Object()) + EditorHandleOffset, sizeof handle);
  return handle;
}

void Pump() {
  // Loops until WinSysProcessDue reports nothing left to run, so work queued by a request has
  // finished before any check.
  while (WinSysProcessDue(nullptr)) {
  }
}

// What requests 5, 23, 25, 35, 50 and 99 answer and write.
struct TProbe {
  // Return values of requests 5, 23, 25, 35, 50 and 99, in that order, as Probe sends them.
  std::vector<intptr_t> Results;
  std::vector<int32_t> Size;       // request 5: the four int32 then the two, 0x7F7F7F7F when left alone
  int32_t SnapshotWidth = 0, SnapshotHeight = 0;
  // Starts true and is and-ed over both probes, so one overrun anywhere makes it false.
  bool GuardsIntact = true;
  bool operator==(const TProbe&) const = default;
};

// Sends the six requests in a fixed order and records what each answers and writes. Comparing
// whole TProbe values lets one expectation cover every request at once.
TProbe Probe(TPlugInstance& Instance) {
  TProbe probe;
  // Each buffer has one element more than the module should fill, and the extra one must keep its
  // guard value.
  std::vector<int32_t> four(5, 0x7F7F7F7F), two(3, 0x7F7F7F7F);
  probe.Results.push_back(Instance.Request(5, reinterpret_cast<intptr_t>(four.data()), reinterpret_cast<intptr_t>(two.data())));
  probe.Size = {four[0], four[1], four[2], four[3], two[0], two[1]};
  probe.GuardsIntact = four[4] == 0x7F7F7F7F && two[2] == 0x7F7F7F7F;
  probe.Results.push_back(Instance.Request(23, 11, 1));
  probe.Results.push_back(Instance.Request(25, 0, 2));
  // 400 by 110 pixels at three bytes each is 132000 bytes, followed by 8 guard bytes that must
  // survive the snapshot.
  std::vector<uint8_t> pixels(400 * 110 * 3 + 8, Guard);
  // WidthOut and HeightOut start at 0, so a request 35 that writes nothing leaves the snapshot
  // size at 0 by 0.
  TSnapshotRecord record{pixels.data(), 400, 110, 0x7F7F7F7F, 0, 0};
  probe.Results.push_back(Instance.Request(35, 0, reinterpret_cast<intptr_t>(&record)));
  probe.SnapshotWidth = record.WidthOut;
  probe.SnapshotHeight = record.HeightOut;
  probe.GuardsIntact = probe.GuardsIntact && record.Unused == 0x7F7F7F7F &&
                       std::memcmp(pixels.data() + 400 * 110 * 3, "\x7F\x7F\x7F\x7F\x7F\x7F\x7F\x7F", 8) == 0;
  probe.Results.push_back(Instance.Request(50, 0, 0));
  probe.Results.push_back(Instance.Request(99, 0, 0));
  return probe;
}

class ModuleEditorTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so every test shares one loaded module. The environment is
  // cleared before loading so that the window system picks its backend itself.
  static void SetUpTestSuite() {
    // No display at all, and no forced choice: the window system must manage on its own.
    unsetenv("DISPLAY");
    unsetenv("STERVANE_HEADLESS");
    Module = new TPlugModule(std::string(STERVANE_DIST_DIR) + "/Plugins/PeltoPlug_x64.so");
  }
  static void TearDownTestSuite() {
    delete Module;
    Module = nullptr;
  }
  std::unique_ptr<TPlugInstance> Create(int64_t Tag) { return std::make_unique<TPlugInstance>(*Module, Host, Tag); }

  static TPlugModule* Module;
  // A fresh host per test, so the host calls and hints checked at the end come only from that
  // test.
  TStandInHost Host{TStandInHost::TOptions{}};
};
TPlugModule* ModuleEditorTest::Module = nullptr;

TEST_F(ModuleEditorTest, RequestsBeforeShownHiddenAndWithTwoInstances) {
  // With no editor, only request 50 answers 1, the size buffers keep their guards and the snapshot
  // stays 0 by 0.
  const TProbe none{{0, 0, 0, 0, 1, 0}, {0x7F7F7F7F, 0x7F7F7F7F, 0x7F7F7F7F, 0x7F7F7F7F, 0x7F7F7F7F, 0x7F7F7F7F}, 0, 0, true};
  // With an editor, request 5 fills 400, 110, 400, 110 and 1, 1, and the snapshot is 400 by 110,
  // although request 35 still answers 0.
  const TProbe editor{{0, 0, 0, 0, 1, 0}, {400, 110, 400, 110, 1, 1}, 400, 110, true};
  auto first = Create(1);
  auto second = Create(2);
  struct TStep {
    const char* Name;
    TPlugInstance* Instance;
    // Request 0 is sent with this value as its last argument, and 0 places the editor in its own
    // form.
    intptr_t Show;  // -1: no request 0
    bool HandleSet;
    TProbe Expected;
  };
  // The order matters. The second instance is probed after the first was placed, so its result
  // shows nothing carried over. The last step checks that the first instance still answers after
  // the second was placed.
  const TStep steps[] = {
      {"before the editor is asked for", first.get(), -1, false, none},
      {"placed in its form (value 0)", first.get(), 0, true, editor},
      {"second instance, never shown", second.get(), -1, false, none},
      {"second instance placed", second.get(), 0, true, editor},
      {"first again after the second", first.get(), -1, true, editor},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Name);
    if (step.Show >= 0) {
      EXPECT_EQ(step.Instance->Request(0, 0, step.Show), 0);
    }
    // Pumps even when no request was sent, so deferred work from an earlier step cannot change the
    // result of a later one.
    Pump();
    EXPECT_EQ(EditorHandleOf(*step.Instance) != 0, step.HandleSet);
    EXPECT_EQ(Probe(*step.Instance), step.Expected);
  }
  // No display and no STERVANE_HEADLESS were set, so the window system must fall back to the
  // headless backend by itself.
  EXPECT_EQ(WinSysGetBackend(), WsBackendHeadless) << "no X connection without a display";
  // Host operations 72, 73 and 85 must never be called, in any step.
  for (const auto& call : Host.HostCalls()) {
    EXPECT_NE(call.Op, 72) << "no side inputs to announce";
    EXPECT_NE(call.Op, 73);
    EXPECT_NE(call.Op, 85) << "no error";
  }
  EXPECT_TRUE(Host.Hints().empty());
}

// A host that breaks the contract (no record, nowhere to write the size) gets 0 and nothing is
// written; the instance answers properly afterwards.
TEST_F(ModuleEditorTest, RequestsWithoutTheirBuffersAnswerZeroAndWriteNothing) {
  auto instance = Create(4);
  ASSERT_EQ(instance->Request(0, 0, 0), 0);
  Pump();
  // These buffers have exactly four and two elements, so any write would change a compared value.
  std::vector<int32_t> four(4, 0x7F7F7F7F), two(2, 0x7F7F7F7F);
  const std::vector<int32_t> untouchedFour = four, untouchedTwo = two;
  struct TCase {
    const char* Name;
    intptr_t Index, Value;
  };
  // Each case leaves at least one of the two pointers null, and request 5 must then answer 0 and
  // touch neither buffer.
  const TCase sizes[] = {{"request 5 with neither", 0, 0},
                         {"request 5 without the ratio", reinterpret_cast<intptr_t>(four.data()), 0},
                         {"request 5 without the size", 0, reinterpret_cast<intptr_t>(two.data())}};
  for (const TCase& c : sizes) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(instance->Request(5, c.Index, c.Value), 0);
    EXPECT_EQ(four, untouchedFour);
    EXPECT_EQ(two, untouchedTwo);
  }
  EXPECT_EQ(instance->Request(35, 0, 0), 0) << "request 35 without a record";
  const TProbe editor{{0, 0, 0, 0, 1, 0}, {400, 110, 400, 110, 1, 1}, 400, 110, true};
  // After the malformed requests, the same instance must give the full answers of a placed editor.
  EXPECT_EQ(Probe(*instance), editor);
}

TEST_F(ModuleEditorTest, ShownInAHostWindowAndHiddenAgain) {
  auto instance = Create(3);
  WsWNDCLASS windowClass{};
  windowClass.className = "ModuleEditorTestHost";
  windowClass.procedure = WsDefWindowProc;
  // The address of a function in this binary names the module instance that the class is
  // registered under.
  windowClass.instance = WsGetModuleInstance(reinterpret_cast<const void*>(&Pump));
  ASSERT_TRUE(WsRegisterClass(&windowClass));
  WsCREATEWINDOW options{};
  options.className = "ModuleEditorTestHost";
  options.instance = windowClass.instance;
  options.style = WsWS_VISIBLE;
  options.width = 500;
  options.height = 200;
  WsHWND host = WsCreateWindow(&options);
  ASSERT_NE(host, nullptr);
  // The host window's handle goes in as the value of request 0, which places the panel inside it.
  EXPECT_EQ(instance->Request(0, 0, reinterpret_cast<intptr_t>(host)), 0);
  Pump();
  const auto panel = reinterpret_cast<WsHWND>(EditorHandleOf(*instance));
  EXPECT_EQ(WsGetParent(panel), host);
  EXPECT_TRUE(WsIsWindowVisible(panel));
  // Value 0 takes the panel back out of the host window. The handle at the offset and the window
  // itself survive this.
  EXPECT_EQ(instance->Request(0, 0, 0), 0);
  Pump();
  EXPECT_EQ(EditorHandleOf(*instance), reinterpret_cast<intptr_t>(panel)) << "kept after hiding";
  EXPECT_TRUE(WsIsWindow(panel));
  EXPECT_NE(WsGetParent(panel), host) << "back in its form";
  EXPECT_EQ(Probe(*instance).SnapshotWidth, 400);
  // The instance is released first, while the host window still exists, and the class is
  // unregistered only after its window is destroyed.
  instance.reset();
  WsDestroyWindow(host);
  WsUnregisterClass("ModuleEditorTestHost", windowClass.instance);
}

}  // namespace
