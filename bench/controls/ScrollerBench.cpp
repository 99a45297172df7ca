// Scroller costs against the 16.7 ms frame: one inertia step as the animation timer calls it
// (the move, the knob placed, no painting), and one drag move of a 300 × 17 scroller at 2× on a
// shown paint root: MoveTo as a drag calls it, then the composed repaint it asks for. Run from the
// build tree with STERVANE_REGISTRY naming the test settings store.

#include <benchmark/benchmark.h>

#include "bench/support/ShownRoot.h"
#include "controls/QuickScroller.h"
#include "framework/AnimRegistrations.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickFramework.h"
#include "framework/QuickTimers.h"
#include "platform/toolkit/Application.h"
#include "platform/win/WinSysHeadless.h"

namespace {

// A scroller that counts its paints, to show that every move is repainted.
class TCountingScroller : public TQuickScroller {
 public:
  using TQuickScroller::TQuickScroller;
  void Paint() override {
    ++Paints;
    TQuickScroller::Paint();
  }
  int64_t Paints = 0;
};

// The scroller's metrics and its knob's and arrows'.
void UseMetrics(TQuickScroller& Scroller, TDispMetrics& Metrics) {
  ShareDisplayMetrics(Scroller, &Metrics);
  Scroller.UpdateKnob();
}

void InertiaStep(benchmark::State& State) {
  RunHeadlessFramework();
  SetAnimInterval(16);
  SetAnimationLevel(2);
  TQuickScroller scroller(nullptr);
  scroller.SetBounds(0, 0, 300, 17);
  scroller.SetRange(0, 1e15, 0);
  // A fling: samples 30 ms apart, then the release. Outside a timer delivery no time elapses,
  // so the velocity stays as it is and every step moves the same way.
  scroller.SetInertiaTime(400);
  for (int32_t i = 1; i <= 3; ++i) {
    WinSysHeadlessAdvance(30);
    scroller.MoveTo(i * 10.0, true, smSmooth | smSample);
  }
  scroller.Release();
  TAnimMethod step;
  for (const TAnimMethod& method : AnimRegistrations())
    if (method.Object == &scroller) step = method;
  if (!step) {
    State.SkipWithError("no inertia registered");
    return;
  }
  for (auto _ : State) step();
  State.counters["velocity"] = scroller.Velocity();
  scroller.StopInertia();
}
BENCHMARK(InertiaStep);

void DragMoveAt2x(benchmark::State& State) {
  RunHeadlessFramework();
  TDispMetrics metrics;
  SetPPI(metrics, 192, 192);
  TShownRoot root(700, 100, &metrics);
  auto* scroller = new TCountingScroller(root.Form);
  scroller->SetBounds(20, 20, 600, 34);
  scroller->SetParent(root.Form);
  scroller->SetOptions(nbSlideKnob);
  UseMetrics(*scroller, metrics);
  Application().ProcessMessages();
  scroller->Paints = 0;
  double position = 0;
  for (auto _ : State) {
    position = position >= 90 ? 0 : position + 1.5;
    scroller->MoveTo(position, true, smSmooth | smSample);
    Application().ProcessMessages();
  }
  State.counters["paints/move"] = static_cast<double>(scroller->Paints) / static_cast<double>(State.iterations());
}
BENCHMARK(DragMoveAt2x)->Unit(benchmark::kMicrosecond);

}  // namespace
