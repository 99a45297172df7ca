// The editor form shown in a headless host window, painted through the window system as on
// screen: a full repaint, one 1-pixel phase-knob drag step (OnChange, the host stand-in, the
// invalidation and the composed repaint), four knobs gliding after a preset change (per tick) and
// one tick of a lamp's flash, at 1x (96 PPI) and 2x (192 PPI). Compare each with a 16.7 ms frame.
// Run from the build tree with STERVANE_REGISTRY naming the test settings store:
//   STERVANE_REGISTRY=build/tests/registry.reg build/bench/editor/editor_form_bench

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "controls/CommonQuickControls.h"
#include "editor/SynthForm.h"
#include "framework/QuickFramework.h"
#include "framework/QuickTimers.h"
#include "platform/host/HostWindow.h"
#include "platform/host/StandInHost.h"
#include "platform/win/WinSysHeadless.h"
#include "plugin/TestPlug.h"

namespace {

constexpr int32_t HostLeft = 100, HostTop = 100;

void Pump() {
  while (WinSysProcessDue(nullptr)) {
  }
}

void Tick() {
  WinSysHeadlessAdvance(16);
  Pump();
}

// One instance per density, its panel shown in a host window. The screen's density is set before
// the instance is made; every panel follows the screen, so making the 192 PPI instance scales the
// 96 PPI one too.
class TShownEditor {
 public:
  explicit TShownEditor(int32_t Ppi) {
    WsSCREEN screen;
    WinSysHeadlessDefaultScreen(&screen);
    screen.ppi = Ppi;
    WinSysHeadlessSetScreen(&screen);
    Pump();
    Plug = new TTestPlug(Ppi, Host.Services());
    Window = CreateHostWindow(HostLeft, HostTop, 1000, 300);
    Plug->HandleRequest(PR_Editor, 0, reinterpret_cast<intptr_t>(Window));
    Pump();
    Tick();
  }
  TSynthEditorForm& Form() const { return *static_cast<TSynthEditorForm*>(Plug->EditorForm()); }
  TWPControlForm& Panel() const { return *Form().SynthPanel(); }
  TControl& Control(const char16_t* Name) const { return *static_cast<TControl*>(Form().FindComponent(Name)); }
  // A panel point at design coordinates, on the screen.
  void MoveTo(int32_t X, int32_t Y) const {
    const float scale = float(Panel().Width()) / 400.0f;
    WinSysHeadlessMouseMove(HostLeft + int32_t(X * scale), HostTop + int32_t(Y * scale));
    Pump();
  }

  TStandInHost Host{TStandInHost::TOptions{}};
  TTestPlug* Plug;
  WsHWND Window;
};

TShownEditor& Editor(int32_t Ppi) {
  static const bool started = (WinSysSelectBackend(WsBackendHeadless), StartFramework(), true);
  (void)started;
  static std::map<int32_t, std::unique_ptr<TShownEditor>> editors;
  auto& editor = editors[Ppi];
  if (!editor) editor = std::make_unique<TShownEditor>(Ppi);
  return *editor;
}

void BM_FullRepaint(benchmark::State& State) {
  TShownEditor& editor = Editor(int32_t(State.range(0)));
  editor.MoveTo(-50, -50);
  for (auto _ : State) {
    editor.Panel().Invalidate();
    Pump();
  }
  State.counters["width"] = editor.Panel().Width();
}

// A drag of the phase knob, one pixel per step, and the frame that shows it: up for 100 steps,
// then down, to stay in range.
void BM_PhaseDragStep(benchmark::State& State) {
  TShownEditor& editor = Editor(int32_t(State.range(0)));
  const int32_t scale = editor.Panel().Width() / 400;
  const int32_t x = HostLeft + 173 * scale, y = HostTop + 46 * scale;
  // Away from the pause at 0, which holds a drag for 20 pixels.
  editor.Plug->ParamOp(ParamPhase, 200, PO_Set | PO_UpdateControl);
  WinSysHeadlessMouseMove(x, y);
  Tick();
  WinSysHeadlessMouseButton(WsButtonLeft, true);
  Pump();
  int32_t step = -1, steps = 0, edits = 0;
  editor.Host.OnParamEdited = [&edits](int32_t, int32_t) { ++edits; };
  int32_t offset = 0;
  for (auto _ : State) {
    offset += step;
    WinSysHeadlessMouseMove(x, y + offset);
    Tick();
    if (++steps % 100 == 0) step = -step;
  }
  // Each step should move the value (and so tell the host) once.
  State.counters["edits/step"] = double(edits) / steps;
  editor.Host.OnParamEdited = nullptr;
  WinSysHeadlessMouseButton(WsButtonLeft, false);
  editor.MoveTo(-50, -50);
  Tick();
}

// A preset change moves the four knobs; the ticks of their glide, averaged over the glide.
void BM_FourKnobGlideTick(benchmark::State& State) {
  TShownEditor& editor = Editor(int32_t(State.range(0)));
  editor.MoveTo(-50, -50);
  const int32_t presets[2][4] = {{-100, 300, 80, 400}, {100, 20, -80, -400}};
  int32_t preset = 0, ticks = 0;
  for (auto _ : State) {
    if (ticks == 0) {
      State.PauseTiming();
      for (int32_t i = 0; i < 4; ++i) editor.Plug->ParamOp(i, presets[preset][i], PO_Set | PO_UpdateControl);
      preset ^= 1;
      State.ResumeTiming();
    }
    Tick();
    ticks = (ticks + 1) % 15;
  }
}

// One tick of a lamp's 13-tick flash, the click that starts it outside the timing.
void BM_FlashTick(benchmark::State& State) {
  TShownEditor& editor = Editor(int32_t(State.range(0)));
  int32_t ticks = 0, cell = 0;
  for (auto _ : State) {
    if (ticks == 0) {
      State.PauseTiming();
      editor.MoveTo(226, cell == 0 ? 41 : 57);
      WinSysHeadlessMouseButton(WsButtonLeft, true);
      WinSysHeadlessMouseButton(WsButtonLeft, false);
      Pump();
      cell ^= 1;
      State.ResumeTiming();
    }
    Tick();
    ticks = (ticks + 1) % 13;
  }
}

// The screen's density changing under a shown editor (as when the real screen arrives after the
// provisional one): the panel rescaled from 96 PPI and repainted whole at 192. Compare with
// BM_FullRepaint at 192. The way back to 96 is outside the timing.
void BM_ScreenChangeTo192(benchmark::State& State) {
  TShownEditor& editor = Editor(192);
  editor.MoveTo(-50, -50);
  WsSCREEN screen;
  WinSysHeadlessDefaultScreen(&screen);
  for (auto _ : State) {
    State.PauseTiming();
    screen.ppi = 96;
    WinSysHeadlessSetScreen(&screen);
    Pump();
    State.ResumeTiming();
    screen.ppi = 192;
    WinSysHeadlessSetScreen(&screen);
    Pump();
  }
  State.counters["width"] = editor.Panel().Width();
}

// Every benchmark at 96 PPI before any at 192: making the 192 PPI instance changes the screen.
BENCHMARK(BM_FullRepaint)->Arg(96)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhaseDragStep)->Arg(96)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FourKnobGlideTick)->Arg(96)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlashTick)->Arg(96)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRepaint)->Arg(192)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhaseDragStep)->Arg(192)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FourKnobGlideTick)->Arg(192)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlashTick)->Arg(192)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenChangeTo192)->Unit(benchmark::kMicrosecond);

}  // namespace
