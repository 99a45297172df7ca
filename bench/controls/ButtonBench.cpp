// Button costs beside one editor knob's paint in the same run: one 96 × 28 button of each frame
// style at 1× and 2× (ButtonPaint/style/scale, against KnobPaint), every style once at 2× (one
// whole sheet, against the 16.7 ms frame), and one highlight frame of a fading button on a shown
// form: the animation tick and the repaint it asks for. Run from the build tree with
// STERVANE_REGISTRY naming the test settings store.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/ShownRoot.h"
#include "controls/CommonQuickControls_WheelDraw.h"
#include "controls/CommonQuickControls_WheelDrawEditor.h"
#include "controls/MyTransBtn.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickFramework.h"
#include "framework/QuickTimers.h"
#include "graphics/DIBmp.h"
#include "graphics/QuickFont.h"
#include "platform/toolkit/Application.h"
#include "platform/win/WinSysHeadless.h"

namespace {

// A button of Style with a caption, at Scale, as the sheet draws it.
std::unique_ptr<TQuickBtn> MakeButton(TBtnFrameStyle Style, TDispMetrics& Metrics, int32_t Scale) {
  auto button = std::make_unique<TQuickBtn>(nullptr);
  button->QuickCanvas()->Metrics = &Metrics;
  button->QuickFont().SetName("P_Normal");
  button->SetColor(0x00A89E94);
  button->SetBounds(0, 0, 96, 28);
  button->SetStyle(Style);
  if (IsVectorFrameStyle(Style)) button->SetAllCorners(BC_Rounded_Medium);
  button->SetCaption(u"Button");
  if (Scale != 1) button->ChangeScale(Scale, 1);
  return button;
}

void KnobPaint(benchmark::State& State) {
  const int32_t scale = static_cast<int32_t>(State.range(0));
  TDispMetrics metrics;
  SetPPI(metrics, 96 * scale, 96 * scale);
  const TVectorWheelLook look = EditorKnobLook(ekPan);
  const TWheelKnobState knob = EditorKnobState(ekPan, 40, scale);
  TDIB surface(80 * scale, 80 * scale);
  surface.MoveOrigin(11 * scale, 11 * scale);
  PaintVectorWheel(surface, look, knob, metrics);
  for (auto _ : State) {
    PaintVectorWheel(surface, look, knob, metrics);
    benchmark::DoNotOptimize(surface.Bits());
  }
}
BENCHMARK(KnobPaint)->ArgName("scale")->Arg(1)->Arg(2);

void ButtonPaint(benchmark::State& State) {
  RunHeadlessFramework();
  const auto style = static_cast<TBtnFrameStyle>(State.range(0));
  const int32_t scale = static_cast<int32_t>(State.range(1));
  TDispMetrics metrics;
  SetPPI(metrics, 96 * scale, 96 * scale);
  const auto button = MakeButton(style, metrics, scale);
  TDIB surface(96 * scale, 28 * scale);
  PaintControlTo(*button, surface, 0, 0);
  for (auto _ : State) {
    PaintControlTo(*button, surface, 0, 0);
    benchmark::DoNotOptimize(surface.Bits());
  }
}
BENCHMARK(ButtonPaint)->ArgNames({"style", "scale"})->ArgsProduct({benchmark::CreateDenseRange(0, BtnFrameStyleCount - 1, 1), {1, 2}});

void WholeSheetAt2x(benchmark::State& State) {
  RunHeadlessFramework();
  TDispMetrics metrics;
  SetPPI(metrics, 192, 192);
  std::vector<std::unique_ptr<TQuickBtn>> buttons;
  for (int32_t style = 0; style < BtnFrameStyleCount; ++style)
    buttons.push_back(MakeButton(static_cast<TBtnFrameStyle>(style), metrics, 2));
  TDIB surface(192, 56);
  for (auto _ : State)
    for (const auto& button : buttons) {
      PaintControlTo(*button, surface, 0, 0);
      benchmark::DoNotOptimize(surface.Bits());
    }
}
BENCHMARK(WholeSheetAt2x)->Unit(benchmark::kMillisecond);

// A button on a shown paint root fades slowly from full; each iteration is one 16 ms frame: the
// clock step, the highlight tick and the repaint.
void FadingButtonFrame(benchmark::State& State) {
  RunHeadlessFramework();
  SetAnimInterval(16);
  TShownRoot root(200, 100);
  auto* button = new TQuickBtn(root.Form);
  button->SetBounds(20, 20, 96, 28);
  button->SetParent(root.Form);
  button->SetStyle(FS_Sober);
  button->SetCaption(u"Fade");
  button->SetFXType(FX_Blend);
  button->SetFXRelease(1);
  Application().ProcessMessages();
  const auto restart = [button] {
    button->SetDown(true);
    button->SetDown(false);  // falls from full, 16 a frame
  };
  restart();
  for (auto _ : State) {
    if (button->FxLevel() == 0) {
      State.PauseTiming();
      restart();
      State.ResumeTiming();
    }
    WinSysHeadlessAdvance(16);
    Application().ProcessMessages();
  }
}
BENCHMARK(FadingButtonFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
