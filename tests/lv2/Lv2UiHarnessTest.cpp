// The editor as an LV2 host loads it: stervane_ui.so from the built bundle inside a plain X
// window of the test's own, on the display STERVANE_X11_DISPLAY names (skipped without one). The
// server's pixels of the editor's window are compared with request 35 of a fresh instance of the
// module set to the same values before it was shown and settled. The cases that watch knobs move skip, saying so, while the
// editor draws no controls.

#include <gtest/gtest.h>
#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/PlugModule.h"
#include "platform/win/WinSys.h"
#include "tests/lv2/Lv2UiTestHost.h"

namespace {

constexpr uint32_t PortVolume = 5, PortPhase = 7, PortInversion = 9;
// Knob centres on the panel at 96 PPI.
constexpr int PhaseX = 173, PhaseY = 46, VolumeX = 367, VolumeY = 74, PanX = 306, PanY = 74;
// The inversion lamps: one column, NONE above LEFT above RIGHT.
constexpr int InversionX = 243, InversionNoneY = 25, InversionRightY = 57;

class Lv2UiHarness : public testing::Test {
 protected:
  void SetUp() override {
    if (!Probe.Connected()) GTEST_SKIP() << "STERVANE_X11_DISPLAY names no display";
    setenv("DISPLAY", std::getenv("STERVANE_X11_DISPLAY"), 1);
    unsetenv("STERVANE_HEADLESS");
    ReferenceWindow = Probe.MakeWindow(600, 600, 500, 300);
    Module = LoadBundleModule();
  }

  // The knobs show their values: pictures at two volumes differ.
  bool EditorDrawsControls() {
    int32_t width = 0, height = 0;
    TParamValues silent = DefaultParams;
    silent[1] = 0;
    return ReferencePicture(*Module, DefaultParams, width, height) != ReferencePicture(*Module, silent, width, height);
  }

  std::vector<uint32_t> Picture(const TLv2UiUnderTest& Ui) { return Probe.Pixels(Ui.Widget(), 400, 110); }

  // A fresh instance's editor with Values set before it was shown, shown and settled. Making it
  // pumps the window system, so the editors under test run on meanwhile.
  std::vector<uint32_t> Reference(const TParamValues& Values) {
    int32_t width = 0, height = 0;
    return ReferencePicture(*Module, Values, width, height, ReferenceWindow);
  }

  // Idles until the editor's pixels equal Expected, for at most Ms.
  bool ShowsWithin(TLv2UiUnderTest& Ui, const std::vector<uint32_t>& Expected, int Ms) {
    for (int waited = 0; waited <= Ms; waited += 5) {
      if (Picture(Ui) == Expected) return true;
      Ui.IdleFor(5);
    }
    return false;
  }

  static std::vector<std::string> Notes(const TLv2UiUnderTest& Ui) {
    std::vector<std::string> notes;
    for (const auto& [type, text] : Ui.LogEntries)
      if (type == LV2_LOG__Note) notes.push_back(text);
    return notes;
  }
  static size_t Errors(const TLv2UiUnderTest& Ui) {
    return size_t(std::count_if(Ui.LogEntries.begin(), Ui.LogEntries.end(),
                                [](const auto& Entry) { return Entry.first == LV2_LOG__Error; }));
  }

