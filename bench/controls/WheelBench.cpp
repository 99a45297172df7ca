// Knob costs: one animation tick with four knobs gliding (the smoothing step and the
// invalidation through the paint root's list, no painting), to set against the 16.7 ms frame;
// MoveBy on a knob with three pauses (within a step and changing the value), beside an empty
// loop of the same shape.

#include <benchmark/benchmark.h>

#include "bench/support/ShownRoot.h"
#include "controls/CommonQuickControls.h"
#include "framework/QuickTimers.h"
#include "platform/toolkit/Application.h"
#include "platform/win/WinSysHeadless.h"

namespace {

struct TBenchForm {
  TVectorWheel* Knob(int32_t Left, int32_t Min, int32_t Max) {
    auto* knob = new TVectorWheel(Root.Form);
    knob->SetBounds(Left, 30, 58, 58);
    knob->SetParent(Root.Form);
    knob->SetMin(Min);
    knob->SetMax(Max);
    knob->SetOptions(wwSmoothing);
    return knob;
  }
  TShownRoot Root{400, 110};
};

void BM_AnimationTickFourKnobs(benchmark::State& State) {
  TBenchForm form;
  TVectorWheel* knobs[] = {form.Knob(10, -96, 96), form.Knob(142, -512, 512), form.Knob(277, -128, 128),
                           form.Knob(338, 0, 320)};
  // A long time constant: the glide never arrives within the measurement.
  SetSmoothingFactor(1 << 20);
  for (TVectorWheel* knob : knobs) knob->SetValue(knob->Max());
  for (auto _ : State) {
    for (TVectorWheel* knob : knobs) knob->SmoothTick();
    State.PauseTiming();
    WsValidateRect(form.Root.Form->Handle(), nullptr);
    State.ResumeTiming();
  }
  SetSmoothingFactor(128);
}
BENCHMARK(BM_AnimationTickFourKnobs);

// Arg: the motion per call in quarter pixels, back and forth from 100 (between two pauses). A
// quarter pixel stays within one value step; a whole pixel changes the value (two steps) every
// call, so the change reaches OnChange and the knob's invalidation.
void BM_MoveByThreePauses(benchmark::State& State) {
  TBenchForm form;
  TVectorWheel* knob = form.Knob(10, -1000000, 1000000);
  knob->SetOptions(0);
  const int32_t pauses[] = {-500, 0, 500};
  knob->SetPauses(pauses);
  knob->SetValue(100);
  knob->BeginWheelDrag();
  double delta = static_cast<double>(State.range(0)) / 4;
  for (auto _ : State) {
    knob->MoveBy(delta, 0);
    delta = -delta;
    benchmark::DoNotOptimize(knob->Value());
  }
}
BENCHMARK(BM_MoveByThreePauses)->Arg(1)->Arg(4);

void BM_EmptyLoop(benchmark::State& State) {
  double delta = 0.25, sum = 0;
  for (auto _ : State) {
    sum += delta;
    delta = -delta;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_EmptyLoop);

}  // namespace
