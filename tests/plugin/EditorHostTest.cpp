// The framework base hosting the editor in-process: snapshots of a fixture panel, hints routed
// through the owning instance, errors with their trace, the host's idle time and the parameter
// menu.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "editor/SynthForm.h"
#include "framework/QuickControls.h"
#include "framework/QuickTimers.h"
#include "graphics/DIBmp.h"
#include "platform/toolkit/Exceptions.h"
#include "platform/toolkit/Menus.h"
#include "platform/win/WinSysHeadless.h"
#include "tests/plugin/EffectFixture.h"
#include "tests/plugin/HostWindow.h"

namespace {

// Casts the test plug's editor form to TSynthEditorForm and returns its synth panel, the form that
// the tests paint into and hang fixture controls on.
TWPControlForm* PanelOf(TTestPlug& Plug) {
  return static_cast<TSynthEditorForm*>(Plug.EditorForm())->SynthPanel();
}

// Paints pixel (x, y) as red x, green y, blue 7.
struct TPatternPainter {
  TWPControlForm* Panel;
  // Writes each pixel as 0xAARRGGBB. Pixel (3, 5) becomes 0xFF000007 | 3 << 16 | 5 << 8 =
  // 0xFF030507. x is masked because the 400-wide panel runs past 255; y is not, since the height
  // stays within 110.
  void Paint(void*) {
    TDIB& target = *Panel->QuickCanvas()->Target;
    for (int32_t y = 0; y < Panel->Height(); ++y)
      for (int32_t x = 0; x < Panel->Width(); ++x) target.PlotPixel(x, y, 0xFF000007u | uint32_t(x & 0xFF) << 16 | uint32_t(y) << 8);
  }
};

class EditorHostTest : public ::testing::Test {
 protected:
  // Instances go first, then the queue is pumped, so work left by their destruction is handled
  // inside this test.
  void TearDown() override {
    Plugs.clear();
    Pump();
  }
  // Tag marks the instance in the host's call records. The returned reference is to the pointed-to
  // instance, not to the vector slot.
  TTestPlug& AddPlug(int64_t Tag) {
    Plugs.push_back(CreateTestPlug(Host, Tag));
    return *Plugs.back();
  }
  // Keeps recorded host calls of one opcode, in the order the host received them.
  std::vector<TStandInHost::TCallRecord> CallsOf(int32_t Op) const {
    std::vector<TStandInHost::TCallRecord> calls;
    for (const auto& call : Host.HostCalls())
      if (call.Op == Op) calls.push_back(call);
    return calls;
  }

  TStandInHost Host{TStandInHost::TOptions{}};
  std::vector<TTestPlugPtr> Plugs;
};

TEST_F(EditorHostTest, SnapshotIsBottomUpBlueGreenRedWithinTheMaxima) {
  TTestPlug& plug = AddPlug(1);
  THostWindow host(0, 0);
  plug.HandleRequest(PR_Editor, 0, host.Id());
  TPatternPainter painter{PanelOf(plug)};
  PanelOf(plug)->OnPaint = MakeEvent<&TPatternPainter::Paint>(&painter);
  // Only the panel's own pattern: the controls would paint over it.
  for (int i = 0; i < PanelOf(plug)->ControlCount(); ++i) PanelOf(plug)->Controls(i)->SetVisible(false);
  // Width and Height of 0 mean the request must leave the record and the buffer as they were.
  struct TCase {
    const char* Name;
    int32_t MaxWidth, MaxHeight, WidthOut;
    int32_t Width, Height;  // what is written (0: nothing)
  };
  // The third case presets WidthOut to 7; a record whose output is already set is refused
  // untouched.
  const TCase cases[] = {{"whole panel", 400, 110, 0, 400, 110},
                         {"clipped to the maxima", 200, 50, 0, 200, 50},
                         {"width out already set", 400, 110, 7, 0, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Room for the whole panel plus 16 spare bytes, all 0x7F, so any byte the snapshot did not
    // write can be recognised.
    std::vector<uint8_t> pixels(400 * 110 * 3 + 16, 0x7F);
    // Unused is a sentinel that must survive; HeightOut is preset to 9 so a refused request can be
    // seen to leave it.
    TSnapshotRecord record{pixels.data(), c.MaxWidth, c.MaxHeight, 0x7F7F7F7F, c.WidthOut, 9};
    EXPECT_EQ(plug.HandleRequest(PR_Snapshot, 0, reinterpret_cast<intptr_t>(&record)), 0);
    EXPECT_EQ(record.Unused, 0x7F7F7F7F);
    if (c.Width == 0) {
      EXPECT_EQ(record.WidthOut, 7);
      EXPECT_EQ(record.HeightOut, 9);
      // Refused: not one byte of the buffer changed.
      EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0x7F), long(pixels.size()));
      continue;
    }
    EXPECT_EQ(record.WidthOut, c.Width);
    EXPECT_EQ(record.HeightOut, c.Height);
    const size_t written = size_t(c.Width) * c.Height * 3;
    for (int32_t y = 0; y < c.Height; ++y)
      for (int32_t x = 0; x < c.Width; ++x) {
        // Rows are stored bottom-up with a tight stride of Width * 3 bytes. With Height 50, panel
        // row y = 0 lands in stored row 49. The clipped case therefore holds the panel's top-left
        // 200 x 50.
        const uint8_t* p = &pixels[(size_t(c.Height - 1 - y) * c.Width + x) * 3];
        // Bytes are blue, green, red: 7, y, and x & 0xFF, matching the painter's pattern.
        ASSERT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{7, y, x & 0xFF})) << x << "," << y;
      }
    // Every byte after the written area, including the 16 spare ones, still holds 0x7F.
    EXPECT_EQ(std::count(pixels.begin() + long(written), pixels.end(), 0x7F), long(pixels.size() - written));
  }
}