  TX11Probe Probe;
  TUridMap Urids;
  xcb_window_t ReferenceWindow = 0;  // where reference editors are shown, away from the pointer
  // Loaded for the whole test, as a host's audio side keeps it while its editor comes and goes.
  std::unique_ptr<TPlugModule> Module;
};

TEST_F(Lv2UiHarness, ShowsThePanelInTheHostsWindowAtItsOwnSize) {
  const xcb_window_t parent = Probe.MakeWindow(0, 0, 500, 300);
  auto ui = std::make_unique<TLv2UiUnderTest>(Urids, parent, DefaultParams);
  ASSERT_TRUE(ui->Made());
  EXPECT_EQ(Probe.Children(parent), std::vector<xcb_window_t>{ui->Widget()});
  EXPECT_EQ(Probe.Property(ui->Widget(), XCB_ATOM_WM_NAME), "Stervane editor");
  EXPECT_TRUE(ui->Resizes.empty()) << "the size is known once the panel is shown";

  ui->Idle();
  EXPECT_EQ(ui->Resizes, (std::vector<std::pair<int, int>>{{400, 110}}));
  xcb_size_hints_t hints{};
  ASSERT_TRUE(xcb_icccm_get_wm_normal_hints_reply(
      Probe.X(), xcb_icccm_get_wm_normal_hints(Probe.X(), ui->Widget()), &hints, nullptr));
  const uint32_t fixed = XCB_ICCCM_SIZE_HINT_P_MIN_SIZE | XCB_ICCCM_SIZE_HINT_P_MAX_SIZE | XCB_ICCCM_SIZE_HINT_BASE_SIZE;
  EXPECT_EQ(hints.flags & fixed, fixed);
  EXPECT_EQ(std::vector<int32_t>({hints.min_width, hints.min_height, hints.max_width, hints.max_height,
                                  hints.base_width, hints.base_height}),
            std::vector<int32_t>({400, 110, 400, 110, 400, 110}));
  EXPECT_TRUE(ShowsWithin(*ui, Reference(DefaultParams), 1000));

  ui->IdleFor(100);
  EXPECT_EQ(ui->Resizes.size(), 1u) << "asked once";
  EXPECT_TRUE(ui->Writes.empty()) << "showing edits nothing";
  EXPECT_EQ(Errors(*ui), 0u);

  // Closing takes our window out of the host's; the host's window stays.
  ui.reset();
  for (int tries = 0; tries < 100 && !Probe.Children(parent).empty(); ++tries) usleep(10000);
  EXPECT_TRUE(Probe.Children(parent).empty());
}

TEST_F(Lv2UiHarness, OpensAgainAfterClosing) {
  const xcb_window_t parent = Probe.MakeWindow(0, 0, 500, 300);
  const std::vector<uint32_t> expected = Reference(DefaultParams);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    TLv2UiUnderTest ui(Urids, parent, DefaultParams);
    ASSERT_TRUE(ui.Made());
    ui.Idle();
    EXPECT_TRUE(ShowsWithin(ui, expected, 1000));
    EXPECT_EQ(Errors(ui), 0u);
  }
}

TEST_F(Lv2UiHarness, RefusesWithoutEitherFeatureItNeeds) {
  struct TCase {
    const char* Missing;
    bool OfferParent, OfferIdleCalls;
  };
  for (const TCase& test : {TCase{"ui:parent", false, true}, TCase{"ui:idleInterface", true, false}}) {
    SCOPED_TRACE(test.Missing);
    const xcb_window_t parent = test.OfferParent ? Probe.MakeWindow(0, 0, 500, 300) : 0;
    TLv2UiUnderTest ui(Urids, parent, DefaultParams, test.OfferIdleCalls);
    EXPECT_FALSE(ui.Made());
    ASSERT_EQ(ui.LogEntries.size(), 1u);
    EXPECT_EQ(ui.LogEntries[0].first, LV2_LOG__Error);
    EXPECT_NE(ui.LogEntries[0].second.find(test.Missing), std::string::npos) << ui.LogEntries[0].second;
    if (parent) {
      EXPECT_TRUE(Probe.Children(parent).empty()) << "nothing is left in the host's window";
    }
  }
}

TEST_F(Lv2UiHarness, InitialValuesJumpAndHostChangesGlide) {
  if (!EditorDrawsControls()) GTEST_SKIP() << "the editor draws no controls yet: no knob to watch";
  TParamValues values = {-128, 0, 96, 300, 0, 2};
  const std::vector<uint32_t> opened = Reference(values);
  values[1] = 320;
  const std::vector<uint32_t> turnedUp = Reference(values);
  values[1] = 0;
  const xcb_window_t parent = Probe.MakeWindow(0, 0, 500, 300);
  TLv2UiUnderTest ui(Urids, parent, values);
  ASSERT_TRUE(ui.Made());
  ui.Idle();
  // A glide from the defaults would take a quarter of a second; the values are there at once.
  EXPECT_TRUE(ShowsWithin(ui, opened, 40));

  ui.PortEvent(PortVolume, 320.0f);
  ui.IdleFor(60);
  EXPECT_NE(Picture(ui), turnedUp) << "the knob is still on its way";
  EXPECT_TRUE(ShowsWithin(ui, turnedUp, 2000));
  EXPECT_TRUE(ui.Writes.empty()) << "a host change goes nowhere else";
}

