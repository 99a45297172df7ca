// The editor's context menu against the 16.7 ms frame: a right-click on the pan knob, the host's
// eight entries fetched through the stand-in host, the menu's level laid out, shown and painted,
// up to the first wait of its loop; then Escape closes it. One iteration is the whole round, an
// upper bound of the right-click until the first painted frame. Headless, at 1×, in a host
// window as a host shows the editor.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/ShownRoot.h"
#include "controls/CommonQuickControls_Selector.h"
#include "editor/SynthForm.h"
#include "menus/QuickPopupMenu.h"
#include "platform/host/HostWindow.h"
#include "platform/host/StandInHost.h"
#include "plugin/TestPlug.h"
#include "plugin/TestPlug_Params.h"

namespace {

struct TBenchEditor {
  TBenchEditor() {
    RunHeadlessFramework();
    for (int32_t n = 0; n < 8; ++n) Captions.push_back("Host entry " + std::to_string(n));
    for (const std::string& caption : Captions) Entries.push_back({caption.c_str(), 0});
    Host.AnswerHostCall = [this](const TStandInHost::TCallRecord& Call) -> int64_t {
      if (Call.Op != HO_GetParamMenuItem || Call.Value < 0 || Call.Value >= int64_t(Entries.size())) return 0;
      return reinterpret_cast<int64_t>(&Entries[size_t(Call.Value)]);
    };
    Window = CreateHostWindow(100, 100, 420, 130);
    Plug = new TTestPlug(1, Host.Services());
    Plug->HandleRequest(PR_Editor, 0, reinterpret_cast<intptr_t>(Window));
    const TCustomSelector& pan = *static_cast<TSynthEditorForm*>(Plug->EditorForm())->ParamControl(ParamPan);
    Pan = pan.ClientToScreen({pan.Width() / 2, pan.Height() / 2});
    WinSysHeadlessMouseMove(Pan.X, Pan.Y);
    for (int frame = 0; frame < 3; ++frame) {
      WinSysHeadlessAdvance(200);
      Application().ProcessMessages();
    }
  }

  std::vector<std::string> Captions;
  std::vector<TParamMenuItemRecord> Entries;
  TStandInHost Host{TStandInHost::TOptions{}};
  WsHWND Window = nullptr;
  TTestPlug* Plug = nullptr;
  TPoint Pan{};
};

// The first wait of the open menu's loop: the level has painted; Escape closes it.
struct TRound {
  bool Opened = false;
  static bool Feed(void* Context) {
    auto& round = *static_cast<TRound*>(Context);
    if (round.Opened) return false;
    round.Opened = OpenQuickPopupMenu() != nullptr;
    WinSysHeadlessKey(WsVK_ESCAPE, true, 0);
    WinSysHeadlessKey(WsVK_ESCAPE, false, 0);
    return true;
  }
};

void BM_ContextMenuOpen(benchmark::State& State) {
  static TBenchEditor bench;
  int32_t opened = 0;
  for (auto _ : State) {
    TRound round;
    WinSysHeadlessSetFeeder(&TRound::Feed, &round);
    // Apart from the last round's click, so that this one is no double-click.
    WinSysHeadlessAdvance(600);
    WinSysHeadlessMouseButton(WsButtonRight, true);
    WinSysHeadlessMouseButton(WsButtonRight, false);
    Application().ProcessMessages();
    WinSysHeadlessSetFeeder(nullptr, nullptr);
    opened += round.Opened;
  }
  if (opened != State.iterations()) State.SkipWithError("a right-click opened no menu");
}
BENCHMARK(BM_ContextMenuOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