// A control with a hint, and one that raises on a press.
class TFixtureControl : public TQuickGraphicControl {
 public:
  using TQuickGraphicControl::TQuickGraphicControl;
  bool Raises = false;

 protected:
  // Throws from inside the panel's mouse handling when Raises is set, so the error travels the
  // toolkit's reporting path to the host.
  void MouseDown(TMouseButton, TShiftState, int32_t, int32_t) override {
    if (Raises) throw Exception("The knob broke");
  }
};

// The hint's text after '|' is what the host receives: "|first knob" is reported as "first knob".
TFixtureControl* AddFixture(TTestPlug& Plug, const std::u16string& Hint) {
  auto* control = new TFixtureControl(PanelOf(Plug));
  control->SetBounds(10, 10, 50, 50);
  control->SetHint(Hint);
  control->SetParent(PanelOf(Plug));
  return control;
}

// One display frame of the headless clock: the animation timer ticks.
void Frame() {
  // 17 ms is about one frame at 60 Hz, enough for the animation timer to tick once.
  WinSysHeadlessAdvance(17);
  Pump();
}

TEST_F(EditorHostTest, HintsGoThroughTheInstanceOwningTheControl) {
  TTestPlug& first = AddPlug(11);
  TTestPlug& second = AddPlug(22);
  // The second host window sits 300 pixels lower. The pointer at (20, 320) is over the second knob
  // and at (20, 20) over the first, so the hints come in order 22, then 11.
  THostWindow firstHost(0, 0), secondHost(0, 300);
  AddFixture(first, u"|first knob");
  AddFixture(second, u"|second knob");
  first.HandleRequest(PR_Editor, 0, firstHost.Id());
  second.HandleRequest(PR_Editor, 0, secondHost.Id());
  WinSysHeadlessMouseMove(20, 320);
  Frame();
  WinSysHeadlessMouseMove(20, 20);
  Frame();
  const auto hints = Host.TaggedHints();
  ASSERT_GE(hints.size(), 2u);
  EXPECT_EQ(hints[hints.size() - 2], (std::pair<int64_t, std::string>{22, "second knob"}));
  EXPECT_EQ(hints.back(), (std::pair<int64_t, std::string>{11, "first knob"}));
}

TEST_F(EditorHostTest, MouseTrackerRunsExactlyWhileAnEditorIsShown) {
  TTestPlug& plug = AddPlug(1);
  THostWindow host(0, 0);
  AddFixture(plug, u"|knob");
  const auto& helper = TPlugHelper::Instance();
  struct TStep {
    intptr_t Window;
    bool Tracking;
  };
  // Shown, hidden, shown again: tracking and the list of editor instances follow each step, not
  // just the first.
  const TStep steps[] = {{host.Id(), true}, {0, false}, {host.Id(), true}};
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Window ? "shown" : "hidden");
    plug.HandleRequest(PR_Editor, 0, step.Window);
    EXPECT_EQ(helper.Tracking, step.Tracking);
    EXPECT_EQ(helper.EditorInstances.size(), step.Tracking ? 1u : 0u);
  }
  // Hidden: the pointer over where the knob was sends nothing.
  plug.HandleRequest(PR_Editor, 0, 0);
  const size_t before = Host.Hints().size();
  WinSysHeadlessMouseMove(30, 30);
  Frame();
  EXPECT_EQ(Host.Hints().size(), before);
}

// Load base of the module holding Address, or 0 when dladdr finds none.
uintptr_t ModuleBaseOf(const void* Address) {
  Dl_info info{};
  return dladdr(Address, &info) ? reinterpret_cast<uintptr_t>(info.dli_fbase) : 0;
}