TEST_F(Lv2UiHarness, EchoesDelayedByThreeIdleCallsCauseNoBackwardJumpMidDrag) {
  if (!EditorDrawsControls()) GTEST_SKIP() << "the editor draws no controls yet: no knob to drag";
  const xcb_window_t parent = Probe.MakeWindow(0, 0, 500, 300);
  TLv2UiUnderTest ui(Urids, parent, DefaultParams);
  ASSERT_TRUE(ui.Made());
  ui.EchoDelay = 3;
  ASSERT_TRUE(ShowsWithin(ui, Reference(DefaultParams), 1000));
  ASSERT_TRUE(XDoTool("mousemove " + std::to_string(PhaseX) + " " + std::to_string(PhaseY) + " mousedown 1"));
  ui.IdleFor(30);
  for (int step = 0; step < 10; ++step) {
    ASSERT_TRUE(XDoTool("mousemove_relative -- 0 -1"));
    ui.Idle();
    ui.Idle();
  }
  ASSERT_TRUE(XDoTool("mouseup 1"));
  ui.IdleFor(100);
  // Off the editor, so the knob is not hovered when it is compared.
  ASSERT_TRUE(XDoTool("mousemove 1200 1000"));
  ui.IdleFor(100);

  std::vector<float> phase;
  for (const TUiWrite& write : ui.Writes)
    if (write.Port == PortPhase) phase.push_back(write.Value);
  ASSERT_GE(phase.size(), 2u) << "the drag wrote the phase";
  for (size_t i = 1; i < phase.size(); ++i) EXPECT_GT(phase[i], phase[i - 1]) << "write " << i;
  TParamValues last = DefaultParams;
  last[3] = int32_t(phase.back());
  // With the pointer gone, once the hover light has faded.
  EXPECT_TRUE(ShowsWithin(ui, Reference(last), 3000)) << "the knob rests where the drag left it";
}

// The editor uses no keys: pressed with the pointer over it, they reach the host's window as key
// events, as if the editor were not there.
TEST_F(Lv2UiHarness, KeysPressedOverTheEditorReachTheHostsWindow) {
  const xcb_window_t parent = Probe.MakeWindow(0, 0, 500, 300);
  Probe.ListenForKeys(parent);
  TLv2UiUnderTest ui(Urids, parent, DefaultParams);
  ASSERT_TRUE(ui.Made());
  ASSERT_TRUE(ShowsWithin(ui, Reference(DefaultParams), 1000));
  Probe.TakeKeys();
  ASSERT_TRUE(XDoTool("mousemove 200 100 key space"));
  ui.IdleFor(100);
  const std::vector<xcb_key_press_event_t> keys = Probe.TakeKeys();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].response_type & 0x7F, XCB_KEY_PRESS);
  EXPECT_EQ(keys[1].response_type & 0x7F, XCB_KEY_RELEASE);
  for (const xcb_key_press_event_t& key : keys) {
    EXPECT_EQ(key.event, parent);
    EXPECT_EQ(key.detail, keys[0].detail) << "the same key";
    EXPECT_EQ(key.state & (XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1), 0);
    EXPECT_EQ(key.root_x, 200);
    EXPECT_EQ(key.root_y, 100);
  }
  EXPECT_NE(keys[0].detail, 0);
  EXPECT_EQ(Errors(ui), 0u);
}

