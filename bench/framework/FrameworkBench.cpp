// Run from the build tree with STERVANE_REGISTRY naming the test settings store:
//   STERVANE_REGISTRY=build/tests/registry.reg build/bench/framework/framework_bench
// BM_AnimDelivery/100 against BM_DelegateCalls/100 plus BM_AnimDelivery/1 (one dispatch, the
// clock's hand-off to the timer thread included); BM_AllCursors against BM_CursorGlyphsAsText;
// BM_CreateCursors is the cursors' share of start-up.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "framework/QuickDispMetrics.h"
#include "framework/QuickTimers.h"
#include "graphics/DIBmp.h"
#include "graphics/QuickFont.h"
#include "platform/win/WinSysHeadless.h"

namespace {

// Step counts its calls; DoNotOptimize keeps each increment from being folded away.
struct TCounter {
  int64_t Count = 0;
  void Step() { benchmark::DoNotOptimize(++Count); }
};

// The same delegates as BM_AnimDelivery, called directly in a loop with no timer involved.
void BM_DelegateCalls(benchmark::State& State) {
  std::vector<TCounter> counters(static_cast<size_t>(State.range(0)));
  std::vector<TAnimMethod> methods;
  // The counters vector is not resized after this point, so the object pointers bound into the
  // delegates stay valid.
  for (TCounter& counter : counters) methods.push_back(MakeEvent<&TCounter::Step>(&counter));
  for (auto _ : State)
    for (const TAnimMethod& method : methods) method();
}
BENCHMARK(BM_DelegateCalls)->Arg(100);

void BM_AnimDelivery(benchmark::State& State) {
  // The headless backend must be selected before registering, because the timer and the clock
  // below belong to it.
  WinSysSelectBackend(WsBackendHeadless);
  std::vector<TCounter> counters(static_cast<size_t>(State.range(0)));
  for (TCounter& counter : counters)
    if (!RegisterAnim(MakeEvent<&TCounter::Step>(&counter), false)) {
      State.SkipWithError("no animation timer: is STERVANE_REGISTRY set?");
      return;
    }
  for (auto _ : State) {
    // Each round moves the headless clock on by one AnimInterval, so ProcessDue should deliver
    // exactly one tick to every counter.
    WinSysHeadlessAdvance(static_cast<uint32_t>(AnimInterval));
    WinSysProcessDue(nullptr);
  }
  // The first counter must have been called once per iteration.
  if (counters.front().Count != static_cast<int64_t>(State.iterations()))
    State.SkipWithError("a delivery went missing");
  // Each object is unregistered before the timer is released; the counters are local and are
  // destroyed at return.
  for (TCounter& counter : counters) UnregisterAnimObject(&counter);
  ReleaseAnimTimer();
}
BENCHMARK(BM_AnimDelivery)->Arg(1)->Arg(100);

// Walks slots −22 to 0, then jumps from 0 to 200 and goes on to 213: 37 slots in all. A slot whose
// glyph is 0 is left out.
std::u16string CursorGlyphs() {
  std::u16string glyphs;
  for (int32_t slot = -22; slot <= 213; slot = slot == 0 ? 200 : slot + 1)
    if (const char16_t glyph = CursorGlyph(slot)) glyphs += glyph;
  return glyphs;
}

void BM_AllCursors(benchmark::State& State) {
  // The font presets must exist before any cursor glyph is drawn.
  InitFontPresets();
  const std::u16string glyphs = CursorGlyphs();
  for (auto _ : State)
    for (char16_t glyph : glyphs) benchmark::DoNotOptimize(DrawCursorImage(glyph, 24, true));
  DestroyCursors();
}
BENCHMARK(BM_AllCursors)->Unit(benchmark::kMillisecond);

// What start-up spends on the cursors at a Cursors PPI (0: the system's size): every slot
// filled, then given back.
void BM_CreateCursors(benchmark::State& State) {
  WinSysSelectBackend(WsBackendHeadless);
  InitFontPresets();
  // The argument becomes the cursor PPI, 0 or 144, and is set back to 0 afterwards so other
  // benchmarks get the system size.
  CursorsPPI = static_cast<int32_t>(State.range(0));
  for (auto _ : State) {
    CreateCursors();
    DestroyCursors();
  }
  CursorsPPI = 0;
}
BENCHMARK(BM_CreateCursors)->Arg(0)->Arg(144)->Unit(benchmark::kMillisecond);

void BM_CursorGlyphsAsText(benchmark::State& State) {
  InitFontPresets();
  TQuickFont font;
  font.SetFace("VEVororiz.zrfont");
  font.SetHeight(24);
  font.SetWeightAspect(1.0f);
  font.SetHinting(QFH_Internal);
  font.SetFontFlags(font.FontFlags() | FontFlag_GlyphFont);
  const std::u16string glyphs = CursorGlyphs();
  // 48 pixels per glyph: with all 37 slots filled, the surface is 1776 pixels wide.
  TDIB surface(48 * static_cast<int32_t>(glyphs.size()), 48);
  for (auto _ : State) {
    TDIB::TTextRect rect{0, 8, static_cast<double>(surface.Width()), 48};
    // All the glyphs are drawn as one run of text, for comparison with drawing each cursor image
    // separately.
    surface.DrawTextF(font, glyphs, rect, 0, 0xFFFFFFFF, 256);
  }
}
BENCHMARK(BM_CursorGlyphsAsText)->Unit(benchmark::kMillisecond);

}  // namespace