TEST_F(EditorHostTest, AnErrorFromAClickReachesTheHostOnceWithItsTrace) {
  AddPlug(1);
  TTestPlug& newest = AddPlug(2);
  THostWindow host(0, 0);
  TFixtureControl* knob = AddFixture(newest, u"");
  knob->Raises = true;
  newest.HandleRequest(PR_Editor, 0, host.Id());
  Pump();
  // Move, press and release over the knob at (20, 20), then pump so the raised error is handled.
  const auto click = [&] {
    WinSysHeadlessMouseMove(20, 20);
    WinSysHeadlessMouseButton(WsButtonLeft, true);
    WinSysHeadlessMouseButton(WsButtonLeft, false);
    Pump();
  };
  click();
  const auto reports = CallsOf(HO_ReportException);
  ASSERT_EQ(reports.size(), 1u);
  // The error goes out through the newest instance, not through the one whose panel raised it.
  EXPECT_EQ(reports[0].Tag, 2) << "through the newest instance";
  const auto errors = Host.Errors();
  ASSERT_EQ(errors.size(), 1u);
  std::istringstream text(errors[0]);
  std::string message;
  std::getline(text, message);
  EXPECT_EQ(message, "The knob broke");
  std::string trace((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
  // Each trace line is two 16-digit hex numbers, a colon, text, and a closing '\r'.
  const std::regex line("^[0-9A-Fa-f]{16}:[0-9A-Fa-f]{16}: [^\r\n]*\r");
  int lines = 0;
  uintptr_t firstBase = 0;
  // Walks the trace one '\r'-ended entry at a time; the first entry's leading number is kept as a
  // module base.
  for (size_t at = 0; at < trace.size(); ++lines) {
    const size_t end = trace.find('\r', at);
    ASSERT_NE(end, std::string::npos);
    const std::string entry = trace.substr(at, end + 1 - at);
    ASSERT_TRUE(std::regex_match(entry, line)) << entry;
    if (lines == 0) firstBase = std::stoull(entry.substr(0, 16), nullptr, 16);
    at = end + 1;
  }
  EXPECT_GT(lines, 0);
  EXPECT_LE(lines, 128);
  // The throw sits in TFixtureControl::MouseDown in this program, so the first frame's base equals
  // the base of the module holding AddFixture.
  EXPECT_EQ(firstBase, ModuleBaseOf(reinterpret_cast<const void*>(&AddFixture))) << "raised in this program";
  // The newest instance goes: its errors pass to the one that remains.
  newest.HandleRequest(PR_Editor, 0, 0);
  Plugs.pop_back();
  TTestPlug& remaining = *Plugs.back();
  TFixtureControl* other = AddFixture(remaining, u"");
  other->Raises = true;
  remaining.HandleRequest(PR_Editor, 0, host.Id());
  click();
  const auto after = CallsOf(HO_ReportException);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[1].Tag, 1);
}

TEST_F(EditorHostTest, DrainingTheQueueGivesTheHostIdleTimeThroughTheFirstInstance) {
  AddPlug(31);
  AddPlug(32);
  THostWindow host(0, 0);
  Pump();
  const size_t before = CallsOf(HO_Idle).size();
  // Two posted messages make one queue to drain; draining it yields exactly one idle call to the
  // host.
  WsPostMessage(host.Window, WsWM_USER + 5, 0, 0);
  WsPostMessage(host.Window, WsWM_USER + 6, 0, 0);
  Pump();
  Pump();  // nothing taken since: no second pass
  const auto idle = CallsOf(HO_Idle);
  ASSERT_EQ(idle.size(), before + 1) << "one pass per drained queue";
  // The idle call carries the first instance's tag, 31, although 32 was added later.
  EXPECT_EQ(idle.back().Tag, 31);
}

// ---- menu navigation (request 23) with a stand-in for the open popup menu

std::vector<WsWPARAM>& MenuKeys() {
  static std::vector<WsWPARAM> keys;
  return keys;
}

WsLRESULT MenuProcedure(WsHWND Window, uint32_t Message, WsWPARAM WParam, WsLPARAM LParam) {
  if (Message == WsWM_KEYDOWN) MenuKeys().push_back(WParam);
  return WsDefWindowProc(Window, Message, WParam, LParam);
}

// Global because the seam's replacement is a capture-less lambda, which can reach only globals.
WsHWND OpenMenu = nullptr;

TEST_F(EditorHostTest, MenuNavigationBecomesKeysForTheOpenMenu) {
  TTestPlug& plug = AddPlug(1);
  // Before the seam is replaced no menu is reported open, and the request is answered 0.
  EXPECT_EQ(plug.HandleRequest(PR_MenuNavigation, 11, 1), 0) << "no menu is open";
  WsWNDCLASS windowClass{};
  windowClass.className = "EditorHostTestMenu";
  windowClass.procedure = MenuProcedure;
  ASSERT_TRUE(WsRegisterClass(&windowClass));
  WsCREATEWINDOW options{};
  options.className = "EditorHostTestMenu";
  options.kind = WsKindPopup;
  options.width = options.height = 10;
  OpenMenu = WsCreateWindow(&options);
  // The seam's own function is saved and put back at the end, so later tests see the real menus.
  const auto quickMenus = OpenMenuSeam().TopLevelWindow;
  OpenMenuSeam().TopLevelWindow = [] { return OpenMenu; };
  struct TCase {
    intptr_t Code, Step, Result;
    std::vector<WsWPARAM> Keys;
  };
  // Code and step map to at most one key; the step's sign sets the direction, so step -2 sends a
  // single UP. Step 0 sends nothing yet answers 1, and code 12 is answered 0 with no key.
  const TCase cases[] = {
      {0, 1, 1, {WsVK_DOWN}},   {7, -2, 1, {WsVK_UP}},    {3, 0, 1, {}},           {10, 1, 1, {WsVK_RETURN}},
      {11, 1, 1, {WsVK_ESCAPE}}, {11, 0, 1, {}},           {13, 1, 1, {WsVK_UP}},   {41, 1, 1, {WsVK_DOWN}},
      {42, 1, 1, {WsVK_LEFT}},   {43, 1, 1, {WsVK_RIGHT}}, {43, -1, 1, {}},         {12, 1, 0, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Code) + " " + std::to_string(c.Step));
    MenuKeys().clear();
    EXPECT_EQ(plug.HandleRequest(PR_MenuNavigation, c.Code, c.Step), c.Result);
    EXPECT_EQ(MenuKeys(), c.Keys);
  }
  OpenMenuSeam().TopLevelWindow = quickMenus;
  WsDestroyWindow(OpenMenu);
  WsUnregisterClass("EditorHostTestMenu", WsGetModuleInstance(reinterpret_cast<const void*>(&MenuProcedure)));
}

