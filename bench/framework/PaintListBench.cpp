// Composed painting against its anchors, on a headless 400 × 110 paint root (800 × 220 at
// scale 2): BM_ComposedPaint/50/S (the root composing its list into a surface) vs
// BM_DirectPaints/50/S (the same Paint calls back to front into one surface, a surface clip per
// control; goal ≤ 1.25×), with BM_ComposedRepaint/50/S beside them (the whole paint message:
// invalidation, dispatch, composition and present); BM_ComposedStacked vs BM_DirectStacked (50
// opaque full-size controls; goal ≤ 0.1×); BM_Rebuild/N vs BM_ComposedRepaint/N/1 (N = 50, 200;
// goal ≤ 0.2×); BM_InvalidateOne (one 20 × 20 control of 50) vs BM_ComposedRepaint/50/1 (goal
// ≤ 0.1×); BM_TranslucentCard/128 vs /256 (a 100 × 100 control; goal ≤ 2.5×).

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "framework/DeviceContextAdapter.h"
#include "framework/QuickControls.h"
#include "graphics/DIBmp.h"
#include "platform/toolkit/Application.h"
#include "platform/win/WinSysHeadless.h"

namespace {

class TCard : public TQuickGraphicControl {
 public:
  using TQuickGraphicControl::TQuickGraphicControl;
  uint32_t Colour = 0xFF808080;
  void Paint() override {
    if (TDIB* target = QuickCanvas()->Target) target->FillRect({0, 0, Width(), Height()}, Colour);
  }
};

class TRoot : public TQuickCustomControl {
 public:
  using TQuickCustomControl::TQuickCustomControl;
  void Paint() override {
    if (TDIB* target = QuickCanvas()->Target) target->FillRect({0, 0, Width(), Height()}, 0xFFC8C8C8);
  }
};

// Cards in a grid of 40 × 22 cells (20 × 20 cards), or all full-size when Stacked; every size
// times Scale.
struct TScene {
  TScene(int Count, bool Stacked, int Scale = 1) {
    if (WinSysGetBackend() != WsBackendHeadless) throw std::runtime_error("the benchmark runs headless");
    Root.SetQuickFlags(Root.QuickFlags() | qcPaintRoot | qcNoFlicker);
    Root.SetBounds(0, 0, 400 * Scale, 110 * Scale);
    for (int i = 0; i < Count; ++i) {
      auto* card = new TCard(&Root);
      if (Stacked)
        card->SetBounds(0, 0, 400 * Scale, 110 * Scale);
      else
        card->SetBounds((i % 10) * 40 % 400 * Scale, (i / 10) * 22 % 110 * Scale, 20 * Scale, 20 * Scale);
      card->SetParent(&Root);
      Cards.push_back(card);
    }
    Root.Handle();
    Application().ProcessMessages();
  }
  void Repaint(const WsRECT* Area = nullptr) {
    WsRedrawWindow(Root.Handle(), Area, nullptr, WsRDW_INVALIDATE);
    Application().ProcessMessages();
  }
  // The anchor: the same Paint calls back to front into one surface.
  void PaintDirect(TDIB& Surface) {
    Surface.SetClip({0, 0, Root.Width(), Root.Height()});
    Root.QuickCanvas()->Target = &Surface;
    Root.Paint();
    Root.QuickCanvas()->Target = nullptr;
    for (TCard* card : Cards) {
      Surface.MoveOrigin(card->Left(), card->Top());
      Surface.SetClip({0, 0, card->Width(), card->Height()});
      card->QuickCanvas()->Target = &Surface;
      card->Paint();
      card->QuickCanvas()->Target = nullptr;
      Surface.MoveOrigin(-card->Left(), -card->Top());
    }
  }
  TRoot Root{nullptr};
  std::vector<TCard*> Cards;
};

void BM_ComposedRepaint(benchmark::State& State) {
  TScene scene(static_cast<int>(State.range(0)), false, static_cast<int>(State.range(1)));
  for (auto _ : State) scene.Repaint();
}
BENCHMARK(BM_ComposedRepaint)->Args({50, 1})->Args({50, 2})->Args({200, 1});

void BM_ComposedPaint(benchmark::State& State) {
  TScene scene(static_cast<int>(State.range(0)), false, static_cast<int>(State.range(1)));
  TDIB* surface = AcquireScratchSurface(scene.Root.Width(), scene.Root.Height(), false);
  {
    TSurfaceDC dc(*surface);
    for (auto _ : State)
      scene.Root.Perform(WsWM_PAINT, reinterpret_cast<WsWPARAM>(dc.Handle()), reinterpret_cast<WsLPARAM>(surface));
  }
  ReleaseScratchSurface(surface);
}
BENCHMARK(BM_ComposedPaint)->Args({50, 1})->Args({50, 2});

void BM_DirectPaints(benchmark::State& State) {
  TScene scene(static_cast<int>(State.range(0)), false, static_cast<int>(State.range(1)));
  TDIB* surface = AcquireScratchSurface(scene.Root.Width(), scene.Root.Height(), false);
  for (auto _ : State) scene.PaintDirect(*surface);
  ReleaseScratchSurface(surface);
}
BENCHMARK(BM_DirectPaints)->Args({50, 1})->Args({50, 2});

void BM_ComposedStacked(benchmark::State& State) {
  TScene scene(50, true);
  for (auto _ : State) scene.Repaint();
}
BENCHMARK(BM_ComposedStacked);

void BM_DirectStacked(benchmark::State& State) {
  TScene scene(50, true);
  TDIB* surface = AcquireScratchSurface(400, 110, false);
  for (auto _ : State) scene.PaintDirect(*surface);
  ReleaseScratchSurface(surface);
}
BENCHMARK(BM_DirectStacked);

void BM_Rebuild(benchmark::State& State) {
  TScene scene(static_cast<int>(State.range(0)), false);
  for (auto _ : State) RebuildPaintList(scene.Root);
}
BENCHMARK(BM_Rebuild)->Arg(50)->Arg(200);

void BM_InvalidateOne(benchmark::State& State) {
  TScene scene(50, false);
  for (auto _ : State) {
    scene.Cards[17]->Invalidate();
    Application().ProcessMessages();
  }
}
BENCHMARK(BM_InvalidateOne);

void BM_TranslucentCard(benchmark::State& State) {
  TScene scene(1, false);
  scene.Cards[0]->SetBounds(10, 5, 100, 100);
  scene.Cards[0]->SetPaintAlpha(static_cast<int32_t>(State.range(0)));
  const WsRECT area{10, 5, 110, 105};
  for (auto _ : State) scene.Repaint(&area);
}
BENCHMARK(BM_TranslucentCard)->Arg(256)->Arg(128);

}  // namespace