// The user clicks RIGHT, then NONE; later the host loads a preset with RIGHT. Whether or not the
// host repeated the clicks, the editor follows the preset.
TEST_F(Lv2UiHarness, AHostChangeToAValueWrittenEarlierIsFollowed) {
  if (!EditorDrawsControls()) GTEST_SKIP() << "the editor draws no controls yet: no lamp to click";
  TParamValues right = DefaultParams;
  right[5] = 2;
  const std::vector<uint32_t> expected = Reference(right);
  for (const int echoDelay : {-1, 3}) {
    SCOPED_TRACE(echoDelay < 0 ? "a host that never repeats the editor's writes" : "a host that repeats them");
    const xcb_window_t parent = Probe.MakeWindow(0, 0, 500, 300);
    TLv2UiUnderTest ui(Urids, parent, DefaultParams);
    ASSERT_TRUE(ui.Made());
    ui.EchoDelay = echoDelay;
    ui.IdleFor(200);
    for (const int y : {InversionRightY, InversionNoneY}) {
      ASSERT_TRUE(XDoTool("mousemove " + std::to_string(InversionX) + " " + std::to_string(y) + " click 1"));
      ui.IdleFor(100);
    }
    std::vector<float> inversion;
    for (const TUiWrite& write : ui.Writes)
      if (write.Port == PortInversion) inversion.push_back(write.Value);
    ASSERT_EQ(inversion, (std::vector<float>{2, 0}));
    ASSERT_TRUE(XDoTool("mousemove 1200 1000"));
    // Long after any echo of the clicks.
    ui.IdleFor(700);
    ui.PortEvent(PortInversion, 2);
    EXPECT_TRUE(ShowsWithin(ui, expected, 3000)) << "the editor shows RIGHT";
    EXPECT_EQ(ui.Writes.size(), 2u) << "following the host writes nothing back";
  }
}

TEST_F(Lv2UiHarness, ClosingMidDragLeavesThePointerShown) {
  if (!EditorDrawsControls()) GTEST_SKIP() << "the editor draws no controls yet: no knob to drag";
  const xcb_window_t parent = Probe.MakeWindow(0, 0, 500, 300);
  auto ui = std::make_unique<TLv2UiUnderTest>(Urids, parent, DefaultParams);
  ASSERT_TRUE(ui->Made());
  ui->IdleFor(200);
  ASSERT_TRUE(XDoTool("mousemove " + std::to_string(PhaseX) + " " + std::to_string(PhaseY) + " mousedown 1"));
  ui->IdleFor(50);
  ASSERT_TRUE(XDoTool("mousemove_relative -- 0 -3"));
  ui->IdleFor(50);
  ASSERT_FALSE(ui->Writes.empty()) << "the drag is under way";
  ui.reset();
  // The window system's count of hidden pointers, read by showing once more and taken back.
  const int32_t shown = WsShowCursor(true);
  WsShowCursor(false);
  EXPECT_EQ(shown, 1) << "the pointer stays hidden";
  XDoTool("mouseup 1");
}

TEST_F(Lv2UiHarness, TwoEditorsInOneProcessKeepTheirHintsApart) {
  if (!EditorDrawsControls()) GTEST_SKIP() << "the editor draws no controls yet: nothing gives a hint";
  const xcb_window_t top = Probe.MakeWindow(0, 0, 500, 300), bottom = Probe.MakeWindow(0, 400, 500, 300);
  TLv2UiUnderTest first(Urids, top, DefaultParams), second(Urids, bottom, DefaultParams);
  ASSERT_TRUE(first.Made() && second.Made());
  auto idleBoth = [&](int Ms) {
    for (int waited = 0; waited < Ms; waited += 10) {
      first.IdleFor(5);
      second.IdleFor(5);
    }
  };
  idleBoth(100);
  auto mentions = [](const std::vector<std::string>& Notes, const std::string& Word) {
    return std::any_of(Notes.begin(), Notes.end(), [&](const std::string& Note) { return Note.find(Word) != std::string::npos; });
  };

  ASSERT_TRUE(XDoTool("mousemove " + std::to_string(VolumeX) + " " + std::to_string(400 + VolumeY)));
  idleBoth(300);
  EXPECT_TRUE(mentions(Notes(second), "Volume"));
  EXPECT_TRUE(Notes(first).empty());

  ASSERT_TRUE(XDoTool("mousemove " + std::to_string(PanX) + " " + std::to_string(PanY)));
  idleBoth(300);
  EXPECT_TRUE(mentions(Notes(first), "Panning"));
  EXPECT_FALSE(mentions(Notes(second), "Panning"));
}

}  // namespace
