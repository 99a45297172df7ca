// BM_PointerMoveToChild/N (a pointer move injected over a window of 200 windowless quick
// children, routed to child N's OnMouseMove; child 0 is the bottom-most, so the search passes
// all 199 above it, child 199 the topmost) against BM_EmptyMessage (posting and dispatching an
// empty message to the same window). Goal: at most 3×.

#include <benchmark/benchmark.h>

#include <stdexcept>

#include "framework/QuickControls.h"
#include "platform/toolkit/Application.h"
#include "platform/win/WinSysHeadless.h"

namespace {

struct TMoves {
  int64_t Count = 0;
  void Moved(void*, TShiftState, int32_t, int32_t) { ++Count; }
};

// A 400 × 400 window at (100, 100) with 200 children in a 20 × 10 grid of 20 × 40 cells; the
// moves of child Target are counted.
class TBenchForm {
 public:
  explicit TBenchForm(int Target = 0) {
    if (WinSysGetBackend() != WsBackendHeadless) throw std::runtime_error("the benchmark runs headless");
    Form.SetBounds(100, 100, 400, 400);
    for (int i = 0; i < 200; ++i) {
      auto* child = new TQuickGraphicControl(&Form);
      child->SetBounds((i % 20) * 20, (i / 20) * 40, 20, 40);
      child->SetParent(&Form);
      if (i == Target) Watched = child;
    }
    Watched->OnMouseMove = MakeEvent<&TMoves::Moved>(&Moves);
    Form.Handle();
    Application().ProcessMessages();
  }
  TQuickCustomControl Form{nullptr};
  TQuickGraphicControl* Watched = nullptr;
  TMoves Moves;
};

void BM_PointerMoveToChild(benchmark::State& State) {
  const int target = static_cast<int>(State.range(0));
  TBenchForm bench(target);
  const int32_t left = 100 + (target % 20) * 20 + 5, top = 100 + (target / 20) * 40 + 5;
  int32_t x = 0;
  for (auto _ : State) {
    // Back and forth inside the child: every move is a real one.
    x ^= 1;
    WinSysHeadlessMouseMove(left + x, top);
    WinSysProcessDue(nullptr);
  }
  if (bench.Moves.Count != static_cast<int64_t>(State.iterations())) State.SkipWithError("moves went astray");
}
BENCHMARK(BM_PointerMoveToChild)->Arg(0)->Arg(100)->Arg(199);

void BM_EmptyMessage(benchmark::State& State) {
  TBenchForm bench;
  WsHWND window = bench.Form.Handle();
  for (auto _ : State) {
    WsPostMessage(window, WsWM_USER, 0, 0);
    WinSysProcessDue(nullptr);
  }
}
BENCHMARK(BM_EmptyMessage);

}  // namespace