// ---- the parameter menu

struct THostMenu {
  std::vector<TParamMenuItemRecord> Items;
  // Only in-range parameter-menu queries get an item; any other call, or an index past the end,
  // gets 0.
  int64_t Answer(const TStandInHost::TCallRecord& Call) {
    if (Call.Op != HO_GetParamMenuItem || Call.Value >= int64_t(Items.size())) return 0;
    return reinterpret_cast<int64_t>(&Items[size_t(Call.Value)]);
  }
};

TEST_F(EditorHostTest, BuildParamMenuKeepsOwnItemsAndAppendsTheHosts) {
  TTestPlug& plug = AddPlug(1);
  // The flags set state: 2 checks an item, 1 disables it. The last caption holds the byte pair C3
  // 28, which must become U+FFFD followed by '('.
  THostMenu menu{{{"Link", 0}, {"Checked", 2}, {"Off", 1}, {"Bad \xC3\x28 text", 3}}};
  Host.AnswerHostCall = [&](const TStandInHost::TCallRecord& Call) { return menu.Answer(Call); };
  struct TCase {
    const char* Name;
    int32_t KeepCount;
    bool SeparatorHidden;
  };
  // With two kept, the kept separator at index 1 is hidden. With none kept, all three existing
  // items go.
  const TCase cases[] = {{"keep none", 0, false}, {"keep two", 2, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMenuItem items(nullptr);
    for (const char16_t* caption : {u"Reset", u"-", u"Old host item"}) {
      auto* item = new TMenuItem(nullptr);
      item->SetCaption(caption);
      items.Add(item);
    }
    // A second call drops the first call's host items and numbers from 0 again.
    for (int call = 0; call < 2; ++call) BuildParamMenu(plug, items, 3, c.KeepCount, {});
    // KeepCount items are kept, plus the host's four, even after two calls.
    ASSERT_EQ(items.Count(), c.KeepCount + 4);
    if (c.KeepCount > 0) {
      EXPECT_EQ(items.Items(1)->Visible(), !c.SeparatorHidden);
    }
    const TMenuItem& first = *items.Items(c.KeepCount);
    EXPECT_EQ(first.Caption(), u"Link");
    EXPECT_EQ(first.Tag(), 0);
    EXPECT_TRUE(items.Items(c.KeepCount + 1)->Checked());
    EXPECT_FALSE(items.Items(c.KeepCount + 2)->Enabled());
    EXPECT_EQ(items.Items(c.KeepCount + 3)->Caption(), u"Bad \uFFFD( text");
    EXPECT_EQ(items.Items(c.KeepCount + 3)->Tag(), 3);
  }
  // Each host query carries the parameter index passed as BuildParamMenu's third argument.
  for (const auto& call : CallsOf(HO_GetParamMenuItem)) EXPECT_EQ(call.Index, 3);
}

}  // namespace
