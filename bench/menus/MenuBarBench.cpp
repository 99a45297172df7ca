// A menu bar switching from one open cell to the next, against the 16.7 ms frame: Right in the
// open menu closes it, the bar posts its open message and the next cell's menu opens and paints
// its first frame. Headless, at 1×, the open menu's loop waiting for each key in turn.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/ShownRoot.h"
#include "framework/QuickDispMetrics.h"
#include "menus/NewMenu.h"
#include "menus/QuickPopupMenu.h"
#include "platform/toolkit/Forms.h"

namespace {

// File, Edit, View and Help, eight items each.
struct TBenchBar {
  TBenchBar() {
    RunHeadlessFramework();
    Form->SetBounds(100, 100, 600, 300);
    Form->Show();
    for (const char16_t* caption : {u"&File", u"&Edit", u"&View", u"&Help"}) {
      auto* top = new TQuickMenuItem(&Menu);
      top->SetCaption(caption);
      Menu.Items()->Add(top);
      for (int32_t index = 0; index < 8; ++index) {
        auto* item = new TQuickMenuItem(&Menu);
        const std::string text = "&Item " + std::to_string(index);
        item->SetCaption(std::u16string(text.begin(), text.end()));
        top->Add(item);
      }
    }
    Bar->SetParent(Form.get());
    Bar->SetBounds(0, 0, 600, 24);
    Bar->SetMirrorMenu(&Menu);
    Bar->Handle();
    Application().ProcessMessages();
  }

  TQuickPopupMenu Menu{nullptr};
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TNewMenu* Bar = new TNewMenu(Form.get());
};

// Each wait of an open menu's loop is the end of one switch: the next key goes in, or Escape.
struct TSwitching {
  benchmark::State& State;
  TBenchBar& Bench;
  int32_t Switches = 0;
  bool Done = false;
  static bool Feed(void* Context) {
    auto& self = *static_cast<TSwitching*>(Context);
    if (!self.Done && self.Bench.Bar->InPopup() && self.State.KeepRunning()) {
      ++self.Switches;
      WinSysHeadlessKey(WsVK_RIGHT, true, 0);
      WinSysHeadlessKey(WsVK_RIGHT, false, 0);
    } else {
      self.Done = true;
      WinSysHeadlessKey(WsVK_ESCAPE, true, 0);
    }
    return true;
  }
};

void BM_MenuBarSwitch(benchmark::State& State) {
  TBenchBar bench;
  const int32_t animations = AnimationLevel;
  SetAnimationLevel(0);
  TSwitching switching{State, bench};
  WinSysHeadlessSetFeeder(&TSwitching::Feed, &switching);
  WsPostMessage(bench.Bar->Handle(), NewMenuOpenMessage, 0, 0);
  Application().ProcessMessages();
  WinSysHeadlessSetFeeder(nullptr, nullptr);
  WinSysHeadlessKey(WsVK_ESCAPE, false, 0);
  Application().ProcessMessages();
  SetAnimationLevel(animations);
  if (switching.Switches == 0) State.SkipWithError("no menu of the bar opened");
}
BENCHMARK(BM_MenuBarSwitch)->Unit(benchmark::kMicrosecond);

}  // namespace
